#include "text/text_queue.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>
#include <system_error>

#include "base/global_order.h"
#include "base/log.h"
#include "graphics/scene.h"
#include "text/font.h"
#include "text/text_lifecycle.h"

namespace kv {

KV_STATE TextQueue g_textQueue;

namespace {

int Saturate(long long v) {
  return static_cast<int>(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v));
}

void Append(TextRequest request, const wchar_t* text) {
  TextQueue& q = g_textQueue;
  if (!text) return;
  if (q.requests.size() >= kMaxQueuedTexts) {
    // Nothing drew the queue for a long time (no render pass runs): keep memory bounded.
    if (!q.overflowLogged)
      Log(L"Очередь текста переполнена: тексты сверх " + std::to_wstring(kMaxQueuedTexts) +
          L" отброшены.");
    q.overflowLogged = true;
    return;
  }
  size_t length = 0;
  while (length < kMaxTextLength && text[length] != 0) ++length;
  request.text = q.chars.size();
  q.chars.insert(q.chars.end(), text, text + length);
  q.chars.push_back(0);
  q.requests.push_back(request);
}

}  // namespace

void QueueText(const wchar_t* text, int x, int y, float scale, int layer, uint32_t colour) {
  if (!g_font.initialised) return;
  TextRequest request;
  request.x = x;
  request.y = y;
  if (layer != 0) {
    request.x = Saturate(static_cast<long long>(x) - g_scene.viewportX);
    request.y = Saturate(static_cast<long long>(y) - g_scene.viewportY);
  }
  request.scale = scale;
  request.colour = colour;
  request.layer = layer;
  Append(request, text);
}

void QueueGuiText(const wchar_t* text, int x, int y, int clipWidth, int clipHeight, float scale,
                  uint32_t colour) {
  if (!g_font.initialised) return;
  TextRequest request;
  request.firstLine = 1;
  request.x = x;
  request.y = y;
  request.clipWidth = clipWidth;
  request.clipHeight = clipHeight;
  request.scale = scale;
  request.colour = colour;
  Append(request, text);
}

namespace {

// Room for the longest double with seven decimals.
constexpr size_t kDigitTextRoom = 400;

// Writes the text, zero-terminated, into `out` without allocating (PrintDigit runs
// every frame); returns its length. to_chars ignores the locale, so the point is
// always '.'.
size_t FormatDigits(double value, int digits, wchar_t (&out)[kDigitTextRoom]) {
  char buffer[kDigitTextRoom];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 7);
  const char* end = r.ec == std::errc() ? r.ptr : buffer;
  const char* point = std::find(static_cast<const char*>(buffer), end, '.');
  // Seven decimals always follow the point: cut them, never round.
  if (point != end) end = digits <= 0 ? point : point + 1 + (digits > 6 ? 6 : digits);
  const size_t length = static_cast<size_t>(end - buffer);
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<wchar_t>(buffer[i]);
  out[length] = 0;
  return length;
}

}  // namespace

std::wstring DigitText(double value, int digits) {
  wchar_t text[kDigitTextRoom];
  const size_t length = FormatDigits(value, digits, text);
  return std::wstring(text, length);
}

void PrintDigit(double value, int digits, int x, int y, float scale, int layer,
                uint32_t colour) {
  if (!g_font.initialised) return;
  wchar_t text[kDigitTextRoom];
  FormatDigits(value, digits, text);
  QueueText(text, x, y, scale, layer, colour);
}

bool TextInitialised() { return g_font.initialised; }

void ClearTextQueue() {
  g_textQueue.requests.clear();
  g_textQueue.chars.clear();
}

// The text batch is the platform's sprite batch, which follows the device itself;
// the sheet keeps its CPU copy across a reset.
void TextOnLostDevice() {}
void TextOnResetDevice() {}

void ConstructTextQueue() {}

void TeardownTextQueue() {
  g_textQueue = TextQueue{};
  if (g_font.sheet) platform::DestroyTexture(g_font.sheet);
  g_font = FontState{};
}

}  // namespace kv
