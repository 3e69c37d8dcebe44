// DrawLine: clipping of world lines, the screen layer, layers outside the range, and
// the line pass (what reaches the line drawer, and what shows on screen).
#include "graphics/lines.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "graphics/scene.h"
#include "kivrel.h"
#include "platform/test_seams.h"

namespace {

namespace seams = kv::platform::seams;

// Each test starts with a running engine and an 800 × 600 screen, the size behind the expected
// clip results. The clear colour 0xFF0000FF is the blue that the pixel test expects wherever the
// line does not reach.
class LinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IniEngine(nullptr, nullptr, 0, L"lines", 800, 600, false, 0xFF0000FF);
    ASSERT_TRUE(kv::g_scene.initialised);
    ASSERT_EQ(kv::g_scene.screen.right, 800);
    ASSERT_EQ(kv::g_scene.screen.bottom, 600);
  }
};

// One line in world coordinates with the viewport it is seen through, and the screen coordinates
// expected in the queue. When `queued` is false the q fields are not compared.
struct ClipCase {
  const char* what;
  int viewportX, viewportY;
  int x1, y1, x2, y2;
  bool queued;
  int qx1, qy1, qx2, qy2;
};

// The expected values fix the rounding as well as the geometry. For (10, 10)–(810, 20) the
// correction counts from the outer end: (800 − 810) · 10 / 800 = −0.125 truncates to 0, so y stays
// 20, whereas counting from the inner end would give 10 + 9 = 19. For (−100, −10)–(100, 90) the
// top edge is crossed at x = −80, off the screen, so the left edge decides: y = −10 + 100 · 100 /
// 200 = 40.
TEST_F(LinesTest, WorldLinesAreClippedToTheScreen) {
  const ClipCase cases[] = {
      {"first end left of the screen", 0, 0, -100, 300, 100, 300, true, 0, 300, 100, 300},
      {"first end in a corner, top edge", 0, 0, -50, -50, 50, 50, true, 0, 0, 50, 50},
      {"second end right, quotient truncated", 0, 0, 10, 10, 810, 20, true, 10, 10, 800, 20},
      {"both ends left", 0, 0, -10, -10, -1, 500, false, 0, 0, 0, 0},
      {"viewport subtracted", 100, 100, 150, 150, 250, 150, true, 50, 50, 150, 50},
      {"corner whose top crossing lies left of the screen", 0, 0, -100, -10, 100, 90, true, 0, 40,
       100, 90},
      {"second end in a corner, bottom edge", 0, 0, 100, 100, 900, 700, true, 100, 100, 767, 600},
      {"second end in a corner, right edge", 0, 0, 100, 100, 1000, 650, true, 100, 100, 800, 528},
      // The top crossing is at x = -1; Fix moves it to 0, so that edge is taken.
      {"corner crossing rounded up onto the screen", 0, 0, 99, 100, -2, -1, true, 99, 100, 0, 0},
      {"across the whole screen", 0, 0, -100, 300, 900, 300, true, 0, 300, 800, 300},
      {"vertical, through top and bottom", 0, 0, 50, -100, 50, 700, true, 50, 0, 50, 600},
      {"passing outside the top-left corner", 0, 0, -100, 50, 50, -100, false, 0, 0, 0, 0},
      {"on the edges, which belong to the screen", 0, 0, 0, 0, 800, 600, true, 0, 0, 800, 600},
      {"a point inside", 0, 0, 10, 10, 10, 10, true, 10, 10, 10, 10},
      {"a point outside", 0, 0, 900, 10, 900, 10, false, 0, 0, 0, 0},
      // Products of coordinate differences that no longer fit 32 bits ...
      {"large world", 0, 0, 0, 0, 100000, 50000, true, 0, 0, 800, 400},
      {"large world, far viewport", 200000, 100000, 100000, 0, 300000, 200000, true, 0, 0, 600,
       600},
      // ... nor 64 bits.
      {"int extremes, far viewport", 1000000, 1000000, INT_MIN, INT_MIN, INT_MAX, INT_MAX, true, 0,
       0, 600, 600},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.what);
    SetViewport(c.viewportX, c.viewportY);
    // No frame is rendered inside the loop, so the counter keeps growing from case to case and
    // only its increase by one can be checked.
    const int callsBefore = kv::g_scene.lineCalls;
    DrawLine(c.x1, c.y1, c.x2, c.y2, 3.0f, 2, 0xFF00FF00);
    EXPECT_EQ(kv::g_scene.lineCalls, callsBefore + 1);  // rejected lines count too
    ASSERT_EQ(kv::g_scene.lines.size(), c.queued ? 1u : 0u);
    if (c.queued) {
      const kv::LineRequest& r = kv::g_scene.lines[0];
      EXPECT_EQ(r.x1, c.qx1);
      EXPECT_EQ(r.y1, c.qy1);
      EXPECT_EQ(r.x2, c.qx2);
      EXPECT_EQ(r.y2, c.qy2);
      EXPECT_EQ(r.width, 3.0f);
      EXPECT_EQ(r.layer, 2);
      EXPECT_EQ(r.colour, 0xFF00FF00u);
    }
    // Work is not called here to empty the queue, so it is cleared by hand; otherwise the size
    // check and `lines[0]` of the next case would see this line.
    kv::g_scene.lines.clear();
  }
}

