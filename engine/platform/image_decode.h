// Picture files to ARGB pixels. Only the formats the engine lists are read: PNG, JPEG,
// BMP and TGA through SDL_image's loader for that one format, DDS through our own
// decoder. The format comes from the file's content (TGA has no signature and is
// tried only for names ending in ".tga"); anything else is not a picture.
//
// A picture is decoded only when its header's size is within the limits below: at
// most 16384 pixels a side (the renderer's texture limit) and 64 megapixels (256 MiB
// as ARGB), and what the whole decode holds at once (the decoder's own buffers, the
// conversion to ARGB and the result) at most 1 GiB. The check comes before anything
// is allocated for the picture. Sizes come from the header when the pixels cannot be
// decoded, so a broken or refused file still reports what it claims to be.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv::platform {

constexpr int kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = uint64_t{64} << 20;
constexpr uint64_t kMaxDecodeBytes = uint64_t{1} << 30;

struct DecodedImage {
  bool hasSize = false;  // width and height were read (from the header at least)
  bool decoded = false;  // pixels hold width × height ARGB values
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// `nameHint` is the file's name: TGA has no signature, so only a name ending in
// ".tga" (any case) is tried as TGA. `maxSide` lowers the side limit for callers
// that take smaller pictures (cursors and icons).
DecodedImage DecodeImage(const uint8_t* data, size_t size, const std::wstring& nameHint,
                         int maxSide = kMaxImageSide);
// Reads the file once and decodes it; nothing at all when it does not open.
DecodedImage DecodeImageFile(const std::wstring& path);
// Width and height from the header alone, for the formats above.
bool ImageSizeFromHeader(const uint8_t* data, size_t size, bool maybeTga, int& width,
                         int& height);

namespace seams {
// While on, every allocation through SDL's allocator (SDL_image's surfaces and
// buffers, format conversions) larger than `refuseAbove` bytes fails instead, and the
// largest request is remembered, so a test can show that no large block was asked for.
bool WatchSdlAllocations(bool on, size_t refuseAbove);
size_t LargestSdlAllocation();
}  // namespace seams

}  // namespace kv::platform
