// GUI description files: bracketed widget records in a scrambled Unicode text, read
// into the GUI state's record list and built into the widget tree.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gui/widget_record.h"

namespace kv {

// Characters a field keeps; the rest of a longer field is dropped.
constexpr size_t kGuiFieldRoom = 19;

// Limits against hostile or broken files, far above what a menu needs (tens of
// records a few levels deep). They bound the loader's time (a record whose parent is
// missing walks up to kMaxGuiDepth records of its chain), its memory, and the
// recursion depth of everything that walks the tree. What lies beyond them is left out with one log line.
constexpr size_t kMaxGuiRecords = 4096;
constexpr size_t kMaxGuiPictures = 64;  // picture names of one record
constexpr int kMaxGuiDepth = 32;        // a top-level widget is at depth 1

struct ParsedGui {
  std::vector<WidgetRecord> records;
  bool overLimits = false;  // records or picture names past the limits were left out
};

// One record as the parser splits it: fields are views into the text.
struct GuiRecordText {
  size_t begin = 0;     // index of its "["
  bool closed = false;  // ended by "]", not by the end of the text
  std::vector<std::u16string_view> fields;
};

// The next record at or after `from`: false when no "[" is left. `next` is where the
// search for the record after it starts. The loader and the kvgui tool both split
// records with this, so that the tool checks what the engine reads.
bool NextGuiRecord(std::u16string_view units, size_t from, GuiRecordText& record, size_t& next);

// A field as the engine keeps it: its first kGuiFieldRoom code units (a surrogate pair
// is not split); and as a decimal number (leading white space, a sign, digits up to
// another character, saturating at the int range; no digits give 0).
std::wstring GuiFieldText(std::u16string_view field);
int GuiFieldInt(std::u16string_view field);

// The records of an unscrambled text (UTF-16 code units), in order. Fields a record
// does not give keep their defaults (0, false, empty).
ParsedGui ParseGuiText(std::u16string_view units);

// Reads, unscrambles and parses a GUI file, appending its records to the record list.
// A file that cannot be read adds nothing and is not reported.
void LoadGuiFile(const std::wstring& path);

// Creates the widgets of all records not built yet and links them into the tree; a
// parent listed after its child is built ahead of its turn. A record whose parent can
// be neither found nor built (a missing name, a record naming itself, a cycle) gets
// the hierarchy-error message box and no widget.
void BuildWidgetTree();

}  // namespace kv
