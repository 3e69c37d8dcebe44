#include "input/input_hooks.h"

namespace kv {

// Keyboard and mouse come with the input subsystem; until then input never starts
// and the loop skips mouse polling.
bool InputInitialised() { return false; }
bool MouseDeviceExists() { return false; }
void InitInput(platform::Window* /*window*/) {}
void PollMouse() {}
void ConstructInput() {}
void TeardownInput() {}

}  // namespace kv
