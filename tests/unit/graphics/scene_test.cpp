/*
 * Checks how the scene starts, what counts as visible, and how queued sprites and lines become a
 * frame. Most tests fill the queues, call Work for one frame, and then look at the recorded draws,
 * the pixels read back, or what is left in `g_scene`. Recording is switched on before any frame
 * runs, and frames must be kept before Work if their pixels are to be read. Layers are drawn from
 * the highest number down to 0, and the queues end up empty even when nothing was drawn.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "graphics/graphics_device.h"
#include "graphics/scene.h"
#include "graphics/sprites.h"
#include "kivrel.h"
#include "platform/test_seams.h"
#include "support/test_env.h"

namespace {

namespace seams = kv::platform::seams;
using Kind = seams::RecordedDraw::Kind;

class Scene : public ::testing::Test {
 protected:
  void SetUp() override {
    IniEngine(nullptr, nullptr, 0, L"scene", 800, 600, false, 0xFF000000);
    ASSERT_TRUE(kv::g_scene.initialised);
    seams::RecordDraws(true);
  }
  // Textures live until the test body is over, since queued requests and recorded draws refer to
  // them by pointer.
  void TearDown() override {
    for (kv::platform::Texture* t : textures_) kv::platform::DestroyTexture(t);
  }
  kv::platform::Texture* MakeTexture(int w, int h, uint32_t argb) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h), argb);
    textures_.push_back(kv::platform::CreateTexture(w, h, pixels.data()));
    return textures_.back();
  }
  // Fills in the texture's own size as the drawn size, which fits only an unscaled sprite;
  // position, scale, angle and colour keep the defaults of the request.
  kv::SpriteRequest Sprite(kv::platform::Texture* t, int layer) {
    kv::SpriteRequest r;
    r.texture = t;
    r.layer = layer;
    r.width = t->width;
    r.height = t->height;
    return r;
  }
  std::vector<kv::platform::Texture*> textures_;
};

// SetUp has already started the scene with 5 layers, so the call asking for 10 must change nothing
// and must not log a second start.
TEST_F(Scene, StartsOnceWithTheWindowSizeAndLogs) {
  EXPECT_EQ(kv::g_scene.layerCount, 5);
  EXPECT_EQ(kv::g_scene.screen.right, 800);
  EXPECT_EQ(kv::g_scene.screen.bottom, 600);
  SceneManagerIni(10);
  EXPECT_EQ(kv::g_scene.layerCount, 5);
  const std::vector<std::wstring> log = kvtest::LogMessages();
  EXPECT_EQ(std::count(log.begin(), log.end(), L"Инициализация менеджера сцены..."), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), L"Инициализация менеджера сцены выполнена."), 1);
}

// Each axis is limited by itself: the negative x becomes 0 while y keeps its 20.
TEST_F(Scene, ViewportIsNeverNegative) {
  SetViewport(-10, 20);
  EXPECT_EQ(kv::g_scene.viewportX, 0);
  EXPECT_EQ(kv::g_scene.viewportY, 20);
}

// With the viewport at x = 100 a box of 64 is visible while x + 64 > 100 and x < 100 + 800, so 37
// and 899 just qualify and 36 and 900 just miss. Touching an edge is not enough. In the last case
// x + 64 exceeds the range of int, and the answer must still be false.
TEST_F(Scene, VisibilityRule) {
  SetViewport(100, 0);
  struct Case {
    int x, y;
    bool visible;
  };
  const Case cases[] = {{37, 0, true},   {36, 0, false}, {899, 0, true}, {900, 0, false},
                        {500, -63, true}, {500, -64, false}, {500, 599, true}, {500, 600, false},
                        {2147483600, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(kv::IsVisible(c.x, c.y, 64, 64), c.visible) << c.x << "," << c.y;
}

// In the line initialisers the fifth value is the width and the sixth the layer. Requests are
// queued with their layers mixed, so the recorded order can come only from the layer passes.
// QueueLine takes the layer as given, unlike DrawLine, which moves it to the nearest one.
TEST_F(Scene, LayersDrawBackToFrontAndKeepRequestOrderWithinALayer) {
  kv::platform::Texture* a = MakeTexture(4, 4, 0xFFFF0000);
  kv::platform::Texture* b = MakeTexture(4, 4, 0xFF00FF00);
  kv::platform::Texture* c = MakeTexture(4, 4, 0xFF0000FF);
  kv::QueueSprite(Sprite(a, 1));
  kv::QueueLine({0, 0, 5, 5, 2, 4, 0xFF111111});
  kv::QueueSprite(Sprite(b, 4));
  kv::QueueLine({1, 1, 5, 5, 3, 1, 0xFF222222});
  kv::QueueSprite(Sprite(c, 1));
  kv::QueueLine({2, 2, 5, 5, 1, 7, 0xFF333333});  // no such layer: never drawn
  kv::QueueSprite(Sprite(a, 0));
  Work();
  const auto& draws = seams::RecordedDraws();
  ASSERT_EQ(draws.size(), 6u);
  EXPECT_EQ(draws[0].texture, b);  // layer 4: sprite, then its line
  EXPECT_EQ(draws[1].kind, Kind::Line);
  EXPECT_EQ(draws[1].colour, 0xFF111111u);
  EXPECT_EQ(draws[2].texture, a);  // layer 1: sprites in request order, then the line
  EXPECT_EQ(draws[3].texture, c);
  EXPECT_EQ(draws[4].kind, Kind::Line);
  EXPECT_EQ(draws[4].width, 3.0f);
  EXPECT_TRUE(draws[4].antialias);
  EXPECT_EQ(draws[5].texture, a);  // layer 0 in front of everything
  EXPECT_EQ(draws[5].kind, Kind::Sprite);
  EXPECT_TRUE(kv::g_scene.sprites.empty());
  EXPECT_TRUE(kv::g_scene.lines.empty());
}

TEST_F(Scene, RenderResetsCountersAndKeepsQueueCapacity) {
  kv::platform::Texture* t = MakeTexture(2, 2, 0xFFFFFFFF);
  for (int i = 0; i < 100; ++i) kv::QueueSprite(Sprite(t, 0));
  kv::g_scene.spriteCalls = 100;
  // Set by hand to nonzero values, so that the zero sum after the frame shows a reset.
  kv::g_scene.lineCalls = kv::g_scene.animationCalls = kv::g_scene.visibleAnimations = 3;
  const size_t capacity = kv::g_scene.sprites.capacity();
  Work();
  EXPECT_EQ(kv::g_scene.spriteCalls + kv::g_scene.lineCalls + kv::g_scene.animationCalls +
                kv::g_scene.visibleAnimations,
            0);
  EXPECT_TRUE(kv::g_scene.sprites.empty());
  // The queue is emptied without giving its memory back, so later frames of the same size need no
  // new allocation.
  EXPECT_EQ(kv::g_scene.sprites.capacity(), capacity);
}

// With the device in this state the frame is not drawn, but its requests are dropped, so they
// cannot pile up or appear in a later frame. The counters are reset only by a frame that is
// rendered, hence the 1 that remains.
TEST_F(Scene, DroppedFramesKeepCountersButForgetRequests) {
  kv::platform::Texture* t = MakeTexture(2, 2, 0xFFFFFFFF);
  kv::platform::seams::ForceDeviceState(kv::platform::DeviceState::Other);
  kvtest::RunFrames(1, [&](int) {
    kv::QueueSprite(Sprite(t, 1));
    kv::g_scene.spriteCalls = 1;
  });
  EXPECT_TRUE(kv::g_scene.sprites.empty());
  EXPECT_EQ(kv::g_scene.spriteCalls, 1);
  EXPECT_TRUE(seams::RecordedDraws().empty());
}

TEST_F(Scene, ZeroLayersDrawNothingButStillEmptyTheQueues) {
  kv::g_scene.layerCount = 0;
  kv::QueueSprite(Sprite(MakeTexture(2, 2, 0xFFFFFFFF), 0));
  kv::QueueLine({0, 0, 1, 1, 1, 0, 0xFFFFFFFF});
  Work();
  EXPECT_TRUE(seams::RecordedDraws().empty());
  EXPECT_TRUE(kv::g_scene.sprites.empty());
  EXPECT_TRUE(kv::g_scene.lines.empty());
}

// Every layer costs a pass each frame: counts outside 0 … kMaxLayers are clamped,
// logged once, and a sprite asked for beyond the last layer is drawn on it.
TEST_F(Scene, LayerCountsOutsideTheRangeAreClampedAndLoggedOnce) {
  struct Case {
    int asked, kept;
  };
  const Case cases[] = {{0, 0},
                        {5, 5},
                        {kv::kMaxLayers, kv::kMaxLayers},
                        {kv::kMaxLayers + 1, kv::kMaxLayers},
                        {10000000, kv::kMaxLayers},
                        {INT_MAX, kv::kMaxLayers},
                        {-1, 0},
                        {INT_MIN, 0}};
  kv::platform::Texture* t = MakeTexture(4, 4, 0xFFFFFFFF);
  for (const Case& c : cases) {
    kv::g_scene.initialised = false;  // each case starts the scene afresh
    SceneManagerIni(c.asked);
    ASSERT_EQ(kv::g_scene.layerCount, c.kept) << c.asked;
    // The list of recorded draws carries over between cases, so it is emptied to count this case's
    // sprites alone.
    seams::RecordedDraws().clear();
    // INT_MAX and INT_MIN lie outside any layer count; both sprites must still be drawn as long as
    // one layer exists, hence 2 draws, or 0 with no layers.
    kv::DrawTextureSprite(t, 10, 10, INT_MAX, 0, 1, 0xFFFFFFFF);
    kv::DrawTextureSprite(t, 10, 10, INT_MIN, 0, 1, 0xFFFFFFFF);
    Work();
    EXPECT_EQ(seams::RecordedDraws().size(), c.kept > 0 ? 2u : 0u) << c.asked;
  }
  std::vector<std::wstring> capped;
  for (const std::wstring& line : kvtest::LogMessages())
    if (line.starts_with(L"Число слоёв сцены")) capped.push_back(line);
  // Five cases are out of range but only the first of them, 4097, leaves a line, so this text
  // depends on the order of the cases.
  EXPECT_EQ(capped, std::vector<std::wstring>{L"Число слоёв сцены 4097 вне 0…4096: взято 4096."});
}

// A 20 x 10 texture, left half red and right half green, drawn at (100, 50) with
// scale 3 (drawn size 60 x 30), turned 90 degrees clockwise about the centre of the
// scaled box (30, 15), and modulated to half-bright.
TEST_F(Scene, RotatedScaledModulatedSpriteLandsWhereTheTransformSays) {
  std::vector<uint32_t> pixels(200);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) pixels[static_cast<size_t>(y * 20 + x)] = x < 10 ? 0xFFFF0000 : 0xFF00FF00;
  kv::platform::Texture* t = kv::platform::CreateTexture(20, 10, pixels.data());
  textures_.push_back(t);
  kv::SpriteRequest r;
  r.texture = t;
  r.layer = 1;
  r.x = 100;
  r.y = 50;
  // Width and height are the size after scaling, 20 · 3 and 10 · 3. They place the centre of the
  // turn at (100 + 30, 50 + 15) = (130, 65).
  r.width = 60;
  r.height = 30;
  r.scale = 3;
  // The angle is in radians: 90 degrees are about 1.5708, and a positive angle turns clockwise on
  // the screen.
  r.angle = static_cast<float>(90.0 * 6.2831855 / 360.0);
  // Each channel is multiplied by 0x80 / 0xFF, so a full 255 becomes 128, the 0x80 in the expected
  // pixels.
  r.colour = 0xFF808080;
  kv::QueueSprite(r);
  seams::KeepPresentedFrames(true);
  Work();
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = seams::ReadBackBuffer(w, h);
  ASSERT_EQ(w, 800);
  auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * w + x)] & 0xFFFFFF; };
  // The turned box spans x 115..145, y 35..95 (centre (130, 65)); the texture's left
  // (red) half is now on top, the right (green) half below.
  EXPECT_EQ(at(130, 45), 0x800000u);
  EXPECT_EQ(at(130, 85), 0x008000u);
  EXPECT_EQ(at(118, 40), 0x800000u);
  EXPECT_EQ(at(142, 90), 0x008000u);
  EXPECT_EQ(at(112, 65), 0u);  // left of the turned box
  EXPECT_EQ(at(148, 65), 0u);
  EXPECT_EQ(at(130, 32), 0u);  // above it
  EXPECT_EQ(at(105, 55), 0u);  // inside the unturned box only
}

TEST_F(Scene, AlphaBlendsOverWhatIsBehind) {
  kv::platform::Texture* back = MakeTexture(10, 10, 0xFF0000FF);
  kv::platform::Texture* glass = MakeTexture(10, 10, 0x80FF0000);
  kv::SpriteRequest behind = Sprite(back, 2);
  behind.x = behind.y = 10;
  kv::SpriteRequest front = Sprite(glass, 1);
  front.x = front.y = 10;
  // The front sprite is queued first on purpose: it must still be blended last, because layer 2 is
  // drawn before layer 1.
  kv::QueueSprite(front);
  kv::QueueSprite(behind);
  seams::KeepPresentedFrames(true);
  Work();
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = seams::ReadBackBuffer(w, h);
  const uint32_t p = frame[static_cast<size_t>(15 * w + 15)];
  // An alpha of 0x80 is 128 / 255, so red gives 255 · 128 / 255 = 128 and the blue behind keeps
  // 255 · 127 / 255 = 127. The tolerance of 2 leaves room for the renderer's rounding.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 2);
  EXPECT_EQ((p >> 8) & 0xFF, 0u);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 127, 2);
}

}  // namespace
