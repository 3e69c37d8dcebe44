// kvfont: a typeface to the engine's bitmap font files. The sheet is a 32-bit TGA
// (white glyphs, coverage in alpha, 16 × 16 cells); the metrics file holds 256
// two-byte records whose first byte is the glyph's advance width.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "platform/font_rasteriser.h"

namespace {

// The usage error and the help text spell this limit out as 64, so they have to change with it. At
// 64 the sheet is 16 x 64 = 1024 pixels wide, well within the header's 16-bit size fields.
constexpr int kMaxCell = 64;

const char kUsage[] =
    "usage: kvfont (--family NAME | --file FONT) --size PIXELS [--bold] [--italic] OUTPUT\n";

const char kHelp[] =
    "Renders the characters of code page 1251 into the engine's bitmap font:\n"
    "  OUTPUT.tga  the glyph sheet, 16 x 16 cells of PIXELS square, glyph b in column\n"
    "              b mod 16 and row b div 16, white with the coverage in alpha\n"
    "  OUTPUT.dat  512 bytes: for each glyph a little-endian 16-bit advance width\n"
    "              (0...127 pixels; wider advances are cut to 127); the engine reads\n"
    "              the first byte of each\n"
    "OUTPUT may end in .tga or .dat: \"x.tga\" writes x.tga and x.dat.\n"
    "\n"
    "  --family NAME  an installed family; when it is missing fontconfig picks a\n"
    "                 similar face, and kvfont names it on standard error\n"
    "  --file FONT    a font file (its first face) instead of a family\n"
    "  --size PIXELS  cell size, a whole number from 1 to 64 (TextIni takes the same\n"
    "                 size); the sheet is 16 x PIXELS pixels square\n"
    "  --bold         the family's bold face, synthesised when it has none\n"
    "  --italic       the family's italic face, slanted when it has none\n"
    "  --help         this text\n"
    "\n"
    "Cells 0...31, and characters the face lacks, stay empty with width 0. Bad\n"
    "arguments give the usage line and exit status 2; a font file that is missing,\n"
    "unreadable or holds no font gives the reason and exit status 1. Nothing is\n"
    "written then.\n"
    "\n"
    "Example: kvfont --family \"DejaVu Sans\" --size 32 data/Arial32\n";

// Returns the exit status, so main can print the problem and leave in one statement.
int Usage(const char* problem) {
  std::fprintf(stderr, "kvfont: %s\n%s", problem, kUsage);
  return 2;
}

// Uncompressed true-colour TGA, 8 alpha bits, rows from the top.
std::vector<unsigned char> Tga(const kv::platform::RasterisedFont& font) {
  const int side = font.sheetSide;
  std::vector<unsigned char> bytes(18, 0);
  bytes[2] = 2;
  // Sizes are stored low byte first: a side of 1024 is 0x400 and becomes 0x00, 0x04. The sheet is
  // square, so the height repeats the width's two bytes.
  bytes[12] = static_cast<unsigned char>(side & 0xFF);
  bytes[13] = static_cast<unsigned char>(side >> 8);
  bytes[14] = bytes[12];
  bytes[15] = bytes[13];
  bytes[16] = 32;
  // 0x28 is 0x20, rows starting at the top, plus 8, the number of alpha bits.
  bytes[17] = 0x28;
  bytes.reserve(bytes.size() + font.pixels.size() * 4);
  // Writing each ARGB value from its low byte up gives the blue, green, red, alpha order that TGA
  // uses.
  for (uint32_t argb : font.pixels) {
    bytes.push_back(static_cast<unsigned char>(argb));
    bytes.push_back(static_cast<unsigned char>(argb >> 8));
    bytes.push_back(static_cast<unsigned char>(argb >> 16));
    bytes.push_back(static_cast<unsigned char>(argb >> 24));
  }
  return bytes;
}

std::vector<unsigned char> Metrics(const kv::platform::RasterisedFont& font) {
  std::vector<unsigned char> bytes(512, 0);
  // Glyph 65's record begins at byte 130. The clamp turns a width of 130 into 127 and a negative
  // one into 0, so the high byte of the record can stay 0.
  for (size_t i = 0; i < 256; ++i)
    bytes[2 * i] = static_cast<unsigned char>(std::clamp(font.widths[i], 0, 127));
  return bytes;
}

}  // namespace

