#include "platform/alsa_quiet.h"

namespace kv::platform {

// Windows has no ALSA: nothing to quiet.
QuietAlsa::QuietAlsa() = default;
QuietAlsa::~QuietAlsa() = default;

}  // namespace kv::platform
