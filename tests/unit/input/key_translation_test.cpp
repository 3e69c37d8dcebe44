// The character a key types, as the GUI's text entry asks for it. Headless, SDL uses
// the US key map.
#include "input_fixture.h"
#include "platform/input_devices.h"

namespace {

using kv::platform::KeyModifiers;
using kv::platform::TranslateScanCode;

// An expected value of 0 means the key types no character under those modifiers.
struct TranslationCase {
  int scanCode;
  KeyModifiers modifiers;
  wchar_t expected;
};

KeyModifiers Shift() { KeyModifiers m; m.shift = true; return m; }
KeyModifiers Caps() { KeyModifiers m; m.capsLock = true; return m; }
// On a letter the two cancel out, so A gives a again.
KeyModifiers ShiftCaps() { KeyModifiers m = Shift(); m.capsLock = true; return m; }
KeyModifiers NumLock() { KeyModifiers m; m.numLock = true; return m; }
KeyModifiers Control() { KeyModifiers m; m.control = true; return m; }
KeyModifiers AltGr() { KeyModifiers m; m.altGr = true; return m; }

using KeyTranslation = kvtest::InputTest;

TEST_F(KeyTranslation, FromTheKeyMapAndModifiers) {
  // Caps Lock leaves digits alone: 2 stays 2. Ctrl+A gives the control code 0x01, while Ctrl+2
  // gives 0. Numpad 7 types only with Num Lock on, but numpad * needs no lock. The last three rows
  // check that codes 0, 255 and a negative one give 0 too.
  const TranslationCase cases[] = {
      {KV_KEY_A, {}, L'a'},         {KV_KEY_A, Shift(), L'A'},    {KV_KEY_A, Caps(), L'A'},
      {KV_KEY_A, ShiftCaps(), L'a'}, {KV_KEY_2, {}, L'2'},        {KV_KEY_2, Shift(), L'@'},
      {KV_KEY_2, Caps(), L'2'},     {KV_KEY_SLASH, Shift(), L'?'}, {KV_KEY_SPACE, {}, L' '},
      {KV_KEY_ENTER, {}, L'\r'},    {KV_KEY_NUMPAD_ENTER, {}, L'\r'}, {KV_KEY_TAB, {}, L'\t'},
      {KV_KEY_ESCAPE, {}, 0x1B},    {KV_KEY_BACKSPACE, {}, 0x08}, {KV_KEY_NUMPAD7, NumLock(), L'7'},
      {KV_KEY_NUMPAD7, {}, 0},      {KV_KEY_NUMPAD_MULTIPLY, {}, L'*'},
      {KV_KEY_NUMPAD_DECIMAL, NumLock(), L'.'}, {KV_KEY_A, Control(), 0x01},
      {KV_KEY_2, Control(), 0},     {KV_KEY_Q, AltGr(), 0},       {KV_KEY_F1, {}, 0},
      {KV_KEY_UP, {}, 0},           {KV_KEY_DELETE, {}, 0},       {KV_KEY_LSHIFT, Shift(), 0},
      {0, {}, 0},                   {255, {}, 0},                 {-3, {}, 0},
  };
  for (const TranslationCase& c : cases)
    EXPECT_EQ(TranslateScanCode(c.scanCode, c.modifiers), c.expected) << "scan code " << c.scanCode;
}

// Text that came with a key press is remembered for that key and Shift state and goes before the
// key map: once Shift+2 has typed a quotation mark, plain 2 still gives 2.
TEST_F(KeyTranslation, WhatAKeyTypedWinsUntilTheLayoutChanges) {
  // A Russian layout: Shift+2 types a quotation mark, the Q key types й.
  kv::platform::seams::PushKeyPress(Window(), "2", true, "\"");
  kv::platform::seams::PushKeyPress(Window(), "Q", false, "й");
  // With no text there is nothing to remember, so E keeps its answer from the key map.
  kv::platform::seams::PushKeyPress(Window(), "E", false, nullptr);  // a dead key: no text
  kvtest::PumpMessages();
  EXPECT_EQ(TranslateScanCode(KV_KEY_2, Shift()), L'"');
  EXPECT_EQ(TranslateScanCode(KV_KEY_2, {}), L'2');
  EXPECT_EQ(TranslateScanCode(KV_KEY_Q, {}), L'й');
  EXPECT_EQ(TranslateScanCode(KV_KEY_E, {}), L'e');

  const kv::platform::KeyboardLayout before = kv::platform::CurrentKeyboardLayout();
  // The change drops the remembered texts, so both keys answer from the key map again, and the
  // layout no longer compares equal to the one taken before.
  kv::platform::seams::PushKeymapChange();
  kvtest::PumpMessages();
  EXPECT_NE(kv::platform::CurrentKeyboardLayout(), before);
  EXPECT_EQ(TranslateScanCode(KV_KEY_2, Shift()), L'@');
  EXPECT_EQ(TranslateScanCode(KV_KEY_Q, {}), L'q');
}

TEST_F(KeyTranslation, HeldModifierKeysCount) {
  EXPECT_FALSE(kv::platform::CurrentKeyModifiers().shift);
  // Right Shift and left Control each set their general flag, and left Control alone must not
  // count as AltGr.
  kv::platform::seams::HoldKeyNamed("Right Shift", true);
  kv::platform::seams::HoldScanCode(KV_KEY_LCONTROL, true);
  const KeyModifiers m = kv::platform::CurrentKeyModifiers();
  EXPECT_TRUE(m.shift);
  EXPECT_TRUE(m.control);
  EXPECT_FALSE(m.altGr);
}

}  // namespace
