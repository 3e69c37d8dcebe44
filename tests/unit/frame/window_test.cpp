/*
 * Tests the engine's window from placement to the end of the main loop. The placement rule is
 * checked as a pure function; the other tests start the engine for real, then drive it by posting
 * or dispatching messages and by quitting after a set number of frames. What happened is read from
 * the global window, graphics and scene state, from the log, and from the counters of the test
 * seams. Callbacks given to RunEngine capture nothing, so their frame counters are static.
 */
#include <gtest/gtest.h>

#include <climits>

#include "frame/engine_window.h"
#include "graphics/graphics_device.h"
#include "graphics/scene.h"
#include "kivrel.h"
#include "kivrel_platform.h"
#include "platform/test_seams.h"
#include "support/test_env.h"

namespace {

using kv::Rect;

// The window is centred: 800 wide on 1024 gives a left edge of (1024 - 800) / 2 = 112. An edge
// that would be negative becomes 0. Only a window larger than the screen is cut, to the full width
// or to the height less 30, so 750 on 768 is kept and 800 becomes 738. For INT_MIN the left edge
// is (1024 + 2147483648) / 2 = 1073742336, which needs arithmetic wider than int.
TEST(EngineWindowRect, PlacementRule) {
  struct Case {
    int w, h, screenW, screenH;
    Rect expected;
  };
  const Case cases[] = {
      {800, 600, 1024, 768, {112, 84, 912, 684}},
      {1300, 600, 1280, 1024, {0, 212, 1280, 812}},  // too wide: at the left edge, cut
      {800, 750, 1024, 768, {112, 9, 912, 759}},     // 768 > 720: kept
      {800, 800, 1024, 768, {112, 0, 912, 738}},     // cut to the screen height - 30
      {1024, 768, 1024, 768, {0, 0, 1024, 768}},     // 768 > 738: kept
      {0, 0, 1024, 768, {512, 384, 512, 384}},
      // Any int the program passes: the same rule without wrapping around.
      {INT_MIN, INT_MIN, 1024, 768, {1073742336, 1073742208, -1073741312, -1073741440}},
      {INT_MAX, INT_MAX, 1024, 768, {0, 0, 1024, 738}},
      {INT_MAX, INT_MIN + 10, 1024, 768, {0, 1073742203, 1024, -1073741435}},
  };
  for (const Case& c : cases) {
    const Rect r = kv::EngineWindowRect(c.w, c.h, c.screenW, c.screenH);
    EXPECT_EQ(r.left, c.expected.left) << c.w << "x" << c.h;
    EXPECT_EQ(r.top, c.expected.top) << c.w << "x" << c.h;
    EXPECT_EQ(r.right, c.expected.right) << c.w << "x" << c.h;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.w << "x" << c.h;
  }
}

// The log must show window, graphics and input starting in that order, each finished before the
// next begins. The clear colour comes out as opaque blue, and a null title is accepted.
TEST(EngineWindow, WindowIniCreatesWindowDeviceAndLogsInOrder) {
  WindowIni(nullptr, nullptr, 0, nullptr, 320, 240, false, false, 0, nullptr);
  ASSERT_NE(kv::g_window.window, nullptr);
  EXPECT_TRUE(kv::g_graphics.initialised);
  EXPECT_EQ(kv::g_graphics.clearColour, 0xFF0000FFu);
  EXPECT_FALSE(kv::g_scene.initialised);  // WindowIni leaves the scene to the program
  const std::vector<std::wstring> expected = {
      L"Инициализация окна приложения", L"Инициализация окна приложения выполнена",
      L"Инициализация графики...", L"Инициализация графики выполнена.",
      L"Инициализация системы ввода.", L"Инициализация системы ввода выполнена."};
  EXPECT_EQ(kvtest::LogMessages(), expected);
}

// A size of -50 by 0 with no title must still give a window, with a client area of at least one
// pixel each way.
TEST(EngineWindow, OddSizesAndTitlesDoNotCrash) {
  IniEngine(nullptr, nullptr, 0, nullptr, -50, 0, false, 0xFF000000);
  ASSERT_NE(kv::g_window.window, nullptr);
  const Rect client = kv::platform::GetClientRect(kv::g_window.window);
  EXPECT_GE(client.right, 1);
  EXPECT_GE(client.bottom, 1);
}

// The close message is posted from inside frame 3. That frame still completes, and the loop takes
// the message before a fourth can start, so the count stays at 3.
TEST(EngineWindow, ClosingEndsRunEngineWithOneFarewellLine) {
  IniEngine(nullptr, nullptr, 0, L"closing", 200, 100, false, 0xFF000000);
  static int frames = 0;
  RunEngine([] {
    if (++frames == 3) {
      kv::platform::Message close;
      close.kind = kv::platform::MessageKind::Close;
      close.window = kv::g_window.window;
      kv::platform::seams::PostMessageForTest(close);
    }
  });
  EXPECT_EQ(frames, 3);
  const std::vector<std::wstring> log = kvtest::LogMessages();
  EXPECT_EQ(std::count(log.begin(), log.end(), L"Работа приложения успешно завершена."), 1);
  EXPECT_EQ(log.back(), L"Работа приложения успешно завершена.");
  // A second RunEngine finds the quit already seen and returns at once.
  RunEngine([] { ++frames; });
  EXPECT_EQ(frames, 3);
}

// Three messages wait before the loop starts and two more are posted during frame 1. Each frame
// must find none pending, which shows that the loop empties the queue before a frame instead of
// taking one message per frame.
TEST(MainLoop, WaitingMessagesComeBeforeAnyFrame) {
  IniEngine(nullptr, nullptr, 0, L"messages", 200, 100, false, 0);
  kv::platform::Message other;
  other.kind = kv::platform::MessageKind::Other;
  other.window = kv::g_window.window;
  for (int i = 0; i < 3; ++i) kv::platform::seams::PostMessageForTest(other);
  static std::vector<size_t> pendingAtFrame;
  kvtest::RunFrames(3, [&](int frame) {
    pendingAtFrame.push_back(kv::platform::seams::PendingTestMessages());
    if (frame == 1)
      for (int i = 0; i < 2; ++i) kv::platform::seams::PostMessageForTest(other);
  });
  EXPECT_EQ(pendingAtFrame, (std::vector<size_t>{0, 0, 0}));
}

TEST(MainLoop, FramesRenderWithANullCallback) {
  IniEngine(nullptr, nullptr, 0, L"null callback", 200, 100, false, 0);
  // With no callback to end the loop, the quit has to be arranged beforehand.
  kv::platform::seams::QuitAfterPresents(3);
  RunEngine(nullptr);
  EXPECT_EQ(kv::platform::seams::PresentCount(), 3);
}

// A failed window does not stop the start-up: graphics is still tried and fails with its own line.
// RunEngine must then return without calling the callback, or the program would run on with
// nothing to show.
TEST(EngineWindow, FailedWindowCreationReturnsFromRunEngine) {
  // A failing window system: no video driver can be started.
  kvtest::SetEnv("SDL_VIDEODRIVER", "no-such-driver");
  IniEngine(nullptr, nullptr, 0, L"nowhere", 200, 100, false, 0);
  EXPECT_EQ(kv::g_window.window, nullptr);
  static int frames = 0;
  RunEngine([] { ++frames; });
  EXPECT_EQ(frames, 0);
  const std::vector<std::wstring> log = kvtest::LogMessages();
  // At least five, because the start may log more after these; the size is asserted first so that
  // the indexing below stays in range.
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(log[0], L"Инициализация окна приложения");
  EXPECT_TRUE(log[1].starts_with(L"Window system: SDL_InitSubSystem(SDL_INIT_VIDEO) failed: "));
  EXPECT_EQ(log[2], L"Не удалось создать окно приложения.");
  EXPECT_EQ(log[3], L"Инициализация графики...");
  EXPECT_EQ(log[4], L"Инициализация графики не удалась.");
}

// Destroying the window in frame 2 ends the loop before a third frame.
TEST(EngineWindow, DestroyForegroundWindowEndsTheLoop) {
  IniEngine(nullptr, nullptr, 0, L"escape", 200, 100, false, 0);
  static int frames = 0;
  RunEngine([] {
    if (++frames == 2) kvDestroyForegroundWindow();
  });
  EXPECT_EQ(frames, 2);
}

// The message repeats the size the window already has, and the device is still reset exactly once.
// The scene's screen rectangle must then follow the back buffer.
TEST(EngineWindow, AutoResizeResetsTheDeviceAndTheScreenRectangle) {
  WindowIni(nullptr, nullptr, 0, L"resize", 320, 240, true, false, 0, nullptr);
  // WindowIni does not start the scene manager, so the test does, to have a screen rectangle to
  // check.
  SceneManagerIni(5);
  const int resetsBefore = kv::platform::seams::ResetCount();
  kv::platform::Message size;
  size.kind = kv::platform::MessageKind::Size;
  size.window = kv::g_window.window;
  size.width = 320;
  size.height = 240;
  kv::platform::DispatchAppMessage(size);
  EXPECT_EQ(kv::platform::seams::ResetCount(), resetsBefore + 1);
  EXPECT_EQ(kv::g_scene.screen.right, kv::g_graphics.present.backBufferWidth);
  EXPECT_EQ(kv::g_scene.screen.bottom, kv::g_graphics.present.backBufferHeight);
  EXPECT_EQ(kv::g_scene.screen.right, 320);
}

}  // namespace
