// Sprites and fragments: the requests they queue (sizes, angle, layers, culling), the
// transform they are drawn with, what shows on screen, and the render order of
// sprites, animations and lines within and across layers.
#include "graphics/sprites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/animation.h"
#include "graphics/scene.h"
#include "kivrel.h"
#include "platform/graphics_device.h"
#include "platform/test_seams.h"
#include "resources/registry.h"

namespace {

namespace seams = kv::platform::seams;
using kv::platform::Texture;

// Textures made from pixels, released when the test ends.
class Textures {
 public:
  // As a member of the fixture, this runs after the test body, so textures stay alive while Work()
  // draws requests that hold them by pointer.
  ~Textures() {
    for (Texture* texture : made_) kv::platform::DestroyTexture(texture);
  }
  // The returned pointer still belongs to this object, so a test must not destroy it itself.
  Texture* Make(int width, int height, const uint32_t* pixels) {
    made_.push_back(kv::platform::CreateTexture(width, height, pixels));
    return made_.back();
  }
  Texture* Solid(int width, int height, uint32_t argb) {
    const std::vector<uint32_t> pixels(static_cast<size_t>(width * height), argb);
    return Make(width, height, pixels.data());
  }

 private:
  std::vector<Texture*> made_;
};

// Runs each test in a freshly initialised 800 × 600 scene with an opaque blue background. Most
// tests inspect the queue in kv::g_scene directly; the others call Work() and look at the recorded
// draws or the presented pixels.
class SpritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IniEngine(nullptr, nullptr, 0, L"sprites", 800, 600, false, 0xFF0000FF);
    ASSERT_TRUE(kv::g_scene.initialised);
    // The culling cases and the pixel lookups are worked out for exactly this screen size.
    ASSERT_EQ(kv::g_scene.screen.right, 800);
    ASSERT_EQ(kv::g_scene.screen.bottom, 600);
  }

  Texture* SolidTexture(int width, int height, uint32_t argb) {
    return textures_.Solid(width, height, argb);
  }

  Textures textures_;

  // Returns a reference into the queue, so it must not be used after sprites.clear(). The count is
  // checked with EXPECT_EQ because the ASSERT macros cannot be used in a function that returns a
  // value.
  const kv::SpriteRequest& Only() {
    EXPECT_EQ(kv::g_scene.sprites.size(), 1u);
    return kv::g_scene.sprites.at(0);
  }
};

// When fragment is false the rectangle is unused and the whole texture is drawn.
struct SizeCase {
  const char* what;
  bool fragment;
  int left, top, right, bottom;
  float scale;
  int width, height;
};

TEST_F(SpritesTest, DrawnSizesAreScaledAndTruncated) {
  Texture* texture = SolidTexture(64, 32, 0xFFFFFFFF);
  // Sizes are the source extent times the scale, cut towards zero: 32 × 0.3 = 9.6 gives 9, not 10.
  // A reversed rectangle keeps its sign: (10 - 40) × 0.5 = -15.
  const SizeCase cases[] = {
      {"whole image at 1.5", false, 0, 0, 0, 0, 1.5f, 96, 48},
      {"whole image at 0.3: 19.2 and 9.6", false, 0, 0, 0, 0, 0.3f, 19, 9},
      {"second cell of a strip at 2", true, 32, 0, 64, 32, 2.0f, 64, 64},
      {"fragment larger than the texture", true, 0, 0, 100, 50, 1.0f, 100, 50},
      {"reversed fragment", true, 40, 30, 10, 10, 0.5f, -15, -10},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fragment)
      kv::DrawTextureFragment(texture, 5, 6, c.left, c.top, c.right, c.bottom, 0, 0.0f, c.scale,
                              0xFFFFFFFF);
    else
      kv::DrawTextureSprite(texture, 5, 6, 0, 0.0f, c.scale, 0xFFFFFFFF);
    const kv::SpriteRequest& r = Only();
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.scale, c.scale);
    EXPECT_EQ(r.fragment, c.fragment);
    if (c.fragment) {
      // Passed on unchanged, not clamped to the texture.
      EXPECT_EQ(r.source.left, c.left);
      EXPECT_EQ(r.source.top, c.top);
      EXPECT_EQ(r.source.right, c.right);
      EXPECT_EQ(r.source.bottom, c.bottom);
    }
    // Only() expects exactly one request, so the queue is emptied before the next case. This also
    // ends the life of r.
    kv::g_scene.sprites.clear();
  }
}

