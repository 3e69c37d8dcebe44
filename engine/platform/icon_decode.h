// Windows icon and cursor files (.ico, .cur) to ARGB pixels, for the window's cursor
// and icon. A file that is neither is read as a picture of the formats DecodeImage
// lists, so a cursor may also be a plain PNG.
//
// Of an icon's pictures the largest is taken (the deepest of equal ones). Its sides
// come from the picture's own header and are checked before anything is allocated:
// at most kMaxIconSide, the largest an icon directory can name, and the picture's
// rows must be in the file. A cursor's hot spot comes from its directory entry and is
// kept inside the picture.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image_decode.h"

namespace kv::platform {

constexpr int kMaxIconSide = 256;

struct IconImage {
  DecodedImage image;
  int hotX = 0, hotY = 0;  // the cursor's hot spot; (0, 0) for other pictures
};

// `nameHint` as for DecodeImage.
IconImage DecodeIcon(const uint8_t* data, size_t size, const std::wstring& nameHint);
// Reads the file once and decodes it; nothing at all when it does not open.
IconImage DecodeIconFile(const std::wstring& path);

}  // namespace kv::platform
