// The plain text of a GUI file as UTF-16 code units, the way the engine's loader sees
// it: where a unit stands and how to show units again as UTF-8.
#pragma once
#include <cstddef>
#include <string>

namespace kvgui {

// The line of the unit at `index`, counted from 1.
size_t LineOf(const std::u16string& plain, size_t index);

// UTF-8 of the code units, pairs joined into their character; a lone surrogate keeps
// its own three-byte form, so that packing the output again gives the same units.
std::string UnitsToUtf8(const std::u16string& units);

}  // namespace kvgui
