// The render pass: what each layer draws and in which order.
#pragma once

namespace kv {

// Layers from the back (the last) to the front (0). On each: the GUI (layer 0 only),
// sprites and fragments, animations (all three through one sprite batch), lines, text.
// Afterwards the counters start again and the queues are empty.
void RenderScene();
// Discards the frame's requests undrawn (the device could not draw this frame).
void DropQueuedRequests();

}  // namespace kv
