#include "platform/clock.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace kv::platform {

// SYSTEMTIME counts the weekday from Sunday, as tm_wday does.
LocalTime SystemLocalTime() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay,
                   t.wHour, t.wMinute, t.wSecond,   t.wMilliseconds};
}

}  // namespace kv::platform
