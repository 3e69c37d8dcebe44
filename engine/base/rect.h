// The engine's one rectangle: edges in pixels, right and bottom exclusive.
#pragma once

namespace kv {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace kv
