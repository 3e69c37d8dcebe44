// The Win32 answers about a window: its client rectangle, the cursor, the foreground
// window and the keyboard's state, asked of the system as a host's window needs them.
#include "platform/native_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "base/utf8.h"
#include "platform/failed_call.h"
#include "platform/scan_code_table.h"
#include "platform/sdl_internal.h"

namespace kv::platform {

namespace {

HWND HandleOf(Window* window) {
  SDL_Window* sdl = SdlWindow(window);
  if (!sdl) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool known = SDL_GetWindowWMInfo(sdl, &info) == SDL_TRUE;
  if (!known || info.subsystem != SDL_SYSWM_WINDOWS) {
    ReportNoNativeAnswers(known);
    return nullptr;
  }
  return info.info.win.window;
}

void ReportFailure(const char* what) {
  LogOnce(what, FromUtf8(std::string("Window system: ") + what + " failed (error " +
                         std::to_string(GetLastError()) + ")."));
}

// The engine's scan code of a virtual key: the set-1 code the keyboard sends, with
// 128 added for the extended keys (arrows, Insert, the right-hand Ctrl and Alt, ...).
int EngineCodeOfVirtualKey(UINT key) {
  const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC_EX);
  if (scan == 0 || (scan & 0xFF) >= 0x80) return 0;
  const int code = static_cast<int>(scan & 0x7F) | ((scan & 0xFF00) == 0xE000 ? 0x80 : 0);
  return SdlScanCode(code) != SDL_SCANCODE_UNKNOWN ? code : 0;
}

}  // namespace

bool NativeClientSize(Window* window, int& width, int& height) {
  HWND hwnd = HandleOf(window);
  if (!hwnd) return false;
  RECT client{};
  if (!GetClientRect(hwnd, &client)) {
    ReportFailure("GetClientRect");
    return false;
  }
  width = client.right - client.left;
  height = client.bottom - client.top;
  return true;
}

// SDL takes over the window procedure of a window it wraps, so it hears of every
// size change itself.
bool NativeTellSdlClientSize(Window* window, int, int) { return HandleOf(window) != nullptr; }

bool NativeCursorPosition(Window* window, int& x, int& y) {
  HWND hwnd = HandleOf(window);
  if (!hwnd) return false;
  POINT cursor{};
  if (!GetCursorPos(&cursor) || !ScreenToClient(hwnd, &cursor)) {
    ReportFailure("GetCursorPos");
    return false;
  }
  x = cursor.x;
  y = cursor.y;
  return true;
}

bool NativeWindowFocused(Window* window, bool& focused) {
  HWND hwnd = HandleOf(window);
  if (!hwnd) return false;
  HWND foreground = GetForegroundWindow();
  focused = foreground != nullptr && GetAncestor(hwnd, GA_ROOT) == foreground;
  return true;
}

bool NativeKeysHeld(Window* window, uint8_t (&keys)[256]) {
  if (!HandleOf(window)) return false;
  // The keys as they are now, not as the window's message queue last saw them: a
  // host's thread may not have read its messages yet.
  for (UINT key = 1; key < 255; ++key) {
    if (key == VK_LBUTTON || key == VK_RBUTTON || key == VK_MBUTTON || key == VK_XBUTTON1 ||
        key == VK_XBUTTON2)
      continue;
    if (!(GetAsyncKeyState(static_cast<int>(key)) & 0x8000)) continue;
    if (const int code = EngineCodeOfVirtualKey(key)) keys[code] = 0x80;
  }
  return true;
}

}  // namespace kv::platform
