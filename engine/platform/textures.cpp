#include <SDL.h>

#include <unordered_set>

#include "platform/graphics_device.h"
#include "platform/sdl_internal.h"

#include "platform/global_order.h"

namespace kv::platform {

namespace {
// Every live texture, so that a reset can drop all device copies at once.
KV_STATE std::unordered_set<Texture*> g_textures;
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
  g_textures.erase(texture);
  delete texture;
}

SDL_Texture* NativeTexture(Texture* texture) {
  SDL_Renderer* renderer = CurrentRenderer();
  if (!texture || !renderer) return nullptr;
  if (texture->native) return static_cast<SDL_Texture*>(texture->native);
  SDL_Texture* native = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, texture->width,
                                          texture->height);
  if (!native) return nullptr;
  SDL_UpdateTexture(native, nullptr, texture->pixels.data(), texture->width * 4);
  SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
  texture->native = native;
  ++texture->nativeGeneration;
  return native;
}

void DropNativeTextures(bool rendererAlive) {
  for (Texture* texture : g_textures) {
    if (texture->native && rendererAlive)
      SDL_DestroyTexture(static_cast<SDL_Texture*>(texture->native));
    texture->native = nullptr;
  }
}

}  // namespace kv::platform
