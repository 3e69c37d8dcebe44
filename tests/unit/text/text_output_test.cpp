// Queueing, PrintDigit's number text and the text pass's layout.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "graphics/scene.h"
#include "text/text_lifecycle.h"
#include "text_fixture.h"

namespace {

using texttest::DrawnGlyphs;
using texttest::Glyph;
using texttest::TextTest;
namespace seams = kv::platform::seams;

wchar_t* W(const wchar_t* text) { return const_cast<wchar_t*>(text); }

TEST(DigitText, FormattedWithSevenDecimalsThenCut) {
  struct Case {
    double value;
    int digits;
    const wchar_t* text;
  };
  const Case cases[] = {
      {3.14159, 2, L"3.14"},      {2.5, 0, L"2"},         {-0.5, 0, L"-0"},
      {1.0, 9, L"1.000000"},      {0.99999999, 3, L"1.000"}, {2.999, -4, L"2"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(kv::DigitText(c.value, c.digits), c.text) << c.value << " " << c.digits;
  // The widest number there is: 309 digits before the point.
  const std::wstring widest = kv::DigitText(-DBL_MAX, 6);
  EXPECT_EQ(widest.size(), 1u + 309u + 7u);
  EXPECT_EQ(widest.substr(0, 6), L"-17976");
}

TEST_F(TextTest, PrintLaysOutOneLine) {
  struct Case {
    const wchar_t* text;
    float scale;
    std::vector<Glyph> drawn;
  };
  const Case cases[] = {
      // 'A' is narrow: 2 more pixels; 'W' is not.
      {L"AB", 1.0f, {{65, 10, 50}, {66, 22, 50}}},
      {L"WA", 1.0f, {{87, 10, 50}, {65, 40, 50}}},
      // Scaled text is drawn twice over; the 2 extra pixels are not scaled.
      {L"AB", 0.5f, {{65, 10, 50}, {66, 17, 50}, {65, 10, 50}, {66, 17, 50}}},
      // A line feed is just glyph 10.
      {L"A\nB", 1.0f, {{65, 10, 50}, {10, 22, 50}, {66, 34, 50}}},
  };
  for (const Case& c : cases) {
    seams::RecordedDraws().clear();
    Print(W(c.text), 10, 50, c.scale, 0, 0xFFFF0000);
    kv::DrawTextLayer(0);
    EXPECT_EQ(DrawnGlyphs(kCell), c.drawn) << kv::ToUtf8(c.text) << " " << c.scale;
    EXPECT_TRUE(kv::g_textQueue.requests.empty());
  }
}

TEST_F(TextTest, WorldLayersAreShiftedByTheViewportWhenQueued) {
  SetViewport(100, 20);
  Print(W(L"A"), 150, 50, 1, 2, 0xFFFFFFFF);
  SetViewport(0, 0);
  kv::DrawTextLayer(1);
  kv::DrawTextLayer(2);
  EXPECT_EQ(DrawnGlyphs(kCell), (std::vector<Glyph>{{65, 50, 30}}));
  EXPECT_FALSE(kv::g_textQueue.requests.empty()) << "only the layer-0 pass empties the queue";
}

TEST_F(TextTest, GuiTextWrapsIntoItsBox) {
  struct Case {
    const char* what;
    const wchar_t* text;
    int clipHeight;
    std::vector<Glyph> drawn;
  };
  const Case cases[] = {
      {"the next word does not fit: the space is not drawn", L"WW WW", 1000,
       {{87, 5, 7}, {87, 35, 7}, {87, 5, 39}, {87, 35, 39}}},
      {"a word that fits stays on the line", L"A AA", 1000,
       {{65, 5, 7}, {32, 17, 7}, {65, 27, 7}, {65, 39, 7}}},
      {"a word wider than the box is broken", L"WWWWW", 1000,
       {{87, 5, 7}, {87, 35, 7}, {87, 65, 7}, {87, 95, 7}, {87, 5, 39}}},
      {"the second line just fits", L"WWWWW", 64,
       {{87, 5, 7}, {87, 35, 7}, {87, 65, 7}, {87, 95, 7}, {87, 5, 39}}},
      {"the second line would end below the box", L"WWWWW", 63,
       {{87, 5, 7}, {87, 35, 7}, {87, 65, 7}, {87, 95, 7}}},
      {"a break at the last space ends the text", L"WWW ", 1000,
       {{87, 5, 7}, {87, 35, 7}, {87, 65, 7}}},
  };
  for (const Case& c : cases) {
    seams::RecordedDraws().clear();
    kv::QueueGuiText(c.text, 5, 7, 100, c.clipHeight, 1.0f, 0xFFFFFFFF);
    kv::DrawTextLayer(0);
    EXPECT_EQ(DrawnGlyphs(kCell), c.drawn) << c.what;
  }
}

// Characters beyond 255 draw their code page cell, or '?' where it has none, with
// that cell's width ('?' is 10 wide, like every glyph but 'W' and space), also where
// a word is measured for wrapping, and the texts after them on the layer are drawn
// as well.
TEST_F(TextTest, EveryCharacterDrawsACell) {
  kv::g_font.widths[0xB8] = 30;  // ё as wide as 'W': the pen moves by its own width
  Print(W(L"AёB"), 0, 0, 1, 0, 0xFFFFFFFF);
  Print(W(L"№«»–—€Ё"), 0, 40, 1, 0, 0xFFFFFFFF);
  Print(W(L"\x100中A"), 0, 80, 1, 0, 0xFFFFFFFF);
  // 12 + 10 + 32 + 32 reaches 70: the word goes to the next line.
  kv::QueueGuiText(L"A ёё", 0, 120, 70, 100, 1, 0xFFFFFFFF);
  kv::DrawTextLayer(0);
  const std::vector<Glyph> expected = {
      {65, 0, 0},     {0xB8, 12, 0},   {66, 42, 0},
      {0xB9, 0, 40},  {0xAB, 12, 40},  {0xBB, 24, 40},  {0x96, 36, 40},
      {0x97, 48, 40}, {0x88, 60, 40},  {0xA8, 72, 40},
      {'?', 0, 80},   {'?', 12, 80},   {65, 24, 80},
      {65, 0, 120},   {0xB8, 0, 152},  {0xB8, 30, 152},
  };
  EXPECT_EQ(DrawnGlyphs(kCell), expected);
  EXPECT_TRUE(kv::g_textQueue.requests.empty());
  // A character beyond U+FFFF is one '?', also where wchar_t holds it as a surrogate
  // pair (Windows); a lone surrogate is a '?' of its own.
  seams::RecordedDraws().clear();
  Print(W(L"\U0001F600A"), 0, 0, 1, 0, 0xFFFFFFFF);
  const wchar_t lone[] = {static_cast<wchar_t>(0xD800), L'A', 0};
  Print(W(lone), 0, 40, 1, 0, 0xFFFFFFFF);
  kv::DrawTextLayer(0);
  EXPECT_EQ(DrawnGlyphs(kCell),
            (std::vector<Glyph>{{'?', 0, 0}, {65, 12, 0}, {'?', 0, 40}, {65, 12, 40}}));
}

TEST_F(TextTest, QueueIsBoundedAndTextsAreCut) {
  const std::wstring longText(1000, L'A');
  Print(W(longText.c_str()), 0, 0, 1, 0, 0xFFFFFFFF);
  ASSERT_EQ(kv::g_textQueue.requests.size(), 1u);
  EXPECT_EQ(std::wstring(kv::g_textQueue.chars.data() + kv::g_textQueue.requests[0].text),
            std::wstring(kv::kMaxTextLength, L'A'));
  Print(nullptr, 0, 0, 1, 0, 0xFFFFFFFF);
  kv::QueueGuiText(nullptr, 0, 0, 1, 1, 1, 0xFFFFFFFF);
  EXPECT_EQ(kv::g_textQueue.requests.size(), 1u);

  const size_t logged = kvtest::LogMessages().size();
  for (int i = 0; i < 1000000; ++i) Print(W(L"AB"), i, 0, 1, 3, 0xFFFFFFFF);
  EXPECT_EQ(kv::g_textQueue.requests.size(), kv::kMaxQueuedTexts);
  EXPECT_EQ(kvtest::LogMessages().size(), logged + 1);
}

// A frame the device cannot draw drops its texts; a drawn one shows them. Either way
// the next frame starts with an empty queue.
struct FrameCase {
  kv::platform::DeviceState state;
  size_t drawn;
};
void PrintTo(const FrameCase& c, std::ostream* os) { *os << (c.drawn ? "usable" : "lost"); }

class FrameTextTest : public TextTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTextTest, FrameLeavesAnEmptyQueue) {
  seams::ForceDeviceState(GetParam().state);
  int frames = 0;
  kvtest::RunFrames(1, [&frames](int) {
    ++frames;
    Print(W(L"AB"), 0, 0, 1, 0, 0xFFFFFFFF);
  });
  ASSERT_EQ(frames, 1);
  EXPECT_TRUE(kv::g_textQueue.requests.empty());
  EXPECT_EQ(DrawnGlyphs(kCell).size(), GetParam().drawn);
}

INSTANTIATE_TEST_SUITE_P(Device, FrameTextTest,
                         ::testing::Values(FrameCase{kv::platform::DeviceState::Lost, 0},
                                           FrameCase{kv::platform::DeviceState::Usable, 2}),
                         [](const auto& info) {
                           return info.param.drawn ? std::string("Usable") : std::string("Lost");
                         });

}  // namespace
