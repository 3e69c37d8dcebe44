// Every key of a PC keyboard, as SDL names it, reads as its classic scan code and as
// nothing else.
#include "input_fixture.h"

namespace {

// The name is what the seam uses to find the key to hold, and the code is where KeyCheck must then
// see it.
struct NamedKey {
  const char* sdlName;
  int scanCode;
};

constexpr NamedKey kKeys[] = {
    {"Escape", 1},     {"1", 2},          {"2", 3},          {"3", 4},
    {"4", 5},          {"5", 6},          {"6", 7},          {"7", 8},
    {"8", 9},          {"9", 10},         {"0", 11},         {"-", 12},
    {"=", 13},         {"Backspace", 14}, {"Tab", 15},       {"Q", 16},
    {"W", 17},         {"E", 18},         {"R", 19},         {"T", 20},
    {"Y", 21},         {"U", 22},         {"I", 23},         {"O", 24},
    {"P", 25},         {"[", 26},         {"]", 27},         {"Return", 28},
    {"Left Ctrl", 29}, {"A", 30},         {"S", 31},         {"D", 32},
    {"F", 33},         {"G", 34},         {"H", 35},         {"J", 36},
    {"K", 37},         {"L", 38},         {";", 39},         {"'", 40},
    {"`", 41},         {"Left Shift", 42}, {"\\", 43},       {"#", 43},
    {"Z", 44},         {"X", 45},         {"C", 46},         {"V", 47},
    {"B", 48},         {"N", 49},         {"M", 50},         {",", 51},
    {".", 52},         {"/", 53},         {"Right Shift", 54}, {"Keypad *", 55},
    {"Left Alt", 56},  {"Space", 57},     {"CapsLock", 58},  {"F1", 59},
    {"F2", 60},        {"F3", 61},        {"F4", 62},        {"F5", 63},
    {"F6", 64},        {"F7", 65},        {"F8", 66},        {"F9", 67},
    {"F10", 68},       {"Numlock", 69},   {"ScrollLock", 70}, {"Keypad 7", 71},
    {"Keypad 8", 72},  {"Keypad 9", 73},  {"Keypad -", 74},  {"Keypad 4", 75},
    {"Keypad 5", 76},  {"Keypad 6", 77},  {"Keypad +", 78},  {"Keypad 1", 79},
    {"Keypad 2", 80},  {"Keypad 3", 81},  {"Keypad 0", 82},  {"Keypad .", 83},
    {"F11", 87},       {"F12", 88},       {"F13", 100},      {"F14", 101},
    {"F15", 102},      {"Keypad Enter", 156}, {"Right Ctrl", 157}, {"Keypad /", 181},
    {"PrintScreen", 183}, {"Right Alt", 184}, {"Pause", 197}, {"Home", 199},
    {"Up", 200},       {"PageUp", 201},   {"Left", 203},     {"Right", 205},
    {"End", 207},      {"Down", 208},     {"PageDown", 209}, {"Insert", 210},
    {"Delete", 211},   {"Left GUI", 219}, {"Right GUI", 220}, {"Application", 221},
};

using ScanCodeTable = kvtest::InputTest;

// Each key is pressed, checked and released before the next one, so the state holds a single key
// at a time.
TEST_F(ScanCodeTable, EachKeyReadsAsItsScanCodeAlone) {
  for (const NamedKey& key : kKeys) {
    SCOPED_TRACE(key.sdlName);
    ASSERT_TRUE(kv::platform::seams::HoldKeyNamed(key.sdlName, true));
    EXPECT_TRUE(KeyCheck(key.scanCode));
    int down = 0;
    // KeyCheck can only confirm the expected code. Counting the bytes whose high bit 0x80 marks a
    // key as down also finds a key that sets a second code, which would make the count 2.
    for (uint8_t byte : kv::g_input.keyboardState.keys) down += (byte & 0x80) ? 1 : 0;
    EXPECT_EQ(down, 1);
    kv::platform::seams::HoldKeyNamed(key.sdlName, false);
    EXPECT_FALSE(KeyCheck(key.scanCode));
  }
}

}  // namespace
