#include <limits>
#include <vector>

#include "graphics/scene.h"
#include "input_fixture.h"
#include "kivrel_platform.h"
#include "support/test_env.h"

namespace {

namespace seams = kv::platform::seams;

struct Seen {
  int moveX, moveY, wheel;
  bool left, right;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> g_seen;
void (*g_script)(size_t frame) = nullptr;

// Records what each frame sees, then lets the script act (it pushes events that the
// loop takes before the next frame).
void RecordingFrame() {
  g_seen.push_back({MouseMoveX(), MouseMoveY(), RollingMouse(), MouseLBPress(), MouseRBPress()});
  g_script(g_seen.size());
}

using Mouse = kvtest::InputTest;

TEST_F(Mouse, MovementAndWheelAreTheChangesOfOneFrame) {
  g_script = [](size_t frame) {
    kv::platform::Window* w = Window();
    if (frame == 1) {
      seams::PushMouseMotion(w, 3, 4);
      seams::PushMouseMotion(w, 2, -1);
      seams::PushMouseWheel(w, 1);
      seams::PushMouseWheel(w, 1);
    } else if (frame == 3) {
      seams::PushMouseWheel(w, -0.5f);  // half notches of a smooth wheel add up
      seams::PushMouseWheel(w, -0.5f);
    } else if (frame == 4) {
      seams::PushMouseMotion(nullptr, 50, 50);  // another window's mouse
    } else if (frame == 5) {
      kvPostQuit(0);
    }
  };
  RunEngine(RecordingFrame);
  const std::vector<Seen> expected = {
      {0, 0, 0, false, false},   {5, 3, 240, false, false}, {0, 0, 0, false, false},
      {0, 0, -120, false, false}, {0, 0, 0, false, false},
  };
  EXPECT_EQ(g_seen, expected);
}

TEST_F(Mouse, ButtonsShowTheirStateAndNoClickBetweenFramesIsLost) {
  g_script = [](size_t frame) {
    kv::platform::Window* w = Window();
    if (frame == 1) {
      seams::PushMouseButton(w, 0, true);
    } else if (frame == 3) {
      seams::PushMouseButton(w, 0, false);
      seams::PushMouseButton(w, 1, true);
    } else if (frame == 4) {
      seams::PushMouseButton(w, 1, false);
      seams::PushMouseButton(w, 0, true);  // a quick click, down and up before the next poll
      seams::PushMouseButton(w, 0, false);
    } else if (frame == 6) {
      kvPostQuit(0);
    }
  };
  RunEngine(RecordingFrame);
  ASSERT_EQ(g_seen.size(), 6u);
  const bool left[] = {false, true, true, false, true, false};
  const bool right[] = {false, false, false, true, false, false};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(g_seen[i].left, left[i]) << "frame " << i + 1;
    EXPECT_EQ(g_seen[i].right, right[i]) << "frame " << i + 1;
  }
}

TEST_F(Mouse, InTheBackgroundKeysAndButtonsAreUpAndNothingMoves) {
  seams::HoldKeyNamed("W", true);
  seams::PushMouseButton(Window(), 0, true);
  kvtest::PumpMessages();
  kv::PollMouse();
  ASSERT_TRUE(KeyCheck(KV_KEY_W));
  ASSERT_TRUE(MouseLBPress());

  seams::ForceForeground(false);
  seams::PushMouseMotion(Window(), 10, 10);
  seams::PushMouseWheel(Window(), 2);
  kvtest::PumpMessages();
  kv::PollMouse();
  EXPECT_FALSE(KeyCheck(KV_KEY_W));
  EXPECT_EQ(KeysCheck(), 0);
  EXPECT_FALSE(MouseLBPress());
  EXPECT_EQ(MouseMoveX(), 0);
  EXPECT_EQ(RollingMouse(), 0);

  // Back in front: what happened meanwhile is not reported, the held button is.
  seams::ForceForeground(true);
  kv::PollMouse();
  EXPECT_TRUE(KeyCheck(KV_KEY_W));
  EXPECT_TRUE(MouseLBPress());
  EXPECT_EQ(MouseMoveX(), 0);
  EXPECT_EQ(RollingMouse(), 0);
}

TEST_F(Mouse, ADestroyedInputWindowReadsAsBackground) {
  seams::HoldKeyNamed("W", true);
  ASSERT_TRUE(KeyCheck(KV_KEY_W));
  kv::platform::DestroyAppWindow(Window());
  EXPECT_FALSE(KeyCheck(KV_KEY_W));
  EXPECT_EQ(GetMouseX(), 0);
}

TEST_F(Mouse, AHostCallingWorkKeepsTheLastPolledMouseState) {
  g_script = [](size_t frame) {
    if (frame == 1) {
      seams::PushMouseMotion(Window(), 7, 0);
      seams::PushMouseButton(Window(), 0, true);
    } else if (frame == 2) {
      kvPostQuit(0);
    }
  };
  RunEngine(RecordingFrame);
  ASSERT_EQ(MouseMoveX(), 7);

  seams::PushMouseMotion(Window(), 9, 9);
  seams::PushMouseButton(Window(), 0, false);
  kvtest::PumpMessages();
  for (int i = 0; i < 3; ++i) Work();
  EXPECT_EQ(MouseMoveX(), 7);
  EXPECT_TRUE(MouseLBPress());

  // The cursor and the keyboard are read at the call.
  seams::HoldKeyNamed("D", true);
  EXPECT_TRUE(KeyCheck(KV_KEY_D));
  const int before = GetMouseX();
  seams::SetCursorScreenPosition(seams::ScreenPoint{before + 1000, 0});
  EXPECT_NE(GetMouseX(), before);
}

// A window at a known place on the screen.
class Cursor : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = kv::platform::CreateAppWindow(L"cursor", {100, 80, 400, 380}, nullptr);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(kv::InitInput(window_));
    SceneManagerIni(5);
  }
  kv::platform::Window* window_ = nullptr;
};

