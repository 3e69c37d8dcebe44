// Load-time construction of every subsystem's state, in one fixed order, and the
// teardown at unload in reverse. Nothing else in the engine relies on the order of
// static initialisation.
#include "frame/engine_window.h"
#include "frame/log.h"
#include "frame/overlay_hooks.h"
#include "graphics/graphics_device.h"
#include "graphics/scene.h"
#include "gui/gui_hooks.h"
#include "input/input_hooks.h"
#include "network/network_hooks.h"
#include "resources/resource_hooks.h"
#include "sound/sound_hooks.h"
#include "text/text_hooks.h"

#include "platform/global_order.h"

namespace kv {
namespace {

struct EngineLifetime {
  EngineLifetime() {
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
  }
  ~EngineLifetime() {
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
};

KV_LIFETIME EngineLifetime g_lifetime;

}  // namespace
}  // namespace kv
