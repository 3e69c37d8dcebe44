// Lines: DrawLine queues one line; lines on world layers are moved into screen
// coordinates and clipped to the screen rectangle first, so only what shows is queued.
#pragma once
#include <cstdint>

namespace kv {

struct LineEnds {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Clips the segment (screen coordinates) to 0 … right × 0 … bottom, edges included,
// by end-point region codes. False when the line is rejected; `out` is then untouched.
bool ClipLine(long long x1, long long y1, long long x2, long long y2, int right, int bottom,
              LineEnds& out);

void DrawLine(int x1, int y1, int x2, int y2, float width, int layer, uint32_t colour);

}  // namespace kv
