#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/draw_recorder.h"
#include "platform/graphics_device.h"
#include "platform/sdl_internal.h"
#include "platform/test_seams.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {

// The most quads one draw call reaches OpenGL with. SDL joins consecutive runs of the
// same texture into one draw, and Mesa's software rasteriser cuts a draw of more than
// 4 096 vertices (SDL sends six per quad) into pieces of 4 095, which halves quads:
// only a piece of whole quads is drawn as screen-aligned rectangles (text, unturned
// sprites), every other piece as triangles, at a much higher cost per quad.
constexpr size_t kMostQuadsPerDraw = 682;
constexpr size_t kMostIndicesPerDraw = 6 * kMostQuadsPerDraw;

struct SpriteBatch {
  bool exists = false;
  Affine2D transform;
  Texture* texture = nullptr;  // the texture of the pending run
  // Four vertices per quad, with room for the longest run, so that a frame drawing a
  // little more than the last (a score gaining a digit) never allocates; the first
  // `quads` quads are the pending run.
  std::array<SDL_Vertex, 4 * kMostQuadsPerDraw> vertices{};
  size_t quads = 0;
  // What SDL still holds unsubmitted: runs of the same texture that it will join into
  // one draw call.
  SDL_Texture* queuedTexture = nullptr;
  size_t queuedIndices = 0;
  // SDL's software renderer turns every screen-aligned quad it is given back into a
  // copy of a rectangle, at a cost of hundreds of instructions a quad: such quads go
  // to it as copies straight away.
  bool copiesUnturned = false;
};

KV_STATE SpriteBatch g_batch;
bool g_recordSubmissions = false;
bool g_copiesAllowed = true;
KV_STATE std::vector<seams::SubmittedGeometry> g_submissions;

// The two triangles of every quad of a run, the same for every run: 0 1 2 0 2 3, 4 5 6 …
constexpr std::array<int, kMostIndicesPerDraw> kQuadIndices = [] {
  std::array<int, kMostIndicesPerDraw> indices{};
  for (size_t quad = 0; quad < kMostQuadsPerDraw; ++quad)
    for (size_t i = 0; i < 6; ++i)
      indices[6 * quad + i] = static_cast<int>(4 * quad) + std::array{0, 1, 2, 0, 2, 3}[i];
  return indices;
}();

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
  SDL_RendererInfo info;
  g_batch.copiesUnturned = false;
  g_batch.quads = 0;
  if (g_batch.exists) {
    if (RenderCallOk(SDL_GetRendererInfo(CurrentRenderer(), &info), "SDL_GetRendererInfo"))
      g_batch.copiesUnturned = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  return g_batch.exists;
}

bool SpriteBatchExists() { return g_batch.exists; }

void SpriteBegin() {
  g_batch.transform = Affine2D{};
}

void SpriteSetTransform(const Affine2D& transform) { g_batch.transform = transform; }

namespace {

// The part `clipped` of the texture, unturned and unmirrored, as one copy onto the
// screen's `topLeft`…`bottomRight`: the same rectangles SDL's software renderer would
// make of the quad. False, with nothing drawn, when the texture is drawn as a stand-in
// of another size.
bool CopyUnturned(Texture* texture, const Rect& clipped, SDL_FPoint topLeft,
                  SDL_FPoint bottomRight, uint32_t argb) {
  FlushSpriteBatch();  // what was queued before draws before
  SDL_Renderer* renderer = CurrentRenderer();
  SDL_Texture* native = NativeTexture(texture);
  if (!native) return true;
  if (native != texture->native) return false;
  const SDL_Rect source{clipped.left, clipped.top, clipped.right - clipped.left,
                        clipped.bottom - clipped.top};
  const SDL_FRect target{topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                         bottomRight.y - topLeft.y};
  const SDL_Color colour = ToSdlColour(argb);
  RenderCallOk(SDL_SetTextureColorMod(native, colour.r, colour.g, colour.b),
               "SDL_SetTextureColorMod");
  RenderCallOk(SDL_SetTextureAlphaMod(native, colour.a), "SDL_SetTextureAlphaMod");
  RenderCallOk(SDL_RenderCopyF(renderer, native, &source, &target), "SDL_RenderCopyF");
  return true;
}

// Queues the part `clipped` of the texture (texels within the picture; `uv0`, `uv1`
// are its corners as fractions of the picture), drawn over x0…x1 × y0…y1 of the
// transform's own space.
void PushQuad(Texture* texture, const Rect& clipped, float x0, float y0, float x1, float y1,
              SDL_FPoint uv0, SDL_FPoint uv1, uint32_t argb) {
  const Affine2D& m = g_batch.transform;
  if (g_batch.copiesUnturned && g_copiesAllowed && m.m12 == 0 && m.m21 == 0 && m.m11 > 0 &&
      m.m22 > 0 && CopyUnturned(texture, clipped, Apply(m, x0, y0), Apply(m, x1, y1), argb))
    return;
  if (texture != g_batch.texture || g_batch.quads == kMostQuadsPerDraw) {
    FlushSpriteBatch();
    g_batch.texture = texture;
  }
  const SDL_Color colour = ToSdlColour(argb);
  SDL_Vertex* quad = &g_batch.vertices[4 * g_batch.quads++];
  quad[0] = SDL_Vertex{Apply(m, x0, y0), colour, uv0};
  quad[1] = SDL_Vertex{Apply(m, x1, y0), colour, SDL_FPoint{uv1.x, uv0.y}};
  quad[2] = SDL_Vertex{Apply(m, x1, y1), colour, uv1};
  quad[3] = SDL_Vertex{Apply(m, x0, y1), colour, SDL_FPoint{uv0.x, uv1.y}};
}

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
  // Quad corners in the rectangle's own pixels (64-bit: `rect` may be anything).
  const auto offset = [](int clipped, int from) {
    return static_cast<float>(static_cast<int64_t>(clipped) - from);
  };
  const float width = static_cast<float>(texture->width);
  const float height = static_cast<float>(texture->height);
  PushQuad(texture, Rect{left, top, right, bottom}, offset(left, rect.left),
           offset(top, rect.top), offset(right, rect.left), offset(bottom, rect.top),
           SDL_FPoint{static_cast<float>(left) / width, static_cast<float>(top) / height},
           SDL_FPoint{static_cast<float>(right) / width, static_cast<float>(bottom) / height},
           argb);
}

}  // namespace

