// Sprites and sprite fragments: each call turns its arguments into one SpriteRequest
// on the scene's sprite queue (world layers culled first). The helpers below are
// shared with animations and lines.
#pragma once
#include <cstdint>

#include "platform/graphics_device.h"

namespace kv {

// Degrees at the interface, radians inside: 2π as the float 6.2831855, the product
// taken in double and stored as a float.
float DegreesToRadians(float degrees);
// A scaled size truncated toward zero; sizes beyond the int range saturate.
int TruncatedSize(float size);
// Layer numbers of sprites and animations are kept within 0 … layer count − 1.
int ClampLayer(int layer);

// The texture of the image registered under `name` (loaded on first use), or null
// when the registry has no picture to offer.
platform::Texture* ImageTexture(const wchar_t* name);

void DrawSprite(const wchar_t* name, int x, int y, int layer, float angle, float scale,
                uint32_t colour);
void DrawSpriteF(const wchar_t* name, int x, int y, int left, int top, int right, int bottom,
                 int layer, float angle, float scale, uint32_t colour);

// The same requests for a texture at hand (the calls above after the image lookup).
void DrawTextureSprite(platform::Texture* texture, int x, int y, int layer, float angle,
                       float scale, uint32_t colour);
void DrawTextureFragment(platform::Texture* texture, int x, int y, int left, int top, int right,
                         int bottom, int layer, float angle, float scale, uint32_t colour);

}  // namespace kv
