// What the dialog asks of the engine, whichever toolkit draws the dialog: the framed
// control becomes the graphics device's window, and the engine renders one frame
// (Work) at every paint of the dialog or the frame and at every tick of the refresh
// timer. The program queues nothing, so every frame shows the clear colour.
#pragma once

#include "kivrel.h"

namespace dialoghost {

inline constexpr int kRefreshMs = 30;

// Graphics in `frame`, then the resources (loaded on first use) and the scene. A null
// frame gives the engine no window; it has none of its own here, so it logs that
// graphics could not start and the dialog runs without a picture.
void StartEngine(HWND frame);

}  // namespace dialoghost
