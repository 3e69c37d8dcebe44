#include "gui/gui_file.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "base/log.h"
#include "base/saturated.h"
#include "base/utf8.h"
#include "gui/gui_file_key.h"
#include "gui/gui_state.h"
#include "gui/widget_index.h"
#include "platform/message_box.h"
#include "platform/window_system.h"
#include "resources/registry.h"

namespace kv {

namespace {

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Stores field number n (from 1) of a record; false when a picture name is past the limit.
bool StoreField(WidgetRecord& r, int n, std::u16string_view field) {
  switch (n) {
    case 1: r.kind = GuiFieldInt(field); break;
    case 2: r.name = GuiFieldText(field); break;
    case 3: r.parentName = GuiFieldText(field); break;
    case 4: r.x = GuiFieldInt(field); break;
    case 5: r.y = GuiFieldInt(field); break;
    case 6: r.width = GuiFieldInt(field); break;
    case 7: r.height = GuiFieldInt(field); break;
    case 8: r.visible = GuiFieldInt(field) != 0; break;
    case 9: r.movable = GuiFieldInt(field) != 0; break;
    case 10: r.text = GuiFieldText(field); break;
    default:
      if (r.imageNames.size() == kMaxGuiPictures) return false;
      r.imageNames.emplace_back(GuiFieldText(field));
  }
  return true;
}

void ShowHierarchyError() {
  platform::ShowMessageBox(platform::ForegroundWindow(), L"Ошибка иерархии GUI", L"Kivrel::Gui",
                           platform::MessageBoxIcon::Error);
}

enum class Placement { Placed, Missing, TooDeep };
using enum Placement;

// One run of BuildWidgetTree over the record list.
class TreeBuilder {
 public:
  TreeBuilder() {
    for (size_t i = 0; i < g_gui.records.size(); ++i)
      recordsByName_[g_gui.records[i].name].push_back(i);
  }

  void Build() {
    const size_t count = g_gui.records.size();
    for (size_t i = 0; i < count; ++i) {
      WidgetRecord& r = g_gui.records[i];
      if (r.built) continue;
      chain_.assign(1, i);
      bool ahead = false;
      const Placement placed = Place(r, i, ahead);
      if (placed == Placed) {
        if (ahead) r.built = true;
      } else if (placed == TooDeep) {
        LeaveOutTooDeep(r);
      } else {
        ShowHierarchyError();
      }
    }
    if (tooDeep_ > 0)
      Log(L"Дерево GUI глубже " + std::to_wstring(kMaxGuiDepth) +
          L" уровней: виджеты ниже пропущены (" + std::to_wstring(tooDeep_) + L").");
  }

 private:
  // Creates the record's widget in its place: the top level, under the widget its
  // parent name finds, or under that parent built ahead from the records at start on.
  Placement Place(const WidgetRecord& r, size_t start, bool& ahead) {
    if (IsTopLevelName(r.parentName)) {
      LinkWidget(CreateWidgetFromRecord(r), nullptr);
      return Placed;
    }
    Widget* parent = FindWidget(r.parentName);
    if (!parent) {
      const Placement built = BuildParentAhead(r.parentName, start);
      if (built != Placed) return built == Missing && IsLeftOut(r.parentName) ? TooDeep : built;
      ahead = true;
      parent = FindWidget(r.parentName);
      if (!parent) return Missing;
    }
    if (WidgetDepth(*parent) >= kMaxGuiDepth) return TooDeep;
    LinkWidget(CreateWidgetFromRecord(r), parent);
    return Placed;
  }

  // The widget of the record called name, made before its turn for a child listed
  // ahead of it. A record met again on the way up is a cycle: Missing, never a loop.
  Placement BuildParentAhead(const std::wstring& name, size_t start) {
    if (start > g_gui.records.size()) return Missing;
    const WidgetRecord* q = FindRecord(name, start);
    // Built already yet not found by name (a name holding a NUL character): a second
    // widget for it would be a copy.
    if (!q || q->built) return Missing;
    const auto index = static_cast<size_t>(q - g_gui.records.data());
    if (std::find(chain_.begin(), chain_.end(), index) != chain_.end()) return Missing;
    // Every record on the chain sits one level below the next one.
    if (chain_.size() >= static_cast<size_t>(kMaxGuiDepth)) return TooDeep;
    chain_.push_back(index);
    bool ahead = false;
    const Placement placed = Place(*q, start, ahead);
    chain_.pop_back();
    if (placed == Placed) g_gui.records[index].built = true;
    return placed;
  }

