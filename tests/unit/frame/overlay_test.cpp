// The developer overlay: what DevelopHelp queues, read straight from the text and line
// queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/log.h"
#include "base/utf8.h"
#include "frame/overlay_lifecycle.h"
#include "graphics/scene.h"
#include "kivrel.h"
#include "platform/test_seams.h"
#include "resources/registry_state.h"
#include "text/font.h"
#include "text/text_lifecycle.h"
#include "text/text_queue.h"

namespace {

namespace seams = kv::platform::seams;

constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00;
constexpr uint32_t kBar = 0xAF000000;
// Cell 64: the panel and the message line at 16 / 64, the frame rate at 32 / 64.
constexpr float kSmall = 0.25f, kLarge = 0.5f;

// One queued text in the form the tests compare. The defaulted equality covers all the members,
// scale included, and an exact float comparison is sound here because 0.25 and 0.5 have exact
// binary forms.
struct Shown {
  std::wstring text;
  int x, y;
  float scale;
  uint32_t colour;
  int layer;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{\"" << kv::ToUtf8(s.text) << "\", " << s.x << ", " << s.y << ", " << s.scale << ", "
      << std::hex << s.colour << std::dec << ", " << s.layer << "}";
}

// Copies the text queue into comparable values. A request holds only the offset of its text in the
// shared character buffer, so the string is read from there up to its terminating null. The copies
// stay valid when the queue is cleared.
std::vector<Shown> Queued() {
  std::vector<Shown> out;
  for (const kv::TextRequest& r : kv::g_textQueue.requests)
    out.push_back({&kv::g_textQueue.chars[r.text], r.x, r.y, r.scale, r.colour, r.layer});
  return out;
}

// Top to bottom, left to right: the panel's rows do not depend on the queueing order.
std::vector<Shown> InReadingOrder(std::vector<Shown> shown) {
  // The row decides first and the column second, so a label at x 10 comes before its figure at x
  // 150 on the same y.
  std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
    return std::tie(a.y, a.x) < std::tie(b.y, b.x);
  });
  return shown;
}

bool SameLine(const kv::LineRequest& a, const kv::LineRequest& b) {
  return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.width == b.width &&
         a.layer == b.layer && a.colour == b.colour;
}

// A font and a scene set up by hand: starting the engine would log, and the message
// line must be seen before anything was logged.
class Overlay : public ::testing::Test {
 protected:
  // The clock is set before the counter is constructed, so the first half-second window runs from
  // 1000 to 1500.
  void SetUp() override {
    kv::g_font.initialised = true;
    kv::g_font.cellSize = 64;
    kv::g_scene.initialised = true;
    seams::SetClock(1000);
    kv::ConstructOverlayCounter();
  }
  // Queues n one-pixel lines through the public DrawLine, as a game would, so they enter the same
  // line count that the panel reports.
  static void ProgramLines(int n) {
    for (int i = 0; i < n; ++i) DrawLine(0, i, 10, i, 1, 0, kWhite);
  }
};

// A window closes on the first call at least 500 ms after it opened, and the rate is twice the
// calls in it: 20 calls 25 ms apart make 500 ms and show 40, while 14 calls 36 ms apart make 504
// ms (13 make only 468) and show 28.
TEST_F(Overlay, FrameRateIsTheDoubledCountOfEachHalfSecondWindow) {
  struct Window {
    int calls;
    uint32_t step;  // ms before each call; the last call closes the window
    const wchar_t* rate;
    uint32_t colour;
  };
  const Window windows[] = {
      {20, 25, L"40", kGreen},
      {14, 36, L"28", kRed},
      // A long window still counts only its calls.
      {1, 2000, L"2", kRed},
  };
  uint32_t now = 1000;
  // Until the first window closes, the rate reads 0 in red.
  Shown before{L"0", 10, 10, kLarge, kRed, 0};
  for (const Window& w : windows) {
    const Shown after{w.rate, 10, 10, kLarge, w.colour, 0};
    for (int i = 1; i <= w.calls; ++i) {
      seams::SetClock(now += w.step);
      // Emptying the queue leaves only this call's text to compare. The call that closes a window
      // already shows the new rate; the calls before it still show the old one.
      kv::ClearTextQueue();
      DevelopHelp(true, 0, 0);
      EXPECT_EQ(Queued(), std::vector<Shown>{i < w.calls ? before : after})
          << "call " << i << " of the window showing " << kv::ToUtf8(w.rate);
    }
    before = after;
  }
  EXPECT_TRUE(kv::g_scene.lines.empty());
}

