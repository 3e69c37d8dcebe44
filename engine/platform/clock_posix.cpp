/*
 * Reads the wall clock and breaks it into local calendar fields through the POSIX calls.
 */
#include "platform/clock.h"

#include <time.h>

namespace kv::platform {

LocalTime SystemLocalTime() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm parts{};
  localtime_r(&ts.tv_sec, &parts);
  // tm counts years from 1900 and months from 0.
  return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_wday, parts.tm_mday,
                   parts.tm_hour,        parts.tm_min,     parts.tm_sec,
                   static_cast<int>(ts.tv_nsec / 1000000)};
}

}  // namespace kv::platform
