/*
 * Finds widgets through a map from name to the widgets filed under it, and keeps the links from
 * each widget to its holder. Filing stores a copy of the name, so an entry can still be removed
 * after the name itself was overwritten. A search first re-files handed-out names that changed,
 * then reads the map, and climbs the holder links only to settle duplicates. The map holds plain
 * pointers, so a widget must go through UnfileWidgets before it is destroyed.
 */
#include "gui/widget_index.h"

#include <algorithm>
#include <limits>

#include "gui/gui_state.h"

namespace kv {

namespace {

WidgetIndex& Index() { return g_gui.index; }

void File(Widget& w) {
  w.filedName.assign(w.name.str());
  w.filed = true;
  Index().byName[w.filedName].push_back(&w);
}

void Unfile(Widget& w) {
  if (!w.filed) return;
  WidgetIndex& index = Index();
  if (const auto entry = index.byName.find(w.filedName); entry != index.byName.end()) {
    std::vector<Widget*>& widgets = entry->second;
    widgets.erase(std::remove(widgets.begin(), widgets.end(), &w), widgets.end());
    if (widgets.empty()) index.byName.erase(entry);
  }
  w.filed = false;
}

WidgetList& ListOf(Widget* holder) { return holder ? holder->children : g_gui.topLevel; }

// Where a widget stands in tree order: its list positions from the top level down;
// a widget outside the tree comes after all of it.
std::vector<size_t> TreePlace(const Widget& w) {
  std::vector<size_t> place;
  const Widget* at = &w;
  for (; at; at = at->holder) {
    // Also reached from below: a child of a widget that waits to join the tree counts as outside
    // it. The largest size_t sorts after real positions.
    if (!at->inList) return {std::numeric_limits<size_t>::max()};
    const WidgetList& list = ListOf(at->holder);
    size_t i = 0;
    while (i < list.size() && list[i].get() != at) ++i;
    place.push_back(i);
  }
  // Collected from the widget upwards, so reversed: the first child of the third top-level widget
  // gets {2, 0}. A parent's {2} compares less, which gives depth-first order.
  std::reverse(place.begin(), place.end());
  return place;
}

// Names handed out that a program changed since the last check are filed anew.
void CheckHandedOutNames() {
  WidgetIndex& index = Index();
  // No program code was noted since the last check. The counters start at 1 and 0, so the first
  // search does check.
  if (index.checkedAt == index.programRuns) return;
  index.checkedAt = index.programRuns;
  for (Widget* w : index.nameHandedOut) {
    ++index.steps;
    if (w->name.str() != w->filedName) {
      // Unfile needs the old filedName, which File overwrites. The widget stays in nameHandedOut,
      // since the program may write again.
      Unfile(*w);
      File(*w);
    }
  }
}

}  // namespace

Widget* LookUpWidget(std::wstring_view name) {
  // Must run before the map is read, as it can add and remove entries.
  CheckHandedOutNames();
  WidgetIndex& index = Index();
  const auto entry = index.byName.find(std::wstring(name));
  if (entry == index.byName.end()) return nullptr;
  const std::vector<Widget*>& widgets = entry->second;
  ++index.steps;
  if (widgets.size() == 1) return widgets[0];
  // Duplicate names: the first in tree order wins.
  Widget* first = nullptr;
  std::vector<size_t> firstPlace;
  for (Widget* w : widgets) {
    std::vector<size_t> place = TreePlace(*w);
    index.steps += place.size();
    // The strict comparison keeps the earlier filed of two widgets outside the tree, whose places
    // are equal.
    if (!first || place < firstPlace) {
      first = w;
      firstPlace = std::move(place);
    }
  }
  return first;
}

void FileWidgets(Widget& widget) {
  // A widget made during the pass is already filed when LinkWidget comes here, and a second entry
  // would make it look like a duplicate.
  if (!widget.filed) File(widget);
  for (const auto& child : widget.children) {
    child->holder = &widget;
    child->inList = true;
    FileWidgets(*child);
  }
}

void UnfileWidgets(Widget& widget) {
  Unfile(widget);
  // Otherwise the next check would read a destroyed widget.
  Index().nameHandedOut.erase(&widget);
  for (const auto& child : widget.children) UnfileWidgets(*child);
}

void RefileWidget(Widget& widget) {
  if (!widget.filed || widget.name.str() == widget.filedName) return;
  Unfile(widget);
  File(widget);
}

void NoteProgramRan() { ++Index().programRuns; }

void NoteNameHandedOut(Widget& widget) {
  if (widget.filed) Index().nameHandedOut.insert(&widget);
}

Widget& LinkWidget(std::unique_ptr<Widget> widget, Widget* holder) {
  // Taken before the move; the widget itself stays where it is in memory.
  Widget& w = *widget;
  w.holder = holder;
  w.inList = true;
  ListOf(holder).push_back(std::move(widget));
  FileWidgets(w);
  return w;
}

std::unique_ptr<Widget> UnlinkWidget(Widget& widget) {
  WidgetList& list = ListOf(widget.holder);
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const auto& entry) { return entry.get() == &widget; });
  // A widget still waiting to join has no holder, so the top-level list is searched and doesn't
  // contain it.
  if (at == list.end()) return nullptr;
  std::unique_ptr<Widget> taken = std::move(*at);
  list.erase(at);
  widget.holder = nullptr;
  widget.inList = false;
  return taken;
}

int WidgetDepth(const Widget& widget) {
  int depth = 0;
  for (const Widget* at = &widget; at; at = at->holder) ++depth;
  return depth;
}

}  // namespace kv
