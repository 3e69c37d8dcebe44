// linesdemo: lines, sprite fragments and full screen. Spinning fans of lines, the
// dragon picture drawn whole, as a fragment that grows and shrinks, as one that sweeps
// open and shut, and as a 10 × 10 grid that explodes every two seconds, on a black
// 800 × 600 full screen (a window where the display has no such mode) until Escape.
// drag.png is found below the current folder, the overlay's font beside it.
#include <kivrel.h>
#include <kivrel_platform.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {

const wchar_t* const kDrag = L"drag.png";

constexpr unsigned long kWhite = 0xFFFFFFFF;
constexpr int kCellWidth = 18;   // drag.png is 180 × 140: ten cells each way
constexpr int kCellHeight = 14;

unsigned int g_previousTime = 0;
float g_dt = 0.0f;

float g_angle = 0.0f;
float g_threshold = 0.0f;
unsigned long g_cornerColours[4] = {};

struct Fragment {
  float left, top, right, bottom;
};
Fragment g_growing = {0.0f, 0.0f, 0.0f, 0.0f};
float g_sweepLeft = 179.0f;
bool g_sweepOpening = false;

struct Piece {
  float vx, vy;  // pixels per millisecond
  float x, y;
  float sx, sy;  // its corner in drag.png
};
int g_explosionClock = 0;
bool g_piecesBuilt = false;
Piece g_pieces[100];

unsigned long RandomColour() {
  // Separate statements: red, green and blue are drawn in that order.
  const unsigned long red = static_cast<unsigned long>(std::rand() % 255);
  const unsigned long green = static_cast<unsigned long>(std::rand() % 255);
  const unsigned long blue = static_cast<unsigned long>(std::rand() % 255);
  return 0xFF000000 | red << 16 | green << 8 | blue;
}

void Spoke(float cx, float cy, float r, float a, float width, unsigned long colour) {
  DrawLine(static_cast<int>(cx + r * std::sin(a)), static_cast<int>(cy - r * std::cos(a)),
           static_cast<int>(cx - r * std::sin(a)), static_cast<int>(cy + r * std::cos(a)),
           width, 3, colour);
}

void Outline(int left, int top, int right, int bottom, float width) {
  DrawLine(left, top, right, top, width, 2, kWhite);
  DrawLine(right, top, right, bottom, width, 2, kWhite);
  DrawLine(right, bottom, left, bottom, width, 2, kWhite);
  DrawLine(left, bottom, left, top, width, 2, kWhite);
}

void DrawFans() {
  if (g_threshold <= g_angle) {
    for (unsigned long& colour : g_cornerColours) colour = RandomColour();
    g_threshold += 0.5f;
  }
  g_angle += g_dt / 2000.0f;
  if (g_angle > 6.28f) {
    g_angle = 0.0f;
    g_threshold = 0.5f;
  }
  constexpr float kCorners[4][2] = {{50, 50}, {750, 50}, {50, 550}, {750, 550}};
  for (int i = 0; i < 26; ++i) {
    const float a = g_angle + 0.25f * static_cast<float>(i);
    Spoke(400, 300, 400, a, 4, RandomColour());
    for (int c = 0; c < 4; ++c) Spoke(kCorners[c][0], kCorners[c][1], 50, a, 2, g_cornerColours[c]);
  }
}

// Grows out of the top-left corner of the picture, then shrinks into its bottom-right.
void DrawGrowingFragment() {
  Fragment& f = g_growing;
  const float dx = g_dt * 180.0f / 1000.0f, dy = g_dt * 140.0f / 1000.0f;
  if (f.right > 180.0f || f.bottom > 140.0f) {
    f.left += dx;
    f.top += dy;
  } else {
    f.right += dx;
    f.bottom += dy;
  }
  if (f.right <= f.left || f.bottom <= f.top) f = {0.0f, 0.0f, 0.0f, 0.0f};
  DrawSpriteF(kDrag, static_cast<int>(f.left + 110), static_cast<int>(f.top + 100),
              static_cast<int>(f.left), static_cast<int>(f.top), static_cast<int>(f.right),
              static_cast<int>(f.bottom), 2, 0.0f, 1.0f, kWhite);
  Outline(static_cast<int>(f.left + 110), static_cast<int>(f.top + 100),
          static_cast<int>(f.right + 110), static_cast<int>(f.bottom + 100), 2);
}

