// The text pass: each queued text laid out glyph by glyph through the sprite batch.
#include <cmath>

#include "base/utf8.h"
#include "platform/graphics_device.h"
#include "text/font.h"
#include "text/text_lifecycle.h"
#include "text/text_queue.h"

namespace kv {

namespace {

// Products are taken as float, as the glyph scale is, and truncated where the layout
// says so. Positions stay in doubles so that no text can overflow an int.
double Advance(int width, float scale, double extra) {
  return std::trunc(static_cast<double>(static_cast<float>(width) * scale) + extra);
}

int WidthOf(wchar_t c) { return GlyphWidth(GlyphIndex(c)); }

class Layout {
 public:
  explicit Layout(const TextRequest& request) : r_(request) {}

  void Draw(const wchar_t* p) {
    const bool wraps = r_.firstLine != 0;
    while (*p != 0) {
      if (wraps && *p == L' ' && pen_ + WordWidth(p) >= r_.clipWidth) {
        // The space at the break is not drawn.
        if (!NextLine()) return;
        ++p;
        pen_ = 0;
        if (*p == 0) break;
      }
      const int g = GlyphIndex(*p);  // a surrogate pair is one character, drawn as '?'
      if (line_ >= r_.firstLine) DrawGlyph(g);
      p += CharacterUnits(p);
      const int w = GlyphWidth(g);
      pen_ += Advance(w, r_.scale, w < g_font.cellSize / 2 ? 2.0 : 0.0);
      if (wraps && pen_ >= r_.clipWidth) {
        if (!NextLine()) return;
        pen_ = 0;
      }
    }
  }

 private:
  // The space at p and the word after it, rescanned at every space.
  double WordWidth(const wchar_t* p) const {
    double word = Advance(WidthOf(*p), r_.scale, 2.0);
    for (p += CharacterUnits(p); *p != 0 && *p != L' '; p += CharacterUnits(p))
      word = Advance(WidthOf(*p), r_.scale, 2.0 + word);
    return word;
  }

  // False when the new line would end below the clip height.
  bool NextLine() {
    ++line_;
    const float linesAbove = static_cast<float>(line_ - r_.firstLine);
    lineOffset_ = std::trunc(linesAbove * static_cast<float>(g_font.cellSize) * r_.scale);
    return !(static_cast<float>(r_.clipHeight) <
             (linesAbove + 1) * static_cast<float>(g_font.cellSize) * r_.scale);
  }

  void DrawGlyph(int g) const {
    const Rect source = GlyphSource(g, g_font.cellSize);
    platform::SpriteSetTransform(platform::Transformation2D(
        r_.scale, 0, 0, 0, static_cast<float>(r_.x + pen_), static_cast<float>(r_.y + lineOffset_)));
    platform::SpriteDrawVisible(g_font.sheet, source, VisiblePart(g, source, r_.scale), r_.colour);
  }

  const TextRequest& r_;
  int line_ = 1;
  double pen_ = 0, lineOffset_ = 0;
};

}  // namespace

void DrawTextLayer(int layer) {
  TextQueue& q = g_textQueue;
  if (!q.requests.empty()) {
    platform::SpriteBegin();
    for (const TextRequest& request : q.requests) {
      if (request.layer != layer) continue;
      // Scaled text is drawn twice over, for the coverage it loses when shrunk.
      const int times = request.scale == 1.0f ? 1 : 2;
      for (int i = 0; i < times; ++i) Layout(request).Draw(q.chars.data() + request.text);
    }
    platform::SpriteEnd();
  }
  if (layer == 0) ClearTextQueue();
}

}  // namespace kv
