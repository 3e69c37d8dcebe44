// With no display to reach, SDL would hand the engine its offscreen driver and a game
// would run unseen until killed. Only a program whose environment names SDL's
// headless driver gets a window then; any other start fails, saying why in the log
// and on standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "frame/engine_window.h"
#include "kivrel.h"
#include "support/test_env.h"

namespace {

struct DisplayCase {
  const char* name;
  const char* driver;   // SDL_VIDEODRIVER (null: unset)
  const char* display;  // DISPLAY (null: unset)
  const wchar_t* reason;  // the line the start must fail with (null: a window is made)
};

const DisplayCase kCases[] = {
    {"NothingSet", nullptr, nullptr,
     L"Window system: no display (DISPLAY and WAYLAND_DISPLAY are unset); set "
     L"SDL_VIDEODRIVER=offscreen to run headless"},
    {"UnreachableX", nullptr, ":4711",
     L"Window system: no display could be opened (DISPLAY=:4711, WAYLAND_DISPLAY is unset); "
     L"set SDL_VIDEODRIVER=offscreen to run headless"},
    {"AskedForOffscreen", "offscreen", nullptr, nullptr},
};

void SetOrUnset(const char* variable, const char* value) {
  if (value)
    kvtest::SetEnv(variable, value);
  else
    kvtest::SetEnv(variable, nullptr);
}

class NoDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(NoDisplay, OnlyAProgramThatAskedRunsHeadless) {
  const DisplayCase& c = GetParam();
  SetOrUnset("SDL_VIDEODRIVER", c.driver);
  SetOrUnset("DISPLAY", c.display);
  kvtest::SetEnv("WAYLAND_DISPLAY", nullptr);
  // No compositor's socket can be found here, whatever the machine runs.
  kvtest::SetEnv("XDG_RUNTIME_DIR", kvtest::TestDir().string().c_str());

  testing::internal::CaptureStderr();
  IniEngine(nullptr, nullptr, 0, L"unseen", 200, 100, false, 0);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::vector<std::wstring> log = kvtest::LogMessages();
  const auto failed = std::find(log.begin(), log.end(), L"Не удалось создать окно приложения.");

  if (!c.reason) {
    EXPECT_NE(kv::g_window.window, nullptr);
    EXPECT_EQ(failed, log.end());
    EXPECT_EQ(err.find("Window system:"), std::string::npos) << err;
    return;
  }
  EXPECT_EQ(kv::g_window.window, nullptr);
  EXPECT_NE(err.find(kv::ToUtf8(c.reason) + "\n"), std::string::npos) << err;
  ASSERT_NE(failed, log.end());
  ASSERT_NE(failed, log.begin());
  EXPECT_EQ(*(failed - 1), c.reason);
  EXPECT_EQ(std::count(log.begin(), log.end(), c.reason), 1);
  // The program ends as after any failed start: the loop returns at once.
  static int frames = 0;
  RunEngine([] { ++frames; });
  EXPECT_EQ(frames, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, NoDisplay, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DisplayCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
