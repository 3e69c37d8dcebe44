/*
 * Finds positions in a text of UTF-16 units and turns such units into UTF-8, leaving the input
 * unchanged.
 */
#include "plain_text.h"

#include "base/utf8.h"
#include "gui/gui_file_key.h"

namespace kvgui {

// A line feed belongs to the line it ends; an index past the end gives the line where the text
// stops.
size_t LineOf(const std::u16string& plain, size_t index) {
  size_t line = 1;
  for (size_t i = 0; i < index && i < plain.size(); ++i)
    if (plain[i] == u'\n') ++line;
  return line;
}

std::string UnitsToUtf8(const std::u16string& units) {
  std::string out;
  out.reserve(units.size() * 3);
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      std::wstring character;
      // For example, D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      kv::AppendCodePoint(character, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                         (static_cast<char32_t>(units[i + 1]) - 0xDC00));
      out += kv::ToUtf8(character);
      ++i;
    } else {
      out += kv::CodeUnitsToUtf8(std::u16string(1, u));
    }
  }
  return out;
}

}  // namespace kvgui
