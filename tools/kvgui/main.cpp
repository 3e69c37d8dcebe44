// kvgui: GUI description files to and from plain text. The engine reads a GUI file
// as scrambled Unicode text; people write and read the plain form with this tool.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "gui/gui_file_key.h"
#include "platform/file_system.h"
#include "resources/registry.h"

#include "gui_checks.h"
#include "plain_text.h"

namespace {

using kvgui::LineOf;
using kvgui::UnitsToUtf8;

const char kUsage[] =
    "usage: kvgui pack [--strict] PLAIN.txt OUT.gui | kvgui unpack IN.gui | kvgui --help\n";

const char kHelp[] =
    "  pack    scrambles a plain UTF-8 text into a GUI file that GuiIni loads\n"
    "  unpack  writes the plain text of a GUI file to standard output\n"
    "\n"
    "The text holds widget records; everything outside them is ignored, so notes may\n"
    "stand between records (without brackets). A record is\n"
    "  [kind name parent x y width height visible movable text picture...]\n"
    "on one line, with fields separated by spaces (a field has no spaces):\n"
    "  kind      1 button, 2 panel, 3 image, 4 static text, 5 edit, 6 container,\n"
    "            any other number a plain widget\n"
    "  name      the name the program uses for the widget\n"
    "  parent    a widget's name, or 0 for a top-level widget (any name beginning\n"
    "            with 0 makes a top-level widget); the parent's record may stand\n"
    "            before or after it\n"
    "  x y       pixels from the parent's position (top level: from the window's\n"
    "            top-left corner)\n"
    "  width height  pixels; the picture is stretched to them\n"
    "  visible movable  0 or 1\n"
    "  text      the text of a panel, image, container or plain widget; buttons,\n"
    "            static texts and edits start empty (write any word, e.g. -)\n"
    "  picture   file names of pictures: the normal one, then for a button the one\n"
    "            under the cursor and the pressed one\n"
    "\n"
    "Limits: the engine keeps 19 characters of a field and cuts the rest, reads up\n"
    "to 4096 records and 64 pictures a record, and leaves out a widget whose parent\n"
    "it cannot find. pack refuses (exit 1, nothing written) a text it cannot read\n"
    "(a regular file of at most 1 GiB), one that is not UTF-8 or holds no record,\n"
    "and the few characters whose stored form the engine would read back changed.\n"
    "\n"
    "pack warns, with the line, where the engine would not read a record as it looks:\n"
    "a field cut at 19 characters, a number that is not a number, a record without\n"
    "its \"]\" or running on to the next line, a tab between fields, fewer fields than a\n"
    "widget needs (11; 13 for a button), a name used twice, and a parent that no\n"
    "record names or that is left out itself. It writes the file all the same (exit\n"
    "0); with --strict a warning makes it write nothing and exit with status 1.\n"
    "\n"
    "Example: [1 Start Menu 20 40 200 60 1 0 - btn.png btn_hover.png btn_press.png]\n";

// The return value is the exit status for a badly formed command line, so callers can write
// "return Usage(...)". Fail does the same with 1 for a well-formed command that could not be
// carried out.
int Usage(const char* problem) {
  std::fprintf(stderr, "kvgui: %s\n%s", problem, kUsage);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kvgui: %s\n", message.c_str());
  return 1;
}

// At least four hexadecimal digits, so a tab gives U+0009. A 16-bit unit never needs more than
// four, so the buffer has room to spare.
std::string UnitName(char16_t unit) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(unit));
  return name;
}

// The file as the engine's loader reads it: code units exactly as ReadTextFile gives
// them. False when it cannot be read; `why` then says what the system reports.
bool ReadUnits(const char* path, std::u16string& units, std::string& why) {
  size_t length = 0;
  const wchar_t* text = kv::ReadTextFile(kv::FromUtf8(path), length);
  if (!text) {
    // The null pointer carries no reason, so the file is opened a second time just to learn one.
    // If that succeeds, opening was not the obstacle, which leaves the size or the reading;
    // otherwise the probe's own message is passed on.
    const kv::platform::RegularFile probe(kv::FromUtf8(path));
    why = probe.IsOpen() ? "too large, or unreadable" : probe.Problem();
    return false;
  }
  // wchar_t is 16 bits wide on Windows and 32 on most other systems. Scrambling, checks and
  // positions all work on UTF-16 units, so the text is brought to that form here.
  units = kv::ToCodeUnits(text, length);
  return true;
}

