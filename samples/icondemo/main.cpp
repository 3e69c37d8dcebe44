// icondemo: a 200 × 200 window titled "ICO" with the program's own icon, embedded in
// the executable as icon resource 102 (see CMakeLists.txt), until it is closed.
#include <kivrel.h>

int main() {
  WindowIni(nullptr, nullptr, 0, L"ICO", 200, 200, false, false, 102, nullptr);
  ResourceIni(nullptr);
  SceneManagerIni(5);
  RunEngine(nullptr);
  return 0;
}
