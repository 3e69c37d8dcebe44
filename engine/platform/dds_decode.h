// DirectDraw Surface files: the top mip level of DXT1, DXT3, DXT5 and uncompressed
// 32- and 24-bit pictures, decoded to ARGB.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv::platform {

bool IsDds(const uint8_t* data, size_t size);
// Width and height from the header alone.
bool DdsSize(const uint8_t* data, size_t size, int& width, int& height);
// False for other layouts (DX10 headers, palettes, other bit depths), for sizes
// beyond `maxSide` and for data shorter than the header promises.
bool DecodeDds(const uint8_t* data, size_t size, int maxSide, int& width, int& height,
               std::vector<uint32_t>& argb);

}  // namespace kv::platform
