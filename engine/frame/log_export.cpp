// kvLog: a program's own lines in the engine's log.
#include "base/log.h"
#include "kivrel.h"

void kvLog(wchar_t* message) { kv::Log(message ? std::wstring(message) : std::wstring()); }
