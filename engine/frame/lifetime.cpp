// Load-time construction of every subsystem's state, in one fixed order, and the
// teardown at unload in reverse. Nothing else in the engine relies on the order of
// static initialisation.
#include "base/log.h"
#include "frame/engine_window.h"
#include "frame/overlay_lifecycle.h"
#include "graphics/graphics_device.h"
#include "graphics/scene.h"
#include "gui/gui_lifecycle.h"
#include "input/input_lifecycle.h"
#include "network/network_lifecycle.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/process_end.h"
#include "resources/registry.h"
#include "resources/resource_lifecycle.h"
#include "sound/sound_lifecycle.h"
#include "text/text_lifecycle.h"

#include "base/global_order.h"

namespace kv {
namespace {

LogTime PlatformLogTime() {
  const platform::LocalTime t = platform::Now();
  return LogTime{t.month, t.day, t.hour, t.minute, t.second};
}

void ReleaseTextDeviceObjects() {
  if (TextInitialised()) TextOnLostDevice();
}

void RestoreTextDeviceObjects() {
  if (TextInitialised()) TextOnResetDevice();
}

// What the lower floors call up to: the font's device objects, the voices of a sound
// the registry frees, the window shown after preloading.
void HandOverUpwardCalls() {
  SetDeviceObjectHandlers(ReleaseTextDeviceObjects, RestoreTextDeviceObjects);
  SetSoundReleaseHandler(StopVoicesOfSound);
  SetPreloadDoneHandler(ShowEngineWindow);
}

struct EngineLifetime {
  EngineLifetime() {
    SetLogClock(PlatformLogTime);  // before anything can log
    ConstructOverlayCounter();
    ConstructGraphics();
    ConstructGui();
    ConstructInput();
    TruncateLog();
    ConstructNetwork();
    ConstructResources();
    ConstructScene();
    ConstructTextQueue();
    ConstructEngineWindow();
    HandOverUpwardCalls();
  }
  ~EngineLifetime() {
    // A process that ends takes the engine's memory and threads with it; where the
    // system has ended the threads already (Windows), waiting for them would hang.
    if (!platform::ProcessEnding()) {
      // The audio thread stops before anything it could read is torn down.
      TeardownSound();
      TeardownEngineWindow();
      TeardownTextQueue();
      TeardownScene();
      TeardownResources();
      TeardownNetwork();
      TeardownInput();
      TeardownGui();
      TeardownGraphics();
    }
    // Boxes of network threads that no loop came round to show are not lost.
    platform::PrintWaitingMessageBoxes();
  }
};

KV_LIFETIME EngineLifetime g_lifetime;

}  // namespace
}  // namespace kv
