// The picture front end on arbitrary bytes. Under a ".tga" name every format the
// engine reads is reachable: the others are recognised by content first.
#include <cstddef>
#include <cstdint>

#include "platform/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kv::platform::DecodedImage image = kv::platform::DecodeImage(data, size, L"fuzz.tga");
  if (image.decoded &&
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    __builtin_trap();
  return 0;
}
