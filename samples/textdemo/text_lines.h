// The ten lines textdemo and fontgendemo print every frame: three sizes in white, then
// one line per colour.
#pragma once

#include <kivrel.h>

inline void PrintTextLines() {
  const wchar_t* const again = L"сколько угодно раз";
  Print(L"Ну вот мы и можем выводить текстовую информацию", 10, 50, 1.0f, 0, 0xFFFFFFFF);
  Print(L"Можем увеличить", 10, 100, 3.0f, 0, 0xFFFFFFFF);
  Print(L"или уменьшить.", 10, 200, 0.5f, 0, 0xFFFFFFFF);
  Print(L"Можно сменить цвет", 10, 250, 1.0f, 0, 0xFFFF0000);
  Print(again, 10, 300, 1.0f, 0, 0xFF0000FF);
  Print(again, 10, 350, 1.0f, 0, 0xFF00FF00);
  Print(again, 10, 400, 1.0f, 0, 0xFFFF00FF);
  Print(again, 10, 450, 1.0f, 0, 0xFF00FFFF);
  Print(again, 10, 500, 1.0f, 0, 0xFF0064FF);
  Print(again, 10, 550, 1.0f, 0, 0xFFFFFF00);
}
