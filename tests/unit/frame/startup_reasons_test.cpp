// A start-up step that fails leaves its own line in the log and, before it, SDL's
// reason (once), so that the log says why and not only what.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "kivrel.h"
#include "support/test_env.h"

namespace {

struct FailingStart {
  const char* name;
  const char* variable;  // what the environment asks SDL for (null: nothing)
  const char* value;
  void (*start)();
  const wchar_t* line;    // the engine's own line for the failure
  const wchar_t* reason;  // how the line of SDL's reason starts
};

void StartEverything() { IniEngine(nullptr, nullptr, 0, L"reasons", 200, 100, false, 0); }
// SDL's offscreen driver wraps no native window.
void StartOnAHostWindow() {
  GraphicsIni(reinterpret_cast<HWND>(std::uintptr_t{0x2a00001}), false, 0);
}

const FailingStart kCases[] = {
    {"Video", "SDL_VIDEODRIVER", "no-such-driver", StartEverything,
     L"Не удалось создать окно приложения.",
     L"Window system: SDL_InitSubSystem(SDL_INIT_VIDEO) failed: "},
    {"HostWindow", nullptr, nullptr, StartOnAHostWindow, L"Инициализация графики не удалась.",
     L"Window system: SDL_CreateWindowFrom failed: "},
    {"Audio", "SDL_AUDIODRIVER", "no-such-driver", StartEverything,
     L"Звуковое устройство не найдено: звуки идут без вывода.",
     L"Sound: SDL_InitSubSystem(SDL_INIT_AUDIO) failed: "},
};

class StartupReason : public testing::TestWithParam<FailingStart> {};

TEST_P(StartupReason, StandsBesideTheEnginesLine) {
  const FailingStart& c = GetParam();
  if (c.variable) kvtest::SetEnv(c.variable, c.value);
  c.start();
  const std::vector<std::wstring> log = kvtest::LogMessages();
  const auto line = std::find(log.begin(), log.end(), c.line);
  ASSERT_NE(line, log.end()) << "no line " << kv::ToUtf8(c.line);
  const auto isReason = [&](const std::wstring& l) { return l.starts_with(c.reason); };
  const auto reason = std::find_if(log.begin(), line, isReason);
  ASSERT_NE(reason, line) << "no reason before " << kv::ToUtf8(c.line);
  EXPECT_GT(reason->size(), std::wstring(c.reason).size()) << "SDL gave no reason";
  EXPECT_EQ(std::count_if(log.begin(), log.end(), isReason), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, StartupReason, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FailingStart>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