  // A record below the depth limit is left out without a message box, and so are the
  // records below it, which would find no parent.
  void LeaveOutTooDeep(const WidgetRecord& r) {
    ++tooDeep_;
    leftOutNames_.insert(r.name);
  }
  bool IsLeftOut(const std::wstring& name) const { return leftOutNames_.count(name) != 0; }

  // The first record at index start or later with exactly that name; null for none.
  WidgetRecord* FindRecord(const std::wstring& name, size_t start) {
    ++g_gui.index.steps;
    const auto entry = recordsByName_.find(name);
    if (entry == recordsByName_.end()) return nullptr;
    const std::vector<size_t>& at = entry->second;  // ascending
    const auto first = std::lower_bound(at.begin(), at.end(), start);
    return first == at.end() ? nullptr : &g_gui.records[*first];
  }

  std::vector<size_t> chain_;  // the record being placed and the parents built ahead for it
  std::unordered_set<std::wstring> leftOutNames_;
  std::unordered_map<std::wstring, std::vector<size_t>> recordsByName_;
  size_t tooDeep_ = 0;
};

}  // namespace

// Pairs are joined into one character where wchar_t is 32 bits wide, so that names
// compare equal to the program's own texts.
std::wstring GuiFieldText(std::u16string_view field) {
  if (field.size() > kGuiFieldRoom) {
    size_t n = kGuiFieldRoom;
    if (IsHighSurrogate(field[n - 1]) && IsLowSurrogate(field[n])) --n;
    field = field.substr(0, n);
  }
  std::wstring text;
  for (size_t i = 0; i < field.size(); ++i) {
    char32_t c = field[i];
    if (IsHighSurrogate(field[i]) && i + 1 < field.size() && IsLowSurrogate(field[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (field[i + 1] - 0xDC00);
      ++i;
    }
    AppendCodePoint(text, c);
  }
  return text;
}

// Read from the field's first kGuiFieldRoom characters, like its text.
int GuiFieldInt(std::u16string_view field) {
  field = field.substr(0, kGuiFieldRoom);
  size_t i = 0;
  while (i < field.size() && (field[i] == u' ' || (field[i] >= u'\t' && field[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == u'+' || field[i] == u'-')) negative = field[i++] == u'-';
  constexpr long long kCap = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  long long value = 0;
  for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i)
    value = std::min(value * 10 + (field[i] - u'0'), kCap);
  if (negative) value = -value;
  return SaturatedInt(value);
}

bool NextGuiRecord(std::u16string_view u, size_t from, GuiRecordText& record, size_t& next) {
  const size_t n = u.size();
  size_t k = u.find(u'[', from);
  if (k == std::u16string_view::npos) return false;
  record.begin = k;
  record.fields.clear();
  ++k;
  while (k < n && u[k] != u']') {
    while (k < n && u[k] == u' ') ++k;
    const size_t begin = k;
    while (k < n && u[k] != u' ' && u[k] != u']') ++k;
    record.fields.push_back(u.substr(begin, k - begin));
  }
  record.closed = k < n;
  next = k + 1;
  return true;
}

ParsedGui ParseGuiText(std::u16string_view u) {
  ParsedGui parsed;
  GuiRecordText text;
  for (size_t k = 0; NextGuiRecord(u, k, text, k);) {
    if (parsed.records.size() == kMaxGuiRecords) {
      parsed.overLimits = true;
      break;
    }
    WidgetRecord& r = parsed.records.emplace_back();
    int field = 1;
    for (const std::u16string_view f : text.fields)
      if (!StoreField(r, field++, f)) parsed.overLimits = true;
  }
  return parsed;
}

void LoadGuiFile(const std::wstring& path) {
  size_t length = 0;
  const wchar_t* text = ReadTextFile(path, length);
  if (!text) return;
  std::u16string units = ToCodeUnits(text, length);
  Unscramble(units);
  ParsedGui parsed = ParseGuiText(units);
  if (parsed.overLimits)
    Log(L"Файл GUI сверх пределов (" + std::to_wstring(kMaxGuiRecords) + L" записей, " +
        std::to_wstring(kMaxGuiPictures) + L" картинок в записи): лишнее пропущено: " + path);
  for (WidgetRecord& r : parsed.records) g_gui.records.push_back(std::move(r));
}

void BuildWidgetTree() { TreeBuilder().Build(); }

}  // namespace kv