// An opening bracket is enough; whether the record is complete is left to CheckGuiText. Unpack
// uses the same test to tell whether unscrambling gave a plausible text.
bool HasRecord(const std::u16string& units) { return units.find(u'[') != std::u16string::npos; }

// The checks' warnings on standard error; true when there were any.
bool ShowWarnings(const char* plainPath, const std::u16string& plain) {
  const std::vector<kvgui::GuiWarning> warnings = kvgui::CheckGuiText(plain);
  for (const kvgui::GuiWarning& w : warnings)
    std::fprintf(stderr, "%s:%zu: warning: %s\n", plainPath, w.line, w.message.c_str());
  return !warnings.empty();
}

// Everything that can be judged from the text alone is tested before the write, so those refusals
// leave outPath untouched. Only the read-back has to come after it, and a failure there removes
// the file just written.
int Pack(const char* plainPath, const char* outPath, bool strict) {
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

  // The plain text is kept beside the scrambled copy because positions found in the copy are used
  // as indexes into plain, for line numbers and character names. This relies on Scramble changing
  // units in place, without adding, dropping or moving any.
  std::u16string scrambled = plain;
  kv::Scramble(scrambled);
  // A zero byte cuts the file short for every reader of C strings.
  if (const size_t zero = scrambled.find(u'\0'); zero != std::u16string::npos)
    return Fail(std::string(plainPath) + ", line " + std::to_string(LineOf(plain, zero)) +
                ": the character " + UnitName(plain[zero]) +
                " would be stored as a zero byte; leave it out");

  // ShowWarnings must stay on the left of the &&: it prints as a side effect, and with the
  // operands swapped a run without --strict would show no warnings.
  if (ShowWarnings(plainPath, plain) && strict)
    return Fail(std::string(plainPath) + ": warnings under --strict; " + outPath +
                " is not written");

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
  // Both sides are still scrambled, since ReadUnits does not unscramble. Comparing here checks
  // just the trip through UTF-8 and the reader.
  if (back != scrambled) {
    std::remove(outPath);
    // Finds the first unit that differs; if one text is the beginning of the other, i ends at the
    // shorter length. For example, if units A, CR, LF, B come back as A, LF, B, the loop stops at
    // i = 1, where scrambled holds the CR, so plain[1] and plain[2] are named in the message.
    size_t i = 0;
    while (i < back.size() && i < scrambled.size() && back[i] == scrambled[i]) ++i;
    // This general wording stays when neither special case below fits. The bounds tests in those
    // cases also keep plain[0] and plain[i + 1] within the text.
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

// Standard output receives nothing but the text, and problems go to standard error, so the output
// can be redirected into a file and given to pack again.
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
  // fwrite may only fill the buffer, so an error such as a full disk can first appear when it is
  // flushed. Without the fflush the command could report success for a text that was cut short.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
      std::fflush(stdout) != 0)
    return Fail(std::string("cannot write the text: ") + std::strerror(errno));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Help is recognised only as the sole argument. "kvgui pack --help" goes to the option loop
  // below and ends as an unknown option with status 2.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc < 2) return Usage("say pack or unpack");
  const std::string command = argv[1];
  if (command == "pack") {
    bool strict = false;
    // The pointers refer to the strings of argv, which last as long as the program, so nothing
    // needs copying.
    std::vector<const char*> files;
    for (int i = 2; i < argc; ++i) {
      // --strict may stand before, between or after the two file names. A lone "-" counts as a
      // file name, while any other word with a leading dash is taken for an option, so a file
      // called -a.txt has to be given as ./-a.txt.
      if (std::strcmp(argv[i], "--strict") == 0)
        strict = true;
      else if (argv[i][0] == '-' && argv[i][1] != '\0')
        return Usage((std::string("unknown option ") + argv[i]).c_str());
      else
        files.push_back(argv[i]);
    }
    if (files.size() != 2) return Usage("pack takes a plain text file and the GUI file to write");
    return Pack(files[0], files[1], strict);
  }
  if (command == "unpack") {
    if (argc != 3) return Usage("unpack takes one GUI file");
    return Unpack(argv[2]);
  }
  // The temporary string lives until the whole expression ends, so the pointer stays valid while
  // Usage prints it.
  return Usage(("unknown command " + command).c_str());
}
