// Renders an installed typeface, or a font file, into the engine's glyph sheet: 16 × 16
// square cells, the cell of byte b holding the code page 1251 character b in white with
// its coverage in alpha, plus each character's advance width in pixels.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kv::platform {

struct RasterisedFont {
  int cellSize = 0;
  int sheetSide = 0;              // 16 × cellSize
  std::vector<uint32_t> pixels;   // ARGB, sheetSide × sheetSide, row by row
  std::array<int, 256> widths{};  // advance of each byte's character; 0 where none
  // The file the face came from; where the system hands over a face's bytes instead
  // (Windows), the face's name.
  std::string faceFile;
  // RasteriseFamily only: the face's full name ("DejaVu Sans Bold"), and whether it
  // stands in for a family that is not installed.
  std::string faceName;
  bool substituted = false;
};

// `family` (UTF-8) is looked up as the system does it (fontconfig, GDI), which
// substitutes a similar face when it is missing; an empty name asks for its default
// face. Bold and italic take the family's own styles, synthesised from the regular
// face when it has none. Cells 0…31 stay empty. The cell size is not clamped here:
// 1…128 are accepted. False, with the reason in `error`, when no face could be
// rendered; true with `error` set when some glyphs could not be.
bool RasteriseFamily(const std::string& family, int cellSize, bool bold, bool italic,
                     RasterisedFont& out, std::string& error);
// The same from a font file (the first face in it); styles the face lacks are
// synthesised.
bool RasteriseFontFile(const std::string& path, int cellSize, bool bold, bool italic,
                       RasterisedFont& out, std::string& error);

}  // namespace kv::platform
