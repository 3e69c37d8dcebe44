// What the window system itself says about a window, asked directly instead of taken
// from SDL's events: a host's window never has its events taken by the engine (the
// host runs its own loop), and the cursor outside the engine's window sends none.
// Platform-internal. X11 or Win32 is asked; elsewhere every call returns false (the
// reason is reported once as a window-system problem) and the caller falls back on
// what SDL knows. Each call waits for the X server, several times for the focus:
// per-frame readers go through native_answers.h.
#pragma once
#include <cstdint>

#include "platform/window_system.h"

namespace kv::platform {

// The size of the window's client area now.
bool NativeClientSize(Window* window, int& width, int& height);
// Tells SDL that a window it does not watch (a host's) is now width x height, as the
// window system would tell it of its own windows; nothing is sent to the window.
bool NativeTellSdlClientSize(Window* window, int width, int height);
// The cursor in the window's client coordinates (negative left of or above it).
bool NativeCursorPosition(Window* window, int& x, int& y);
// Whether the top-level window that holds `window` (the window itself when it is one)
// has the keyboard focus.
bool NativeWindowFocused(Window* window, bool& focused);
// The keys held now, by engine scan code, bit 7 set = down; other bytes untouched.
bool NativeKeysHeld(Window* window, uint8_t (&keys)[256]);

// Logs once that the video driver gives no native window to ask (false
// `windowKnown`: SDL could not say which window it is).
void ReportNoNativeAnswers(bool windowKnown);

}  // namespace kv::platform
