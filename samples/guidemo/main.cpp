// guidemo: a menu loaded from sampleGUI.gui on a blue 800 × 600 window. The start
// button swaps the first panel for the second, the back button swaps them back, the
// exit button ends the program. All the work is done by the handlers; the frame
// callback does nothing.
#include <kivrel.h>
#include <kivrel_platform.h>

#include <initializer_list>

namespace {

constexpr int kBlack = static_cast<int>(0xFF000000u);

void Start() {
  gui_SetDigitVariable(L"Panel1", FILD_VISIBLE, 0);
  gui_SetDigitVariable(L"Panel2", FILD_VISIBLE, 1);
}

void Back() {
  gui_SetDigitVariable(L"Panel2", FILD_VISIBLE, 0);
  gui_SetDigitVariable(L"Panel1", FILD_VISIBLE, 1);
}

void Exit() { kvPostQuit(0); }

void Frame() {}

}  // namespace

int main() {
  IniEngine(nullptr, nullptr, 0, L"Демонстрация ГУИ", 800, 600, false, 0xFF0000FF);
  TextGen(L"TimeSET", 32, true, false);
  GuiIni(L"sampleGUI.gui");
  for (const wchar_t* button : {L"Button1", L"Button2", L"Button3"})
    gui_SetDigitVariable(button, FILD_TEXT_COLOR, kBlack);
  // The "c" of " cтарт" is the Latin letter.
  gui_SetCharVariable(L"Button1", FILD_TEXT, L" cтарт");
  gui_SetCharVariable(L"Button2", FILD_TEXT, L" выход");
  gui_SetCharVariable(L"Button3", FILD_TEXT, L"   назад");
  gui_SetCharVariable(L"Text1", FILD_TEXT, L"  Ну, считайте, что вы начали игру)))))");
  gui_RegEvent(L"Button1", EV_PRESS, Start);
  gui_RegEvent(L"Button2", EV_PRESS, Exit);
  gui_RegEvent(L"Button3", EV_PRESS, Back);
  RunEngine(Frame);
  return 0;
}
