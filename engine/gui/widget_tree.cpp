// Creating, deleting and attaching widgets by name. Deleting and attaching are each
// written once, with a flag that only checks them: during the GUI pass the check
// answers the caller and the change itself waits for the pass to end (the lists may
// be in the middle of being walked). A widget created during the pass exists at once
// and waits only to join its list.
#include "gui/widget_tree.h"

#include <algorithm>
#include <new>

#include "gui/gui_state.h"
#include "gui/widget_index.h"
#include "resources/registry.h"

namespace kv {

namespace {

// The widget whose position a widget's own is relative to: none at top level, or
// when the name finds nothing.
Widget* ParentOf(const Widget& w) {
  return IsTopLevelName(w.parentName.str()) ? nullptr : FindWidget(w.parentName.str());
}

std::unique_ptr<Widget> TakeOut(WidgetList& list, WidgetList::iterator at) {
  std::unique_ptr<Widget> widget = std::move(*at);
  list.erase(at);
  return widget;
}

bool IsTopLevelParent(const std::optional<std::wstring>& parent) {
  return !parent || IsTopLevelName(*parent);
}

// A widget a handler made joins the tree when the pass ends, under the widget its
// parent name finds then; with none there (deleted meanwhile), it is destroyed.
void LinkPending(Widget* made, const std::optional<std::wstring>& parentName) {
  const auto at = std::find_if(g_gui.pending.begin(), g_gui.pending.end(),
                               [made](const auto& entry) { return entry.get() == made; });
  if (at == g_gui.pending.end()) return;
  std::unique_ptr<Widget> widget = TakeOut(g_gui.pending, at);
  Widget* parent = parentName ? FindWidget(*parentName) : nullptr;
  if (parentName && (!parent || WidgetContains(*widget, parent))) {
    DestroyWidget(std::move(widget));
    return;
  }
  LinkWidget(std::move(widget), parent);
}

bool Create(const WidgetPlacement& p) {
  Widget* parent = IsTopLevelParent(p.parent) ? nullptr : FindWidget(*p.parent);
  if (!IsTopLevelParent(p.parent) && !parent) return false;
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
  if (!g_gui.inPass) {
    LinkWidget(std::move(w), parent);
    return true;
  }
  // During the pass the lists may be being walked: the widget is found by name at
  // once, so the handler can set it up, and joins the tree when the pass ends.
  Widget* made = w.get();
  FileWidgets(*made);
  g_gui.pending.push_back(std::move(w));
  std::optional<std::wstring> parentName;
  if (parent) parentName = *p.parent;
  RunOrDefer([made, parentName] { LinkPending(made, parentName); });
  return true;
}

bool Delete(const std::wstring& name, bool destroy, bool commit) {
  Widget* w = FindWidget(name);
  if (!w) return false;
  Widget* parent = ParentOf(*w);
  WidgetList& list = parent ? parent->children : g_gui.topLevel;
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const auto& entry) { return entry->name.str() == name; });
  if (at == list.end()) return false;
  if (!commit) return true;
  std::unique_ptr<Widget> entry = UnlinkWidget(**at);
  if (parent && !destroy) {
    // To the top level, with everything below it, where it was on screen.
    entry->parentName.Replace(L"0");
    entry->x = SaturatedSum(entry->x, parent->x);
    entry->y = SaturatedSum(entry->y, parent->y);
    LinkWidget(std::move(entry), nullptr);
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
  if (!w->inList) return false;
  // Keep the screen position: out of the old parent's coordinates, into the new one's.
  if (const Widget* parent = ParentOf(*w)) {
    w->x = SaturatedSum(w->x, parent->x);
    w->y = SaturatedSum(w->y, parent->y);
  }
  w->x = SaturatedSum(w->x, -static_cast<long long>(container->x));
  w->y = SaturatedSum(w->y, -static_cast<long long>(container->y));
  w->parentName.Replace(container->name.str());
  LinkWidget(UnlinkWidget(*w), container);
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

bool CreateWidget(const WidgetPlacement& placement) { return Create(placement); }

bool DeleteWidget(const std::wstring& name, bool destroy) {
  return CheckThenChange(
      [name, destroy](bool commit) { return Delete(name, destroy, commit); });
}

bool AttachWidget(const std::wstring& container, const std::wstring& widget) {
  return CheckThenChange(
      [container, widget](bool commit) { return Attach(container, widget, commit); });
}

}  // namespace kv
