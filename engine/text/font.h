// The engine's one bitmap font: a glyph sheet of 16 × 16 square cells and the advance
// width of each glyph. TextIni fills it from files, TextGen from an installed
// typeface; the first to succeed sets `initialised` and keeps the font for the run.
#pragma once
#include <array>

#include "platform/graphics_device.h"

namespace kv {

struct FontState {
  int imageWidth = 0, imageHeight = 0;  // of the sheet file (TextIni only)
  platform::Texture* sheet = nullptr;   // null: text is laid out but nothing shows
  bool generated = false;               // the sheet was rendered by TextGen
  std::array<int, 256> widths{};        // pixels at scale 1; unread records stay 0
  int cellSize = 0;
  bool initialised = false;
};

extern FontState g_font;

// The glyph of a character: codes below 256 are their own glyph, codes from 256 on
// move down by 848, so that Cyrillic А…я land on 192…255 as in code page 1251.
int GlyphIndex(wchar_t c);

}  // namespace kv
