// The smallest kivrel program: a window that clears to blue until it is closed.
#include <kivrel.h>

int main() {
  IniEngine(nullptr, nullptr, 0, L"kivrel", 800, 600, false, 0xFF0000FF);
  RunEngine(nullptr);
  return 0;
}
