/*
 * Answers with a constant, so any thread may ask without locking.
 */
#include "platform/process_end.h"

namespace kv::platform {

bool ProcessEnding() { return false; }

}  // namespace kv::platform
