// SDL's hints as the engine sets them: for good where the engine owns the program,
// only around the call that reads them where other SDL users share the process.
#include <string>

#include "platform/failed_call.h"
#include "platform/sdl_internal.h"

namespace kv::platform {

bool SetEngineHint(const char* name, const char* value) {
  return SDL_SetHint(name, value) || SDL_GetHint(name) != nullptr;
}

TemporaryHint::TemporaryHint(const char* area, const char* name, const char* value,
                             SDL_HintPriority priority)
    : area_(area), name_(name) {
  if (const char* before = SDL_GetHint(name)) {
    hadValue_ = true;
    previous_ = before;
  }
  changed_ = SDL_SetHintWithPriority(name, value, priority) == SDL_TRUE;
  // Refused without a value standing: SDL ran out of memory.
  if (!changed_ && SDL_GetHint(name) == nullptr)
    LogFailedSdlCall(area, ("SDL_SetHint(" + std::string(name) + ")").c_str());
}

TemporaryHint::~TemporaryHint() {
  if (!changed_) return;
  // Back to the environment's value (or none); then a value the program had set on
  // top of it. SDL cannot say at which priority that was set: an environment value
  // it overrode was set with SDL_HINT_OVERRIDE, any other with SDL_HINT_NORMAL.
  if (!SDL_ResetHint(name_))
    LogFailedSdlCall(area_, ("SDL_ResetHint(" + std::string(name_) + ")").c_str());
  if (!hadValue_) return;
  const char* environment = SDL_getenv(name_);
  if (environment && previous_ == environment) return;
  if (!SDL_SetHintWithPriority(name_, previous_.c_str(),
                               environment ? SDL_HINT_OVERRIDE : SDL_HINT_NORMAL))
    LogFailedSdlCall(area_, ("SDL_SetHint(" + std::string(name_) + ")").c_str());
}

}  // namespace kv::platform
