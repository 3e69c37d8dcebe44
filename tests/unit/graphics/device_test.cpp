/*
 * Tests the graphics device through its whole life: creation, loss, recovery, driver errors,
 * resizing, full-screen choice and the SDL renderer settings. The seams force a device state or
 * make resets and creation fail; the tests then run frames or call Work directly and compare
 * present, reset and draw counts with the log. Seams and environment variables that affect
 * start-up must be set before the engine is started, while device states are forced afterwards.
 * The last test measures how the C library's heap treats large blocks once the engine has started.
 */
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "base/utf8.h"
#include "frame/engine_window.h"
#include "graphics/graphics_device.h"
#include "graphics/scene.h"
#include "kivrel.h"
#include "platform/test_seams.h"
#include "support/test_env.h"

namespace {

namespace seams = kv::platform::seams;
using kv::platform::DeviceState;

// These must match the engine's log lines character for character, since Count and the comparisons
// below look for whole lines.
const std::wstring kLost = L"Потеряно графическое устройство";
const std::wstring kRestored = L"Графическое устройство успешно восстановлено.";
const std::wstring kNotRestored = L"Графическое устройство восстановить не удалось.";
const std::wstring kDriver = L"Ошибка драйвера видеокарты. Аварийное завершение работы.";
const std::wstring kFullScreen =
    L"Неподдерживаемое разрешение экрана. Работа в полноэкранном режиме не возможна.\n"
    L"Установлен оконный режим.";

// Counts the log lines equal to the given one. The log is read anew on each call, so the result
// covers everything logged so far.
long Count(const std::wstring& line) {
  const std::vector<std::wstring> log = kvtest::LogMessages();
  return std::count(log.begin(), log.end(), line);
}

// Starts a small windowed engine for each test and stops the test if no device was created, so the
// tests can force states on a working device.
class Device : public ::testing::Test {
 protected:
  void SetUp() override {
    IniEngine(nullptr, nullptr, 0, L"device", 200, 100, false, 0xFF000000);
    ASSERT_TRUE(kv::g_graphics.initialised);
    seams::SetClock(1000u);  // sleeps are recorded, not waited for
  }
};

// While the device is lost each frame sleeps 20 ms, so four frames record four sleeps, and the
// loop does not spin. The loss is logged only on the first of them.
TEST_F(Device, LostForManyFramesLogsOnceAndPausesEachFrame) {
  seams::ForceDeviceState(DeviceState::Lost);
  const int presents = seams::PresentCount();
  kvtest::RunFrames(4, [](int) { kv::QueueLine({0, 0, 10, 10, 1, 0, 0xFFFFFFFF}); });
  EXPECT_EQ(Count(kLost), 1);
  EXPECT_EQ(seams::PresentCount(), presents);
  EXPECT_EQ(seams::RecordedSleeps(), std::vector<uint32_t>(4, 20u));
  EXPECT_TRUE(kv::g_scene.lines.empty());  // dropped every frame, never drawn
}

// Follows one loss through to recovery. A device that is back but not reset is retried every
// frame, and each failed try logs a line; the frame whose reset succeeds is drawn at once.
TEST_F(Device, RecoveryRetriesUntilTheResetSucceedsAndDrawsThatFrame) {
  seams::ForceDeviceState(DeviceState::Lost);
  seams::FailResets(true);
  // Indexed by frame number, which starts at 1, so slot 0 is unused. The callback runs before its
  // frame is presented, so each slot holds the presents made by earlier frames.
  static int presentsAtFrame[7];
  kvtest::RunFrames(6, [](int frame) {
    presentsAtFrame[frame] = seams::PresentCount();
    if (frame == 2) seams::ForceDeviceState(DeviceState::NotReset);  // back, not reset
    if (frame == 4) seams::FailResets(false);
  });
  // Frame 1 lost; frames 2, 3 failed resets; frame 4 resets and is drawn.
  const std::vector<std::wstring> log = kvtest::LogMessages();
  std::vector<std::wstring> deviceLines;
  for (const std::wstring& line : log)
    if (line == kLost || line == kRestored || line == kNotRestored) deviceLines.push_back(line);
  const std::vector<std::wstring> expected = {kLost, kNotRestored, kNotRestored, kRestored};
  EXPECT_EQ(deviceLines, expected);
  // Frames 1 to 3 presented nothing.
  EXPECT_EQ(presentsAtFrame[4], presentsAtFrame[1]);
  EXPECT_EQ(seams::PresentCount(), presentsAtFrame[4] + 3);  // frames 4, 5 and 6 drawn
  // The flag that keeps a loss from being logged again must be cleared by the recovery, or the
  // next loss would go unlogged.
  EXPECT_FALSE(kv::g_graphics.lossLogged);
}

// Frame 1 logs the first loss, frame 2 resets successfully and logs the recovery, frame 3 loses
// the device again and logs that. Frames 4 and 5 are still lost and add nothing.
TEST_F(Device, SecondLossIsLoggedAgain) {
  seams::ForceDeviceState(DeviceState::Lost);
  kvtest::RunFrames(5, [](int frame) {
    if (frame == 2) seams::ForceDeviceState(DeviceState::NotReset);
    if (frame == 3) seams::ForceDeviceState(DeviceState::Lost);
  });
  EXPECT_EQ(Count(kLost), 2);
  EXPECT_EQ(Count(kRestored), 1);
}

// A driver error is final: the callback runs once, then the loop ends with the error line and
// without the farewell line of a normal close.
TEST_F(Device, DriverErrorEndsTheLoop) {
  seams::ForceDeviceState(DeviceState::DriverError);
  static int frames = 0;
  RunEngine([] { ++frames; });  // ends without the window being closed
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(Count(kDriver), 1);
  EXPECT_EQ(Count(L"Работа приложения успешно завершена."), 0);
}

// The second call asks for full screen and another clear colour; neither may replace the settings
// of the device already running.
TEST_F(Device, GraphicsIniTwiceChangesAndLogsNothing) {
  const size_t lines = kvtest::LogMessages().size();
  GraphicsIni(nullptr, true, 0xFF00FF00);
  EXPECT_EQ(kvtest::LogMessages().size(), lines);
  EXPECT_EQ(kv::g_graphics.clearColour, 0xFF000000u);
  EXPECT_FALSE(kv::g_graphics.fullScreenRequested);
}

// The two results mean different things: Resizing returns true whatever the reset did, while true
// from ResizeDevice reports that the reset failed.
TEST_F(Device, ResizingIsTrueEvenWhenTheResetFails) {
  seams::FailResets(true);
  const int before = seams::ResetCount();
  EXPECT_TRUE(Resizing());
  EXPECT_EQ(seams::ResetCount(), before + 1);
  EXPECT_TRUE(kv::ResizeDevice());  // the reset failed
  EXPECT_EQ(Count(kNotRestored), 0);  // a failed resize is silent
}

// Calling Work directly in an unusable state keeps the queued line for later, unlike the main
// loop, which empties the queue on every frame of a lost device.
TEST_F(Device, WorkLeavesRequestsWhenUnusableAndDrawsThemWhenUsable) {
  seams::ForceDeviceState(DeviceState::Other);
  kv::QueueLine({0, 0, 10, 10, 1, 0, 0xFFFFFFFF});
  Work();
  EXPECT_EQ(kv::g_scene.lines.size(), 1u);
  // An empty value lifts the forced state. Nothing new is queued after this, so the one draw
  // recorded is the line left from before.
  seams::ForceDeviceState(std::nullopt);
  seams::RecordDraws(true);
  Work();
  EXPECT_TRUE(kv::g_scene.lines.empty());
  EXPECT_EQ(seams::RecordedDraws().size(), 1u);
}

// Without a device the loop still runs its frames. Each frame's requests must be dropped, or the
// queue would grow for as long as the program runs.
TEST(DeviceCreation, FailureIsLoggedAndFramesDropTheirRequests) {
  seams::FailDeviceCreation(true);
  IniEngine(nullptr, nullptr, 0, L"no device", 200, 100, false, 0);
  EXPECT_FALSE(kv::g_graphics.initialised);
  EXPECT_EQ(Count(L"Инициализация графики не удалась."), 1);
  EXPECT_EQ(Count(L"Инициализация графики выполнена."), 0);
  kvtest::RunFrames(2, [](int) { kv::QueueLine({0, 0, 10, 10, 1, 0, 0xFFFFFFFF}); });
  EXPECT_TRUE(kv::g_scene.lines.empty());
  EXPECT_EQ(seams::PresentCount(), 0);
}

// Before any start-up, Work presents nothing and Resizing attempts no reset, yet Resizing still
// returns true.
TEST(DeviceCreation, WorkBeforeAnyDeviceDoesNothing) {
  Work();
  EXPECT_EQ(seams::PresentCount(), 0);
  EXPECT_TRUE(Resizing());
  EXPECT_EQ(seams::ResetCount(), 0);
}

// No window is passed and the engine has made none, so there is nothing to create a device on. The
// log holds only the attempt and its failure.
TEST(DeviceCreation, GraphicsIniWithoutAnyWindowFails) {
  GraphicsIni(nullptr, false, 0);
  EXPECT_FALSE(kv::g_graphics.initialised);
  const std::vector<std::wstring> expected = {L"Инициализация графики...",
                                              L"Инициализация графики не удалась."};
  EXPECT_EQ(kvtest::LogMessages(), expected);
}

TEST(DeviceCreation, FullScreenWithoutAnyWindowFailsWithoutAWarning) {
  seams::CaptureMessageBoxes(true);
  // A mode list is supplied, yet with no window there is no size to look up in it, so neither a
  // message box nor a warning line may appear.
  seams::SetDisplayModes(std::vector<kv::platform::DisplayMode>{{800, 600, 60, 1}},
                         kv::platform::DisplayMode{800, 600, 60, 1});
  GraphicsIni(nullptr, true, 0);
  EXPECT_FALSE(kv::g_graphics.initialised);
  EXPECT_TRUE(seams::CapturedMessageBoxes().empty());  // no window to check a mode for
  const std::vector<std::wstring> expected = {L"Инициализация графики...",
                                              L"Инициализация графики не удалась."};
  EXPECT_EQ(kvtest::LogMessages(), expected);
}

// The list does have 800 by 600, but at 75 Hz while the desktop runs at 60, so it does not count
// as a match. The engine warns and opens a window instead.
TEST(FullScreen, NoMatchingModeWarnsOnceAndStaysWindowed) {
  seams::CaptureMessageBoxes(true);
  seams::SetDisplayModes(std::vector<kv::platform::DisplayMode>{{1024, 768, 60, 1}, {800, 600, 75, 1}},
                         kv::platform::DisplayMode{1024, 768, 60, 1});
  IniEngine(nullptr, nullptr, 0, L"fs", 800, 600, true, 0);
  ASSERT_EQ(seams::CapturedMessageBoxes().size(), 1u);
  EXPECT_EQ(seams::CapturedMessageBoxes()[0].text, kFullScreen);
  EXPECT_EQ(seams::CapturedMessageBoxes()[0].caption, L"Ошибка разрешения!");
  // The line break inside the message is stored as a line end of its own.
  const std::string bytes = kvtest::ReadLogBytes();
  const std::string stored = kv::ToUtf8(kFullScreen.substr(0, kFullScreen.find(L'\n'))) +
                             "\r\n" + kv::ToUtf8(kFullScreen.substr(kFullScreen.find(L'\n') + 1)) +
                             "\r\n";
  EXPECT_NE(bytes.find(stored), std::string::npos);
  // The first and the last occurrence are at the same place, so the warning was stored exactly
  // once.
  EXPECT_EQ(bytes.find(stored), bytes.rfind(stored));
  EXPECT_TRUE(kv::g_graphics.present.windowed);
  // The request stays recorded although the device fell back to a window.
  EXPECT_TRUE(kv::g_graphics.fullScreenRequested);
  EXPECT_TRUE(kv::g_graphics.initialised);
}

// Here 800 by 600 is offered at the desktop's 60 Hz. The back buffer and the scene's screen take
// the requested size, not the desktop's 1024 by 768.
TEST(FullScreen, MatchingModeGivesAFullScreenBackBuffer) {
  seams::CaptureMessageBoxes(true);
  seams::SetDisplayModes(std::vector<kv::platform::DisplayMode>{{640, 480, 60, 1}, {800, 600, 60, 1}},
                         kv::platform::DisplayMode{1024, 768, 60, 1});
  IniEngine(nullptr, nullptr, 0, L"fs", 800, 600, true, 0);
  EXPECT_TRUE(seams::CapturedMessageBoxes().empty());
  EXPECT_FALSE(kv::g_graphics.present.windowed);
  EXPECT_EQ(kv::g_graphics.present.backBufferWidth, 800);
  EXPECT_EQ(kv::g_graphics.present.backBufferHeight, 600);
  EXPECT_EQ(kv::g_graphics.present.fullScreenRefreshRate, 60);
  EXPECT_EQ(kv::g_scene.screen.right, 800);
  EXPECT_EQ(kv::g_scene.screen.bottom, 600);
}

// SDL's offscreen driver has OpenGL (through EGL) on Linux only.
#if defined(__linux__)
// The engine draws flat layers: a depth buffer would only cost, and Mesa's software
// rasteriser gives up its rectangle paths for a framebuffer that has one.
TEST(DeviceOpenGl, DrawsWithoutADepthBuffer) {
  // The driver must be named before IniEngine, which creates the renderer.
  kvtest::SetEnv("SDL_RENDER_DRIVER", "opengl");
  IniEngine(nullptr, nullptr, 0, L"depth", 200, 100, false, 0xFF000000);
  ASSERT_TRUE(kv::g_graphics.initialised);
  // Should SDL fall back to another renderer, the depth check would prove nothing, so the test
  // stops here.
  ASSERT_EQ(seams::RendererName(), "opengl");
  EXPECT_EQ(seams::RendererDepthBits(), 0);
}

#endif

// The software renderer's frames go to the window system as they are, not as a texture
// drawn by a second, OpenGL renderer; unless the environment asks for the texture.
TEST(DeviceSoftware, FramesGoStraightToTheWindowSystem) {
  kvtest::SetEnv("SDL_FRAMEBUFFER_ACCELERATION", nullptr);  // the test runner's own choice
  IniEngine(nullptr, nullptr, 0, L"direct", 200, 100, false, 0xFF000000);
  ASSERT_TRUE(kv::g_graphics.initialised);
  ASSERT_EQ(seams::RendererName(), "software");
  EXPECT_FALSE(seams::FramesPresentedAsTexture());
}

#if defined(__linux__)  // the texture is drawn by an OpenGL renderer

// The counterpart of the test above: with the variable set to 1 the software renderer stays, but
// its frames reach the window as a texture.
TEST(DeviceSoftware, TheEnvironmentStillChoosesATextureFramebuffer) {
  kvtest::SetEnv("SDL_FRAMEBUFFER_ACCELERATION", "1");
  IniEngine(nullptr, nullptr, 0, L"texture", 200, 100, false, 0xFF000000);
  ASSERT_TRUE(kv::g_graphics.initialised);
  ASSERT_EQ(seams::RendererName(), "software");
  EXPECT_TRUE(seams::FramesPresentedAsTexture());
}
#endif

// SDL refuses a hint whose environment variable is set; that is the user's choice,
// which stands, and nothing failed.
TEST(DeviceSoftware, HintsTheEnvironmentChoseAreKeptAndNotReportedAsFailures) {
  // Each hint shares its name with its environment variable, so one pair serves both to set the
  // variable and to read the hint back.
  const char* const chosen[][2] = {{"SDL_RENDER_SCALE_QUALITY", "nearest"},
                                   {"SDL_RENDER_BATCHING", "0"},
                                   {"SDL_RENDER_VSYNC", "1"},
                                   {"SDL_MOUSE_FOCUS_CLICKTHROUGH", "0"}};
  for (const auto& hint : chosen) kvtest::SetEnv(hint[0], hint[1]);
  IniEngine(nullptr, nullptr, 0, L"hints", 200, 100, false, 0xFF000000);
  ASSERT_TRUE(kv::g_graphics.initialised);
  for (const auto& hint : chosen) EXPECT_EQ(seams::HintValue(hint[0]), hint[1]);
  // A refused hint must not be logged as a failed SDL_SetHint call.
  for (const std::wstring& line : kvtest::LogMessages())
    EXPECT_EQ(line.find(L"SDL_SetHint"), std::wstring::npos) << kv::ToUtf8(line);
}

}  // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A frame's large temporary blocks come from the heap and stay there after they are
// freed, instead of being mapped and given back anew every frame.
TEST_F(Device, FreedFrameMemoryStaysInTheProcess) {
  // 300 KiB, 8 MiB and 30 MiB are all above glibc's default mapping threshold of 128 KiB, so with
  // default settings a fresh process would map such blocks separately.
  for (size_t size : {size_t{300} << 10, size_t{8} << 20, size_t{30} << 20}) {
    // In these figures hblks counts the blocks mapped on their own and arena is the size of the
    // heap in bytes.
    const struct mallinfo2 before = mallinfo2();
    void* block = std::malloc(size);
    ASSERT_NE(block, nullptr);
    // Writing the last byte through a volatile pointer keeps the compiler from removing the unused
    // allocation.
    static_cast<volatile char*>(block)[size - 1] = 1;
    EXPECT_EQ(mallinfo2().hblks, before.hblks) << size << " bytes were mapped on their own";
    // Taken while the block is still held, so the comparison after the free sees only what the
    // free gave back.
    const size_t heap = mallinfo2().arena;
    std::free(block);
    EXPECT_EQ(mallinfo2().arena, heap) << size << " bytes were trimmed off the heap";
  }
}
#endif
