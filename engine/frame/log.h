// The engine's log: kivrel.log in the working directory, one time-stamped line per
// event, opened and closed around every line.
#pragma once
#include <string>

namespace kv {

// Empties kivrel.log, leaving only the UTF-8 byte-order mark (done at library load).
void TruncateLog();
// Appends one line (the same as the exported kvLog).
void Log(const std::wstring& message);
// The last line composed: time stamp, tab, message, line feed; empty before the first.
const std::wstring& LastLogLine();

}  // namespace kv