TEST_F(Cursor, ClientAndWorldCoordinates) {
  SetViewport(300, 50);
  seams::SetCursorScreenPosition(seams::ScreenPoint{110, 100});
  EXPECT_EQ(GetMouseX(), 10);
  EXPECT_EQ(GetMouseY(), 20);
  EXPECT_EQ(GetWorldX(), 310);
  EXPECT_EQ(GetWorldY(), 70);

  // Left of and above the window: negative, never clamped.
  seams::SetCursorScreenPosition(seams::ScreenPoint{40, 70});
  EXPECT_EQ(GetMouseX(), -60);
  EXPECT_EQ(GetMouseY(), -10);
  EXPECT_EQ(GetWorldX(), 240);
}

// The pointer over the window is where its motion events put it, also without a
// button held; off the window the window system is asked.
TEST_F(Cursor, FollowsThePointerOverTheWindowWithoutAButton) {
  SetViewport(300, 50);
  const int outsideX = GetMouseX(), outsideY = GetMouseY();
  enum Event { Motion, Leave, Enter };
  struct Step {
    Event event;
    int x, y;  // motion: the client point
    bool tracked;
  };
  const Step steps[] = {
      {Motion, 30, 40, true},
      {Motion, 299, 0, true},
      {Leave, 0, 0, false},
      {Enter, 0, 0, false},  // its motion event has not come yet
      {Motion, 5, 6, true},
      {Motion, 320, 10, false},  // a drag past the right edge: no leave follows
      {Motion, 7, 8, true},
  };
  for (const Step& step : steps) {
    if (step.event == Motion)
      seams::PushMouseMotion(window_, 1, 1, step.x, step.y);
    else
      seams::PushPointerCrossing(window_, step.event == Enter);
    kvtest::PumpMessages();
    const int x = step.tracked ? step.x : outsideX, y = step.tracked ? step.y : outsideY;
    EXPECT_EQ(GetMouseX(), x) << "after " << step.x << "," << step.y;
    EXPECT_EQ(GetMouseY(), y) << "after " << step.x << "," << step.y;
    EXPECT_EQ(GetWorldX(), 300 + x);
    EXPECT_EQ(GetWorldY(), 50 + y);
  }
}

TEST_F(Cursor, WorldCoordinatesStopAtTheEndOfTheIntRange) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int viewportX, viewportY, screenX, screenY;
    int worldX, worldY;
  };
  // The window's client area starts at (100, 80) on the screen; the viewport is never
  // negative.
  const Case cases[] = {
      {kMax, kMax, 110, 100, kMax, kMax},
      {kMax - 5, kMax - 25, 110, 100, kMax, kMax - 5},
      {kMax - 15, kMax - 20, 110, 100, kMax - 5, kMax},
      {kMax, kMax, 40, 70, kMax - 60, kMax - 10},  // left of and above the window
      {0, 0, 40, 70, -60, -10},
  };
  for (const Case& c : cases) {
    SetViewport(c.viewportX, c.viewportY);
    seams::SetCursorScreenPosition(seams::ScreenPoint{c.screenX, c.screenY});
    EXPECT_EQ(GetWorldX(), c.worldX) << c.viewportX << " + " << c.screenX - 100;
    EXPECT_EQ(GetWorldY(), c.worldY) << c.viewportY << " + " << c.screenY - 80;
  }
}

// Headless, the window system cannot be asked where the cursor is: said once in the
// log, and the cursor is taken from SDL.
TEST_F(Cursor, AWindowSystemThatCannotBeAskedIsLoggedOnce) {
  for (int i = 0; i < 3; ++i) {
    GetMouseX();
    KeyCheck(KV_KEY_A);
  }
  int lines = 0;
  for (const std::wstring& message : kvtest::LogMessages())
    if (message.starts_with(L"Window system: the offscreen video driver cannot be asked")) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(Cursor, WithoutAWindowOnlyTheViewportRemains) {
  SetViewport(300, 50);
  seams::SetCursorScreenPosition(seams::ScreenPoint{110, 100});
  kv::platform::DestroyAppWindow(window_);
  EXPECT_EQ(GetMouseX(), 0);
  EXPECT_EQ(GetMouseY(), 0);
  EXPECT_EQ(GetWorldX(), 300);
  EXPECT_EQ(GetWorldY(), 50);
}

}  // namespace
