// The six widget classes: what each does on enter, leave, press, drag, drop, drawing
// and key input.
#include "gui/widget.h"
#include "input/input_state.h"
#include "resources/registry.h"
#include "text/text_queue.h"

namespace kv {

namespace {

// Captions of buttons and static texts: wrapped and clipped to the widget's box.
void QueueCaption(const Widget& w) {
  int x = 0, y = 0;
  ScreenPosition(w, x, y);
  // The caption gets the box's width less 10: 190 for a width of 200.
  QueueGuiText(std::wstring(w.text.str()).c_str(), x, y, SaturatedSum(w.width, -10), w.height, 1.0f,
               w.textColour);
}

class ContainerWidget : public Widget {
 public:
  using Widget::Widget;
  void Press() override {
    // The anchor is set at the press so that the first Drag measures from here; an older anchor
    // would make the widget jump.
    Anchor();
    Raise(kEventPress);
  }
  void DragMove() override {
    // Moves first, so the handler reads the new position.
    Drag();
    Raise(kEventDrag);
  }
};

// Panels and images behave alike: a container's press and drag, and the pointer and
// drawing events besides.
class PanelWidget : public ContainerWidget {
 public:
  using ContainerWidget::ContainerWidget;
  void MouseEnter() override { Raise(kEventEnter); }
  void MouseLeave() override { Raise(kEventLeave); }
  void DrawSelf() override { Raise(kEventDraw); }
};

class ButtonWidget : public Widget {
 public:
  explicit ButtonWidget(const WidgetRecord& record) : Widget(record) {
    // MouseEnter and Press select pictures 1 and 2 without checking the list, so it must hold
    // three. A record with one picture gets two defaults added.
    while (imageNames.size() < 3)
      imageNames.push_back(std::make_unique<ImageName>(std::wstring(kDefaultImageName)));
    // The room is fixed at 63 whatever the length of the record's text, so a program can set a
    // longer caption later.
    text.Reset(kButtonTextRoom);
  }
  void MouseEnter() override {
    currentImage = 1;
    Raise(kEventEnter);
  }
  void MouseLeave() override {
    currentImage = 0;
    Raise(kEventLeave);
  }
  void Press() override {
    Anchor();
    currentImage = 2;
    Raise(kEventPress);
  }
  void DragMove() override {
    Drag();
    Raise(kEventDrag);
  }
  void DrawSelf() override {
    QueueCaption(*this);
    Raise(kEventDraw);
  }
};

class StaticTextWidget : public Widget {
 public:
  explicit StaticTextWidget(const WidgetRecord& record) : Widget(record) {
    text.Reset(kLongTextRoom);
  }
  // Raises no event, and the inherited DragMove is empty, so dragging doesn't move a static text.
  void Press() override { Anchor(); }
  void DrawSelf() override { QueueCaption(*this); }
};

class EditWidget : public Widget {
 public:
  explicit EditWidget(const WidgetRecord& record) : Widget(record) {
    text.Reset(kLongTextRoom);
  }
  void MouseEnter() override { Raise(kEventEnter); }
  void MouseLeave() override { Raise(kEventLeave); }
  void Press() override {
    Anchor();
    Raise(kEventPress);
  }
  void DragMove() override { Raise(kEventDrag); }  // an edit field never moves
  void DrawSelf() override {
    const std::wstring_view s = text.str();
    // The empty test has to come first, since s[0] needs a character.
    if (!s.empty() && s[0] != kEmptyTextMarker) {
      int x = 0, y = 0;
      ScreenPosition(*this, x, y);
      QueueText(std::wstring(s).c_str(), SaturatedSum(x, 10), SaturatedSum(y, 6), 1.0f, 0, textColour);
    }
    // Raised even when the text is empty or hidden by the marker.
    Raise(kEventDraw);
  }
  void KeyInput(int scanCode) override {
    // Handled before translation, so Backspace is never appended as a character.
    if (scanCode == 14) {  // Backspace
      text.PopBack();
      return;
    }
    const wchar_t c = ScanCodeToChar(scanCode);
    if (c == 0) return;
    // Clearing comes before the length test: a marker text of 40 characters is emptied first and
    // then takes the key, where the test alone would refuse it.
    if (!text.empty() && text.str()[0] == kEmptyTextMarker) text.Set(L"");
    // At 30 characters one more is taken, at 31 none. A longer text set by a program stays as it
    // is but can't grow by typing.
    if (text.size() >= kMaxTypedLength) return;
    text.Append(c);  // never past the room
  }
};


}  // namespace

std::unique_ptr<Widget> CreateWidgetFromRecord(const WidgetRecord& record) {
  // The kind is also copied into the widget, where AttachWidget tests it for 6 before using the
  // widget as a container.
  switch (record.kind) {
    case 1: return std::make_unique<ButtonWidget>(record);
    case 2:
    case 3: return std::make_unique<PanelWidget>(record);
    case 4: return std::make_unique<StaticTextWidget>(record);
    case 5: return std::make_unique<EditWidget>(record);
    case 6: return std::make_unique<ContainerWidget>(record);
    default: return std::make_unique<Widget>(record);
  }
}

wchar_t ScanCodeToChar(int scanCode) {
  g_input.keyboardLayout = platform::CurrentKeyboardLayout();
  // The modifiers are read when this runs; a result of 0 makes KeyInput ignore the key.
  return platform::TranslateScanCode(scanCode, platform::CurrentKeyModifiers());
}

}  // namespace kv
