// artgen: draws the pictures the sample programs use and writes them as PNG (the icon
// as ICO).
//
//   artgen star OUTPUT.png   a 64 × 64 five-pointed golden star with a dark outline on
//                            a transparent background (spritedemo, inputdemo)
//   artgen btn|btn_hover|btn_press OUTPUT.png
//                            guidemo's 200 × 60 button: normal, under the cursor,
//                            pressed; grey-blue, yellow and orange, dark rim
//   artgen panel1|panel2 OUTPUT.png
//                            guidemo's 400 × 400 panels: green and purple, light rim
//   artgen drag OUTPUT.png   linesdemo's 180 × 140 dragon over hills under a sky
//   artgen icon OUTPUT.ico   icondemo's 32 × 32 icon: a white K on a blue badge
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gui_art.h"
#include "sample_art.h"

namespace {

struct Point {
  double x, y;
};

constexpr int kStarSide = 64;
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kFill = 0xFFD700;     // gold
constexpr uint32_t kOutline = 0x8B5A00;  // dark amber
constexpr double kOutlineWidth = 2.0;
constexpr int kSamples = 4;  // per pixel side, for smooth edges

// The ten corners of a star pointing up: outer and inner radius alternate.
std::array<Point, 10> StarCorners(Point centre, double outer, double inner) {
  std::array<Point, 10> corners{};
  for (int i = 0; i < 10; ++i) {
    const double radius = i % 2 == 0 ? outer : inner;
    const double angle = -kPi / 2 + i * kPi / 5;
    corners[static_cast<size_t>(i)] = {centre.x + radius * std::cos(angle),
                                       centre.y + radius * std::sin(angle)};
  }
  return corners;
}

bool Inside(const std::array<Point, 10>& polygon, Point p) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[i], b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

double DistanceToEdges(const std::array<Point, 10>& polygon, Point p) {
  double best = 1e9;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point a = polygon[j], b = polygon[i];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
  }
  return best;
}

// ARGB pixels, row by row. Each pixel takes the share of its sub-samples that fall
// inside the star as alpha, and the outline colour when most of them lie near the edge.
std::vector<uint32_t> DrawStar() {
  const auto star = StarCorners({kStarSide / 2.0, kStarSide / 2.0 + 2.0}, 30.0, 12.5);
  std::vector<uint32_t> pixels(kStarSide * kStarSide, 0);
  for (int y = 0; y < kStarSide; ++y) {
    for (int x = 0; x < kStarSide; ++x) {
      int inside = 0, edge = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Point p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
          if (!Inside(star, p)) continue;
          ++inside;
          if (DistanceToEdges(star, p) < kOutlineWidth) ++edge;
        }
      }
      if (inside == 0) continue;
      const uint32_t alpha = static_cast<uint32_t>(inside * 255 / (kSamples * kSamples));
      const uint32_t colour = edge * 2 > inside ? kOutline : kFill;
      pixels[static_cast<size_t>(y * kStarSide + x)] = alpha << 24 | colour;
    }
  }
  return pixels;
}

bool SavePng(const std::vector<uint32_t>& pixels, int width, int height, const char* path) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pixels.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, path) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

const char kUsage[] =
    "usage: artgen star|btn|btn_hover|btn_press|panel1|panel2|drag OUTPUT.png\n"
    "       artgen icon OUTPUT.ico\n"
    "       artgen --help\n";

const char kHelp[] =
    "Draws one of the sample programs' pictures; the sizes are fixed:\n"
    "  star                        64 x 64 golden star, transparent around it\n"
    "  btn, btn_hover, btn_press   200 x 60 button: normal, under the cursor, pressed\n"
    "  panel1, panel2              400 x 400 panels, green and purple\n"
    "  drag                        180 x 140 dragon over hills, opaque\n"
    "  icon                        32 x 32 icon, written as .ico\n"
    "Pictures other than the icon are written as PNG whatever OUTPUT ends in. Any\n"
    "other picture name, or a missing output name, gives the usage line and exit\n"
    "status 2; a file that cannot be written gives exit status 1.\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "artgen: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc != 3) return Usage("give a picture name and the output file");
  const std::string name = argv[1];
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  if (name == "icon") {
    if (SaveIco(DrawIcon(), kIconSide, argv[2])) return 0;
    std::fprintf(stderr, "artgen: cannot write %s: %s\n", argv[2], std::strerror(errno));
    return 1;
  }
  if (name == "drag") {
    pixels = DrawDragon();
    width = kDragWidth;
    height = kDragHeight;
  } else if (name == "star") {
    pixels = DrawStar();
    width = height = kStarSide;
  } else {
    pixels = DrawGuiPicture(name, width, height);
  }
  if (pixels.empty()) return Usage("no picture is called \"" + name + "\"");
  if (!SavePng(pixels, width, height, argv[2])) {
    std::fprintf(stderr, "artgen: cannot write %s: %s\n", argv[2], SDL_GetError());
    return 1;
  }
  return 0;
}