// The angle goes in as degrees and is compared exactly as a float. A full negative turn stays -2π
// and is not folded to zero.
TEST_F(SpritesTest, AnglesBecomeSinglePrecisionRadians) {
  Texture* texture = SolidTexture(8, 8, 0xFFFFFFFF);
  kv::DrawTextureSprite(texture, 0, 0, 0, 90.0f, 1.0f, 0xFFFFFFFF);
  EXPECT_EQ(Only().angle, 1.5707964f);
  kv::g_scene.sprites.clear();
  kv::DrawTextureFragment(texture, 0, 0, 0, 0, 4, 4, 0, -360.0f, 1.0f, 0xFFFFFFFF);
  EXPECT_EQ(Only().angle, -6.2831855f);
}

// With the viewport at (100, 50), a world sprite at (300, 200) is queued at (200, 150). The layer
// passed in decides whether this shift and the culling apply; the clamped layer does not.
TEST_F(SpritesTest, LayersAreClampedAndTheArgumentDecidesWorldTreatment) {
  Texture* texture = SolidTexture(64, 64, 0xFFFFFFFF);
  SetViewport(100, 50);
  kv::DrawTextureSprite(texture, 300, 200, 7, 0.0f, 1.0f, 0xFFFFFFFF);
  // Stored as layer 0 but still shifted like a world sprite, because the argument was not 0.
  kv::DrawTextureSprite(texture, 300, 200, -2, 0.0f, 1.0f, 0xFFFFFFFF);
  kv::DrawTextureSprite(texture, 0, 200, -2, 0.0f, 1.0f, 0xFFFFFFFF);  // culled: 0 + 64 ≤ 100
  kv::DrawTextureSprite(texture, -500, -500, 0, 0.0f, 1.0f, 0xFFFFFFFF);
  ASSERT_EQ(kv::g_scene.sprites.size(), 3u);
  EXPECT_EQ(kv::g_scene.sprites[0].layer, 4);
  EXPECT_EQ(kv::g_scene.sprites[0].x, 200.0f);
  EXPECT_EQ(kv::g_scene.sprites[0].y, 150.0f);
  EXPECT_EQ(kv::g_scene.sprites[1].layer, 0);
  EXPECT_EQ(kv::g_scene.sprites[1].x, 200.0f);
  EXPECT_EQ(kv::g_scene.sprites[1].y, 150.0f);
  // The screen layer is never moved or culled.
  EXPECT_EQ(kv::g_scene.sprites[2].layer, 0);
  EXPECT_EQ(kv::g_scene.sprites[2].x, -500.0f);
  EXPECT_EQ(kv::g_scene.sprites[2].y, -500.0f);
  // Four calls but three requests: the culled sprite is counted too.
  EXPECT_EQ(kv::g_scene.spriteCalls, 4);
}

struct CullCase {
  int viewportX, viewportY, x, y;
  bool queued;
};

TEST_F(SpritesTest, WorldSpritesAreCulledAtTheScreenBorders) {
  Texture* texture = SolidTexture(64, 64, 0xFFFFFFFF);
  // The 64-pixel sprite must overlap the view by at least one pixel. With the viewport at x = 100,
  // 37 + 64 = 101 passes the left border and 36 + 64 = 100 only touches it; on the right, 899 is
  // the last column before 100 + 800 = 900. The vertical cases do the same with the height of 600.
  const CullCase cases[] = {
      {100, 0, 37, 0, true},   {100, 0, 36, 0, false},  {100, 0, 899, 0, true},
      {100, 0, 900, 0, false}, {0, 100, 0, 37, true},   {0, 100, 0, 36, false},
      {0, 100, 0, 699, true},  {0, 100, 0, 700, false},
  };
  int calls = 0;
  for (const CullCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "viewport (" << c.viewportX << ", " << c.viewportY
                                      << "), sprite at (" << c.x << ", " << c.y << ")");
    SetViewport(c.viewportX, c.viewportY);
    // Layer 1 is used because sprites passed with layer 0 are not culled.
    kv::DrawTextureSprite(texture, c.x, c.y, 1, 0.0f, 1.0f, 0xFFFFFFFF);
    EXPECT_EQ(kv::g_scene.sprites.size(), c.queued ? 1u : 0u);
    // The expected count grows through the whole loop, since clearing the queue leaves spriteCalls
    // alone.
    EXPECT_EQ(kv::g_scene.spriteCalls, ++calls);  // culled sprites still count as calls
    kv::g_scene.sprites.clear();
  }
}

