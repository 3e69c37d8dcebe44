// The name of the SDL renderer that draws a window, with the OpenGL renderer string
// (which device does the work) when it is OpenGL's.
#pragma once

#include <SDL.h>

#include <string>

namespace peers {

inline std::string SdlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return "?";
  std::string name = info.name;
  if (name.rfind("opengl", 0) == 0) {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
      if (const unsigned char* gl = get(kGlRenderer))
        name += std::string(" (") + reinterpret_cast<const char*>(gl) + ")";
  }
  return name;
}

}  // namespace peers
