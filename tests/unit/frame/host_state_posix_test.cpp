// What the engine leaves of the process it runs in. A host that hands it a window
// finds SDL's hints, OpenGL's defaults, the resource limits, the heap and the signals
// as it left them; a program the engine owns (IniEngine) finds only the changes the
// README lists.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "graphics/graphics_device.h"
#include "kivrel.h"
#include "platform/audio_mixer.h"
#include "platform/test_seams.h"
#include "sound/sound_engine.h"
#include "sound/sound_lifecycle.h"
#include "support/test_env.h"

namespace {

namespace seams = kv::platform::seams;

// Every hint the engine sets or ever set.
const char* const kHints[] = {
    SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS,
    SDL_HINT_RENDER_VSYNC,             SDL_HINT_NO_SIGNAL_HANDLERS,
    SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_HINT_RENDER_SCALE_QUALITY,
    SDL_HINT_RENDER_BATCHING,          SDL_HINT_AUDIODRIVER,
    SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL,
};

struct ProcessState {
  std::map<std::string, std::string> hints;  // "(none)" where SDL has no value
  std::map<int, std::pair<rlim_t, rlim_t>> limits;
  std::map<int, std::string> signals;  // handler and flags
  bool heapTuned = false;
};

ProcessState Observe() {
  ProcessState state;
  for (const char* name : kHints) {
    // SDL's software renderer leaves an empty render vsync hint where it found none,
    // which SDL reads as none.
    const char* value = SDL_GetHint(name);
    state.hints[name] = value && *value ? value : "(none)";
  }
  for (int resource = 0; resource < RLIM_NLIMITS; ++resource) {
    rlimit limit{};
    if (getrlimit(static_cast<__rlimit_resource>(resource), &limit) == 0)
      state.limits[resource] = {limit.rlim_cur, limit.rlim_max};
  }
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0) continue;  // the C library's own
    state.signals[signal] =
        std::to_string(reinterpret_cast<std::uintptr_t>(action.sa_handler)) + " flags " +
        std::to_string(action.sa_flags);
  }
  state.heapTuned = seams::HeapTunedForFrames();
  return state;
}

// Lets SDL's audio thread start mixing, which is when SDL sets its priority.
void WaitForTheFirstMixingPass() {
  std::promise<void> mixed;
  bool taken = false;
  seams::SetMixPassHook([&] {
    if (!taken) mixed.set_value();
    taken = true;
  });
  // A guard against hanging for good, not a measurement.
  const bool passed = mixed.get_future().wait_for(std::chrono::seconds(60)) ==
                      std::future_status::ready;
  kv::TeardownSound();  // joins the audio thread before the hook goes
  seams::SetMixPassHook({});
  ASSERT_TRUE(passed);
}

// The depth buffer of an OpenGL context that another SDL user of the process makes
// now with SDL's defaults.
int DepthBitsOfANewContext() {
  // Loaded for good: the leak checker then still knows the driver's libraries at exit.
  if (SDL_GL_LoadLibrary(nullptr) != 0) return -1;
  SDL_Window* window =
      SDL_CreateWindow("gl", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!window) return -1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  int bits = -1;
  if (context && SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &bits) != 0) bits = -1;
  if (context) SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return bits;
}

TEST(ProcessState, AHostWindowLeavesTheProcessAsTheHostMadeIt) {
  kvtest::SetEnv("SDL_FRAMEBUFFER_ACCELERATION", nullptr);  // the test runner's choice, not the host's
  seams::StandInHostWindows(true);
  const ProcessState before = Observe();
  // Sound first: SDL's audio alone would start its signal handlers.
  SoundEngineIni(10, false);
  ASSERT_TRUE(kv::g_sound.initialised);
  GraphicsIni(reinterpret_cast<HWND>(std::uintptr_t{0x2a00001}), false, 0xFF0000FF);
  ASSERT_TRUE(kv::g_graphics.initialised);
  SceneManagerIni(5);
  Work();
  WaitForTheFirstMixingPass();
  const ProcessState after = Observe();
  EXPECT_EQ(after.hints, before.hints);
  EXPECT_EQ(after.limits, before.limits);
  EXPECT_EQ(after.signals, before.signals);
  EXPECT_FALSE(after.heapTuned);
  EXPECT_GT(DepthBitsOfANewContext(), 0);
}

TEST(ProcessState, IniEngineChangesOnlyWhatTheReadmeLists) {
  kvtest::SetEnv("SDL_FRAMEBUFFER_ACCELERATION", nullptr);
  const ProcessState before = Observe();
  IniEngine(nullptr, nullptr, 0, L"owned", 200, 100, false, 0xFF000000);
  ASSERT_TRUE(kv::g_graphics.initialised);
  ASSERT_TRUE(kv::g_sound.initialised);
  WaitForTheFirstMixingPass();
  const ProcessState after = Observe();
  ProcessState expected = before;
  expected.hints[SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH] = "1";
  expected.hints[SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS] = "0";
  expected.hints[SDL_HINT_FRAMEBUFFER_ACCELERATION] = "0";
  EXPECT_EQ(after.hints, expected.hints);
  EXPECT_EQ(after.limits, before.limits);
  // SDL's handlers turn an interrupt or a termination into a close of the window.
  const std::set<int> closing = {SIGINT, SIGTERM};
  for (const auto& [signal, disposition] : after.signals) {
    if (!closing.count(signal)) {
      EXPECT_EQ(disposition, before.signals.at(signal)) << signal;
    }
  }
  EXPECT_TRUE(after.heapTuned);
  EXPECT_GT(DepthBitsOfANewContext(), 0);
}

// Without a usable driver the engine plays on SDL's silent one, for itself alone.
TEST(ProcessState, TheSilentOutputLeavesTheDriverChoiceToTheOthers) {
  kvtest::SetEnv("SDL_AUDIODRIVER", "no-such-driver");
  const ProcessState before = Observe();
  SoundEngineIni(10, false);
  ASSERT_TRUE(kv::g_sound.initialised);
  ASSERT_TRUE(kv::platform::AudioIsSilent());
  WaitForTheFirstMixingPass();
  const ProcessState after = Observe();
  EXPECT_EQ(after.hints, before.hints);
  EXPECT_EQ(after.limits, before.limits);
  EXPECT_EQ(after.signals, before.signals);
}

}  // namespace
