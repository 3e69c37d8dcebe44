/*
 * Gathers keyboard and mouse input for devices bound to a window. SDL events reach OnEvent through
 * the observer that StartInputService registers; it hands them to the key translation, tracks the
 * pointer per window and adds movement, wheel and presses to the acquired mice. Keys are not
 * gathered from events but polled when ReadKeyboard runs. Everything is kept in g_devices, along
 * with the overrides set by the seams, which the ordinary functions consult. A caller starts the
 * service, creates a device, binds its window, acquires it and then reads.
 */
#include "platform/input_devices.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/failed_call.h"
#include "platform/input_seams.h"
#include "platform/key_translation.h"
#include "platform/native_answers.h"
#include "platform/scan_code_table.h"
#include "platform/sdl_internal.h"

#include "base/global_order.h"

namespace kv::platform {

// The state behind the opaque handle. Callers hold a raw pointer while g_devices owns the object,
// so the pointer is dead after ReleaseInputDevice. A keyboard uses only the first three fields.
struct InputDevice {
  InputDeviceKind kind = InputDeviceKind::Keyboard;
  Window* window = nullptr;
  bool acquired = false;
  // Mouse: movement, wheel and presses gather only while acquired and in the foreground.
  int dx = 0, dy = 0;
  float wheel = 0;         // in 1/120 notches; a fraction waits for the next read
  bool held[4] = {};       // followed always, so a button held while acquiring shows
  bool pressed[4] = {};    // went down since the previous read
};

namespace {

// Where the pointer is over one of the engine's windows, as its motion events tell.
struct PointerTrack {
  // The key of the entry: PointerOf keeps one track per window.
  Window* window = nullptr;
  bool over = false;   // the pointer is over the client area
  bool known = false;  // a motion event gave its position since it came in
  int x = 0, y = 0;
};

// The state shared by the event observer, the device functions and the seams. The two flags are
// separate so that a repeated start neither initialises SDL's events again nor registers OnEvent
// twice, which would count movement double.
struct InputDevicesState {
  bool serviceStarted = false;
  bool observing = false;
  std::vector<std::unique_ptr<InputDevice>> devices;
  std::vector<PointerTrack> pointers;
  // seams
  std::array<bool, SDL_NUM_SCANCODES> heldSdl{};
  // Indexed by engine scan code, while heldSdl is indexed by SDL's; ReadKeyboard merges both.
  std::array<bool, 256> heldEngine{};
  // An empty optional leaves the answer to the window system; the same goes for the cursor below.
  std::optional<bool> foreground;
  std::optional<seams::ScreenPoint> cursor;
  seams::InputFault fault = seams::InputFault::None;
};

KV_STATE InputDevicesState g_devices;

// The forced answer from the seams comes after the window check, so a window without an SDL window
// is not in the foreground even when a test forces it.
bool IsForeground(Window* window) {
  SDL_Window* sdl = SdlWindow(window);
  if (!sdl) return false;
  if (g_devices.foreground) return *g_devices.foreground;
  // SDL never gives a host's window the keyboard focus: it hears of focus only through
  // events the host's loop keeps.
  bool focused = false;
  if (IsForeign(window) && FrameWindowFocused(window, focused)) return focused;
  return SDL_GetKeyboardFocus() == sdl;
}

// Finds the window's track or adds a blank one. The reference points into a vector, so it must not
// be kept across another call that may add a window.
PointerTrack& PointerOf(Window* window) {
  for (PointerTrack& p : g_devices.pointers)
    if (p.window == window) return p;
  g_devices.pointers.push_back(PointerTrack{window});
  return g_devices.pointers.back();
}

// Motion without a button held reaches the program only as the window's own events
// (SDL's global mouse state waits for a raw event that synthetic input never sends).
void TrackPointer(const SDL_Event& event) {
  // Entering and leaving set only whether the pointer is over the window; the position comes from
  // motion events alone.
  if (event.type == SDL_WINDOWEVENT) {
    const Uint8 what = event.window.event;
    if (what != SDL_WINDOWEVENT_ENTER && what != SDL_WINDOWEVENT_LEAVE) return;
    Window* window = WindowFromSdlId(event.window.windowID);
    if (!window) return;
    PointerTrack& p = PointerOf(window);
    p.over = what == SDL_WINDOWEVENT_ENTER;
    p.known = false;  // its motion event follows
  } else if (event.type == SDL_MOUSEMOTION) {
    Window* window = WindowFromSdlId(event.motion.windowID);
    SDL_Window* sdl = SdlWindow(window);
    if (!sdl) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    // The far edges are exclusive: in a window 800 wide, x = 799 is inside and x = 800 is not. A
    // point outside also clears known, so TrackedPointer stops offering it.
    PointerTrack& p = PointerOf(window);
    // A drag carries on past the edge; beyond it no leave event will follow the release.
    p.over = event.motion.x >= 0 && event.motion.y >= 0 && event.motion.x < w &&
             event.motion.y < h;
    p.known = p.over;
    p.x = event.motion.x;
    p.y = event.motion.y;
  }
}

// Null unless the pointer is inside and its position has been reported since it came in;
// CursorClientPosition then asks elsewhere instead of using a stale point.
const PointerTrack* TrackedPointer(Window* window) {
  for (const PointerTrack& p : g_devices.pointers)
    if (p.window == window && p.over && p.known) return &p;
  return nullptr;
}

// Drops what has accumulated since the last read. The held buttons stay, since they describe the
// present and not a change.
void ClearGathered(InputDevice* device) {
  device->dx = device->dy = 0;
  device->wheel = 0;
  std::fill(std::begin(device->pressed), std::end(device->pressed), false);
}

// Decides whether an event counts for a mouse. The foreground is asked again for each event
// because the device may still be marked acquired after the window lost it.
bool Gathering(const InputDevice* device) {
  return device->acquired && IsForeground(device->window);
}

// Mouse state order: left, right, middle, fourth.
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
  }
}

