#include "platform/native_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/utf8.h"
#include "platform/failed_call.h"
#include "platform/scan_code_table.h"
#include "platform/sdl_internal.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(KIVREL_HAVE_X11)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

#include "base/global_order.h"

namespace kv::platform {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(KIVREL_HAVE_X11)

namespace {

struct X11Target {
  Display* display = nullptr;
  ::Window window = 0;
};

// X keycodes by the key's place on the keyboard (its XKB name), so that neither the
// server's keycode numbering nor the layout matters.
struct KeyName {
  const char* name;
  SDL_Scancode key;
};
constexpr KeyName kNamedKeys[] = {
    {"ESC", SDL_SCANCODE_ESCAPE},   {"TLDE", SDL_SCANCODE_GRAVE},
    {"BKSP", SDL_SCANCODE_BACKSPACE}, {"TAB", SDL_SCANCODE_TAB},
    {"BKSL", SDL_SCANCODE_BACKSLASH}, {"CAPS", SDL_SCANCODE_CAPSLOCK},
    {"RTRN", SDL_SCANCODE_RETURN},  {"LFSH", SDL_SCANCODE_LSHIFT},
    {"RTSH", SDL_SCANCODE_RSHIFT},  {"LCTL", SDL_SCANCODE_LCTRL},
    {"RCTL", SDL_SCANCODE_RCTRL},   {"LALT", SDL_SCANCODE_LALT},
    {"RALT", SDL_SCANCODE_RALT},    {"LWIN", SDL_SCANCODE_LGUI},
    {"RWIN", SDL_SCANCODE_RGUI},    {"COMP", SDL_SCANCODE_APPLICATION},
    {"MENU", SDL_SCANCODE_APPLICATION}, {"SPCE", SDL_SCANCODE_SPACE},
    {"LSGT", SDL_SCANCODE_NONUSBACKSLASH}, {"PRSC", SDL_SCANCODE_PRINTSCREEN},
    {"SCLK", SDL_SCANCODE_SCROLLLOCK}, {"PAUS", SDL_SCANCODE_PAUSE},
    {"INS", SDL_SCANCODE_INSERT},   {"HOME", SDL_SCANCODE_HOME},
    {"PGUP", SDL_SCANCODE_PAGEUP},  {"DELE", SDL_SCANCODE_DELETE},
    {"END", SDL_SCANCODE_END},      {"PGDN", SDL_SCANCODE_PAGEDOWN},
    {"UP", SDL_SCANCODE_UP},        {"LEFT", SDL_SCANCODE_LEFT},
    {"DOWN", SDL_SCANCODE_DOWN},    {"RGHT", SDL_SCANCODE_RIGHT},
    {"NMLK", SDL_SCANCODE_NUMLOCKCLEAR}, {"KPDV", SDL_SCANCODE_KP_DIVIDE},
    {"KPMU", SDL_SCANCODE_KP_MULTIPLY}, {"KPSU", SDL_SCANCODE_KP_MINUS},
    {"KPAD", SDL_SCANCODE_KP_PLUS}, {"KPEN", SDL_SCANCODE_KP_ENTER},
    {"KPDL", SDL_SCANCODE_KP_PERIOD}, {"KP0", SDL_SCANCODE_KP_0},
    {"KPEQ", SDL_SCANCODE_KP_EQUALS},
};

// The rows of the main block, left to right, as XKB numbers them (AE01, AD01, ...).
struct KeyRow {
  const char* prefix;
  SDL_Scancode keys[12];
};
constexpr KeyRow kRows[] = {
    {"AE", {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
            SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9, SDL_SCANCODE_0,
            SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS}},
    {"AD", {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R, SDL_SCANCODE_T,
            SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I, SDL_SCANCODE_O, SDL_SCANCODE_P,
            SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET}},
    {"AC", {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F, SDL_SCANCODE_G,
            SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L,
            SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_UNKNOWN}},
    {"AB", {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V, SDL_SCANCODE_B,
            SDL_SCANCODE_N, SDL_SCANCODE_M, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD,
            SDL_SCANCODE_SLASH, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN}},
};

SDL_Scancode KeyOfName(const std::string& name) {
  for (const KeyName& k : kNamedKeys)
    if (name == k.name) return k.key;
  for (const KeyRow& row : kRows) {
    if (name.size() != 4 || name.compare(0, 2, row.prefix) != 0) continue;
    const int column = (name[2] - '0') * 10 + (name[3] - '0');
    if (column >= 1 && column <= 12) return row.keys[column - 1];
  }
  if (name.size() >= 4 && name.compare(0, 2, "FK") == 0) {
    const int f = std::atoi(name.c_str() + 2);
    if (f >= 1 && f <= 12) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + f - 1);
  }
  if (name.size() == 3 && name.compare(0, 2, "KP") == 0 && name[2] >= '1' && name[2] <= '9')
    return static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (name[2] - '1'));
  return SDL_SCANCODE_UNKNOWN;
}

