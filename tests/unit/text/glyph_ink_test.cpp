// Glyphs are filled only where their cells are inked: the ink of each cell, and
// that text shows the same pixels as its whole cells drawn as sprites.
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "graphics/scene.h"
#include "text_fixture.h"

namespace {

using texttest::seams::ReadBackBuffer;

constexpr int kSheet = 256, kCell = 16;
constexpr int kWidth = 400, kHeight = 200;
constexpr uint32_t kBackground = 0x000040;
constexpr uint32_t kInk = 0xFFFFFFFF, kClear = 0x00FFFFFF;  // white: opaque / transparent

// 'A': one texel at (3, 5) of its cell; 'B': its cell's four corners; 'C' nothing but
// transparent white; 'D' a stroke of partial alpha; the last cell a texel in the
// sheet's bottom-right corner.
std::vector<uint32_t> SheetPixels() {
  std::vector<uint32_t> p(kSheet * kSheet, kClear);
  const auto put = [&p](int glyph, int x, int y, uint32_t argb) {
    p[static_cast<size_t>(((glyph / 16) * kCell + y) * kSheet + (glyph % 16) * kCell + x)] = argb;
  };
  put('A', 3, 5, kInk);
  for (int x : {0, kCell - 1})
    for (int y : {0, kCell - 1}) put('B', x, y, kInk);
  for (int i = 2; i < 12; ++i) put('D', i, i + 2, static_cast<uint32_t>(0x18 * (i - 1)) << 24 | 0xFFFFFF);
  put(255, kCell - 1, kCell - 1, kInk);
  return p;
}

class GlyphInk : public ::testing::Test {
 protected:
  void SetUp() override {
    IniEngine(nullptr, nullptr, 0, L"ink", kWidth, kHeight, false, 0xFF000000 | kBackground);
    std::array<int, 256> widths{};
    widths.fill(12);
    restest::WriteFile(kvtest::TestDir() / "glyphs.tga",
                       restest::MakeTga(kSheet, kSheet, SheetPixels()));
    restest::WriteFile(kvtest::TestDir() / "glyphs.dat", texttest::Metrics(widths));
  }
  static void Ini(int cell) {
    ::TextIni(const_cast<wchar_t*>(L"glyphs.tga"), const_cast<wchar_t*>(L"glyphs.dat"), cell);
    ASSERT_NE(kv::g_font.sheet, nullptr);
  }
};

auto Edges(const kv::Rect& r) { return std::make_tuple(r.left, r.top, r.right, r.bottom); }

// The ink is the box of the inked texels; drawn at any scale but 1 it grows by the
// texel that filtering reaches, within the cell.
TEST_F(GlyphInk, InkIsTheInkedTexelsAndAtOtherScalesOneMoreWithinTheCell) {
  Ini(kCell);
  const auto cell = [](int g, int l, int t, int r, int b) {
    const int x = (g % 16) * kCell, y = (g / 16) * kCell;
    return std::make_tuple(x + l, y + t, x + r, y + b);
  };
  struct Case {
    int glyph;
    std::tuple<int, int, int, int> ink, scaled;
  };
  const Case cases[] = {
      {'A', cell('A', 3, 5, 4, 6), cell('A', 2, 4, 5, 7)},
      {'B', cell('B', 0, 0, kCell, kCell), cell('B', 0, 0, kCell, kCell)},
      {'D', cell('D', 2, 4, 12, 14), cell('D', 1, 3, 13, 15)},
      {255, cell(255, kCell - 1, kCell - 1, kCell, kCell), cell(255, kCell - 2, kCell - 2, kCell, kCell)},
  };
  const auto visible = [](int glyph, float scale) {
    return Edges(kv::VisiblePart(glyph, kv::GlyphSource(glyph, kCell), scale));
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Edges(kv::g_font.ink[static_cast<size_t>(c.glyph)]), c.ink) << c.glyph;
    EXPECT_EQ(visible(c.glyph, 1.0f), c.ink) << c.glyph;
    for (float scale : {0.5f, 2.0f}) EXPECT_EQ(visible(c.glyph, scale), c.scaled) << c.glyph;
  }
  for (int blank : {int{'C'}, int{' '}, 0})
    for (float scale : {1.0f, 2.0f}) {
      const auto part = visible(blank, scale);
      EXPECT_LE(std::get<2>(part), std::get<0>(part)) << blank << " at " << scale;
    }
}

