// The GUI's one global state: the records of the last GuiIni, the widget tree, and
// what the input step remembers between frames.
#pragma once
#include <functional>
#include <vector>

#include "gui/widget.h"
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
  // While the GUI pass walks the tree, changes to its lists wait here until it ends.
  bool inPass = false;
  std::vector<std::function<void()>> deferred;
};

extern GuiState g_gui;

// Runs a change of the tree's lists now, or when the running GUI pass ends.
void RunOrDefer(std::function<void()> change);
// Runs the changes that waited for the pass, in the order they were asked for.
void RunDeferredChanges();

// Destroys a widget already taken out of its list, with everything below it. When the
// hovered widget is among them, the GUI forgets it (and clears pressed and dragging).
void DestroyWidget(std::unique_ptr<Widget> widget);
// The same for the whole tree, as a new GuiIni does.
void ClearWidgetTree();

}  // namespace kv
