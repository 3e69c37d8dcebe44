// Scan code to character. SDL 2 tells only the unshifted character of a key, so the
// characters keys really typed (the text event that follows each key press) are kept
// per key and modifier state and preferred; the key map and simple rules answer for
// keys not typed yet.
#include "platform/key_translation.h"

#include <SDL.h>

#include <array>
#include <cwchar>

#include "platform/input_devices.h"
#include "platform/scan_code_table.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {

constexpr int kModifierCombinations = 8;  // shift × caps lock × AltGr

struct TranslationState {
  KeyboardLayout layout = 0;
  std::array<char32_t, SDL_NUM_SCANCODES * kModifierCombinations> typed{};
  int pendingPress = -1;  // slot of the last key press, until its text arrives
};

KV_STATE TranslationState g_translation;

int Slot(SDL_Scancode key, bool shift, bool capsLock, bool altGr) {
  return key * kModifierCombinations + (shift ? 1 : 0) + (capsLock ? 2 : 0) + (altGr ? 4 : 0);
}

// The one code point of a UTF-8 text, or 0 when it holds none or several.
char32_t SingleCodePoint(const char* text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  char32_t cp = 0;
  int extra = 0;
  if (s[0] < 0x80) {
    cp = s[0];
  } else if ((s[0] & 0xE0) == 0xC0) {
    cp = s[0] & 0x1F;
    extra = 1;
  } else if ((s[0] & 0xF0) == 0xE0) {
    cp = s[0] & 0x0F;
    extra = 2;
  } else if ((s[0] & 0xF8) == 0xF0) {
    cp = s[0] & 0x07;
    extra = 3;
  } else {
    return 0;
  }
  for (int i = 1; i <= extra; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (s[i] & 0x3F);
  }
  return s[extra + 1] == 0 ? cp : 0;
}

bool IsAltGr(Uint16 mod) { return (mod & (KMOD_RALT | KMOD_MODE)) != 0; }

// Upper case of the letters of the scripts keyboard layouts commonly type.
char32_t ToUpper(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;                 // Latin-1
  if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && (c & 1) && c != 0x131)
    return c - 1;                                                          // Latin Extended-A
  if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !(c & 1)) return c - 1;
  if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;               // Greek
  if (c >= 0x430 && c <= 0x44F) return c - 32;                             // Cyrillic
  if (c >= 0x450 && c <= 0x45F) return c - 80;                             // Cyrillic ё, ї, ...
  if (c >= 0x490 && c <= 0x4BF && (c & 1)) return c - 1;                   // Cyrillic ґ, ...
  return c;
}

bool IsLetter(char32_t c) { return ToUpper(c) != c || (c >= U'A' && c <= U'Z'); }

// The US layout's shifted characters, for keys whose shifted form was never typed.
char32_t UsShifted(char32_t c) {
  static constexpr char kPlain[] = "1234567890-=[]\\;',./`";
  static constexpr char kShifted[] = "!@#$%^&*()_+{}|:\"<>?~";
  for (int i = 0; kPlain[i]; ++i)
    if (c == static_cast<unsigned char>(kPlain[i])) return static_cast<unsigned char>(kShifted[i]);
  return c;
}

char32_t KeypadCharacter(SDL_Scancode key, bool numLock) {
  switch (key) {
    case SDL_SCANCODE_KP_DIVIDE: return U'/';
    case SDL_SCANCODE_KP_MULTIPLY: return U'*';
    case SDL_SCANCODE_KP_MINUS: return U'-';
    case SDL_SCANCODE_KP_PLUS: return U'+';
    default: break;
  }
  if (!numLock) return 0;
  if (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_9)
    return U'1' + (key - SDL_SCANCODE_KP_1);
  if (key == SDL_SCANCODE_KP_0) return U'0';
  if (key == SDL_SCANCODE_KP_PERIOD) return U'.';
  return 0;
}

}  // namespace

void ObserveKeyTranslation(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYMAPCHANGED:
      ++g_translation.layout;
      g_translation.typed.fill(0);
      g_translation.pendingPress = -1;
      break;
    case SDL_KEYDOWN: {
      const Uint16 mod = event.key.keysym.mod;
      // Control and Alt combinations type no text; they must not wait for one.
      if ((mod & (KMOD_CTRL | KMOD_LALT)) && !IsAltGr(mod))
        g_translation.pendingPress = -1;
      else
        g_translation.pendingPress = Slot(event.key.keysym.scancode, (mod & KMOD_SHIFT) != 0,
                                          (mod & KMOD_CAPS) != 0, IsAltGr(mod));
      break;
    }
    case SDL_TEXTINPUT:
      if (g_translation.pendingPress >= 0) {
        const char32_t cp = SingleCodePoint(event.text.text);
        if (cp) g_translation.typed[g_translation.pendingPress] = cp;
      }
      g_translation.pendingPress = -1;
      break;
    default:
      g_translation.pendingPress = -1;
      break;
  }
}

KeyboardLayout CurrentKeyboardLayout() { return g_translation.layout; }

wchar_t TranslateScanCode(int scanCode, const KeyModifiers& modifiers) {
  const SDL_Scancode key = SdlScanCode(scanCode);
  if (key == SDL_SCANCODE_UNKNOWN) return 0;
  switch (key) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return L'\r';
    case SDL_SCANCODE_TAB: return L'\t';
    case SDL_SCANCODE_ESCAPE: return 0x1B;
    case SDL_SCANCODE_BACKSPACE: return 0x08;
    default: break;
  }
  const SDL_Keycode plain = SDL_GetKeyFromScancode(key);
  if (modifiers.control && !modifiers.altGr) {
    // Control with a letter types the letter's control character (Ctrl+A is U+0001).
    // A layout without Latin letters keeps them by key position.
    if (plain >= SDLK_a && plain <= SDLK_z) return static_cast<wchar_t>(plain - SDLK_a + 1);
    if (key >= SDL_SCANCODE_A && key <= SDL_SCANCODE_Z)
      return static_cast<wchar_t>(key - SDL_SCANCODE_A + 1);
    return 0;
  }
  // The keypad depends on Num Lock, which the typed characters do not record.
  if (key >= SDL_SCANCODE_KP_DIVIDE && key <= SDL_SCANCODE_KP_PERIOD)
    return static_cast<wchar_t>(KeypadCharacter(key, modifiers.numLock));
  if (const char32_t typed =
          g_translation.typed[Slot(key, modifiers.shift, modifiers.capsLock, modifiers.altGr)])
    // One code unit is all a key gives: a character beyond it (16-bit wchar_t) is
    // the replacement character rather than half of it.
    return typed > static_cast<char32_t>(WCHAR_MAX) ? wchar_t{0xFFFD} : static_cast<wchar_t>(typed);
  if (modifiers.altGr) return 0;  // the layout's third level is known only once typed
  if (plain & SDLK_SCANCODE_MASK) return 0;  // a key that types nothing
  const auto c = static_cast<char32_t>(plain);
  if (c < 0x20 || c == 0x7F) return 0;
  if (IsLetter(c)) return static_cast<wchar_t>(modifiers.shift != modifiers.capsLock ? ToUpper(c) : c);
  return static_cast<wchar_t>(modifiers.shift ? UsShifted(c) : c);
}

}  // namespace kv::platform
