// dialoghost on Windows: a native dialog from the program's dialog resource that hosts
// the engine's graphics in its frame control and asks the engine for one frame at
// every paint and timer tick.
#include "host_dialog_win32.h"

// Settings would live under the registry key "Локальные приложения, созданные с
// помощью мастера приложений"; the program stores none, so it names no key.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  // OK, Cancel, Return and the close box all end the program alike.
  return dialoghost::RunHostDialog(instance) ? 0 : 1;
}
