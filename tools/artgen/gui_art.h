// guidemo's pictures for artgen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The picture called name (btn, btn_hover, btn_press: the 200 × 60 button normal,
// under the cursor and pressed; panel1, panel2: the 400 × 400 panels) as ARGB pixels
// row by row, its size in width and height; empty for any other name.
std::vector<uint32_t> DrawGuiPicture(const std::string& name, int& width, int& height);
