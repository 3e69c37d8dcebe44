// Typing into an edit field through the key translation, and what it shows.
#include <string>
#include <vector>

#include "gui/widget.h"
#include "gui_fixture.h"
#include "text/font.h"
#include "text/text_queue.h"
#include "unit/text/text_fixture.h"

namespace {

using namespace guitest;
using EditField = GuiTest;

// Kind 5 is the edit field. The caption is passed so that a test can show it is dropped. The
// reference is good as long as the widget stays in the tree.
kv::Widget& MakeEdit() {
  gui_CreateWidget(5, W(L"E"), nullptr, 100, 50, W(L"ignored"), W(L"field.tga"), nullptr,
                   nullptr);
  return *kv::FindWidget(L"E");
}

TEST_F(EditField, TypingAppendsTheLayoutsCharactersUpToThirtyOne) {
  const std::wstring x30(30, L'x'), x31(31, L'x');
  struct Case {
    std::wstring start;
    std::vector<int> keys;
    bool shift;
    std::wstring typed;
  };
  // Thirty characters leave room for one more, so of A and B just the "a" is added, and 31 take
  // nothing. Enter adds a carriage return, while shift and F1 alone add no character. With the
  // marker in front, typing replaces the whole text, the "x" after it included.
  const Case cases[] = {
      {L"", {KV_KEY_A, KV_KEY_B, KV_KEY_C, KV_KEY_BACKSPACE}, false, L"ab"},
      {L"", {KV_KEY_ENTER}, false, L"\r"},
      {L"", {KV_KEY_LSHIFT}, true, L""},
      {L"", {KV_KEY_A}, true, L"A"},
      {L"", {KV_KEY_F1, KV_KEY_BACKSPACE}, false, L""},
      {L"\xC350x", {KV_KEY_A}, false, L"a"},  // the empty-text marker is replaced
      {L"\xC350", {KV_KEY_BACKSPACE}, false, L""},
      {x30, {KV_KEY_A, KV_KEY_B}, false, x30 + L"a"},
      {x31, {KV_KEY_A}, false, x31},
  };
  kv::Widget& edit = MakeEdit();
  EXPECT_EQ(edit.text.str(), L"");  // an edit starts empty whatever its record says
  for (const Case& c : cases) {
    // All cases use the same widget, so the text and the shift key are set anew for each. Shift is
    // read from the keyboard state, not passed to KeyInput, and would otherwise carry over.
    ASSERT_TRUE(gui_SetCharVariable(W(L"E"), FILD_TEXT, W(c.start.c_str())));
    seams::HoldScanCode(KV_KEY_LSHIFT, c.shift);
    for (int key : c.keys) edit.KeyInput(key);
    EXPECT_EQ(edit.text.str(), c.typed) << c.start << " + " << c.keys.size() << " keys";
  }
}

TEST_F(EditField, ContentIsQueuedUnlessEmptyOrMarkedEmptyAndTheDrawEventRunsEither) {
  std::array<int, 256> widths{};
  widths.fill(10);
  texttest::WriteFont(kvtest::TestDir() / "font.tga", kvtest::TestDir() / "font.dat", widths);
  TextIni(W(L"font.tga"), W(L"font.dat"), 32);
  ASSERT_TRUE(kv::g_font.initialised);
  kv::Widget& edit = MakeEdit();
  gui_RegEvent(W(L"E"), EV_DRAW, Note<1, EV_DRAW>);
  struct Case {
    const wchar_t* text;
    bool queued;
  };
  const Case cases[] = {{L"ab", true}, {L"", false}, {L"\xC350x", false}};
  for (const Case& c : cases) {
    // Requests and notes pile up across DrawSelf calls, so both are emptied to count one call at a
    // time.
    kv::g_textQueue.requests.clear();
    g_noted.clear();
    ASSERT_TRUE(gui_SetCharVariable(W(L"E"), FILD_TEXT, W(c.text)));
    edit.DrawSelf();
    ASSERT_EQ(kv::g_textQueue.requests.size(), c.queued ? 1u : 0u) << c.text;
    if (c.queued) {
      // The text starts 10 right of and 6 below the field's corner at (100, 50).
      EXPECT_EQ(kv::g_textQueue.requests[0].x, 110);
      EXPECT_EQ(kv::g_textQueue.requests[0].y, 56);
    }
    EXPECT_EQ(g_noted.size(), 1u) << c.text;
  }
}

}  // namespace
