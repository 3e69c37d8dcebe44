/*
 * Gives the engine its time, local time and sleep, each replaceable through the seams. A set clock
 * also turns SleepMs into a recorder: it notes the requested length and returns at once, without
 * moving the clock on.
 */
#include "platform/clock.h"

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/test_seams.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {
std::optional<uint32_t> g_clock;
std::optional<LocalTime> g_localTime;
KV_STATE std::vector<uint32_t> g_sleeps;
}  // namespace

uint32_t TimeMs() {
  if (g_clock) return *g_clock;
  using namespace std::chrono;
  // The cast keeps the low 32 bits, so the value returns to 0 after 4294967295.
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

LocalTime Now() {
  if (g_localTime) return *g_localTime;
  return SystemLocalTime();
}

void SleepMs(uint32_t milliseconds) {
  if (g_clock) {
    g_sleeps.push_back(milliseconds);
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace seams {
void SetClock(std::optional<uint32_t> milliseconds) { g_clock = milliseconds; }
void SetLocalTime(std::optional<LocalTime> time) { g_localTime = time; }
const std::vector<uint32_t>& RecordedSleeps() { return g_sleeps; }
}  // namespace seams

}  // namespace kv::platform
