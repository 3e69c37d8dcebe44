// What the engine would make of each record of a plain GUI text, where that is not
// what the writer most likely meant: cut fields, numbers that are no numbers, records
// that run on, missing fields and parents that cannot be found.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace kvgui {

struct GuiWarning {
  size_t line = 0;      // from 1
  std::string message;  // UTF-8, without the file name and line
};

// In the order of the text; records with no problem give nothing.
std::vector<GuiWarning> CheckGuiText(const std::u16string& plain);

}  // namespace kvgui
