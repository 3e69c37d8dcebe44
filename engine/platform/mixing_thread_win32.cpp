#include "platform/mixing_thread.h"

namespace kv::platform {

// SDL starts its audio thread at THREAD_PRIORITY_TIME_CRITICAL, a priority within the
// process's class that wakes it on time; unlike a nice value on Linux it gives the
// thread no weight that skews where the game's other threads run. It stays as it is.
void SettleMixingThread() {}

}  // namespace kv::platform
