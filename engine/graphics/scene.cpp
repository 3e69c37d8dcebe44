/*
 * Gathers sprite and line requests in g_scene during a frame and draws them one layer at a time.
 * Queueing appends a request and widens that queue's layer span, which the draw functions consult
 * before walking the queue; EndSceneFrame then empties both queues for the next frame.
 * SceneManagerIni belongs after CreateGraphicsDevice, since it creates the sprite and line objects
 * only on an initialised device and takes the screen size from its window.
 */
#include "graphics/scene.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "graphics/graphics_device.h"
#include "kivrel.h"
#include "platform/failed_call.h"

#include "base/global_order.h"

namespace kv {

KV_STATE SceneState g_scene;

void DrawSpritesOnLayer(int layer) {
  // The span only rules out layers beyond its ends: with sprites on 2 and 7, layer 9 returns at
  // once while layer 4 still walks the queue. Requests within a layer are drawn in the order they
  // were queued.
  if (!g_scene.spriteLayers.Holds(layer)) return;
  for (const SpriteRequest& r : g_scene.sprites) {
    if (r.layer != layer) continue;
    platform::SpriteSetTransform(platform::Transformation2D(
        r.scale, static_cast<float>(r.width / 2), static_cast<float>(r.height / 2), r.angle, r.x,
        r.y));
    platform::SpriteDraw(r.texture, r.fragment ? &r.source : nullptr, r.colour);
  }
}

void DrawLinesOnLayer(int layer) {
  if (!g_scene.lineLayers.Holds(layer)) return;
  platform::LineSetAntialias(true);
  for (const LineRequest& r : g_scene.lines) {
    if (r.layer != layer) continue;
    platform::LineSetWidth(r.width);
    platform::LineBegin();
    platform::LineDraw(static_cast<float>(r.x1), static_cast<float>(r.y1),
                       static_cast<float>(r.x2), static_cast<float>(r.y2), r.colour);
    platform::LineEnd();
  }
}

void SceneManagerIni(int layerCount) {
  if (g_scene.initialised) return;
  Log(L"Инициализация менеджера сцены...");
  g_scene.spriteObject = g_graphics.initialised && platform::CreateSpriteBatch();
  g_scene.lineObject = g_graphics.initialised && platform::CreateLineDrawer();
  if (g_scene.spriteObject) Log(L"Инициализация менеджера сцены выполнена.");
  g_scene.viewportX = g_scene.viewportY = 0;
  if (g_graphics.fullScreenRequested) {
    const Rect r = platform::GetWindowRect(g_graphics.deviceWindow);
    g_scene.screen = Rect{0, 0, r.right - r.left, r.bottom - r.top};
  } else {
    const Rect r = platform::GetClientRect(g_graphics.deviceWindow);
    g_scene.screen = Rect{r.left, r.top, r.right, r.bottom};
  }
  // For example, 5000 becomes 4096 and -3 becomes 0; both are logged.
  g_scene.layerCount = std::clamp(layerCount, 0, kMaxLayers);
  if (g_scene.layerCount != layerCount)
    platform::LogOnce("scene:layers", L"Число слоёв сцены " + std::to_wstring(layerCount) +
                                          L" вне 0…" + std::to_wstring(kMaxLayers) +
                                          L": взято " + std::to_wstring(g_scene.layerCount) +
                                          L".");
  g_scene.initialised = true;
}

// Negative coordinates stop at 0, so (-20, 50) gives 0, 50.
void SetViewport(int x, int y) {
  g_scene.viewportX = x < 0 ? 0 : x;
  g_scene.viewportY = y < 0 ? 0 : y;
}

bool IsVisible(int x, int y, int width, int height) {
  // 64-bit sums: a world position near the int range must not wrap into view.
  const long long vx = g_scene.viewportX, vy = g_scene.viewportY;
  // Strict comparisons drop a box that merely touches an edge. With the viewport at 100 and a
  // screen 800 wide, a box 32 wide is culled at x = 68 (its end is 100) and at x = 900, but kept
  // from 69 to 899.
  return static_cast<long long>(x) + width > vx && x < vx + g_scene.screen.right &&
         static_cast<long long>(y) + height > vy && y < vy + g_scene.screen.bottom;
}

void EndSceneFrame() {
  g_scene.animationCalls = g_scene.spriteCalls = g_scene.lineCalls = 0;
  g_scene.visibleAnimations = 0;
  ClearSceneQueues();
}

// Animations stay, because their numbers are indexes into that table.
void ClearSceneQueues() {
  g_scene.sprites.clear();
  g_scene.lines.clear();
  // The spans must be emptied with the queues, or old layers would keep widening them in later
  // frames.
  g_scene.spriteLayers = g_scene.lineLayers = LayerSpan{};
}

void QueueSprite(const SpriteRequest& request) {
  g_scene.sprites.push_back(request);
  g_scene.spriteLayers.Add(request.layer);
}

void QueueLine(const LineRequest& request) {
  g_scene.lines.push_back(request);
  g_scene.lineLayers.Add(request.layer);
}

// Reads the size ResizeDevice stored, so it must be called after it; left and top keep their
// values.
void SetScreenSizeFromDevice() {
  g_scene.screen.right = g_graphics.present.backBufferWidth;
  g_scene.screen.bottom = g_graphics.present.backBufferHeight;
}

void ConstructScene() {
  g_scene = SceneState{};
}

void TeardownScene() {
  g_scene.sprites = {};
  g_scene.animations = {};
  g_scene.lines = {};
}

}  // namespace kv

void SceneManagerIni(int layerCount) { kv::SceneManagerIni(layerCount); }
void SetViewport(int x, int y) { kv::SetViewport(x, y); }
