// The picture front end: which bytes reach a decoder at all, and the memory a picture
// may cost before anything is allocated for it.
#include <gtest/gtest.h>

#include "hostile_pictures.h"
#include "platform/image_decode.h"

namespace {

using restest::Bytes;
namespace platform = kv::platform;

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

platform::DecodedImage Decode(const Bytes& bytes, const std::string& name) {
  return platform::DecodeImage(bytes.data(), bytes.size(), Wide(name));
}

constexpr size_t kSmall = size_t{1} << 20;

TEST(ImageDecode, HostileHeadersAreRefusedBeforeAnyLargeAllocation) {
  for (const restest::NamedBytes& picture : restest::HostilePictures()) {
    // Larger requests fail instead of taking the memory, and are remembered.
    ASSERT_TRUE(platform::seams::WatchSdlAllocations(true, kSmall));
    const platform::DecodedImage image = Decode(picture.bytes, picture.name);
    const size_t largest = platform::seams::LargestSdlAllocation();
    ASSERT_TRUE(platform::seams::WatchSdlAllocations(false, 0));
    EXPECT_FALSE(image.decoded) << picture.name;
    EXPECT_TRUE(image.pixels.empty()) << picture.name;
    EXPECT_LE(largest, kSmall) << picture.name;
  }
}

TEST(ImageDecode, OnlyListedFormatsAreReadAndTheContentDecides) {
  const std::vector<uint32_t> pixels = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0,
                     0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
  const struct {
    const char* name;
    Bytes bytes;
    bool decoded;
  } cases[] = {
      {"pnm.png", restest::Text("P6\n1 1\n255\n\x10\x20\x30"), false},
      {"gif.png", gif, false},
      {"xpm.png", restest::Text("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n"),
       false},
      {"bmp.png", restest::MakeBmp(2, 2, pixels), true},
      {"png.jpg", restest::MakePng(2, 2, pixels), true},
      {"png.tga", restest::MakePng(2, 2, pixels), true},
      // TGA has no signature: it is tried only under its own name
      {"tga.png", restest::MakeTga(2, 2, pixels), false},
      {"tga.TGA", restest::MakeTga(2, 2, pixels), true},
  };
  for (const auto& c : cases) {
    const platform::DecodedImage image = Decode(c.bytes, c.name);
    EXPECT_EQ(image.decoded, c.decoded) << c.name;
    if (c.decoded) {
      EXPECT_EQ(image.pixels, pixels) << c.name;
    }
  }
}

}  // namespace
