// The engine's log: kivrel.log in the working directory, one time-stamped line per
// event, opened and closed around every line.
#pragma once
#include <string>

namespace kv {

// The local time a line is stamped with. The log knows no clock of its own: the
// engine hands it the platform's at load, before anything is logged.
struct LogTime {
  int month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
using LogClock = LogTime (*)();
void SetLogClock(LogClock clock);

// Empties kivrel.log, leaving only the UTF-8 byte-order mark (done at library load).
void TruncateLog();
// Appends one line (the same as the exported kvLog).
void Log(const std::wstring& message);
// The last line composed: time stamp, tab, message, line feed; empty before the first.
const std::wstring& LastLogLine();

}  // namespace kv
