// The GUI pass, run by the render pass on layer 0 inside the sprite batch.
#include "gui/gui_runtime.h"

#include "gui/gui_lifecycle.h"
#include "gui/gui_state.h"
#include "input/input_state.h"
#include "platform/graphics_device.h"
#include "resources/registry.h"

namespace kv {

namespace {

bool LeftButtonDown() { return (g_input.mouseState.buttons[0] & 0x80) != 0; }

bool Inside(const Widget& w, int x, int y) {
  int left = 0, top = 0;
  ScreenPosition(w, left, top);
  const long long px = x, py = y;
  return left < px && px < static_cast<long long>(left) + w.width && top < py &&
         py < static_cast<long long>(top) + w.height;
}

void DrawPicture(const Widget& w) {
  const std::optional<std::wstring_view> name = w.CurrentImageName();
  const ImageRecord* record = name ? GetImage(std::wstring(*name)) : GetImage(kDefaultImageName);
  if (!record || !record->texture) return;
  // A record without a size scales by its texture's instead; with neither there is
  // no scale to compute.
  int pictureWidth = record->width, pictureHeight = record->height;
  if (pictureWidth <= 0 || pictureHeight <= 0) {
    pictureWidth = record->texture->width;
    pictureHeight = record->texture->height;
  }
  if (pictureWidth <= 0 || pictureHeight <= 0) return;
  int x = 0, y = 0;
  ScreenPosition(w, x, y);
  platform::Affine2D transform;
  transform.m11 = static_cast<float>(w.width) / static_cast<float>(pictureWidth);
  transform.m22 = static_cast<float>(w.height) / static_cast<float>(pictureHeight);
  transform.dx = static_cast<float>(x);
  transform.dy = static_cast<float>(y);
  platform::SpriteSetTransform(transform);
  platform::SpriteDraw(record->texture, nullptr, w.imageColour);
}

}  // namespace

Widget* HitTest(int x, int y, const WidgetList& list) {
  for (const auto& w : list) {
    if (!w->visible || !Inside(*w, x, y)) continue;
    if (Widget* child = HitTest(x, y, w->children)) return child;
    return w.get();
  }
  return nullptr;
}

void UpdateGuiInput() {
  const int cx = CursorX(), cy = CursorY();
  Widget* hit = HitTest(cx, cy, g_gui.topLevel);
  if (hit != g_gui.hovered && !g_gui.dragging) {
    if (g_gui.hovered) {
      g_gui.hovered->MouseLeave();
      // Its handler replaced the tree: the widget hit may be gone with the old one.
      if (!g_gui.retired.empty()) hit = HitTest(cx, cy, g_gui.topLevel);
    }
    g_gui.hovered = hit;
    if (hit) hit->MouseEnter();
  }
  // Handlers change the tree only when the pass ends, so the hovered widget stays
  // alive through this step; one that loads a new tree makes the GUI forget it, and
  // then it gets nothing more.
  Widget* const hovered = g_gui.hovered;
  if (!hovered) return;
  const auto forgotten = [hovered] { return g_gui.hovered != hovered; };
  if (LeftButtonDown()) {
    if (!g_gui.pressed) {
      g_gui.pressed = true;
      g_gui.anchored = hovered;
      hovered->Press();
      if (forgotten()) return;
    }
    const platform::MouseState& mouse = g_input.mouseState;
    if ((mouse.x != 0 || mouse.y != 0) && hovered->movable) {
      // The press went down elsewhere: start from here instead of a stale anchor.
      if (g_gui.anchored != hovered) {
        hovered->Anchor();
        g_gui.anchored = hovered;
      }
      hovered->DragMove();
      if (forgotten()) return;
      g_gui.dragging = true;
    }
  } else if (g_gui.pressed) {
    g_gui.pressed = false;
    g_gui.anchored = nullptr;
    if (g_gui.dragging) {
      g_gui.dragging = false;
      hovered->Drop();
      if (forgotten()) return;
    }
  }
  const int key = KeysCheck();
  if (key == 0) {
    g_gui.keyGate = false;
  } else if (!g_gui.keyGate) {
    g_gui.keyGate = true;
    hovered->KeyInput(key);
  }
}

void DrawWidgets(const WidgetList& list) {
  // By index: a handler may retire the tree being walked (a new GUI file), which
  // empties the list but keeps its widgets alive until the pass ends.
  for (size_t i = 0; i < list.size(); ++i) {
    Widget& w = *list[i];
    if (!w.visible) continue;
    w.DrawSelf();
    DrawPicture(w);
    if (!w.children.empty()) DrawWidgets(w.children);
  }
}

void DrawGui() {
  if (g_gui.topLevel.empty() || g_gui.inPass) return;
  g_gui.inPass = true;
  NoteProgramRan();  // the frame callback ran
  UpdateGuiInput();
  DrawWidgets(g_gui.topLevel);
  g_gui.inPass = false;
  RunDeferredChanges();
}

}  // namespace kv
