#include "platform/native_answers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/clock.h"
#include "platform/native_window.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {

// A host that reads keys in a loop of its own without calling Work still sees them
// change: an answer this old is asked afresh even within one frame.
constexpr uint32_t kMaxAgeMs = 50;

template <typename Value>
struct Answer {
  uint64_t frame = 0;  // 0: never asked
  uint32_t askedAt = 0;
  bool ok = false;
  Value value{};
};

struct CursorPoint {
  int x = 0, y = 0;
};

struct WindowAnswers {
  Window* window = nullptr;
  Answer<CursorPoint> cursor;
  Answer<bool> focused;
  Answer<std::array<uint8_t, 256>> keys;
};

struct NativeAnswersState {
  uint64_t frame = 1;
  std::vector<WindowAnswers> windows;  // a host's windows, few
};

KV_STATE NativeAnswersState g_answers;

WindowAnswers& AnswersOf(Window* window) {
  for (WindowAnswers& w : g_answers.windows)
    if (w.window == window) return w;
  g_answers.windows.push_back(WindowAnswers{window, {}, {}, {}});
  return g_answers.windows.back();
}

// The answer of this frame, asked now when there is none (or it is too old).
template <typename Value, typename Ask>
const Answer<Value>& Current(Answer<Value>& answer, Ask ask) {
  const uint32_t now = TimeMs();
  if (answer.frame != g_answers.frame || now - answer.askedAt > kMaxAgeMs) {
    answer.value = Value{};
    answer.ok = ask(answer.value);
    answer.frame = g_answers.frame;
    answer.askedAt = now;
  }
  return answer;
}

}  // namespace

void StartNativeFrame() { ++g_answers.frame; }

bool FrameCursorPosition(Window* window, int& x, int& y) {
  if (!IsForeign(window)) return NativeCursorPosition(window, x, y);
  const auto& answer = Current(AnswersOf(window).cursor, [&](CursorPoint& p) {
    return NativeCursorPosition(window, p.x, p.y);
  });
  if (!answer.ok) return false;
  x = answer.value.x;
  y = answer.value.y;
  return true;
}

bool FrameWindowFocused(Window* window, bool& focused) {
  if (!IsForeign(window)) return NativeWindowFocused(window, focused);
  const auto& answer =
      Current(AnswersOf(window).focused, [&](bool& f) { return NativeWindowFocused(window, f); });
  if (!answer.ok) return false;
  focused = answer.value;
  return true;
}

bool FrameKeysHeld(Window* window, uint8_t (&keys)[256]) {
  if (!IsForeign(window)) return NativeKeysHeld(window, keys);
  const auto& answer = Current(AnswersOf(window).keys, [&](std::array<uint8_t, 256>& held) {
    uint8_t read[256] = {};
    const bool ok = NativeKeysHeld(window, read);
    std::copy(std::begin(read), std::end(read), held.begin());
    return ok;
  });
  if (!answer.ok) return false;
  for (int code = 0; code < 256; ++code) keys[code] |= answer.value[code];
  return true;
}

}  // namespace kv::platform
