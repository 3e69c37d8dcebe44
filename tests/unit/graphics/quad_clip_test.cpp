// Quads and lines reaching far beyond the render target: what SDL's software renderer
// may allocate for them in a frame, and the pixels they leave inside the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "graphics/scene.h"
#include "kivrel.h"
#include "platform/graphics_device.h"
#include "platform/image_decode.h"
#include "platform/test_seams.h"
#include "support/test_env.h"
#include "unit/resources/resource_files.h"

namespace {

namespace p = kv::platform;
namespace seams = kv::platform::seams;
using p::Texture;

constexpr int kWidth = 400, kHeight = 200;
constexpr uint32_t kBackground = 0xFF0000FF;
constexpr uint32_t kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF;
// A quad near the target may cost SDL a surface of the target and one target size
// around it; nothing drawn here needs more.
constexpr size_t kMostBytes = size_t{4} * (3 * kWidth) * (3 * kHeight);

wchar_t* W(const wchar_t* text) { return const_cast<wchar_t*>(text); }

// Every texel its own colour, so that a texel out of place shows.
Texture* Pattern(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000 | ((i * 2654435761u) >> 8);
  return p::CreateTexture(width, height, pixels.data());
}

struct Frame {
  std::vector<uint32_t> pixels;
  size_t largestSdlAllocation = 0;
};

class QuadClip : public ::testing::Test {
 protected:
  void SetUp() override {
    // A red glyph sheet of 16 × 16 cells of 4 pixels, every glyph 4 wide, and a red
    // 8 × 8 panel picture.
    restest::WriteFile(kvtest::TestDir() / "font.tga",
                       restest::MakeTga(64, 64, std::vector<uint32_t>(64 * 64, kRed)));
    restest::Bytes metrics;
    for (int i = 0; i < 256; ++i) restest::Put16(metrics, 4);
    restest::WriteFile(kvtest::TestDir() / "font.dat", metrics);
    restest::WriteFile(kvtest::TestDir() / "panel.tga",
                       restest::MakeTga(8, 8, std::vector<uint32_t>(8 * 8, kRed)));
    IniEngine(nullptr, nullptr, 0, L"quads", kWidth, kHeight, false, kBackground);
    ASSERT_TRUE(kv::g_scene.initialised);
    TextIni(W(L"font.tga"), W(L"font.dat"), 4);
    GuiIni(nullptr);
    seams::KeepPresentedFrames(true);
    const std::vector<uint32_t> red(64 * 32, kRed);
    solid_ = p::CreateTexture(64, 32, red.data());
    pattern_ = Pattern(64, 64);
  }
  void TearDown() override {
    seams::CutQuadsToTarget(true);
    p::DestroyTexture(solid_);
    p::DestroyTexture(pattern_);
  }

