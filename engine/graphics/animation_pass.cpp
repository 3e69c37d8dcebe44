#include "graphics/animation_pass.h"

namespace kv {

// No animation can be created yet, so there is nothing to draw; the animation table
// and its pass come with the animation calls.
void DrawAnimationLayer(int /*layer*/) {}

}  // namespace kv