// Where the drawn transform puts a point of the source picture.
void ExpectMaps(const kv::platform::Affine2D& m, float x, float y, float toX, float toY) {
  // Points are row vectors: m11 and m21 feed x, m12 and m22 feed y, then the offset is added. The
  // tolerance absorbs rounding in the sine and cosine.
  EXPECT_NEAR(x * m.m11 + y * m.m21 + m.dx, toX, 1e-3) << "(" << x << ", " << y << ")";
  EXPECT_NEAR(x * m.m12 + y * m.m22 + m.dy, toY, 1e-3) << "(" << x << ", " << y << ")";
}

TEST_F(SpritesTest, SpritesTurnAboutTheCentreOfTheirScaledBox) {
  Texture* texture = SolidTexture(64, 32, 0xFFFFFFFF);
  // Recording has to be on before Work(), which is where the queued requests are drawn.
  seams::RecordDraws(true);
  // The second 32-pixel cell at scale 2: a 64 × 64 box turning about (32, 32).
  kv::DrawTextureFragment(texture, 100, 50, 32, 0, 64, 32, 0, 90.0f, 2.0f, 0x80FF00FF);
  // The whole image at half size turned half round: its top-left corner ends at the
  // bottom-right of the 32 × 16 box.
  kv::DrawTextureSprite(texture, 300, 200, 0, 180.0f, 0.5f, 0xFFFFFFFF);
  Work();
  const std::vector<seams::RecordedDraw>& draws = seams::RecordedDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].texture, texture);
  ASSERT_TRUE(draws[0].hasSource);
  EXPECT_EQ(draws[0].source.left, 32);
  EXPECT_EQ(draws[0].source.right, 64);
  EXPECT_EQ(draws[0].colour, 0x80FF00FFu);
  // Points are relative to the fragment's own corner, not the texture's. The cell's centre (16,
  // 16) doubles to (32, 32) and lands at (100 + 32, 50 + 32). Its corner lies (-32, -32) from
  // there, which a quarter turn clockwise makes (32, -32), giving (164, 50).
  ExpectMaps(draws[0].transform, 16, 16, 132, 82);  // the centre stays
  ExpectMaps(draws[0].transform, 0, 0, 164, 50);    // top-left swings to top-right
  // A whole image is drawn without a source rectangle.
  EXPECT_FALSE(draws[1].hasSource);
  // The box's centre is (316, 208). The top-left corner, (-16, -8) away from it, moves to (16, 8)
  // away, which is (332, 216).
  ExpectMaps(draws[1].transform, 0, 0, 332, 216);
  ExpectMaps(draws[1].transform, 64, 32, 300, 200);
}

