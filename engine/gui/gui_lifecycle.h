// What the render pass asks of the GUI.
#pragma once

namespace kv {

bool GuiActive();
// The GUI input step and the widget pictures, through the open sprite batch.
void DrawGui();

void ConstructGui();
void TeardownGui();

}  // namespace kv
