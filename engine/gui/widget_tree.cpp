// Creating, deleting and attaching widgets by name. Each change is written once, with
// a flag that only checks it: during the GUI pass the check answers the caller and
// the change itself waits for the pass to end (the lists may be in the middle of
// being walked).
#include "gui/widget_tree.h"

#include <algorithm>
#include <new>

#include "gui/gui_state.h"
#include "resources/registry.h"

namespace kv {

namespace {

// The widget whose position a widget's own is relative to: none at top level, or
// when the name finds nothing.
Widget* ParentOf(const Widget& w) {
  return IsTopLevelName(w.parentName.str()) ? nullptr : FindWidget(w.parentName.str());
}

// The list that holds the widget itself (its parent name may say otherwise).
WidgetList* ListHolding(const Widget* target, WidgetList& list) {
  for (const auto& w : list) {
    if (w.get() == target) return &list;
    if (WidgetList* found = ListHolding(target, w->children)) return found;
  }
  return nullptr;
}

std::unique_ptr<Widget> TakeOut(WidgetList& list, WidgetList::iterator at) {
  std::unique_ptr<Widget> widget = std::move(*at);
  list.erase(at);
  return widget;
}

bool IsTopLevelParent(const std::optional<std::wstring>& parent) {
  return !parent || IsTopLevelName(*parent);
}

bool Create(const WidgetPlacement& p, bool commit) {
  Widget* parent = IsTopLevelParent(p.parent) ? nullptr : FindWidget(*p.parent);
  if (!IsTopLevelParent(p.parent) && !parent) return false;
  if (!commit) return true;
  WidgetRecord r;
  r.kind = p.kind;
  r.name = p.name;
  r.visible = true;
  r.movable = true;
  r.text = p.text;
  r.parentName = parent ? *p.parent : L"0";
  r.x = parent ? SaturatedSum(p.x, -static_cast<long long>(parent->x)) : p.x;
  r.y = parent ? SaturatedSum(p.y, -static_cast<long long>(parent->y)) : p.y;
  r.imageNames.assign(std::begin(p.images), std::end(p.images));
  // A widget is as large as its picture; an absent one draws the default picture.
  if (const ImageRecord* picture =
          p.images[0] ? GetImage(*p.images[0]) : GetImage(kDefaultImageName)) {
    r.width = picture->width;
    r.height = picture->height;
  }
  std::unique_ptr<Widget> w;
  try {
    w = CreateWidgetFromRecord(r);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!w) return false;
  (parent ? parent->children : g_gui.topLevel).push_back(std::move(w));
  return true;
}

bool Delete(const std::wstring& name, bool destroy, bool commit) {
  const Widget* w = FindWidget(name);
  if (!w) return false;
  Widget* parent = ParentOf(*w);
  WidgetList& list = parent ? parent->children : g_gui.topLevel;
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const auto& entry) { return entry->name.str() == name; });
  if (at == list.end()) return false;
  if (!commit) return true;
  std::unique_ptr<Widget> entry = TakeOut(list, at);
  if (parent && !destroy) {
    // To the top level, with everything below it, where it was on screen.
    entry->parentName.Replace(L"0");
    entry->x = SaturatedSum(entry->x, parent->x);
    entry->y = SaturatedSum(entry->y, parent->y);
    g_gui.topLevel.push_back(std::move(entry));
  } else {
    DestroyWidget(std::move(entry));
  }
  return true;
}

bool Attach(const std::wstring& containerName, const std::wstring& widgetName, bool commit) {
  Widget* container = FindWidget(containerName);
  if (!container || container->kind != 6) return false;
  Widget* w = FindWidget(widgetName);
  if (!w) return false;
  if (w->parentName.str() == container->name.str()) return true;
  if (WidgetContains(*w, container)) return false;  // it would own itself
  if (!commit) return true;
  WidgetList* holder = ListHolding(w, g_gui.topLevel);
  if (!holder) return false;
  // Keep the screen position: out of the old parent's coordinates, into the new one's.
  if (const Widget* parent = ParentOf(*w)) {
    w->x = SaturatedSum(w->x, parent->x);
    w->y = SaturatedSum(w->y, parent->y);
  }
  w->x = SaturatedSum(w->x, -static_cast<long long>(container->x));
  w->y = SaturatedSum(w->y, -static_cast<long long>(container->y));
  w->parentName.Replace(container->name.str());
  const auto at = std::find_if(holder->begin(), holder->end(),
                               [w](const auto& entry) { return entry.get() == w; });
  container->children.push_back(TakeOut(*holder, at));
  return true;
}

// Checks the change, then makes it now or, during the pass, when the pass ends.
template <class Change>
bool CheckThenChange(const Change& change) {
  if (!change(false)) return false;
  if (!g_gui.inPass) return change(true);
  RunOrDefer([change] { change(true); });
  return true;
}

}  // namespace

bool CreateWidget(const WidgetPlacement& placement) {
  return CheckThenChange([placement](bool commit) { return Create(placement, commit); });
}

bool DeleteWidget(const std::wstring& name, bool destroy) {
  return CheckThenChange(
      [name, destroy](bool commit) { return Delete(name, destroy, commit); });
}

bool AttachWidget(const std::wstring& container, const std::wstring& widget) {
  return CheckThenChange(
      [container, widget](bool commit) { return Attach(container, widget, commit); });
}

}  // namespace kv
