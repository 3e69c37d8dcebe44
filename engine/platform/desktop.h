// Whether the process has a desktop to show windows on, as its environment tells it.
#pragma once

namespace kv::platform {

// Linux: a display is named (DISPLAY or WAYLAND_DISPLAY). Windows: always, a process
// there runs on a desktop.
bool DesktopNamed();

}  // namespace kv::platform
