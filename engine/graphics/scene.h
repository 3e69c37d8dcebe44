// The scene manager: layered draw queues filled during the frame and drawn once by
// the render pass, the viewport, and the visibility rule for world layers.
#pragma once
#include <climits>
#include <cstdint>
#include <vector>

#include "base/rect.h"
#include "graphics/animation.h"
#include "platform/graphics_device.h"

namespace kv {

struct SpriteRequest {
  platform::Texture* texture = nullptr;
  float angle = 0;  // radians, clockwise on screen
  float x = 0, y = 0;
  int layer = 0;
  int width = 0, height = 0;  // drawn size after scaling
  float scale = 1;
  uint32_t colour = 0xFFFFFFFF;
  bool fragment = false;
  Rect source;
};

struct LineRequest {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float width = 1;
  int layer = 0;  // clamped as for sprites (0 … layer count − 1)
  uint32_t colour = 0xFFFFFFFF;
};

struct LayerSpan {
  int low = INT_MAX, high = INT_MIN;  // empty
  void Add(int layer) {
    if (layer < low) low = layer;
    if (layer > high) high = layer;
  }
  bool Holds(int layer) const { return layer >= low && layer <= high; }
};

struct SceneState {
  bool spriteObject = false;
  bool lineObject = false;
  int layerCount = 0;
  std::vector<SpriteRequest> sprites;
  std::vector<AnimationRecord> animations;  // lives for the whole run, never shrinks
  std::vector<LineRequest> lines;
  // The lowest and highest layer of this frame's queued sprites and lines, so that
  // the pass over each layer skips the queues where they hold nothing for it.
  LayerSpan spriteLayers, lineLayers;
  int animationCalls = 0;
  int spriteCalls = 0;
  int lineCalls = 0;
  int visibleAnimations = 0;
  int viewportX = 0, viewportY = 0;
  Rect screen;
  bool initialised = false;
};

extern SceneState g_scene;

// Every layer is a pass over the frame's queues, drawn or empty, so the count bounds
// each frame's work: 4096 gives a layer per pixel row of a 4K screen (depth by y) and
// keeps a frame of empty layers well under a millisecond.
constexpr int kMaxLayers = 4096;

// Counts outside 0 … kMaxLayers are clamped into it, with a log line.
void SceneManagerIni(int layerCount);
void SetViewport(int x, int y);
// World-layer visibility of the unrotated, scaled box at world (x, y).
bool IsVisible(int x, int y, int width, int height);
// The parts of the render pass that draw this floor's queues; the frame decides
// their order. Sprites draw through the open sprite batch.
void DrawSpritesOnLayer(int layer);
void DrawLinesOnLayer(int layer);
// After the render pass: the counters start again and the queues are emptied.
void EndSceneFrame();
// The frame's sprite and line requests, discarded undrawn.
void ClearSceneQueues();
void QueueSprite(const SpriteRequest& request);
void QueueLine(const LineRequest& request);
// The screen rectangle follows the device's back buffer after a resize.
void SetScreenSizeFromDevice();

void ConstructScene();
void TeardownScene();

}  // namespace kv
