/*
 * Measures how far around the render target a quad may reach, and cuts polygons and segments down
 * to a rectangle. ClipPolygon passes its vertices through the four edges in turn, calling Cut at
 * each crossing, while ClipSegment narrows one parameter range and moves the endpoints at the end.
 * Both compute in double and keep no state between calls; the switch g_cutting affects
 * CurrentTargetReach alone.
 */
#include "platform/quad_clip.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sdl_internal.h"
#include "platform/test_seams.h"

namespace kv::platform {

namespace {
bool g_cutting = true;  // seam
}  // namespace

namespace seams {
void CutQuadsToTarget(bool on) { g_cutting = on; }
}  // namespace seams

TargetReach CurrentTargetReach(SDL_Renderer* renderer) {
  TargetReach reach;
  int w = 0, h = 0;
  if (!g_cutting || !renderer ||
      !RenderCallOk(SDL_GetRendererOutputSize(renderer, &w, &h), "SDL_GetRendererOutputSize") ||
      w <= 0 || h <= 0)
    return reach;
  reach.width = static_cast<float>(w);
  reach.height = static_cast<float>(h);
  // An 800 × 600 target gives a reach of -800…1600 by -600…1200.
  reach.left = -reach.width;
  reach.top = -reach.height;
  reach.right = 2 * reach.width;
  reach.bottom = 2 * reach.height;
  return reach;
}

namespace {

Uint8 Mix(Uint8 a, Uint8 b, double t) {
  return static_cast<Uint8>(std::lround(a + (static_cast<double>(b) - a) * t));
}

float Mix(float a, float b, double t) {
  return static_cast<float>(a + (static_cast<double>(b) - a) * t);
}

// The point of a→b where `distance` (signed, inside ≥ 0) crosses zero.
SDL_Vertex Cut(const SDL_Vertex& a, const SDL_Vertex& b, double da, double db) {
  // The caller cuts only where exactly one distance is ≥ 0, so the divisor is not zero: da = 3, db
  // = -1 gives t = 0.75.
  const double t = da / (da - db);
  SDL_Vertex v;
  v.position = {Mix(a.position.x, b.position.x, t), Mix(a.position.y, b.position.y, t)};
  v.color = {Mix(a.color.r, b.color.r, t), Mix(a.color.g, b.color.g, t),
             Mix(a.color.b, b.color.b, t), Mix(a.color.a, b.color.a, t)};
  // SDL refuses a texture coordinate outside 0…1, which rounding could just reach.
  v.tex_coord = {std::clamp(Mix(a.tex_coord.x, b.tex_coord.x, t), 0.0f, 1.0f),
                 std::clamp(Mix(a.tex_coord.y, b.tex_coord.y, t), 0.0f, 1.0f)};
  return v;
}

}  // namespace

int ClipPolygon(const SDL_Vertex* in, int n, const SDL_FRect& rect, SDL_Vertex* out) {
  // Each edge of the rectangle adds at most one vertex to a convex polygon.
  std::array<SDL_Vertex, kMostClippedVertices> a{}, b{};
  // Four corners at most, plus one per edge, fit the eight places that `a`, `b` and the caller's
  // `out` need.
  int count = std::min(n, 4);
  std::copy(in, in + count, a.begin());
  // Signed distance inside each edge of the rectangle: left, top, right, bottom.
  const auto distance = [&rect](int edge, const SDL_Vertex& v) -> double {
    switch (edge) {
      case 0: return static_cast<double>(v.position.x) - rect.x;
      case 1: return static_cast<double>(v.position.y) - rect.y;
      case 2: return static_cast<double>(rect.x) + rect.w - v.position.x;
      default: return static_cast<double>(rect.y) + rect.h - v.position.y;
    }
  };
  for (int edge = 0; edge < 4 && count > 0; ++edge) {
    int kept = 0;
    for (int i = 0; i < count; ++i) {
      const SDL_Vertex& current = a[static_cast<size_t>(i)];
      const SDL_Vertex& next = a[static_cast<size_t>((i + 1) % count)];
      const double dc = distance(edge, current), dn = distance(edge, next);
      // A vertex on the edge counts as inside. Storing it before the crossing keeps the vertices
      // in order around the outline.
      if (dc >= 0) b[static_cast<size_t>(kept++)] = current;
      if ((dc >= 0) != (dn >= 0) && kept < kMostClippedVertices)
        b[static_cast<size_t>(kept++)] = Cut(current, next, dc, dn);
    }
    count = kept;
    a = b;
  }
  std::copy(a.begin(), a.begin() + count, out);
  return count;
}

bool ClipSegment(float& x1, float& y1, float& x2, float& y2, const SDL_FRect& rect) {
  // Liang–Barsky: the part t0…t1 of the segment inside all four edges.
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  double t0 = 0, t1 = 1;
  // Negative p means the segment enters across this edge and raises t0; positive p means it leaves
  // and lowers t1; zero means parallel, decided by the start point alone. For x from -10 to 30
  // against 0…20, t0 becomes 0.25 and t1 0.75.
  const auto inside = [&](double p, double q) {  // p·t ≤ q
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  if (!inside(-dx, x1 - static_cast<double>(rect.x)) ||
      !inside(dx, static_cast<double>(rect.x) + rect.w - x1) ||
      !inside(-dy, y1 - static_cast<double>(rect.y)) ||
      !inside(dy, static_cast<double>(rect.y) + rect.h - y1))
    return false;
  // Both ends are computed from the old start, which the next lines overwrite.
  const double ox = x1, oy = y1;
  x1 = static_cast<float>(ox + t0 * dx);
  y1 = static_cast<float>(oy + t0 * dy);
  x2 = static_cast<float>(ox + t1 * dx);
  y2 = static_cast<float>(oy + t1 * dy);
  return true;
}

}  // namespace kv::platform