// The five calls at 1100 must leave the counter alone. The single call at 1500 closes the window
// and shows 1 * 2 = 2; had the five been counted, it would show 12.
TEST_F(Overlay, WithoutAFontNothingIsQueuedAndTheCounterStandsStill) {
  kv::Log(L"строка");
  kv::g_font.initialised = false;
  seams::SetClock(1100);
  for (int i = 0; i < 5; ++i) DevelopHelp(true, 300, 100);
  EXPECT_TRUE(kv::g_textQueue.requests.empty());
  EXPECT_TRUE(kv::g_scene.lines.empty());
  EXPECT_EQ(kv::g_scene.lineCalls, 0);

  kv::g_font.initialised = true;
  seams::SetClock(1500);
  DevelopHelp(true, 0, 0);
  EXPECT_EQ(Queued(), (std::vector<Shown>{{L"2", 10, 10, kLarge, kRed, 0}}))
      << "only this call counts in the window";
}

TEST_F(Overlay, MessageLineRepeatsTheLastLogLineOnABar) {
  kv::Log(L"Файл не найден: a.png");
  // A y of 0 switches the message line off, even though there is a logged line to show.
  DevelopHelp(false, 0, 0);
  EXPECT_TRUE(kv::g_textQueue.requests.empty());
  EXPECT_TRUE(kv::g_scene.lines.empty());

  DevelopHelp(false, 0, 100);
  EXPECT_EQ(Queued(), (std::vector<Shown>{{kv::LastLogLine(), 10, 100, kSmall, kRed, 0}}));
  ASSERT_EQ(kv::g_scene.lines.size(), 1u);
  // The bar lies 10 below the text's y, at 110, and is 40 wide.
  EXPECT_TRUE(SameLine(kv::g_scene.lines[0], {0, 110, 1000, 110, 40.0f, 0, kBar}));
  EXPECT_EQ(kv::g_scene.lineCalls, 1);
}

// The sprite and animation figures are all different, so a figure read from the wrong counter
// shows up. Image sizes are summed, 1000 + 24 = 1024, and the rows are offsets from the panel's y
// of 300.
TEST_F(Overlay, StatisticsPanelRowsAndFigures) {
  kv::g_resources.images.push_back(kv::ImageRecord{L"a.png", 1, 1, nullptr, 1, 1000});
  kv::g_resources.images.push_back(kv::ImageRecord{L"b.png", 1, 1, nullptr, 1, 24});
  auto sound = std::make_unique<kv::SoundRecord>();
  sound->dataSize = 300;
  kv::g_resources.sounds.push_back(std::move(sound));
  kv::g_scene.spriteCalls = 7;
  kv::g_scene.sprites.resize(5);
  kv::g_scene.animations.resize(3);
  kv::g_scene.animationCalls = 4;
  kv::g_scene.visibleAnimations = 6;
  ProgramLines(12);

  DevelopHelp(false, 300, 0);
  struct Row {
    const wchar_t* text;
    int x, y;
  };
  const Row rows[] = {
      {L"РЕСУРСЫ", 10, 300},  {L"БАЙТ", 200, 300},
      {L"Изображений:", 10, 325}, {L"2", 150, 325}, {L"1024", 200, 325},
      {L"Звуков:", 10, 350},  {L"1", 150, 350},   {L"300", 200, 350},
      {L"СПРАЙТЫ", 10, 400},
      {L"Вызовы:", 10, 420},  {L"7", 150, 420},
      {L"Видимых:", 10, 440}, {L"5", 150, 440},
      {L"АНИМИРОВАННЫЕ СПРАЙТЫ", 10, 470},
      {L"Создано:", 10, 490}, {L"3", 150, 490},
      {L"Вызовы:", 10, 510},  {L"4", 150, 510},
      {L"Видимых:", 10, 530}, {L"6", 150, 530},
      {L"ЛИНИИ", 10, 560},
      // 13 lines counted, less the panel's own bar.
      {L"Вызовы:", 10, 580},  {L"12", 150, 580},
      {L"Видимых:", 10, 600}, {L"12", 150, 600},
  };
  std::vector<Shown> expected;
  for (const Row& r : rows) expected.push_back({r.text, r.x, r.y, kSmall, kWhite, 0});
  EXPECT_EQ(InReadingOrder(Queued()), expected);
  ASSERT_EQ(kv::g_scene.lines.size(), 13u);
  // The panel's bar is queued after the program's 12 lines, so it is the last of 13. It runs along
  // y 460, which is 300 + 160.
  EXPECT_TRUE(SameLine(kv::g_scene.lines.back(), {0, 460, 330, 460, 350.0f, 0, kBar}));
}

