// One widget as a GUI file describes it (or gui_CreateWidget asks for it), before the
// widget is made from it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The longest name and parent name a record keeps, and the longest text.
constexpr size_t kRecordNameRoom = 31;
constexpr size_t kRecordTextRoom = 49;

struct WidgetRecord {
  bool built = false;  // made ahead of its turn, for a child listed before it
  int kind = 0;
  std::wstring name;
  std::wstring parentName;
  int x = 0, y = 0, width = 0, height = 0;
  bool visible = false;
  bool movable = false;
  std::wstring text;
  // Normal, hover, pressed, then any further ones. An absent entry (gui_CreateWidget
  // given a null picture) has no text and draws the default picture.
  std::vector<std::optional<std::wstring>> imageNames;
};

// A parent name beginning with '0' makes a top-level widget.
inline bool IsTopLevelName(std::wstring_view parentName) {
  return !parentName.empty() && parentName[0] == L'0';
}

}  // namespace kv