struct NativeState {
  Display* keyTableDisplay = nullptr;
  uint8_t engineCodeOfKeycode[256] = {};
  bool keyTableBuilt = false;
  bool xError = false;
};

KV_STATE NativeState g_native;

int NoteXError(Display*, XErrorEvent*) {
  g_native.xError = true;
  return 0;
}

// A window can vanish between two requests (the host closes it, the focus moves to a
// window being destroyed); Xlib's default handler would end the program for that.
// The errors of earlier requests still go to the handler before. Every request made
// under the guard waits for its reply, so its error has come by the time it returns:
// no second round trip at the end.
class XErrorGuard {
 public:
  explicit XErrorGuard(Display* display) {
    XSync(display, False);
    g_native.xError = false;
    previous_ = XSetErrorHandler(NoteXError);
  }
  ~XErrorGuard() { XSetErrorHandler(previous_); }
  bool Failed() const { return g_native.xError; }

 private:
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

bool TargetOf(Window* window, X11Target& target) {
  SDL_Window* sdl = SdlWindow(window);
  if (!sdl) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool known = SDL_GetWindowWMInfo(sdl, &info) == SDL_TRUE;
  if (!known || info.subsystem != SDL_SYSWM_X11) {
    ReportNoNativeAnswers(known);
    return false;
  }
  target.display = info.info.x11.display;
  target.window = info.info.x11.window;
  return target.display != nullptr && target.window != 0;
}

bool BuildKeyTable(Display* display) {
  if (g_native.keyTableBuilt && g_native.keyTableDisplay == display) return true;
  std::memset(g_native.engineCodeOfKeycode, 0, sizeof g_native.engineCodeOfKeycode);
  XkbDescPtr xkb = XkbGetMap(display, 0, XkbUseCoreKbd);
  if (!xkb) {
    LogOnce("xkb", L"Window system: the X server has no keyboard extension; "
                    "keys of a host's window read as up.");
    return false;
  }
  const bool named = XkbGetNames(display, XkbKeyNamesMask, xkb) == Success && xkb->names &&
                     xkb->names->keys;
  if (named) {
    for (int code = xkb->min_key_code; code <= xkb->max_key_code && code < 256; ++code) {
      const std::string name(xkb->names->keys[code].name,
                             strnlen(xkb->names->keys[code].name, XkbKeyNameLength));
      const SDL_Scancode key = KeyOfName(name);
      if (key != SDL_SCANCODE_UNKNOWN)
        g_native.engineCodeOfKeycode[code] = static_cast<uint8_t>(EngineScanCode(key));
    }
  } else {
    LogOnce("xkb-names", L"Window system: the X server names no keys; keys "
                          "of a host's window read as up.");
  }
  XkbFreeKeyboard(xkb, 0, True);
  g_native.keyTableDisplay = display;
  g_native.keyTableBuilt = named;
  return named;
}

// The window that holds `window` directly below the root (with a window manager, the
// frame it put around the top-level window); 0 when it cannot be told.
::Window TopLevelOf(Display* display, ::Window window) {
  for (int depth = 0; window != 0 && depth < 64; ++depth) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
  return 0;
}

}  // namespace

