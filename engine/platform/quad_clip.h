// Keeping what reaches SDL near the render target. SDL's software renderer works, and
// allocates, in proportion to a quad's whole size rather than its visible part, and its
// fixed-point triangle code overflows far off screen: quads near the target go to SDL as
// they are (so they draw exactly as ever), the rest are cut down to the target first.
#pragma once
#include <SDL.h>

#include <limits>

namespace kv::platform {

struct TargetReach {
  static constexpr float kFar = std::numeric_limits<float>::max();
  // The target, and around it the reach: one target size on every side (unknown: all).
  float width = kFar, height = kFar;
  float left = -kFar, top = -kFar, right = kFar, bottom = kFar;

  // True when the point lies within reach (false for NaN).
  bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// The renderer's output now; with an unknown size everything finite is within reach.
TargetReach CurrentTargetReach(SDL_Renderer* renderer);

// The most vertices a convex quad keeps when cut by a rectangle.
constexpr int kMostClippedVertices = 8;

// Cuts the convex polygon `in` (n vertices) down to the rectangle, position, colour and
// texture coordinate interpolated along each cut edge (exact for an affine mapping);
// returns the number of vertices written to `out`, 0 when nothing remains.
int ClipPolygon(const SDL_Vertex* in, int n, const SDL_FRect& rect, SDL_Vertex* out);

// Cuts the segment down to the rectangle; false when none of it lies inside.
bool ClipSegment(float& x1, float& y1, float& x2, float& y2, const SDL_FRect& rect);

}  // namespace kv::platform
