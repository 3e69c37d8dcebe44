/*
 * Draws a frame's queued requests from back to front, or drops them undrawn, so none carries over
 * into the next frame.
 */
#include "frame/render_pass.h"

#include "graphics/animation_pass.h"
#include "graphics/scene.h"
#include "gui/gui_lifecycle.h"
#include "platform/graphics_device.h"
#include "text/text_lifecycle.h"

namespace kv {

void RenderScene() {
  for (int n = g_scene.layerCount - 1; n >= 0; --n) {
    if (g_scene.spriteObject) {
      platform::SpriteBegin();
      // First in the batch of layer 0, so that layer's sprites, lines and text land over the GUI.
      if (n == 0 && GuiActive()) DrawGui();
      DrawSpritesOnLayer(n);
      DrawAnimationLayer(n);
      platform::SpriteEnd();
    }
    DrawLinesOnLayer(n);
    if (TextInitialised()) DrawTextLayer(n);
  }
  EndSceneFrame();
}

void DropQueuedRequests() {
  ClearSceneQueues();
  if (TextInitialised()) ClearTextQueue();
}

}  // namespace kv
