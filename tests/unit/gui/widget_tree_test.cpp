// Creating, deleting and attaching widgets by name, and where they are drawn.
#include <utility>
#include <vector>

#include "gui/widget.h"
#include "gui_fixture.h"

namespace {

using namespace guitest;
using WidgetTree = GuiTest;

int Stored(const wchar_t* name, WidgetFild field) { return gui_GetDigitVariable(W(name), field); }

// The panel P at (100, 50), its button B at (110, 60), B's panel C at stored (5, 5).
void BuildTree() {
  ASSERT_TRUE(Panel(L"P", nullptr, 100, 50));
  ASSERT_TRUE(Button(L"B", L"P", 110, 60));
  ASSERT_TRUE(Panel(L"C", L"B", 15, 15));
}

TEST_F(WidgetTree, ChildrenAreStoredRelativeToTheirParentAndDrawnOneLevelDeep) {
  BuildTree();
  EXPECT_EQ(Stored(L"B", FILD_X), 10);
  EXPECT_EQ(Stored(L"B", FILD_Y), 10);
  EXPECT_EQ(Stored(L"B", FILD_WIDTH), 40);  // as large as its first picture
  EXPECT_EQ(Stored(L"B", FILD_HEIGHT), 20);
  EXPECT_EQ(Stored(L"C", FILD_X), 5);

  seams::RecordDraws(true);
  kvtest::RunFrames(1);
  std::vector<std::pair<float, float>> at;
  for (const Drawn& d : DrawnSprites()) at.emplace_back(d.x, d.y);
  // The grandchild adds its parent's stored position and nothing of P's.
  EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{100, 50}, {110, 60}, {15, 15}}));
  const auto drawn = DrawnSprites();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[1].texture, Texture(L"normal.tga"));
  EXPECT_EQ(drawn[1].scaleX, 1.0f);
}

TEST_F(WidgetTree, PicturesStretchOverTheRectangleAndInvisibleBranchesAreSkipped) {
  BuildTree();
  ASSERT_TRUE(Panel(L"Q", nullptr, 0, 0));
  ASSERT_TRUE(gui_SetDigitVariable(W(L"Q"), FILD_WIDTH, 400));
  ASSERT_TRUE(gui_SetDigitVariable(W(L"Q"), FILD_HEIGHT, 50));
  ASSERT_TRUE(gui_SetDigitVariable(W(L"Q"), FILD_IMAGE_COLOR, 0x80FF0000));
  ASSERT_TRUE(gui_SetDigitVariable(W(L"P"), FILD_VISIBLE, 0));
  seams::RecordDraws(true);
  kvtest::RunFrames(1);
  const auto& draws = seams::RecordedDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].transform.m11, 2.0f);
  EXPECT_EQ(draws[0].transform.m22, 0.5f);
  EXPECT_EQ(draws[0].colour, 0x80FF0000u);
}

TEST_F(WidgetTree, APictureRecordWithoutASizeScalesByItsTexture) {
  ASSERT_TRUE(Panel(L"P", nullptr, 0, 0));
  kv::GetImage(L"panel.tga")->width = 0;
  seams::RecordDraws(true);
  kvtest::RunFrames(1);
  const auto drawn = DrawnSprites();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].scaleX, 1.0f);
}