// Layer 0 takes screen coordinates. The viewport of (100, 100) would turn x1 into −600 if it were
// subtracted, and both ends lie outside the screen, so either step applied by mistake would change
// the request.
TEST_F(LinesTest, ScreenLayerLinesAreQueuedUnchanged) {
  SetViewport(100, 100);
  DrawLine(-500, -20, 2000, 3000, 1.0f, 0, 0xFFFFFFFF);
  ASSERT_EQ(kv::g_scene.lines.size(), 1u);
  const kv::LineRequest& r = kv::g_scene.lines[0];
  EXPECT_EQ(r.x1, -500);
  EXPECT_EQ(r.y1, -20);
  EXPECT_EQ(r.x2, 2000);
  EXPECT_EQ(r.y2, 3000);
  EXPECT_EQ(r.layer, 0);
}

// Only a layer of exactly 0 skips the world treatment: −3 ends up on layer 0, yet its x1 has the
// viewport taken off, 20 − 10 = 10. With five layers the last is 4, which is where 9 goes.
TEST_F(LinesTest, LayersOutsideTheRangeAreDrawnOnTheNearestLayer) {
  SetViewport(10, 0);
  DrawLine(20, 20, 30, 20, 1.0f, -3, 0xFF000001);  // world treatment, drawn on layer 0
  DrawLine(20, 40, 30, 40, 1.0f, 9, 0xFF000002);   // drawn on layer 4, the back
  ASSERT_EQ(kv::g_scene.lines.size(), 2u);
  EXPECT_EQ(kv::g_scene.lines[0].layer, 0);
  EXPECT_EQ(kv::g_scene.lines[0].x1, 10);
  EXPECT_EQ(kv::g_scene.lines[1].layer, 4);

  seams::RecordDraws(true);
  Work();
  const std::vector<seams::RecordedDraw>& draws = seams::RecordedDraws();
  ASSERT_EQ(draws.size(), 2u);
  // The line queued second comes out first, because layer 4 is drawn before layer 0.
  EXPECT_EQ(draws[0].colour, 0xFF000002u);
  EXPECT_EQ(draws[1].colour, 0xFF000001u);
  EXPECT_TRUE(kv::g_scene.lines.empty());
  EXPECT_EQ(kv::g_scene.lineCalls, 0);
}

// Two widths on one layer show that a width is not carried over from the line before. The ends
// come through unchanged because they lie on the screen and the viewport is at the origin.
TEST_F(LinesTest, EachLineIsDrawnAntialiasedWithItsOwnWidth) {
  DrawLine(1, 2, 3, 4, 1.0f, 1, 0x80FF0000);
  DrawLine(5, 6, 7, 8, 7.5f, 1, 0xFF00FF00);
  seams::RecordDraws(true);
  Work();
  const std::vector<seams::RecordedDraw>& draws = seams::RecordedDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].kind, seams::RecordedDraw::Kind::Line);
  EXPECT_TRUE(draws[0].antialias);
  EXPECT_EQ(draws[0].width, 1.0f);
  EXPECT_EQ(draws[0].colour, 0x80FF0000u);
  EXPECT_EQ(draws[0].x1, 1.0f);
  EXPECT_EQ(draws[0].y2, 4.0f);
  EXPECT_EQ(draws[1].width, 7.5f);
  EXPECT_EQ(draws[1].x1, 5.0f);
  EXPECT_EQ(draws[1].y2, 8.0f);
}

TEST_F(LinesTest, AThickLineCoversItsWidthOnScreen) {
  seams::KeepPresentedFrames(true);
  DrawLine(100, 200, 300, 200, 10.0f, 1, 0xFFFF0000);
  Work();
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = seams::ReadBackBuffer(w, h);
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF; };
  // A width of 10 around y = 200 reaches from 195 to 205. The samples stay two pixels or more
  // inside that band or five outside it, so the blended edge pixels do not matter.
  for (int y : {197, 200, 203}) EXPECT_EQ(at(200, y), 0xFF0000u) << "y " << y;
  for (int y : {190, 210}) EXPECT_EQ(at(200, y), 0x0000FFu) << "y " << y;
  EXPECT_EQ(at(95, 200), 0x0000FFu);   // before the start
  EXPECT_EQ(at(305, 200), 0x0000FFu);  // past the end
}

// A plain TEST, because the fixture's SetUp would start the engine and with it the scene.
TEST(LinesBeforeStart, CallsBeforeTheSceneManagerAreIgnored) {
  DrawLine(0, 0, 10, 10, 1.0f, 0, 0xFFFFFFFF);
  EXPECT_TRUE(kv::g_scene.lines.empty());
  EXPECT_EQ(kv::g_scene.lineCalls, 0);
}

}  // namespace
