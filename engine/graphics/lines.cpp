#include "graphics/lines.h"

#include "graphics/scene.h"
#include "graphics/sprites.h"
#include "kivrel.h"

namespace kv {

namespace {

// The clipping products multiply two coordinate differences: beyond about 46 000
// they no longer fit 32 bits, and with a viewport near the int range not even 64.
#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 Wide;
#else
typedef long long Wide;
#endif

struct Point {
  Wide x, y;
};

constexpr int kLeft = 1, kRight = 2, kBelow = 4, kAbove = 8;

int RegionCode(Point p, int right, int bottom) {
  int code = p.y < 0 ? kAbove : (p.y > bottom ? kBelow : 0);
  code += p.x < 0 ? kLeft : (p.x > right ? kRight : 0);
  return code;
}

// Adds 0.5 and truncates toward zero. The values are whole numbers, so only the
// negative ones change: they move one up.
Wide Fix(Wide v) { return v < 0 ? v + 1 : v; }

// Where the line from p towards q meets one screen edge. The quotients truncate
// toward zero; the caller made sure the line is not parallel to that edge.
Point OntoEdge(int edge, Point p, Point q, int right, int bottom, bool fix) {
  Point r = p;
  switch (edge) {
    case kLeft:
      r.x = 0;
      r.y = p.y - (q.y - p.y) * p.x / (q.x - p.x);
      break;
    case kRight:
      r.x = right;
      r.y = p.y + (q.y - p.y) * (right - p.x) / (q.x - p.x);
      break;
    case kBelow:
      r.y = bottom;
      r.x = p.x + (q.x - p.x) * (bottom - p.y) / (q.y - p.y);
      break;
    case kAbove:
      r.y = 0;
      r.x = p.x - (q.x - p.x) * p.y / (q.y - p.y);
      break;
  }
  if (fix) {
    if (edge == kLeft || edge == kRight)
      r.y = Fix(r.y);
    else
      r.x = Fix(r.x);
  }
  return r;
}

// Moves an end point with a non-zero region code onto the border once. A corner
// region tries the horizontal edge first and takes the vertical one when the
// horizontal crossing lies beside the screen.
Point MoveEndPoint(int code, Point p, Point q, int right, int bottom, bool fixSingleEdge) {
  const int horizontal = code & (kBelow | kAbove), vertical = code & (kLeft | kRight);
  if (!horizontal || !vertical) return OntoEdge(code, p, q, right, bottom, fixSingleEdge);
  Point moved = OntoEdge(horizontal, p, q, right, bottom, true);
  if (moved.x < 0 || moved.x > right) moved = OntoEdge(vertical, p, q, right, bottom, true);
  return moved;
}

bool Inside(Point p, int right, int bottom) {
  return p.x >= 0 && p.x <= right && p.y >= 0 && p.y <= bottom;
}

}  // namespace

bool ClipLine(long long x1, long long y1, long long x2, long long y2, int right, int bottom,
              LineEnds& out) {
  const Point a{x1, y1}, b{x2, y2};
  const int codeA = RegionCode(a, right, bottom), codeB = RegionCode(b, right, bottom);
  if (codeA & codeB) return false;
  // Each end point moves along the line to the other, unmoved end point. The first
  // one rounds its single-edge crossings with Fix, the second one truncates them.
  const Point newA = codeA ? MoveEndPoint(codeA, a, b, right, bottom, true) : a;
  const Point newB = codeB ? MoveEndPoint(codeB, b, a, right, bottom, false) : b;
  if (!Inside(newA, right, bottom) || !Inside(newB, right, bottom)) return false;
  out = LineEnds{static_cast<int>(newA.x), static_cast<int>(newA.y), static_cast<int>(newB.x),
                 static_cast<int>(newB.y)};
  return true;
}

void DrawLine(int x1, int y1, int x2, int y2, float width, int layer, uint32_t colour) {
  if (!g_scene.initialised) return;
  ++g_scene.lineCalls;
  LineRequest request{x1, y1, x2, y2, width, 0, colour};
  if (layer != 0) {
    const long long vx = g_scene.viewportX, vy = g_scene.viewportY;
    LineEnds ends;
    if (!ClipLine(x1 - vx, y1 - vy, x2 - vx, y2 - vy, g_scene.screen.right, g_scene.screen.bottom,
                  ends))
      return;
    request.x1 = ends.x1;
    request.y1 = ends.y1;
    request.x2 = ends.x2;
    request.y2 = ends.y2;
    // A layer beyond the scene's range is drawn on the nearest one, as sprites are,
    // rather than queued for a pass that never comes. The world treatment above was
    // still decided on the number passed.
    request.layer = ClampLayer(layer);
  }
  QueueLine(request);
}

}  // namespace kv

void DrawLine(int x1, int y1, int x2, int y2, float width, int layer, unsigned long colour) {
  kv::DrawLine(x1, y1, x2, y2, width, layer, static_cast<uint32_t>(colour));
}
