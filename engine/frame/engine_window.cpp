#include "frame/engine_window.h"

#include "base/log.h"
#include "base/saturated.h"
#include "graphics/graphics_device.h"
#include "graphics/scene.h"

#include "base/global_order.h"

namespace kv {

KV_STATE EngineWindowState g_window;

Rect EngineWindowRect(int width, int height, int screenWidth, int screenHeight) {
  // Any int the program passes: worked out in 64 bits, saturated to the int range.
  const long long wide = width, tall = height, screenW = screenWidth, screenH = screenHeight;
  const long long x = screenW > wide ? (screenW - wide) / 2 : 0;
  const long long y = screenH > tall ? (screenH - tall) / 2 : 0;
  const long long w = screenW > wide ? wide : screenW;
  const long long h = screenH > tall - 30 ? tall : screenH - 30;
  return Rect{SaturatedInt(x), SaturatedInt(y), SaturatedInt(x + w), SaturatedInt(y + h)};
}

void CreateEngineWindow(const wchar_t* cursorFile, int iconId, const wchar_t* title,
                        int width, int height, bool autoResize) {
  Log(L"Инициализация окна приложения");
  g_window.autoResize = autoResize;
  g_window.requestedWidth = width;
  g_window.requestedHeight = height;
  if (cursorFile) {
    g_window.cursorFile = std::wstring(cursorFile);
    platform::SetCursorFromFile(*g_window.cursorFile);  // a bad file keeps the arrow
  }
  if (!g_window.window) {
    const Rect rect =
        EngineWindowRect(width, height, platform::ScreenWidth(), platform::ScreenHeight());
    g_window.window =
        platform::CreateAppWindow(title ? title : L"", rect, EngineWindowProcedure);
  }
  // Icon 0 keeps the platform's default application icon; only the low 16 bits of an
  // id name a resource.
  if (g_window.window && iconId != 0)
    platform::SetWindowIconFromResource(g_window.window, iconId & 0xFFFF);
  if (g_window.window)
    Log(L"Инициализация окна приложения выполнена");
  else
    Log(L"Не удалось создать окно приложения.");
  g_window.lastMessage = platform::Message{};
}

void ShowEngineWindow() { platform::ShowAppWindow(g_window.window); }

void EngineWindowProcedure(platform::Window* /*window*/, const platform::Message& message) {
  switch (message.kind) {
    case platform::MessageKind::Destroy:
      Log(L"Работа приложения успешно завершена.");
      platform::PostQuit(0);
      break;
    case platform::MessageKind::Size:
      if (g_window.autoResize) {
        ResizeDevice();
        SetScreenSizeFromDevice();
      }
      break;
    case platform::MessageKind::SetFocus:
      // The file was read once by CreateEngineWindow.
      if (g_window.cursorFile) platform::ShowFileCursor();
      break;
    case platform::MessageKind::KillFocus:
      platform::RestoreSystemCursor();
      break;
    default:
      break;  // painting happens only in the frame loop
  }
}

void ConstructEngineWindow() {}

void TeardownEngineWindow() { platform::ReleaseFileCursor(); }

}  // namespace kv
