#include "text/text_queue.h"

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

std::wstring DigitText(double value, int digits) {
  // Room for the longest double with seven decimals; to_chars ignores the locale, so
  // the point is always '.'.
  char buffer[400];
  const std::to_chars_result r =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 7);
  if (r.ec != std::errc()) return std::wstring();
  std::wstring text(buffer, r.ptr);
  const size_t point = text.find(L'.');
  if (point != std::wstring::npos) {
    if (digits <= 0)
      text.resize(point);
    else
      text.resize(point + 1 + static_cast<size_t>(digits > 6 ? 6 : digits));
  }
  return text;
}

void PrintDigit(double value, int digits, int x, int y, float scale, int layer,
                uint32_t colour) {
  if (!g_font.initialised) return;
  QueueText(DigitText(value, digits).c_str(), x, y, scale, layer, colour);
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
