/*
 * Shows modal boxes through SDL, or prints them when there is no display or SDL fails. A box
 * raised off the thread that runs the message loop is queued, and that thread shows it when it
 * next drains the queue; other boxes show at once. One mutex guards the queue, the loop's thread
 * id and the capture state, and it is released before a box is shown or a waiting box printed.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "base/utf8.h"
#include "platform/desktop.h"
#include "platform/test_seams.h"
#include "platform/window_system.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {

struct WaitingBox {
  Window* owner;  // windows are never freed, so the handle stays valid
  std::wstring text, caption;
  MessageBoxIcon icon;
};

std::mutex g_boxLock;  // message boxes may come from network threads
bool g_capture = false;
bool g_failureReported = false;
std::thread::id g_loopThread;  // no thread while no message loop runs
KV_STATE std::vector<WaitingBox> g_waiting;
KV_STATE std::vector<seams::CapturedMessageBox> g_captured;

// The driver name is null until SDL's video has started, so the environment's choice is checked as
// well.
bool HaveDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return false;
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted && (std::strcmp(wanted, "offscreen") == 0 || std::strcmp(wanted, "dummy") == 0))
    return false;
  return DesktopNamed();
}

void PrintBox(const std::wstring& text, const std::wstring& caption) {
  std::fprintf(stderr, "%s: %s\n", ToUtf8(caption).c_str(), ToUtf8(text).c_str());
  std::fflush(stderr);
}

void ShowNow(Window* owner, const std::wstring& text, const std::wstring& caption,
             MessageBoxIcon icon) {
  {
    std::lock_guard<std::mutex> lock(g_boxLock);
    if (g_capture) {
      // The id is that of the thread showing the box; for a queued box this is the loop's thread,
      // not the one that raised it.
      g_captured.push_back({text, caption, std::this_thread::get_id()});
      return;
    }
  }
  if (HaveDisplay()) {
    Uint32 flags = icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                   : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* parent = owner ? static_cast<SDL_Window*>(NativeSdlWindow(owner)) : nullptr;
    if (SDL_ShowSimpleMessageBox(flags, ToUtf8(caption).c_str(), ToUtf8(text).c_str(), parent) == 0)
      return;
    // Boxes may come from network threads, so the reason goes where the box's text
    // goes, not to the log. X servers without core fonts (a bare Xvfb) cannot show one.
    std::lock_guard<std::mutex> lock(g_boxLock);
    if (!g_failureReported) {
      g_failureReported = true;
      std::fprintf(stderr, "Window system: SDL_ShowSimpleMessageBox failed: %s\n", SDL_GetError());
    }
  }
  // Reached both without a display and after SDL failed, so the text is not lost.
  PrintBox(text, caption);
}

// The waiting boxes, taken out of the queue; `endLoop` also ends the message loop.
std::vector<WaitingBox> TakeWaiting(bool endLoop) {
  std::vector<WaitingBox> boxes;
  std::lock_guard<std::mutex> lock(g_boxLock);
  // Swapping lets the caller show the boxes with the mutex free; ShowNow locks it again, and
  // std::mutex cannot be locked twice by one thread.
  boxes.swap(g_waiting);
  // Cleared under the same lock as the swap: no box can slip into the queue after it was emptied
  // for the last time.
  if (endLoop) g_loopThread = std::thread::id();
  return boxes;
}

bool OnLoopThread() {
  std::lock_guard<std::mutex> lock(g_boxLock);
  return g_loopThread == std::this_thread::get_id();
}

}  // namespace

void ShowMessageBox(Window* owner, const std::wstring& text, const std::wstring& caption,
                    MessageBoxIcon icon) {
  {
    std::lock_guard<std::mutex> lock(g_boxLock);
    // Test and push share one lock, so the loop cannot end between them and strand the box.
    if (g_loopThread != std::thread::id() && g_loopThread != std::this_thread::get_id()) {
      g_waiting.push_back({owner, text, caption, icon});
      return;
    }
  }
  ShowNow(owner, text, caption, icon);
}

void BeginMessageLoop() {
  std::lock_guard<std::mutex> lock(g_boxLock);
  // While a loop is running, a second call changes nothing.
  if (g_loopThread == std::thread::id()) g_loopThread = std::this_thread::get_id();
}

// Boxes raised while these are on screen wait for the next call.
void ShowWaitingMessageBoxes() {
  if (!OnLoopThread()) return;
  for (const WaitingBox& box : TakeWaiting(false))
    ShowNow(box.owner, box.text, box.caption, box.icon);
}

void EndMessageLoop() {
  if (!OnLoopThread()) return;
  for (const WaitingBox& box : TakeWaiting(true))
    ShowNow(box.owner, box.text, box.caption, box.icon);
}

// Works from whichever thread calls it, and goes past both capture and SDL.
void PrintWaitingMessageBoxes() {
  for (const WaitingBox& box : TakeWaiting(true)) PrintBox(box.text, box.caption);
}

namespace seams {
void CaptureMessageBoxes(bool on) {
  std::lock_guard<std::mutex> lock(g_boxLock);
  g_capture = on;
}
// Returns a copy, as other threads may add boxes meanwhile.
std::vector<CapturedMessageBox> CapturedMessageBoxes() {
  std::lock_guard<std::mutex> lock(g_boxLock);
  return g_captured;
}
void ClearCapturedMessageBoxes() {
  std::lock_guard<std::mutex> lock(g_boxLock);
  g_captured.clear();
}
}  // namespace seams

}  // namespace kv::platform
