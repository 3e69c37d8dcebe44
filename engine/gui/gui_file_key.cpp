/*
 * Shifts UTF-16 code units by one 16-bit key, and converts units to and from wide text and to
 * UTF-8. Scramble subtracts the key and Unscramble adds it, both in place, so either one undoes
 * the other.
 */
#include "gui/gui_file_key.h"

namespace kv {

uint16_t GuiFileKey() {
  uint16_t key = 0;
  for (const char16_t* c = kGuiKeyText; *c; ++c) key = static_cast<uint16_t>(key + *c);
  return key;
}

std::u16string ToCodeUnits(const wchar_t* text, size_t length) {
  std::u16string units;
  units.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const auto c = static_cast<uint32_t>(text[i]);
    // U+1F600, for example, leaves 0xF600 after the subtraction and becomes the pair 0xD83D,
    // 0xDE00.
    if (c > 0xFFFF && c <= 0x10FFFF) {
      units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else if (c > 0x10FFFF) {
      units.push_back(u'\uFFFD');
    } else {
      units.push_back(static_cast<char16_t>(c));
    }
  }
  return units;
}

std::wstring FromCodeUnits(const std::u16string& units) {
  return std::wstring(units.begin(), units.end());
}

void Scramble(std::u16string& units) {
  const uint16_t key = GuiFileKey();
  // The cast wraps modulo 65536, so a unit smaller than the key still comes back intact from
  // Unscramble.
  for (char16_t& u : units) u = static_cast<char16_t>(u - key);
}

void Unscramble(std::u16string& units) {
  const uint16_t key = GuiFileKey();
  for (char16_t& u : units) u = static_cast<char16_t>(u + key);
}

std::string CodeUnitsToUtf8(const std::u16string& units) {
  std::string out;
  // Three bytes is the most one unit can take, so the string never regrows in the loop.
  out.reserve(units.size() * 3);
  for (const char16_t unit : units) {
    const auto u = static_cast<uint32_t>(unit);
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      // Surrogates come through here singly: 0xD83D gives the bytes ED A0 BD.
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

}  // namespace kv
