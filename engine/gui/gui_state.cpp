#include "gui/gui_lifecycle.h"

namespace kv {

// No GUI file can be loaded yet, so the GUI is never active.
bool GuiActive() { return false; }
void DrawGui() {}
void ConstructGui() {}
void TeardownGui() {}

}  // namespace kv
