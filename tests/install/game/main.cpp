// A few frames of a game built against the installed engine: a line, a sound found
// by name (embedded, or a file beside the program), then it ends by itself.
#include <kivrel.h>
#include <kivrel_platform.h>

namespace {

int g_frames = 0;
unsigned long g_voice = 0;

void Frame() {
  DrawLine(10, 10, 300, 200, 3.0f, 0, 0xFFFFFF00);
  if (g_frames == 0) g_voice = SoundPlayEx(L"tone.wav", 1.0f, 0, 0, 0, 0, false, 0, 0, false, 0);
  if (++g_frames == 5) kvPostQuit(0);
}

}  // namespace

int main() {
  IniEngine(nullptr, nullptr, 0, L"installed game", 320, 240, false, 0xFF204060);
  LoadRes(L"tone.wav", false);
  RunEngine(Frame);
  if (g_voice == 0) {
    kvLog(L"the sound did not play");
    return 2;
  }
  return g_frames >= 5 ? 0 : 3;
}