// Runs the action on each mouse bound to the event's window. The action runs inside a loop over
// the device list, so it must not create or release devices.
template <typename Action>
void ForMiceOf(Uint32 windowId, Action action) {
  Window* window = WindowFromSdlId(windowId);
  if (!window) return;
  for (auto& device : g_devices.devices)
    if (device->kind == InputDeviceKind::Mouse && device->window == window) action(*device);
}

// The key translation sees each event first, whatever its type, because it pairs a key press with
// the text event that follows and drops the pairing when something else comes between.
void OnEvent(const SDL_Event& event) {
  ObserveKeyTranslation(event);
  TrackPointer(event);
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Window* window = WindowFromSdlId(event.window.windowID);
        // Keyboards are unacquired here as well as mice. The null check keeps an event of an
        // unknown window from matching devices that have no window yet.
        for (auto& device : g_devices.devices)
          if (window && device->window == window) UnacquireInputDevice(device.get());
      }
      break;
    case SDL_MOUSEMOTION:
      ForMiceOf(event.motion.windowID, [&](InputDevice& d) {
        if (!Gathering(&d)) return;
        // Relative steps add up until the next read: motions of (3, 0) and (4, -2) read as (7,
        // -2).
        d.dx += event.motion.xrel;
        d.dy += event.motion.yrel;
      });
      break;
    case SDL_MOUSEWHEEL:
      ForMiceOf(event.wheel.windowID, [&](InputDevice& d) {
        if (!Gathering(&d)) return;
        // The precise value keeps the fractions of smooth wheels: a quarter notch adds 30. A
        // flipped direction is negated so that positive still means away from the user.
        float notches = event.wheel.preciseY;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        d.wheel += notches * 120.0f;
      });
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int index = ButtonIndex(event.button.button);
      if (index < 0) break;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      ForMiceOf(event.button.windowID, [&](InputDevice& d) {
        // Stored before the Gathering test on purpose: the release of a button must be noticed
        // even when the device is not acquired, or it would seem held afterwards.
        d.held[index] = down;
        if (down && Gathering(&d)) d.pressed[index] = true;
      });
      break;
    }
    default:
      break;
  }
}

