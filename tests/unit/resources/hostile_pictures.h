// Tiny files whose headers ask a picture decoder for gigabytes, or that only some
// decoder the engine does not list would read. Shared by the unit tests and the fuzzers'
// seed corpus.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "resource_files.h"

namespace restest {

struct NamedBytes {
  std::string name;  // the file name the picture arrives under
  Bytes bytes;
};

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline Bytes Padded(Bytes b, size_t size) {
  b.resize(size, 0);
  return b;
}

// A PNG of w × h (8-bit RGBA) whose data ends after one byte of its first row: enough
// for a decoder to set up the whole picture.
inline Bytes PngHeader(uint32_t w, uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  PutBe32(b, w);
  PutBe32(b, h);
  b.insert(b.end(), {8, 6, 0, 0, 0});
  PutBe32(b, Crc32(b.data() + 12, 17));
  const size_t idat = b.size() + 4;
  b.insert(b.end(), {0, 0, 0, 12, 'I', 'D', 'A', 'T',  // one stored deflate block: a zero byte
                     0x78, 0x01, 0x01, 0x01, 0x00, 0xFE, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x01});
  PutBe32(b, Crc32(b.data() + idat, 16));
  return b;
}

// SOI, a progressive frame of w × h with `components` components, and the first scan.
inline Bytes ProgressiveJpegHeader(uint16_t w, uint16_t h, uint8_t components) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xC2};
  const uint16_t length = static_cast<uint16_t>(8 + 3 * components);
  b.insert(b.end(), {static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length), 8,
                     static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h),
                     static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w), components});
  for (uint8_t c = 1; c <= components; ++c) b.insert(b.end(), {c, 0x11, 0});
  b.insert(b.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0, 0});
  return Padded(b, b.size() + 16);
}

// A BMP file header and an info header of the given size field (32-bit pixels).
inline Bytes BmpHeader(uint32_t headerSize, uint32_t w, uint32_t h, size_t total) {
  Bytes b = {'B', 'M'};
  Put32(b, static_cast<uint32_t>(total));
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, headerSize);
  Put32(b, w);
  Put32(b, h);
  Put16(b, 1);
  Put16(b, 32);
  return Padded(b, total);
}

// A GIF whose screen is 1 × 1 but whose first frame is 65535 × 65535.
inline Bytes HugeFrameGif() {
  Bytes b = Text("GIF89a");
  b.insert(b.end(), {1, 0, 1, 0, 0, 0, 0});
  b.insert(b.end(), {0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x4C, 0x01, 0});
  return Padded(b, 36);
}

// Each of these must be refused without a large allocation.
inline std::vector<NamedBytes> HostilePictures() {
  return {
      // formats the engine does not list, named like ones it does
      {"huge.png", Padded(Text("P6\n50000 50000\n255\n"), 28)},
      {".png", Text("/* XPM */\n\"1 1 1 99\",\n")},
      {"frame.png", HugeFrameGif()},
      // a BMP header size with its top bit set
      {"signed.bmp", BmpHeader(0x80000028u, 30000, 30000, 31)},
      // listed formats whose size is beyond the limits
      {"wide.png", PngHeader(16385, 1)},
      {"pixels.png", PngHeader(8192, 8193)},
      {"big.bmp", BmpHeader(40, 16384, 16384, 54)},
      {"bottomup.bmp", BmpHeader(40, 9000, static_cast<uint32_t>(-9000), 54)},
      {"wide.tga", Padded({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1, 0, 32, 0x28}, 30)},
      {"dxt.dds", DdsHeader(16385, 4, "DXT1")},
      // within the pixel limit, but four components of coefficients exceed the decode's
      {"cmyk.jpg", ProgressiveJpegHeader(8192, 8192, 4)},
  };
}

// A cursor of one entry whose bitmap header claims w × h 32-bit pixels and holds the
// first `rows` rows of them.
inline Bytes CursorClaiming(uint32_t w, uint32_t h, uint32_t rows) {
  Bytes bitmap;
  Put32(bitmap, 40);
  Put32(bitmap, w);
  Put32(bitmap, 2 * h);
  Put16(bitmap, 1);
  Put16(bitmap, 32);
  bitmap.resize(40 + size_t{w} * 4 * rows, 0);
  return MakeIconFile(2, {{32, 32, 0, 0, bitmap}});
}

// Icon and cursor files that must be refused without a large allocation: headers that
// ask for gigabytes, pictures cut short, directories that point nowhere.
inline std::vector<NamedBytes> HostileIcons() {
  Bytes depth16 = CursorClaiming(2, 2, 2);
  depth16[22 + 14] = 16;  // a depth icons do not have
  Bytes past = MakeIconFile(1, {{16, 16, 1, 32, Bytes(10, 0)}});
  past[21] = 0x40;        // its data lies far past the end
  Bytes count = CursorClaiming(2, 2, 2);
  count[4] = 0xFF;        // 255 entries in a directory of one
  return {
      {"huge.cur", CursorClaiming(30000, 30000, 0)},  // 62 bytes asking for 3.4 GB
      {"wide.cur", CursorClaiming(257, 1, 1)},        // wider than an icon can be
      {"short.cur", CursorClaiming(16, 16, 15)},      // a row is missing
      {"negative.cur", CursorClaiming(0xFFFFFFF0u, 16, 0)},
      {"depth.cur", depth16},
      {"past.ico", past},
      {"count.ico", count},
      {"png.ico", MakeIconFile(1, {{0, 0, 1, 32, PngHeader(20000, 20000)}})},
      {"pngwide.ico", MakeIconFile(1, {{0, 0, 1, 32, PngHeader(257, 1)}})},
      {"empty.ico", MakeIconFile(1, {{16, 16, 1, 32, {}}})},
  };
}

}  // namespace restest
