// drag.png: a picture with something different in every one of its 18 × 14 cells, so
// that the pieces of linesdemo's explosion read as parts of one picture.
#include <algorithm>
#include <cmath>

#include "sample_art.h"

namespace {

// Paints the dragon picture by testing sample points against simple shapes, 4 × 4 samples to a
// pixel. DrawDragon first marks on the fine grid which samples InBody covers, then colours each
// sample from Scene, the outline or BodyColour and averages the 16 into one opaque pixel. The
// shapes are given in final pixels, so the sample count can change without moving them. In the
// colour functions the first shape that matches wins, so their order decides what lies in front.
constexpr int kScale = 4;  // samples per pixel side
constexpr int kW = kDragWidth * kScale;
constexpr int kH = kDragHeight * kScale;

struct Colour {
  double r, g, b;
};

// Does not clamp t: outside 0 to 1 the result runs past both colours, so callers keep it in range.
Colour Mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Shapes in pixel coordinates of the final picture.
bool InEllipse(double x, double y, double cx, double cy, double rx, double ry) {
  const double dx = (x - cx) / rx, dy = (y - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

bool InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx,
                double cy) {
  const auto side = [&](double px, double py, double qx, double qy) {
    return (qx - px) * (y - py) - (qy - py) * (x - px);
  };
  // Each value tells by its sign on which side of an edge the point lies. A point is inside when
  // no two signs are opposed, so the corners may be listed in either direction and the edges count
  // as inside.
  const double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// Within `half` of the segment a–b: a thick stroke with round ends.
bool OnSegment(double x, double y, double ax, double ay, double bx, double by, double half) {
  const double dx = bx - ax, dy = by - ay;
  // The nearest point on the segment, as a fraction from a to b. Clamping it makes points beyond
  // an end measure to that end, which rounds the stroke. The ends must differ, or this divides by
  // zero.
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half;
}

// The wing and horn triangles appear again in BodyColour and must be changed in both places, or
// part of a shape takes the plain body colour.
bool InBody(double x, double y) {
  return InEllipse(x, y, 92, 88, 38, 20) ||                 // body
         OnSegment(x, y, 118, 80, 138, 50, 8) ||            // neck
         InEllipse(x, y, 146, 44, 15, 9) ||                 // head
         OnSegment(x, y, 58, 92, 30, 112, 6) ||             // tail
         OnSegment(x, y, 30, 112, 12, 100, 4) ||            // tail end
         InTriangle(x, y, 4, 92, 16, 96, 8, 106) ||         // tail tip
         OnSegment(x, y, 75, 100, 72, 122, 5) ||            // hind leg
         OnSegment(x, y, 108, 100, 112, 122, 5) ||          // fore leg
         InTriangle(x, y, 140, 36, 134, 22, 146, 34) ||     // horn
         InTriangle(x, y, 80, 72, 52, 12, 114, 70) ||       // far wing
         InTriangle(x, y, 92, 74, 98, 6, 124, 72);          // near wing
}

Colour BodyColour(double x, double y) {
  // The pupil lies wholly within the eye, so it has to be tested first.
  if (InEllipse(x, y, 150, 41, 2.2, 2.2)) return {0.05, 0.05, 0.05};  // pupil
  if (InEllipse(x, y, 150, 41, 3.5, 3.5)) return {1.0, 1.0, 0.9};     // eye
  if (InTriangle(x, y, 80, 72, 52, 12, 114, 70) || InTriangle(x, y, 92, 74, 98, 6, 124, 72))
    return {0.12, 0.45, 0.20};                                         // wings
  if (InEllipse(x, y, 94, 96, 30, 9)) return {0.90, 0.80, 0.35};      // belly
  if (InTriangle(x, y, 140, 36, 134, 22, 146, 34)) return {0.95, 0.90, 0.75};
  return {0.20, 0.65, 0.25};
}

// Asked only for samples outside the body, so the head hides the root of the fire at x = 158.
Colour Scene(double x, double y) {
  // Fire from the mouth, hot at its root.
  if (InTriangle(x, y, 158, 46, 180, 30, 180, 62)) {
    // 22 is the length of the flame, 180 - 158; at x = 169 the colour is halfway.
    const double t = std::clamp((x - 158) / 22, 0.0, 1.0);
    return Mix({1.0, 0.95, 0.3}, {0.95, 0.25, 0.05}, t);
  }
  if (InEllipse(x, y, 30, 26, 14, 14)) return {1.0, 0.85, 0.2};   // sun
  if (InEllipse(x, y, 150, 108, 20, 6) || InEllipse(x, y, 162, 104, 12, 7))
    return {0.97, 0.97, 1.0};                                     // cloud
  // The crest waves between y = 114 and y = 130.
  const double hill = 122 + 8 * std::sin(x / 23.0);
  if (y >= hill) return Mix({0.40, 0.60, 0.25}, {0.25, 0.40, 0.15}, (y - hill) / 26);
  return Mix({0.25, 0.45, 0.80}, {0.70, 0.85, 0.97}, y / kDragHeight);
}

}  // namespace

std::vector<uint32_t> DrawDragon() {
  // The dragon's silhouette on the fine grid, for its dark outline.
  std::vector<char> body(static_cast<size_t>(kW) * kH);
  // The centre of a sample in pixels: samples 0 to 3 give 0.125, 0.375, 0.625 and 0.875.
  const auto sample = [](int i) { return (i + 0.5) / kScale; };
  for (int sy = 0; sy < kH; ++sy)
    for (int sx = 0; sx < kW; ++sx)
      body[static_cast<size_t>(sy) * kW + sx] = InBody(sample(sx), sample(sy));
  // Looks one pixel, kScale samples, to every side for a sample off the body. It needs the whole
  // mask, including rows further down, hence the separate pass before.
  const auto edge = [&](int sx, int sy) {
    for (int dy = -kScale; dy <= kScale; ++dy)
      for (int dx = -kScale; dx <= kScale; ++dx) {
        const int x = sx + dx, y = sy + dy;
        // Positions beyond the picture do not count as background, so the border itself causes no
        // outline.
        if (x >= 0 && y >= 0 && x < kW && y < kH && !body[static_cast<size_t>(y) * kW + x])
          return true;
      }
    return false;
  };

  std::vector<uint32_t> pixels(static_cast<size_t>(kDragWidth) * kDragHeight);
  for (int y = 0; y < kDragHeight; ++y) {
    for (int x = 0; x < kDragWidth; ++x) {
      Colour sum{0, 0, 0};
      for (int j = 0; j < kScale; ++j) {
        for (int i = 0; i < kScale; ++i) {
          const int sx = x * kScale + i, sy = y * kScale + j;
          Colour c;
          if (!body[static_cast<size_t>(sy) * kW + sx])
            c = Scene(sample(sx), sample(sy));
          else if (edge(sx, sy))
            c = {0.05, 0.20, 0.08};
          else
            c = BodyColour(sample(sx), sample(sy));
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      // Takes the sum of 16 samples: for the outline colour's red, 16 × 0.05 = 0.8, then 0.8 / 16
      // × 255 = 12.75, rounded to 13.
      const auto byte = [](double v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v / (kScale * kScale), 0.0, 1.0) * 255));
      };
      pixels[static_cast<size_t>(y) * kDragWidth + x] =
          0xFF000000u | byte(sum.r) << 16 | byte(sum.g) << 8 | byte(sum.b);
    }
  }
  return pixels;
}
