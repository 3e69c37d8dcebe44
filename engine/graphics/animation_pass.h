// The animation pass of the render: draws the animations marked for this frame on
// one layer through the open sprite batch.
#pragma once

namespace kv {

void DrawAnimationLayer(int layer);

}  // namespace kv
