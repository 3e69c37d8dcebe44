// The DDS decoder on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/dds_decode.h"
#include "platform/image_decode.h"

// Feeds arbitrary bytes to DecodeDds and traps when a reported success comes with a pixel count
// other than width times height, multiplied as size_t to avoid int overflow.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  if (kv::platform::DecodeDds(data, size, kv::platform::kMaxImageSide, width, height, argb) &&
      argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    __builtin_trap();
  return 0;
}