  // One frame of `draw`, with every SDL allocation larger than the bound refused (so a
  // quad that needs more fails at once instead of taking gigabytes and seconds).
  static Frame Draw(const std::function<void()>& draw, bool bounded = true) {
    EXPECT_TRUE(seams::WatchSdlAllocations(bounded, kMostBytes));
    draw();
    Frame frame;
    frame.largestSdlAllocation = seams::LargestSdlAllocation();
    EXPECT_TRUE(seams::WatchSdlAllocations(false, 0));
    int w = 0, h = 0;
    frame.pixels = seams::ReadBackBuffer(w, h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    return frame;
  }

  // A frame of sprites through the batch: each {texture, transform, colour}.
  struct Sprite {
    Texture* texture;
    p::Affine2D transform;
    uint32_t colour = kWhite;
    const kv::Rect* source = nullptr;
  };
  static std::function<void()> Sprites(std::vector<Sprite> sprites) {
    return [sprites] {
      p::ClearFrame(kBackground);
      p::BeginScene();
      p::SpriteBegin();
      for (const Sprite& s : sprites) {
        p::SpriteSetTransform(s.transform);
        p::SpriteDraw(s.texture, s.source, s.colour);
      }
      p::SpriteEnd();
      p::EndScene();
      p::PresentFrame();
    };
  }

  // A frame of the engine's own, drawing what `queue` asks for.
  static std::function<void()> EngineFrame(std::function<void()> queue) {
    return [queue] {
      queue();
      Work();
    };
  }
  static std::function<void()> Panel(int x, int y, int width, int height) {
    return [=] {
      ASSERT_TRUE(gui_CreateWidget(2, W(L"panel"), nullptr, x, y, nullptr, W(L"panel.tga"),
                                   nullptr, nullptr));
      gui_SetDigitVariable(W(L"panel"), FILD_WIDTH, width);
      gui_SetDigitVariable(W(L"panel"), FILD_HEIGHT, height);
      Work();
      gui_DeleteWidget(W(L"panel"), true);
    };
  }
  static std::function<void()> Text(int x, int y, float scale) {
    return EngineFrame([=] { Print(W(L"W"), x, y, scale, 0, kWhite); });
  }
  static std::function<void()> Line(int x1, int y1, int x2, int y2, float width) {
    return EngineFrame([=] { DrawLine(x1, y1, x2, y2, width, 0, kRed); });
  }

  static p::Affine2D At(float x, float y, float scaleX, float scaleY) {
    p::Affine2D m;
    m.m11 = scaleX;
    m.m22 = scaleY;
    m.dx = x;
    m.dy = y;
    return m;
  }

  static size_t Differing(const Frame& a, const Frame& b) {
    if (a.pixels.size() != b.pixels.size()) return std::numeric_limits<size_t>::max();
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    return differing;
  }

  Texture* solid_ = nullptr;
  Texture* pattern_ = nullptr;
};

struct FarCase {
  std::string what;
  std::function<void()> draw, reference;
};

// Each far quad against a frame that shows the same with quads near the target; the
// solid picture is 64 × 32, so scale 7 covers the target from (−2, −2).
TEST_F(QuadClip, QuadsFarBeyondTheTargetCostLittleAndShowWhatTheyCover) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const FarCase cases[] = {
      {"1000 times over the whole target", Sprites({{solid_, At(-5000, -5000, 1000, 1000)}}),
       Sprites({{solid_, At(-2, -2, 7, 7)}})},
      {"1000 times, its left edge inside", Sprites({{solid_, At(200, -5000, 1000, 1000)}}),
       Sprites({{solid_, At(200, -2, 7, 7)}})},
      {"mirrored 1000 times, its right edge inside",
       Sprites({{solid_, At(200, 5000, -1000, -1000)}}), Sprites({{solid_, At(-248, -2, 7, 7)}})},
      {"mirrored across the target", Sprites({{solid_, At(3000000, -100, -100000, 10)}}),
       Sprites({{solid_, At(-2, -2, 7, 7)}})},
      {"turned, 1000 times",
       Sprites({{solid_, p::Transformation2D(1000, 0, 0, 0.5f, -20000, -20000)}}),
       Sprites({{solid_, At(-2, -2, 7, 7)}})},
      {"a billion wide, 10 high", Sprites({{solid_, At(-1e9f, 50, 1e8f, 10.0f / 32)}}),
       Sprites({{solid_, At(-2, 50, 7, 10.0f / 32)}})},
      {"far off, mirrored", Sprites({{solid_, At(-1e7f, -1e7f, -1000, -1000)}}), Sprites({})},
      {"far off, turned", Sprites({{solid_, p::Transformation2D(1000, 0, 0, 0.3f, 1e6f, -50)}}),
       Sprites({})},
      {"not a number", Sprites({{solid_, At(nan, 0, 1, 1)}, {solid_, At(0, 0, inf, 1)}}),
       Sprites({})},
      {"text at scale 1000", Text(-1000, -1000, 1000), Sprites({{solid_, At(-2, -2, 7, 7)}})},
      {"text at scale -1000", Text(1000, 1000, -1000), Sprites({{solid_, At(-2, -2, 7, 7)}})},
      {"text at scale 1000, its left edge inside", Text(200, -1000, 1000),
       Sprites({{solid_, At(200, -2, 7, 7)}})},
      {"a panel two billion wide and high",
       Panel(-1000000000, -1000000000, 2000000000, 2000000000), Panel(-2, -2, 404, 204)},
      {"a panel a billion wide from the middle", Panel(200, 50, 1000000000, 100),
       Panel(200, 50, 202, 100)},
      {"a line four billion long", Line(-2000000000, 100, 2000000000, 100, 20),
       Line(-10, 100, 410, 100, 20)},
      {"a line a billion wide", Line(-1000, -500, 1400, 700, 1e9f),
       Sprites({{solid_, At(-2, -2, 7, 7)}})},
      {"on top of a near one",
       Sprites({{pattern_, At(10, 10, 2, 2)}, {solid_, At(100, -5e5f, 3e4f, 3e4f)}}),
       Sprites({{pattern_, At(10, 10, 2, 2)}, {solid_, At(100, -2, 7, 7)}})},
  };
  for (const FarCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Frame far = Draw(c.draw);
    const Frame near = Draw(c.reference);
    EXPECT_LE(far.largestSdlAllocation, kMostBytes);
    EXPECT_EQ(Differing(far, near), 0u);
  }
}

struct NearCase {
  std::string what;
  Texture* texture;
  p::Affine2D transform;
  int tolerance;  // per channel: SDL scales a part of a picture a little differently
  kv::Rect source{0, 0, 0, 0};
};

// Quads only a little too large to go to SDL whole: cut down, they leave the pixels
// they left whole.
TEST_F(QuadClip, QuadsCutToTheTargetDrawTheSamePixelsAsWhole) {
  Texture* big = Pattern(1300, 700);
  const NearCase cases[] = {
      {"unscaled", big, At(-450.5f, -250.25f, 1, 1), 0},
      {"unscaled, mirrored", big, At(850.5f, 450.75f, -1, -1), 0},
      {"unscaled, a fragment", big, At(-1000.75f, -500.5f, 1, 1), 0, {3, 5, 1299, 698}},
      {"20 times", pattern_, At(-500.3f, -600.6f, 20, 20), 4},
      {"20.7 times", pattern_, At(-13.25f, -700.5f, 20.7f, 20.7f), 4},
      {"mirrored 20 times", pattern_, At(900.5f, 700.25f, -20, -20), 4},
      {"a fragment 25 times", pattern_, At(-600.5f, -100.5f, 25, 25), 4, {5, 7, 50, 60}},
  };
  for (const NearCase& c : cases) {
    SCOPED_TRACE(c.what);
    const bool fragment = c.source.right != 0;
    const auto draw = Sprites({{c.texture, c.transform, kWhite, fragment ? &c.source : nullptr}});
    seams::CutQuadsToTarget(false);
    const Frame whole = Draw(draw, false);
    seams::CutQuadsToTarget(true);
    const Frame cut = Draw(draw);
    EXPECT_LE(cut.largestSdlAllocation, kMostBytes);
    ASSERT_EQ(cut.pixels.size(), whole.pixels.size());
    int most = 0;
    for (size_t i = 0; i < cut.pixels.size(); ++i)
      for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>((cut.pixels[i] >> shift) & 0xFF) -
                                       static_cast<int>((whole.pixels[i] >> shift) & 0xFF)));
    EXPECT_LE(most, c.tolerance);
  }
  p::DestroyTexture(big);
}

}  // namespace
