// inputdemo: keyboard and mouse. W, A, S and D move the star at 150 pixels per second;
// a left click puts it at the mouse.
#include <kivrel.h>
#include <kivrel_platform.h>

#include <cstdint>

namespace {

constexpr float kPixelsPerSecond = 150.0f;

float g_x = 0.0f, g_y = 0.0f;
uint32_t g_previousTime = 0;

void Frame() {
  const uint32_t now = kvGetTime();
  const float dt = static_cast<float>(now - g_previousTime);  // wraps harmlessly
  g_previousTime = now;
  const float step = dt * kPixelsPerSecond / 1000.0f;
  if (KeyCheck(KV_KEY_W)) g_y -= step;
  if (KeyCheck(KV_KEY_S)) g_y += step;
  if (KeyCheck(KV_KEY_A)) g_x -= step;
  if (KeyCheck(KV_KEY_D)) g_x += step;
  if (MouseLBPress()) {
    g_x = static_cast<float>(GetMouseX());
    g_y = static_cast<float>(GetMouseY());
  }
  DrawSprite(L"star.png", static_cast<int>(g_x), static_cast<int>(g_y), 1, 0.0f, 1.0f, 0xFFFFFFFF);
}

}  // namespace

int main() {
  IniEngine(nullptr, nullptr, 0, L"Клава и Мышъ (Управление WASD + левая кнопка мыши)", 500, 500,
            false, 0xFF0000FF);
  // The first frame measures from here, not from the clock's zero.
  g_previousTime = kvGetTime();
  RunEngine(Frame);
  return 0;
}
