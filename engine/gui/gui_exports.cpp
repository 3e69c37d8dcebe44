// The exported widget calls. Null names are refused, except that the variable calls
// take a null name for the widget under the cursor.
#include "gui/widget_fields.h"
#include "gui/widget_index.h"
#include "gui/widget_tree.h"
#include "kivrel.h"

namespace {

// Keeps null apart from empty text: a null pointer gives nullopt, while L"" gives a present but
// empty string.
std::optional<std::wstring> Optional(const wchar_t* text) {
  return text ? std::optional<std::wstring>(text) : std::nullopt;
}

}  // namespace

KIVREL_API bool gui_CreateWidget(int kind, wchar_t* name, wchar_t* parent, int x, int y,
                                 wchar_t* text, wchar_t* image1, wchar_t* image2,
                                 wchar_t* image3) {
  kv::NoteProgramRan();  // names handed out may have been written since
  if (!name) return false;
  kv::WidgetPlacement placement;
  placement.kind = kind;
  placement.name = name;
  placement.parent = Optional(parent);
  placement.x = x;
  placement.y = y;
  // Unlike the parent and the images, a null text is not kept apart: it becomes the empty text
  // here.
  placement.text = text ? text : L"";
  placement.images[0] = Optional(image1);
  placement.images[1] = Optional(image2);
  placement.images[2] = Optional(image3);
  return kv::CreateWidget(placement);
}

KIVREL_API bool gui_DeleteWidget(wchar_t* name, bool destroy) {
  kv::NoteProgramRan();
  // The null test comes first, so DeleteWidget is never reached without a name.
  return name && kv::DeleteWidget(name, destroy);
}

KIVREL_API bool gui_AttachWidget(wchar_t* container, wchar_t* widget) {
  kv::NoteProgramRan();
  return container && widget && kv::AttachWidget(container, widget);
}

KIVREL_API bool gui_SetDigitVariable(wchar_t* name, WidgetFild field, int value) {
  kv::NoteProgramRan();
  kv::Widget* w = kv::VariableTarget(name);
  return w && kv::SetDigitField(*w, field, value);
}

KIVREL_API int gui_GetDigitVariable(wchar_t* name, WidgetFild field) {
  kv::NoteProgramRan();
  const kv::Widget* w = kv::VariableTarget(name);
  // 0 also stands for no target widget, so a caller cannot tell that from a field whose value is
  // 0.
  return w ? kv::DigitField(*w, field) : 0;
}

KIVREL_API bool gui_SetCharVariable(wchar_t* name, WidgetFild field, wchar_t* text) {
  kv::NoteProgramRan();
  kv::Widget* w = kv::VariableTarget(name);
  return w && kv::SetTextField(*w, field, text);
}

KIVREL_API wchar_t* gui_GetCharVariable(wchar_t* name, WidgetFild field) {
  kv::NoteProgramRan();
  kv::Widget* w = kv::VariableTarget(name);
  return w ? kv::TextField(*w, field) : nullptr;
}

KIVREL_API void gui_RegEvent(wchar_t* name, EVENT event, void (*handler)()) {
  kv::NoteProgramRan();
  kv::Widget* w = kv::FindWidget(name);
  // Events count from 1 and slots from 0, so event 1 lands in handlers[0] and event kEventCount in
  // handlers[kEventCount - 1]; the range test must precede the indexing.
  if (!w || event < 1 || event > kv::kEventCount) return;
  // A later call for the same event replaces the handler, and a null one overwrites it too.
  w->handlers[event - 1] = handler;
}
