#include <set>

#include "input_fixture.h"

namespace {

using kv::platform::seams::HoldKeyNamed;
using kv::platform::seams::HoldScanCode;

using Keyboard = kvtest::InputTest;

struct KeysCase {
  std::vector<const char*> held;
  int expected;
};

TEST_F(Keyboard, KeysCheckReportsTheLowestListedKeyHeld) {
  const KeysCase cases[] = {
      {{}, 0},
      {{"Escape", "A"}, 1},
      {{"["}, 0},
      {{"PageDown"}, 209},
      {{"PageUp"}, 0},
      {{"PageUp", "Right GUI"}, 220},
      {{"Keypad Enter", "Right Ctrl"}, 157},
  };
  for (const KeysCase& c : cases) {
    for (const char* name : c.held) ASSERT_TRUE(HoldKeyNamed(name, true));
    EXPECT_EQ(KeysCheck(), c.expected) << (c.held.empty() ? "none" : c.held[0]);
    kv::platform::seams::ReleaseHeldKeys();
  }
}

TEST_F(Keyboard, KeysCheckKnowsExactlyTheNinetyOneUsualKeys) {
  std::set<int> expected;
  auto add = [&](int from, int to) {
    for (int code = from; code <= to; ++code) expected.insert(code);
  };
  add(1, 25), add(28, 38), add(42, 50), add(54, 54), add(56, 57), add(59, 77), add(79, 82);
  add(87, 88), add(100, 102), add(157, 157), add(179, 179), add(184, 184), add(197, 197);
  add(199, 200), add(203, 203), add(205, 205), add(207, 211), add(219, 220);
  ASSERT_EQ(expected.size(), 91u);
  std::set<int> reported;
  for (int code = 1; code <= 255; ++code) {
    HoldScanCode(code, true);
    const int k = KeysCheck();
    if (k != 0) {
      EXPECT_EQ(k, code);
      reported.insert(k);
    }
    HoldScanCode(code, false);
  }
  EXPECT_EQ(reported, expected);
}

TEST_F(Keyboard, ScanCodesOutsideTheTableAreNeverDown) {
  HoldScanCode(30, true);
  EXPECT_TRUE(KeyCheck(30));
  EXPECT_FALSE(KeyCheck(-1));
  EXPECT_FALSE(KeyCheck(256));
  EXPECT_FALSE(KeyCheck(30 + 256));
}

TEST(KeyboardWithoutInput, ReadsNothingBeforeStartUp) {
  HoldScanCode(1, true);
  EXPECT_FALSE(KeyCheck(1));
  EXPECT_EQ(KeysCheck(), 0);
}

}  // namespace
