#include "platform/net_socket.h"

#include <cstring>

namespace kv::platform {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// One part as strtoul with base 0 reads it: "0x" hex, a leading 0 octal, else decimal.
// Stops at the first character that is no digit of the base; `overflow` when the value
// passes 2^32 (every part limit lies below that).
const char* ReadPart(const char* p, uint64_t& value, bool& overflow) {
  int base = 10;
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
    base = 16;
    p += 2;
  } else if (p[0] == '0') {
    base = 8;
  }
  value = 0;
  overflow = false;
  for (; DigitValue(*p) < base; ++p) {
    value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(*p));
    if (value > 0xFFFFFFFFu) {
      overflow = true;
      value = 0xFFFFFFFFu;
    }
  }
  return p;
}

}  // namespace

// The classic inet_aton forms, read the same on every system: one to four parts ("a",
// "a.b", "a.b.c", "a.b.c.d"), the last filling the remaining bytes; each part decimal,
// octal or hex; anything after the address is allowed only after white space.
bool ParseIpv4(const char* text, uint32_t& address) {
  if (!text) return false;
  uint32_t bytes[3] = {};
  int parts = 0;
  uint64_t last = 0;
  const char* p = text;
  for (;;) {
    if (!IsDigit(*p)) return false;
    bool overflow = false;
    p = ReadPart(p, last, overflow);
    if (overflow) return false;
    if (*p != '.') break;
    if (parts == 3 || last > 0xFF) return false;
    bytes[parts++] = static_cast<uint32_t>(last);
    ++p;
  }
  if (*p != '\0' && !IsSpace(*p)) return false;
  static constexpr uint64_t kLastPartLimit[4] = {0xFFFFFFFFu, 0xFFFFFFu, 0xFFFFu, 0xFFu};
  if (last > kLastPartLimit[parts]) return false;
  uint32_t host = static_cast<uint32_t>(last);
  for (int i = 0; i < parts; ++i) host |= bytes[i] << (24 - 8 * i);
  // Network byte order: the first part's byte first in memory.
  const unsigned char ordered[4] = {static_cast<unsigned char>(host >> 24),
                                    static_cast<unsigned char>(host >> 16),
                                    static_cast<unsigned char>(host >> 8),
                                    static_cast<unsigned char>(host)};
  std::memcpy(&address, ordered, sizeof address);
  return true;
}

}  // namespace kv::platform
