// What the engine frame asks of the input subsystem.
#pragma once
#include "platform/window_system.h"

namespace kv {

bool InputInitialised();
bool MouseDeviceExists();
// Starts keyboard and mouse on the window; true when input is, or already was, complete.
bool InitInput(platform::Window* window);
// Reads the mouse once per frame: movement and wheel since the previous poll.
void PollMouse();

void ConstructInput();
void TeardownInput();

}  // namespace kv
