// The GUI's one global state: the records of the last GuiIni, the widget tree, and
// what the input step remembers between frames.
#pragma once
#include <functional>
#include <vector>

#include "gui/widget.h"
#include "gui/widget_index.h"
#include "gui/widget_record.h"

namespace kv {

struct GuiState {
  std::vector<WidgetRecord> records;
  Widget* hovered = nullptr;
  bool pressed = false;
  bool dragging = false;
  bool keyGate = false;
  WidgetList topLevel;
  bool active = false;
  // The widget whose drag anchor the current press has set (compared, never used):
  // any other widget the drag reaches anchors before it moves, so it does not jump.
  const Widget* anchored = nullptr;
  // While the GUI pass walks the tree, changes to its lists wait here until it ends.
  bool inPass = false;
  std::vector<std::function<void()>> deferred;
  // Widgets destroyed during the pass all the same (a new tree loaded by a handler):
  // freed when the pass ends, as the pass may still be walking them.
  WidgetList retired;
  // Widgets a handler made during the pass: found by name at once, linked into the
  // tree when the pass ends.
  WidgetList pending;
  WidgetIndex index;
};

extern GuiState g_gui;

// Runs a change of the tree's lists now, or when the running GUI pass ends.
void RunOrDefer(std::function<void()> change);
// Ends the GUI pass: runs the changes that waited for it, in the order they were asked
// for, and frees the widgets retired during it.
void RunDeferredChanges();

// Whether the target is the widget itself or lies anywhere below it.
bool WidgetContains(const Widget& widget, const Widget* target);

// Destroys a widget already taken out of its list, with everything below it. When the
// hovered widget is among them, the GUI forgets it (and clears pressed and dragging).
void DestroyWidget(std::unique_ptr<Widget> widget);
// The same for the whole tree, as a new GuiIni does.
void ClearWidgetTree();

}  // namespace kv
