/*
 * Makes the engine's three start-up calls in order, passing a null frame on as it is.
 */
#include "engine_frame.h"

namespace dialoghost {

namespace {

constexpr unsigned long kClearColour = 0xFF0000FF;  // opaque blue
constexpr int kLayerCount = 5;

}  // namespace

void StartEngine(HWND frame) {
  GraphicsIni(frame, false, kClearColour);
  ResourceIni(nullptr);
  SceneManagerIni(kLayerCount);
}

}  // namespace dialoghost
