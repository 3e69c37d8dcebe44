// What the engine frame asks of the input subsystem.
#pragma once
#include "platform/window_system.h"

namespace kv {

bool InputInitialised();
bool MouseDeviceExists();
void InitInput(platform::Window* window);
void PollMouse();

void ConstructInput();
void TeardownInput();

}  // namespace kv
