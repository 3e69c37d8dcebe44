// guidemo: a menu loaded from sampleGUI.gui on a blue 800 × 600 window. The start
// button swaps the first panel for the second, the back button swaps them back, the
// exit button ends the program. All the work is done by the handlers; the frame
// callback does nothing.
#include <kivrel.h>
#include <kivrel_platform.h>

#include <initializer_list>

namespace {

wchar_t g_family[] = L"TimeSET";
wchar_t g_guiFile[] = L"sampleGUI.gui";
wchar_t g_panel1[] = L"Panel1";
wchar_t g_panel2[] = L"Panel2";
wchar_t g_button1[] = L"Button1";
wchar_t g_button2[] = L"Button2";
wchar_t g_button3[] = L"Button3";
wchar_t g_text1[] = L"Text1";
// The "c" of " cтарт" is the Latin letter.
wchar_t g_startCaption[] = L" cтарт";
wchar_t g_exitCaption[] = L" выход";
wchar_t g_backCaption[] = L"   назад";
wchar_t g_text1Caption[] = L"  Ну, считайте, что вы начали игру)))))";

constexpr int kBlack = static_cast<int>(0xFF000000u);

void Start() {
  gui_SetDigitVariable(g_panel1, FILD_VISIBLE, 0);
  gui_SetDigitVariable(g_panel2, FILD_VISIBLE, 1);
}

void Back() {
  gui_SetDigitVariable(g_panel2, FILD_VISIBLE, 0);
  gui_SetDigitVariable(g_panel1, FILD_VISIBLE, 1);
}

void Exit() { kvPostQuit(0); }

void Frame() {}

}  // namespace

int main() {
  IniEngine(nullptr, nullptr, 0, L"Демонстрация ГУИ", 800, 600, false, 0xFF0000FF);
  TextGen(g_family, 32, true, false);
  GuiIni(g_guiFile);
  for (wchar_t* button : {g_button1, g_button2, g_button3})
    gui_SetDigitVariable(button, FILD_TEXT_COLOR, kBlack);
  gui_SetCharVariable(g_button1, FILD_TEXT, g_startCaption);
  gui_SetCharVariable(g_button2, FILD_TEXT, g_exitCaption);
  gui_SetCharVariable(g_button3, FILD_TEXT, g_backCaption);
  gui_SetCharVariable(g_text1, FILD_TEXT, g_text1Caption);
  gui_RegEvent(g_button1, EV_PRESS, Start);
  gui_RegEvent(g_button2, EV_PRESS, Exit);
  gui_RegEvent(g_button3, EV_PRESS, Back);
  RunEngine(Frame);
  return 0;
}
