// The ten lines textdemo and fontgendemo print every frame: three sizes in white, then
// one line per colour.
#pragma once

#include <kivrel.h>

inline void PrintTextLines() {
  static wchar_t intro[] = L"Ну вот мы и можем выводить текстовую информацию";
  static wchar_t bigger[] = L"Можем увеличить";
  static wchar_t smaller[] = L"или уменьшить.";
  static wchar_t colour[] = L"Можно сменить цвет";
  static wchar_t again[] = L"сколько угодно раз";
  Print(intro, 10, 50, 1.0f, 0, 0xFFFFFFFF);
  Print(bigger, 10, 100, 3.0f, 0, 0xFFFFFFFF);
  Print(smaller, 10, 200, 0.5f, 0, 0xFFFFFFFF);
  Print(colour, 10, 250, 1.0f, 0, 0xFFFF0000);
  Print(again, 10, 300, 1.0f, 0, 0xFF0000FF);
  Print(again, 10, 350, 1.0f, 0, 0xFF00FF00);
  Print(again, 10, 400, 1.0f, 0, 0xFFFF00FF);
  Print(again, 10, 450, 1.0f, 0, 0xFF00FFFF);
  Print(again, 10, 500, 1.0f, 0, 0xFF0064FF);
  Print(again, 10, 550, 1.0f, 0, 0xFFFFFF00);
}
