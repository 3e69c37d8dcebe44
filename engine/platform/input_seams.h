// Input injection for tests: never exported from the shared library.
#pragma once
#include <optional>

#include "platform/window_system.h"

namespace kv::platform::seams {

// Keys held down on top of the real keyboard, by SDL key name ("A", "Left Bracket",
// "Keypad Enter", ...; false for an unknown name) or by engine scan code.
bool HoldKeyNamed(const char* sdlKeyName, bool down);
void HoldScanCode(int scanCode, bool down);
void ReleaseHeldKeys();

// Whether a window counts as being in the foreground; nullopt asks the window system.
void ForceForeground(std::optional<bool> foreground);

struct ScreenPoint {
  int x, y;
};
// The cursor's screen position; nullopt reads the real cursor.
void SetCursorScreenPosition(std::optional<ScreenPoint> position);

// Events put into the window system's queue, as the user's mouse would send them to
// `window`; they reach the devices when the message loop takes them.
// A motion moves by (dx, dy) to the client point (x, y).
void PushMouseMotion(Window* window, int dx, int dy, int x = 0, int y = 0);
// The pointer comes over the window or leaves it.
void PushPointerCrossing(Window* window, bool entered);
void PushMouseWheel(Window* window, float notches);  // positive away from the user
// button: 0 left, 1 right, 2 middle, 3 fourth (the mouse state's order)
void PushMouseButton(Window* window, int button, bool down);
// A key press with Shift held or not, followed by the text it typed (UTF-8, may be
// null for none).
void PushKeyPress(Window* window, const char* sdlKeyName, bool shift, const char* text);
void PushKeymapChange();

// Start-up faults: the service, the keyboard or the mouse cannot be created.
enum class InputFault { None, Service, Keyboard, Mouse };
void FailInputStart(InputFault fault);

}  // namespace kv::platform::seams
