// The metrics reader, glyph indexes and TextIni's loading and log lines.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "text/text_lifecycle.h"
#include "text_fixture.h"

namespace {

using texttest::Metrics;
using texttest::WriteFont;

// Checks how the text module turns bytes and characters into glyph data, then how TextIni joins a
// sheet and a metrics file into the shared state kv::g_font. The fixture starts the engine, and a
// test then writes its own files, calls TextIni and reads g_font, the log lines or the recorded
// draws. Once a font is set up, further TextIni calls change nothing, so a test that tries several
// files puts failures first or resets g_font between tries. The last test leaves out the fixture
// and checks that prints are dropped.
TEST(GlyphWidths, RecordsAreSignedAndUnreadOnesStayZero) {
  struct Case {
    const char* what;
    restest::Bytes bytes;
    int glyph, width;
  };
  // 256 records of two bytes, each with width 5. Glyph 7's record starts at byte 14, and its 0xC8
  // is 200 unsigned, 200 - 256 = -56 as a signed byte.
  restest::Bytes full(512, 5);
  full[2 * 7] = 0xC8;
  full[2 * 7 + 1] = 0x7F;  // the second byte is not used
  restest::Bytes longer = full;
  // The added bytes are 9, not 5, so a reader that strayed past byte 511 into the widths would
  // show.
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
    // Filled with a value no case expects: the zeros for missing records must be written by
    // ReadGlyphWidths, not left over from the caller. With the bytes {1, 0, 3}, record 1 starts at
    // byte 2 and gives 3, while record 2 would start at byte 4 and gives 0.
    widths.fill(77);
    kv::ReadGlyphWidths(c.bytes.data(), c.bytes.size(), widths);
    EXPECT_EQ(widths[static_cast<size_t>(c.glyph)], c.width) << c.what;
  }
}

// Codes below 256 keep their own cell, even where code page 1251 puts another
// character there; everything else takes its code page cell or '?'.
TEST(GlyphIndex, CodePageCellsAndQuestionMarkForTheRest) {
  struct Case {
    wchar_t c;
    int glyph;
  };
  // Two characters may share a cell: U+00C0 keeps 192 as its own code, and Cyrillic А (U+0410)
  // lands there through the code page. U+0450 is one past я, where the same offset of 0x350 would
  // give 256, outside the table.
  const Case cases[] = {
      {L'A', 65},        {L'\xFF', 255},     {L'\xC0', 0xC0},    {L'\xAB', 0xAB},
      {L'А', 192},       {L'я', 255},        {L'ё', 0xB8},       {L'Ё', 0xA8},
      {L'№', 0xB9},      {L'«', 0xAB},       {L'»', 0xBB},       {L'–', 0x96},
      {L'—', 0x97},      {L'€', 0x88},       {L'ў', 0xA2},       {L'Ґ', 0xA5},
      {L'…', 0x85},      {L'™', 0x99},       {L'\x100', '?'},    {L'\x34F', '?'},
      {L'\x450', '?'},   {L'中', '?'},        {L'\xD800', '?'},   {L'\xFFFF', '?'},
      {static_cast<wchar_t>(-1), '?'},
  };
  for (const Case& c : cases) EXPECT_EQ(kv::GlyphIndex(c.c), c.glyph) << int(c.c);
  // A 16-bit wchar_t would cut 0x10410 down to 0x0410, which is А and rightly gives 192, so these
  // checks run only where the type holds the full value.
  if constexpr (sizeof(wchar_t) >= 4) {
    EXPECT_EQ(kv::GlyphIndex(static_cast<wchar_t>(0x1F600)), '?');
    EXPECT_EQ(kv::GlyphIndex(static_cast<wchar_t>(0x10410)), '?') << "not А plus 0x10000";
  }
}

class TextIniTest : public ::testing::Test {
 protected:
  void SetUp() override { IniEngine(nullptr, nullptr, 0, L"font", 800, 600, false, 0); }
};

