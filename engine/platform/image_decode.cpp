#include "platform/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "base/byte_readers.h"
#include "base/file_name.h"
#include "platform/dds_decode.h"
#include "platform/file_system.h"

namespace kv::platform {

namespace {

enum class Format { None, Png, Jpeg, Bmp, Tga, Dds };

// What a picture's header says, read the way its decoder will read it.
struct Header {
  Format format = Format::None;
  uint64_t width = 0, height = 0;
  uint64_t components = 0;  // JPEG: colour components in the frame
};

bool ReadPng(const uint8_t* d, size_t n, Header& h) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0)
    return false;
  h = {Format::Png, Be32(d + 16), Be32(d + 20), 0};
  return true;
}

// The first frame header, walking the markers the way libjpeg does; anything it would
// have to resynchronise over is not taken as a JPEG.
bool ReadJpeg(const uint8_t* d, size_t n, Header& h) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8 || d[2] != 0xFF) return false;
  size_t i = 2;
  while (i + 4 <= n) {
    if (d[i] != 0xFF) return false;
    const uint8_t marker = d[i + 1];
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // no length field
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame
    const size_t length = Be16(d + i + 2);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      if (i + 10 > n) return false;
      h = {Format::Jpeg, Be16(d + i + 7), Be16(d + i + 5), d[i + 9]};
      return true;
    }
    i += 2 + length;
  }
  return false;
}

// Header sizes are unsigned, as SDL reads them: 12 is the old OS/2 header with 16-bit
// sides, 40 and more the Windows headers with signed 32-bit sides (a negative height
// means top-down rows).
bool ReadBmp(const uint8_t* d, size_t n, Header& h) {
  if (n < 26 || d[0] != 'B' || d[1] != 'M') return false;
  const uint32_t headerSize = Le32(d + 14);
  if (headerSize == 12) {
    h = {Format::Bmp, Le16(d + 18), Le16(d + 20), 0};
    return true;
  }
  if (headerSize < 40) return false;
  const int64_t w = static_cast<int32_t>(Le32(d + 18));
  const int64_t rows = static_cast<int32_t>(Le32(d + 22));
  if (w <= 0) return false;
  h = {Format::Bmp, static_cast<uint64_t>(w), static_cast<uint64_t>(rows < 0 ? -rows : rows), 0};
  return true;
}

bool ReadTga(const uint8_t* d, size_t n, Header& h) {
  if (n < 18) return false;
  const uint8_t mapType = d[1], type = d[2], depth = d[16];
  const bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 ||
                         type == 11;
  const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  if (mapType > 1 || !knownType || !knownDepth) return false;
  h = {Format::Tga, Le16(d + 12), Le16(d + 14), 0};
  return true;
}

bool ReadDds(const uint8_t* d, size_t n, Header& h) {
  int w = 0, rows = 0;
  if (!DdsSize(d, n, w, rows)) return false;
  h = {Format::Dds, static_cast<uint64_t>(w), static_cast<uint64_t>(rows), 0};
  return true;
}

bool ReadHeader(const uint8_t* d, size_t n, bool maybeTga, Header& h) {
  if (!d) return false;
  return ReadPng(d, n, h) || ReadJpeg(d, n, h) || ReadBmp(d, n, h) || ReadDds(d, n, h) ||
         (maybeTga && ReadTga(d, n, h));
}

uint64_t RoundUp(uint64_t value, uint64_t step) { return (value + step - 1) / step * step; }

// What the format's decoder holds besides our result, for a header whose sides are
// already known to be within kMaxImageSide (nothing here can overflow).
uint64_t DecoderBytes(const Header& h) {
  // Every SDL loader makes a surface of at most 4 bytes a pixel, rows padded to 4 bytes.
  const uint64_t surface = h.height * RoundUp(h.width * 4, 4);
  switch (h.format) {
    case Format::Png:
      // libpng: a row pointer per row and two rows of up to 8 bytes a pixel.
      return surface + h.height * sizeof(void*) + 2 * (h.width * 8 + 64);
    case Format::Jpeg: {
      // A progressive or multi-scan JPEG keeps every component's coefficients for the
      // whole picture (2 bytes a sample, padded to whole units of up to 32 pixels),
      // and each component has row buffers.
      const uint64_t w = RoundUp(h.width, 32), rows = RoundUp(h.height, 32);
      return surface + h.components * (w * rows * 2 + w * 64);
    }
    case Format::Bmp:
    case Format::Tga:
      return surface;
    case Format::Dds:
    case Format::None:
      break;
  }
  return 0;  // our DDS decoder writes straight into the result
}

bool WithinLimits(const Header& h) {
  if (h.width == 0 || h.height == 0 || h.width > kMaxImageSide || h.height > kMaxImageSide)
    return false;
  const uint64_t pixels = h.width * h.height;
  if (pixels > kMaxImagePixels) return false;
  const uint64_t result = pixels * 4;
  // SDL's surface and its ARGB conversion live together; the surface goes before the
  // result is made, so then the conversion and the result live together.
  const uint64_t peak =
      h.format == Format::Dds ? result : result + std::max(DecoderBytes(h), result);
  return peak <= kMaxDecodeBytes;
}

bool EndsWithTga(const std::wstring& name) {
  if (name.size() < 4) return false;
  std::wstring tail = name.substr(name.size() - 4);
  for (wchar_t& c : tail)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return tail == L".tga";
}

