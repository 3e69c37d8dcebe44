#include "platform/process_end.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <atomic>

namespace {
std::atomic<bool> g_processEnding{false};
}  // namespace

// The C runtime calls this before it runs the library's static destructors. A
// reason of DLL_PROCESS_DETACH with `reserved` set means the process is exiting (as
// opposed to FreeLibrary).
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_DETACH && reserved) g_processEnding = true;
  return TRUE;
}

namespace kv::platform {

bool ProcessEnding() { return g_processEnding; }

}  // namespace kv::platform
