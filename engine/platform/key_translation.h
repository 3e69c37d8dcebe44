// Platform-internal: the key translation learns from the events the devices observe.
#pragma once
#include <SDL_events.h>

namespace kv::platform {

void ObserveKeyTranslation(const SDL_Event& event);

}  // namespace kv::platform
