#include "platform/alsa_quiet.h"

#include <SDL.h>

#include <cstdarg>

#include "platform/failed_call.h"

namespace kv::platform {

namespace {

// alsa/error.h's snd_local_error_handler_t and snd_lib_error_set_local.
using LocalHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, va_list arguments);
using SetLocalHandler = LocalHandler (*)(LocalHandler handler);

void DropMessage(const char*, int, const char*, int, const char*, va_list) {}

}  // namespace

QuietAlsa::QuietAlsa() {
  library_ = SDL_LoadObject("libasound.so.2");
  if (!library_) return;  // no ALSA: nothing of it can speak
  void* setLocal = SDL_LoadFunction(library_, "snd_lib_error_set_local");
  if (!setLocal) {
    // An ALSA without thread handlers: its messages still reach standard error.
    LogFailedSdlCall("Sound", "SDL_LoadFunction(snd_lib_error_set_local)");
    SDL_UnloadObject(library_);
    library_ = nullptr;
    return;
  }
  setLocal_ = reinterpret_cast<Function>(setLocal);
  previous_ = reinterpret_cast<Function>(reinterpret_cast<SetLocalHandler>(setLocal_)(DropMessage));
}

QuietAlsa::~QuietAlsa() {
  if (!library_) return;
  reinterpret_cast<SetLocalHandler>(setLocal_)(reinterpret_cast<LocalHandler>(previous_));
  SDL_UnloadObject(library_);  // SDL's own hold on the library, if any, keeps it loaded
}

}  // namespace kv::platform
