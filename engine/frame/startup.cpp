// The start-up calls: everything with defaults, the window with options, or only
// the graphics device on a host's window.
#include "frame/engine_window.h"
#include "graphics/graphics_device.h"
#include "graphics/scene.h"
#include "input/input_lifecycle.h"
#include "kivrel.h"
#include "resources/resource_lifecycle.h"
#include "sound/sound_lifecycle.h"

void IniEngine(HINSTANCE /*instance*/, HINSTANCE /*prevInstance*/, int /*showCommand*/,
               const wchar_t* title, int width, int height, bool fullScreen,
               unsigned long clearColour) {
  kv::CreateEngineWindow(nullptr, 0, title, width, height, false);
  kv::CreateGraphicsDevice(kv::g_window.window, fullScreen, static_cast<uint32_t>(clearColour));
  kv::ResourceIni(nullptr);
  kv::SoundEngineIni(10, false);
  kv::SceneManagerIni(5);
  kv::InitInput(kv::g_window.window);
}

void WindowIni(HINSTANCE /*instance*/, HINSTANCE /*prevInstance*/, int /*showCommand*/,
               const wchar_t* title, int width, int height, bool autoResize, bool fullScreen,
               int iconId, wchar_t* cursorFile) {
  kv::CreateEngineWindow(cursorFile, iconId, title, width, height, autoResize);
  kv::CreateGraphicsDevice(kv::g_window.window, fullScreen, 0xFF0000FFu);
  kv::InitInput(kv::g_window.window);
}

void GraphicsIni(HWND window, bool fullScreen, unsigned long clearColour) {
  if (kv::g_graphics.initialised) return;  // a second call changes nothing
  // A host hands over its native window; without one the engine window serves.
  kv::platform::Window* target =
      window ? kv::platform::WindowFromNative(static_cast<void*>(window)) : kv::g_window.window;
  kv::CreateGraphicsDevice(target, fullScreen, static_cast<uint32_t>(clearColour));
}
