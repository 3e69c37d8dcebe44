#include "platform/graphics_device.h"

#include <SDL.h>

#include <cstring>
#include <optional>

#include "platform/failed_call.h"
#include "platform/heap_policy.h"
#include "platform/sdl_internal.h"
#include "platform/test_seams.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {

struct DeviceData {
  Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool observersAdded = false;
  bool needsReset = false;     // SDL reported a reset of the renderer
  bool texturesLost = false;   // ... that took the textures' device copies with it
  // seams
  std::optional<DeviceState> forcedState;
  bool failResets = false;
  bool failCreation = false;
  int resets = 0;
  int presents = 0;
  int quitAfterPresents = 0;
  std::optional<std::vector<DisplayMode>> modes;
  std::optional<DisplayMode> desktop;
  bool keepFrames = false;
  std::vector<uint32_t> lastFrame;
  int lastWidth = 0, lastHeight = 0;
};

KV_STATE DeviceData g_dev;

void OnEvent(const SDL_Event& event) {
  if (event.type == SDL_RENDER_DEVICE_RESET || event.type == SDL_RENDER_TARGETS_RESET) {
    g_dev.needsReset = true;
    g_dev.texturesLost = true;
  }
}

// SDL asks OpenGL for a 16-bit depth buffer unless told otherwise.
constexpr int kSdlDefaultDepthBits = 16;

void OnWindowDestroyed(Window* window) {
  if (window != g_dev.window || !g_dev.renderer) return;
  FlushSpriteBatch();
  DropNativeTextures(true);
  SDL_DestroyRenderer(g_dev.renderer);
  g_dev.renderer = nullptr;
}

void FillBackBufferSize(PresentParams& params) {
  if (params.backBufferWidth > 0 && params.backBufferHeight > 0) return;
  int w = 0, h = 0;
  if (g_dev.renderer &&
      !RenderCallOk(SDL_GetRendererOutputSize(g_dev.renderer, &w, &h), "SDL_GetRendererOutputSize"))
    w = h = 0;
  params.backBufferWidth = w;
  params.backBufferHeight = h;
}

void ApplyWindowMode(const PresentParams& params) {
  SDL_Window* sdl = SdlWindow(g_dev.window);
  if (!sdl || IsForeign(g_dev.window)) return;
  if (!params.windowed) {
    SDL_DisplayMode mode{};
    mode.format = params.backBufferFormat;
    mode.w = params.backBufferWidth;
    mode.h = params.backBufferHeight;
    mode.refresh_rate = params.fullScreenRefreshRate;
    RenderCallOk(SDL_SetWindowDisplayMode(sdl, &mode), "SDL_SetWindowDisplayMode");
    RenderCallOk(SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN), "SDL_SetWindowFullscreen");
  } else if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_FULLSCREEN) {
    RenderCallOk(SDL_SetWindowFullscreen(sdl, 0), "SDL_SetWindowFullscreen");
  }
}

std::vector<uint32_t> ReadPixelsNow(int& width, int& height) {
  width = height = 0;
  if (!g_dev.renderer) return {};
  FlushSpriteBatch();
  if (!RenderCallOk(SDL_GetRendererOutputSize(g_dev.renderer, &width, &height),
                    "SDL_GetRendererOutputSize"))
    width = height = 0;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  if (pixels.empty() ||
      !RenderCallOk(SDL_RenderReadPixels(g_dev.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                         pixels.data(), width * 4),
                    "SDL_RenderReadPixels"))
    return {};
  return pixels;
}

}  // namespace

bool StartGraphicsService() { return StartVideo(); }

bool GetDesktopDisplayMode(DisplayMode& mode) {
  if (g_dev.desktop) {
    mode = *g_dev.desktop;
    return true;
  }
  SDL_DisplayMode m;
  if (!StartVideo()) return false;
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) {
    LogFailedSdlCall("Graphics", "SDL_GetDesktopDisplayMode");
    return false;
  }
  mode = DisplayMode{m.w, m.h, m.refresh_rate, m.format};
  return true;
}

