// The text queue: requests made during a frame, drawn by the text pass of their layer
// and emptied by the layer-0 pass or when the frame is dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// Longest text a request keeps; longer texts are cut.
constexpr size_t kMaxTextLength = 254;
// Requests kept while no render pass empties the queue; later ones are dropped.
constexpr size_t kMaxQueuedTexts = 16384;

struct TextRequest {
  int firstLine = 0;  // 0: one line, never wrapped; 1: wrapped into the clip box
  int x = 0, y = 0;
  int clipWidth = 0, clipHeight = 0;
  float scale = 1;
  uint32_t colour = 0xFFFFFFFF;
  size_t text = 0;  // offset of the zero-terminated text in TextQueue::chars
  int layer = 0;
};

struct TextQueue {
  std::vector<TextRequest> requests;
  // Every request's text, one after another, so a steady frame allocates nothing.
  std::vector<wchar_t> chars;
  bool overflowLogged = false;
};

extern TextQueue g_textQueue;

// Null texts queue nothing.
void QueueText(const wchar_t* text, int x, int y, float scale, int layer, uint32_t colour);
void QueueGuiText(const wchar_t* text, int x, int y, int clipWidth, int clipHeight, float scale,
                  uint32_t colour);
// The number text of PrintDigit: "%.7f" with the decimals cut, not rounded, to 0…6.
std::wstring DigitText(double value, int digits);
void PrintDigit(double value, int digits, int x, int y, float scale, int layer,
                uint32_t colour);

}  // namespace kv
