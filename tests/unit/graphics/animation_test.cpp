// Animations: frame timing against the settable clock, sequences, the frame-to-cell
// rule, the rotation centre, visibility, and calls that must do nothing.
#include "graphics/animation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/scene.h"
#include "kivrel.h"
#include "platform/graphics_device.h"
#include "platform/test_seams.h"

namespace {

namespace seams = kv::platform::seams;
using kv::Rect;

constexpr uint32_t kStart = 1000;

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seams::SetClock(kStart);
    IniEngine(nullptr, nullptr, 0, L"animation", 800, 600, false, 0xFF0000FF);
    ASSERT_TRUE(kv::g_scene.initialised);
    ASSERT_EQ(kv::g_scene.screen.right, 800);
    const std::vector<uint32_t> pixels(128 * 96, 0xFFFFFFFF);
    sheet_ = kv::platform::CreateTexture(128, 96, pixels.data());
  }

  void TearDown() override { kv::platform::DestroyTexture(sheet_); }

  // Draws the animation on the screen layer and renders one frame at `time`.
  bool FrameAt(int number, uint32_t time) {
    seams::SetClock(time);
    const bool playing = DrawSpriteA(number, 10, 10, 0, 0.0f, 1.0f, 0xFFFFFFFF);
    Work();
    return playing;
  }

  const kv::AnimationRecord& Record(int number) { return *kv::FindAnimation(number); }

  kv::platform::Texture* sheet_ = nullptr;
};

struct TimingCase {
  const char* what;
  int speed;
  uint32_t created, drawn;
  int frame;
  uint32_t lastAdvance;
};

TEST_F(AnimationTest, FramesAdvanceByWholePeriodsAndCarryTheRest) {
  const TimingCase cases[] = {
      {"250 ms at speed 10: two frames, 50 ms carried", 10, 1000, 1250, 2, 1200},
      {"exactly one period: no frame, the period carried", 10, 1000, 1100, 0, 1000},
      {"just under a period: nothing", 10, 1000, 1099, 0, 1000},
      {"a period and a bit", 10, 1000, 1201, 2, 1200},
      {"a wrapped clock", 10, 0xFFFFFF00u, 0x64, 3, 0x64 - 56},
      {"above 1000 per second: a 1 ms period", 5000, 1000, 1010, 9, 1009},
      {"paused: the clock keeps up", 0, 1000, 1500, 0, 1500},
      {"negative speed: never advances", -5, 1000, 1500, 0, 1000},
      {"negative speed below -1000: never advances", -5000, 1000, 1500, 0, 1000},
  };
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.what);
    seams::SetClock(c.created);
    const int n = kv::CreateTextureAnimation(sheet_, 16, c.speed, 4, 32, 48, 0);
    FrameAt(n, c.drawn);
    EXPECT_EQ(Record(n).frame, c.frame);
    EXPECT_EQ(Record(n).lastAdvance, c.lastAdvance);
    EXPECT_TRUE(Record(n).playing);
  }
}

TEST_F(AnimationTest, EightFramesAtSpeedEightPlayOnceThenStopUntilReset) {
  const int n = kv::CreateTextureAnimation(sheet_, 8, 8, 4, 32, 48, 0);
  uint32_t t = kStart;
  bool playing = true;
  // Drawn about 60 times a second: frame k shows once more than k periods of 125 ms
  // have passed; past the eighth period the animation stops on frame 7.
  while (t < kStart + 1200) {
    t += 16;
    playing = FrameAt(n, t);
    const uint32_t since = t - kStart;
    const int expected = since > 1000 ? 7 : static_cast<int>((since - 1) / 125);
    ASSERT_EQ(Record(n).frame, expected) << "at +" << since << " ms";
    ASSERT_EQ(Record(n).playing, since <= 1000) << "at +" << since << " ms";
  }
  EXPECT_FALSE(playing);

  ResetAnimation(n);
  EXPECT_EQ(Record(n).frame, 0);
  seams::RecordDraws(true);
  EXPECT_FALSE(FrameAt(n, t + 16));  // playing is only set again by an advance
  ASSERT_EQ(seams::RecordedDraws().size(), 1u);
  EXPECT_EQ(seams::RecordedDraws()[0].source.left, 0);
  EXPECT_EQ(seams::RecordedDraws()[0].source.top, 0);
  FrameAt(n, t + 136);  // 211 ms after the last advance: one frame on
  EXPECT_EQ(Record(n).frame, 1);
  EXPECT_TRUE(FrameAt(n, t + 150));
}