int DisplayModeCount() {
  if (g_dev.modes) return static_cast<int>(g_dev.modes->size());
  if (!StartVideo()) return 0;
  int count = SDL_GetNumDisplayModes(0);
  if (count < 0) LogFailedSdlCall("Graphics", "SDL_GetNumDisplayModes");
  return count < 0 ? 0 : count;
}

bool GetDisplayModeAt(int index, DisplayMode& mode) {
  if (g_dev.modes) {
    if (index < 0 || index >= static_cast<int>(g_dev.modes->size())) return false;
    mode = (*g_dev.modes)[static_cast<size_t>(index)];
    return true;
  }
  SDL_DisplayMode m;
  if (SDL_GetDisplayMode(0, index, &m) != 0) return false;
  mode = DisplayMode{m.w, m.h, m.refresh_rate, m.format};
  return true;
}

bool CreateDevice(Window* window, PresentParams& params) {
  if (g_dev.renderer || g_dev.failCreation) return false;
  SDL_Window* sdl = SdlWindow(window);
  if (!sdl) return false;
  g_dev.window = window;
  ApplyWindowMode(params);
  // Only a program the engine owns has its OpenGL attributes and heap tuned for it; a
  // host's process stays as the host set it up.
  const bool ownsProgram = !IsForeign(window);
  {
    // SDL turns its command batching off whenever a driver is named (SDL_RENDER_DRIVER):
    // the engine owns the renderer, so draws may always wait for the frame's flush.
    TemporaryHint batching("Graphics", SDL_HINT_RENDER_BATCHING, "1");
    // The renderer draws flat layers and never tests depth, yet SDL asks OpenGL for a
    // 16-bit depth buffer unless told otherwise. Mesa's software rasteriser keeps its
    // fast paths (a screen-aligned quad drawn as one rectangle, linear shading) for
    // framebuffers without one.
    if (ownsProgram && SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0) != 0)
      LogFailedSdlCall("Graphics", "SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE)");
    g_dev.renderer = SDL_CreateRenderer(sdl, -1, 0);
    if (!g_dev.renderer) LogFailedSdlCall("Graphics", "SDL_CreateRenderer");
    // The attribute outlives the renderer's context; later OpenGL windows get SDL's
    // default again (SDL has no way to read back what was set before).
    if (ownsProgram && SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kSdlDefaultDepthBits) != 0)
      LogFailedSdlCall("Graphics", "SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE)");
  }
  if (!g_dev.renderer) return false;
  // Presents never wait for the display; SDL_RENDER_VSYNC in the environment still
  // decides.
  if (!SDL_getenv(SDL_HINT_RENDER_VSYNC))
    RenderCallOk(SDL_RenderSetVSync(g_dev.renderer, 0), "SDL_RenderSetVSync");
  if (ownsProgram) KeepFreedMemoryForFrames();
  g_dev.needsReset = g_dev.texturesLost = false;
  RenderCallOk(SDL_SetRenderDrawBlendMode(g_dev.renderer, SDL_BLENDMODE_BLEND),
               "SDL_SetRenderDrawBlendMode");
  if (!g_dev.observersAdded) {
    AddEventObserver(OnEvent);
    AddWindowDestroyObserver(OnWindowDestroyed);
    g_dev.observersAdded = true;
  }
  FillBackBufferSize(params);
  return true;
}

bool DeviceExists() { return g_dev.renderer != nullptr; }

DeviceState TestDevice() {
  if (g_dev.forcedState) return *g_dev.forcedState;
  if (!g_dev.renderer) return DeviceState::Other;
  return g_dev.needsReset ? DeviceState::NotReset : DeviceState::Usable;
}

