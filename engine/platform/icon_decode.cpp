#include "platform/icon_decode.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/byte_readers.h"
#include "base/file_name.h"
#include "platform/file_system.h"

namespace kv::platform {

namespace {

// Far more than any icon file of 256-pixel pictures needs.
constexpr size_t kMaxIconFile = size_t{16} << 20;
constexpr size_t kDirectoryHeader = 6, kDirectoryEntry = 16;
// BITMAPINFOHEADER; the later header versions only add fields after it.
constexpr uint32_t kInfoHeader = 40;
constexpr uint32_t kMaxPalette = 256;

struct Entry {
  uint32_t width = 0, height = 0;  // 0 in the directory stands for 256
  uint16_t first = 0, second = 0;  // icon: planes, bits a pixel; cursor: the hot spot
  uint32_t bytes = 0, offset = 0;
};

// The directory's entries; false when the bytes are no icon or cursor file.
bool ReadDirectory(const uint8_t* d, size_t n, bool& cursor, std::vector<Entry>& entries) {
  if (n < kDirectoryHeader || Le16(d) != 0) return false;
  const uint16_t type = Le16(d + 2), count = Le16(d + 4);
  if ((type != 1 && type != 2) || count == 0 ||
      (n - kDirectoryHeader) / kDirectoryEntry < count)
    return false;
  cursor = type == 2;
  entries.clear();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = d + kDirectoryHeader + i * kDirectoryEntry;
    entries.push_back({e[0] == 0 ? 256u : e[0], e[1] == 0 ? 256u : e[1], Le16(e + 4),
                       Le16(e + 6), Le32(e + 8), Le32(e + 12)});
  }
  return true;
}

// The largest picture, of equal ones the deepest (a cursor's entries name no depth),
// the first of equal ones.
const Entry& ChooseEntry(const std::vector<Entry>& entries, bool cursor) {
  const Entry* best = &entries.front();
  auto rank = [cursor](const Entry& e) {
    return uint64_t{e.width} * e.height * 65536 + (cursor ? 0 : e.second);
  };
  for (const Entry& e : entries)
    if (rank(e) > rank(*best)) best = &e;
  return *best;
}

// Value `x` of a row of 1-, 4- or 8-bit values, the first in the high bits.
uint32_t PackedValue(const uint8_t* row, size_t x, unsigned bits) {
  const size_t bit = x * bits;
  return (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

// An entry's bitmap: a BITMAPINFOHEADER whose height counts the colour rows and the
// mask rows together, the palette, the colour rows, then the 1-bit mask rows (a set
// bit is transparent), all bottom-up and padded to 4 bytes.
bool DecodeBitmap(const uint8_t* d, size_t n, DecodedImage& image) {
  if (n < kInfoHeader) return false;
  const uint32_t headerSize = Le32(d);
  const int64_t width = static_cast<int32_t>(Le32(d + 4));
  const int64_t doubled = static_cast<int32_t>(Le32(d + 8));
  const unsigned bits = Le16(d + 14);
  const uint32_t compression = Le32(d + 16), used = Le32(d + 32);
  if (headerSize < kInfoHeader || headerSize > n || width <= 0 || doubled < 2) return false;
  const int64_t height = doubled / 2;
  if (width > INT32_MAX || height > INT32_MAX) return false;
  image.hasSize = true;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  // Refused before anything is allocated for the picture.
  if (width > kMaxIconSide || height > kMaxIconSide) return false;
  if (compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
    return false;
  if (used > kMaxPalette || (bits <= 8 && used > (1u << bits))) return false;
  const size_t colours = bits <= 8 && used == 0 ? size_t{1} << bits : used;
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  const size_t colourStride = (w * bits + 31) / 32 * 4, maskStride = (w + 31) / 32 * 4;
  const size_t palette = headerSize, rows = palette + 4 * colours;
  if (rows > n || (n - rows) / colourStride < h) return false;  // the rows are in the file
  const size_t mask = rows + colourStride * h;
  const bool hasMask = (n - mask) / maskStride >= h;  // some writers leave it out

  image.pixels.resize(w * h);
  bool anyAlpha = false;
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* row = d + rows + (h - 1 - y) * colourStride;
    uint32_t* out = image.pixels.data() + y * w;
    for (size_t x = 0; x < w; ++x) {
      if (bits == 32) {
        out[x] = Le32(row + 4 * x);  // B, G, R, A
        anyAlpha = anyAlpha || (out[x] >> 24) != 0;
      } else if (bits == 24) {
        out[x] = uint32_t{row[3 * x + 2]} << 16 | uint32_t{row[3 * x + 1]} << 8 | row[3 * x];
      } else {
        const uint32_t index = PackedValue(row, x, bits);
        out[x] = index < colours ? Le32(d + palette + 4 * index) & 0x00FFFFFFu : 0;
      }
    }
  }
  // A picture with an alpha channel is its own mask; otherwise the mask decides.
  if (bits == 32 && anyAlpha) return true;
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* row = hasMask ? d + mask + (h - 1 - y) * maskStride : nullptr;
    uint32_t* out = image.pixels.data() + y * w;
    for (size_t x = 0; x < w; ++x) {
      const bool transparent = row && PackedValue(row, x, 1) != 0;
      out[x] = transparent ? out[x] & 0x00FFFFFFu : out[x] | 0xFF000000u;
    }
  }
  return true;
}

bool IsPng(const uint8_t* d, size_t n) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return n >= 8 && std::memcmp(d, kSignature, 8) == 0;
}

}  // namespace

IconImage DecodeIcon(const uint8_t* data, size_t size, const std::wstring& nameHint) {
  IconImage icon;
  if (!data || size == 0) return icon;
  bool cursor = false;
  std::vector<Entry> entries;
  if (!ReadDirectory(data, size, cursor, entries)) {
    icon.image = DecodeImage(data, size, nameHint, kMaxIconSide);
    return icon;
  }
  const Entry& entry = ChooseEntry(entries, cursor);
  if (entry.offset >= size) return icon;
  const uint8_t* picture = data + entry.offset;
  // A size that runs past the end is cut to the file; the rows must still be in it.
  const size_t length = std::min<size_t>(entry.bytes, size - entry.offset);
  if (IsPng(picture, length)) {
    icon.image = DecodeImage(picture, length, L"", kMaxIconSide);
  } else {
    icon.image.decoded = DecodeBitmap(picture, length, icon.image);
    if (!icon.image.decoded) icon.image.pixels.clear();
  }
  if (icon.image.decoded && cursor) {
    icon.hotX = std::min<int>(entry.first, icon.image.width - 1);
    icon.hotY = std::min<int>(entry.second, icon.image.height - 1);
  }
  return icon;
}

IconImage DecodeIconFile(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, kMaxIconFile)) return IconImage{};
  return DecodeIcon(bytes.data(), bytes.size(), FileNamePart(path));
}

}  // namespace kv::platform
