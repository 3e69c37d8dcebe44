// The window system's answers about a host's window, kept for the frame: every key
// check, cursor read and foreground test of a frame would otherwise wait for the X
// server in turn. A host's window is asked at most once per frame for each answer;
// the engine's own windows are asked at every call, as native_window.h does.
// Platform-internal.
#pragma once
#include <cstdint>

#include "platform/window_system.h"

namespace kv::platform {

// A frame begins (the main loop's pass, a host's Work): every answer is asked afresh
// at its next use.
void StartNativeFrame();

// As NativeCursorPosition, NativeWindowFocused and NativeKeysHeld.
bool FrameCursorPosition(Window* window, int& x, int& y);
bool FrameWindowFocused(Window* window, bool& focused);
bool FrameKeysHeld(Window* window, uint8_t (&keys)[256]);

}  // namespace kv::platform
