// The mouse state of the last poll, and the cursor measured now.

#include "base/saturated.h"
#include "graphics/scene.h"
#include "input/input_state.h"
#include "kivrel.h"

namespace kv {

namespace {

bool CursorInClient(int& x, int& y) {
  return platform::CursorClientPosition(g_input.inputWindow, x, y);
}

// The viewport and the cursor each span the whole int range; their sum is clamped.
int WorldCoordinate(int viewport, int cursor) {
  return SaturatedSum(viewport, cursor);
}

}  // namespace

int CursorX() {
  int x = 0, y = 0;
  return CursorInClient(x, y) ? x : 0;
}

int CursorY() {
  int x = 0, y = 0;
  return CursorInClient(x, y) ? y : 0;
}

}  // namespace kv

bool MouseLBPress() { return (kv::g_input.mouseState.buttons[0] & 0x80) != 0; }
bool MouseRBPress() { return (kv::g_input.mouseState.buttons[1] & 0x80) != 0; }
int MouseMoveX() { return kv::g_input.mouseState.x; }
int MouseMoveY() { return kv::g_input.mouseState.y; }
int RollingMouse() { return kv::g_input.mouseState.wheel; }
int GetMouseX() { return kv::CursorX(); }
int GetMouseY() { return kv::CursorY(); }
int GetWorldX() { return kv::WorldCoordinate(kv::g_scene.viewportX, kv::CursorX()); }
int GetWorldY() { return kv::WorldCoordinate(kv::g_scene.viewportY, kv::CursorY()); }
