/*
 * Checks the text of a GUI file and lists, by line, the places where the engine would read
 * something other than what the text seems to say. Checker walks the text once with the engine's
 * own NextGuiRecord, examines each record by itself and keeps its names in records_. Parents are
 * judged after that walk, because a parent may stand later in the file than its child. Field
 * values quoted in the warnings come from GuiFieldText and GuiFieldInt, so they follow the
 * engine's reading. Fields must be views into the checked text, since their addresses give the
 * line numbers.
 */
#include "gui_checks.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <string_view>

#include "gui/gui_file.h"
#include "gui/gui_file_key.h"
#include "gui/widget_record.h"
#include "plain_text.h"

namespace kvgui {

namespace {

using Units = std::u16string_view;
constexpr size_t kNone = Units::npos;

// The ten labelled fields and one picture.
constexpr size_t kWidgetFields = 11;  // up to the first picture
constexpr size_t kButtonFields = 13;  // normal, hover and pressed picture
constexpr int kButtonKind = 1;

const std::string kRoom = std::to_string(kv::kGuiFieldRoom);

// Field n, counted from 1.
std::string Label(size_t n) {
  static const char* const kLabels[] = {"kind",   "name",    "parent",  "x",   "y",
                                        "width",  "height",  "visible", "movable", "text"};
  // The table is indexed with n - 1, so n must not be 0. Fields from 11 on share one label.
  return n <= 10 ? kLabels[n - 1] : "picture";
}

// Fields 2, 3 and 10 (name, parent and text) and the pictures are free text.
bool IsNumberField(size_t n) { return n == 1 || (n >= 4 && n <= 9); }

// A field in a message: quoted, control characters written out.
std::string Quoted(Units field) {
  std::u16string shown;
  for (const char16_t u : field) {
    if (u == u'\t') {
      shown += u"\\t";
    } else if (u == u'\n') {
      shown += u"\\n";
    } else if (u < 0x20) {
      // Room for a backslash, an x, two digits and the closing zero: u is below 0x20 here, so 0x01
      // gives "\x01".
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(u));
      for (const char* c = hex; *c; ++c) shown += static_cast<char16_t>(*c);
    } else {
      shown += u;
    }
  }
  return "\"" + UnitsToUtf8(shown) + "\"";
}

std::string Quoted(const std::wstring& kept) {
  const std::u16string units = kv::ToCodeUnits(kept.data(), kept.size());
  return Quoted(Units(units));
}

// A number written plainly: an optional sign and digits, within the int range.
bool IsPlainNumber(Units field) {
  const bool negative = !field.empty() && field[0] == u'-';
  size_t i = !field.empty() && (field[0] == u'+' || negative) ? 1 : 0;
  // Refuses an empty field and a sign with no digits after it.
  if (i == field.size()) return false;
  // One more than the largest magnitude allowed, which is INT_MAX + 1 for a negative number.
  // Capping at this value keeps a long row of digits from overflowing while still leaving it out
  // of range.
  constexpr long long kBeyond = static_cast<long long>(INT_MAX) + 2;
  long long value = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < u'0' || field[i] > u'9') return false;
    value = std::min(value * 10 + (field[i] - u'0'), kBeyond);
  }
  // With a 32-bit int, "-2147483648" passes and "2147483648" does not.
  return value <= static_cast<long long>(INT_MAX) + (negative ? 1 : 0);
}

// Tells the two kinds of failed number apart once IsPlainNumber has said no: "99999999999" is out
// of range, "12a" is not a number.
bool IsDigitsOnly(Units field) {
  if (!field.empty() && (field[0] == u'+' || field[0] == u'-')) field.remove_prefix(1);
  return !field.empty() && std::all_of(field.begin(), field.end(),
                                       [](char16_t u) { return u >= u'0' && u <= u'9'; });
}

class Checker {
 public:
  explicit Checker(const std::u16string& plain) : text_(plain) {
    // The indices are gathered in ascending order, which the binary search in LineAt depends on.
    for (size_t i = 0; i < plain.size(); ++i)
      if (plain[i] == u'\n') lineBreaks_.push_back(i);
  }

