// fontgendemo: text with a generated font. textdemo's ten lines, printed with a bold
// font rendered at start-up from the installed family "China" (a similar face when
// there is none), with the frame rate at the top left, on a blue 800 × 600 window
// until it is closed.
#include <kivrel.h>

#include "text_lines.h"

namespace {

void Frame() {
  PrintTextLines();
  // The frame rate at the top left, above the first line.
  DevelopHelp(true, 0, 0);
}

}  // namespace

int main() {
  IniEngine(nullptr, nullptr, 0, L"Текст 2. Генерация шрифта", 800, 600, false, 0xFF0000FF);
  TextGen(L"China", 32, true, false);
  RunEngine(Frame);
  return 0;
}