// The sheet is found in any subfolder, the metrics only by the name as passed: a
// metrics file that is not there fails.
TEST_F(TextIniTest, SheetIsSearchedForAndMetricsAreNot) {
  struct Case {
    const wchar_t* metrics;
    bool loaded;
  };
  // The failing name has to come first: after a successful load the second call would do nothing
  // and its case would prove nothing.
  const Case cases[] = {{L"Arial32.dat", false}, {L"fonts/Arial32.dat", true}};
  std::array<int, 256> widths{};
  widths['A'] = 0xC8;
  // 512 pixels is exactly 16 cells of 32. Both files lie in the subfolder, yet only the metrics
  // name has to spell it out.
  WriteFont(kvtest::TestDir() / "fonts" / "Arial32.tga",
            kvtest::TestDir() / "fonts" / "Arial32.dat", widths, 512);
  for (const Case& c : cases) {
    TextIni(const_cast<wchar_t*>(L"Arial32.tga"), const_cast<wchar_t*>(c.metrics), 32);
    ASSERT_EQ(kv::g_font.initialised, c.loaded) << kv::ToUtf8(c.metrics);
  }
  ASSERT_NE(kv::g_font.sheet, nullptr);
  EXPECT_EQ(kv::g_font.imageWidth, 512);
  EXPECT_EQ(kv::g_font.imageHeight, 512);
  EXPECT_EQ(kv::g_font.cellSize, 32);
  EXPECT_EQ(kv::g_font.widths['A'], -56);
}

// Only the first 512 bytes of the metrics file count, however large it is.
TEST_F(TextIniTest, MetricsAreTheFirst512BytesOfAnyFile) {
  std::array<int, 256> widths{};
  widths['A'] = 7;
  WriteFont(kvtest::TestDir() / "m.tga", kvtest::TestDir() / "m.dat", {});
  restest::Bytes metrics = Metrics(widths);
  // 2 MiB in all, with 9 in every added byte, so neither 7 for 'A' nor 0 for 'B' could come from
  // beyond the first 512.
  metrics.resize(size_t{2} << 20, 9);
  restest::WriteFile(kvtest::TestDir() / "m.dat", metrics);
  TextIni(const_cast<wchar_t*>(L"m.tga"), const_cast<wchar_t*>(L"m.dat"), 4);
  ASSERT_TRUE(kv::g_font.initialised);
  EXPECT_EQ(kv::g_font.widths['A'], 7);
  EXPECT_EQ(kv::g_font.widths['B'], 0);
}

TEST_F(TextIniTest, SecondCallChangesNothingAndLogsNothing) {
  WriteFont(kvtest::TestDir() / "a.tga", kvtest::TestDir() / "a.dat", {});
  TextIni(const_cast<wchar_t*>(L"a.tga"), const_cast<wchar_t*>(L"a.dat"), 16);
  const auto logged = kvtest::LogMessages();
  // Guards the index below: with fewer than two lines, size() - 2 would wrap round to a huge
  // unsigned number.
  ASSERT_GE(logged.size(), 2u);
  EXPECT_EQ(logged[logged.size() - 2], L"Инициализация шрифтов...");
  EXPECT_EQ(logged.back(), L"Инициализация шрифтов выполнена.");
  kv::platform::Texture* sheet = kv::g_font.sheet;
  // These arguments would fail if they were looked at, as b.tga was never written and there is no
  // metrics name. An unchanged log shows that the call returns before it examines them.
  TextIni(const_cast<wchar_t*>(L"b.tga"), nullptr, 24);
  EXPECT_EQ(kvtest::LogMessages(), logged);
  EXPECT_EQ(kv::g_font.cellSize, 16);
  EXPECT_EQ(kv::g_font.sheet, sheet);
}