TEST_F(WidgetTree, NullNamesAndUnknownParentsAreRefusedWithoutChange) {
  BuildTree();
  EXPECT_FALSE(gui_CreateWidget(2, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(Panel(L"X", L"Nobody", 0, 0));
  EXPECT_FALSE(Panel(L"X", L"p", 0, 0));  // names are case-sensitive
  EXPECT_FALSE(gui_DeleteWidget(nullptr, true));
  EXPECT_FALSE(gui_DeleteWidget(W(L"X"), true));
  EXPECT_FALSE(gui_AttachWidget(nullptr, W(L"B")));
  EXPECT_FALSE(gui_AttachWidget(W(L"P"), nullptr));
  EXPECT_EQ(kv::g_gui.topLevel.size(), 1u);
  EXPECT_EQ(kv::FindWidget(L"X"), nullptr);

  // The parent "0" and a null parent both mean the top level.
  EXPECT_TRUE(Panel(L"T1", L"0", 7, 8));
  EXPECT_TRUE(Panel(L"T2", nullptr, 7, 8));
  EXPECT_EQ(kv::g_gui.topLevel.size(), 3u);
  EXPECT_EQ(Stored(L"T1", FILD_X), 7);
  // A widget without a picture is as large as the default picture, and draws it.
  EXPECT_TRUE(gui_CreateWidget(3, W(L"I"), nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(Stored(L"I", FILD_WIDTH), kv::kDefaultImageSide);
}

TEST_F(WidgetTree, DeletingAChildWithoutDestroyMovesItToTheTopLevelInPlace) {
  BuildTree();
  ASSERT_TRUE(gui_DeleteWidget(W(L"B"), false));
  ASSERT_EQ(kv::g_gui.topLevel.size(), 2u);
  EXPECT_EQ(kv::g_gui.topLevel[1].get(), kv::FindWidget(L"B"));
  EXPECT_TRUE(kv::FindWidget(L"P")->children.empty());
  EXPECT_EQ(Stored(L"B", FILD_X), 110);
  EXPECT_EQ(Stored(L"B", FILD_Y), 60);
  EXPECT_STREQ(gui_GetCharVariable(W(L"B"), FILD_PARENT), L"0");
  EXPECT_NE(kv::FindWidget(L"C"), nullptr);  // its children go with it

  // A top-level widget is destroyed whatever the flag says.
  ASSERT_TRUE(gui_DeleteWidget(W(L"B"), false));
  EXPECT_EQ(kv::FindWidget(L"B"), nullptr);
  EXPECT_EQ(kv::FindWidget(L"C"), nullptr);
  ASSERT_TRUE(gui_DeleteWidget(W(L"P"), true));
  EXPECT_TRUE(kv::g_gui.topLevel.empty());
}

TEST_F(WidgetTree, AWidgetWhoseParentNameDoesNotHoldItIsNotDeleted) {
  BuildTree();
  ASSERT_TRUE(gui_SetCharVariable(W(L"C"), FILD_PARENT, W(L"P")));  // C stays in B's list
  EXPECT_FALSE(gui_DeleteWidget(W(L"C"), true));
  EXPECT_NE(kv::FindWidget(L"C"), nullptr);
}

TEST_F(WidgetTree, AttachingMovesAWidgetIntoAContainerKeepingItsPlaceOnScreen) {
  BuildTree();
  ASSERT_TRUE(gui_CreateWidget(6, W(L"K"), nullptr, 300, 200, nullptr, W(L"panel.tga"),
                               nullptr, nullptr));
  ASSERT_TRUE(Panel(L"Q", nullptr, 0, 0));

  struct Case {
    const wchar_t *container, *widget;
    bool result;
  };
  const Case cases[] = {
      {L"Q", L"B", false},        // a panel is no container
      {L"Nobody", L"B", false},   // no such container
      {L"K", L"Nobody", false},   // no such widget
      {L"K", L"K", false},        // a container never holds itself
      {L"K", L"B", true},
      {L"K", L"B", true},         // already there: nothing changes
  };
  for (const Case& c : cases)
    EXPECT_EQ(gui_AttachWidget(W(c.container), W(c.widget)), c.result)
        << c.container << " " << c.widget;

  const kv::Widget* k = kv::FindWidget(L"K");
  ASSERT_EQ(k->children.size(), 1u);
  EXPECT_EQ(k->children[0].get(), kv::FindWidget(L"B"));
  EXPECT_TRUE(kv::FindWidget(L"P")->children.empty());
  EXPECT_EQ(Stored(L"B", FILD_X), 110 - 300);
  EXPECT_EQ(Stored(L"B", FILD_Y), 60 - 200);
  EXPECT_STREQ(gui_GetCharVariable(W(L"B"), FILD_PARENT), L"K");
  EXPECT_EQ(kv::FindWidget(L"B")->children.size(), 1u);  // C came along

  // A container inside the widget would end up owning itself.
  ASSERT_TRUE(gui_CreateWidget(6, W(L"Inner"), W(L"B"), 0, 0, nullptr, nullptr, nullptr,
                               nullptr));
  EXPECT_FALSE(gui_AttachWidget(W(L"Inner"), W(L"K")));
  EXPECT_EQ(kv::g_gui.topLevel.size(), 3u);
}

}  // namespace
