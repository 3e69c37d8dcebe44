// Small picture files written by the resource tests themselves: exact pixels in,
// so exact pixels can be expected out.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace restest {

using Bytes = std::vector<uint8_t>;

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutBe32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

inline uint32_t Crc32(const uint8_t* data, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A PNG with 8-bit RGBA pixels (given as ARGB), compressed with stored deflate blocks.
inline Bytes MakePng(int w, int h, const std::vector<uint32_t>& argb) {
  Bytes raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < w; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y * w + x)];
      raw.insert(raw.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                             static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
    }
  }
  Bytes z = {0x78, 0x01};
  size_t pos = 0;
  do {
    const size_t n = std::min<size_t>(raw.size() - pos, 65535);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    Put16(z, static_cast<uint32_t>(n));
    Put16(z, static_cast<uint32_t>(~n & 0xFFFF));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBe32(z, b << 16 | a);

  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&](const char* type, const Bytes& data) {
    PutBe32(png, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PutBe32(png, Crc32(body.data(), body.size()));
  };
  Bytes ihdr;
  PutBe32(ihdr, static_cast<uint32_t>(w));
  PutBe32(ihdr, static_cast<uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", ihdr);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}

// A bottom-up 24-bit BMP (opaque).
inline Bytes MakeBmp(int w, int h, const std::vector<uint32_t>& argb) {
  const uint32_t stride = static_cast<uint32_t>((w * 3 + 3) & ~3);
  Bytes b = {'B', 'M'};
  Put32(b, 54 + stride * static_cast<uint32_t>(h));
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(h));
  Put16(b, 1);
  Put16(b, 24);
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y * w + x)];
      b.insert(b.end(), {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                         static_cast<uint8_t>(p >> 16)});
    }
    for (uint32_t pad = static_cast<uint32_t>(w * 3); pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

// An uncompressed 32-bit TGA, stored top-down.
inline Bytes MakeTga(int w, int h, const std::vector<uint32_t>& argb) {
  Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(b, static_cast<uint32_t>(w));
  Put16(b, static_cast<uint32_t>(h));
  b.push_back(32);
  b.push_back(0x28);  // 8 alpha bits, top-left origin
  for (uint32_t p : argb)
    b.insert(b.end(), {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8),
                       static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 24)});
  return b;
}

// A DDS header (128 bytes) for a picture of w × h; `fourCc` 0 means uncompressed
// with the given bit count and masks.
inline Bytes DdsHeader(int w, int h, const char* fourCc, uint32_t bits = 0, uint32_t r = 0,
                       uint32_t g = 0, uint32_t bl = 0, uint32_t a = 0) {
  Bytes d = {'D', 'D', 'S', ' '};
  Put32(d, 124);
  Put32(d, 0x1007);  // caps, height, width, pixel format
  Put32(d, static_cast<uint32_t>(h));
  Put32(d, static_cast<uint32_t>(w));
  for (int i = 0; i < 3; ++i) Put32(d, 0);  // pitch, depth, mip count
  for (int i = 0; i < 11; ++i) Put32(d, 0);
  Put32(d, 32);
  if (fourCc) {
    Put32(d, 0x4);
    d.insert(d.end(), fourCc, fourCc + 4);
    for (int i = 0; i < 5; ++i) Put32(d, 0);
  } else {
    Put32(d, 0x40 | (a ? 0x1 : 0));
    Put32(d, 0);
    Put32(d, bits);
    Put32(d, r);
    Put32(d, g);
    Put32(d, bl);
    Put32(d, a);
  }
  Put32(d, 0x1000);
  for (int i = 0; i < 4; ++i) Put32(d, 0);
  return d;
}

inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One picture of an icon or cursor file: its directory fields and its bytes.
struct IconEntry {
  uint8_t width = 0, height = 0;    // 0 stands for 256
  uint16_t first = 1, second = 32;  // icon: planes, bits a pixel; cursor: the hot spot
  Bytes data;
};

// An .ico (type 1) or .cur (type 2) file: the directory, then each entry's data.
inline Bytes MakeIconFile(uint16_t type, const std::vector<IconEntry>& entries) {
  Bytes b;
  Put16(b, 0);
  Put16(b, type);
  Put16(b, static_cast<uint32_t>(entries.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
  for (const IconEntry& e : entries) {
    b.insert(b.end(), {e.width, e.height, 0, 0});
    Put16(b, e.first);
    Put16(b, e.second);
    Put32(b, static_cast<uint32_t>(e.data.size()));
    Put32(b, offset);
    offset += static_cast<uint32_t>(e.data.size());
  }
  for (const IconEntry& e : entries) b.insert(b.end(), e.data.begin(), e.data.end());
  return b;
}

// An icon's bitmap: the header (its height counts the mask rows too), the palette
// (0x00RRGGBB), then the colour rows and the mask rows, each given top-down as packed
// bytes and stored bottom-up, padded to 4 bytes.
inline Bytes MakeIconBitmap(int w, int h, int bits, const std::vector<uint32_t>& palette,
                            const std::vector<Bytes>& rows, const std::vector<Bytes>& mask) {
  Bytes b;
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(w));
  Put32(b, static_cast<uint32_t>(2 * h));
  Put16(b, 1);
  Put16(b, static_cast<uint32_t>(bits));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, static_cast<uint32_t>(palette.size()));
  Put32(b, 0);
  for (uint32_t colour : palette) Put32(b, colour);
  for (const std::vector<Bytes>* part : {&rows, &mask})
    for (auto row = part->rbegin(); row != part->rend(); ++row) {
      b.insert(b.end(), row->begin(), row->end());
      for (size_t pad = row->size(); pad % 4 != 0; ++pad) b.push_back(0);
    }
  return b;
}

}  // namespace restest
