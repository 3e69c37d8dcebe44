// TextGen: the font record filled from an installed typeface instead of files.
#include "base/log.h"
#include "base/utf8.h"
#include "kivrel.h"
#include "platform/font_rasteriser.h"
#include "platform/graphics_device.h"
#include "text/font.h"

namespace kv {

namespace {

constexpr int kLargestGeneratedCell = 32;
constexpr int kGeneratedSpaceWidth = 10;

void GenerateFont(const wchar_t* family, int size, bool bold, bool italic) {
  if (g_font.initialised) return;
  if (size > kLargestGeneratedCell) size = kLargestGeneratedCell;
  Log(L"Генерация шрифтов...");
  g_font.cellSize = size;
  // A null family is the empty name: fontconfig's default face.
  platform::RasterisedFont font;
  std::string problem;
  const bool rendered = size > 0 && platform::RasteriseFamily(ToUtf8(family), size, bold,
                                                              italic, font, problem);
  if (size <= 0) problem = "no glyph sheet for a cell size of " + std::to_string(size);
  if (!problem.empty()) Log(L"TextGen: " + FromUtf8(problem));
  if (!rendered) {
    Log(L"Ошибка генерации шрифтов.");
    return;
  }
  g_font.widths = font.widths;
  g_font.widths[' '] = kGeneratedSpaceWidth;
  platform::Texture* sheet =
      platform::CreateTexture(font.sheetSide, font.sheetSide, font.pixels.data());
  if (!sheet) {
    Log(L"Ошибка генерации шрифтов.");
    return;
  }
  // The texture keeps its CPU copy, so the sheet outlives device resets. A failed
  // TextIni leaves no sheet behind.
  g_font.sheet = sheet;
  MeasureGlyphInk();
  g_font.generated = true;
  g_font.initialised = true;
  Log(L"Генерация шрифтов и инициализация подсистемы выполнена.");
}

}  // namespace
}  // namespace kv

void TextGen(wchar_t* family, int size, bool bold, bool italic) {
  kv::GenerateFont(family, size, bold, italic);
}
