#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/draw_recorder.h"
#include "platform/graphics_device.h"
#include "platform/sdl_internal.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {

struct SpriteBatch {
  bool exists = false;
  Affine2D transform;
  Texture* texture = nullptr;  // the texture of the pending run
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

KV_STATE SpriteBatch g_batch;

constexpr size_t kReservedQuads = 4096;

SDL_Color ToSdlColour(uint32_t argb) {
  return SDL_Color{static_cast<Uint8>((argb >> 16) & 0xFF), static_cast<Uint8>((argb >> 8) & 0xFF),
                   static_cast<Uint8>(argb & 0xFF), static_cast<Uint8>(argb >> 24)};
}

SDL_FPoint Apply(const Affine2D& m, float x, float y) {
  return SDL_FPoint{x * m.m11 + y * m.m21 + m.dx, x * m.m12 + y * m.m22 + m.dy};
}

}  // namespace

Affine2D Transformation2D(float scale, float centreX, float centreY, float angle,
                          float translateX, float translateY) {
  // p' = R·(s·p − c) + c + t, with row vectors and y pointing down, so a positive
  // angle turns clockwise on screen.
  const float c = std::cos(angle), s = std::sin(angle);
  Affine2D m;
  m.m11 = scale * c;
  m.m12 = scale * s;
  m.m21 = -scale * s;
  m.m22 = scale * c;
  m.dx = -centreX * c + centreY * s + centreX + translateX;
  m.dy = -centreX * s - centreY * c + centreY + translateY;
  return m;
}

bool CreateSpriteBatch() {
  g_batch.exists = CurrentRenderer() != nullptr;
  // Room for the quads of a busy screen from the start, so that a frame drawing a
  // little more than the last (a score gaining a digit) does not allocate; the
  // buffers still grow for more, once.
  if (g_batch.exists) {
    g_batch.vertices.reserve(4 * kReservedQuads);
    g_batch.indices.reserve(6 * kReservedQuads);
  }
  return g_batch.exists;
}

bool SpriteBatchExists() { return g_batch.exists; }

void SpriteBegin() {
  g_batch.transform = Affine2D{};
}

void SpriteSetTransform(const Affine2D& transform) { g_batch.transform = transform; }

namespace {

// Queues the part `visible` of `rect` (both in texture pixels) where it lies within
// `rect` drawn at the transform's origin.
void QueueQuad(Texture* texture, const Rect& rect, const Rect& visible, uint32_t argb) {
  // SDL refuses a whole geometry call when one texture coordinate lies outside 0…1,
  // which would hide every sprite of the run: clip to the picture, and shrink the
  // quad with it so the visible part stays where it was.
  const int left = std::max({visible.left, rect.left, 0});
  const int top = std::max({visible.top, rect.top, 0});
  const int right = std::min({visible.right, rect.right, texture->width});
  const int bottom = std::min({visible.bottom, rect.bottom, texture->height});
  if (right <= left || bottom <= top) return;
  if (texture != g_batch.texture) {
    FlushSpriteBatch();
    g_batch.texture = texture;
  }
  // Quad corners in the rectangle's own pixels (64-bit: `rect` may be anything).
  const auto offset = [](int clipped, int from) {
    return static_cast<float>(static_cast<int64_t>(clipped) - from);
  };
  const float x0 = offset(left, rect.left), x1 = offset(right, rect.left);
  const float y0 = offset(top, rect.top), y1 = offset(bottom, rect.top);
  const float u0 = static_cast<float>(left) / static_cast<float>(texture->width);
  const float v0 = static_cast<float>(top) / static_cast<float>(texture->height);
  const float u1 = static_cast<float>(right) / static_cast<float>(texture->width);
  const float v1 = static_cast<float>(bottom) / static_cast<float>(texture->height);
  const SDL_Color colour = ToSdlColour(argb);
  const int base = static_cast<int>(g_batch.vertices.size());
  const Affine2D& m = g_batch.transform;
  g_batch.vertices.push_back(SDL_Vertex{Apply(m, x0, y0), colour, SDL_FPoint{u0, v0}});
  g_batch.vertices.push_back(SDL_Vertex{Apply(m, x1, y0), colour, SDL_FPoint{u1, v0}});
  g_batch.vertices.push_back(SDL_Vertex{Apply(m, x1, y1), colour, SDL_FPoint{u1, v1}});
  g_batch.vertices.push_back(SDL_Vertex{Apply(m, x0, y1), colour, SDL_FPoint{u0, v1}});
  for (int i : {0, 1, 2, 0, 2, 3}) g_batch.indices.push_back(base + i);
}

}  // namespace

void SpriteDraw(Texture* texture, const Rect* source, uint32_t argb) {
  if (!texture) return;
  RecordSprite(texture, source, g_batch.transform, argb);
  if (!CurrentRenderer()) return;
  const Rect rect = source ? *source : Rect{0, 0, texture->width, texture->height};
  QueueQuad(texture, rect, rect, argb);
}

void SpriteDrawVisible(Texture* texture, const Rect& source, const Rect& visible, uint32_t argb) {
  if (!texture) return;
  RecordSprite(texture, &source, g_batch.transform, argb);
  if (!CurrentRenderer()) return;
  QueueQuad(texture, source, visible, argb);
}

void SpriteEnd() { FlushSpriteBatch(); }

void SpriteOnLostDevice() {
  g_batch.vertices.clear();
  g_batch.indices.clear();
  g_batch.texture = nullptr;
}

void SpriteOnResetDevice() {}

void FlushSpriteBatch() {
  SDL_Renderer* renderer = CurrentRenderer();
  SDL_Texture* native =
      renderer && !g_batch.indices.empty() ? NativeTexture(g_batch.texture) : nullptr;
  if (native)
    RenderCallOk(SDL_RenderGeometry(renderer, native, g_batch.vertices.data(),
                                    static_cast<int>(g_batch.vertices.size()),
                                    g_batch.indices.data(),
                                    static_cast<int>(g_batch.indices.size())),
                 "SDL_RenderGeometry");
  g_batch.vertices.clear();
  g_batch.indices.clear();
  g_batch.texture = nullptr;
}

}  // namespace kv::platform
