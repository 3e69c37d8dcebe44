/*
 * Passes the first call on to the system's heap tuning; the flag records the attempt, not its
 * success.
 */
#include "platform/heap_policy.h"

#include "platform/test_seams.h"

namespace kv::platform {

namespace {
bool g_applied = false;
}  // namespace

void KeepFreedMemoryForFrames() {
  if (g_applied) return;
  g_applied = true;
  TuneSystemHeap();
}

namespace seams {
bool HeapTunedForFrames() { return g_applied; }
}  // namespace seams

}  // namespace kv::platform