  std::vector<GuiWarning> Run() {
    kv::GuiRecordText record;
    size_t next = 0;
    // next is both where the search starts and where it is left afterwards, one past the record's
    // end, hence next - 1 below.
    while (kv::NextGuiRecord(text_, next, record, next)) {
      // Tested only when a further record has been found, so a file with exactly the maximum gets
      // no warning. Records past the limit never enter records_, and the parent check does not
      // know their names.
      if (records_.size() == kv::kMaxGuiRecords) {
        Warn(record.begin, "more than " + std::to_string(kv::kMaxGuiRecords) +
                               " records: the engine leaves out this one and all after it");
        break;
      }
      CheckRecord(record, next - 1);
    }
    // Must follow the loop, as it needs the complete list of records.
    CheckParents();
    // The parent warnings were added last and have to be merged in by line. A stable sort keeps
    // warnings on the same line in the order they were found.
    std::stable_sort(warnings_.begin(), warnings_.end(),
                     [](const GuiWarning& a, const GuiWarning& b) { return a.line < b.line; });
    // Moves the list out, so a Checker is good for one Run.
    return std::move(warnings_);
  }

 private:
  // What the parent check needs of a record, as the engine keeps it.
  struct Facts {
    size_t line = 0;
    bool named = false;     // has a name field
    bool parented = false;  // has a parent field
    std::wstring name, parent;
  };

  size_t LineAt(size_t index) const {
    return 1 + static_cast<size_t>(std::lower_bound(lineBreaks_.begin(), lineBreaks_.end(), index) -
                                   lineBreaks_.begin());
  }
  // The field must point into text_, even when it is empty; a view of a copy would give a
  // meaningless index.
  size_t At(Units field) const { return static_cast<size_t>(field.data() - text_.data()); }
  void Warn(size_t index, std::string message) {
    warnings_.push_back({LineAt(index), std::move(message)});
  }