// A read needs the device acquired and its window still in the foreground; losing
// the foreground unacquires it, as the focus-lost message would.
bool Readable(InputDevice* device, InputDeviceKind kind) {
  if (!device || device->kind != kind || !device->acquired) return false;
  if (IsForeground(device->window)) return true;
  UnacquireInputDevice(device);
  return false;
}

}  // namespace

// May be called repeatedly; each step is done once. If SDL's events fail to start, the flag stays
// false and a later call tries again.
bool StartInputService() {
  if (g_devices.fault == seams::InputFault::Service) return false;
  if (!g_devices.serviceStarted) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
      LogFailedSdlCall("Input", "SDL_InitSubSystem(SDL_INIT_EVENTS)");
      return false;
    }
    g_devices.serviceStarted = true;
  }
  if (!g_devices.observing) {
    AddEventObserver(OnEvent);
    g_devices.observing = true;
  }
  return true;
}

// Returns null until StartInputService has succeeded. The new device has no window and is not
// acquired, so it cannot be read yet.
InputDevice* CreateInputDevice(InputDeviceKind kind) {
  if (!g_devices.serviceStarted) return nullptr;
  if (kind == InputDeviceKind::Keyboard && g_devices.fault == seams::InputFault::Keyboard)
    return nullptr;
  if (kind == InputDeviceKind::Mouse && g_devices.fault == seams::InputFault::Mouse) return nullptr;
  // Keys and the mouse reach the program through the window system.
  if (!StartVideo()) return nullptr;
  auto device = std::make_unique<InputDevice>();
  device->kind = kind;
  g_devices.devices.push_back(std::move(device));
  return g_devices.devices.back().get();
}

// Rebinding always unacquires, even for the same window. The held buttons are cleared too, since
// they were followed through the old window's events.
void SetInputDeviceWindow(InputDevice* device, Window* window) {
  if (!device) return;
  UnacquireInputDevice(device);
  device->window = window;
  std::fill(std::begin(device->held), std::end(device->held), false);
}

bool AcquireInputDevice(InputDevice* device) {
  if (!device || !IsForeground(device->window)) return false;
  // Only the change to acquired clears old input. Acquiring again while acquired succeeds and
  // keeps the movement gathered so far, so callers may do it before each read.
  if (!device->acquired) {
    device->acquired = true;
    ClearGathered(device);
  }
  return true;
}

void UnacquireInputDevice(InputDevice* device) {
  if (!device) return;
  device->acquired = false;
  ClearGathered(device);
}

// Erasing the owning pointer destroys the device. A null or unknown pointer matches no entry and
// does nothing.
void ReleaseInputDevice(InputDevice* device) {
  auto& devices = g_devices.devices;
  devices.erase(std::remove_if(devices.begin(), devices.end(),
                               [&](const auto& d) { return d.get() == device; }),
                devices.end());
}