TEST_F(AnimationTest, SequencesSwitchFrameEndAndSpeed) {
  const int seq[] = {0, 3, 10, 4, 7, 5};
  const int n = kv::CreateTextureAnimationEx(sheet_, seq, 2, 20, 4, 32, 48, 0);
  EXPECT_EQ(Record(n).frame, 0);
  EXPECT_EQ(Record(n).endFrame, 7);  // the end of the last sequence
  EXPECT_EQ(Record(n).speed, 20);    // the animation's own speed, not the first sequence's

  SetAnimation(n, 2);
  EXPECT_EQ(Record(n).frame, 4);
  EXPECT_EQ(Record(n).speed, 5);
  EXPECT_EQ(Record(n).endFrame, 7);
  FrameAt(n, kStart + 201);  // one 200 ms period and a bit
  ASSERT_EQ(Record(n).frame, 5);

  SetAnimationSpeed(n, 50);
  SetAnimation(n, 2);  // already current: the frame stays, the speed comes back
  EXPECT_EQ(Record(n).frame, 5);
  EXPECT_EQ(Record(n).speed, 5);
  ResetAnimation(n);
  EXPECT_EQ(Record(n).frame, 4);

  for (int outside : {0, 3, -1}) {
    SetAnimation(n, outside);
    EXPECT_EQ(Record(n).currentSequence, 2);
    EXPECT_EQ(Record(n).frame, 4);
    EXPECT_EQ(Record(n).speed, 5);
  }

  SetAnimation(n, 1);
  EXPECT_EQ(Record(n).frame, 0);
  EXPECT_EQ(Record(n).endFrame, 3);
  EXPECT_EQ(Record(n).speed, 10);

  // CreateAnimation's one sequence runs at the animation's speed.
  const int single = kv::CreateTextureAnimation(sheet_, 6, 12, 4, 32, 48, 0);
  SetAnimationSpeed(single, 3);
  SetAnimation(single, 1);
  EXPECT_EQ(Record(single).speed, 12);
  EXPECT_EQ(Record(single).endFrame, 5);
}

struct CellCase {
  const char* what;
  int framesPerRow, frame, frameWidth, frameHeight;
  Rect expected;
};

TEST_F(AnimationTest, FramesAreCutFromTheSheetRowByRow) {
  const CellCase cases[] = {
      {"second row", 4, 6, 32, 48, {64, 48, 96, 96}},
      {"first row", 4, 3, 32, 48, {96, 0, 128, 48}},
      {"height 0 means square frames", 4, 5, 32, 0, {32, 32, 64, 64}},
      {"no frames per row: one per row", 0, 2, 32, 48, {0, 96, 32, 144}},
  };
  seams::RecordDraws(true);
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A paused second sequence that holds the frame wanted.
    const int seq[] = {0, 0, 0, c.frame, c.frame, 0};
    const int n = kv::CreateTextureAnimationEx(sheet_, seq, 2, 0, c.framesPerRow, c.frameWidth,
                                               c.frameHeight, 0);
    SetAnimation(n, 2);
    seams::RecordedDraws().clear();
    FrameAt(n, kStart);
    ASSERT_EQ(seams::RecordedDraws().size(), 1u);
    const seams::RecordedDraw& d = seams::RecordedDraws()[0];
    EXPECT_EQ(d.texture, sheet_);
    ASSERT_TRUE(d.hasSource);
    EXPECT_EQ(d.source.left, c.expected.left);
    EXPECT_EQ(d.source.top, c.expected.top);
    EXPECT_EQ(d.source.right, c.expected.right);
    EXPECT_EQ(d.source.bottom, c.expected.bottom);
  }
}

// Where the drawn transform puts a point of the source frame.
void ExpectMaps(const kv::platform::Affine2D& m, float x, float y, float toX, float toY) {
  EXPECT_NEAR(x * m.m11 + y * m.m21 + m.dx, toX, 1e-3) << "(" << x << ", " << y << ")";
  EXPECT_NEAR(x * m.m12 + y * m.m22 + m.dy, toY, 1e-3) << "(" << x << ", " << y << ")";
}

