/*
 * Turns DDS bytes in memory into ARGB pixels. DecodeDds checks the header through DdsSize, then
 * takes one of two paths: compressed blocks go through DecodeBlock and are copied out 4x4 pixels
 * at a time, while uncompressed pixels are split by the header's channel masks. Both paths check
 * the data length before they size the output, so a refused picture leaves argb, width and height
 * untouched.
 */
#include "platform/dds_decode.h"

#include <array>

#include "base/byte_readers.h"

namespace kv::platform {

namespace {

constexpr size_t kHeaderSize = 128;  // magic + 124-byte header
constexpr uint32_t kPixelFourCc = 0x4;
constexpr uint32_t kPixelRgb = 0x40;
constexpr uint32_t kPixelAlpha = 0x1;

constexpr uint32_t FourCc(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// The four colours of a DXT colour block; `threeColour` allows the 1-bit alpha mode
// of DXT1 (c0 <= c1: the fourth colour is transparent black).
std::array<uint32_t, 4> BlockColours(const uint8_t* block, bool threeColour) {
  const uint16_t c0 = Le16(block), c1 = Le16(block + 2);
  auto expand = [](uint16_t c, uint32_t& r, uint32_t& g, uint32_t& b) {
    r = (c >> 11) & 31;
    g = (c >> 5) & 63;
    b = c & 31;
    // The top bits are repeated at the bottom so that the full range is reached: 31 becomes 248 |
    // 7 = 255.
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
  };
  uint32_t r0, g0, b0, r1, g1, b1;
  expand(c0, r0, g0, b0);
  expand(c1, r1, g1, b1);
  std::array<uint32_t, 4> out{};
  out[0] = Argb(255, r0, g0, b0);
  out[1] = Argb(255, r1, g1, b1);
  if (c0 > c1 || !threeColour) {
    // Thirds, rounded to nearest: ends of 255 and 0 give 170 and 85.
    out[2] = Argb(255, (2 * r0 + r1 + 1) / 3, (2 * g0 + g1 + 1) / 3, (2 * b0 + b1 + 1) / 3);
    out[3] = Argb(255, (r0 + 2 * r1 + 1) / 3, (g0 + 2 * g1 + 1) / 3, (b0 + 2 * b1 + 1) / 3);
  } else {
    out[2] = Argb(255, (r0 + r1) / 2, (g0 + g1) / 2, (b0 + b1) / 2);
    out[3] = 0;
  }
  return out;
}

// The order of the ends picks the mode. With a0 > a1 six steps lie between them (255 and 0 give
// 219 for a[2]); otherwise four steps do, and the last two entries are fixed at 0 and 255.
std::array<uint32_t, 8> InterpolatedAlphas(uint32_t a0, uint32_t a1) {
  std::array<uint32_t, 8> a{};
  a[0] = a0;
  a[1] = a1;
  if (a0 > a1) {
    for (uint32_t i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
  } else {
    for (uint32_t i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
    a[6] = 0;
    a[7] = 255;
  }
  return a;
}

// Decodes one 4x4 block into 16 ARGB pixels (row by row).
void DecodeBlock(uint32_t format, const uint8_t* block, uint32_t out[16]) {
  // DXT3 and DXT5 blocks hold 8 bytes of alpha before the colour half; a DXT1 block is the colour
  // half alone.
  const uint8_t* colourBlock = format == FourCc('D', 'X', 'T', '1') ? block : block + 8;
  const auto colours = BlockColours(colourBlock, format == FourCc('D', 'X', 'T', '1'));
  const uint32_t indices = Le32(colourBlock + 4);
  for (int i = 0; i < 16; ++i) out[i] = colours[(indices >> (2 * i)) & 3];
  if (format == FourCc('D', 'X', 'T', '3')) {
    for (int i = 0; i < 16; ++i) {
      // Even pixels take the low nibble. Multiplying by 17 spreads 0..15 over 0..255.
      const uint32_t nibble = (block[i / 2] >> ((i % 2) * 4)) & 0xF;
      out[i] = (out[i] & 0x00FFFFFF) | (nibble * 17) << 24;
    }
  } else if (format == FourCc('D', 'X', 'T', '5')) {
    const auto alphas = InterpolatedAlphas(block[0], block[1]);
    uint64_t bits = 0;
    // Sixteen 3-bit indices take 48 bits and some straddle two bytes, so they are gathered into
    // one integer first.
    for (int k = 0; k < 6; ++k) bits |= static_cast<uint64_t>(block[2 + k]) << (8 * k);
    for (int i = 0; i < 16; ++i)
      out[i] = (out[i] & 0x00FFFFFF) | alphas[(bits >> (3 * i)) & 7] << 24;
  }
}

// A channel under `mask` scaled to 0..255.
uint32_t Channel(uint32_t pixel, uint32_t mask) {
  // The loop below needs a set bit to stop at.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const uint32_t max = mask >> shift;
  const uint32_t value = (pixel & mask) >> shift;
  // Rounded to nearest: mask 0xF800 gives max 31, so a value of 16 becomes (4080 + 15) / 31 = 132.
  // A wide mask needs the 64-bit product.
  return static_cast<uint32_t>((static_cast<uint64_t>(value) * 255 + max / 2) / max);
}

}  // namespace

bool IsDds(const uint8_t* data, size_t size) {
  return size >= 4 && Le32(data) == FourCc('D', 'D', 'S', ' ');
}

bool DdsSize(const uint8_t* data, size_t size, int& width, int& height) {
  if (!IsDds(data, size) || size < kHeaderSize || Le32(data + 4) != 124) return false;
  const uint32_t h = Le32(data + 12), w = Le32(data + 16);
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool DecodeDds(const uint8_t* data, size_t size, int maxSide, int& width, int& height,
               std::vector<uint32_t>& argb) {
  int w = 0, h = 0;
  if (!DdsSize(data, size, w, h) || w > maxSide || h > maxSide) return false;
  const uint8_t* pf = data + 76;  // the pixel format inside the header
  const uint32_t flags = Le32(pf + 4);
  const uint32_t fourCc = Le32(pf + 8);
  const uint8_t* pixels = data + kHeaderSize;
  const size_t available = size - kHeaderSize;
  const size_t uw = static_cast<size_t>(w), uh = static_cast<size_t>(h);

  if (flags & kPixelFourCc) {
    if (fourCc != FourCc('D', 'X', 'T', '1') && fourCc != FourCc('D', 'X', 'T', '3') &&
        fourCc != FourCc('D', 'X', 'T', '5'))
      return false;
    const size_t blockBytes = fourCc == FourCc('D', 'X', 'T', '1') ? 8 : 16;
    // Partial blocks at the edges are stored whole: a 5x5 picture has 2x2 blocks, 32 bytes in
    // DXT1.
    const size_t blocksX = (uw + 3) / 4, blocksY = (uh + 3) / 4;
    if (blocksX * blocksY * blockBytes > available) return false;
    argb.assign(uw * uh, 0);
    uint32_t block[16];
    for (size_t by = 0; by < blocksY; ++by)
      for (size_t bx = 0; bx < blocksX; ++bx) {
        DecodeBlock(fourCc, pixels + (by * blocksX + bx) * blockBytes, block);
        // Pixels of an edge block that lie outside the picture are dropped.
        for (size_t y = 0; y < 4 && by * 4 + y < uh; ++y)
          for (size_t x = 0; x < 4 && bx * 4 + x < uw; ++x)
            argb[(by * 4 + y) * uw + bx * 4 + x] = block[y * 4 + x];
      }
  } else if (flags & kPixelRgb) {
    const uint32_t bits = Le32(pf + 12);
    if (bits != 32 && bits != 24) return false;
    const uint32_t rMask = Le32(pf + 16), gMask = Le32(pf + 20), bMask = Le32(pf + 24);
    const uint32_t aMask = (flags & kPixelAlpha) ? Le32(pf + 28) : 0;
    const size_t bytesPerPixel = bits / 8;
    if (uw * uh * bytesPerPixel > available) return false;
    argb.resize(uw * uh);
    for (size_t i = 0; i < uw * uh; ++i) {
      const uint8_t* p = pixels + i * bytesPerPixel;
      // Three bytes are read singly, since a 32-bit read of the last pixel could pass the end of
      // the data.
      const uint32_t value = bits == 32 ? Le32(p) : (p[0] | p[1] << 8 | p[2] << 16);
      const uint32_t a = aMask ? Channel(value, aMask) : 255;
      argb[i] = Argb(a, Channel(value, rMask), Channel(value, gMask), Channel(value, bMask));
    }
  } else {
    return false;
  }
  width = w;
  height = h;
  return true;
}

}  // namespace kv::platform
