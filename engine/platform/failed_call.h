// The platform layer's one way of logging a call into SDL or the system that failed
// and that the engine survives: one line per call and run, so a fault shows in the
// log before it shows as a blank screen, without flooding it every frame.
#pragma once
#include <string>

namespace kv::platform {

// "<area>: <call> failed: <SDL's message>", the first time `call` fails in `area`.
void LogFailedSdlCall(const char* area, const char* call);
// "<area>: <call> failed: <the system's message for errno `error`>", once likewise.
void LogFailedSystemCall(const char* area, const char* call, int error);
// `line` the first time `key` is reported; nothing on later reports of that key.
// Safe from any thread.
void LogOnce(const std::string& key, const std::wstring& line);

}  // namespace kv::platform