  // `end` is the index of the record's "]", or the text's length.
  void CheckRecord(const kv::GuiRecordText& record, size_t end) {
    const auto& fields = record.fields;
    Facts facts;
    facts.line = LineAt(record.begin);
    facts.named = fields.size() >= 2;
    facts.parented = fields.size() >= 3;
    if (facts.named) facts.name = kv::GuiFieldText(fields[1]);
    if (facts.parented) facts.parent = kv::GuiFieldText(fields[2]);
    // Stored ahead of the early returns below, so that a damaged record still counts towards the
    // limit and can still be found as a parent.
    records_.push_back(facts);

    // A missing "]" makes the engine read on into the next lines: their fields are
    // not what they look like, so they are not checked one by one.
    const Units inside = Units(text_).substr(record.begin + 1, end - record.begin - 1);
    if (const size_t bracket = inside.find(u'['); bracket != kNone) {
      Warn(record.begin, "\"[\" on line " + std::to_string(LineAt(record.begin + 1 + bracket)) +
                             " stands inside this record, so the engine reads it as part of a "
                             "field, not as a new record; is a \"]\" missing before it?");
      return;
    }
    if (!record.closed) {
      Warn(record.begin, "the record has no \"]\"; the engine reads it to the end of the text");
      // Line breaks at the very end are only the end of the file.
      const size_t last = inside.find_last_not_of(u" \n");
      // Gives up on the single fields only if a line break stands before the last character that
      // is neither a space nor a break. A last record that lacks just its "]" is still checked
      // field by field.
      if (last != kNone && inside.substr(0, last).find(u'\n') != kNone) return;
    } else if (const size_t lineBreak = inside.find(u'\n'); lineBreak != kNone) {
      Warn(record.begin, "the record runs on to line " + std::to_string(LineAt(end)) +
                             "; the engine reads its line breaks as part of a field (is a "
                             "\"]\" missing at the end of the line?)");
      return;
    }

    // A tab shifts every field after it: the tab is the one thing to mend.
    bool tab = false;
    // Reports each field that holds a tab, then stops: the number and meaning of the later fields
    // cannot be relied on.
    for (size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].find(u'\t') == kNone) continue;
      Warn(At(fields[i]), Label(i + 1) + " " + Quoted(fields[i]) +
                              " holds a tab; only spaces separate fields, so the engine reads "
                              "it as one field");
      tab = true;
    }
    if (tab) return;

    for (size_t i = 0; i < fields.size(); ++i) {
      const size_t n = i + 1;
      // Ten fields come before the pictures. One warning, at the first picture too many, covers
      // the rest.
      if (n > 10 + kv::kMaxGuiPictures) {
        Warn(At(fields[i]), "more than " + std::to_string(kv::kMaxGuiPictures) +
                                " pictures: the engine leaves out this one and the rest");
        break;
      }
      CheckField(n, fields[i]);
    }
    CheckFieldCount(record);
    // Records that returned earlier never get here, so their names are not compared for
    // duplicates.
    if (facts.named) CheckName(facts, fields[1]);
  }

  void CheckField(size_t n, Units field) {
    const std::string what = Label(n) + " " + Quoted(field);
    if (IsNumberField(n)) {
      const std::string value = std::to_string(kv::GuiFieldInt(field));
      // The plain number test comes first. A field such as a long run of zeros before a 1 passes
      // it and can still be too long, in which case the engine sees only its beginning.
      if (!IsPlainNumber(field))
        Warn(At(field), what + (IsDigitsOnly(field) ? " is out of range" : " is not a number") +
                            "; the engine reads it as " + value);
      else if (field.size() > kv::kGuiFieldRoom)
        Warn(At(field), what + " is longer than " + kRoom + " characters; the engine reads only " +
                            Quoted(kv::GuiFieldText(field)) + ", which gives " + value);
      return;
    }
    if (field.size() > kv::kGuiFieldRoom)
      Warn(At(field), what + " is longer than " + kRoom + " characters; the engine cuts it to " +
                          Quoted(kv::GuiFieldText(field)));
    // A lone "0" draws no warning; the length test leaves only longer names, where the leading 0
    // may be an accident.
    if (n == 3 && field.size() > 1 && kv::IsTopLevelName(kv::GuiFieldText(field)))
      Warn(At(field), what + " begins with 0, so the engine makes the widget a top-level one");
  }

  void CheckFieldCount(const kv::GuiRecordText& record) {
    const auto& fields = record.fields;
    const size_t count = fields.size();
    const std::string has = std::to_string(count) + (count == 1 ? " field" : " fields");
    if (count < kWidgetFields) {
      Warn(record.begin, "the record has " + has + ", fewer than the " +
                             std::to_string(kWidgetFields) +
                             " of a widget (kind name parent x y width height visible movable "
                             "text picture); the engine takes 0, an empty text or the default "
                             "picture for each one missing");
    } else if (kv::GuiFieldInt(fields[0]) == kButtonKind && count < kButtonFields) {
      // With 12 fields only the pressed picture is missing, with 11 both the hover and the pressed
      // one.
      Warn(record.begin, "the button has " + has + ", without its " +
                             (count + 1 == kButtonFields ? "pressed picture"
                                                         : "hover and pressed pictures") +
                             "; the engine shows the default picture in their place");
    }
    // The last field is empty when a space stands right before the "]". Requiring more than one
    // field keeps "[]" out of this.
    if (record.closed && count > 1 && fields.back().empty())
      Warn(At(fields.back()), count > 10 ? "a space before \"]\" adds a picture with no name, "
                                           "which the engine looks for and does not find"
                                         : "a space before \"]\" adds an empty field (" +
                                               Label(count) + ")");
  }

  void CheckName(const Facts& facts, Units field) {
    // emplace leaves an existing entry alone, so a third record of the same name is also pointed
    // to the first one's line. The names compared are those GuiFieldText returned, so two long
    // names that differ only past the cut count as equal.
    const auto [seen, added] = firstLineOfName_.emplace(facts.name, facts.line);
    if (!added)
      Warn(At(field), "name " + Quoted(facts.name) + " is also the name of the record on line " +
                          std::to_string(seen->second) +
                          "; the program's calls by that name reach only one of them");
  }

  // The engine builds a widget when its parent name is top-level, or names a record
  // whose widget it builds, wherever that record stands; the rest get the hierarchy
  // error. Found as the records reachable from the top level.
  void CheckParents() {
    std::map<std::wstring, std::vector<size_t>> byName;
    for (size_t i = 0; i < records_.size(); ++i)
      if (records_[i].named) byName[records_[i].name].push_back(i);
    std::vector<bool> placed(records_.size(), false);
    // Repeats until a pass places nothing new. If A has parent B, B has parent "0" and A stands
    // first, the first pass places B, the second A, and the third ends the loop. Each further pass
    // needs at least one new placement, so it cannot run forever.
    for (bool grew = true; grew;) {
      grew = false;
      for (size_t i = 0; i < records_.size(); ++i) {
        if (placed[i]) continue;
        const Facts& r = records_[i];
        bool found = kv::IsTopLevelName(r.parent);
        if (!found)
          if (const auto named = byName.find(r.parent); named != byName.end())
            found = std::any_of(named->second.begin(), named->second.end(),
                                [&](size_t j) { return placed[j]; });
        if (found) placed[i] = grew = true;
      }
    }
    const std::string leftOut =
        "; the engine shows its GUI hierarchy error and leaves the widget out";
    for (size_t i = 0; i < records_.size(); ++i) {
      const Facts& r = records_[i];
      // A record too short to have a parent has its warning already.
      if (placed[i] || !r.parented) continue;
      const std::string parent = "parent " + Quoted(r.parent);
      const auto named = byName.find(r.parent);
      if (named == byName.end()) {
        warnings_.push_back({r.line, parent + " is not the name of any record" + leftOut});
      } else if (r.named && r.name == r.parent) {
        warnings_.push_back({r.line, parent + " is the widget's own name" + leftOut});
      } else if (const std::string circle = Circle(i, byName); !circle.empty()) {
        warnings_.push_back({r.line, "the parents " + circle + " name each other in a circle" +
                                         leftOut});
      } else {
        // What remains has a parent that exists but was not placed, because of a fault further up
        // the chain.
        warnings_.push_back({r.line, parent + " (line " +
                                         std::to_string(records_[named->second.front()].line) +
                                         ") is left out itself, so the engine leaves this "
                                         "widget out too"});
      }
    }
  }

  // "A" → "B" → "A" when following the first record of each parent name leads back to
  // record `start`; empty otherwise.
  std::string Circle(size_t start, const std::map<std::wstring, std::vector<size_t>>& byName) const {
    std::string path = Quoted(records_[start].name);
    std::vector<bool> seen(records_.size(), false);
    // seen ends the walk when it enters a circle that does not include start. If C has parent A,
    // and A and B name each other, starting at C comes back to A and returns an empty text, while
    // starting at A gives A, B, A.
    for (size_t i = start; !seen[i];) {
      seen[i] = true;
      const auto named = byName.find(records_[i].parent);
      if (named == byName.end() || !records_[i].parented) return "";
      i = named->second.front();
      path += " -> " + Quoted(records_[i].name);
      if (i == start) return path;
    }
    return "";
  }

  // A reference, not a copy: the text must outlive the Checker.
  const std::u16string& text_;
  std::vector<size_t> lineBreaks_;
  std::vector<Facts> records_;
  std::map<std::wstring, size_t> firstLineOfName_;
  std::vector<GuiWarning> warnings_;
};

}  // namespace

// The temporary Checker lives until Run has returned, and the warnings own their strings, so the
// result does not depend on plain afterwards.
std::vector<GuiWarning> CheckGuiText(const std::u16string& plain) { return Checker(plain).Run(); }

}  // namespace kvgui
