// The engine's one bitmap font: a glyph sheet of 16 × 16 square cells and the advance
// width of each glyph. TextIni fills it from files, TextGen from an installed
// typeface; the first to succeed sets `initialised` and keeps the font for the run.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/rect.h"
#include "platform/graphics_device.h"

namespace kv {

struct FontState {
  int imageWidth = 0, imageHeight = 0;  // of the sheet file (TextIni only)
  platform::Texture* sheet = nullptr;   // set whenever `initialised` is
  bool generated = false;               // the sheet was rendered by TextGen
  std::array<int, 256> widths{};        // pixels at scale 1; unread records stay 0
  // The box of each glyph's inked texels on the sheet; empty for a blank cell.
  std::array<Rect, 256> ink{};
  int cellSize = 0;
  bool initialised = false;
};

extern FontState g_font;

// The glyph of a character, always 0…255: codes below 256 are their own glyph (programs
// rely on it), any other character the cell code page 1251 gives it (А…я 192…255,
// ё 184), and a character the code page does not hold the cell of '?'.
int GlyphIndex(wchar_t c);
// Width of a glyph index; 0 for indexes outside the table.
int GlyphWidth(int glyph);
// The glyph's cell on the sheet.
Rect GlyphSource(int glyph, int cellSize);

// Finds each cell's ink on the current sheet (`ink`); call whenever the sheet or the
// cell size changes.
void MeasureGlyphInk();
// The part of a glyph's cell (`cell`, its GlyphSource) that can show anything when
// drawn at `scale`: its ink, and at any scale but 1 (where filtering reaches into
// neighbouring texels) one texel more around it within the cell.
Rect VisiblePart(int glyph, const Rect& cell, float scale);

// The metrics file: 256 two-byte records, the first byte of each a signed width.
// Widths of records the bytes do not reach are 0.
void ReadGlyphWidths(const uint8_t* bytes, size_t size, std::array<int, 256>& widths);

// The sheet is searched for below the current folder, the metrics file is opened by
// its name as given. A missing or unreadable file, or a sheet too small for 16 × 16
// cells of `size` pixels, fails (logged) and leaves the font as it was.
void TextIni(const std::wstring& image, const std::wstring& metrics, int size);

}  // namespace kv
