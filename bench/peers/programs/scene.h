// What every contender draws and how each one is timed, so that only the drawing
// differs between the programs.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace peers {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kSide = 32;  // the texture
constexpr int kTextLines = 40, kTextColumns = 50;  // 2 000 glyphs
// The engine's font is 16 pixels from top to bottom; the peers size fonts by the em,
// which for DejaVu Sans is 14 pixels for the same height.
constexpr int kFontPixels = 16;
constexpr int kFontEmPixels = 14;
constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Sprite {
  float x, y, vx, vy, angle, spin, scale;
  uint32_t colour;  // ARGB
};

// Scenes by name: sprites1000, sprites10000, tiny50000 (about 3 pixels), text2000.
struct SceneSpec {
  int count = 0;
  float minScale = 0, maxScale = 0;
  bool text = false;
};

inline bool ParseScene(const char* name, SceneSpec& spec) {
  if (!std::strcmp(name, "sprites1000")) spec = {1000, 0.75f, 1.25f, false};
  else if (!std::strcmp(name, "sprites10000")) spec = {10000, 0.75f, 1.25f, false};
  else if (!std::strcmp(name, "tiny50000")) spec = {50000, 0.08f, 0.11f, false};
  else if (!std::strcmp(name, "text2000")) spec = {kTextLines * kTextColumns, 1, 1, true};
  else return false;
  return true;
}

// Positions over the whole screen, every angle, a different tint and alpha each.
inline std::vector<Sprite> MakeSprites(const SceneSpec& spec) {
  std::vector<Sprite> sprites(static_cast<size_t>(spec.count));
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  auto unit = [&] { return static_cast<float>(next() % 10000) / 10000.0f; };
  for (Sprite& s : sprites) {
    s.x = unit() * (kWidth - kSide);
    s.y = unit() * (kHeight - kSide);
    s.vx = unit() * 4 - 2;
    s.vy = unit() * 4 - 2;
    s.angle = unit() * 360;
    s.spin = unit() * 6 - 3;
    s.scale = spec.minScale + unit() * (spec.maxScale - spec.minScale);
    s.colour = 0x80000000u | (next() & 0x7FFFFFFFu);
  }
  return sprites;
}

// Every sprite moves and turns each frame, bouncing off the screen's edges.
inline void Step(std::vector<Sprite>& sprites) {
  for (Sprite& s : sprites) {
    s.x += s.vx;
    s.y += s.vy;
    if (s.x < 0 || s.x > kWidth - kSide) s.vx = -s.vx;
    if (s.y < 0 || s.y > kHeight - kSide) s.vy = -s.vy;
    s.angle += s.spin;
    if (s.angle >= 360) s.angle -= 360;
    if (s.angle < 0) s.angle += 360;
  }
}

// Whole-pixel placement, as the engine's interface takes it.
inline int Px(float v) { return static_cast<int>(v); }
inline float Side(const Sprite& s) { return kSide * s.scale; }

// The corners (top-left, top-right, bottom-right, bottom-left) of the box at the
// sprite's whole-pixel position, turned clockwise about its centre: for the
// contenders that build their own vertices.
inline void Corners(const Sprite& s, float xs[4], float ys[4]) {
  const float half = Side(s) / 2;
  const float cx = static_cast<float>(Px(s.x)) + half, cy = static_cast<float>(Px(s.y)) + half;
  const float rad = s.angle * 3.14159265f / 180.0f;
  const float c = std::cos(rad), sn = std::sin(rad);
  static const float dx[4] = {-1, 1, 1, -1}, dy[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const float ox = dx[i] * half, oy = dy[i] * half;
    xs[i] = cx + ox * c - oy * sn;
    ys[i] = cy + ox * sn + oy * c;
  }
}

// The texture: a light disc with a soft edge, as RGBA bytes.
inline std::vector<uint8_t> DiscRgba() {
  std::vector<uint8_t> rgba(kSide * kSide * 4);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
      const double a = d >= 1.0 ? 0 : std::min(1.0, (1.0 - d) * 4);
      uint8_t* p = &rgba[static_cast<size_t>((y * kSide + x) * 4)];
      p[0] = 255;
      p[1] = static_cast<uint8_t>(200 + 55 * (1 - d > 0 ? 1 - d : 0));
      p[2] = 220;
      p[3] = static_cast<uint8_t>(255 * a);
    }
  return rgba;
}

// One line of the text scene: letters only, so that every character is a glyph.
inline std::string TextLine(int line) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s;
  for (int i = 0; i < kTextColumns; ++i) s += kLetters[(line + i) % 52];
  return s;
}
// Where line `line` goes in frame `frame`: the block drifts, so it moves each frame.
inline int TextX(int frame) { return 10 + frame % 40; }
inline int TextY(int line, int frame) { return 4 + line * 14 + frame % 8; }

// Times whole frames: Tick() once per frame, at the same point of each. After a
// warm-up, several timed runs; the result is their median in milliseconds per frame.
class Meter {
 public:
  explicit Meter(double seconds) : runSeconds_(std::max(0.05, seconds / kRuns)) {}

  // False once the last run is over.
  bool Tick() {
    const auto now = std::chrono::steady_clock::now();
    ++frame_;
    if (frame_ <= kWarmup) {
      start_ = now;
      frames_ = 0;
      return true;
    }
    ++frames_;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    if (elapsed >= runSeconds_) {
      results_.push_back(elapsed * 1000.0 / frames_);
      start_ = now;
      frames_ = 0;
    }
    return results_.size() < kRuns;
  }

  int Frame() const { return frame_; }

  void Report(const std::string& renderer) const {
    std::vector<double> r = results_;
    std::sort(r.begin(), r.end());
    std::printf("renderer: %s\n", renderer.c_str());
    std::printf("ms: %.3f\n", r.empty() ? -1.0 : r[r.size() / 2]);
    std::fflush(stdout);
  }

 private:
  static constexpr size_t kRuns = 5;
  static constexpr int kWarmup = 10;
  double runSeconds_;
  int frame_ = 0;
  long frames_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::vector<double> results_;
};

// Arguments: scene, seconds of timed frames. Exits with a usage line otherwise.
inline void Args(int argc, char** argv, SceneSpec& spec, double& seconds) {
  if (argc < 3 || !ParseScene(argv[1], spec)) {
    std::fprintf(stderr, "usage: %s sprites1000|sprites10000|tiny50000|text2000 SECONDS\n",
                 argv[0]);
    std::exit(2);
  }
  seconds = std::atof(argv[2]);
}

inline void Fail(const char* what, const char* why) {
  std::fprintf(stderr, "%s failed: %s\n", what, why ? why : "?");
  std::exit(1);
}

}  // namespace peers
