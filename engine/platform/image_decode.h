// Picture files to ARGB pixels: PNG, JPEG, BMP, TGA (and what else SDL_image reads)
// through SDL_image, DDS through our own decoder. Sizes come from the header when the
// pixels cannot be decoded, so a broken file still reports what it claims to be.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv::platform {

// Larger pictures are refused before anything is allocated for them.
constexpr int kMaxImageSide = 16384;

struct DecodedImage {
  bool hasSize = false;  // width and height were read (from the header at least)
  bool decoded = false;  // pixels hold width × height ARGB values
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// `nameHint` is the file's name: TGA has no signature, so only a name ending in
// ".tga" (any case) is tried as TGA.
DecodedImage DecodeImage(const uint8_t* data, size_t size, const std::wstring& nameHint);
// Reads the file once and decodes it; nothing at all when it does not open.
DecodedImage DecodeImageFile(const std::wstring& path);
// Width and height from the header alone.
bool ImageSizeFromHeader(const uint8_t* data, size_t size, bool maybeTga, int& width,
                         int& height);

}  // namespace kv::platform
