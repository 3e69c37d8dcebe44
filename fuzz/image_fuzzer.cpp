// The picture front end on arbitrary bytes, and the icon and cursor reader in front of
// it. Under a ".tga" name every format the engine reads is reachable: the others are
// recognised by content first.
#include <cstddef>
#include <cstdint>

#include "platform/icon_decode.h"
#include "platform/image_decode.h"

namespace {

void Check(const kv::platform::DecodedImage& image) {
  if (image.decoded &&
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Check(kv::platform::DecodeImage(data, size, L"fuzz.tga"));
  const kv::platform::IconImage icon = kv::platform::DecodeIcon(data, size, L"fuzz.tga");
  Check(icon.image);
  if (icon.image.decoded && (icon.image.width > kv::platform::kMaxIconSide ||
                             icon.image.height > kv::platform::kMaxIconSide ||
                             icon.hotX < 0 || icon.hotX >= icon.image.width || icon.hotY < 0 ||
                             icon.hotY >= icon.image.height))
    __builtin_trap();
  return 0;
}
