// The variable calls: which fields they read and change, and what they refuse.
#include <optional>
#include <string>

#include "gui/widget.h"
#include "gui_fixture.h"

namespace {

using namespace guitest;
using WidgetFields = GuiTest;

// Each value is written and read back at once. Flags come back as 0 or 1, so 7 and -1 both read 1,
// and colours keep all 32 bits through the signed int. Fields that hold no number refuse the write
// and read 0.
TEST_F(WidgetFields, NumberFields) {
  ASSERT_TRUE(Button(L"B", nullptr, 10, 20));
  struct Case {
    int field, value;
    bool stored;
    int read;
  };
  const Case cases[] = {
      {FILD_X, -7, true, -7},
      {FILD_Y, 9, true, 9},
      {FILD_WIDTH, 300, true, 300},
      {FILD_HEIGHT, 0, true, 0},
      {FILD_VISIBLE, 7, true, 1},
      {FILD_VISIBLE, 0, true, 0},
      {FILD_MOVABLE, -1, true, 1},
      {FILD_IMAGE_COLOR, static_cast<int>(0x80FF0000), true, static_cast<int>(0x80FF0000)},
      {FILD_TEXT_COLOR, static_cast<int>(0xFF000000), true, static_cast<int>(0xFF000000)},
      {9, 5, false, 0},
      {13, 5, false, 0},
      {FILD_NAME, 5, false, 0},
      {0, 5, false, 0},
  };
  for (const Case& c : cases) {
    const auto field = static_cast<WidgetFild>(c.field);
    EXPECT_EQ(gui_SetDigitVariable(W(L"B"), field, c.value), c.stored) << "field " << c.field;
    EXPECT_EQ(gui_GetDigitVariable(W(L"B"), field), c.read) << "field " << c.field;
  }
  EXPECT_FALSE(gui_SetDigitVariable(W(L"Nobody"), FILD_X, 1));
  // Names are case-sensitive, so "b" finds nothing. The 0 returned for that looks the same as a
  // stored 0.
  EXPECT_EQ(gui_GetDigitVariable(W(L"b"), FILD_X), 0);
}

TEST_F(WidgetFields, TextFieldsAreCutToTheirRoom) {
  ASSERT_TRUE(Button(L"B", nullptr, 10, 20));
  ASSERT_TRUE(gui_CreateWidget(2, W(L"P"), nullptr, 0, 0, W(L"caption"), W(L"panel.tga"),
                               nullptr, nullptr));
  // Longer than the 63 characters a button's text can hold, so the cut shows.
  const std::wstring long70(70, L'y');
  struct Case {
    const wchar_t* widget;
    int field;
    std::wstring text;
    bool stored;
    std::optional<std::wstring> read;  // none: no such text
  };
  // Except for a button's text, the room is the length of the string given at creation. "caption"
  // has 7 characters, so the new text is cut to "a longe", and "pressed.tga" has 11, which leaves
  // "longer-name". "field.tga" just fits the 9 of "hover.tga". A picture name that was null at
  // creation has no room at all, so the write is refused.
  const Case cases[] = {
      {L"B", FILD_TEXT, L"Hello", true, L"Hello"},
      {L"B", FILD_TEXT, long70, true, long70.substr(0, 63)},  // a button's room
      {L"P", FILD_TEXT, L"a longer caption", true, L"a longe"},     // its record's text
      {L"B", FILD_IMAGE2, L"field.tga", true, L"field.tga"},
      {L"B", FILD_IMAGE3, L"longer-name.tga", true, L"longer-name"},
      {L"P", FILD_IMAGE2, L"field.tga", false, std::nullopt},  // made without a second picture
      {L"B", FILD_X, L"5", false, std::nullopt},
      {L"B", 13, L"5", false, std::nullopt},
      {L"B", 18, L"5", false, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto field = static_cast<WidgetFild>(c.field);
    const std::wstring text = c.text;
    EXPECT_EQ(gui_SetCharVariable(W(c.widget), field, const_cast<wchar_t*>(text.c_str())),
              c.stored)
        << c.widget << " field " << c.field;
    const wchar_t* read = gui_GetCharVariable(W(c.widget), field);
    // A missing text reads as a null pointer, which is different from an empty string.
    if (c.read)
      EXPECT_STREQ(read, c.read->c_str()) << c.widget << " field " << c.field;
    else
      EXPECT_EQ(read, nullptr) << c.widget << " field " << c.field;
  }
}

TEST_F(WidgetFields, TextsHandedOutStayValidWhenTheFieldChanges) {
  ASSERT_TRUE(Button(L"B", nullptr, 10, 20));
  ASSERT_TRUE(gui_CreateWidget(6, W(L"Container"), nullptr, 0, 0, nullptr, nullptr, nullptr,
                               nullptr));
  // Both pointers are taken before the changes, as a program that keeps them would do. The text is
  // rewritten in place, so the old pointer must show the new content.
  const wchar_t* text = gui_GetCharVariable(W(L"B"), FILD_TEXT);
  const wchar_t* parent = gui_GetCharVariable(W(L"B"), FILD_PARENT);
  ASSERT_TRUE(gui_SetCharVariable(W(L"B"), FILD_TEXT, W(L"changed")));
  EXPECT_STREQ(text, L"changed");
  // Attaching gives the parent name the container's whole name, longer than "0".
  ASSERT_TRUE(gui_AttachWidget(W(L"Container"), W(L"B")));
  EXPECT_STREQ(gui_GetCharVariable(W(L"B"), FILD_PARENT), L"Container");
  EXPECT_NE(parent, nullptr);
  // The new parent name needs 9 characters where "0" had 1. The test does not fix which of the two
  // the old pointer shows, only that it can still be read up to its end.
  EXPECT_EQ(std::wstring(parent).size() <= 9, true);  // still readable, never freed
}

TEST_F(WidgetFields, AChangedPictureNameShowsAtOnce) {
  ASSERT_TRUE(Panel(L"P", nullptr, 0, 0));
  // "field.tga" is as long as "panel.tga", so the name fits its room uncut. One frame is then
  // enough to draw the new picture.
  ASSERT_TRUE(gui_SetCharVariable(W(L"P"), FILD_IMAGE1, W(L"field.tga")));
  seams::RecordDraws(true);
  kvtest::RunFrames(1);
  const auto drawn = DrawnSprites();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].texture, Texture(L"field.tga"));
}

