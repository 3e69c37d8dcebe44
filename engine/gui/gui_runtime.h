// The GUI pass: the input step that turns the mouse and keyboard into widget
// operations, the cursor test, and the drawing of the widget pictures.
#pragma once
#include "gui/widget.h"

namespace kv {

// Draws the visible widgets of the list and their children, each picture stretched
// over its widget's rectangle, inside the open sprite batch.
void DrawWidgets(const WidgetList& list);

// Hover, press, drag, drop and key input for the widget under the cursor.
void UpdateGuiInput();

// The first visible widget of the list (then the deepest of its children) whose
// rectangle holds the point strictly inside; null for none. Children count only
// inside their parent's rectangle.
Widget* HitTest(int x, int y, const WidgetList& list);

}  // namespace kv
