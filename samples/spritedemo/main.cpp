// spritedemo: one sprite. The star from star.png (found below the current folder)
// sits at (190, 170) on a blue 500 × 500 window until the window is closed or Escape
// is pressed.
#include <kivrel.h>
#include <kivrel_platform.h>

namespace {

void Frame() {
  if (KeyCheck(KV_KEY_ESCAPE)) kvDestroyForegroundWindow();
  DrawSprite(L"star.png", 190, 170, 1, 0.0f, 1.0f, 0xFFFFFFFF);
}

}  // namespace

int main() {
  IniEngine(nullptr, nullptr, 0, L"Спрайт", 500, 500, false, 0xFF0000FF);
  RunEngine(Frame);
  return 0;
}