// TextIni takes no sheet smaller than its cells, but the measure never reads beyond
// the sheet it is given: cells that start beyond it have no ink, whatever the size.
TEST_F(GlyphInk, CellsBeyondTheSheetAreBlank) {
  struct Case {
    int cell, inked, right, below;  // a glyph holding 'A''s texel, one right of the
                                    // sheet, one below it
  };
  Ini(kCell);
  for (const Case& c : {Case{64, 16, 4, 64}, Case{1 << 30, 0, 1, 16}}) {
    kv::g_font.cellSize = c.cell;
    kv::MeasureGlyphInk();
    EXPECT_NE(Edges(kv::g_font.ink[static_cast<size_t>(c.inked)]), std::make_tuple(0, 0, 0, 0));
    for (int glyph : {c.right, c.below})
      EXPECT_EQ(Edges(kv::g_font.ink[static_cast<size_t>(glyph)]), std::make_tuple(0, 0, 0, 0))
          << c.cell << " " << glyph;
  }
}

// The box of every pixel a frame changed from the clear colour.
struct Box {
  int left = kWidth, top = kHeight, right = 0, bottom = 0;
};
Box Drawn(const std::vector<uint32_t>& frame) {
  Box box;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if ((frame[static_cast<size_t>(y * kWidth + x)] & 0xFFFFFF) == kBackground) continue;
      box = Box{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                std::max(box.bottom, y + 1)};
    }
  return box;
}

// The frame drawn from what `draw` queues.
template <typename Draw>
std::vector<uint32_t> FrameOf(const Draw& draw) {
  draw();
  Work();
  int w = 0, h = 0;
  return ReadBackBuffer(w, h);
}

// Exactly at scale 1. At other scales the software renderer's sampling depends on
// where a triangle starts, so that a glyph's edge may take a neighbouring texel:
// there each glyph's drawn box must stay within a pixel of its whole cell's.
TEST_F(GlyphInk, TextShowsTheSamePixelsAsItsWholeCells) {
  Ini(kCell);
  texttest::seams::KeepPresentedFrames(true);
  texttest::seams::RecordDraws(true);
  for (float scale : {1.0f, 0.5f, 2.5f}) {
    for (const wchar_t* text : {L"A", L"B", L"D", L"\xFF", L"ABDCA\xFF"}) {
      texttest::seams::RecordedDraws().clear();
      const std::vector<uint32_t> printed = FrameOf([scale, text] {
        Print(const_cast<wchar_t*>(text), 7, 9, scale, 0, 0xFFC08040);
      });
      // The same cells at the same places, as sprites.
      const std::vector<texttest::seams::RecordedDraw> glyphs = texttest::seams::RecordedDraws();
      ASSERT_FALSE(glyphs.empty());
      const std::vector<uint32_t> sprites = FrameOf([&glyphs, scale] {
        for (const auto& g : glyphs)
          DrawSpriteF(const_cast<wchar_t*>(L"glyphs.tga"), static_cast<int>(g.transform.dx),
                      static_cast<int>(g.transform.dy), g.source.left, g.source.top,
                      g.source.right, g.source.bottom, 0, 0, scale, 0xFFC08040);
      });
      if (scale == 1.0f) {
        EXPECT_TRUE(printed == sprites) << "scale 1, glyphs " << glyphs.size();
        continue;
      }
      const Box a = Drawn(printed), b = Drawn(sprites);
      EXPECT_LE(std::abs(a.left - b.left), 1) << scale << " glyphs " << glyphs.size();
      EXPECT_LE(std::abs(a.top - b.top), 1) << scale << " glyphs " << glyphs.size();
      EXPECT_LE(std::abs(a.right - b.right), 1) << scale << " glyphs " << glyphs.size();
      EXPECT_LE(std::abs(a.bottom - b.bottom), 1) << scale << " glyphs " << glyphs.size();
    }
  }
}

}  // namespace
