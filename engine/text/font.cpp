#include "text/font.h"

#include <optional>
#include <vector>

#include "base/global_order.h"
#include "base/log.h"
#include "platform/image_decode.h"
#include "platform/file_system.h"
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

void ReadGlyphWidths(const uint8_t* bytes, size_t size, std::array<int, 256>& widths) {
  widths.fill(0);
  // A record counts once its first byte is there.
  const size_t records = ((size < kMetricsBytes ? size : kMetricsBytes) + 1) / 2;
  for (size_t i = 0; i < records; ++i) widths[i] = static_cast<int8_t>(bytes[2 * i]);
}

void TextIni(const std::wstring& image, const std::wstring& metrics, int size) {
  if (g_font.initialised) return;
  Log(L"Инициализация шрифтов...");
  g_font.cellSize = size;
  const bool spriteMade = platform::CreateSpriteBatch();
  // A later attempt starts afresh rather than stacking sheets.
  if (g_font.sheet) {
    platform::DestroyTexture(g_font.sheet);
    g_font.sheet = nullptr;
  }
  g_font.generated = false;
  LoadSheet(image);
  LoadWidths(metrics);
  if (spriteMade) {
    g_font.initialised = true;
    Log(L"Инициализация шрифтов выполнена.");
  } else {
    Log(L"Ошибка инициализации шрифтов.");
  }
}

}  // namespace kv
