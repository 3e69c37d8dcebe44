/*
 * Draws lines as coloured triangles. LineBegin measures the render target, LineDraw turns each
 * segment into one quad, or three with antialiasing, and LineEnd submits the collected triangles
 * in a single SDL_RenderGeometry call. All of them share g_line, so the target should stay the
 * same from LineBegin to LineEnd: the clipping relies on the size taken at the start.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw_recorder.h"
#include "platform/graphics_device.h"
#include "platform/quad_clip.h"
#include "platform/sdl_internal.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {

// Width and antialiasing persist from one batch to the next; the vertices and indices last only
// until LineEnd or a lost device.
struct LineDrawer {
  bool antialias = false;
  float width = 1.0f;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  TargetReach reach;  // as of LineBegin
};

KV_STATE LineDrawer g_line;

// Takes the corners in order around the quad, each with its colour. The usual case stores four
// vertices and two triangles that share the diagonal from a to c.
void AddQuad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color ca, SDL_Color cb,
             SDL_Color cc, SDL_Color cd) {
  const int base = static_cast<int>(g_line.vertices.size());
  const SDL_FPoint none{0, 0};
  const SDL_Vertex quad[4] = {{a, ca, none}, {b, cb, none}, {c, cc, none}, {d, cd, none}};
  const TargetReach& reach = g_line.reach;
  if (reach.Holds(a.x, a.y) && reach.Holds(b.x, b.y) && reach.Holds(c.x, c.y) &&
      reach.Holds(d.x, d.y)) {
    g_line.vertices.insert(g_line.vertices.end(), quad, quad + 4);
    for (int i : {0, 1, 2, 0, 2, 3}) g_line.indices.push_back(base + i);
    return;
  }
  // Wider than the target itself: cut to it, in triangles of their own.
  for (const SDL_Vertex& v : quad)
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return;
  // The cut shape may have more corners than the quad, so it is split into a fan around corner 0:
  // five corners give three triangles with nine vertices. Fewer than three corners add nothing.
  SDL_Vertex cut[kMostClippedVertices];
  const int corners =
      ClipPolygon(quad, 4, SDL_FRect{-1, -1, reach.width + 2, reach.height + 2}, cut);
  for (int i = 1; i + 1 < corners; ++i)
    for (int corner : {0, i, i + 1}) {
      g_line.indices.push_back(static_cast<int>(g_line.vertices.size()));
      g_line.vertices.push_back(cut[corner]);
    }
}

}  // namespace

bool CreateLineDrawer() { return CurrentRenderer() != nullptr; }
void LineSetAntialias(bool on) { g_line.antialias = on; }
// Stored as given; LineDraw skips lines whose width is not positive and finite. Each line takes
// the width set when it is drawn, so it may change within a batch.
void LineSetWidth(float width) { g_line.width = width; }
void LineBegin() {
  // Sprites queued earlier are drawn now, so that the lines come out on top of them.
  FlushSpriteBatch();
  g_line.reach = CurrentTargetReach(CurrentRenderer());
}

void LineDraw(float x1, float y1, float x2, float y2, uint32_t argb) {
  // Recorded before any check, so the recorder also gets lines that are then skipped.
  RecordLine(x1, y1, x2, y2, g_line.width, g_line.antialias, argb);
  SDL_Renderer* renderer = CurrentRenderer();
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Written as negated comparisons so that NaN is rejected too; a zero length would divide by zero
  // below.
  if (!renderer || !(length > 0.0f) || !std::isfinite(length) || !(g_line.width > 0.0f) ||
      !std::isfinite(g_line.width))
    return;
  // The line is a quad `width` wide centred on the segment; antialiasing adds a
  // one-pixel fringe on each long side that fades to transparent.
  const float nx = -dy / length, ny = dx / length;
  const SDL_Color solid{static_cast<Uint8>((argb >> 16) & 0xFF),
                        static_cast<Uint8>((argb >> 8) & 0xFF), static_cast<Uint8>(argb & 0xFF),
                        static_cast<Uint8>(argb >> 24)};
  // Same colour with zero alpha, so the fringe fades without shifting toward black.
  SDL_Color clear = solid;
  clear.a = 0;
  const float half = g_line.width / 2.0f;
  // With width 4 and antialiasing, half is 2, the solid core reaches 1.5 to each side and the
  // fringe runs from there to 2.5.
  const float core = g_line.antialias ? std::max(half - 0.5f, 0.0f) : half;
  // A segment reaching far beyond the target keeps only its part near it, with room
  // for the width and the fringe: along the segment the line looks the same everywhere.
  const TargetReach& reach = g_line.reach;
  if (!reach.Holds(x1, y1) || !reach.Holds(x2, y2)) {
    // The fringe ends at half + 0.5, so this margin keeps the cut ends out of sight beyond the
    // target's edge.
    const float room = half + 2.0f;
    if (!ClipSegment(x1, y1, x2, y2,
                     SDL_FRect{-room, -room, reach.width + 2 * room, reach.height + 2 * room}))
      return;
  }
  // Moves a point sideways along the unit normal, which was taken from the whole segment before
  // clipping.
  auto at = [&](float x, float y, float offset) {
    return SDL_FPoint{x + nx * offset, y + ny * offset};
  };
  AddQuad(at(x1, y1, -core), at(x2, y2, -core), at(x2, y2, core), at(x1, y1, core), solid, solid,
          solid, solid);
  if (g_line.antialias) {
    const float outer = half + 0.5f;
    AddQuad(at(x1, y1, core), at(x2, y2, core), at(x2, y2, outer), at(x1, y1, outer), solid,
            solid, clear, clear);
    AddQuad(at(x1, y1, -outer), at(x2, y2, -outer), at(x2, y2, -core), at(x1, y1, -core), clear,
            clear, solid, solid);
  }
}

void LineEnd() {
  SDL_Renderer* renderer = CurrentRenderer();
  if (renderer && !g_line.indices.empty()) {
    // The fading fringe and translucent colours need alpha blending.
    RenderCallOk(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND),
                 "SDL_SetRenderDrawBlendMode");
    RenderCallOk(SDL_RenderGeometry(renderer, nullptr, g_line.vertices.data(),
                                    static_cast<int>(g_line.vertices.size()),
                                    g_line.indices.data(),
                                    static_cast<int>(g_line.indices.size())),
                 "SDL_RenderGeometry");
  }
  // Cleared even when nothing could be drawn, so old lines do not turn up in the next batch.
  g_line.vertices.clear();
  g_line.indices.clear();
}

void LineOnLostDevice() {
  g_line.vertices.clear();
  g_line.indices.clear();
}

// Nothing to rebuild: the drawer keeps only ordinary memory and no renderer resources.
void LineOnResetDevice() {}

}  // namespace kv::platform
