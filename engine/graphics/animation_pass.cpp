#include "graphics/animation_pass.h"

#include "graphics/animation.h"
#include "graphics/scene.h"
#include "platform/clock.h"

namespace kv {

// Runs inside the layer's sprite batch, after its sprites. Frames advance only for
// animations drawn this frame.
void DrawAnimationLayer(int layer) {
  const uint32_t now = platform::TimeMs();
  for (AnimationRecord& a : g_scene.animations) {
    if (!a.visible || a.layer != layer) continue;
    AdvanceAnimation(a, now);
    const Rect cell = FrameSource(a);
    // Turns about the centre of the unscaled frame within the scaled box: the box's
    // own centre only at scale 1.
    platform::SpriteSetTransform(
        platform::Transformation2D(a.scale, static_cast<float>(a.frameWidth / 2),
                                   static_cast<float>(a.frameHeight / 2), a.angle, a.x, a.y));
    platform::SpriteDraw(a.texture, &cell, a.colour);
    a.visible = false;
  }
}

}  // namespace kv
