#include "frame/overlay_lifecycle.h"

#include <cstdint>

#include "platform/clock.h"

#include "base/global_order.h"

namespace kv {

struct OverlayCounter {
  uint32_t windowStart = 0;
  uint32_t elapsed = 0;
  int frames = 0;
  int rate = 0;
};

KV_STATE OverlayCounter g_overlayCounter;

void ConstructOverlayCounter() { g_overlayCounter = OverlayCounter{platform::TimeMs(), 0, 0, 0}; }

}  // namespace kv
