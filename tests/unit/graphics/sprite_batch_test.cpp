// The sprite batch against bad input: rectangles outside the picture, textures the
// device will not take, and device resets that must not cost every texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <string>
#include <vector>

#include "graphics/animation.h"
#include "graphics/scene.h"
#include "graphics/sprites.h"
#include "kivrel.h"
#include "platform/graphics_device.h"
#include "platform/test_seams.h"
#include "resources/registry.h"
#include "support/test_env.h"

namespace {

namespace seams = kv::platform::seams;
using kv::platform::Texture;

constexpr uint32_t kBackground = 0x0000FF;
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

class SpriteBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    IniEngine(nullptr, nullptr, 0, L"batch", 400, 200, false, 0xFF000000 | kBackground);
    ASSERT_TRUE(kv::g_scene.initialised);
    seams::KeepPresentedFrames(true);
    // 16 × 16: the left half red, the right half green.
    std::vector<uint32_t> pixels(16 * 16);
    for (int i = 0; i < 16 * 16; ++i)
      pixels[static_cast<size_t>(i)] = 0xFF000000 | (i % 16 < 8 ? kRed : kGreen);
    halves_ = kv::platform::CreateTexture(16, 16, pixels.data());
  }
  void TearDown() override { kv::platform::DestroyTexture(halves_); }

  // The colour at (x, y) of the frame just presented.
  static uint32_t At(int x, int y) {
    int w = 0, h = 0;
    const std::vector<uint32_t> frame = seams::ReadBackBuffer(w, h);
    EXPECT_GT(w, x);
    EXPECT_GT(h, y);
    if (x >= w || y >= h) return 0;
    return frame[static_cast<size_t>(y * w + x)] & 0xFFFFFF;
  }

  Texture* halves_ = nullptr;
};

struct Probe {
  int dx, dy;  // from the fragment's position
  uint32_t colour;
};

struct BadRectCase {
  const char* what;
  int left, top, right, bottom;
  std::vector<Probe> probes;
};

TEST_F(SpriteBatch, ARectangleOutsideThePictureDrawsOnlyItsInsideAndHidesNothingElse) {
  const BadRectCase cases[] = {
      {"past the right edge", 8, 0, 24, 16, {{4, 8, kGreen}, {12, 8, kBackground}}},
      {"past the bottom edge", 0, 8, 8, 40, {{4, 4, kRed}, {4, 12, kBackground}}},
      {"negative corner", -8, -8, 8, 8, {{4, 4, kBackground}, {12, 12, kRed}}},
      {"reversed", 12, 0, 4, 16, {{-4, 8, kBackground}, {4, 8, kBackground}}},
      {"fully outside", 20, 20, 36, 36, {{4, 4, kBackground}, {12, 12, kBackground}}},
      {"huge", -2000000000, -2000000000, 2000000000, 2000000000, {{4, 4, kBackground}}},
  };
  for (const BadRectCase& c : cases) {
    SCOPED_TRACE(c.what);
    kv::DrawTextureFragment(halves_, 100, 100, c.left, c.top, c.right, c.bottom, 0, 0.0f, 1.0f,
                            0xFFFFFFFF);
    // A good sprite of the same texture in the same layer, queued after the bad one.
    kv::DrawTextureSprite(halves_, 20, 20, 0, 0.0f, 1.0f, 0xFFFFFFFF);
    Work();
    EXPECT_EQ(At(23, 28), kRed);
    EXPECT_EQ(At(32, 28), kGreen);
    for (const Probe& p : c.probes)
      EXPECT_EQ(At(100 + p.dx, 100 + p.dy), p.colour) << "at +" << p.dx << ", +" << p.dy;
  }
}

