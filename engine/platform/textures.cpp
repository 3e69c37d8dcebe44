#include <SDL.h>

#include <unordered_set>

#include "platform/graphics_device.h"
#include "platform/sdl_internal.h"
#include "platform/test_seams.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {
// Every live texture, so that a reset can drop all device copies at once.
KV_STATE std::unordered_set<Texture*> g_textures;
Texture* g_missingPicture = nullptr;
const Texture* g_refusedUpload = nullptr;  // seam

// Makes the device copy; null (and the failure logged) when the device refuses it.
SDL_Texture* Upload(SDL_Renderer* renderer, Texture* texture) {
  if (texture == g_refusedUpload) {
    SDL_SetError("texture upload refused by a test");
    RenderCallOk(-1, "SDL_CreateTexture");
    return nullptr;
  }
  SDL_Texture* native = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, texture->width,
                                          texture->height);
  if (!native) {
    RenderCallOk(-1, "SDL_CreateTexture");
    return nullptr;
  }
  // A texture without its pixels would draw garbage: refuse it as a whole.
  if (!RenderCallOk(SDL_UpdateTexture(native, nullptr, texture->pixels.data(), texture->width * 4),
                    "SDL_UpdateTexture")) {
    SDL_DestroyTexture(native);
    return nullptr;
  }
  RenderCallOk(SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND), "SDL_SetTextureBlendMode");
  RenderCallOk(SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear), "SDL_SetTextureScaleMode");
  return native;
}
}  // namespace

Texture* CreateTexture(int width, int height, const uint32_t* argbPixels) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* texture = new Texture;
  texture->width = width;
  texture->height = height;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (argbPixels)
    texture->pixels.assign(argbPixels, argbPixels + count);
  else
    texture->pixels.assign(count, 0u);
  g_textures.insert(texture);
  return texture;
}

void DestroyTexture(Texture* texture) {
  if (!texture) return;
  FlushSpriteBatch();
  if (texture->native && CurrentRenderer())
    SDL_DestroyTexture(static_cast<SDL_Texture*>(texture->native));
  if (texture == g_missingPicture) g_missingPicture = nullptr;
  g_textures.erase(texture);
  delete texture;
}

void SetMissingPicture(Texture* texture) { g_missingPicture = texture; }

SDL_Texture* NativeTexture(Texture* texture) {
  SDL_Renderer* renderer = CurrentRenderer();
  if (!texture || !renderer) return nullptr;
  if (texture->native) return static_cast<SDL_Texture*>(texture->native);
  SDL_Texture* native = texture->refused ? nullptr : Upload(renderer, texture);
  if (!native) {
    texture->refused = true;
    // Untextured, the quad would show as a plain coloured box.
    return texture != g_missingPicture && g_missingPicture ? NativeTexture(g_missingPicture)
                                                           : nullptr;
  }
  texture->native = native;
  ++texture->nativeGeneration;
  return native;
}

void DropNativeTextures(bool rendererAlive) {
  for (Texture* texture : g_textures) {
    if (texture->native && rendererAlive)
      SDL_DestroyTexture(static_cast<SDL_Texture*>(texture->native));
    texture->native = nullptr;
    texture->refused = false;  // a new device may take it
  }
}

namespace seams {
void RefuseTextureUpload(const Texture* texture) { g_refusedUpload = texture; }
}  // namespace seams

}  // namespace kv::platform
