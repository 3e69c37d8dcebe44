// icondemo's window icon, and the .ico container it is embedded in.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "sample_art.h"

namespace {

constexpr int kSamples = 4;  // per pixel side, for a smooth badge edge

bool InBadge(double x, double y) {
  constexpr double lo = 1.0, hi = kIconSide - 1.0, radius = 7.0;
  const double cx = std::clamp(x, lo + radius, hi - radius);
  const double cy = std::clamp(y, lo + radius, hi - radius);
  return std::hypot(x - cx, y - cy) <= radius;
}

bool OnStroke(double x, double y, double ax, double ay, double bx, double by, double half) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half;
}

bool InLetter(double x, double y) {
  return OnStroke(x, y, 11, 8, 11, 24, 2.2) || OnStroke(x, y, 12, 17, 22, 8, 2.0) ||
         OnStroke(x, y, 14, 15, 22, 24, 2.0);
}

void Put(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

}  // namespace

std::vector<uint32_t> DrawIcon() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kIconSide) * kIconSide, 0);
  for (int y = 0; y < kIconSide; ++y) {
    for (int x = 0; x < kIconSide; ++x) {
      int badge = 0, letter = 0;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          const double px = x + (i + 0.5) / kSamples, py = y + (j + 0.5) / kSamples;
          if (!InBadge(px, py)) continue;
          ++badge;
          if (InLetter(px, py)) ++letter;
        }
      }
      if (badge == 0) continue;
      // Blue from light at the top to deep at the bottom; white where the letter is.
      const double t = y / (kIconSide - 1.0), w = static_cast<double>(letter) / badge;
      const auto channel = [&](double top, double bottom) {
        return static_cast<uint32_t>(std::lround((top + (bottom - top) * t) * (1 - w) + 255 * w));
      };
      const uint32_t alpha = static_cast<uint32_t>(badge * 255 / (kSamples * kSamples));
      pixels[static_cast<size_t>(y) * kIconSide + x] =
          alpha << 24 | channel(60, 20) << 16 | channel(130, 50) << 8 | channel(230, 150);
    }
  }
  return pixels;
}

bool SaveIco(const std::vector<uint32_t>& argb, int side, const char* path) {
  const uint32_t maskRow = static_cast<uint32_t>((side + 31) / 32 * 4);
  const uint32_t colourBytes = static_cast<uint32_t>(side * side * 4);
  const uint32_t imageBytes = 40 + colourBytes + maskRow * static_cast<uint32_t>(side);
  std::vector<unsigned char> out;
  Put(out, 0, 2);  // icon directory: reserved, type 1 (icon), one image
  Put(out, 1, 2);
  Put(out, 1, 2);
  Put(out, static_cast<uint32_t>(side), 1);  // its entry: 256 would be written as 0
  Put(out, static_cast<uint32_t>(side), 1);
  Put(out, 0, 1);   // no palette
  Put(out, 0, 1);
  Put(out, 1, 2);   // planes
  Put(out, 32, 2);  // bits per pixel
  Put(out, imageBytes, 4);
  Put(out, 22, 4);  // the image follows the directory
  // The bitmap header counts the colour image and the mask as one picture of twice
  // the height.
  Put(out, 40, 4);
  Put(out, static_cast<uint32_t>(side), 4);
  Put(out, static_cast<uint32_t>(side * 2), 4);
  Put(out, 1, 2);
  Put(out, 32, 2);
  Put(out, 0, 4);  // uncompressed
  Put(out, colourBytes + maskRow * static_cast<uint32_t>(side), 4);
  for (int i = 0; i < 4; ++i) Put(out, 0, 4);
  for (int y = side - 1; y >= 0; --y)  // rows bottom-up, BGRA
    for (int x = 0; x < side; ++x) Put(out, argb[static_cast<size_t>(y * side + x)], 4);
  // AND mask: a clear bit means opaque whatever the alpha says to some readers (SDL's
  // among them), so every pixel that is not fully opaque gets its bit set.
  for (int y = side - 1; y >= 0; --y) {
    std::vector<unsigned char> row(maskRow, 0);
    for (int x = 0; x < side; ++x)
      if ((argb[static_cast<size_t>(y * side + x)] >> 24) != 0xFF)
        row[static_cast<size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && written;
}
