// The base widget, making widgets from records, the search by name and the screen
// position rule.
#include "gui/widget.h"

#include "gui/gui_state.h"
#include "gui/widget_index.h"
#include "input/input_state.h"
#include "resources/registry.h"

namespace kv {

namespace {

std::unique_ptr<ImageName> MakeImageName(const std::optional<std::wstring>& name) {
  return name ? std::make_unique<ImageName>(*name) : std::make_unique<ImageName>();
}

}  // namespace

Widget::Widget(const WidgetRecord& r)
    : kind(r.kind),
      visible(r.visible),
      parentName(r.parentName, r.parentName.size()),
      x(r.x),
      y(r.y),
      width(r.width),
      height(r.height),
      text(r.text, r.text.size()),
      movable(r.movable),
      name(r.name, r.name.size()) {
  for (const auto& image : r.imageNames) imageNames.push_back(MakeImageName(image));
  // Keeps at least one entry, because CurrentImageName indexes the list without a check, starting
  // at 0.
  if (imageNames.empty()) imageNames.push_back(MakeImageName(std::wstring(kDefaultImageName)));
}

void Widget::Drag() {
  const int cx = CursorX(), cy = CursorY();
  // The difference is taken in long long so that it can't overflow int. With the anchor at 100,
  // the cursor at 107 and x at 20, x becomes 27 and the anchor 107, so the next call adds just the
  // newer movement.
  x = SaturatedSum(x, static_cast<long long>(cx) - anchorX);
  y = SaturatedSum(y, static_cast<long long>(cy) - anchorY);
  anchorX = cx;
  anchorY = cy;
}

void Widget::Raise(int event) const {
  // Events count from 1 and slots from 0: event 7 uses handlers[6].
  if (event < 1 || event > kEventCount || event == kEventSpare) return;
  if (EventHandler handler = handlers[event - 1]) {
    handler();
    // The handler may have written a name through a pointer from TextField, so the next search has
    // to check those names again.
    NoteProgramRan();
  }
}

void Widget::Anchor() {
  anchorX = CursorX();
  anchorY = CursorY();
}

std::optional<std::wstring_view> Widget::CurrentImageName() const {
  const ImageName& image = *imageNames[currentImage];
  if (!image.named) return std::nullopt;
  return image.text.str();
}

// A null pointer is stopped here because a wstring_view can't be built from one.
Widget* FindWidget(const wchar_t* name) { return name ? LookUpWidget(name) : nullptr; }

Widget* FindWidget(std::wstring_view name) { return LookUpWidget(name); }

void ScreenPosition(const Widget& widget, int& x, int& y) {
  x = widget.x;
  y = widget.y;
  // An empty parent name doesn't count as top level and is searched for like another.
  if (IsTopLevelName(widget.parentName.str())) return;
  if (const Widget* parent = FindWidget(widget.parentName.str())) {
    x = SaturatedSum(x, parent->x);
    y = SaturatedSum(y, parent->y);
  }
}

}  // namespace kv
