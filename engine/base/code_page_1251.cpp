/*
 * Converts single characters both ways: ASCII and the main Cyrillic run by arithmetic, the rest
 * through kHigh. The way back searches kReverse, derived from kHigh at compile time, so an edit to
 * kHigh reaches both directions.
 */
#include "base/code_page_1251.h"

#include <algorithm>
#include <array>

namespace kv {

namespace {

// Bytes 0x80…0xBF; 0x00…0x7F are ASCII and 0xC0…0xFF are U+0410…U+044F in order.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

struct Reverse {
  char16_t character;
  unsigned char byte;
};

// kHigh by character, for a binary search: text is drawn through this every frame.
constexpr std::array<Reverse, 63> MakeReverse() {
  // One entry fewer than kHigh, for its single zero cell; giving that cell a character would write
  // past the end and stop compilation.
  std::array<Reverse, 63> table{};
  size_t n = 0;
  for (int i = 0; i < 64; ++i)
    if (kHigh[i] != 0) table[n++] = {kHigh[i], static_cast<unsigned char>(0x80 + i)};
  std::sort(table.begin(), table.end(),
            [](const Reverse& a, const Reverse& b) { return a.character < b.character; });
  return table;
}

constexpr std::array<Reverse, 63> kReverse = MakeReverse();

}  // namespace

char32_t Cp1251ToUnicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return U'\u0410' + (byte - 0xC0);
  return kHigh[byte - 0x80];
}

int UnicodeToCp1251(char32_t c) {
  // Byte 0x98 does not survive a round trip: it decodes to 0, which returns as byte 0.
  if (c < 0x80) return static_cast<int>(c);
  if (c >= U'\u0410' && c <= U'\u044F') return static_cast<int>(c - U'\u0410') + 0xC0;
  if (c > 0xFFFF) return -1;
  const auto it = std::lower_bound(
      kReverse.begin(), kReverse.end(), c,
      [](const Reverse& entry, char32_t wanted) { return entry.character < wanted; });
  // The search stops at the first entry not below c, so equality decides: U+0401 gives 0xA8, while
  // U+0400 lands on that same entry and gives -1.
  return it != kReverse.end() && it->character == c ? it->byte : -1;
}

}  // namespace kv
