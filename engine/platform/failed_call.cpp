/*
 * Turns failed calls into log lines without repeats: both wrappers build a key and a message, and
 * LogOnce drops keys it has already seen.
 */
#include "platform/failed_call.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <set>

#include "base/global_order.h"
#include "base/log.h"
#include "base/utf8.h"

namespace kv::platform {

namespace {

struct ReportedCalls {
  std::mutex lock;
  std::set<std::string> keys;
};
KV_STATE ReportedCalls g_reported;

}  // namespace

void LogOnce(const std::string& key, const std::wstring& line) {
  {
    std::lock_guard<std::mutex> hold(g_reported.lock);
    if (!g_reported.keys.insert(key).second) return;
  }
  // Runs after the lock is released, so writing the line does not hold up other threads' reports.
  Log(line);
}

void LogFailedSdlCall(const char* area, const char* call) {
  // The key leaves out the error text, so the same call failing later for another reason stays
  // silent.
  LogOnce(std::string(area) + '\n' + call,
          FromUtf8(area) + L": " + FromUtf8(call) + L" failed: " + FromUtf8(SDL_GetError()));
}

void LogFailedSystemCall(const char* area, const char* call, int error) {
  // The message is built before the key is checked, so repeats still pay for it.
  LogOnce(std::string(area) + '\n' + call,
          FromUtf8(area) + L": " + FromUtf8(call) + L" failed: " + FromUtf8(std::strerror(error)));
}

}  // namespace kv::platform
