#include "text/font.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/global_order.h"
#include "base/log.h"
#include "platform/failed_call.h"
#include "platform/file_system.h"
#include "platform/image_decode.h"
#include "resources/registry.h"

namespace kv {

KV_STATE FontState g_font;

namespace {

constexpr size_t kMetricsBytes = 512;
// Only the first 512 bytes count; anything this large is not a metrics file.
constexpr size_t kMaxMetricsFile = size_t{1} << 20;

// A missing or unreadable sheet is no failure: text is still laid out, unseen.
void LoadSheet(const std::wstring& image) {
  const std::optional<FoundFile> found = LocateFile(image);
  if (!found) return;
  const platform::DecodedImage decoded = platform::DecodeImageFile(found->path);
  if (decoded.hasSize) {
    g_font.imageWidth = decoded.width;
    g_font.imageHeight = decoded.height;
  }
  if (decoded.decoded)
    g_font.sheet = platform::CreateTexture(decoded.width, decoded.height, decoded.pixels.data());
}

void LoadWidths(const std::wstring& metrics) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(metrics, bytes, kMaxMetricsFile)) bytes.clear();
  ReadGlyphWidths(bytes.data(), bytes.size(), g_font.widths);
}

}  // namespace

int GlyphIndex(wchar_t c) {
  const long long code = static_cast<long long>(c);
  return static_cast<int>(code < 256 ? code : code - 848);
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
  // No sheet the engine reads is wider than kMaxImageSide, so a larger cell shows
  // nothing more; capped, the sheet's cell arithmetic stays within an int.
  g_font.cellSize = std::clamp(size, 0, platform::kMaxImageSide);
  if (g_font.cellSize != size)
    platform::LogOnce("text:cell-size", L"Размер шрифта " + std::to_wstring(size) + L" вне 0…" +
                                            std::to_wstring(platform::kMaxImageSide) +
                                            L": взято " + std::to_wstring(g_font.cellSize) + L".");
  const bool spriteMade = platform::CreateSpriteBatch();
  // A later attempt starts afresh rather than stacking sheets.
  if (g_font.sheet) {
    platform::DestroyTexture(g_font.sheet);
    g_font.sheet = nullptr;
  }
  g_font.generated = false;
  LoadSheet(image);
  MeasureGlyphInk();
  LoadWidths(metrics);
  if (spriteMade) {
    g_font.initialised = true;
    Log(L"Инициализация шрифтов выполнена.");
  } else {
    Log(L"Ошибка инициализации шрифтов.");
  }
}

}  // namespace kv
