// The engine's one graphics device: creation on a window, the full-screen mode check,
// the per-frame state check with recovery, and resets to a new window size.
#pragma once
#include <cstdint>

#include "platform/graphics_device.h"
#include "platform/window_system.h"

namespace kv {

struct GraphicsState {
  bool serviceStarted = false;
  platform::PresentParams present;
  platform::DisplayMode displayMode;
  bool lossLogged = false;
  platform::Window* deviceWindow = nullptr;
  uint32_t clearColour = 0;
  bool fullScreenRequested = false;
  bool initialised = false;
  // Device objects of the floors above (the font): released before a reset and
  // restored after it. Handed over by the engine at load.
  void (*onLostDevice)() = nullptr;
  void (*onResetDevice)() = nullptr;
};

extern GraphicsState g_graphics;

constexpr int kEFail = static_cast<int>(0x80004005u);

// 0 on success or when the device already exists; kEFail on failure.
int CreateGraphicsDevice(platform::Window* window, bool fullScreen, uint32_t clearColour);
bool FullScreenModeCheck(platform::Window* window);
// True when the device can draw this frame; recovers a lost device.
bool CheckDevice();
// True when the reset failed.
bool ResizeDevice();
void ReleaseDeviceObjects();
void RestoreDeviceObjects();
void SetDeviceObjectHandlers(void (*onLost)(), void (*onReset)());
// Clear, begin, draw the scene, end, present (the device must be usable).
void RenderFrame(void (*drawScene)());

void ConstructGraphics();
void TeardownGraphics();

}  // namespace kv
