#include "platform/window_system.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/utf8.h"
#include "platform/embedded_resources.h"
#include "platform/failed_call.h"
#include "platform/icon_decode.h"
#include "platform/message_box.h"
#include "platform/native_window.h"
#include "platform/sdl_internal.h"
#include "platform/test_seams.h"

#include "base/global_order.h"

namespace kv::platform {

struct Window {
  SDL_Window* sdl = nullptr;
  WindowProcedure procedure = nullptr;
  bool foreign = false;
  bool alive = false;
  bool customIcon = false;
};

namespace {

struct WindowSystemState {
  bool videoStarted = false;
  // Windows are never freed while the process runs, so a handle never dangles.
  std::vector<std::unique_ptr<Window>> windows;
  std::deque<Message> posted;
  bool quitPending = false;
  int quitCode = 0;
  std::vector<EventObserver> eventObservers;
  std::vector<WindowDestroyObserver> destroyObservers;
  bool engineHintsSet = false;
  bool standInHostWindows = false;  // seam
};

KV_STATE WindowSystemState g_ws;

Message Translate(const SDL_Event& event) {
  Message message;
  message.kind = MessageKind::Other;
  if (event.type == SDL_WINDOWEVENT) {
    message.window = WindowFromSdlId(event.window.windowID);
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE: message.kind = MessageKind::Close; break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        message.kind = MessageKind::Size;
        message.width = event.window.data1;
        message.height = event.window.data2;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED: message.kind = MessageKind::SetFocus; break;
      case SDL_WINDOWEVENT_FOCUS_LOST: message.kind = MessageKind::KillFocus; break;
      case SDL_WINDOWEVENT_EXPOSED: message.kind = MessageKind::Paint; break;
      default: break;
    }
  } else if (event.type == SDL_QUIT) {
    // The session or a signal asks the program to end: close our window as its
    // close box would. (SDL also sends this after the last window closed; then no
    // window is left and it is just a message.)
    for (auto& w : g_ws.windows)
      if (w->alive && !w->foreign) {
        message.kind = MessageKind::Close;
        message.window = w.get();
        break;
      }
  }
  return message;
}

void SetWindowSystemHint(const char* name, const char* value) {
  if (!SetEngineHint(name, value))
    LogFailedSdlCall("Window system", ("SDL_SetHint(" + std::string(name) + ")").c_str());
}

// SDL's software renderer draws into the window's own surface, and SDL would show that
// surface as a texture through a second, OpenGL renderer: an upload and a full-screen
// draw every frame, done on the CPU once more wherever OpenGL is a software
// rasteriser. Where the window system takes the pixels itself (X11 shared memory, the
// offscreen driver), they go there directly. A value already given (the
// SDL_FRAMEBUFFER_ACCELERATION environment variable, or the game's own hint) stands.
void PresentSoftwareFramesDirectly() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "offscreen") != 0) ||
      SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
    return;
  SetWindowSystemHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// What the engine's own window needs of SDL's process-wide settings; set when the
// engine makes a window of its own (the program then belongs to it), never for a
// host's window. A click that activates the window also counts as a click; a full-
// screen window stays up when the focus leaves; and software frames go straight to
// the window system.
void SetEngineWindowHints() {
  if (g_ws.engineHintsSet) return;
  g_ws.engineHintsSet = true;
  SetWindowSystemHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SetWindowSystemHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  PresentSoftwareFramesDirectly();
}

// SDL 2.26 falls back to its offscreen driver when no window system answers, and a
// game would then run unseen until killed. Only a program that named a driver itself
// (SDL_VIDEODRIVER=offscreen, say) asked for that; any other is refused a window, with
// the reason in the log and on standard error, where a user looks when nothing shows.
bool CheckDisplayReachable() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (!driver || (asked && *asked) ||
      (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
    return true;
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  std::string why;
  if ((!x11 || !*x11) && (!wayland || !*wayland)) {
    why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
  } else {
    const auto named = [](const char* name, const char* value) {
      return std::string(name) + (value && *value ? "=" + std::string(value) : " is unset");
    };
    why = "no display could be opened (" + named("DISPLAY", x11) + ", " +
          named("WAYLAND_DISPLAY", wayland) + ")";
  }
  const std::string line =
      "Window system: " + why + "; set SDL_VIDEODRIVER=offscreen to run headless";
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  Log(FromUtf8(line));
  return false;
}

}  // namespace

