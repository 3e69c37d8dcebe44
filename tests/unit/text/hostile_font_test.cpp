// Font files that are not what a rasteriser expects: a glyph with a size and no
// pixels, and names that are no regular file. Each renders what it can or is refused
// with a reason, at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/font_rasteriser.h"
#include "support/test_env.h"

namespace {

using kv::platform::RasterisedFont;

long CellCoverage(const RasterisedFont& font, int glyph) {
  long sum = 0;
  for (int y = 0; y < font.cellSize; ++y)
    for (int x = 0; x < font.cellSize; ++x)
      sum += font.pixels[static_cast<size_t>((glyph / 16 * font.cellSize + y) * font.sheetSide +
                                             glyph % 16 * font.cellSize + x)] >>
             24;
  return sum;
}

// 'A' has a bounding box and no bitmap; 'B' a 2 × 2 square.
TEST(HostileFont, GlyphWithoutBitmapIsAnEmptyCell) {
  const std::string file =
      std::string(KIVREL_SOURCE_DIR) + "/tests/unit/text/data/no_bitmap.bdf";
  RasterisedFont font;
  std::string problem;
  ASSERT_TRUE(kv::platform::RasteriseFontFile(file, 8, false, false, font, problem)) << problem;
  EXPECT_EQ(font.widths['A'], 8);
  EXPECT_EQ(CellCoverage(font, 'A'), 0);
  EXPECT_EQ(font.widths['B'], 6);
  EXPECT_EQ(CellCoverage(font, 'B'), 4 * 255);
}

TEST(HostileFont, NamesThatAreNoRegularFileAreRefused) {
  std::filesystem::create_directory("folder.ttf");
  std::vector<const char*> names = {"folder.ttf", kvtest::kDeviceName};
  if (kvtest::MakePipe("pipe.ttf")) names.push_back("pipe.ttf");
  for (const char* name : names) {
    RasterisedFont font;
    std::string problem;
    EXPECT_FALSE(kv::platform::RasteriseFontFile(name, 16, false, false, font, problem)) << name;
    EXPECT_NE(problem.find("not a regular file"), std::string::npos) << name << ": " << problem;
  }
}

}  // namespace