void SpriteDraw(Texture* texture, const Rect* source, uint32_t argb) {
  if (!texture) return;
  RecordSprite(texture, source, g_batch.transform, argb);
  if (!CurrentRenderer()) return;
  if (source) {
    QueueQuad(texture, *source, *source, argb);
  } else if (texture->width > 0 && texture->height > 0) {
    // The whole picture: nothing to clip, and its corners are 0 and 1 exactly.
    PushQuad(texture, Rect{0, 0, texture->width, texture->height}, 0, 0,
             static_cast<float>(texture->width), static_cast<float>(texture->height),
             SDL_FPoint{0, 0}, SDL_FPoint{1, 1}, argb);
  }
}

void SpriteDrawVisible(Texture* texture, const Rect& source, const Rect& visible, uint32_t argb) {
  if (!texture) return;
  RecordSprite(texture, &source, g_batch.transform, argb);
  if (!CurrentRenderer()) return;
  QueueQuad(texture, source, visible, argb);
}

void SpriteEnd() { FlushSpriteBatch(); }

void SpriteOnLostDevice() {
  g_batch.quads = 0;
  g_batch.texture = nullptr;
  SpritesPresented();
}

void SpritesPresented() {
  g_batch.queuedTexture = nullptr;
  g_batch.queuedIndices = 0;
  if (g_recordSubmissions) g_submissions.push_back({});
}

namespace seams {
void CopyUnturnedQuads(bool allowed) { g_copiesAllowed = allowed; }
void RecordSubmittedGeometry(bool on) {
  g_recordSubmissions = on;
  g_submissions.clear();
}
const std::vector<SubmittedGeometry>& SubmittedGeometries() { return g_submissions; }
}  // namespace seams

void SpriteOnResetDevice() {}

void FlushSpriteBatch() {
  SDL_Renderer* renderer = CurrentRenderer();
  const size_t indices = 6 * g_batch.quads;
  SDL_Texture* native = renderer && indices ? NativeTexture(g_batch.texture) : nullptr;
  if (native) {
    // Hand SDL what it holds before this run would join it into too long a draw.
    if (native != g_batch.queuedTexture) {
      g_batch.queuedTexture = native;
      g_batch.queuedIndices = 0;
    } else if (g_batch.queuedIndices + indices > kMostIndicesPerDraw) {
      RenderCallOk(SDL_RenderFlush(renderer), "SDL_RenderFlush");
      g_batch.queuedIndices = 0;
      if (g_recordSubmissions) g_submissions.push_back({});
    }
    g_batch.queuedIndices += indices;
    if (g_recordSubmissions) g_submissions.push_back({native, indices});
    RenderCallOk(SDL_RenderGeometry(renderer, native, g_batch.vertices.data(),
                                    static_cast<int>(4 * g_batch.quads), kQuadIndices.data(),
                                    static_cast<int>(indices)),
                 "SDL_RenderGeometry");
  }
  g_batch.quads = 0;
  g_batch.texture = nullptr;
}

}  // namespace kv::platform
