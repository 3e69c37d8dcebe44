// A first game: the arrow keys move a star, Space beeps, a line of text says so and
// the Quit button ends the game.
#include <kivrel.h>
#include <kivrel_platform.h>

float x = 368, y = 268;  // the star's top-left corner, in pixels
unsigned int lastTime = 0;
bool spaceWasDown = false;

void Quit() { kvPostQuit(0); }

void Frame() {
  const unsigned int now = kvGetTime();
  const float step = 0.25f * static_cast<float>(now - lastTime);  // 250 pixels a second
  lastTime = now;
  if (KeyCheck(KV_KEY_LEFT)) x -= step;
  if (KeyCheck(KV_KEY_RIGHT)) x += step;
  if (KeyCheck(KV_KEY_UP)) y -= step;
  if (KeyCheck(KV_KEY_DOWN)) y += step;

  const bool spaceDown = KeyCheck(KV_KEY_SPACE);
  if (spaceDown && !spaceWasDown) SoundPlay(L"beep.wav", 1.0f, 0, 0, 0, 0);
  spaceWasDown = spaceDown;

  DrawSprite(L"star.png", static_cast<int>(x), static_cast<int>(y), 1, 0.0f, 1.0f, 0xFFFFFFFF);
  Print(L"Arrows move the star, Space beeps.", 20, 20, 1.0f, 0, 0xFFFFFFFF);
}

int main() {
  IniEngine(nullptr, nullptr, 0, L"My first game", 800, 600, false, 0xFF203040);
  TextGen(L"DejaVu Sans", 24, false, false);
  GuiIni(L"menu.gui");
  gui_SetCharVariable(L"Quit", FILD_TEXT, L"  Quit");
  gui_SetDigitVariable(L"Quit", FILD_TEXT_COLOR, static_cast<int>(0xFF000000u));
  gui_RegEvent(L"Quit", EV_PRESS, Quit);
  lastTime = kvGetTime();
  RunEngine(Frame);
  return 0;
}
