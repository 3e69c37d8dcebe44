// The window system: the engine window or a host's native window, a message queue
// pumped one message per call, window procedures, quit, cursors.
#pragma once
#include <string>

#include "base/rect.h"

namespace kv::platform {

struct Window;  // opaque

enum class MessageKind {
  None,
  Quit,       // posted by PostQuit; carries the exit code
  Close,      // the user asked to close the window (close box); default: destroy it
  Destroy,    // sent while the window is being destroyed
  Size,       // the client area changed size (width, height)
  SetFocus,
  KillFocus,
  Paint,
  Other,      // any other event (input, mouse motion, ...): one message all the same
};

struct Message {
  MessageKind kind = MessageKind::None;
  Window* window = nullptr;
  int width = 0, height = 0;
  int exitCode = 0;
};

using WindowProcedure = void (*)(Window* window, const Message& message);

// Starts the video subsystem once; false when no window system can be reached.
bool StartVideo();

int ScreenWidth();
int ScreenHeight();

// Creates a hidden top-level window with a caption, a sizing border and a close box,
// whose outer rectangle is `outer`. Null on failure, also when no display can be
// reached and the environment did not name SDL's headless driver (SDL_VIDEODRIVER).
Window* CreateAppWindow(const std::wstring& title, const Rect& outer, WindowProcedure procedure);
// Wraps a window of another toolkit (an X11 window id on Linux). Null on failure.
Window* WindowFromNative(void* nativeHandle);
void ShowAppWindow(Window* window);
// Sends Destroy to the window's procedure, then destroys it.
void DestroyAppWindow(Window* window);
// The window of this process that has the input focus, else the last created window.
Window* ForegroundWindow();
bool IsForeign(const Window* window);

Rect GetWindowRect(Window* window);  // outer rectangle in screen coordinates
Rect GetClientRect(Window* window);  // (0, 0, client width, client height)

// Removes one message from the queue; false when none is waiting.
bool PeekAppMessage(Message& message);
// Hands a message to its window's procedure, then applies the default processing.
void DispatchAppMessage(const Message& message);
void PostQuit(int exitCode);

// The window's icon from the program's embedded ICON resource `id` (an .ico file or
// a picture, see DecodeIcon); false when there is no such resource or it cannot be
// decoded (the window keeps the default icon).
bool SetWindowIconFromResource(Window* window, int id);

// Cursor for the engine's windows from a Windows .cur or .ico file (or a picture, see
// DecodeIcon): decoded once, kept and shown now. False when the file gives no cursor;
// whatever was in force stays.
bool SetCursorFromFile(const std::wstring& path);
// The kept file cursor again (on a focus gain); nothing when none was read.
void ShowFileCursor();
// The arrow; the file cursor is kept for ShowFileCursor.
void RestoreSystemCursor();
// The arrow, and the file cursor is freed.
void ReleaseFileCursor();

// Internal to the platform layer: the SDL window behind a Window (void* keeps SDL
// out of this header).
void* NativeSdlWindow(Window* window);

}  // namespace kv::platform
