/*
 * Starts input by its two routes, IniEngine and a direct InputIni on a graphics device's window,
 * and checks the log lines, the bound window and the state left behind. The parameterised test
 * makes one stage of the start fail, then clears the fault and calls InputIni again. The expected
 * log is compared as a whole sequence, so the order and number of lines matter as well as their
 * text.
 */
#include "graphics/graphics_device.h"
#include "input_fixture.h"
#include "support/test_env.h"

namespace {

namespace seams = kv::platform::seams;

const std::wstring kStart = L"Инициализация системы ввода.";
const std::wstring kReady = L"Инициализация системы ввода выполнена.";

// Keeps the log order but drops lines of other subsystems, such as those from creating the
// graphics device. A new input message is seen here only if it contains this phrase.
std::vector<std::wstring> InputLines() {
  std::vector<std::wstring> lines;
  for (const std::wstring& line : kvtest::LogMessages())
    if (line.find(L"системы ввода") != std::wstring::npos) lines.push_back(line);
  return lines;
}

TEST(InputStartUp, IniEngineStartsInputLastAndInputIniThenDoesNothing) {
  IniEngine(nullptr, nullptr, 0, L"input", 500, 500, false, 0xFF0000FF);
  const std::vector<std::wstring> log = kvtest::LogMessages();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], kStart);
  EXPECT_EQ(log.back(), kReady);
  EXPECT_TRUE(kv::InputInitialised());
  EXPECT_TRUE(kv::MouseDeviceExists());

  // Comparing the full log shows that the repeated call added no line at all.
  InputIni();
  EXPECT_EQ(kvtest::LogMessages(), log);
  EXPECT_EQ(kv::g_input.inputWindow, kv::g_window.window);
}

TEST(InputStartUp, InputIniBindsToTheGraphicsDeviceWindow) {
  kv::platform::Window* host = kv::platform::CreateAppWindow(L"host", {0, 0, 200, 150}, nullptr);
  ASSERT_NE(host, nullptr);
  kv::CreateGraphicsDevice(host, false, 0xFF0000FF);
  InputIni();
  EXPECT_TRUE(kv::InputInitialised());
  EXPECT_EQ(kv::g_input.inputWindow, host);
  EXPECT_EQ(InputLines(), (std::vector<std::wstring>{kStart, kReady}));
}

// The keyboard flag says whether KeyCheck still answers after the failed start. It is true only
// for the mouse fault, which strikes once the keyboard exists.
struct FaultCase {
  const char* name;
  seams::InputFault fault;
  const wchar_t* line;
  bool keyboard;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class InputStartUpFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(InputStartUpFault, LogsStopsAndALaterInputIniStartsOver) {
  const FaultCase& c = GetParam();
  kv::platform::Window* window = kv::platform::CreateAppWindow(L"w", {0, 0, 200, 150}, nullptr);
  kv::CreateGraphicsDevice(window, false, 0xFF0000FF);
  // In the background keys read as up, so without this a false KeyCheck would not prove the fault
  // was the cause.
  seams::ForceForeground(true);
  seams::FailInputStart(c.fault);
  InputIni();
  EXPECT_EQ(InputLines(), (std::vector<std::wstring>{kStart, c.line}));
  EXPECT_FALSE(kv::InputInitialised());
  EXPECT_FALSE(kv::MouseDeviceExists());
  // A keyboard created before the failure still answers.
  seams::HoldKeyNamed("A", true);
  EXPECT_EQ(KeyCheck(KV_KEY_A), c.keyboard);

  // The key stays held across the retry, so the last check needs no new press.
  seams::FailInputStart(seams::InputFault::None);
  InputIni();
  EXPECT_EQ(InputLines(), (std::vector<std::wstring>{kStart, c.line, kStart, kReady}));
  EXPECT_TRUE(kv::InputInitialised());
  EXPECT_TRUE(kv::MouseDeviceExists());
  EXPECT_TRUE(KeyCheck(KV_KEY_A));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, InputStartUpFault,
    ::testing::Values(
        FaultCase{"Service", seams::InputFault::Service, L"Ошибка инициализации системы ввода.", false},
        FaultCase{"Keyboard", seams::InputFault::Keyboard,
                  L"Ошибка инициализации системы ввода. Не удалось задействовать клавиатуру.",
                  false},
        FaultCase{"Mouse", seams::InputFault::Mouse,
                  L"Ошибка инициализации системы ввода. Не удалось задействовать мышь.", true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

}  // namespace