bool StartVideo() {
  if (g_ws.videoStarted) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogFailedSdlCall("Window system", "SDL_InitSubSystem(SDL_INIT_VIDEO)");
    return false;
  }
  g_ws.videoStarted = true;
  return true;
}

int ScreenWidth() {
  SDL_DisplayMode mode;
  if (!StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return mode.w;
}

int ScreenHeight() {
  SDL_DisplayMode mode;
  if (!StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return mode.h;
}

Window* CreateAppWindow(const std::wstring& title, const Rect& outer, WindowProcedure procedure) {
  if (!StartVideo() || !CheckDisplayReachable()) return nullptr;
  SetEngineWindowHints();
  int width = std::max(1, outer.right - outer.left);
  int height = std::max(1, outer.bottom - outer.top);
  SDL_Window* sdl = SDL_CreateWindow(ToUtf8(title).c_str(), outer.left, outer.top, width, height,
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!sdl) {
    LogFailedSdlCall("Window system", "SDL_CreateWindow");
    return nullptr;
  }
  // The rectangle asked for is the window's outer one, its frame included, where the
  // window system knows the frame before the window shows (Windows does; an X window
  // manager adds its frame only once the window is mapped).
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(sdl, &top, &left, &bottom, &right) == 0 &&
      (top | left | bottom | right) != 0) {
    SDL_SetWindowSize(sdl, std::max(1, width - left - right), std::max(1, height - top - bottom));
    SDL_SetWindowPosition(sdl, outer.left + left, outer.top + top);
  }
  auto window = std::make_unique<Window>();
  window->sdl = sdl;
  window->procedure = procedure;
  window->alive = true;
  g_ws.windows.push_back(std::move(window));
  return g_ws.windows.back().get();
}

Window* WindowFromNative(void* nativeHandle) {
  if (!nativeHandle) return nullptr;
  // A host runs its own loop and never has the engine pump messages, so SDL's
  // handlers would turn SIGINT and SIGTERM into a quit event nobody reads: the
  // program could not be interrupted or terminated. Leave the signals to the host;
  // SDL reads the hint only as it starts, and the host's own SDL use keeps its say.
  if (!g_ws.videoStarted) {
    TemporaryHint noSignals("Window system", SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!StartVideo()) return nullptr;
  }
  for (auto& w : g_ws.windows)
    if (w->alive && w->foreign && SDL_GetWindowData(w->sdl, "kivrel.native") == nativeHandle)
      return w.get();
  // The offscreen driver of the tests cannot wrap a native window: a hidden window of
  // its own stands in for the host's there.
  SDL_Window* sdl = g_ws.standInHostWindows
                        ? SDL_CreateWindow("host", 0, 0, 200, 150, SDL_WINDOW_HIDDEN)
                        : SDL_CreateWindowFrom(nativeHandle);
  if (!sdl) {
    LogFailedSdlCall("Window system", "SDL_CreateWindowFrom");
    return nullptr;
  }
  SDL_SetWindowData(sdl, "kivrel.native", nativeHandle);
  auto window = std::make_unique<Window>();
  window->sdl = sdl;
  window->foreign = true;
  window->alive = true;
  g_ws.windows.push_back(std::move(window));
  return g_ws.windows.back().get();
}

void ShowAppWindow(Window* window) {
  if (!window || !window->alive) return;
  SDL_ShowWindow(window->sdl);
  SDL_RaiseWindow(window->sdl);
}

void DestroyAppWindow(Window* window) {
  if (!window || !window->alive) return;
  Message message;
  message.kind = MessageKind::Destroy;
  message.window = window;
  if (window->procedure) window->procedure(window, message);
  for (WindowDestroyObserver observer : g_ws.destroyObservers) observer(window);
  window->alive = false;
  if (!window->foreign) SDL_DestroyWindow(window->sdl);
  window->sdl = nullptr;
}

Window* ForegroundWindow() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    for (auto& w : g_ws.windows)
      if (w->alive && focus && w->sdl == focus) return w.get();
  }
  for (auto it = g_ws.windows.rbegin(); it != g_ws.windows.rend(); ++it)
    if ((*it)->alive && !(*it)->foreign) return it->get();
  return nullptr;
}

bool IsForeign(const Window* window) { return window && window->foreign; }

