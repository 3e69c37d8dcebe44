/*
 * Holds keys through the platform seams and checks what the two keyboard queries answer: KeyCheck
 * for one scan code, KeysCheck for the lowest held code out of a fixed set. The fixture starts the
 * engine first, except in the last test, which needs input not to be started.
 */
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

// A held key outside the set is passed over even when its code is lower: PageUp is 201, yet with
// Right GUI held as well the answer is 220.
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
    // Without this, keys of one case would still be down in the next and could lower its result.
    kv::platform::seams::ReleaseHeldKeys();
  }
}

TEST_F(Keyboard, KeysCheckKnowsExactlyTheNinetyOneUsualKeys) {
  const std::pair<int, int> ranges[] = {
      {1, 25},   {28, 38},   {42, 50},   {54, 54},   {56, 57},   {59, 77},
      {79, 82},  {87, 88},   {100, 102}, {157, 157}, {179, 179}, {184, 184},
      {197, 197}, {199, 200}, {203, 203}, {205, 205}, {207, 211}, {219, 220}};
  std::set<int> expected;
  for (auto [from, to] : ranges)
    for (int code = from; code <= to; ++code) expected.insert(code);
  // Guards the ranges themselves: 25 + 11 + 9 and so on must add up to 91 before they serve as the
  // reference.
  ASSERT_EQ(expected.size(), 91u);
  std::set<int> reported;
  // One code is held at a time, because KeysCheck reports just the lowest and would hide the
  // others.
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
  // 286 cut down to a byte would be 30, the key held here, so a wrapped index would show up as
  // true.
  EXPECT_FALSE(KeyCheck(30 + 256));
}

TEST(KeyboardWithoutInput, ReadsNothingBeforeStartUp) {
  HoldScanCode(1, true);
  EXPECT_FALSE(KeyCheck(1));
  EXPECT_EQ(KeysCheck(), 0);
}

}  // namespace
