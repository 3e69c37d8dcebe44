// guidemo's pictures: the buttons in their three states and the two panels, boxes
// with rounded corners, a flat fill and a rim.
#include "gui_art.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBoxSamples = 4;  // per pixel side, for smooth corners

struct Point {
  double x, y;
};

struct Box {
  int width, height;
  double radius, rim;
  uint32_t fill, rimColour;
};

constexpr Box kBoxes[] = {
    {200, 60, 10.0, 3.0, 0xB4C8DC, 0x28384A},   // btn
    {200, 60, 10.0, 3.0, 0xFFDC50, 0x28384A},   // btn_hover
    {200, 60, 10.0, 3.0, 0xFF8C28, 0x28384A},   // btn_press
    {400, 400, 16.0, 4.0, 0x2E7D4F, 0xA5D6A7},  // panel1
    {400, 400, 16.0, 4.0, 0x6A3D9A, 0xD1B3FF},  // panel2
};
// Entry i names kBoxes[i], so both tables must keep the same order and length.
constexpr const char* kBoxNames[] = {"btn", "btn_hover", "btn_press", "panel1", "panel2"};

// Signed distance to the box's outline: negative inside.
double BoxDistance(const Box& box, Point p) {
  // Half extents of the rectangle through the corner centres. For a 200 by 60 button with radius
  // 10 they are 90 and 20.
  const double hw = box.width / 2.0 - box.radius, hh = box.height / 2.0 - box.radius;
  const double dx = std::max(std::abs(p.x - box.width / 2.0) - hw, 0.0);
  const double dy = std::max(std::abs(p.y - box.height / 2.0) - hh, 0.0);
  const double outside = std::hypot(dx, dy) - box.radius;
  const double inside = std::max(std::abs(p.x - box.width / 2.0) - box.width / 2.0,
                                 std::abs(p.y - box.height / 2.0) - box.height / 2.0);
  // Within the core rectangle the result is -radius whatever the depth, so a rim wider than the
  // radius would swallow the fill.
  return dx > 0 || dy > 0 ? outside : std::max(inside, -box.radius);
}

std::vector<uint32_t> DrawBox(const Box& box) {
  std::vector<uint32_t> pixels(static_cast<size_t>(box.width * box.height), 0);
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      int inside = 0, rim = 0;
      for (int sy = 0; sy < kBoxSamples; ++sy) {
        for (int sx = 0; sx < kBoxSamples; ++sx) {
          const double d =
              BoxDistance(box, {x + (sx + 0.5) / kBoxSamples, y + (sy + 0.5) / kBoxSamples});
          if (d > 0) continue;
          ++inside;
          // At mid-height a button's left edge has samples at x = 0.125, 0.375 and so on, with d =
          // -x there. With a rim of 3, columns 0 to 2 are rim, and column 3, from d = -3.125 on,
          // is fill.
          if (d > -box.rim) ++rim;
        }
      }
      if (inside == 0) continue;
      // Half coverage, 8 of 16 samples, gives 127; full coverage gives 255.
      const uint32_t alpha = static_cast<uint32_t>(inside * 255 / (kBoxSamples * kBoxSamples));
      // Only covered samples vote, and a tie goes to the fill.
      const uint32_t colour = rim * 2 > inside ? box.rimColour : box.fill;
      pixels[static_cast<size_t>(y * box.width + x)] = alpha << 24 | colour;
    }
  }
  return pixels;
}

}  // namespace

std::vector<uint32_t> DrawGuiPicture(const std::string& name, int& width, int& height) {
  for (size_t i = 0; i < std::size(kBoxes); ++i) {
    if (name != kBoxNames[i]) continue;
    width = kBoxes[i].width;
    height = kBoxes[i].height;
    return DrawBox(kBoxes[i]);
  }
  // An unknown name leaves width and height as the caller set them.
  return {};
}
