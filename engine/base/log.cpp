#include "base/log.h"

#include <cstdio>

#include "base/utf8.h"

#include "base/global_order.h"

namespace kv {

namespace {

constexpr const char* kLogFile = "kivrel.log";
constexpr unsigned char kBom[3] = {0xEF, 0xBB, 0xBF};

struct LogState {
  LogClock clock = nullptr;  // handed over at load, before the first line
  LogTime stamp{};
  std::wstring line;  // grows to fit any message, so nothing is ever cut or overrun
};

KV_STATE LogState g_log;

// The bytes of the line on disk: UTF-8, with the line feed stored as CR LF.
std::string DiskBytes(const std::wstring& line) {
  std::string utf8 = ToUtf8(line);
  std::string out;
  out.reserve(utf8.size() + 8);
  for (char c : utf8) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace

void SetLogClock(LogClock clock) { g_log.clock = clock; }

void TruncateLog() {
  if (std::FILE* f = std::fopen(kLogFile, "wb")) {
    std::fwrite(kBom, 1, sizeof kBom, f);
    std::fclose(f);
  }
}

void Log(const std::wstring& message) {
  g_log.stamp = g_log.clock ? g_log.clock() : LogTime{};
  std::wstring& line = g_log.line;
  line.clear();
  line += std::to_wstring(g_log.stamp.month);
  line += L'/';
  line += std::to_wstring(g_log.stamp.day);
  line += L' ';
  line += std::to_wstring(g_log.stamp.hour);
  line += L':';
  line += std::to_wstring(g_log.stamp.minute);
  line += L':';
  line += std::to_wstring(g_log.stamp.second);
  line += L'\t';
  line += message;
  line += L'\n';
  std::FILE* f = std::fopen(kLogFile, "ab");
  if (!f) return;  // a read-only folder: the line still stands in the buffer
  // A log emptied by someone else gets its byte-order mark back.
  if (std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == 0) std::fwrite(kBom, 1, sizeof kBom, f);
  const std::string bytes = DiskBytes(line);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

const std::wstring& LastLogLine() { return g_log.line; }

}  // namespace kv
