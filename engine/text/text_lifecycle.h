// What the rest of the engine asks of the text subsystem.
#pragma once

namespace kv {

bool TextInitialised();
// Draws the queued texts of one layer; the layer-0 pass also empties the queue.
void DrawTextLayer(int layer);
void ClearTextQueue();
void TextOnLostDevice();
void TextOnResetDevice();

void ConstructTextQueue();
void TeardownTextQueue();

}  // namespace kv
