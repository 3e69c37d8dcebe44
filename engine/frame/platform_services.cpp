// The platform services programs may call (kivrel_platform.h).
#include "kivrel_platform.h"
#include "platform/clock.h"
#include "platform/window_system.h"

unsigned int kvGetTime() { return kv::platform::TimeMs(); }
void kvSleep(unsigned long milliseconds) {
  // Where unsigned long has 64 bits, only the low 32 count: 0x100000001 sleeps 1 ms.
  kv::platform::SleepMs(static_cast<uint32_t>(milliseconds));
}
// RunEngine leaves its loop once it takes this message.
void kvPostQuit(int exitCode) { kv::platform::PostQuit(exitCode); }
void kvDestroyForegroundWindow() {
  kv::platform::DestroyAppWindow(kv::platform::ForegroundWindow());
}