bool ReadKeyboard(InputDevice* keyboard, KeyboardState& state) {
  if (!Readable(keyboard, InputDeviceKind::Keyboard)) return false;
  // Cleared only after the device proved readable, so a failed read leaves the caller's state as
  // it was.
  std::memset(state.keys, 0, sizeof state.keys);
  int count = 0;
  // SDL's key state follows the events of the engine's own windows only; a host's
  // window is asked of the window system.
  const Uint8* sdl = nullptr;
  // When the window system has answered for a host's window, sdl stays null and the count becomes
  // 0, which skips the SDL loop. Otherwise SDL's own state is used.
  if (!IsForeign(keyboard->window) || !FrameKeysHeld(keyboard->window, state.keys))
    sdl = SDL_GetKeyboardState(&count);
  count = sdl ? std::min(count, static_cast<int>(SDL_NUM_SCANCODES)) : 0;
  // Translates SDL's scan codes to the engine's. A code of 0 means the key has no engine
  // counterpart and is skipped.
  for (int key = 0; key < count; ++key)
    if (sdl[key])
      if (const int code = EngineScanCode(static_cast<SDL_Scancode>(key))) state.keys[code] = 0x80;
  // Keys held by the seams are added to the real ones; they can press a key but not release one.
  for (int key = 0; key < SDL_NUM_SCANCODES; ++key)
    if (g_devices.heldSdl[key])
      if (const int code = EngineScanCode(static_cast<SDL_Scancode>(key))) state.keys[code] = 0x80;
  for (int code = 0; code < 256; ++code)
    if (g_devices.heldEngine[code]) state.keys[code] = 0x80;
  return true;
}

bool ReadMouse(InputDevice* mouse, MouseState& state) {
  if (!Readable(mouse, InputDeviceKind::Mouse)) return false;
  state.x = mouse->dx;
  state.y = mouse->dy;
  // The cast drops the fraction toward zero and the next line keeps it for later: 100.5 reads as
  // 100 and leaves 0.5, and -100.5 reads as -100 and leaves -0.5.
  state.wheel = static_cast<int32_t>(mouse->wheel);
  mouse->wheel -= static_cast<float>(state.wheel);
  mouse->dx = mouse->dy = 0;
  for (int i = 0; i < 4; ++i) {
    // A click that began and ended between two reads has held false but pressed true, so it shows
    // as 0x80 in this read and as 0 in the next.
    state.buttons[i] = mouse->held[i] || mouse->pressed[i] ? 0x80 : 0;
    mouse->pressed[i] = false;
  }
  return true;
}

// Tries its sources in order: the seam's cursor, the tracked pointer, the window system, then
// SDL's global mouse state. The middle two already give client coordinates and return early; the
// first and last give screen coordinates and are converted at the end.
bool CursorClientPosition(Window* window, int& x, int& y) {
  SDL_Window* sdl = SdlWindow(window);
  if (!sdl) return false;
  int screenX = 0, screenY = 0;
  if (g_devices.cursor) {
    screenX = g_devices.cursor->x;
    screenY = g_devices.cursor->y;
  } else if (const PointerTrack* p = TrackedPointer(window)) {
    x = p->x;
    y = p->y;
    return true;
  } else if (FrameCursorPosition(window, x, y)) {
    // Outside the window, or a host's window whose events the engine never sees; SDL's
    // position of a host's child window is also relative to its parent.
    return true;
  } else {
    SDL_GetGlobalMouseState(&screenX, &screenY);
  }
  int left = 0, top = 0;
  SDL_GetWindowPosition(sdl, &left, &top);  // the client area's origin on the screen
  // A cursor at screen (500, 300) with the client area at (520, 280) gives (-20, 20).
  x = screenX - left;
  y = screenY - top;
  return true;
}

// Combines SDL's modifier state with the keys held by the seams. The lock states come from SDL
// alone, so holding Caps Lock through a seam does not switch it on. Right Alt counts as AltGr and
// not as Alt.
KeyModifiers CurrentKeyModifiers() {
  const SDL_Keymod mod = SDL_GetModState();
  auto held = [](SDL_Scancode key) {
    return g_devices.heldSdl[key] || g_devices.heldEngine[EngineScanCode(key)];
  };
  KeyModifiers m;
  m.shift = (mod & KMOD_SHIFT) || held(SDL_SCANCODE_LSHIFT) || held(SDL_SCANCODE_RSHIFT);
  m.capsLock = (mod & KMOD_CAPS) != 0;
  m.numLock = (mod & KMOD_NUM) != 0;
  m.control = (mod & KMOD_CTRL) || held(SDL_SCANCODE_LCTRL) || held(SDL_SCANCODE_RCTRL);
  m.alt = (mod & KMOD_LALT) || held(SDL_SCANCODE_LALT);
  m.altGr = (mod & (KMOD_RALT | KMOD_MODE)) || held(SDL_SCANCODE_RALT);
  return m;
}

