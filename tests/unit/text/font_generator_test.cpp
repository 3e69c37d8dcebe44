// The generated font: what TextGen leaves in the font record, the rasteriser's
// styles, and kvfont's files read back the way the engine reads them.
#include "platform/font_rasteriser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "kivrel.h"
#include "platform/image_decode.h"
#include "platform/test_seams.h"
#include "support/test_env.h"
#include "text/font.h"

namespace {

using kv::g_font;
using kv::platform::RasterisedFont;

// Sum of the alpha of one glyph's cell.
long CellCoverage(const std::vector<uint32_t>& pixels, int side, int cell, int glyph) {
  long sum = 0;
  for (int y = 0; y < cell; ++y)
    for (int x = 0; x < cell; ++x)
      sum += pixels[static_cast<size_t>((glyph / 16 * cell + y) * side + glyph % 16 * cell + x)] >>
             24;
  return sum;
}

int CountMessages(const std::wstring& message) {
  const auto lines = kvtest::LogMessages();
  return static_cast<int>(std::count(lines.begin(), lines.end(), message));
}

struct GenCase {
  const char* name;
  const wchar_t* family;  // null: a null pointer is passed
  int size, cell;
};

void PrintTo(const GenCase& c, std::ostream* os) { *os << c.name; }

class TextGenTable : public testing::TestWithParam<GenCase> {};

TEST_P(TextGenTable, FillsTheFontRecord) {
  const GenCase& c = GetParam();
  std::wstring family = c.family ? c.family : L"";
  if (family == L"<long>") family.assign(100000, L'Ж');
  TextGen(c.family ? family.data() : nullptr, c.size, true, false);

  ASSERT_TRUE(g_font.initialised);
  EXPECT_TRUE(g_font.generated);
  EXPECT_EQ(g_font.cellSize, c.cell);
  ASSERT_NE(g_font.sheet, nullptr);
  const int side = 16 * c.cell;
  ASSERT_EQ(g_font.sheet->width, side);
  ASSERT_EQ(g_font.sheet->height, side);
  EXPECT_EQ(g_font.widths[' '], 10);
  const auto& pixels = g_font.sheet->pixels;
  for (int glyph = 0; glyph < 32; ++glyph)
    EXPECT_EQ(CellCoverage(pixels, side, c.cell, glyph), 0) << "glyph " << glyph;
  for (int glyph : {int{'A'}, int{'g'}, 0xC0 /* А */, 0xFF /* я */}) {
    EXPECT_GT(CellCoverage(pixels, side, c.cell, glyph), 0) << "glyph " << glyph;
    EXPECT_GT(g_font.widths[static_cast<size_t>(glyph)], 0) << "glyph " << glyph;
  }
  // White glyphs: the print colour multiplies the sheet.
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                          [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; }));
  EXPECT_EQ(CountMessages(L"Генерация шрифтов и инициализация подсистемы выполнена."), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, TextGenTable,
    testing::Values(GenCase{"SizeAbove32IsClamped", L"China", 40, 32},
                    GenCase{"MissingFamilyIsSubstituted", L"TimeSET", 32, 32},
                    GenCase{"SmallCells", L"DejaVu Sans", 12, 12},
                    GenCase{"NullFamily", nullptr, 32, 32},
                    GenCase{"EmptyFamily", L"", 20, 20},
                    GenCase{"AbsurdlyLongFamily", L"<long>", 32, 32}),
    [](const testing::TestParamInfo<GenCase>& info) { return std::string(info.param.name); });

TEST(TextGen, SecondCallChangesNothing) {
  TextGen(const_cast<wchar_t*>(L"DejaVu Sans"), 16, false, false);
  ASSERT_TRUE(g_font.initialised);
  const kv::platform::Texture* sheet = g_font.sheet;
  TextGen(const_cast<wchar_t*>(L"DejaVu Sans"), 32, true, true);
  EXPECT_EQ(g_font.cellSize, 16);
  EXPECT_EQ(g_font.sheet, sheet);
  EXPECT_EQ(CountMessages(L"Генерация шрифтов..."), 1);
}

