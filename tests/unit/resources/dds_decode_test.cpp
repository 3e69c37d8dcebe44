// The DDS decoder, on hand-made blocks whose pixels are known exactly.
#include <gtest/gtest.h>

#include "platform/dds_decode.h"
#include "resource_files.h"

namespace {

using restest::Bytes;
using restest::DdsHeader;
using restest::Put16;
using restest::Put32;

constexpr uint16_t kRed565 = 0xF800, kBlue565 = 0x001F;

// Colour block: c0, c1 and the 2-bit index of every pixel (row by row).
Bytes ColourBlock(uint16_t c0, uint16_t c1, const std::vector<int>& indices) {
  Bytes b;
  Put16(b, c0);
  Put16(b, c1);
  uint32_t bits = 0;
  for (size_t i = 0; i < 16; ++i) bits |= static_cast<uint32_t>(indices[i % indices.size()]) << (2 * i);
  Put32(b, bits);
  return b;
}

bool Decode(const Bytes& file, int& w, int& h, std::vector<uint32_t>& argb) {
  return kv::platform::DecodeDds(file.data(), file.size(), 16384, w, h, argb);
}

TEST(DdsDecode, Dxt1FourColourAndOneBitAlphaModes) {
  struct Case {
    uint16_t c0, c1;
    std::vector<uint32_t> expected;  // indices 0, 1, 2, 3
  };
  const Case cases[] = {
      // c0 > c1: two thirds between the end points.
      {kRed565, kBlue565, {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
      // c0 <= c1: the midpoint, and index 3 is transparent black.
      {kBlue565, kRed565, {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}},
  };
  for (const Case& c : cases) {
    const Bytes file = restest::Concat(DdsHeader(4, 4, "DXT1"), ColourBlock(c.c0, c.c1, {0, 1, 2, 3}));
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    ASSERT_TRUE(Decode(file, w, h, argb));
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 4);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(argb[static_cast<size_t>(i)], c.expected[static_cast<size_t>(i % 4)]) << i;
  }
}

TEST(DdsDecode, Dxt3ExplicitAndDxt5InterpolatedAlpha) {
  // DXT3: 4-bit alpha per pixel, 0x0..0xF across the block.
  Bytes alpha3;
  for (int i = 0; i < 8; ++i) alpha3.push_back(static_cast<uint8_t>((2 * i) | (2 * i + 1) << 4));
  Bytes dxt3 = restest::Concat(DdsHeader(4, 4, "DXT3"), alpha3);
  dxt3 = restest::Concat(dxt3, ColourBlock(kRed565, kRed565, {0}));
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
  ASSERT_TRUE(Decode(dxt3, w, h, argb));
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(argb[i], (i * 17) << 24 | 0xFF0000u) << i;

  // DXT5: eight alphas between 255 and 0 (a0 > a1), and the 6-alpha mode with 0 and 255.
  struct Case {
    uint8_t a0, a1;
    uint32_t expected[8];
  };
  const Case cases[] = {{255, 0, {255, 0, 219, 182, 146, 109, 73, 36}},
                        {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}}};
  for (const Case& c : cases) {
    Bytes block = {c.a0, c.a1};
    uint64_t bits = 0;
    for (uint64_t i = 0; i < 16; ++i) bits |= (i % 8) << (3 * i);
    for (int k = 0; k < 6; ++k) block.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    Bytes dxt5 = restest::Concat(DdsHeader(4, 4, "DXT5"), block);
    dxt5 = restest::Concat(dxt5, ColourBlock(kBlue565, kBlue565, {0}));
    ASSERT_TRUE(Decode(dxt5, w, h, argb));
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(argb[i], c.expected[i % 8] << 24 | 0x0000FFu) << i;
  }
}

TEST(DdsDecode, UncompressedWithMasksAndPartialBlocks) {
  // 32-bit BGRA with alpha, 24-bit BGR: two pixels each.
  Bytes bgra = DdsHeader(2, 1, nullptr, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  bgra.insert(bgra.end(), {0x10, 0x20, 0x30, 0x40, 0xFF, 0x00, 0x00, 0x80});
  Bytes bgr = DdsHeader(2, 1, nullptr, 24, 0xFF0000, 0x00FF00, 0x0000FF);
  bgr.insert(bgr.end(), {0x10, 0x20, 0x30, 0x00, 0x00, 0xFF});
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
  ASSERT_TRUE(Decode(bgra, w, h, argb));
  EXPECT_EQ(argb, (std::vector<uint32_t>{0x40302010, 0x800000FF}));
  ASSERT_TRUE(Decode(bgr, w, h, argb));
  EXPECT_EQ(argb, (std::vector<uint32_t>{0xFF302010, 0xFFFF0000}));

  // 5 x 3 takes 2 x 1 blocks; the pixels outside the picture are cut off.
  Bytes dxt1 = DdsHeader(5, 3, "DXT1");
  dxt1 = restest::Concat(dxt1, ColourBlock(kRed565, kRed565, {0}));
  dxt1 = restest::Concat(dxt1, ColourBlock(kBlue565, kBlue565, {0}));
  ASSERT_TRUE(Decode(dxt1, w, h, argb));
  ASSERT_EQ(argb.size(), 15u);
  EXPECT_EQ(argb[3], 0xFFFF0000u);
  EXPECT_EQ(argb[4], 0xFF0000FFu);
  EXPECT_EQ(argb[14], 0xFF0000FFu);
}

TEST(DdsDecode, RefusesWhatItCannotReadSafely) {
  const Bytes block = ColourBlock(kRed565, kBlue565, {0});
  const Bytes header = DdsHeader(4, 4, "DXT1");
  const Bytes cases[] = {
      DdsHeader(8, 4, "DXT1"),                                      // no data at all
      restest::Concat(DdsHeader(8, 4, "DXT1"), block),              // one block of two
      restest::Concat(DdsHeader(4, 4, "DX10"), Bytes(64, 0)),       // extended header
      restest::Concat(DdsHeader(4, 4, "ATI2"), Bytes(64, 0)),       // another codec
      restest::Concat(DdsHeader(2, 2, nullptr, 16, 0xF800, 0x7E0, 0x1F), Bytes(8, 0)),
      restest::Concat(DdsHeader(65536, 4, "DXT1"), Bytes(64, 0)),   // past the size limit
      restest::Concat(DdsHeader(0, 4, "DXT1"), block),              // no width
      Bytes(header.begin(), header.begin() + 100),                  // a cut header
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    int w = -1, h = -1;
    std::vector<uint32_t> argb;
    EXPECT_FALSE(Decode(cases[i], w, h, argb)) << "case " << i;
  }
}

}  // namespace
