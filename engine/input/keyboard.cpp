// Keys by scan code, read from the device at every call.
#include "input/input_state.h"
#include "kivrel.h"

namespace kv {

// Letters, digits, function keys, modifiers, the numeric pad's digits and minus, and
// the navigation keys; punctuation, the pad's other operators and Enter, Caps Lock,
// Print Screen, Page Up and Applications are never reported.
const int kReportedKeys[91] = {
    1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,
    17,  18,  19,  20,  21,  22,  23,  24,  25,  28,  29,  30,  31,  32,  33,  34,
    35,  36,  37,  38,  42,  43,  44,  45,  46,  47,  48,  49,  50,  54,  56,  57,
    59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,
    75,  76,  77,  79,  80,  81,  82,  87,  88,  100, 101, 102, 157, 179, 184, 197,
    199, 200, 203, 205, 207, 208, 209, 210, 211, 219, 220};

bool KeyCheck(int scanCode) {
  if (!ReadKeyboardDevice()) return false;
  if (scanCode < 0 || scanCode > 255) return false;
  return (g_input.keyboardState.keys[scanCode] & 0x80) != 0;
}

int KeysCheck() {
  if (!ReadKeyboardDevice()) return 0;
  for (int code : kReportedKeys)
    if (g_input.keyboardState.keys[code] & 0x80) return code;
  return 0;
}

}  // namespace kv

bool KeyCheck(int scanCode) { return kv::KeyCheck(scanCode); }
int KeysCheck() { return kv::KeysCheck(); }