TEST_F(SpritesTest, FragmentsShowTurnedScaledTintedAndBlended) {
  // Left cell red; right cell yellow above, white below.
  std::vector<uint32_t> pixels(64 * 32, 0xFFFF0000);
  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 64; ++x)
      pixels[static_cast<size_t>(y * 64 + x)] = y < 16 ? 0xFFFFFF00 : 0xFFFFFFFF;
  Texture* strip = textures_.Make(64, 32, pixels.data());
  Texture* white = SolidTexture(16, 16, 0xFFFFFFFF);
  seams::KeepPresentedFrames(true);
  // Turned a quarter clockwise, the yellow half of the cell lies on the right.
  kv::DrawTextureFragment(strip, 100, 100, 32, 0, 64, 32, 0, 90.0f, 2.0f, 0xFFFFFFFF);
  kv::DrawTextureSprite(white, 300, 100, 0, 0.0f, 1.0f, 0xFF00FF00);
  kv::DrawTextureSprite(white, 400, 100, 0, 0.0f, 1.0f, 0x80FFFFFF);
  Work();
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = seams::ReadBackBuffer(w, h);
  ASSERT_EQ(w, 800);
  // Drops the alpha byte, so the expected values are plain RGB.
  auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * w + x)] & 0xFFFFFF; };
  // The doubled cell covers 100 to 164 both ways, and after the turn yellow fills x from 132 and
  // white the part before it. Each half is probed near the top and near the bottom, so a missing
  // turn would show up as the wrong colour.
  EXPECT_EQ(at(150, 110), 0xFFFF00u);
  EXPECT_EQ(at(150, 155), 0xFFFF00u);
  EXPECT_EQ(at(112, 110), 0xFFFFFFu);
  EXPECT_EQ(at(112, 155), 0xFFFFFFu);
  // These three points lie just outside the box on the left, right and bottom, where the blue
  // background must remain.
  EXPECT_EQ(at(96, 130), 0x0000FFu);
  EXPECT_EQ(at(168, 130), 0x0000FFu);
  EXPECT_EQ(at(130, 168), 0x0000FFu);
  EXPECT_EQ(at(308, 108), 0x00FF00u);  // tinted green
  // Half transparent white over the blue background.
  const uint32_t blended = at(408, 108);
  // Alpha 0x80 is about half: red and green rise from 0 to about 0x80, while blue is full in both
  // colours and stays 0xFF. The margin of 2 allows for different rounding in the blend.
  EXPECT_NEAR(static_cast<int>(blended >> 16), 0x80, 2);
  EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFF), 0x80, 2);
  EXPECT_EQ(blended & 0xFF, 0xFFu);
}

TEST_F(SpritesTest, LayersDrawBackToFrontAndEachLayerSpritesAnimationsLines) {
  Texture* a = SolidTexture(8, 8, 0xFFFFFFFF);
  Texture* b = SolidTexture(8, 8, 0xFFFFFFFF);
  Texture* c = SolidTexture(8, 8, 0xFFFFFFFF);
  Texture* d = SolidTexture(8, 8, 0xFFFFFFFF);
  Texture* e = SolidTexture(8, 8, 0xFFFFFFFF);
  const int anim = kv::CreateTextureAnimation(c, 1, 0, 1, 8, 8, 1);
  // The calls are deliberately mixed across layers and kinds, so that queueing order alone cannot
  // produce the expected result.
  kv::DrawTextureSprite(a, 10, 10, 1, 0.0f, 1.0f, 0xFFFFFFFF);
  // The low byte of each line's colour repeats its layer, which lets the loop below name the line
  // from the recorded draw.
  DrawLine(0, 0, 5, 5, 1.0f, 2, 0xFF000002);
  kv::DrawTextureSprite(b, 10, 10, 4, 0.0f, 1.0f, 0xFFFFFFFF);
  DrawSpriteA(anim, 10, 10, 1, 0.0f, 1.0f, 0xFFFFFFFF);
  kv::DrawTextureSprite(d, 10, 10, 1, 0.0f, 1.0f, 0xFFFFFFFF);
  DrawLine(0, 0, 5, 5, 1.0f, 1, 0xFF000001);
  DrawLine(0, 0, 5, 5, 1.0f, 0, 0xFF000000);
  kv::DrawTextureSprite(e, 10, 10, 0, 0.0f, 1.0f, 0xFFFFFFFF);
  seams::RecordDraws(true);
  Work();
  // A name per draw: the texture's letter, or the line's layer.
  const Texture* letters[] = {a, b, c, d, e};
  std::string order;
  for (const seams::RecordedDraw& draw : seams::RecordedDraws()) {
    if (draw.kind == seams::RecordedDraw::Kind::Line) {
      order += static_cast<char>('0' + (draw.colour & 0xFF));
      continue;
    }
    // A draw with any other texture keeps the '?', which makes the comparison of the order fail.
    char letter = '?';
    for (int i = 0; i < 5; ++i)
      if (draw.texture == letters[i]) letter = static_cast<char>('a' + i);
    order += letter;
  }
  EXPECT_EQ(order, "b2adc1e0");
  // Work() leaves the queue empty and the call count at zero, ready for the next frame.
  EXPECT_TRUE(kv::g_scene.sprites.empty());
  EXPECT_EQ(kv::g_scene.spriteCalls, 0);
}

