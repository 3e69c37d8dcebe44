/*
 * Creates the one graphics device, keeps it usable through losses and size changes, and wraps the
 * drawing of a frame in clear, begin, end and present. CreateGraphicsDevice fills the present
 * parameters in g_graphics, and both CheckDevice and ResizeDevice reset the device with those same
 * parameters. Either reset runs between ReleaseDeviceObjects and RestoreDeviceObjects, which reach
 * the scene's sprite and line objects and then the registered handlers. RenderFrame does not test
 * the device, so CheckDevice has to return true first.
 */
#include "graphics/graphics_device.h"

#include "base/log.h"
#include "graphics/scene.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "resources/registry.h"

#include "base/global_order.h"

namespace kv {

KV_STATE GraphicsState g_graphics;

namespace {
const wchar_t* const kFullScreenWarning =
    L"Неподдерживаемое разрешение экрана. Работа в полноэкранном режиме не возможна.\n"
    L"Установлен оконный режим.";

int Fail() {
  Log(L"Инициализация графики не удалась.");
  return kEFail;
}

// The registry's stand-in picture, drawn for textures the device will not take.
platform::Texture* MissingPicture() {
  // A null first record, or one under another name, gives null instead of an arbitrary picture.
  const ImageRecord* first = ImageAt(0);
  return first && first->name == kDefaultImageName ? first->texture : nullptr;
}
}  // namespace

int CreateGraphicsDevice(platform::Window* window, bool fullScreen, uint32_t clearColour) {
  // Leaving before the assignments keeps a repeated call from overwriting the window and flags of
  // the live device.
  if (g_graphics.initialised) return 0;
  g_graphics.fullScreenRequested = fullScreen;
  g_graphics.clearColour = clearColour;
  g_graphics.deviceWindow = window;
  Log(L"Инициализация графики...");
  // Without a window there is nothing to check a full-screen mode against.
  if (!window) return Fail();
  if (!platform::StartGraphicsService()) return Fail();
  g_graphics.serviceStarted = true;
  // Has to precede the mode check, which compares against this refresh rate; the back buffer takes
  // its format from here too.
  if (!platform::GetDesktopDisplayMode(g_graphics.displayMode)) return Fail();

  platform::PresentParams& pp = g_graphics.present;
  // Starting from defaults keeps a retry from inheriting the size or refresh rate of a failed
  // attempt.
  pp = platform::PresentParams{};
  const bool granted = fullScreen && FullScreenModeCheck(window);
  // A refused full-screen mode falls back to a window; creation goes on.
  pp.windowed = !granted;
  pp.immediatePresent = true;
  pp.backBufferFormat = g_graphics.displayMode.format;
  if (granted) {
    const Rect r = platform::GetWindowRect(window);
    pp.backBufferWidth = r.right - r.left;
    pp.backBufferHeight = r.bottom - r.top;
    pp.fullScreenRefreshRate = g_graphics.displayMode.refreshRate;
  }
  if (!platform::CreateDevice(window, pp)) return Fail();
  g_graphics.initialised = true;
  Log(L"Инициализация графики выполнена.");
  return 0;
}

bool FullScreenModeCheck(platform::Window* window) {
  const Rect r = platform::GetWindowRect(window);
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int count = platform::DisplayModeCount();
  for (int i = 0; i < count; ++i) {
    platform::DisplayMode mode;
    // Size and refresh rate must all match exactly: a 1920×1080 window on a 60 Hz desktop is not
    // satisfied by a 1920×1080 mode at 75 Hz.
    if (platform::GetDisplayModeAt(i, mode) && mode.width == w && mode.height == h &&
        mode.refreshRate == g_graphics.displayMode.refreshRate)
      return true;
  }
  platform::ShowMessageBox(window, kFullScreenWarning, L"Ошибка разрешения!",
                           platform::MessageBoxIcon::Warning);
  Log(kFullScreenWarning);
  return false;
}

bool CheckDevice() {
  if (!g_graphics.initialised || !platform::DeviceExists()) return false;
  switch (platform::TestDevice()) {
    case platform::DeviceState::Usable:
      return true;
    case platform::DeviceState::Lost:
      // Limits the log to one line per loss, however often the check repeats; the flag is cleared
      // only after a successful reset.
      if (!g_graphics.lossLogged) {
        Log(L"Потеряно графическое устройство");
        g_graphics.lossLogged = true;
      }
      // Pauses briefly so that a loop polling a lost device does not spin at full speed.
      platform::SleepMs(20);
      return false;
    case platform::DeviceState::DriverError:
      Log(L"Ошибка драйвера видеокарты. Аварийное завершение работы.");
      platform::PostQuit(0);
      return false;
    case platform::DeviceState::NotReset: {
      ReleaseDeviceObjects();
      const bool ok = platform::ResetDevice(g_graphics.present);
      // Runs whether or not the reset succeeded, so each release is paired with a restore.
      RestoreDeviceObjects();
      if (ok) {
        Log(L"Графическое устройство успешно восстановлено.");
        g_graphics.lossLogged = false;
        return true;
      }
      Log(L"Графическое устройство восстановить не удалось.");
      return false;
    }
    case platform::DeviceState::Other:
      break;
  }
  return false;
}

bool ResizeDevice() {
  if (!g_graphics.initialised || !platform::DeviceExists()) return true;
  // A reference, so the new size stays in g_graphics and a later recovery in CheckDevice resets to
  // it.
  platform::PresentParams& pp = g_graphics.present;
  if (g_graphics.fullScreenRequested) {
    const Rect r = platform::GetWindowRect(g_graphics.deviceWindow);
    pp.backBufferWidth = r.right - r.left;
    pp.backBufferHeight = r.bottom - r.top;
  } else {
    // A client rectangle starts at 0, 0, so its right and bottom are already the width and height.
    const Rect r = platform::GetClientRect(g_graphics.deviceWindow);
    pp.backBufferWidth = r.right;
    pp.backBufferHeight = r.bottom;
  }
  ReleaseDeviceObjects();
  const bool ok = platform::ResetDevice(pp);
  RestoreDeviceObjects();
  return !ok;
}

void ReleaseDeviceObjects() {
  // Until the scene is initialised there are no sprite or line objects to notify; the handler is
  // still called.
  if (g_scene.initialised) {
    platform::SpriteOnLostDevice();
    platform::LineOnLostDevice();
  }
  if (g_graphics.onLostDevice) g_graphics.onLostDevice();
}

void RestoreDeviceObjects() {
  if (g_scene.initialised) {
    platform::SpriteOnResetDevice();
    platform::LineOnResetDevice();
  }
  if (g_graphics.onResetDevice) g_graphics.onResetDevice();
}

void SetDeviceObjectHandlers(void (*onLost)(), void (*onReset)()) {
  g_graphics.onLostDevice = onLost;
  g_graphics.onResetDevice = onReset;
}

void RenderFrame(void (*drawScene)()) {
  platform::SetMissingPicture(MissingPicture());
  platform::ClearFrame(g_graphics.clearColour);
  platform::BeginScene();
  // Without a scene the frame is still cleared and presented, showing just the clear colour.
  if (g_scene.initialised) drawScene();
  platform::EndScene();
  platform::PresentFrame();
}

void ConstructGraphics() { g_graphics = GraphicsState{}; }

void TeardownGraphics() {
  platform::ReleaseDevice();
  g_graphics.initialised = false;
}

}  // namespace kv
