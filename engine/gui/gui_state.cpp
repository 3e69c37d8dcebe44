#include "gui/gui_state.h"

#include "gui/gui_lifecycle.h"

#include "base/global_order.h"

namespace kv {

KV_STATE GuiState g_gui;

bool WidgetContains(const Widget& widget, const Widget* target) {
  if (&widget == target) return true;
  for (const auto& child : widget.children)
    if (WidgetContains(*child, target)) return true;
  return false;
}

namespace {

void ForgetHoveredWithin(const Widget& widget) {
  if (g_gui.hovered && WidgetContains(widget, g_gui.hovered)) {
    g_gui.hovered = nullptr;
    g_gui.pressed = false;
    g_gui.dragging = false;
  }
  // A later widget may be made at the same address.
  if (g_gui.anchored && WidgetContains(widget, g_gui.anchored)) g_gui.anchored = nullptr;
}

}  // namespace

void RunOrDefer(std::function<void()> change) {
  if (g_gui.inPass)
    g_gui.deferred.push_back(std::move(change));
  else
    change();
}

void RunDeferredChanges() {
  // A change may ask for more changes; those run after it, in turn.
  for (size_t i = 0; i < g_gui.deferred.size(); ++i) {
    auto change = std::move(g_gui.deferred[i]);
    change();
  }
  g_gui.deferred.clear();
  g_gui.retired.clear();
}

void DestroyWidget(std::unique_ptr<Widget> widget) {
  if (!widget) return;
  ForgetHoveredWithin(*widget);
  UnfileWidgets(*widget);
  if (g_gui.inPass)
    g_gui.retired.push_back(std::move(widget));
  else
    widget.reset();  // the children go with it
}

void ClearWidgetTree() {
  for (auto& widget : g_gui.topLevel) DestroyWidget(std::move(widget));
  g_gui.topLevel.clear();
}

bool GuiActive() { return g_gui.active; }

void ConstructGui() { g_gui = GuiState{}; }

void TeardownGui() {
  g_gui.inPass = false;
  ClearWidgetTree();
  g_gui = GuiState{};
}

}  // namespace kv