TEST_F(AnimationTest, TurnsAboutTheCentreOfTheUnscaledFrame) {
  const int n = kv::CreateTextureAnimation(sheet_, 8, 0, 4, 32, 48, 0);
  seams::RecordDraws(true);
  DrawSpriteA(n, 200, 100, 0, 90.0f, 2.0f, 0xFF123456);
  Work();
  ASSERT_EQ(seams::RecordedDraws().size(), 1u);
  const seams::RecordedDraw& d = seams::RecordedDraws()[0];
  EXPECT_EQ(d.colour, 0xFF123456u);
  // Scaled about the top-left corner, then turned clockwise about (16, 24) of the
  // scaled box: the source point (8, 12) stays put, the top-left corner swings right.
  ExpectMaps(d.transform, 8, 12, 216, 124);
  ExpectMaps(d.transform, 0, 0, 240, 108);
}

TEST_F(AnimationTest, WorldAnimationsOffScreenAreNeitherDrawnNorAdvanced) {
  const int n = kv::CreateTextureAnimation(sheet_, 8, 10, 4, 32, 48, 3);
  SetViewport(100, 0);
  seams::RecordDraws(true);

  seams::SetClock(kStart + 250);
  EXPECT_TRUE(DrawSpriteA(n, 68, 0, 2, 0.0f, 1.0f, 0xFFFFFFFF));  // 68 + 32 is not > 100
  EXPECT_EQ(kv::g_scene.animationCalls, 1);
  EXPECT_EQ(kv::g_scene.visibleAnimations, 0);
  EXPECT_EQ(Record(n).layer, 2);
  Work();
  EXPECT_TRUE(seams::RecordedDraws().empty());
  EXPECT_EQ(Record(n).frame, 0);
  EXPECT_EQ(Record(n).lastAdvance, kStart);

  // Drawn again later: the whole time since the last advance is caught up at once.
  seams::SetClock(kStart + 500);
  DrawSpriteA(n, 69, 0, 2, 0.0f, 1.0f, 0xFFFFFFFF);
  EXPECT_EQ(kv::g_scene.visibleAnimations, 1);
  EXPECT_EQ(Record(n).x, -31.0f);
  Work();
  ASSERT_EQ(seams::RecordedDraws().size(), 1u);
  EXPECT_EQ(Record(n).frame, 4);
  EXPECT_FALSE(Record(n).visible);

  // A negative layer is the screen layer: no viewport, no culling.
  DrawSpriteA(n, -500, 7, -1, 0.0f, 1.0f, 0xFFFFFFFF);
  EXPECT_EQ(Record(n).layer, 0);
  EXPECT_EQ(Record(n).x, -500.0f);
  EXPECT_TRUE(Record(n).visible);
}

TEST_F(AnimationTest, UnknownNumbersAndMissingSequencesAreHarmless) {
  const int n = kv::CreateTextureAnimation(sheet_, 8, 10, 4, 32, 48, 0);
  EXPECT_TRUE(DrawSpriteA(-1, 0, 0, 0, 0.0f, 1.0f, 0xFFFFFFFF));
  EXPECT_TRUE(DrawSpriteA(n + 1, 0, 0, 0, 0.0f, 1.0f, 0xFFFFFFFF));
  EXPECT_EQ(kv::g_scene.animationCalls, 2);
  EXPECT_EQ(kv::g_scene.visibleAnimations, 0);
  for (int bad : {-1, n + 1}) {
    SetAnimation(bad, 1);
    ResetAnimation(bad);
    SetAnimationSpeed(bad, 1);
  }
  EXPECT_EQ(Record(n).speed, 10);

  // No sequences at all: a still picture of the first cell.
  const int still = kv::CreateTextureAnimationEx(sheet_, nullptr, 0, 10, 4, 32, 48, 0);
  seams::RecordDraws(true);
  FrameAt(still, kStart + 1000);
  EXPECT_EQ(Record(still).frame, 0);
  EXPECT_FALSE(Record(still).playing);
  ASSERT_EQ(seams::RecordedDraws().size(), 1u);
  EXPECT_EQ(seams::RecordedDraws()[0].source.right, 32);
}

TEST(AnimationBeforeStart, DrawSpriteAReturnsTrueAndCountsNothing) {
  EXPECT_TRUE(DrawSpriteA(0, 0, 0, 0, 0.0f, 1.0f, 0xFFFFFFFF));
  EXPECT_EQ(kv::g_scene.animationCalls, 0);
}

}  // namespace
