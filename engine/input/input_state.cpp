// Start-up, the per-frame mouse poll and the device reads.
#include "base/log.h"
#include "graphics/graphics_device.h"
#include "input/input_lifecycle.h"
#include "input/input_state.h"
#include "kivrel.h"

#include "base/global_order.h"

namespace kv {

// Keeps one keyboard and one mouse bound to a window, with all state in g_input. InitInput creates
// the devices, ReadKeyboardDevice and PollMouse refresh the stored snapshots through them, and
// TeardownInput releases them. A read that fails acquires the device again and retries once, so
// input recovers by itself after the window loses and regains the foreground.
KV_STATE InputState g_input;

namespace {

// Takes the pointer by reference so the caller's copy becomes null, which makes a repeated release
// a no-op.
void ReleaseDevice(platform::InputDevice*& device) {
  if (!device) return;
  platform::UnacquireInputDevice(device);
  platform::ReleaseInputDevice(device);
  device = nullptr;
}

platform::InputDevice* CreateBoundDevice(platform::InputDeviceKind kind,
                                         platform::Window* window) {
  platform::InputDevice* device = platform::CreateInputDevice(kind);
  if (!device) return nullptr;
  platform::SetInputDeviceWindow(device, window);
  platform::AcquireInputDevice(device);  // fails until the window is in the foreground
  return device;
}

}  // namespace

bool InputInitialised() { return g_input.initialised; }
bool MouseDeviceExists() { return g_input.mouse != nullptr; }

bool InitInput(platform::Window* window) {
  // A repeated call with a different window changes nothing: the first binding stays until
  // TeardownInput.
  if (g_input.initialised) return true;
  g_input.keyboardLayout = platform::CurrentKeyboardLayout();
  Log(L"Инициализация системы ввода.");
  g_input.inputWindow = window;
  g_input.serviceStarted = platform::StartInputService();
  if (!g_input.serviceStarted) {
    Log(L"Ошибка инициализации системы ввода.");
    return false;
  }
  // Devices left by an earlier start-up that stopped half-way are let go, not leaked.
  ReleaseDevice(g_input.keyboard);
  ReleaseDevice(g_input.mouse);
  g_input.keyboard = CreateBoundDevice(platform::InputDeviceKind::Keyboard, window);
  if (!g_input.keyboard) {
    Log(L"Ошибка инициализации системы ввода. Не удалось задействовать клавиатуру.");
    return false;
  }
  g_input.mouse = CreateBoundDevice(platform::InputDeviceKind::Mouse, window);
  // The keyboard stays bound here and can be read, while initialised remains false, so the next
  // InitInput replaces it.
  if (!g_input.mouse) {
    Log(L"Ошибка инициализации системы ввода. Не удалось задействовать мышь.");
    return false;
  }
  Log(L"Инициализация системы ввода выполнена.");
  g_input.initialised = true;
  return true;
}

bool ReadKeyboardDevice() {
  if (!g_input.keyboard) return false;
  if (!platform::ReadKeyboard(g_input.keyboard, g_input.keyboardState)) {
    platform::AcquireInputDevice(g_input.keyboard);
    // If the retry fails too, cleared keys replace the stale ones and the result is still true.
    if (!platform::ReadKeyboard(g_input.keyboard, g_input.keyboardState))
      g_input.keyboardState = platform::KeyboardState{};
  }
  return true;
}

void PollMouse() {
  if (!g_input.mouse) return;
  if (!platform::ReadMouse(g_input.mouse, g_input.mouseState)) {
    platform::AcquireInputDevice(g_input.mouse);
    if (!platform::ReadMouse(g_input.mouse, g_input.mouseState))
      g_input.mouseState = platform::MouseState{};
  }
}

// Overwrites the device pointers without releasing them, so no devices may be held at this point.
void ConstructInput() { g_input = InputState{}; }

void TeardownInput() {
  ReleaseDevice(g_input.keyboard);
  ReleaseDevice(g_input.mouse);
  g_input.serviceStarted = false;
  g_input.initialised = false;
}

}  // namespace kv

// Drops the result; InputInitialised tells whether start-up succeeded.
void InputIni() { kv::InitInput(kv::g_graphics.deviceWindow); }