bool ResetDevice(PresentParams& params) {
  ++g_dev.resets;
  if (!g_dev.renderer || g_dev.failResets) return false;
  FlushSpriteBatch();
  // A resize keeps the renderer and with it every texture; only a lost device takes
  // them along (re-uploaded from their CPU copies on next use).
  const bool lost = g_dev.texturesLost || g_dev.forcedState == DeviceState::NotReset ||
                    g_dev.forcedState == DeviceState::Lost;
  if (lost) DropNativeTextures(true);
  ApplyWindowMode(params);
  FillBackBufferSize(params);
  g_dev.needsReset = g_dev.texturesLost = false;
  if (g_dev.forcedState == DeviceState::NotReset || g_dev.forcedState == DeviceState::Lost)
    g_dev.forcedState.reset();
  return true;
}

void ReleaseDevice() {
  if (!g_dev.renderer) return;
  FlushSpriteBatch();
  DropNativeTextures(true);
  SDL_DestroyRenderer(g_dev.renderer);
  g_dev.renderer = nullptr;
  g_dev.window = nullptr;
}

void ClearFrame(uint32_t argb) {
  if (!g_dev.renderer) return;
  RenderCallOk(SDL_RenderSetClipRect(g_dev.renderer, nullptr), "SDL_RenderSetClipRect");
  RenderCallOk(SDL_SetRenderDrawColor(g_dev.renderer, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF,
                                      argb & 0xFF, argb >> 24),
               "SDL_SetRenderDrawColor");
  RenderCallOk(SDL_RenderClear(g_dev.renderer), "SDL_RenderClear");
}

void BeginScene() {}

void EndScene() { FlushSpriteBatch(); }

void PresentFrame() {
  if (!g_dev.renderer) return;
  ++g_dev.presents;
  FlushSpriteBatch();
  if (g_dev.keepFrames) g_dev.lastFrame = ReadPixelsNow(g_dev.lastWidth, g_dev.lastHeight);
  SDL_RenderPresent(g_dev.renderer);
  SpritesPresented();
  if (g_dev.quitAfterPresents > 0 && g_dev.presents == g_dev.quitAfterPresents) PostQuit(0);
}

SDL_Renderer* CurrentRenderer() { return g_dev.renderer; }

bool RenderCallOk(int result, const char* call) {
  if (result == 0) return true;
  LogFailedSdlCall("Graphics", call);
  return false;
}


namespace seams {

void ForceDeviceState(std::optional<DeviceState> state) { g_dev.forcedState = state; }
void FailResets(bool fail) { g_dev.failResets = fail; }
void FailDeviceCreation(bool fail) { g_dev.failCreation = fail; }
int ResetCount() { return g_dev.resets; }
int PresentCount() { return g_dev.presents; }
void QuitAfterPresents(int presents) { g_dev.quitAfterPresents = presents; }
std::string RendererName() {
  SDL_RendererInfo info;
  if (!g_dev.renderer || SDL_GetRendererInfo(g_dev.renderer, &info) != 0) return {};
  return info.name;
}
int RendererDepthBits() {
  if (RendererName() != "opengl") return -1;
  // SDL asks the current context; a framebuffer without a depth attachment answers
  // the query with an error, which means no bits.
  int bits = 0;
  return SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &bits) == 0 ? bits : 0;
}
bool FramesPresentedAsTexture() {
  SDL_Window* sdl = g_dev.window ? SdlWindow(g_dev.window) : nullptr;
  // SDL keeps a texture framebuffer's renderer and texture on the window by this name.
  return sdl && SDL_GetWindowData(sdl, "_SDL_WindowTextureData") != nullptr;
}
void SetDisplayModes(std::optional<std::vector<DisplayMode>> modes,
                     std::optional<DisplayMode> desktop) {
  g_dev.modes = std::move(modes);
  g_dev.desktop = desktop;
}
void KeepPresentedFrames(bool on) { g_dev.keepFrames = on; }

std::vector<uint32_t> ReadBackBuffer(int& width, int& height) {
  if (g_dev.keepFrames && !g_dev.lastFrame.empty()) {
    width = g_dev.lastWidth;
    height = g_dev.lastHeight;
    return g_dev.lastFrame;
  }
  return ReadPixelsNow(width, height);
}

}  // namespace seams

}  // namespace kv::platform
