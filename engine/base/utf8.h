// UTF-8 and the engine's wide texts: what the log writes, what text files and the
// operating system speak.
#pragma once
#include <cstddef>
#include <string>

namespace kv {

std::string ToUtf8(const std::wstring& text);
std::string ToUtf8(const wchar_t* text);  // null gives ""
// Strict: overlong forms, values beyond U+10FFFF and broken or cut-off sequences
// become U+FFFD; encoded surrogates are kept.
std::wstring FromUtf8(const std::string& text);
// One character, as a surrogate pair where wchar_t is 16 bits wide.
void AppendCodePoint(std::wstring& out, char32_t c);
// The code units of the character that starts at `p` (not at its end): 2 for a
// surrogate pair where wchar_t is 16 bits wide (Windows), else 1.
inline size_t CharacterUnits(const wchar_t* p) {
  if constexpr (sizeof(wchar_t) == 2)
    return p[0] >= 0xD800 && p[0] <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF ? 2 : 1;
  return 1;
}

}  // namespace kv
