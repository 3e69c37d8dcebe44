/*
 * Answers without looking at the environment, so callers need no platform check.
 */
#include "platform/desktop.h"

namespace kv::platform {

bool DesktopNamed() { return true; }

}  // namespace kv::platform