// Cells smaller than the sheet's sixteenth take its top-left corner.
TEST_F(TextIniTest, SmallCellsUseTheTopLeftOfTheSheet) {
  // Cells of 16 use only 256 × 256 of this sheet. Glyph 255 is in row 15, column 15, so its source
  // runs from 240 to 256; cells taken as a sixteenth of the sheet would start at 480.
  WriteFont(kvtest::TestDir() / "big.tga", kvtest::TestDir() / "big.dat", {}, 512);
  TextIni(const_cast<wchar_t*>(L"big.tga"), const_cast<wchar_t*>(L"big.dat"), 16);
  kv::platform::seams::RecordDraws(true);
  // Scale 1 matters for the count below, since text at other scales is drawn twice over.
  Print(const_cast<wchar_t*>(L"\xFF"), 0, 0, 1, 0, 0xFFFFFFFF);
  kv::DrawTextLayer(0);
  const auto& drawn = kv::platform::seams::RecordedDraws();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].source.left, 240);
  EXPECT_EQ(drawn[0].source.top, 240);
  EXPECT_EQ(drawn[0].source.right, 256);
  EXPECT_EQ(drawn[0].source.bottom, 256);
}

// Each mistake is logged by name, the attempt fails with nothing printed, and a
// later call with good files (a sheet of exactly 16 × 16 cells) sets the font up.
TEST_F(TextIniTest, FileMistakesFailAndLeaveRoomForAnotherTry) {
  const std::filesystem::path dir = kvtest::TestDir();
  std::array<int, 256> widths{};
  widths.fill(10);
  WriteFont(dir / "good.tga", dir / "good.dat", widths, 512);
  WriteFont(dir / "small.tga", dir / "small.dat", widths, 64);
  // One row short of the 512 that cells of 32 need, so the height is checked as well as the width.
  restest::WriteFile(dir / "short.tga",
                     restest::MakeTga(512, 511, std::vector<uint32_t>(512 * 511)));
  restest::WriteFile(dir / "junk.tga", restest::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
  std::filesystem::create_directory(dir / "folder.dat");
  struct Case {
    const wchar_t* image;
    const wchar_t* metrics;
    int size;
    std::vector<std::wstring> lines;  // before the failure line
  };
  // A file that exists but cannot be read as an image or as metrics gets the same line as a
  // missing one. With both names wrong both lines appear, so a failed sheet does not stop the
  // metrics from being tried. For INT_MAX the needed side is 16 × 2147483647 = 34359738352, which
  // does not fit in 32 bits.
  const Case cases[] = {
      {L"none.tga", L"good.dat", 32, {L"Файл не найден: none.tga"}},
      {L"junk.tga", L"good.dat", 32, {L"Файл не найден: junk.tga"}},
      {L"good.tga", L"none.dat", 32, {L"Файл не найден: none.dat"}},
      {L"good.tga", L"folder.dat", 32, {L"Файл не найден: folder.dat"}},
      {L"none.tga", L"none.dat", 32, {L"Файл не найден: none.tga", L"Файл не найден: none.dat"}},
      {L"small.tga", L"small.dat", 32,
       {L"Лист шрифта small.tga (64 × 64) меньше 16 × 16 клеток размера 32 (512 × 512)."}},
      {L"short.tga", L"good.dat", 32,
       {L"Лист шрифта short.tga (512 × 511) меньше 16 × 16 клеток размера 32 (512 × 512)."}},
      {L"small.tga", L"small.dat", INT_MAX,
       {L"Лист шрифта small.tga (64 × 64) меньше 16 × 16 клеток размера 2147483647 "
        L"(34359738352 × 34359738352)."}},
      {L"good.tga", L"good.dat", 0, {L"Размер шрифта 0 меньше 1."}},
      {L"good.tga", L"good.dat", INT_MIN, {L"Размер шрифта -2147483648 меньше 1."}},
  };
  kv::platform::seams::RecordDraws(true);
  for (const Case& c : cases) {
    const std::string what = kv::ToUtf8(c.image) + " " + kv::ToUtf8(c.metrics) + " " +
                             std::to_string(c.size);
    // The log keeps growing over the cases, so only the lines after this point belong to the
    // current one.
    const size_t before = kvtest::LogMessages().size();
    TextIni(const_cast<wchar_t*>(c.image), const_cast<wchar_t*>(c.metrics), c.size);
    std::vector<std::wstring> expected{L"Инициализация шрифтов..."};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    expected.push_back(L"Ошибка инициализации шрифтов.");
    const std::vector<std::wstring> logged = kvtest::LogMessages();
    EXPECT_EQ(std::vector<std::wstring>(logged.begin() + static_cast<long>(before), logged.end()),
              expected)
        << what;
    EXPECT_FALSE(kv::g_font.initialised) << what;
    // Holds also when good.tga itself is fine and only the metrics are missing: a failed attempt
    // leaves no half-built font behind.
    EXPECT_EQ(kv::g_font.sheet, nullptr) << what;
    // Drops the draw recorded by the previous case's successful print, which would otherwise break
    // the check for no draws.
    kv::platform::seams::RecordedDraws().clear();
    Print(const_cast<wchar_t*>(L"A"), 0, 0, 1, 0, 0xFFFFFFFF);
    kv::DrawTextLayer(0);
    EXPECT_TRUE(kv::platform::seams::RecordedDraws().empty()) << what;

    TextIni(const_cast<wchar_t*>(L"good.tga"), const_cast<wchar_t*>(L"good.dat"), 32);
    EXPECT_EQ(kvtest::LogMessages().back(), L"Инициализация шрифтов выполнена.") << what;
    ASSERT_TRUE(kv::g_font.initialised) << what;
    EXPECT_EQ(kv::g_font.widths['A'], 10) << what;
    Print(const_cast<wchar_t*>(L"A"), 0, 0, 1, 0, 0xFFFFFFFF);
    kv::DrawTextLayer(0);
    // The list was cleared before the failed print, so this one draw comes from the good font
    // alone.
    EXPECT_EQ(kv::platform::seams::RecordedDraws().size(), 1u) << what;
    // The texture goes first, because resetting g_font loses the only pointer to it that this test
    // has. Without the reset the next case's TextIni would return at once and log nothing.
    kv::platform::DestroyTexture(kv::g_font.sheet);
    kv::g_font = kv::FontState{};  // the next case starts without a font
  }
}

// A font that TextIni could not set up leaves the way open for TextGen.
TEST_F(TextIniTest, TextGenAfterAFailedTextIni) {
  TextIni(const_cast<wchar_t*>(L"none.tga"), const_cast<wchar_t*>(L"none.dat"), 16);
  ASSERT_FALSE(kv::g_font.initialised);
  TextGen(nullptr, 16, false, false);
  EXPECT_TRUE(kv::g_font.initialised);
  // Set by TextGen, so the font in place is not one left by the failed TextIni.
  EXPECT_TRUE(kv::g_font.generated);
  EXPECT_EQ(kv::g_font.cellSize, 16);
}

TEST(TextIniWithoutDevice, FailsAndDropsPrints) {
  TextIni(const_cast<wchar_t*>(L"a.tga"), const_cast<wchar_t*>(L"a.dat"), 32);
  EXPECT_FALSE(kv::g_font.initialised);
  EXPECT_EQ(kvtest::LogMessages().back(), L"Ошибка инициализации шрифтов.");
  Print(const_cast<wchar_t*>(L"x"), 0, 0, 1, 0, 0xFFFFFFFF);
  PrintDigit(1.5, 1, 0, 0, 1, 0, 0xFFFFFFFF);
  // No layer pass has run, so the queue is empty because both prints were refused on entry, not
  // because drawing emptied it.
  EXPECT_TRUE(kv::g_textQueue.requests.empty());
}

}  // namespace
