// The exported text calls: null names and texts are taken as empty.
#include "kivrel.h"
#include "text/font.h"
#include "text/text_queue.h"

// Passes the three exported calls on to namespace kv, turning null TextIni paths into empty
// strings and narrowing colours to 32 bits; a null Print text goes through unchanged, and Append
// queues nothing for it.
KIVREL_API void TextIni(wchar_t* image, wchar_t* metrics, int size) {
  kv::TextIni(image ? image : L"", metrics ? metrics : L"", size);
}

KIVREL_API void Print(wchar_t* text, int x, int y, float scale, int layer, unsigned long colour) {
  kv::QueueText(text, x, y, scale, layer, static_cast<uint32_t>(colour));
}

KIVREL_API void PrintDigit(double value, int digits, int x, int y, float scale, int layer,
                           unsigned long colour) {
  kv::PrintDigit(value, digits, x, y, scale, layer, static_cast<uint32_t>(colour));
}
