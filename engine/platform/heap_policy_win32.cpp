#include "platform/heap_policy.h"

namespace kv::platform {

// Windows gives a running process no say in when its heap hands freed memory back:
// the thresholds are fields of the program's image header, which is the program's
// and not the library's. Nothing to tune.
void TuneSystemHeap() {}

}  // namespace kv::platform
