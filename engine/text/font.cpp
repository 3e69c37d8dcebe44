#include "text/font.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/code_page_1251.h"
#include "base/global_order.h"
#include "base/log.h"
#include "platform/file_system.h"
#include "platform/image_decode.h"
#include "resources/registry.h"

namespace kv {

KV_STATE FontState g_font;

namespace {

constexpr size_t kMetricsBytes = 512;

// The sheet as a texture; null, logged as the registry logs a missing picture, when the
// file is missing or is no picture the engine reads.
platform::Texture* LoadSheet(const std::wstring& image) {
  const std::optional<FoundFile> found = LocateFile(image);
  platform::DecodedImage decoded;
  if (found) decoded = platform::DecodeImageFile(found->path);
  if (!decoded.decoded) {
    Log(L"Файл не найден: " + image);
    return nullptr;
  }
  return platform::CreateTexture(decoded.width, decoded.height, decoded.pixels.data());
}

// Whether the sheet holds 16 × 16 cells of that size (logged when it does not).
bool SheetHoldsCells(const std::wstring& image, const platform::Texture& sheet, int size) {
  if (size < 1) {
    Log(L"Размер шрифта " + std::to_wstring(size) + L" меньше 1.");
    return false;
  }
  const int64_t side = int64_t{16} * size;
  if (sheet.width >= side && sheet.height >= side) return true;
  Log(L"Лист шрифта " + image + L" (" + std::to_wstring(sheet.width) + L" × " +
      std::to_wstring(sheet.height) + L") меньше 16 × 16 клеток размера " +
      std::to_wstring(size) + L" (" + std::to_wstring(side) + L" × " + std::to_wstring(side) +
      L").");
  return false;
}

// Only the first 512 bytes are read, whatever the file's size; false (logged) when the
// file cannot be read.
bool LoadWidths(const std::wstring& metrics, std::array<int, 256>& widths) {
  const platform::RegularFile file(metrics);
  uint8_t bytes[kMetricsBytes];
  const long long got = file.IsOpen() ? file.ReadAt(0, bytes, sizeof bytes) : -1;
  if (got < 0) {
    Log(L"Файл не найден: " + metrics);
    return false;
  }
  ReadGlyphWidths(bytes, static_cast<size_t>(got), widths);
  return true;
}

}  // namespace

int GlyphIndex(wchar_t c) {
  // Negative values of a signed wchar_t come out far above the code page.
  const auto code = static_cast<char32_t>(c);
  if (code < 256) return static_cast<int>(code);
  const int byte = UnicodeToCp1251(code);
  return byte >= 0 ? byte : '?';
}

int GlyphWidth(int glyph) { return glyph >= 0 && glyph <= 255 ? g_font.widths[glyph] : 0; }

Rect GlyphSource(int glyph, int cellSize) {
  const int left = (glyph % 16) * cellSize, top = (glyph / 16) * cellSize;
  return Rect{left, top, left + cellSize, top + cellSize};
}

void MeasureGlyphInk() {
  g_font.ink.fill(Rect{});
  const platform::Texture* sheet = g_font.sheet;
  if (!sheet || g_font.cellSize <= 0) return;
  for (int g = 0; g < 256; ++g) {
    // Cells that start beyond the sheet stay blank (64-bit: any cell size is taken).
    const int64_t size = g_font.cellSize;
    if ((g % 16) * size >= sheet->width || (g / 16) * size >= sheet->height) continue;
    const Rect cell = GlyphSource(g, g_font.cellSize);
    const int right = std::min(cell.right, sheet->width);
    const int bottom = std::min(cell.bottom, sheet->height);
    Rect box{right, bottom, cell.left, cell.top};  // empty until a texel is inked
    for (int y = cell.top; y < bottom; ++y) {
      const uint32_t* row = sheet->pixels.data() + static_cast<size_t>(y) * sheet->width;
      for (int x = cell.left; x < right; ++x) {
        if ((row[x] >> 24) == 0) continue;
        box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
      }
    }
    if (box.right > box.left) g_font.ink[static_cast<size_t>(g)] = box;
  }
}

Rect VisiblePart(int glyph, const Rect& cell, float scale) {
  const Rect& ink = g_font.ink[static_cast<size_t>(glyph)];
  // At scale 1 text lies on whole pixels, so every pixel samples one texel only.
  if (scale == 1.0f || ink.right <= ink.left) return ink;
  return Rect{std::max(ink.left - 1, cell.left), std::max(ink.top - 1, cell.top),
              std::min(ink.right + 1, cell.right), std::min(ink.bottom + 1, cell.bottom)};
}

void ReadGlyphWidths(const uint8_t* bytes, size_t size, std::array<int, 256>& widths) {
  widths.fill(0);
  // A record counts once its first byte is there.
  const size_t records = ((size < kMetricsBytes ? size : kMetricsBytes) + 1) / 2;
  for (size_t i = 0; i < records; ++i) widths[i] = static_cast<int8_t>(bytes[2 * i]);
}

void TextIni(const std::wstring& image, const std::wstring& metrics, int size) {
  if (g_font.initialised) return;
  Log(L"Инициализация шрифтов...");
  const bool spriteMade = platform::CreateSpriteBatch();
  // Every mistake in the files is logged before the attempt fails; the record is
  // changed only by an attempt that succeeds, so a later one starts afresh.
  platform::Texture* sheet = LoadSheet(image);
  bool usable = sheet && SheetHoldsCells(image, *sheet, size);
  std::array<int, 256> widths{};
  usable = LoadWidths(metrics, widths) && usable;
  if (!spriteMade || !usable) {
    platform::DestroyTexture(sheet);
    Log(L"Ошибка инициализации шрифтов.");
    return;
  }
  g_font.sheet = sheet;
  g_font.imageWidth = sheet->width;
  g_font.imageHeight = sheet->height;
  g_font.cellSize = size;
  g_font.widths = widths;
  g_font.generated = false;
  MeasureGlyphInk();
  g_font.initialised = true;
  Log(L"Инициализация шрифтов выполнена.");
}

}  // namespace kv
