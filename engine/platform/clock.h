// Millisecond clock, local time and sleep.
#pragma once
#include <cstdint>

namespace kv::platform {

// Wrapping 32-bit millisecond clock (the engine does all its interval arithmetic
// in unsigned 32-bit, so wrap-around is harmless).
uint32_t TimeMs();

struct LocalTime {
  int year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
LocalTime Now();
// The system's local time, one source file per operating system; the engine calls
// Now(), which a test may set.
LocalTime SystemLocalTime();

void SleepMs(uint32_t milliseconds);

}  // namespace kv::platform
