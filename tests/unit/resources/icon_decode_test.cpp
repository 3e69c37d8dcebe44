// Icon and cursor files: the pixels of every depth an icon's bitmap has, the picture
// chosen among several, a cursor's hot spot, and hostile files refused before anything
// large is allocated.
#include "platform/icon_decode.h"

#include <gtest/gtest.h>

#include "hostile_pictures.h"

namespace {

using restest::Bytes;
using restest::IconEntry;
using restest::MakeIconBitmap;
using restest::MakeIconFile;
namespace platform = kv::platform;

platform::IconImage Decode(const Bytes& bytes, const std::wstring& name = L"x.ico") {
  return platform::DecodeIcon(bytes.data(), bytes.size(), name);
}

// ARGB values to a 32-bit row (B, G, R, A).
Bytes Row32(std::initializer_list<uint32_t> pixels) {
  Bytes row;
  for (uint32_t p : pixels) restest::Put32(row, p);
  return row;
}

Bytes Icon(const Bytes& bitmap) { return MakeIconFile(1, {{2, 2, 1, 32, bitmap}}); }

TEST(IconDecode, EveryDepthWithItsMask) {
  const std::vector<uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  const struct {
    const char* name;
    Bytes bytes;
    std::vector<uint32_t> pixels;
  } cases[] = {
      // an alpha channel is its own mask
      {"32-bit alpha",
       Icon(MakeIconBitmap(2, 2, 32, {}, {Row32({0x80102030, 0xFF405060}),
                                          Row32({0x01000000, 0x00FFFFFF})},
                           {{0xC0}, {0xC0}})),
       {0x80102030, 0xFF405060, 0x01000000, 0x00FFFFFF}},
      // no alpha at all: the mask's set bits are transparent
      {"32-bit mask",
       Icon(MakeIconBitmap(2, 2, 32, {}, {Row32({0x00102030, 0x00405060}),
                                          Row32({0x00708090, 0x00A0B0C0})},
                           {{0x80}, {0x00}})),
       {0x00102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}},
      {"24-bit",
       Icon(MakeIconBitmap(2, 2, 24, {}, {{0x30, 0x20, 0x10, 0x60, 0x50, 0x40},
                                          {0x90, 0x80, 0x70, 0xC0, 0xB0, 0xA0}},
                           {{0x00}, {0x40}})),
       {0xFF102030, 0xFF405060, 0xFF708090, 0x00A0B0C0}},
      // an index beyond the palette is black
      {"8-bit", Icon(MakeIconBitmap(2, 2, 8, {0x112233, 0x445566, 0x778899}, {{0, 1}, {2, 5}},
                                    {{0x00}, {0x00}})),
       {0xFF112233, 0xFF445566, 0xFF778899, 0xFF000000}},
      {"4-bit", Icon(MakeIconBitmap(2, 2, 4, palette, {{0x12}, {0x30}}, {{0x40}, {0x00}})),
       {0xFFFF0000, 0x0000FF00, 0xFF0000FF, 0xFF000000}},
      {"1-bit", Icon(MakeIconBitmap(2, 2, 1, {0x000000, 0xFFFFFF}, {{0x80}, {0x40}},
                                    {{0x00}, {0x80}})),
       {0xFFFFFFFF, 0xFF000000, 0x00000000, 0xFFFFFFFF}},
      // some writers leave the mask out: every pixel is opaque
      {"no mask", Icon(MakeIconBitmap(2, 2, 8, {0x112233, 0x445566}, {{0, 1}, {1, 0}}, {})),
       {0xFF112233, 0xFF445566, 0xFF445566, 0xFF112233}},
      {"PNG entry",
       MakeIconFile(1, {{2, 2, 1, 32,
                         restest::MakePng(2, 2, {0xFF112233, 0x80445566, 0xFF778899, 0x00000000})}}),
       {0xFF112233, 0x80445566, 0xFF778899, 0x00000000}},
  };
  for (const auto& c : cases) {
    const platform::IconImage icon = Decode(c.bytes);
    ASSERT_TRUE(icon.image.decoded) << c.name;
    EXPECT_EQ(icon.image.width, 2) << c.name;
    EXPECT_EQ(icon.image.height, 2) << c.name;
    EXPECT_EQ(icon.image.pixels, c.pixels) << c.name;
  }
}

TEST(IconDecode, TheLargestPictureAndOfEqualOnesTheDeepest) {
  const Bytes small = MakeIconBitmap(1, 1, 32, {}, {Row32({0xFF000001})}, {{0}});
  const Bytes plain = MakeIconBitmap(2, 1, 8, {0x000002}, {{0, 0}}, {{0}});
  const Bytes deep = MakeIconBitmap(2, 1, 32, {}, {Row32({0xFF000003, 0xFF000003})}, {{0}});
  const Bytes file = MakeIconFile(
      1, {{1, 1, 1, 32, small}, {2, 1, 1, 8, plain}, {2, 1, 1, 32, deep}, {2, 1, 1, 8, plain}});
  const platform::IconImage icon = Decode(file);
  ASSERT_TRUE(icon.image.decoded);
  EXPECT_EQ(icon.image.pixels, (std::vector<uint32_t>{0xFF000003, 0xFF000003}));
}

TEST(IconDecode, CursorHotSpotStaysInsideThePicture) {
  const Bytes bitmap = MakeIconBitmap(2, 2, 8, {0}, {{0, 0}, {0, 0}}, {{0}, {0}});
  const struct {
    uint16_t type, x, y;
    int hotX, hotY;
  } cases[] = {{2, 1, 0, 1, 0}, {2, 9, 70, 1, 1}, {1, 1, 1, 0, 0}};  // an icon has none
  for (const auto& c : cases) {
    const platform::IconImage icon = Decode(MakeIconFile(c.type, {{2, 2, c.x, c.y, bitmap}}));
    ASSERT_TRUE(icon.image.decoded);
    EXPECT_EQ(icon.hotX, c.hotX) << c.x;
    EXPECT_EQ(icon.hotY, c.hotY) << c.y;
  }
}

// A cursor may be a plain picture of the listed formats; other formats stay refused.
TEST(IconDecode, OtherFilesAreReadAsListedPictures) {
  const std::vector<uint32_t> pixels = {0xFF112233, 0xFF445566};
  const platform::IconImage png = Decode(restest::MakePng(2, 1, pixels), L"arrow.cur");
  ASSERT_TRUE(png.image.decoded);
  EXPECT_EQ(png.image.pixels, pixels);
  const platform::IconImage big =
      Decode(restest::MakeBmp(257, 1, std::vector<uint32_t>(257, 0xFF000000)), L"big.cur");
  EXPECT_TRUE(big.image.hasSize);
  EXPECT_FALSE(big.image.decoded);
  for (const restest::NamedBytes& picture : restest::HostilePictures())
    EXPECT_FALSE(Decode(picture.bytes, std::wstring(picture.name.begin(), picture.name.end()))
                     .image.decoded)
        << picture.name;
}

TEST(IconDecode, HostileIconsAreRefusedBeforeAnyLargeAllocation) {
  constexpr size_t kSmall = size_t{1} << 20;
  for (const restest::NamedBytes& file : restest::HostileIcons()) {
    ASSERT_TRUE(platform::seams::WatchSdlAllocations(true, kSmall));
    const platform::IconImage icon = Decode(file.bytes);
    const size_t largest = platform::seams::LargestSdlAllocation();
    ASSERT_TRUE(platform::seams::WatchSdlAllocations(false, 0));
    EXPECT_FALSE(icon.image.decoded) << file.name;
    // Nothing was allocated for the pixels of a picture that was refused.
    EXPECT_EQ(icon.image.pixels.capacity(), 0u) << file.name;
    EXPECT_LE(largest, kSmall) << file.name;
  }
}

}  // namespace
