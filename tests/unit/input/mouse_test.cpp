#include <vector>

#include "graphics/scene.h"
#include "input_fixture.h"
#include "kivrel_platform.h"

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