Rect GetWindowRect(Window* window) {
  if (!window || !window->alive) return Rect{0, 0, 0, 0};
  int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  SDL_GetWindowSize(window->sdl, &w, &h);
  if (SDL_GetWindowBordersSize(window->sdl, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  return Rect{x - left, y - top, x + w + right, y + h + bottom};
}

Rect GetClientRect(Window* window) {
  if (!window || !window->alive) return Rect{0, 0, 0, 0};
  int w = 0, h = 0;
  SDL_GetWindowSize(window->sdl, &w, &h);
  int nativeW = 0, nativeH = 0;
  // SDL learns a host's window size only from events the host's loop never lets the
  // engine take; the window system knows it. SDL is told, as the renderer draws at
  // the size SDL believes.
  if (window->foreign && NativeClientSize(window, nativeW, nativeH) && nativeW > 0 &&
      nativeH > 0 && (nativeW != w || nativeH != h)) {
    NativeTellSdlClientSize(window, nativeW, nativeH);
    SDL_GetWindowSize(window->sdl, &w, &h);
    if (w != nativeW || h != nativeH)
      LogOnce("window:foreign-size",
              L"Window system: SDL keeps a host's window at " + std::to_wstring(w) + L"x" +
                  std::to_wstring(h) + L" though it is " + std::to_wstring(nativeW) + L"x" +
                  std::to_wstring(nativeH) + L".");
    w = nativeW;
    h = nativeH;
  }
  return Rect{0, 0, w, h};
}

bool PeekAppMessage(Message& message) {
  ShowWaitingMessageBoxes();  // raised on other threads since the last pump
  if (!g_ws.posted.empty()) {
    message = g_ws.posted.front();
    g_ws.posted.pop_front();
    return true;
  }
  if (g_ws.quitPending) {
    g_ws.quitPending = false;
    message = Message{};
    message.kind = MessageKind::Quit;
    message.exitCode = g_ws.quitCode;
    return true;
  }
  if (!g_ws.videoStarted) return false;
  SDL_Event event;
  if (!SDL_PollEvent(&event)) return false;
  for (EventObserver observer : g_ws.eventObservers) observer(event);
  message = Translate(event);
  return true;
}

void DispatchAppMessage(const Message& message) {
  Window* window = message.window;
  if (!window || !window->alive) return;
  if (window->procedure) window->procedure(window, message);
  if (message.kind == MessageKind::Close && !window->foreign) DestroyAppWindow(window);
}

void PostQuit(int exitCode) {
  g_ws.quitPending = true;
  g_ws.quitCode = exitCode;
}

bool SetWindowIconFromResource(Window* window, int id) {
  ResourceBytes bytes;
  if (!window || !window->alive || !FindResource(Module::Program, L"ICON", id, bytes)) return false;
  IconImage icon = DecodeIcon(bytes.data, bytes.size, L"");
  if (!icon.image.decoded) return false;
  SDL_Surface* surface = IconSurface(icon);
  if (!surface) return false;
  SDL_SetWindowIcon(window->sdl, surface);
  SDL_FreeSurface(surface);
  window->customIcon = true;
  return true;
}

namespace seams {
std::string HintValue(const char* name) {
  const char* value = SDL_GetHint(name);
  return value ? value : "";
}
void PostMessageForTest(const Message& message) { g_ws.posted.push_back(message); }
size_t PendingTestMessages() { return g_ws.posted.size(); }
bool HasCustomIcon(const Window* window) { return window && window->customIcon; }
void StandInHostWindows(bool on) { g_ws.standInHostWindows = on; }
}  // namespace seams

void* NativeSdlWindow(Window* window) { return SdlWindow(window); }



SDL_Window* SdlWindow(Window* window) {
  return window && window->alive ? window->sdl : nullptr;
}

Window* WindowFromSdlId(Uint32 windowId) {
  SDL_Window* sdl = SDL_GetWindowFromID(windowId);
  for (auto& w : g_ws.windows)
    if (w->alive && w->sdl == sdl) return w.get();
  return nullptr;
}

void AddEventObserver(EventObserver observer) { g_ws.eventObservers.push_back(observer); }
void AddWindowDestroyObserver(WindowDestroyObserver observer) {
  g_ws.destroyObservers.push_back(observer);
}

}  // namespace kv::platform
