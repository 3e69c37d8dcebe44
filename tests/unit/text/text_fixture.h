// A font on disk and a started engine, with every glyph draw recorded.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "base/utf8.h"
#include "kivrel.h"
#include "platform/test_seams.h"
#include "support/test_env.h"
#include "text/font.h"
#include "text/text_queue.h"
#include "unit/resources/resource_files.h"

namespace texttest {

namespace seams = kv::platform::seams;

// Metrics bytes: 256 records, the first byte of each the width.
inline restest::Bytes Metrics(const std::array<int, 256>& widths) {
  restest::Bytes b;
  for (int w : widths) restest::Put16(b, static_cast<uint32_t>(w) & 0xFF);
  return b;
}

// An opaque white sheet, by default with room for cells of up to 32 pixels.
inline void WriteFont(const std::filesystem::path& sheet, const std::filesystem::path& metrics,
                      const std::array<int, 256>& widths, int side = 512) {
  restest::WriteFile(sheet, restest::MakeTga(side, side, std::vector<uint32_t>(
                                                             static_cast<size_t>(side * side),
                                                             0xFFFFFFFF)));
  restest::WriteFile(metrics, Metrics(widths));
}

// A glyph as drawn: its index from the source cell, its top-left corner.
struct Glyph {
  int glyph;
  float x, y;
  bool operator==(const Glyph&) const = default;
};

inline void PrintTo(const Glyph& g, std::ostream* os) {
  *os << "{" << g.glyph << ", " << g.x << ", " << g.y << "}";
}

inline std::vector<Glyph> DrawnGlyphs(int cellSize) {
  std::vector<Glyph> out;
  for (const seams::RecordedDraw& d : seams::RecordedDraws()) {
    if (d.kind != seams::RecordedDraw::Kind::Sprite || !d.hasSource) continue;
    out.push_back({d.source.top / cellSize * 16 + d.source.left / cellSize, d.transform.dx,
                   d.transform.dy});
  }
  return out;
}

// Cell 32: 'A' 10 wide (narrow, +2), 'W' 30 (wide), space 8, everything else 10.
class TextTest : public ::testing::Test {
 protected:
  static constexpr int kCell = 32;
  void SetUp() override {
    IniEngine(nullptr, nullptr, 0, L"text", 800, 600, false, 0xFF000000);
    widths_.fill(10);
    widths_['W'] = 30;
    widths_[' '] = 8;
    WriteFont(kvtest::TestDir() / "font.tga", kvtest::TestDir() / "font.dat", widths_);
    ::TextIni(const_cast<wchar_t*>(L"font.tga"), const_cast<wchar_t*>(L"font.dat"), kCell);
    ASSERT_TRUE(kv::g_font.initialised);
    ASSERT_NE(kv::g_font.sheet, nullptr);
    seams::RecordDraws(true);
  }
  std::array<int, 256> widths_{};
};

}  // namespace texttest
