// The input subsystem's state: keyboard and mouse bound to one window. The GUI reads
// the keyboard state, the mouse state, the input window and the keyboard layout.
#pragma once
#include "platform/input_devices.h"
#include "platform/window_system.h"

namespace kv {

struct InputState {
  bool serviceStarted = false;
  platform::InputDevice* keyboard = nullptr;
  platform::InputDevice* mouse = nullptr;
  platform::MouseState mouseState;       // filled once per frame by PollMouse
  platform::KeyboardState keyboardState;  // rewritten by every keyboard read
  platform::KeyboardLayout keyboardLayout = 0;
  platform::Window* inputWindow = nullptr;
  bool initialised = false;
};

extern InputState g_input;

// Reads the keyboard into g_input.keyboardState; false without a keyboard device.
// While the window is in the background every key reads as up.
bool ReadKeyboardDevice();


// The cursor in the input window's client coordinates, each 0 when it cannot be told.
int CursorX();
int CursorY();

bool KeyCheck(int scanCode);
int KeysCheck();
// The scan codes KeysCheck reports, in ascending order.
extern const int kReportedKeys[91];

}  // namespace kv
