// An engine window that prints where the engine sees the cursor whenever that
// changes: "cursor X Y world WX WY" (the viewport is at 1000, 2000).
#include <kivrel.h>

#include <cstdio>

namespace {

int g_last[4] = {-1, -1, -1, -1};
bool g_printed = false;

void Frame() {
  const int now[4] = {GetMouseX(), GetMouseY(), GetWorldX(), GetWorldY()};
  bool same = g_printed;
  for (int i = 0; i < 4; ++i) same = same && now[i] == g_last[i];
  if (same) return;
  std::printf("cursor %d %d world %d %d\n", now[0], now[1], now[2], now[3]);
  std::fflush(stdout);
  for (int i = 0; i < 4; ++i) g_last[i] = now[i];
  g_printed = true;
}

}  // namespace

int main() {
  IniEngine(nullptr, nullptr, 0, L"kv pointer probe", 300, 200, false, 0xFF0000FF);
  SetViewport(1000, 2000);
  RunEngine(Frame);
  return 0;
}
