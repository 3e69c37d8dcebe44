// Positions and sizes come from files and programs unchecked: sums of them saturate at
// the int range instead of overflowing.
#pragma once
#include <algorithm>
#include <limits>

namespace kv {

inline int SaturatedInt(long long v) {
  return static_cast<int>(
      std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline int SaturatedSum(long long a, long long b) { return SaturatedInt(a + b); }

}  // namespace kv