// The one SDL loader for the format: never SDL_image's guessing, which would reach
// formats the engine does not list.
SDL_Surface* LoadSurface(Format format, SDL_RWops* stream) {
  switch (format) {
    case Format::Png:
      return IMG_LoadPNG_RW(stream);
    case Format::Jpeg:
      return IMG_LoadJPG_RW(stream);
    case Format::Bmp:
      return SDL_LoadBMP_RW(stream, 0);
    case Format::Tga:
      return IMG_LoadTGA_RW(stream);
    case Format::Dds:
    case Format::None:
      break;
  }
  return nullptr;
}

// Converts to ARGB and copies into the image; frees `surface`. Only a surface of the
// size that was checked is converted.
bool CopyArgb(SDL_Surface* surface, DecodedImage& image) {
  if (surface->w != image.width || surface->h != image.height) {
    SDL_FreeSurface(surface);
    return false;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return false;
  const bool ok = SDL_LockSurface(argb) == 0;
  if (ok) {
    const size_t w = static_cast<size_t>(argb->w), h = static_cast<size_t>(argb->h);
    image.pixels.resize(w * h);
    for (size_t y = 0; y < h; ++y)
      std::memcpy(image.pixels.data() + y * w,
                  static_cast<const uint8_t*>(argb->pixels) + y * static_cast<size_t>(argb->pitch),
                  w * 4);
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
  return ok;
}

bool DecodeWithSdl(Format format, const uint8_t* data, size_t size, DecodedImage& image) {
  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!stream) return false;
  SDL_Surface* surface = LoadSurface(format, stream);
  const bool closed = SDL_RWclose(stream) == 0;
  if (!surface) return false;
  return CopyArgb(surface, image) && closed;
}

}  // namespace

bool ImageSizeFromHeader(const uint8_t* data, size_t size, bool maybeTga, int& width,
                         int& height) {
  Header h;
  if (!ReadHeader(data, size, maybeTga, h) || h.width == 0 || h.height == 0 ||
      h.width > INT32_MAX || h.height > INT32_MAX)
    return false;
  width = static_cast<int>(h.width);
  height = static_cast<int>(h.height);
  return true;
}

DecodedImage DecodeImage(const uint8_t* data, size_t size, const std::wstring& nameHint,
                         int maxSide) {
  DecodedImage image;
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return image;
  Header h;
  if (!ReadHeader(data, size, EndsWithTga(nameHint), h)) return image;
  if (h.width == 0 || h.height == 0 || h.width > INT32_MAX || h.height > INT32_MAX)
    return image;
  image.hasSize = true;
  image.width = static_cast<int>(h.width);
  image.height = static_cast<int>(h.height);
  // Refused before anything is allocated for the picture.
  if (!WithinLimits(h) || h.width > static_cast<uint64_t>(std::max(maxSide, 0)) ||
      h.height > static_cast<uint64_t>(std::max(maxSide, 0)))
    return image;

  if (h.format == Format::Dds) {
    int w = 0, rows = 0;
    image.decoded = DecodeDds(data, size, kMaxImageSide, w, rows, image.pixels);
  } else {
    image.decoded = DecodeWithSdl(h.format, data, size, image);
  }
  if (!image.decoded) image.pixels.clear();
  return image;
}

DecodedImage DecodeImageFile(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return DecodedImage{};
  return DecodeImage(bytes.data(), bytes.size(), FileNamePart(path));
}

namespace seams {

namespace {

struct SdlAllocationWatch {
  bool on = false;
  size_t refuseAbove = 0;
  std::atomic<size_t> largest{0};
  SDL_malloc_func malloc = nullptr;
  SDL_calloc_func calloc = nullptr;
  SDL_realloc_func realloc = nullptr;
  SDL_free_func free = nullptr;
};
SdlAllocationWatch g_watch;

// True when a request of `bytes` may go ahead.
bool Admit(size_t bytes) {
  size_t seen = g_watch.largest.load();
  while (bytes > seen && !g_watch.largest.compare_exchange_weak(seen, bytes)) {
  }
  return bytes <= g_watch.refuseAbove;
}

void* WatchedMalloc(size_t bytes) { return Admit(bytes) ? g_watch.malloc(bytes) : nullptr; }
void* WatchedCalloc(size_t count, size_t each) {
  const size_t bytes = each != 0 && count > SIZE_MAX / each ? SIZE_MAX : count * each;
  return Admit(bytes) ? g_watch.calloc(count, each) : nullptr;
}
void* WatchedRealloc(void* block, size_t bytes) {
  return Admit(bytes) ? g_watch.realloc(block, bytes) : nullptr;
}
// Blocks made before the watch began go back to the same allocator.
void WatchedFree(void* block) { g_watch.free(block); }

}  // namespace

bool WatchSdlAllocations(bool on, size_t refuseAbove) {
  g_watch.refuseAbove = refuseAbove;
  g_watch.largest = 0;
  if (on == g_watch.on) return true;
  if (on) {
    SDL_GetMemoryFunctions(&g_watch.malloc, &g_watch.calloc, &g_watch.realloc, &g_watch.free);
    if (SDL_SetMemoryFunctions(WatchedMalloc, WatchedCalloc, WatchedRealloc, WatchedFree) != 0)
      return false;
  } else if (SDL_SetMemoryFunctions(g_watch.malloc, g_watch.calloc, g_watch.realloc,
                                    g_watch.free) != 0) {
    return false;
  }
  g_watch.on = on;
  return true;
}

size_t LargestSdlAllocation() { return g_watch.largest; }

}  // namespace seams

}  // namespace kv::platform
