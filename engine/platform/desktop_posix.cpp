/*
 * Counts a variable that is set but empty as a display.
 */
#include "platform/desktop.h"

#include <cstdlib>

namespace kv::platform {

bool DesktopNamed() {
  return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

}  // namespace kv::platform