TEST_F(WidgetFields, ANullNameMeansTheWidgetUnderTheCursor) {
  ASSERT_TRUE(Button(L"B", nullptr, 100, 100));
  // No frame has run yet, so no widget is hovered and a null name is refused.
  EXPECT_FALSE(gui_SetDigitVariable(nullptr, FILD_VISIBLE, 0));
  EXPECT_EQ(gui_GetCharVariable(nullptr, FILD_NAME), nullptr);
  // The move pushed in frame 1 is taken by frame 2, which makes B the hovered widget.
  kvtest::RunFrames(2, [](int frame) {
    if (frame == 1) MoveCursor(110, 110);
  });
  EXPECT_STREQ(gui_GetCharVariable(nullptr, FILD_NAME), L"B");
  EXPECT_TRUE(gui_SetDigitVariable(nullptr, FILD_VISIBLE, 0));
  // Read by name to prove that the call without a name changed B itself.
  EXPECT_EQ(gui_GetDigitVariable(W(L"B"), FILD_VISIBLE), 0);
  // Handlers are found by name only.
  gui_RegEvent(nullptr, EV_PRESS, Note<1, EV_PRESS>);
  // The handler for event n sits in slot n - 1. The slot stays empty although B is still the
  // hovered widget, unlike with the variable calls.
  EXPECT_EQ(kv::FindWidget(L"B")->handlers[EV_PRESS - 1], nullptr);
}

}  // namespace
