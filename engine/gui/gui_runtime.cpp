// Placeholder until the GUI pass lands: draws nothing.
#include "gui/gui_lifecycle.h"

namespace kv {

void DrawGui() {}

}  // namespace kv
