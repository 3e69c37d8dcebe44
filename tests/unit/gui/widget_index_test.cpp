// Searches by name at scale: loading a large file and drawing a deep tree cost a fixed
// number of name-search steps per widget, and names a program writes through the
// pointer it was handed take effect.
#include <cwchar>
#include <fstream>
#include <string>

#include "gui/gui_file.h"
#include "gui/gui_file_key.h"
#include "gui/widget.h"
#include "gui_fixture.h"

namespace {

using namespace guitest;
using WidgetIndexTest = GuiTest;

uint64_t Steps() { return kv::g_gui.index.steps; }

void LoadPlain(const std::wstring& plain) {
  std::u16string units = kv::ToCodeUnits(plain.data(), plain.size());
  kv::Scramble(units);
  std::ofstream("big.gui", std::ios::binary) << kv::CodeUnitsToUtf8(units);
  wchar_t path[] = L"big.gui";
  GuiIni(path);
}

TEST_F(WidgetIndexTest, AFileOfThousandsOfRecordsWithLongFailingChainsLoadsInLinearSteps) {
  seams::CaptureMessageBoxes(true);
  // Chains of panels listed child first, each ending in a parent nobody has: every
  // record walks its chain up and fails. Then a flat panel full of buttons.
  constexpr int kChains = 64, kChainLength = 30;
  std::wstring file;
  for (int c = 0; c < kChains; ++c)
    for (int i = kChainLength - 1; i >= 0; --i) {
      const std::wstring chain = L"c" + std::to_wstring(c) + L"_";
      file += L"[2 " + chain + std::to_wstring(i) + L" " +
              (i ? chain + std::to_wstring(i - 1) : L"Missing") + L"]";
    }
  file += L"[2 Root 0]";
  const size_t buttons = kv::kMaxGuiRecords - kChains * kChainLength - 1;
  for (size_t i = 0; i < buttons; ++i) file += L"[1 b" + std::to_wstring(i) + L" Root]";
  const uint64_t before = Steps();
  LoadPlain(file);
  const uint64_t steps = Steps() - before;
  ASSERT_EQ(kv::g_gui.records.size(), kv::kMaxGuiRecords);
  EXPECT_EQ(seams::CapturedMessageBoxes().size(), static_cast<size_t>(kChains * kChainLength));
  ASSERT_EQ(kv::g_gui.topLevel.size(), 1u);
  EXPECT_EQ(kv::g_gui.topLevel[0]->children.size(), buttons);
  // Each record looks up at most its chain's records and widgets.
  EXPECT_LE(steps, 2u * kv::kMaxGuiDepth * kv::kMaxGuiRecords);
}

TEST_F(WidgetIndexTest, AFrameOfThousandsOfNestedWidgetsTakesLinearSteps) {
  constexpr int kWidgets = 4095;
  // Each inside the one before, all over the same screen rectangle, so the cursor
  // test goes all the way down. Buttons, so that captions are placed too.
  ASSERT_TRUE(Button(L"w0", nullptr, 10, 10));
  for (int i = 1; i < kWidgets; ++i)
    ASSERT_TRUE(Button((L"w" + std::to_wstring(i)).c_str(),
                       (L"w" + std::to_wstring(i - 1)).c_str(), 10, 10));
  uint64_t before = 0;
  kvtest::RunFrames(2, [&](int frame) {
    if (frame == 1) MoveCursor(20, 20);
    if (frame == 2) {  // the pictures are loaded and the cursor is in place
      seams::RecordDraws(true);
      before = Steps();
    }
  });
  const uint64_t steps = Steps() - before;
  EXPECT_EQ(DrawnSprites().size(), static_cast<size_t>(kWidgets));
  EXPECT_EQ(kv::g_gui.hovered, kv::FindWidget(L"w" + std::to_wstring(kWidgets - 1)));
  // The cursor test, the picture and the caption each look up a parent once.
  EXPECT_LE(steps, 4u * kWidgets);
}

TEST_F(WidgetIndexTest, ANameWrittenThroughTheHandedOutPointerTakesEffect) {
  ASSERT_TRUE(Panel(L"Panel", nullptr, 10, 20));
  ASSERT_TRUE(Panel(L"Child", L"Panel", 15, 25));
  wchar_t* name = gui_GetCharVariable(W(L"Panel"), FILD_NAME);
  ASSERT_NE(name, nullptr);

  std::wcscpy(name, L"Pan");  // shorter
  EXPECT_EQ(gui_GetDigitVariable(W(L"Pan"), FILD_X), 10);
  EXPECT_FALSE(gui_SetDigitVariable(W(L"Panel"), FILD_X, 1));
  EXPECT_EQ(gui_GetCharVariable(W(L"Panel"), FILD_NAME), nullptr);

  std::wcscpy(name, L"Board");  // the whole room
  EXPECT_TRUE(gui_SetDigitVariable(W(L"Board"), FILD_X, 11));
  EXPECT_FALSE(gui_SetDigitVariable(W(L"Pan"), FILD_X, 1));
  EXPECT_STREQ(gui_GetCharVariable(W(L"Board"), FILD_NAME), L"Board");

  // Set through the call, the name is cut to that room and found at once.
  ASSERT_TRUE(gui_SetCharVariable(W(L"Board"), FILD_NAME, W(L"Panel-and-more")));
  EXPECT_STREQ(name, L"Panel");
  EXPECT_EQ(gui_GetDigitVariable(W(L"Panel"), FILD_X), 11);
  // The child's parent name finds its parent again: drawn relative to it.
  seams::RecordDraws(true);
  kvtest::RunFrames(1);
  const auto drawn = DrawnSprites();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].x, 11 + 5);
}

TEST_F(WidgetIndexTest, ATextWrittenThroughTheHandedOutPointerIsTheWidgetsText) {
  ASSERT_TRUE(gui_CreateWidget(5, W(L"E"), nullptr, 100, 100, nullptr, W(L"field.tga"),
                               nullptr, nullptr));
  wchar_t* text = gui_GetCharVariable(W(L"E"), FILD_TEXT);
  ASSERT_NE(text, nullptr);
  std::wcscpy(text, L"hi");
  kvtest::RunFrames(4, [](int frame) {
    if (frame == 1) MoveCursor(110, 110);
    if (frame == 2) seams::HoldScanCode(KV_KEY_A, true);
  });
  seams::HoldScanCode(KV_KEY_A, false);
  EXPECT_STREQ(gui_GetCharVariable(W(L"E"), FILD_TEXT), L"hia");

  // Written up to its room (255 characters, then the zero), the text is all of it.
  const std::wstring full(255, L'x');
  std::wcscpy(text, full.c_str());
  EXPECT_EQ(std::wstring(gui_GetCharVariable(W(L"E"), FILD_TEXT)), full);
  EXPECT_EQ(kv::FindWidget(L"E")->text.str(), full);
}

}  // namespace
