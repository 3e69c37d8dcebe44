#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/utf8.h"
#include "platform/test_seams.h"
#include "platform/window_system.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {
std::mutex g_boxLock;  // message boxes may come from network threads
bool g_capture = false;
bool g_failureReported = false;
KV_STATE std::vector<seams::CapturedMessageBox> g_captured;

bool HaveDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
    return false;
  const char* wanted = std::getenv("SDL_VIDEODRIVER");
  if (wanted && (std::strcmp(wanted, "offscreen") == 0 || std::strcmp(wanted, "dummy") == 0))
    return false;
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}
}  // namespace

void ShowMessageBox(Window* owner, const std::wstring& text, const std::wstring& caption,
                    MessageBoxIcon icon) {
  {
    std::lock_guard<std::mutex> lock(g_boxLock);
    if (g_capture) {
      g_captured.push_back({text, caption});
      return;
    }
  }
  const std::string utf8Text = ToUtf8(text);
  const std::string utf8Caption = ToUtf8(caption);
  if (HaveDisplay()) {
    Uint32 flags = icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                   : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                     : SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* parent = owner ? static_cast<SDL_Window*>(NativeSdlWindow(owner)) : nullptr;
    if (SDL_ShowSimpleMessageBox(flags, utf8Caption.c_str(), utf8Text.c_str(), parent) == 0)
      return;
    // Boxes may come from network threads, so the reason goes where the box's text
    // goes, not to the log. X servers without core fonts (a bare Xvfb) cannot show one.
    std::lock_guard<std::mutex> lock(g_boxLock);
    if (!g_failureReported) {
      g_failureReported = true;
      std::fprintf(stderr, "Window system: SDL_ShowSimpleMessageBox failed: %s\n", SDL_GetError());
    }
  }
  std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
  std::fflush(stderr);
}

namespace seams {
void CaptureMessageBoxes(bool on) {
  std::lock_guard<std::mutex> lock(g_boxLock);
  g_capture = on;
}
const std::vector<CapturedMessageBox>& CapturedMessageBoxes() { return g_captured; }
void ClearCapturedMessageBoxes() {
  std::lock_guard<std::mutex> lock(g_boxLock);
  g_captured.clear();
}
}  // namespace seams

}  // namespace kv::platform
