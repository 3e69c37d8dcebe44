// Keyboard and mouse devices. The keyboard state is 256 bytes indexed by the engine's
// scan codes (bit 7 set = key down), read on demand; the mouse state holds movement,
// wheel and buttons accumulated since the previous read. Devices are bound to one
// window and can be read only while they are acquired, which needs that window in
// the foreground; losing the foreground unacquires them.
#pragma once
#include <cstdint>

#include "platform/window_system.h"

namespace kv::platform {

struct KeyboardState {
  uint8_t keys[256] = {};
};

struct MouseState {
  int32_t x = 0, y = 0;  // movement, positive to the right and downward
  int32_t wheel = 0;     // 120 per notch, positive away from the user
  uint8_t buttons[4] = {};  // left, right, middle, fourth; bit 7 set = down
};

enum class InputDeviceKind { Keyboard, Mouse };

struct InputDevice;  // opaque

// Starts the input service; false when the event system is not available.
bool StartInputService();
// Null when the device cannot be created (no window system).
InputDevice* CreateInputDevice(InputDeviceKind kind);
// Binds the device to a window: shared with other programs, read only while the
// window is in the foreground.
void SetInputDeviceWindow(InputDevice* device, Window* window);
// False while the device's window is not in the foreground.
bool AcquireInputDevice(InputDevice* device);
void UnacquireInputDevice(InputDevice* device);
void ReleaseInputDevice(InputDevice* device);

// False (state untouched) when the device is not acquired or lost the foreground.
bool ReadKeyboard(InputDevice* keyboard, KeyboardState& state);
// Movement and wheel since the previous successful read; a button pressed and released
// between two reads still shows as down once, so no click is lost.
bool ReadMouse(InputDevice* mouse, MouseState& state);

// The cursor in the window's client coordinates (negative left of or above it).
// False when the window does not exist.
bool CursorClientPosition(Window* window, int& x, int& y);

// Tells keyboard layouts apart: changes whenever the system's key map changes.
using KeyboardLayout = uint32_t;
KeyboardLayout CurrentKeyboardLayout();

struct KeyModifiers {
  bool shift = false, capsLock = false, numLock = false;
  bool control = false, alt = false, altGr = false;
};
// The modifier keys held and the lock keys switched on now.
KeyModifiers CurrentKeyModifiers();

// The character a key types in the active keyboard layout with these modifiers; 0
// when it types none. Enter gives U+000D, Tab U+0009, Escape U+001B, Backspace U+0008.
// What a key actually typed on its last press with the same shift, caps lock and AltGr
// state is preferred over the key map, so shifted punctuation, dead keys and AltGr
// characters come out as the layout makes them.
wchar_t TranslateScanCode(int scanCode, const KeyModifiers& modifiers);

}  // namespace kv::platform
