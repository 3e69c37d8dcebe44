#include "graphics/sprites.h"

#include <cmath>
#include <limits>

#include "graphics/scene.h"
#include "kivrel.h"
#include "resources/registry.h"

namespace kv {

namespace {

// Screen position of a world coordinate; 64-bit so that no position near the int
// range wraps around.
float ScreenCoordinate(int world, int viewport) {
  return static_cast<float>(static_cast<long long>(world) - viewport);
}

// Layer 0 is queued as it is; any other layer argument gets world treatment (the
// viewport subtracted, culled) on its clamped layer, even a negative one.
void QueueOnLayer(SpriteRequest& request, int x, int y, int layer) {
  if (layer == 0) {
    request.layer = 0;
    request.x = static_cast<float>(x);
    request.y = static_cast<float>(y);
    QueueSprite(request);
    return;
  }
  request.layer = ClampLayer(layer);
  if (!IsVisible(x, y, request.width, request.height)) return;
  request.x = ScreenCoordinate(x, g_scene.viewportX);
  request.y = ScreenCoordinate(y, g_scene.viewportY);
  QueueSprite(request);
}

// A whole texture of that size (the texture's own, not the size the image was
// registered with).
void QueueTexture(platform::Texture* texture, int width, int height, int x, int y, int layer,
                  float angle, float scale, uint32_t colour) {
  ++g_scene.spriteCalls;
  if (!texture) return;  // the registry had no picture at all: nothing to draw
  SpriteRequest request;
  request.texture = texture;
  request.angle = DegreesToRadians(angle);
  request.width = TruncatedSize(static_cast<float>(width) * scale);
  request.height = TruncatedSize(static_cast<float>(height) * scale);
  request.scale = scale;
  request.colour = colour;
  request.fragment = false;
  QueueOnLayer(request, x, y, layer);
}

}  // namespace

float DegreesToRadians(float degrees) {
  return static_cast<float>(static_cast<double>(degrees) * 6.2831855 / 360.0);
}

int TruncatedSize(float size) {
  if (std::isnan(size)) return 0;
  if (size >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (size <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(size);
}

int ClampLayer(int layer) {
  if (layer >= g_scene.layerCount) layer = g_scene.layerCount - 1;
  return layer < 0 ? 0 : layer;
}

platform::Texture* ImageTexture(const wchar_t* name) {
  const ImageRecord* record = GetImage(name);
  return record ? record->texture : nullptr;
}

void DrawSprite(const wchar_t* name, int x, int y, int layer, float angle, float scale,
                uint32_t colour) {
  if (!g_scene.initialised) return;
  // The name index holds the texture's size too: the texture itself is not read here.
  const DrawnImage image = GetDrawnImage(name);
  QueueTexture(image.texture, image.width, image.height, x, y, layer, angle, scale, colour);
}

void DrawSpriteF(const wchar_t* name, int x, int y, int left, int top, int right, int bottom,
                 int layer, float angle, float scale, uint32_t colour) {
  if (!g_scene.initialised) return;
  DrawTextureFragment(ImageTexture(name), x, y, left, top, right, bottom, layer, angle, scale,
                      colour);
}

void DrawTextureSprite(platform::Texture* texture, int x, int y, int layer, float angle,
                       float scale, uint32_t colour) {
  if (!g_scene.initialised) return;
  QueueTexture(texture, texture ? texture->width : 0, texture ? texture->height : 0, x, y, layer,
               angle, scale, colour);
}

void DrawTextureFragment(platform::Texture* texture, int x, int y, int left, int top, int right,
                         int bottom, int layer, float angle, float scale, uint32_t colour) {
  if (!g_scene.initialised) return;
  ++g_scene.spriteCalls;
  if (!texture) return;
  SpriteRequest request;
  request.texture = texture;
  request.angle = DegreesToRadians(angle);
  request.width = TruncatedSize(scale * static_cast<float>(static_cast<long long>(right) - left));
  request.height = TruncatedSize(scale * static_cast<float>(static_cast<long long>(bottom) - top));
  request.scale = scale;
  request.colour = colour;
  request.fragment = true;
  // Passed on unchanged, even when it reaches past the texture.
  request.source = Rect{left, top, right, bottom};
  QueueOnLayer(request, x, y, layer);
}

}  // namespace kv

void DrawSprite(wchar_t* name, int x, int y, int layer, float angle, float scale,
                unsigned long colour) {
  kv::DrawSprite(name, x, y, layer, angle, scale, static_cast<uint32_t>(colour));
}

void DrawSpriteF(wchar_t* name, int x, int y, int left, int top, int right, int bottom, int layer,
                 float angle, float scale, unsigned long colour) {
  kv::DrawSpriteF(name, x, y, left, top, right, bottom, layer, angle, scale,
                  static_cast<uint32_t>(colour));
}