// With an empty log the message line adds neither text nor bar, yet the panel still takes two off
// the line count: 12 program lines and the panel's bar make 13, and 13 - 2 gives the 11 shown.
TEST_F(Overlay, MessageLineBeforeAnyLogLineShowsNothingYetLowersTheLineFigures) {
  ASSERT_TRUE(kv::LastLogLine().empty());
  ProgramLines(12);
  DevelopHelp(false, 300, 100);
  const std::vector<Shown> shown = InReadingOrder(Queued());
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(shown.front().y, 300) << "no message text";
  // Entries 22 and 24 are the two figures under the last heading; 21 and 23 are their labels.
  EXPECT_EQ(shown[22], (Shown{L"11", 150, 580, kSmall, kWhite, 0}));
  EXPECT_EQ(shown[24], (Shown{L"11", 150, 600, kSmall, kWhite, 0}));
  EXPECT_EQ(kv::g_scene.lines.size(), 13u) << "only the panel's bar";
}

TEST_F(Overlay, WithoutTheSceneManagerOnlyTextIsQueued) {
  kv::g_scene.initialised = false;
  kv::Log(L"строка");
  DevelopHelp(true, 300, 100);
  EXPECT_TRUE(kv::g_scene.lines.empty());
  EXPECT_EQ(kv::g_scene.lineCalls, 0);
  // One frame rate, one message line and the panel's 25 texts: text does not depend on the scene
  // manager, only the bars do.
  EXPECT_EQ(Queued().size(), 1u + 1u + 25u);
}

// Offsets added to a position must stop at INT_MAX. The panel's bar would lie at INT_MAX - 100 +
// 160 and the message's at INT_MAX + 10, so both end up at INT_MAX. A sum that wrapped would be
// negative and fail the lower bound on y.
TEST_F(Overlay, PositionsNearTheEndsOfTheIntRangeDoNotWrap) {
  kv::Log(L"строка");
  DevelopHelp(false, INT_MAX - 100, INT_MAX);
  const std::vector<Shown> shown = InReadingOrder(Queued());
  ASSERT_EQ(shown.size(), 26u);
  EXPECT_EQ(shown.front().text, L"РЕСУРСЫ");
  EXPECT_EQ(shown.front().y, INT_MAX - 100);
  for (const Shown& s : shown) EXPECT_GE(s.y, INT_MAX - 100) << kv::ToUtf8(s.text);
  ASSERT_EQ(kv::g_scene.lines.size(), 2u);
  for (const kv::LineRequest& bar : kv::g_scene.lines) EXPECT_EQ(bar.y1, INT_MAX);
}

}  // namespace
