// sounddemo: one sound. Plays kuk.wav (found anywhere below the current folder) on
// the first frame and ends 45 seconds later, or earlier when the window is closed.
#include <kivrel.h>
#include <kivrel_platform.h>

#include <cstdint>

namespace {

constexpr uint32_t kRunMilliseconds = 45000;

bool g_started = false;
bool g_quitPosted = false;
uint32_t g_firstFrame = 0;

void Frame() {
  const uint32_t now = kvGetTime();
  if (!g_started) {
    g_started = true;
    g_firstFrame = now;
    SoundPlay(L"kuk.wav", 1.0f, 0, 0, 0, 0);
  }
  if (!g_quitPosted && now - g_firstFrame >= kRunMilliseconds) {
    g_quitPosted = true;
    kvPostQuit(0);
  }
  // Nothing moves on screen: wait a little instead of spinning, while the window
  // still answers (it can be moved and closed while the sound plays).
  kvSleep(10);
}

}  // namespace

int main() {
  IniEngine(nullptr, nullptr, 0, L"Звук", 10, 10, false, 0xFF0000FF);
  RunEngine(Frame);
  return 0;
}
