// Platform-internal: the sprite batch and the line drawer report every draw here so
// that tests can see what was drawn, in order.
#pragma once
#include <cstdint>

#include "platform/graphics_device.h"

namespace kv::platform {

void RecordSprite(const Texture* texture, const Rect* source, const Affine2D& transform,
                  uint32_t colour);
void RecordLine(float x1, float y1, float x2, float y2, float width, bool antialias,
                uint32_t colour);

}  // namespace kv::platform
