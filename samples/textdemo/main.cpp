// textdemo: bitmap-font text. Ten lines in several sizes and colours, printed with
// the font baked into Arial32.tga (found below the current folder) and Arial32.dat
// (in the current folder), with the frame rate at the top left, on a blue 800 × 600
// window until it is closed.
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
  IniEngine(nullptr, nullptr, 0, L"Демо Текст", 800, 600, false, 0xFF0000FF);
  TextIni(L"Arial32.tga", L"Arial32.dat", 32);
  RunEngine(Frame);
  return 0;
}
