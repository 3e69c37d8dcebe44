// The scrambling of GUI description files, shared by the library's loader and the
// kvgui tool. A file stores every UTF-16 code unit of its text minus the file key
// (modulo 65536); the key is the sum of the key text's code units.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace kv {

// Used for nothing else: changing it makes every existing GUI file unreadable.
inline constexpr char16_t kGuiKeyText[] = u"Kivrel GUI";

uint16_t GuiFileKey();

// Wide characters as UTF-16 code units. Values in the surrogate range (a scrambled
// file carries them as encoded surrogates) stay single code units; characters beyond
// U+FFFF become surrogate pairs.
std::u16string ToCodeUnits(const wchar_t* text, size_t length);
// Back to wide characters, each code unit on its own (pairs are not joined), so that
// ToCodeUnits gives the same units again.
std::wstring FromCodeUnits(const std::u16string& units);

void Scramble(std::u16string& units);
void Unscramble(std::u16string& units);

// UTF-8 of the code units one by one: three bytes for a unit in the surrogate range,
// which the engine's text reader keeps as it is.
std::string CodeUnitsToUtf8(const std::u16string& units);

}  // namespace kv
