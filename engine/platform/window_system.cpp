#include "platform/window_system.h"

#include <SDL.h>
#include <SDL_image.h>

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
#include "platform/native_window.h"
#include "platform/sdl_internal.h"
#include "platform/test_seams.h"
#include "platform/text_convert.h"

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
  SDL_Cursor* cursor = nullptr;
  bool customCursor = false;  // a cursor file is in force (shown where cursors exist)
  std::vector<std::string> problemKinds;  // reported once each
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
    ReportWindowSystemProblem(name, std::string("Window system: SDL_SetHint(") + name +
                                        ") failed: " + SDL_GetError());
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

}  // namespace

bool StartVideo() {
  if (g_ws.videoStarted) return true;
  SetWindowSystemHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SetWindowSystemHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SetWindowSystemHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  g_ws.videoStarted = true;
  PresentSoftwareFramesDirectly();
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
  if (!StartVideo()) return nullptr;
  int width = std::max(1, outer.right - outer.left);
  int height = std::max(1, outer.bottom - outer.top);
  SDL_Window* sdl = SDL_CreateWindow(ToUtf8(title).c_str(), outer.left, outer.top, width, height,
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!sdl) return nullptr;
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
  // program could not be interrupted or terminated. Leave the signals to the host.
  if (!g_ws.videoStarted) SetWindowSystemHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!StartVideo()) return nullptr;
  for (auto& w : g_ws.windows)
    if (w->alive && w->foreign && SDL_GetWindowData(w->sdl, "kivrel.native") == nativeHandle)
      return w.get();
  SDL_Window* sdl = SDL_CreateWindowFrom(nativeHandle);
  if (!sdl) return nullptr;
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
    SDL_SetWindowSize(window->sdl, nativeW, nativeH);
    SDL_GetWindowSize(window->sdl, &w, &h);
    if (w != nativeW || h != nativeH)
      ReportWindowSystemProblem("foreign-size", "Window system: SDL keeps a host's window at " +
                                                    std::to_string(w) + "x" + std::to_string(h) +
                                                    " though it is " + std::to_string(nativeW) +
                                                    "x" + std::to_string(nativeH) + ".");
    w = nativeW;
    h = nativeH;
  }
  return Rect{0, 0, w, h};
}

bool PeekAppMessage(Message& message) {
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

namespace {

// A Windows cursor file keeps the hot spot in its first directory entry.
bool ReadCursorHotSpot(const std::string& path, int& x, int& y) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char header[14];
  bool ok = std::fread(header, 1, sizeof header, f) == sizeof header && header[2] == 2 &&
            header[3] == 0;
  std::fclose(f);
  if (!ok) return false;
  x = header[10] | (header[11] << 8);
  y = header[12] | (header[13] << 8);
  return true;
}

}  // namespace

bool SetWindowIconFromResource(Window* window, int id) {
  ResourceBytes bytes;
  if (!window || !window->alive || !FindResource(Module::Program, L"ICON", id, bytes)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size));
  SDL_Surface* icon = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!icon) return false;
  SDL_SetWindowIcon(window->sdl, icon);
  SDL_FreeSurface(icon);
  window->customIcon = true;
  return true;
}

bool SetCursorFromFile(const std::wstring& path) {
  if (!StartVideo()) return false;
  std::string native = NativePath(path);
  SDL_Surface* surface = IMG_Load(native.c_str());
  if (!surface) return false;
  int hotX = 0, hotY = 0;
  ReadCursorHotSpot(native, hotX, hotY);
  hotX = std::clamp(hotX, 0, std::max(0, surface->w - 1));
  hotY = std::clamp(hotY, 0, std::max(0, surface->h - 1));
  // A display without cursor support (headless) still takes the file as read.
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
  SDL_FreeSurface(surface);
  if (cursor) SDL_SetCursor(cursor);
  if (g_ws.cursor) SDL_FreeCursor(g_ws.cursor);
  g_ws.cursor = cursor;
  g_ws.customCursor = true;
  return true;
}

void RestoreSystemCursor() {
  if (!g_ws.videoStarted) return;
  SDL_SetCursor(SDL_GetDefaultCursor());
  if (g_ws.cursor) SDL_FreeCursor(g_ws.cursor);
  g_ws.cursor = nullptr;
  g_ws.customCursor = false;
}

namespace seams {
std::string HintValue(const char* name) {
  const char* value = SDL_GetHint(name);
  return value ? value : "";
}
void PostMessageForTest(const Message& message) { g_ws.posted.push_back(message); }
size_t PendingTestMessages() { return g_ws.posted.size(); }
bool CustomCursorActive() { return g_ws.customCursor; }
bool HasCustomIcon(const Window* window) { return window && window->customIcon; }
}  // namespace seams

void* NativeSdlWindow(Window* window) { return SdlWindow(window); }

bool SetEngineHint(const char* name, const char* value) {
  return SDL_SetHint(name, value) || SDL_GetHint(name) != nullptr;
}

void ReportWindowSystemProblem(const char* kind, const std::string& text) {
  if (std::find(g_ws.problemKinds.begin(), g_ws.problemKinds.end(), kind) !=
      g_ws.problemKinds.end())
    return;
  g_ws.problemKinds.emplace_back(kind);
  Log(FromUtf8(text));
}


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
