/*
 * Sets two glibc malloc thresholds, unless a sanitizer build is detected; a refusal is logged, not
 * returned.
 */
#include "platform/heap_policy.h"

#include <malloc.h>

#include "base/log.h"

namespace kv::platform {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
// This test is nested because a compiler without __has_feature could not parse the call in an #if.
constexpr bool kSanitizerAllocator = true;
#else
constexpr bool kSanitizerAllocator = false;
#endif
#else
constexpr bool kSanitizerAllocator = false;
#endif

}  // namespace

// The second threshold is tried only once the first is accepted, which stays set if the second
// fails.
void TuneSystemHeap() {
  if (kSanitizerAllocator) return;
  // Setting either threshold also stops glibc from moving them on its own.
  if (mallopt(M_MMAP_THRESHOLD, kHeapBlockBytes) != 1)
    Log(L"Heap: mallopt(M_MMAP_THRESHOLD) failed: freed frame memory goes back to the system");
  else if (mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes) != 1)
    Log(L"Heap: mallopt(M_TRIM_THRESHOLD) failed: freed frame memory goes back to the system");
}

}  // namespace kv::platform