// A 32-bit BMP of `width` × `height` in one colour, written where the registry looks.
void WriteBmp(const char* name, int width, int height) {
  std::ofstream out(name, std::ios::binary);
  // BMP fields are little-endian, so bytes are written low first whatever the host's byte order.
  auto u16 = [&](uint16_t v) {
    out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(static_cast<uint16_t>(v & 0xFFFF));
    u16(static_cast<uint16_t>(v >> 16));
  };
  // Four bytes per pixel make every row a multiple of four, so no row padding is needed.
  const uint32_t size = static_cast<uint32_t>(width * height * 4);
  out << "BM";
  // The pixels start after a 14-byte file header and a 40-byte info header, 54 bytes together. A
  // 24 × 10 picture thus gives 54 + 960 = 1014 bytes.
  u32(54 + size);
  u32(0);
  u32(54);
  u32(40);
  u32(static_cast<uint32_t>(width));
  // A positive height means rows stored bottom-up, which makes no difference in a picture of one
  // colour.
  u32(static_cast<uint32_t>(height));
  u16(1);
  u16(32);
  u32(0);
  u32(size);
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  for (int i = 0; i < width * height; ++i) u32(0xFF00FF00);
}

TEST_F(SpritesTest, SpritesByNameUseTheRegisteredTexturesOwnSize) {
  // The file must be on disk before GetImage looks the name up.
  WriteBmp("probe.bmp", 24, 10);
  wchar_t name[] = L"probe.bmp";
  kv::ImageRecord* record = kv::GetImage(name);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->texture, nullptr);
  ASSERT_EQ(record->texture->width, 24);
  record->width = record->height = 999;  // the texture's size counts, not the record's
  DrawSprite(name, 1, 2, 0, 0.0f, 2.0f, 0xFFFFFFFF);
  DrawSpriteF(name, 3, 4, 0, 0, 12, 10, 0, 0.0f, 1.0f, 0xFFFFFFFF);
  ASSERT_EQ(kv::g_scene.sprites.size(), 2u);
  EXPECT_EQ(kv::g_scene.sprites[0].texture, record->texture);
  // 24 × 2 from the texture; the altered record would have given 1998.
  EXPECT_EQ(kv::g_scene.sprites[0].width, 48);
  EXPECT_EQ(kv::g_scene.sprites[0].height, 20);
  EXPECT_EQ(kv::g_scene.sprites[1].texture, record->texture);
  EXPECT_EQ(kv::g_scene.sprites[1].width, 12);

  // A separate buffer with the same text must lead to the same texture, so the match is by name
  // and not by pointer.
  wchar_t sheet[] = L"probe.bmp";
  const int n = CreateAnimation(sheet, 2, 10, 2, 12, 10, 1);
  EXPECT_EQ(kv::FindAnimation(n)->texture, record->texture);
}

// Uses plain TEST without the fixture, so IniEngine has not run here. Unlike culled sprites, these
// ignored calls are not even counted.
TEST(SpritesBeforeStart, CallsBeforeTheSceneManagerAreIgnored) {
  Textures textures;
  Texture* texture = textures.Solid(8, 8, 0xFFFFFFFF);
  wchar_t name[] = L"nothing.png";
  DrawSprite(name, 0, 0, 0, 0.0f, 1.0f, 0xFFFFFFFF);
  kv::DrawTextureSprite(texture, 0, 0, 0, 0.0f, 1.0f, 0xFFFFFFFF);
  kv::DrawTextureFragment(texture, 0, 0, 0, 0, 4, 4, 1, 0.0f, 1.0f, 0xFFFFFFFF);
  EXPECT_TRUE(kv::g_scene.sprites.empty());
  EXPECT_EQ(kv::g_scene.spriteCalls, 0);
}

}  // namespace