// fontconfig keeps a little memory for the process that a sanitizer build would call
// a leak and turn into a failed bake; the suppression is not worth a report either.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

int main(int argc, char** argv) {
  std::string family, file, output;
  // Separate flags tell an option that was given an empty value from one that was not given at
  // all.
  bool haveFamily = false, haveFile = false, bold = false, italic = false;
  int size = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool takesValue = arg == "--family" || arg == "--file" || arg == "--size";
    // Checked before the branches below, so that their argv[++i] cannot step past the last
    // argument.
    if (takesValue && i + 1 >= argc) return Usage((arg + " needs a value").c_str());
    // Acts as soon as it is reached: a mistake earlier on the line is reported instead, and
    // straight after --family the word is taken as the family's name.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(kHelp, stdout);
      return 0;
    } else if (arg == "--family") {
      family = argv[++i];
      haveFamily = true;
    } else if (arg == "--file") {
      file = argv[++i];
      haveFile = true;
    } else if (arg == "--size") {
      const char* text = argv[++i];
      char* end = nullptr;
      const long value = std::strtol(text, &end, 10);
      // Refuses text without digits, text with anything after the number, such as "12px", and
      // values outside the range. An overflowing number is caught too, because strtol then returns
      // the largest or smallest long.
      if (end == text || *end != '\0' || value < 1 || value > kMaxCell)
        return Usage("the size must be a whole number from 1 to 64");
      size = static_cast<int>(value);
    } else if (arg == "--bold") {
      bold = true;
    } else if (arg == "--italic") {
      italic = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(("unknown option " + arg).c_str());
    } else if (output.empty()) {
      output = arg;
    } else {
      return Usage("only one output name");
    }
  }
  // Equal flags mean that both or neither were given.
  if (haveFamily == haveFile) return Usage("give either --family or --file");
  // 0 can stand for "not given" because the option itself accepts nothing below 1.
  if (size == 0) return Usage("--size is missing");
  if (output.empty()) return Usage("the output name is missing");
  // "x.tga" names the pair as well as "x" does.
  for (const std::string suffix : {".tga", ".dat"})
    if (output.size() > suffix.size() && output.ends_with(suffix))
      output.resize(output.size() - suffix.size());
  std::error_code unknown;
  // When the check itself fails, for instance for want of permission, unknown is set and the
  // rasteriser is left to give the reason. The error_code overload also keeps such a failure from
  // throwing.
  if (haveFile && !std::filesystem::exists(file, unknown) && !unknown) {
    std::fprintf(stderr, "kvfont: no such file: %s\n", file.c_str());
    return 1;
  }

  kv::platform::RasterisedFont font;
  std::string problem;
  const bool rendered =
      haveFile ? kv::platform::RasteriseFontFile(file, size, bold, italic, font, problem)
               : kv::platform::RasteriseFamily(family, size, bold, italic, font, problem);
  // Printed before the result is looked at, so a message that comes with a successful rendering is
  // shown as well.
  if (!problem.empty()) std::fprintf(stderr, "kvfont: %s\n", problem.c_str());
  if (!rendered) return 1;
  if (font.substituted)
    std::fprintf(stderr, "kvfont: family \"%s\" is not installed; using \"%s\"\n", family.c_str(),
                 font.faceName.c_str());
  // Both files' bytes are complete before the first one is written. The sheet goes first, so a
  // failure on the .dat file returns 1 with the .tga file already in place.
  for (const auto& [suffix, bytes] : {std::pair{".tga", Tga(font)}, std::pair{".dat", Metrics(font)}}) {
    std::string why;
    if (!kv::platform::WriteWholeFile(output + suffix, bytes.data(), bytes.size(), why)) {
      std::fprintf(stderr, "kvfont: cannot write %s%s: %s\n", output.c_str(), suffix,
                   why.c_str());
      return 1;
    }
  }
  return 0;
}