TEST_F(SpriteBatch, AnAnimationWhoseFramesReachPastItsSheetHidesNothingElse) {
  // 32-wide frames on the 16-wide sheet: the first frame shows the whole sheet.
  const int anim = kv::CreateTextureAnimation(halves_, 2, 0, 2, 32, 16, 0);
  DrawSpriteA(anim, 100, 100, 0, 0.0f, 1.0f, 0xFFFFFFFF);
  kv::DrawTextureSprite(halves_, 20, 20, 0, 0.0f, 1.0f, 0xFFFFFFFF);
  Work();
  EXPECT_EQ(At(23, 28), kRed);
  EXPECT_EQ(At(103, 108), kRed);
  EXPECT_EQ(At(124, 108), kBackground);
}

TEST_F(SpriteBatch, ATextureTheDeviceRefusesDrawsAsTheMissingPictureAndIsLoggedOnce) {
  const kv::ImageRecord* missing = kv::ImageAt(0);
  ASSERT_NE(missing, nullptr);
  ASSERT_EQ(missing->name, kv::kDefaultImageName);
  Texture* missingTexture = missing->texture;
  const std::vector<uint32_t> white(64 * 64, 0xFFFFFFFF);
  Texture* refused = kv::platform::CreateTexture(64, 64, white.data());
  seams::RefuseTextureUpload(refused);
  for (int frame = 0; frame < 2; ++frame) {
    kv::DrawTextureSprite(refused, 0, 0, 0, 0.0f, 1.0f, 0xFFFFFFFF);
    kv::DrawTextureSprite(missingTexture, 100, 0, 0, 0.0f, 1.0f, 0xFFFFFFFF);
    Work();
  }
  int differing = 0;
  for (int y = 2; y < 62; y += 5)
    for (int x = 2; x < 62; x += 5) {
      EXPECT_EQ(At(x, y), At(100 + x, y)) << x << ", " << y;
      differing += At(x, y) != kWhite;
    }
  EXPECT_GT(differing, 0);  // the missing picture is no plain white box
  int lines = 0;
  for (const std::wstring& line : kvtest::LogMessages())
    lines += line == L"Graphics: SDL_CreateTexture failed: texture upload refused by a test";
  EXPECT_EQ(lines, 1);
  seams::RefuseTextureUpload(nullptr);
  kv::platform::DestroyTexture(refused);
}

TEST_F(SpriteBatch, AResizeKeepsTheTexturesAndALostDeviceUploadsThemAgain) {
  auto drawn = [this] {
    kv::DrawTextureSprite(halves_, 20, 20, 0, 0.0f, 1.0f, 0xFFFFFFFF);
    Work();
    EXPECT_EQ(At(23, 28), kRed);
    return halves_->nativeGeneration;
  };
  const uint64_t first = drawn();
  Resizing();
  EXPECT_EQ(drawn(), first);
  seams::ForceDeviceState(kv::platform::DeviceState::NotReset);
  EXPECT_EQ(drawn(), first + 1);
}