TEST(TextGen, SizesWithoutCellsFailAndLeaveRoomForAnotherTry) {
  for (int size : {0, -5}) {
    TextGen(const_cast<wchar_t*>(L"DejaVu Sans"), size, false, false);
    EXPECT_FALSE(g_font.initialised) << size;
    EXPECT_EQ(g_font.sheet, nullptr) << size;
  }
  EXPECT_EQ(CountMessages(L"Ошибка генерации шрифтов."), 2);
  TextGen(const_cast<wchar_t*>(L"DejaVu Sans"), 32, false, false);
  EXPECT_TRUE(g_font.initialised);
}

// The generated sheet draws in the print colour on the real renderer, also after the
// device was lost and reset.
TEST(TextGen, SheetPrintsInItsColourAfterADeviceReset) {
  namespace seams = kv::platform::seams;
  IniEngine(nullptr, nullptr, 0, L"textgen", 320, 200, false, 0xFF000000);
  TextGen(const_cast<wchar_t*>(L"DejaVu Sans"), 32, false, false);
  ASSERT_TRUE(g_font.initialised);
  seams::KeepPresentedFrames(true);
  seams::ForceDeviceState(kv::platform::DeviceState::Lost);
  kvtest::RunFrames(5, [](int frame) {
    if (frame == 2) seams::ForceDeviceState(kv::platform::DeviceState::NotReset);
    if (frame >= 4) Print(const_cast<wchar_t*>(L"H"), 100, 50, 1.0f, 0, 0xFFFF0000);
  });
  ASSERT_GT(seams::ResetCount(), 0);
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = seams::ReadBackBuffer(w, h);
  ASSERT_EQ(w, 320);
  int red = 0, other = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t rgb = frame[static_cast<size_t>(y * w + x)] & 0xFFFFFF;
      const bool inCell = x >= 100 && x < 132 && y >= 50 && y < 82;
      if (inCell && rgb == 0xFF0000) ++red;
      // Glyph edges blend red into the black background, nothing else shows.
      if ((rgb & 0x00FFFF) != 0 || (!inCell && rgb != 0)) ++other;
    }
  EXPECT_GT(red, 50);
  EXPECT_EQ(other, 0);
}

// DejaVu Sans at 32 pixels: from the family, or from its regular file alone (`file`).
RasterisedFont Render(const std::string& file, bool bold, bool italic) {
  RasterisedFont font;
  std::string problem;
  const bool rendered =
      file.empty() ? kv::platform::RasteriseFamily("DejaVu Sans", 32, bold, italic, font, problem)
                   : kv::platform::RasteriseFontFile(file, 32, bold, italic, font, problem);
  EXPECT_TRUE(rendered) << problem;
  return font;
}

// Mean x of the coverage in the top and bottom quarter of a glyph's cell.
void CentreOfRows(const RasterisedFont& font, int glyph, int fromRow, int toRow, double& x) {
  double sum = 0, weighted = 0;
  for (int y = fromRow; y < toRow; ++y)
    for (int cx = 0; cx < font.cellSize; ++cx) {
      const size_t at = static_cast<size_t>((glyph / 16 * font.cellSize + y) * font.sheetSide +
                                            glyph % 16 * font.cellSize + cx);
      const double a = font.pixels[at] >> 24;
      sum += a;
      weighted += a * cx;
    }
  x = sum > 0 ? weighted / sum : 0;
}

