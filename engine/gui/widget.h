// Widgets: the GUI's one class family with virtual operations. The base class holds
// every field; the six derived classes differ only in what the operations do.
// Widgets are owned by the list that holds them (the top-level list or a widget's
// children) and are never copied.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/saturated.h"
#include "gui/bounded_text.h"
#include "gui/widget_record.h"

namespace kv {

// The event slots, by the EVENT values of the public header.
enum GuiEvent : int {
  kEventPress = 1,
  kEventEnter = 2,
  kEventLeave = 3,
  kEventDrag = 4,
  kEventDraw = 5,
  kEventSpare = 6,  // stored, never raised
  kEventDrop = 7,
};
constexpr int kEventCount = 7;

using EventHandler = void (*)();

// Room of the texts the classes start empty with.
constexpr size_t kButtonTextRoom = 63;
constexpr size_t kLongTextRoom = 255;  // StaticText and edit
// An edit whose text begins with this character shows nothing and is replaced by the
// next character typed.
constexpr wchar_t kEmptyTextMarker = 0xC350;
// Typing never makes an edit's text longer than this.
constexpr size_t kMaxTypedLength = 31;

// One picture name; an absent one has no text and draws the default picture.
struct ImageName {
  ImageName() = default;
  // An image name has the room of the name it was created with.
  explicit ImageName(const std::wstring& name) : text(name, name.size()), named(true) {}
  BoundedText text;
  bool named = false;
};

class Widget {
 public:
  explicit Widget(const WidgetRecord& record);
  virtual ~Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Follows the cursor by its movement since the drag anchor.
  virtual void Drag();
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  virtual void Press() {}
  virtual void DragMove() {}
  virtual void Drop() { Raise(kEventDrop); }
  virtual void DrawSelf() {}
  virtual void KeyInput(int /*scanCode*/) {}

  // Calls the handler of that event if one is set.
  void Raise(int event) const;
  // The drag anchor becomes the cursor position now.
  void Anchor();
  // The name of the picture drawn now; none for an absent name.
  std::optional<std::wstring_view> CurrentImageName() const;

  int kind = 0;
  bool visible = false;
  BoundedText parentName;
  int anchorX = 0, anchorY = 0;
  int x = 0, y = 0, width = 0, height = 0;
  BoundedText text;
  uint32_t textColour = 0xFFFFFFFF;
  bool movable = false;
  std::vector<std::unique_ptr<ImageName>> imageNames;  // at least one
  size_t currentImage = 0;  // index into imageNames
  uint32_t imageColour = 0xFFFFFFFF;
  std::vector<std::unique_ptr<Widget>> children;
  BoundedText name;
  EventHandler handlers[kEventCount] = {};

  // Kept by the tree's changes and the name index (widget_index.h): the widget whose
  // children hold this one (none at the top level), whether it is in a list at all,
  // and the name it is filed under, which a program may have overwritten since.
  Widget* holder = nullptr;
  bool inList = false;
  bool filed = false;
  std::wstring filedName;
};

using WidgetList = std::vector<std::unique_ptr<Widget>>;

// A widget of the class the record's kind selects: 1 button, 2 panel, 3 image,
// 4 StaticText, 5 edit, 6 container, anything else the plain widget. A record without
// pictures gets the default picture; a button's missing hover and pressed pictures
// are the default picture too.
std::unique_ptr<Widget> CreateWidgetFromRecord(const WidgetRecord& record);

// The first widget of that name (exact, case-sensitive) in depth-first tree order,
// visible or not; null for a null name or none.
Widget* FindWidget(const wchar_t* name);
Widget* FindWidget(std::wstring_view name);

// The widget's position on screen: its own x, y plus, when its parent name does not
// begin with '0', the stored x, y of the widget FindWidget finds under that name (one
// level only; a parent that cannot be found adds nothing).
void ScreenPosition(const Widget& widget, int& x, int& y);

// The character a key types in the active keyboard layout with the modifiers held now;
// 0 for none. Also records the layout in the input state.
wchar_t ScanCodeToChar(int scanCode);

}  // namespace kv