bool NativeClientSize(Window* window, int& width, int& height) {
  X11Target t;
  if (!TargetOf(window, t)) return false;
  XErrorGuard guard(t.display);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(t.display, t.window, &attributes) || guard.Failed()) return false;
  width = attributes.width;
  height = attributes.height;
  return true;
}

bool NativeTellSdlClientSize(Window* window, int width, int height) {
  X11Target t;
  if (!TargetOf(window, t)) return false;
  // SDL_SetWindowSize would resize the window itself and, as SDL takes a wrapped
  // window for a fixed-size one, pin its size hints, move it back to where SDL first
  // saw it and raise it. Instead SDL's own connection is handed, in its queue alone,
  // the notice the server sends to clients that watch the window, and SDL reads it at
  // once. It carries the position SDL has already: SDL sees a resize and no move.
  int x = 0, y = 0;
  SDL_GetWindowPosition(SdlWindow(window), &x, &y);
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.send_event = True;
  event.xconfigure.display = t.display;
  event.xconfigure.event = t.window;
  event.xconfigure.window = t.window;
  event.xconfigure.x = x;
  event.xconfigure.y = y;
  event.xconfigure.width = width;
  event.xconfigure.height = height;
  XPutBackEvent(t.display, &event);
  SDL_PumpEvents();
  return true;
}

bool NativeCursorPosition(Window* window, int& x, int& y) {
  X11Target t;
  if (!TargetOf(window, t)) return false;
  XErrorGuard guard(t.display);
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned int mask = 0;
  // False when the pointer is on another screen: then there is no position to give.
  if (!XQueryPointer(t.display, t.window, &root, &child, &rootX, &rootY, &winX, &winY, &mask) ||
      guard.Failed())
    return false;
  x = winX;
  y = winY;
  return true;
}

bool NativeWindowFocused(Window* window, bool& focused) {
  X11Target t;
  if (!TargetOf(window, t)) return false;
  XErrorGuard guard(t.display);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(t.display, &focus, &revert);
  if (focus == PointerRoot) {
    // The keyboard follows the pointer: the top-level window under it has the focus.
    ::Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    XQueryPointer(t.display, DefaultRootWindow(t.display), &root, &child, &rx, &ry, &wx, &wy,
                  &mask);
    focus = child;
  }
  const ::Window ours = TopLevelOf(t.display, t.window);
  focused = focus != None && ours != 0 && TopLevelOf(t.display, focus) == ours;
  if (guard.Failed()) focused = false;
  return true;
}

bool NativeKeysHeld(Window* window, uint8_t (&keys)[256]) {
  X11Target t;
  if (!TargetOf(window, t) || !BuildKeyTable(t.display)) return false;
  char bits[32] = {};
  XQueryKeymap(t.display, bits);
  for (int code = 0; code < 256; ++code)
    if ((bits[code / 8] >> (code % 8)) & 1)
      if (const uint8_t engine = g_native.engineCodeOfKeycode[code]) keys[engine] = 0x80;
  return true;
}

#else  // no X11 in this SDL: nothing to ask

namespace {
bool Unsupported(Window* window) {
  if (SdlWindow(window))
    LogOnce("not-x11", L"Window system: a window cannot be asked about "
                        "directly on this platform.");
  return false;
}
}  // namespace

bool NativeClientSize(Window* window, int&, int&) { return Unsupported(window); }
bool NativeTellSdlClientSize(Window* window, int, int) { return Unsupported(window); }
bool NativeCursorPosition(Window* window, int&, int&) { return Unsupported(window); }
bool NativeWindowFocused(Window* window, bool&) { return Unsupported(window); }
bool NativeKeysHeld(Window* window, uint8_t (&)[256]) { return Unsupported(window); }

#endif

}  // namespace kv::platform