// Bold darkens a glyph and italic leans it, whether the family has the face (DejaVu
// Sans has both) or the style is synthesised from one regular file.
TEST(FontRasteriser, BoldAndItalicFromFacesOrSynthesised) {
  const std::string regularFile = Render("", false, false).faceFile;
  std::vector<std::string> files = {std::string()};
  // Windows hands the face's bytes over, not a file to read again.
  if (std::filesystem::is_regular_file(regularFile)) files.push_back(regularFile);
  for (const std::string& file : files) {
    SCOPED_TRACE(file.empty() ? "family's faces" : "synthesised from " + file);
    const RasterisedFont plain = Render(file, false, false);
    const RasterisedFont bold = Render(file, true, false);
    const RasterisedFont italic = Render(file, false, true);
    EXPECT_GT(CellCoverage(bold.pixels, 512, 32, 'l'),
              CellCoverage(plain.pixels, 512, 32, 'l') * 5 / 4);
    EXPECT_GT(bold.widths['W'], plain.widths['W']);
    if (file.empty()) {
      EXPECT_NE(bold.faceFile, plain.faceFile);  // DejaVu Sans Bold
    }
    // 'l' is one upright stroke: same centre top and bottom unless slanted.
    double top = 0, bottom = 0;
    CentreOfRows(plain, 'l', 6, 12, top);
    CentreOfRows(plain, 'l', 18, 24, bottom);
    EXPECT_NEAR(top, bottom, 0.5);
    CentreOfRows(italic, 'l', 6, 12, top);
    CentreOfRows(italic, 'l', 18, 24, bottom);
    EXPECT_GT(top - bottom, 1.5);
  }
}

#if !defined(_WIN32)  // runs the Linux build of the tool
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Kvfont() { return std::string(KIVREL_BINARY_DIR) + "/tools/kvfont/kvfont"; }

// Runs kvfont with `arguments`, stderr into a file; the exit status.
int RunKvfont(const std::string& arguments, std::string& errors) {
  const int status = std::system((Kvfont() + " " + arguments + " 2>errors.txt >out.txt").c_str());
  const std::vector<uint8_t> bytes = ReadBytes("errors.txt");
  errors.assign(bytes.begin(), bytes.end());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Kvfont, FilesReadBackAsTheRasteriserMadeThem) {
  if (!std::ifstream(Kvfont())) GTEST_SKIP() << "kvfont is not built in this tree";
  std::string errors;
  ASSERT_EQ(RunKvfont("--family 'DejaVu Sans' --size 24 --bold sheet", errors), 0) << errors;
  RasterisedFont expected;
  std::string problem;
  ASSERT_TRUE(kv::platform::RasteriseFamily("DejaVu Sans", 24, true, false, expected, problem));

  const kv::platform::DecodedImage image = kv::platform::DecodeImageFile(L"sheet.tga");
  ASSERT_TRUE(image.decoded);
  EXPECT_EQ(image.width, 384);
  EXPECT_EQ(image.height, 384);
  EXPECT_TRUE(image.pixels == expected.pixels);

  const std::vector<uint8_t> metrics = ReadBytes("sheet.dat");
  ASSERT_EQ(metrics.size(), 512u);
  for (size_t i = 0; i < 256; ++i) {
    EXPECT_EQ(static_cast<int8_t>(metrics[2 * i]), expected.widths[i]) << "glyph " << i;
    EXPECT_EQ(metrics[2 * i + 1], 0) << "glyph " << i;
  }
}

TEST(Kvfont, HelpAndBadArguments) {
  if (!std::ifstream(Kvfont())) GTEST_SKIP() << "kvfont is not built in this tree";
  std::string errors;
  EXPECT_EQ(RunKvfont("--help", errors), 0);
  const std::vector<uint8_t> help = ReadBytes("out.txt");
  EXPECT_NE(std::string(help.begin(), help.end()).find("--italic"), std::string::npos);
  for (const char* arguments :
       {"", "--size 32 out", "--family Sans out", "--family Sans --size 0 out",
        "--family Sans --size 65 out", "--family Sans --size 3x out", "--family Sans --size",
        "--family Sans --file f.ttf --size 8 out", "--family Sans --size 8",
        "--family Sans --size 8 --wide out", "--family Sans --size 8 a b"}) {
    EXPECT_NE(RunKvfont(arguments, errors), 0) << arguments;
    EXPECT_NE(errors.find("usage: kvfont"), std::string::npos) << arguments;
  }
  // A font file that is not one: a reason, no usage line, and no files written.
  EXPECT_EQ(RunKvfont("--file errors.txt --size 8 out", errors), 1);
  EXPECT_NE(errors.find("no font face"), std::string::npos) << errors;
  EXPECT_FALSE(std::ifstream("out.tga"));
}

#endif

}  // namespace
