// The metrics reader, glyph indexes and TextIni's loading and log lines.
#include <gtest/gtest.h>

#include <climits>

#include "text/text_lifecycle.h"
#include "text_fixture.h"

namespace {

using texttest::Metrics;
using texttest::WriteFont;

TEST(GlyphWidths, RecordsAreSignedAndUnreadOnesStayZero) {
  struct Case {
    const char* what;
    restest::Bytes bytes;
    int glyph, width;
  };
  restest::Bytes full(512, 5);
  full[2 * 7] = 0xC8;
  full[2 * 7 + 1] = 0x7F;  // the second byte is not used
  restest::Bytes longer = full;
  longer.resize(600, 9);
  const Case cases[] = {
      {"byte 0xC8 is -56", full, 7, -56},
      {"a plain record", full, 255, 5},
      {"bytes past 512 are not read", longer, 255, 5},
      {"a short file: the record whose first byte is there", restest::Bytes{1, 0, 3}, 1, 3},
      {"a short file: records past its end", restest::Bytes{1, 0, 3}, 2, 0},
      {"an empty file", restest::Bytes{}, 0, 0},
  };
  for (const Case& c : cases) {
    std::array<int, 256> widths;
    widths.fill(77);
    kv::ReadGlyphWidths(c.bytes.data(), c.bytes.size(), widths);
    EXPECT_EQ(widths[static_cast<size_t>(c.glyph)], c.width) << c.what;
  }
}

TEST(GlyphIndex, CodePageMapping) {
  struct Case {
    wchar_t c;
    int glyph;
  };
  const Case cases[] = {{L'A', 65}, {L'\xFF', 255}, {L'А', 192}, {L'я', 255}, {L'ё', 257},
                        {L'\x100', -592}};
  for (const Case& c : cases) EXPECT_EQ(kv::GlyphIndex(c.c), c.glyph) << int(c.c);
}

class TextIniTest : public ::testing::Test {
 protected:
  void SetUp() override { IniEngine(nullptr, nullptr, 0, L"font", 800, 600, false, 0); }
};

// The sheet is found in any subfolder, the metrics only by the name as passed.
TEST_F(TextIniTest, SheetIsSearchedForAndMetricsAreNot) {
  struct Case {
    const wchar_t* metrics;
    int widthOfA;
  };
  const Case cases[] = {{L"Arial32.dat", 0}, {L"fonts/Arial32.dat", -56}};
  for (const Case& c : cases) {
    std::array<int, 256> widths{};
    widths['A'] = 0xC8;
    WriteFont(kvtest::TestDir() / "fonts" / "Arial32.tga",
              kvtest::TestDir() / "fonts" / "Arial32.dat", widths, 512);
    // Each case loads the font afresh.
    if (kv::g_font.sheet) kv::platform::DestroyTexture(kv::g_font.sheet);
    kv::g_font = kv::FontState{};
    TextIni(const_cast<wchar_t*>(L"Arial32.tga"), const_cast<wchar_t*>(c.metrics), 32);
    ASSERT_TRUE(kv::g_font.initialised);
    ASSERT_NE(kv::g_font.sheet, nullptr);
    EXPECT_EQ(kv::g_font.imageWidth, 512);
    EXPECT_EQ(kv::g_font.imageHeight, 512);
    EXPECT_EQ(kv::g_font.cellSize, 32);
    EXPECT_EQ(kv::g_font.widths['A'], c.widthOfA) << kv::ToUtf8(c.metrics);
  }
}

TEST_F(TextIniTest, SecondCallChangesNothingAndLogsNothing) {
  WriteFont(kvtest::TestDir() / "a.tga", kvtest::TestDir() / "a.dat", {});
  TextIni(const_cast<wchar_t*>(L"a.tga"), const_cast<wchar_t*>(L"a.dat"), 16);
  const auto logged = kvtest::LogMessages();
  ASSERT_GE(logged.size(), 2u);
  EXPECT_EQ(logged[logged.size() - 2], L"Инициализация шрифтов...");
  EXPECT_EQ(logged.back(), L"Инициализация шрифтов выполнена.");
  kv::platform::Texture* sheet = kv::g_font.sheet;
  TextIni(const_cast<wchar_t*>(L"b.tga"), nullptr, 24);
  EXPECT_EQ(kvtest::LogMessages(), logged);
  EXPECT_EQ(kv::g_font.cellSize, 16);
  EXPECT_EQ(kv::g_font.sheet, sheet);
}

// Cells smaller than the sheet's sixteenth take its top-left corner.
TEST_F(TextIniTest, SmallCellsUseTheTopLeftOfTheSheet) {
  WriteFont(kvtest::TestDir() / "big.tga", kvtest::TestDir() / "big.dat", {}, 512);
  TextIni(const_cast<wchar_t*>(L"big.tga"), const_cast<wchar_t*>(L"big.dat"), 16);
  kv::platform::seams::RecordDraws(true);
  Print(const_cast<wchar_t*>(L"\xFF"), 0, 0, 1, 0, 0xFFFFFFFF);
  kv::DrawTextLayer(0);
  const auto& drawn = kv::platform::seams::RecordedDraws();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].source.left, 240);
  EXPECT_EQ(drawn[0].source.top, 240);
  EXPECT_EQ(drawn[0].source.right, 256);
  EXPECT_EQ(drawn[0].source.bottom, 256);
}

