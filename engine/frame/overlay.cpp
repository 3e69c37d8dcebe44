// The developer overlay: frame rate, statistics panel and the latest log line, queued
// as text and translucent bars on layer 0 so the normal render pass draws them last.
#include "frame/overlay_lifecycle.h"

#include <cstdint>

#include "base/global_order.h"
#include "base/log.h"
#include "base/saturated.h"
#include "graphics/lines.h"
#include "graphics/scene.h"
#include "kivrel.h"
#include "platform/clock.h"
#include "resources/registry.h"
#include "text/font.h"
#include "text/text_lifecycle.h"
#include "text/text_queue.h"

namespace kv {

struct OverlayCounter {
  uint32_t windowStart = 0;
  uint32_t elapsed = 0;
  int frames = 0;
  int rate = 0;
};

KV_STATE OverlayCounter g_overlayCounter;

void ConstructOverlayCounter() { g_overlayCounter = OverlayCounter{platform::TimeMs(), 0, 0, 0}; }

namespace {

constexpr uint32_t kBar = 0xAF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

// Rows and bars sit below a position the program chose: near the ends of the int
// range they stop at the end instead of wrapping to the other side of the screen.
int Below(int y, int offset) { return SaturatedSum(y, offset); }

// The overlay's text keeps one size whatever cell size the font was made with.
float Scale(float factor) { return factor / (static_cast<float>(g_font.cellSize) * 0.0625f); }

// Counted and queued like the program's own screen lines (nothing without a scene).
void Bar(int x1, int y, int x2, float width) { DrawLine(x1, y, x2, y, width, 0, kBar); }

void FrameRate() {
  OverlayCounter& c = g_overlayCounter;
  c.elapsed = platform::TimeMs() - c.windowStart;
  ++c.frames;
  // The count of a window of at least half a second, doubled, not divided by its
  // true length.
  if (c.elapsed >= 500) {
    c.rate = c.frames * 2;
    c.frames = 0;
    c.windowStart = platform::TimeMs();
  }
  PrintDigit(c.rate, 0, 10, 10, Scale(2), 0, c.rate >= 30 ? kGreen : kRed);
}

void MessageLine(int y) {
  const std::wstring& line = LastLogLine();
  if (line.empty()) return;
  Bar(0, Below(y, 10), 1000, 40.0f);
  QueueText(line.c_str(), 10, y, Scale(1), 0, kRed);
}

void Label(const wchar_t* text, int x, int y) { QueueText(text, x, y, Scale(1), 0, kWhite); }

void Figure(double value, int x, int y) { PrintDigit(value, 0, x, y, Scale(1), 0, kWhite); }

void Statistics(int p, bool messageLine) {
  Bar(0, Below(p, 160), 330, 350.0f);
  // The line figures leave out the overlay's own bars.
  const int own = 1 + (messageLine ? 1 : 0);
  Label(L"РЕСУРСЫ", 10, p);
  Label(L"БАЙТ", 200, p);
  Label(L"Изображений:", 10, Below(p, 25));
  Figure(ImageCount(), 150, Below(p, 25));
  Figure(static_cast<double>(ImageBytes()), 200, Below(p, 25));
  Label(L"Звуков:", 10, Below(p, 50));
  Figure(SoundCount(), 150, Below(p, 50));
  Figure(static_cast<double>(SoundBytes()), 200, Below(p, 50));
  Label(L"СПРАЙТЫ", 10, Below(p, 100));
  Label(L"Вызовы:", 10, Below(p, 120));
  Figure(g_scene.spriteCalls, 150, Below(p, 120));
  Label(L"Видимых:", 10, Below(p, 140));
  Figure(static_cast<double>(g_scene.sprites.size()), 150, Below(p, 140));
  Label(L"АНИМИРОВАННЫЕ СПРАЙТЫ", 10, Below(p, 170));
  Label(L"Создано:", 10, Below(p, 190));
  Figure(static_cast<double>(g_scene.animations.size()), 150, Below(p, 190));
  Label(L"Вызовы:", 10, Below(p, 210));
  Figure(g_scene.animationCalls, 150, Below(p, 210));
  Label(L"Видимых:", 10, Below(p, 230));
  Figure(g_scene.visibleAnimations, 150, Below(p, 230));
  Label(L"ЛИНИИ", 10, Below(p, 260));
  Label(L"Вызовы:", 10, Below(p, 280));
  Figure(static_cast<double>(g_scene.lineCalls) - own, 150, Below(p, 280));
  Label(L"Видимых:", 10, Below(p, 300));
  Figure(static_cast<double>(g_scene.lines.size()) - own, 150, Below(p, 300));
}

}  // namespace

}  // namespace kv

void DevelopHelp(bool showFrameRate, int statsY, int messageY) {
  // Without a font nothing shows, and the frame-rate window does not move either.
  if (!kv::TextInitialised()) return;
  if (showFrameRate) kv::FrameRate();
  if (messageY != 0) kv::MessageLine(messageY);
  if (statsY != 0) kv::Statistics(statsY, messageY != 0);
}