namespace seams {

bool HoldKeyNamed(const char* sdlKeyName, bool down) {
  const SDL_Scancode key = SDL_GetScancodeFromName(sdlKeyName);
  if (key == SDL_SCANCODE_UNKNOWN) return false;
  g_devices.heldSdl[key] = down;
  return true;
}

// Codes outside 0 to 255 are ignored, as they would index past the array.
void HoldScanCode(int scanCode, bool down) {
  if (scanCode >= 0 && scanCode < 256) g_devices.heldEngine[scanCode] = down;
}

void ReleaseHeldKeys() {
  g_devices.heldSdl.fill(false);
  g_devices.heldEngine.fill(false);
}

void ForceForeground(std::optional<bool> foreground) { g_devices.foreground = foreground; }

void SetCursorScreenPosition(std::optional<ScreenPoint> position) { g_devices.cursor = position; }

namespace {
Uint32 WindowId(Window* window) {
  SDL_Window* sdl = SdlWindow(window);
  return sdl ? SDL_GetWindowID(sdl) : 0;
}
}  // namespace

void PushMouseMotion(Window* window, int dx, int dy, int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = WindowId(window);
  event.motion.x = x;
  event.motion.y = y;
  event.motion.xrel = dx;
  event.motion.yrel = dy;
  SDL_PushEvent(&event);
}

void PushPointerCrossing(Window* window, bool entered) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = WindowId(window);
  event.window.event = entered ? SDL_WINDOWEVENT_ENTER : SDL_WINDOWEVENT_LEAVE;
  SDL_PushEvent(&event);
}

// The whole-number field loses the fraction, so 0.5 becomes 0 there; OnEvent reads preciseY, which
// carries it in full.
void PushMouseWheel(Window* window, float notches) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = WindowId(window);
  event.wheel.y = static_cast<Sint32>(notches);
  event.wheel.preciseY = notches;
  event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&event);
}

void PushMouseButton(Window* window, int button, bool down) {
  // The inverse of ButtonIndex; the two must keep the same order.
  static constexpr Uint8 kSdlButtons[4] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
                                           SDL_BUTTON_X1};
  if (button < 0 || button > 3) return;
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = WindowId(window);
  event.button.button = kSdlButtons[button];
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  SDL_PushEvent(&event);
}

// The text must be queued right after the key press, because the translation credits a text event
// to the press just before it. No key release is sent, and the held-key state that ReadKeyboard
// polls is not touched.
void PushKeyPress(Window* window, const char* sdlKeyName, bool shift, const char* text) {
  const SDL_Scancode key = SDL_GetScancodeFromName(sdlKeyName);
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.windowID = WindowId(window);
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = key;
  event.key.keysym.sym = SDL_GetKeyFromScancode(key);
  event.key.keysym.mod = shift ? KMOD_LSHIFT : KMOD_NONE;
  SDL_PushEvent(&event);
  if (!text) return;
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  typed.text.windowID = WindowId(window);
  // Text longer than the event's fixed buffer is cut to fit and still terminated.
  SDL_strlcpy(typed.text.text, text, sizeof typed.text.text);
  SDL_PushEvent(&typed);
}

// Once the loop takes this event, the key translation changes its layout number and forgets the
// characters typed so far.
void PushKeymapChange() {
  SDL_Event event{};
  event.type = SDL_KEYMAPCHANGED;
  SDL_PushEvent(&event);
}

// The service fault makes StartInputService fail even after an earlier success; the other two only
// affect devices created from then on.
void FailInputStart(InputFault fault) { g_devices.fault = fault; }

}  // namespace seams

}  // namespace kv::platform
