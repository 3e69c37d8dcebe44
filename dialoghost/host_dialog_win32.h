// The host dialog on Windows: dialog resource 102 run modally, with the program icon,
// a refresh timer and the engine in its framed control.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace dialoghost {

// Shows the dialog until OK, Cancel, Return or the close box ends it; false when it
// could not be shown at all.
bool RunHostDialog(HINSTANCE instance);

}  // namespace dialoghost
