#include "platform/image_decode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/dds_decode.h"
#include "platform/file_system.h"

namespace kv::platform {

namespace {

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}
uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[1]) << 8 | p[0]; }
int32_t Le32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 |
                              static_cast<uint32_t>(p[3]) << 24);
}

bool PngSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0)
    return false;
  w = Be32(d + 16);
  h = Be32(d + 20);
  return true;
}

bool JpegSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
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
      if (i + 9 > n) return false;
      h = Be16(d + i + 5);
      w = Be16(d + i + 7);
      return true;
    }
    i += 2 + length;
  }
  return false;
}

bool BmpSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  if (n < 26 || d[0] != 'B' || d[1] != 'M') return false;
  const int32_t headerSize = Le32(d + 14);
  if (headerSize == 12) {  // the old OS/2 header
    w = Le16(d + 18);
    h = Le16(d + 20);
    return true;
  }
  if (headerSize < 40 || n < 26) return false;
  w = Le32(d + 18);
  const int64_t rows = Le32(d + 22);
  h = rows < 0 ? -rows : rows;  // negative: stored top-down
  return true;
}

bool GifSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  if (n < 10 || std::memcmp(d, "GIF8", 4) != 0) return false;
  w = Le16(d + 6);
  h = Le16(d + 8);
  return true;
}

bool TgaSize(const uint8_t* d, size_t n, int64_t& w, int64_t& h) {
  if (n < 18) return false;
  const uint8_t mapType = d[1], type = d[2], depth = d[16];
  const bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 ||
                         type == 11;
  const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  if (mapType > 1 || !knownType || !knownDepth) return false;
  w = Le16(d + 12);
  h = Le16(d + 14);
  return true;
}

bool EndsWithTga(const std::wstring& name) {
  if (name.size() < 4) return false;
  std::wstring tail = name.substr(name.size() - 4);
  for (wchar_t& c : tail)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return tail == L".tga";
}

std::wstring FileNamePart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool CopyArgb(SDL_Surface* surface, DecodedImage& image) {
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  bool ok = argb->w > 0 && argb->h > 0 && argb->w <= kMaxImageSide && argb->h <= kMaxImageSide;
  if (ok) {
    const size_t w = static_cast<size_t>(argb->w), h = static_cast<size_t>(argb->h);
    image.pixels.resize(w * h);
    SDL_LockSurface(argb);
    for (size_t y = 0; y < h; ++y)
      std::memcpy(image.pixels.data() + y * w,
                  static_cast<const uint8_t*>(argb->pixels) + y * static_cast<size_t>(argb->pitch),
                  w * 4);
    SDL_UnlockSurface(argb);
    image.width = argb->w;
    image.height = argb->h;
    image.hasSize = image.decoded = true;
  }
  SDL_FreeSurface(argb);
  return ok;
}

}  // namespace

bool ImageSizeFromHeader(const uint8_t* data, size_t size, bool maybeTga, int& width,
                         int& height) {
  if (!data) return false;
  int64_t w = 0, h = 0;
  int dw = 0, dh = 0;
  bool found = false;
  if (DdsSize(data, size, dw, dh)) {
    w = dw;
    h = dh;
    found = true;
  } else {
    found = PngSize(data, size, w, h) || JpegSize(data, size, w, h) ||
            BmpSize(data, size, w, h) || GifSize(data, size, w, h) ||
            (maybeTga && TgaSize(data, size, w, h));
  }
  if (!found || w <= 0 || h <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

DecodedImage DecodeImage(const uint8_t* data, size_t size, const std::wstring& nameHint) {
  DecodedImage image;
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return image;
  const bool maybeTga = EndsWithTga(nameHint);
  image.hasSize = ImageSizeFromHeader(data, size, maybeTga, image.width, image.height);
  // A header that claims a huge picture is not decoded: it would only allocate.
  if (image.hasSize && (image.width > kMaxImageSide || image.height > kMaxImageSide))
    return image;

  if (IsDds(data, size)) {
    int w = 0, h = 0;
    image.decoded = DecodeDds(data, size, kMaxImageSide, w, h, image.pixels);
    if (!image.decoded) image.pixels.clear();
    return image;
  }

  SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!stream) return image;
  // TGA has no signature: SDL_image only tries it when asked by name.
  int tgaW = 0, tgaH = 0;
  const char* type = maybeTga && ImageSizeFromHeader(data, size, true, tgaW, tgaH) ? "TGA" : nullptr;
  SDL_Surface* surface = IMG_LoadTyped_RW(stream, 1, type);
  if (surface) {
    if (!CopyArgb(surface, image)) image.pixels.clear();
    SDL_FreeSurface(surface);
  }
  return image;
}

DecodedImage DecodeImageFile(const std::wstring& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) return DecodedImage{};
  return DecodeImage(bytes.data(), bytes.size(), FileNamePart(path));
}

}  // namespace kv::platform