// SDL joins consecutive runs of one texture into one draw call. The batch keeps every
// such draw within 682 quads (Mesa's software rasteriser draws quads as rectangles only
// in draws of at most 4 096 vertices), whether the quads come as one long run or as
// many short ones, as lines of text do, and loses none of them on the way.
TEST_F(SpriteBatch, RunsOfOneTextureReachSdlInDrawsOfAtMost682QuadsAndAllAreDrawn) {
  namespace p = kv::platform;
  seams::CopyUnturnedQuads(false);  // quads as an OpenGL renderer gets them
  seams::RecordSubmittedGeometry(true);
  const kv::Rect redTexel{0, 0, 1, 1};
  auto position = [](int n) { return std::pair<int, int>{10 + 2 * (n % 190), 10 + 2 * (n / 190)}; };
  int quads = 0;
  auto queue = [&](int count) {
    p::SpriteBegin();
    for (int end = quads + count; quads < end; ++quads) {
      const auto [x, y] = position(quads);
      p::SpriteSetTransform(p::Transformation2D(1.0f, 0, 0, 0, static_cast<float>(x), static_cast<float>(y)));
      p::SpriteDraw(halves_, &redTexel, 0xFFFFFFFF);
    }
    p::SpriteEnd();
  };
  p::ClearFrame(0xFF000000 | kBackground);
  p::BeginScene();
  queue(1500);
  for (int run = 0; run < 40; ++run) queue(50);
  p::EndScene();
  p::PresentFrame();

  size_t joined = 0, total = 0, longest = 0, draws = 0;
  for (const seams::SubmittedGeometry& s : seams::SubmittedGeometries()) {
    if (!s.texture) {
      joined = 0;
      continue;
    }
    draws += joined == 0;
    joined += s.indices;
    total += s.indices;
    longest = std::max(longest, joined);
  }
  EXPECT_EQ(total, 6u * 3500u);
  EXPECT_LE(longest, 6u * 682u);
  EXPECT_LE(draws, 7u);  // 3 500 quads need 6 draws; the long run ends one early
  seams::RecordSubmittedGeometry(false);

  int w = 0, h = 0;
  const std::vector<uint32_t> frame = seams::ReadBackBuffer(w, h);
  ASSERT_EQ(w, 400);
  int missing = 0;
  for (int n = 0; n < quads; ++n) {
    const auto [x, y] = position(n);
    missing += (frame[static_cast<size_t>(y * w + x)] & 0xFFFFFF) != kRed;
  }
  EXPECT_EQ(missing, 0);
}

// The software renderer gets unturned quads as copies, not as geometry that it would
// turn into copies itself: the frame is the same either way, stacking order included.
TEST_F(SpriteBatch, UnturnedQuadsAsCopiesDrawTheSameFrameAsGeometry) {
  const std::vector<uint32_t> white(8 * 8, 0xFFFFFFFF);
  Texture* refused = kv::platform::CreateTexture(8, 8, white.data());
  seams::RefuseTextureUpload(refused);
  auto frame = [this, refused](bool copies) {
    seams::CopyUnturnedQuads(copies);
    kv::DrawTextureSprite(halves_, 10, 10, 0, 0.0f, 1.0f, 0xFFFFFFFF);
    kv::DrawTextureSprite(halves_, 40, 10, 0, 0.0f, 1.5f, 0x80FF8040);  // tinted, see-through
    kv::DrawTextureSprite(halves_, 80, 10, 0, 0.0f, 0.5f, 0xC0FFFFFF);
    kv::DrawTextureFragment(halves_, 100, 40, 4, -4, 24, 12, 0, 0.0f, 2.0f, 0xFFFFFFFF);
    kv::DrawTextureSprite(halves_, -6, 60, 0, 0.0f, 1.0f, 0xFFFFFFFF);  // partly off screen
    // Unturned, turned over it, unturned over both.
    kv::DrawTextureSprite(halves_, 150, 40, 0, 0.0f, 2.0f, 0xFFFFFFFF);
    kv::DrawTextureSprite(halves_, 160, 50, 0, 0.7f, 2.0f, 0xFF40FF40);
    kv::DrawTextureSprite(halves_, 170, 60, 0, 0.0f, 1.0f, 0xFFFF4040);
    kv::DrawTextureSprite(refused, 250, 40, 0, 0.0f, 1.0f, 0xFFFFFFFF);  // a stand-in
    Work();
    int w = 0, h = 0;
    return seams::ReadBackBuffer(w, h);
  };
  const std::vector<uint32_t> geometry = frame(false);
  const std::vector<uint32_t> copies = frame(true);
  ASSERT_EQ(geometry.size(), copies.size());
  size_t differing = 0;
  for (size_t i = 0; i < geometry.size(); ++i) differing += geometry[i] != copies[i];
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(At(12, 18), kRed);
  EXPECT_EQ(At(22, 18), kGreen);
  seams::RefuseTextureUpload(nullptr);
  kv::platform::DestroyTexture(refused);
}

}  // namespace
