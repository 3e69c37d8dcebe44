// kvgui: GUI description files to and from plain text. The engine reads a GUI file
// as scrambled Unicode text; people write and read the plain form with this tool.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/utf8.h"
#include "gui/gui_file_key.h"
#include "platform/file_system.h"
#include "resources/registry.h"

namespace {

const char kUsage[] =
    "usage: kvgui pack PLAIN.txt OUT.gui | kvgui unpack IN.gui | kvgui --help\n";

const char kHelp[] =
    "  pack    scrambles a plain UTF-8 text into a GUI file that GuiIni loads\n"
    "  unpack  writes the plain text of a GUI file to standard output\n"
    "\n"
    "The text holds widget records; everything outside them is ignored, so notes may\n"
    "stand between records (without brackets). A record is\n"
    "  [kind name parent x y width height visible movable text picture...]\n"
    "with fields separated by spaces (a field has no spaces and at most 19\n"
    "characters):\n"
    "  kind      1 button, 2 panel, 3 image, 4 static text, 5 edit, 6 container,\n"
    "            any other number a plain widget\n"
    "  name      the name the program uses for the widget\n"
    "  parent    a widget's name, or 0 for a top-level widget\n"
    "  x y       pixels from the parent's position (top level: from the window's\n"
    "            top-left corner)\n"
    "  width height  pixels; the picture is stretched to them\n"
    "  visible movable  0 or 1\n"
    "  text      the text of a panel, image, container or plain widget; buttons,\n"
    "            static texts and edits start empty (write any word, e.g. -)\n"
    "  picture   file names of pictures: the normal one, then for a button the one\n"
    "            under the cursor and the pressed one\n"
    "\n"
    "Example: [1 Start Menu 20 40 200 60 1 0 - btn.png btn_hover.png btn_press.png]\n";

int Usage(const char* problem) {
  std::fprintf(stderr, "kvgui: %s\n%s", problem, kUsage);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kvgui: %s\n", message.c_str());
  return 1;
}

std::string UnitName(char16_t unit) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(unit));
  return name;
}

// Lines counted from 1 in the plain text.
size_t LineOf(const std::u16string& plain, size_t index) {
  size_t line = 1;
  for (size_t i = 0; i < index && i < plain.size(); ++i)
    if (plain[i] == u'\n') ++line;
  return line;
}

// The file as the engine's loader reads it: code units exactly as ReadTextFile gives
// them. False when it cannot be read; `why` then says what the system reports.
bool ReadUnits(const char* path, std::u16string& units, std::string& why) {
  size_t length = 0;
  const wchar_t* text = kv::ReadTextFile(kv::FromUtf8(path), length);
  if (!text) {
    const kv::platform::RegularFile probe(kv::FromUtf8(path));
    why = probe.IsOpen() ? "too large, or unreadable" : probe.Problem();
    return false;
  }
  units = kv::ToCodeUnits(text, length);
  return true;
}

// UTF-8 of the code units, pairs joined into their character; a lone surrogate keeps
// its own three-byte form, so that packing the output again gives the same units.
std::string UnitsToUtf8(const std::u16string& units) {
  std::string out;
  out.reserve(units.size() * 3);
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      std::wstring character;
      kv::AppendCodePoint(character, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                         (static_cast<char32_t>(units[i + 1]) - 0xDC00));
      out += kv::ToUtf8(character);
      ++i;
    } else {
      out += kv::CodeUnitsToUtf8(std::u16string(1, u));
    }
  }
  return out;
}

bool HasRecord(const std::u16string& units) { return units.find(u'[') != std::u16string::npos; }

int Pack(const char* plainPath, const char* outPath) {
  std::u16string plain;
  std::string why;
  if (!ReadUnits(plainPath, plain, why))
    return Fail(std::string("cannot read ") + plainPath + ": " + why);
  if (!HasRecord(plain))
    return Fail(std::string(plainPath) + " holds no widget record ([...])");
  // The reader turns broken UTF-8 into U+FFFD, so one in the text means the file is not
  // the UTF-8 it should be.
  if (const size_t bad = plain.find(u'\uFFFD'); bad != std::u16string::npos)
    return Fail(std::string(plainPath) + ", line " + std::to_string(LineOf(plain, bad)) +
                ": not UTF-8 text");

  std::u16string scrambled = plain;
  kv::Scramble(scrambled);
  // A zero byte cuts the file short for every reader of C strings.
  if (const size_t zero = scrambled.find(u'\0'); zero != std::u16string::npos)
    return Fail(std::string(plainPath) + ", line " + std::to_string(LineOf(plain, zero)) +
                ": the character " + UnitName(plain[zero]) +
                " would be stored as a zero byte; leave it out");

  const std::string packed = kv::CodeUnitsToUtf8(scrambled);
  if (!kv::platform::WriteWholeFile(outPath, packed.data(), packed.size(), why))
    return Fail(std::string("cannot write ") + outPath + ": " + why);

  // Read it back the way the engine will: what the reader takes for a byte-order mark
  // or a line end must not change the text.
  std::u16string back;
  if (!ReadUnits(outPath, back, why)) {
    std::remove(outPath);
    return Fail(std::string("cannot read back ") + outPath + ": " + why);
  }
  if (back != scrambled) {
    std::remove(outPath);
    size_t i = 0;
    while (i < back.size() && i < scrambled.size() && back[i] == scrambled[i]) ++i;
    std::string reason = "the file would not read back as the same text";
    if (i == 0 && !scrambled.empty() && scrambled[0] == 0xFEFF)
      reason = "the first character, " + UnitName(plain[0]) +
               ", would be stored as a byte-order mark, which the reader drops";
    else if (i + 1 < scrambled.size() && scrambled[i] == u'\r')
      reason = "the characters " + UnitName(plain[i]) + " " + UnitName(plain[i + 1]) +
               " would be stored as a carriage return and a line feed, and the reader "
               "drops the carriage return";
    return Fail(std::string(plainPath) + ", line " + std::to_string(LineOf(plain, i)) + ": " +
                reason);
  }
  return 0;
}

int Unpack(const char* guiPath) {
  std::u16string units;
  std::string why;
  if (!ReadUnits(guiPath, units, why))
    return Fail(std::string("cannot read ") + guiPath + ": " + why);
  kv::Unscramble(units);
  if (!HasRecord(units))
    return Fail(std::string(guiPath) +
                " is not a GUI file: it holds no widget record once unscrambled");
  const std::string text = UnitsToUtf8(units);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
      std::fflush(stdout) != 0)
    return Fail(std::string("cannot write the text: ") + std::strerror(errno));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc < 2) return Usage("say pack or unpack");
  const std::string command = argv[1];
  if (command == "pack") {
    if (argc != 4) return Usage("pack takes a plain text file and the GUI file to write");
    return Pack(argv[2], argv[3]);
  }
  if (command == "unpack") {
    if (argc != 3) return Usage("unpack takes one GUI file");
    return Unpack(argv[2]);
  }
  return Usage(("unknown command " + command).c_str());
}
