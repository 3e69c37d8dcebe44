#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/draw_recorder.h"
#include "platform/graphics_device.h"
#include "platform/quad_clip.h"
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
  // The render target as of SpriteBegin: quads far beyond it are cut down first.
  TargetReach reach;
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
  g_batch.reach = CurrentTargetReach(CurrentRenderer());
  if (g_batch.exists) {
    if (RenderCallOk(SDL_GetRendererInfo(CurrentRenderer(), &info), "SDL_GetRendererInfo"))
      g_batch.copiesUnturned = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  return g_batch.exists;
}

bool SpriteBatchExists() { return g_batch.exists; }

void SpriteBegin() {
  g_batch.transform = Affine2D{};
  g_batch.reach = CurrentTargetReach(CurrentRenderer());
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

// A quad mirrored both ways and cut down to its texels near the target, as the flipped
// copy SDL's software renderer makes of such a quad, but with the texel rectangle exact:
// SDL rounds texture coordinates times the picture's size down, a texel short where the
// product falls just below a whole number. False as for CopyUnturned.
bool CopyMirrored(Texture* texture, const Rect& clipped, const std::array<SDL_FPoint, 4>& p,
                  uint32_t argb) {
  FlushSpriteBatch();
  SDL_Texture* native = NativeTexture(texture);
  if (!native) return true;
  if (native != texture->native) return false;
  const SDL_Rect source{clipped.left, clipped.top, clipped.right - clipped.left,
                        clipped.bottom - clipped.top};
  const float left = std::min(p[0].x, p[2].x), top = std::min(p[0].y, p[2].y);
  const SDL_FRect target{left, top, std::max(p[0].x, p[2].x) - left,
                         std::max(p[0].y, p[2].y) - top};
  const SDL_Color colour = ToSdlColour(argb);
  RenderCallOk(SDL_SetTextureColorMod(native, colour.r, colour.g, colour.b),
               "SDL_SetTextureColorMod");
  RenderCallOk(SDL_SetTextureAlphaMod(native, colour.a), "SDL_SetTextureAlphaMod");
  const auto flip = static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
  RenderCallOk(SDL_RenderCopyExF(CurrentRenderer(), native, &source, &target, 0, nullptr, flip),
               "SDL_RenderCopyExF");
  return true;
}

// Queues the quad with corners `p` (in the order of kQuadIndices), showing the part
// `clipped` of the texture (texels within the picture; `uv0`, `uv1` are its corners as
// fractions of the picture); `narrowed` when cut down to its texels near the target.
void EmitQuad(Texture* texture, const Rect& clipped, const std::array<SDL_FPoint, 4>& p,
              SDL_FPoint uv0, SDL_FPoint uv1, uint32_t argb, bool narrowed) {
  const Affine2D& m = g_batch.transform;
  const bool copies = g_batch.copiesUnturned && g_copiesAllowed && m.m12 == 0 && m.m21 == 0;
  if (copies && m.m11 > 0 && m.m22 > 0 && CopyUnturned(texture, clipped, p[0], p[2], argb))
    return;
  // SDL copies a quad mirrored both ways too (one way only it draws as triangles).
  if (copies && narrowed && m.m11 < 0 && m.m22 < 0 && CopyMirrored(texture, clipped, p, argb))
    return;
  if (texture != g_batch.texture || g_batch.quads == kMostQuadsPerDraw) {
    FlushSpriteBatch();
    g_batch.texture = texture;
  }
  const SDL_Color colour = ToSdlColour(argb);
  SDL_Vertex* quad = &g_batch.vertices[4 * g_batch.quads++];
  quad[0] = SDL_Vertex{p[0], colour, uv0};
  quad[1] = SDL_Vertex{p[1], colour, SDL_FPoint{uv1.x, uv0.y}};
  quad[2] = SDL_Vertex{p[2], colour, uv1};
  quad[3] = SDL_Vertex{p[3], colour, SDL_FPoint{uv0.x, uv1.y}};
}

// Hands SDL one geometry call, first handing it what it holds when this call would join
// it into too long a draw.
void SubmitGeometry(SDL_Texture* native, const SDL_Vertex* vertices, int vertexCount,
                    const int* indices, size_t indexCount) {
  SDL_Renderer* renderer = CurrentRenderer();
  if (native != g_batch.queuedTexture) {
    g_batch.queuedTexture = native;
    g_batch.queuedIndices = 0;
  } else if (g_batch.queuedIndices + indexCount > kMostIndicesPerDraw) {
    RenderCallOk(SDL_RenderFlush(renderer), "SDL_RenderFlush");
    g_batch.queuedIndices = 0;
    if (g_recordSubmissions) g_submissions.push_back({});
  }
  g_batch.queuedIndices += indexCount;
  if (g_recordSubmissions) g_submissions.push_back({native, indexCount});
  RenderCallOk(SDL_RenderGeometry(renderer, native, vertices, vertexCount, indices,
                                  static_cast<int>(indexCount)),
               "SDL_RenderGeometry");
}

// A quad cut down to the target, as separate triangles: sharing no vertex, SDL's
// software renderer cannot take two of them for a screen-aligned rectangle, which it
// would copy with its texture coordinates rounded to whole texels.
void EmitCutQuad(Texture* texture, const std::array<SDL_FPoint, 4>& p, SDL_FPoint uv0,
                 SDL_FPoint uv1, uint32_t argb) {
  const SDL_Color colour = ToSdlColour(argb);
  const SDL_Vertex quad[4] = {{p[0], colour, uv0},
                              {p[1], colour, SDL_FPoint{uv1.x, uv0.y}},
                              {p[2], colour, uv1},
                              {p[3], colour, SDL_FPoint{uv0.x, uv1.y}}};
  const TargetReach& reach = g_batch.reach;
  // A pixel beyond the target on every side, so no edge of the cut falls on a pixel.
  const SDL_FRect around{-1, -1, reach.width + 2, reach.height + 2};
  std::array<SDL_Vertex, kMostClippedVertices> cut{};
  const int corners = ClipPolygon(quad, 4, around, cut.data());
  if (corners < 3) return;
  std::array<SDL_Vertex, 3 * (kMostClippedVertices - 2)> triangles{};
  std::array<int, triangles.size()> indices{};
  size_t count = 0;
  for (int i = 1; i + 1 < corners; ++i)
    for (int corner : {0, i, i + 1}) {
      triangles[count] = cut[static_cast<size_t>(corner)];
      indices[count] = static_cast<int>(count);
      ++count;
    }
  FlushSpriteBatch();  // what was queued before draws before
  if (SDL_Texture* native = NativeTexture(texture))
    SubmitGeometry(native, triangles.data(), static_cast<int>(count), indices.data(), count);
}

bool Finite(const std::array<SDL_FPoint, 4>& p) {
  for (const SDL_FPoint& q : p)
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
  return true;
}

// Queues the part `clipped` of the texture (texels within the picture; `uv0`, `uv1`
// are its corners as fractions of the picture), drawn over x0…x1 × y0…y1 of the
// transform's own space, where one unit is one texel.
void PushQuad(Texture* texture, const Rect& clipped, float x0, float y0, float x1, float y1,
              SDL_FPoint uv0, SDL_FPoint uv1, uint32_t argb, bool narrowed = false) {
  const Affine2D& m = g_batch.transform;
  const std::array<SDL_FPoint, 4> p = {Apply(m, x0, y0), Apply(m, x1, y0), Apply(m, x1, y1),
                                       Apply(m, x0, y1)};
  const TargetReach& reach = g_batch.reach;
  // The common case, a few comparisons: the quad goes to SDL as it is.
  if (reach.Holds(p[0].x, p[0].y) && reach.Holds(p[1].x, p[1].y) &&
      reach.Holds(p[2].x, p[2].y) && reach.Holds(p[3].x, p[3].y)) {
    EmitQuad(texture, clipped, p, uv0, uv1, argb, narrowed);
    return;
  }
  // Far out, huge or not a number. What lies wholly beside the target shows nothing.
  if (!Finite(p)) return;
  const float left = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
  const float right = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
  const float top = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
  const float bottom = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
  if (right <= 0 || bottom <= 0 || left >= reach.width || top >= reach.height) return;
  if (narrowed) {
    EmitCutQuad(texture, p, uv0, uv1, argb);
    return;
  }
  // Only the texels whose picture meets the target, and one more on every side for the
  // filtering to read: the same mapping with nearer corners. (SDL's software renderer
  // scales a part of a picture with steps rounded a little differently, and samples
  // triangles from whole texels, so its pixels may differ slightly.) When single texels
  // still reach that far, the quad is cut to the target.
  const double det = static_cast<double>(m.m11) * m.m22 - static_cast<double>(m.m21) * m.m12;
  if (det == 0 || !std::isfinite(det)) return;  // no area
  double uMin = HUGE_VAL, uMax = -HUGE_VAL, vMin = HUGE_VAL, vMax = -HUGE_VAL;
  for (const auto& [x, y] : {std::pair{-1.0, -1.0}, std::pair{reach.width + 1.0, -1.0},
                             std::pair{reach.width + 1.0, reach.height + 1.0},
                             std::pair{-1.0, reach.height + 1.0}}) {
    const double px = x - m.dx, py = y - m.dy;
    const double u = (px * m.m22 - py * m.m21) / det, v = (py * m.m11 - px * m.m12) / det;
    uMin = std::min(uMin, u);
    uMax = std::max(uMax, u);
    vMin = std::min(vMin, v);
    vMax = std::max(vMax, v);
  }
  if (!std::isfinite(uMin) || !std::isfinite(uMax) || !std::isfinite(vMin) ||
      !std::isfinite(vMax))
    return;
  // Texel t lies at x0 + (t − clipped.left) of the own space.
  const auto texel = [](double t, int from, int to) {
    return static_cast<int>(std::clamp(t, static_cast<double>(from), static_cast<double>(to)));
  };
  const Rect part{texel(clipped.left + std::floor(uMin - x0) - 1, clipped.left, clipped.right),
                  texel(clipped.top + std::floor(vMin - y0) - 1, clipped.top, clipped.bottom),
                  texel(clipped.left + std::ceil(uMax - x0) + 1, clipped.left, clipped.right),
                  texel(clipped.top + std::ceil(vMax - y0) + 1, clipped.top, clipped.bottom)};
  if (part.right <= part.left || part.bottom <= part.top) return;
  const auto own = [](float origin, int t, int first) {
    return static_cast<float>(static_cast<double>(origin) + (static_cast<int64_t>(t) - first));
  };
  const float width = static_cast<float>(texture->width);
  const float height = static_cast<float>(texture->height);
  PushQuad(texture, part, own(x0, part.left, clipped.left), own(y0, part.top, clipped.top),
           own(x0, part.right, clipped.left), own(y0, part.bottom, clipped.top),
           SDL_FPoint{static_cast<float>(part.left) / width, static_cast<float>(part.top) / height},
           SDL_FPoint{static_cast<float>(part.right) / width,
                      static_cast<float>(part.bottom) / height},
           argb, true);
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
  if (native)
    SubmitGeometry(native, g_batch.vertices.data(), static_cast<int>(4 * g_batch.quads),
                   kQuadIndices.data(), indices);
  g_batch.quads = 0;
  g_batch.texture = nullptr;
}

}  // namespace kv::platform
