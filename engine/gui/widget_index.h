// Widgets by name, and the links that place each widget in the tree, so that a search
// by name costs the same for thousands of widgets as for ten. Every change of the
// tree's lists goes through LinkWidget, UnlinkWidget and DestroyWidget, which keep
// both up to date.
//
// A program may write a widget's name through the pointer it was handed: the index
// then files the widget under the name it was filed under until the next search by
// name after the program has run again, which re-files the widgets whose name was
// handed out.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gui/widget.h"

namespace kv {

struct WidgetIndex {
  std::unordered_map<std::wstring, std::vector<Widget*>> byName;
  // Widgets whose name storage a program holds, and the program runs seen.
  std::unordered_set<Widget*> nameHandedOut;
  uint64_t programRuns = 1, checkedAt = 0;
  // Name comparisons and tree-walk steps of the searches, for tests of their cost.
  uint64_t steps = 0;
};

// The first widget of that name in tree order: a widget in the tree before one that
// waits to join it (made by a handler during the GUI pass). Null for none.
Widget* LookUpWidget(std::wstring_view name);

// Files the widget and everything below it under their names, linking the children
// to it; unfiles them again.
void FileWidgets(Widget& widget);
void UnfileWidgets(Widget& widget);
// Files the widget again after its name was set.
void RefileWidget(Widget& widget);

// Program code may have run (an exported call, a handler): names handed out may
// have been written.
void NoteProgramRan();
// The program holds the widget's name storage from now on.
void NoteNameHandedOut(Widget& widget);

// Appends the widget to the children of the holder (null: the top-level list) and
// files it with everything below it.
Widget& LinkWidget(std::unique_ptr<Widget> widget, Widget* holder);
// Takes the widget out of the list that holds it; it stays filed.
std::unique_ptr<Widget> UnlinkWidget(Widget& widget);

// How deep the widget sits (1: top level), by its links.
int WidgetDepth(const Widget& widget);

}  // namespace kv