// Its left edge sweeps from the right of the picture to the left and back.
void DrawSweepingFragment() {
  const float step = g_dt * 180.0f / 1000.0f;
  if (g_sweepLeft > 0.0f && !g_sweepOpening) {
    g_sweepLeft -= step;
  } else {
    g_sweepOpening = true;
    g_sweepLeft += step;
    if (g_sweepLeft >= 180.0f) g_sweepOpening = false;
  }
  const int left = static_cast<int>(g_sweepLeft);
  DrawSpriteF(kDrag, 510, 100, left, 0, 180, 140, 2, 0.0f, 1.0f, kWhite);
  Outline(510, 100, static_cast<int>(690.0f - g_sweepLeft), 240, 2);
}

// Whole for a second, cut into cells for another, then flying apart for two.
void DrawExplosion() {
  g_explosionClock = static_cast<int>(static_cast<float>(g_explosionClock) + g_dt);
  if (g_explosionClock < 2000) {
    DrawSprite(kDrag, 310, 360, 2, 0.0f, 1.0f, kWhite);
    if (g_explosionClock <= 1000) {
      Outline(310, 360, 490, 500, 2);
    } else {
      for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
          const int x = 310 + kCellWidth * c, y = 360 + kCellHeight * r;
          Outline(x, y, x + kCellWidth, y + kCellHeight, 1);
        }
    }
    return;
  }
  if (!g_piecesBuilt) {
    for (int r = 0; r < 10; ++r)
      for (int c = 0; c < 10; ++c) {
        Piece& p = g_pieces[r * 10 + c];
        p.sx = static_cast<float>(kCellWidth * c);
        p.sy = static_cast<float>(kCellHeight * r);
        p.x = 310 + p.sx;
        p.y = 360 + p.sy;
        p.vx = static_cast<float>(std::rand() % 20 - 10) / 100.0f;
        p.vy = static_cast<float>(std::rand() % 20 - 10) / 100.0f;
      }
    g_piecesBuilt = true;
  }
  for (Piece& p : g_pieces) {
    p.x += g_dt * p.vx;
    p.y += g_dt * p.vy;
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const int sx = static_cast<int>(p.sx), sy = static_cast<int>(p.sy);
    DrawSpriteF(kDrag, x, y, sx, sy, sx + kCellWidth, sy + kCellHeight, 2, 0.0f, 1.0f, kWhite);
    Outline(x, y, x + kCellWidth, y + kCellHeight, 1);
  }
  if (g_explosionClock > 4000) {
    g_explosionClock = 0;
    g_piecesBuilt = false;
  }
}

void Frame() {
  if (KeyCheck(KV_KEY_ESCAPE)) kvDestroyForegroundWindow();
  const unsigned int now = kvGetTime();
  g_dt = static_cast<float>(now - g_previousTime);
  g_previousTime = now;
  DrawFans();
  DrawSprite(kDrag, 310, 20, 2, 0.0f, 1.0f, kWhite);
  DrawGrowingFragment();
  DrawSweepingFragment();
  DrawExplosion();
  DevelopHelp(true, 0, 0);
}

}  // namespace

int main() {
  std::srand(static_cast<unsigned int>(std::time(nullptr)));
  IniEngine(nullptr, nullptr, 0, L"Новые возможности: Line, FullScreen, SpriteFragment", 800,
            600, true, 0xFF000000);
  TextIni(L"Arial32.tga", L"Arial32.dat", 32);
  std::srand(static_cast<unsigned int>(std::time(nullptr)));
  g_previousTime = kvGetTime();
  RunEngine(Frame);
  return 0;
}