// A cell wider than any sheet the engine reads shows nothing more: sizes outside
// 0 … 16384 are clamped (logged once), and the last glyph's cell is still exact.
TEST_F(TextIniTest, CellSizesOutsideTheRangeAreClampedAndLoggedOnce) {
  WriteFont(kvtest::TestDir() / "c.tga", kvtest::TestDir() / "c.dat", {});
  struct Case {
    int asked, kept;
  };
  const Case cases[] = {{16, 16},          {0, 0},
                        {16384, 16384},    {16385, 16384},
                        {(1 << 27) + 1, 16384}, {INT_MAX, 16384},
                        {-1, 0},           {INT_MIN, 0}};
  kv::platform::seams::RecordDraws(true);
  for (const Case& c : cases) {
    if (kv::g_font.sheet) kv::platform::DestroyTexture(kv::g_font.sheet);
    kv::g_font = kv::FontState{};  // each case loads the font afresh
    TextIni(const_cast<wchar_t*>(L"c.tga"), const_cast<wchar_t*>(L"c.dat"), c.asked);
    ASSERT_EQ(kv::g_font.cellSize, c.kept) << c.asked;
    kv::platform::seams::RecordedDraws().clear();
    Print(const_cast<wchar_t*>(L"\xFF"), 0, 0, 1, 0, 0xFFFFFFFF);
    kv::DrawTextLayer(0);
    const auto& drawn = kv::platform::seams::RecordedDraws();
    ASSERT_EQ(drawn.size(), 1u) << c.asked;
    EXPECT_EQ(drawn[0].source.left, 15 * c.kept) << c.asked;
    EXPECT_EQ(drawn[0].source.bottom, 16 * c.kept) << c.asked;
  }
  std::vector<std::wstring> capped;
  for (const std::wstring& line : kvtest::LogMessages())
    if (line.starts_with(L"Размер шрифта")) capped.push_back(line);
  EXPECT_EQ(capped, std::vector<std::wstring>{L"Размер шрифта 16385 вне 0…16384: взято 16384."});
}

// Missing files are no failure: the font exists, text is laid out unseen.
TEST_F(TextIniTest, MissingFilesStillInitialise) {
  TextIni(nullptr, const_cast<wchar_t*>(L"none.dat"), 32);
  EXPECT_TRUE(kv::g_font.initialised);
  EXPECT_EQ(kv::g_font.sheet, nullptr);
  EXPECT_EQ(kv::g_font.widths, (std::array<int, 256>{}));
}

TEST(TextIniWithoutDevice, FailsAndDropsPrints) {
  TextIni(const_cast<wchar_t*>(L"a.tga"), const_cast<wchar_t*>(L"a.dat"), 32);
  EXPECT_FALSE(kv::g_font.initialised);
  EXPECT_EQ(kvtest::LogMessages().back(), L"Ошибка инициализации шрифтов.");
  Print(const_cast<wchar_t*>(L"x"), 0, 0, 1, 0, 0xFFFFFFFF);
  PrintDigit(1.5, 1, 0, 0, 1, 0, 0xFFFFFFFF);
  EXPECT_TRUE(kv::g_textQueue.requests.empty());
}

}  // namespace
