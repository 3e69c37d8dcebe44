// Code page 1251, the Windows Cyrillic code page the engine's glyph sheets are laid out
// in: cell b of a sheet holds the character of byte b.
#pragma once

namespace kv {

// The Unicode character of a byte; 0 for the one unassigned byte (0x98).
char32_t Cp1251ToUnicode(unsigned char byte);
// The byte of a character; -1 when the code page does not hold it.
int UnicodeToCp1251(char32_t c);

}  // namespace kv
