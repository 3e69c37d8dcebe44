// The GUI pass over real frames: hover, press, drag, drop and keys turned into widget
// events, the cursor test, and handlers that change the tree while the pass runs.
#include <functional>
#include <map>

#include "gui/gui_runtime.h"
#include "gui/widget.h"
#include "gui_fixture.h"

namespace {

using namespace guitest;
using GuiRuntime = GuiTest;

using Script = std::map<int, std::function<void()>>;
// Runs the frames; each frame's step runs in its callback, before that frame's GUI
// pass (mouse events it pushes reach the next frame).
void Play(int frames, const Script& script) {
  kvtest::RunFrames(frames, [&](int frame) {
    if (const auto step = script.find(frame); step != script.end()) step->second();
  });
}

// Moves to the first point, presses, moves to the second and the third, releases.
void PressAndDrag(int x0, int y0, int x1, int y1, int x2, int y2) {
  // Input pushed in one frame is taken by the next, so each step gets a frame of its own, and a
  // sixth, empty frame is needed to take the release pushed in frame 5.
  Play(6, {{1, [=] { MoveCursor(x0, y0); }},
           {2, [] { LeftButton(true); }},
           {3, [=] { MoveCursor(x1, y1); }},
           {4, [=] { MoveCursor(x2, y2); }},
           {5, [] { LeftButton(false); }}});
}

// Each look() reads what the frame before it drew, and input lands one frame after its push. The
// move pushed in frame 1 shows as the hover picture in frame 2, which the look in frame 3
// collects. The press follows one frame later, and the pressed picture stays through the release
// until the cursor is gone.
TEST_F(GuiRuntime, AButtonShowsHoverThenPressedAndOnlyLeavingRestoresItsPicture) {
  ASSERT_TRUE(Button(L"B", nullptr, 100, 100));
  NoteEvents<1>(L"B");
  seams::RecordDraws(true);
  std::vector<const kv::platform::Texture*> looks;
  // Takes the last recorded texture, or null when nothing was drawn, and empties the record so
  // that the next look sees just one frame.
  const auto look = [&] {
    auto& draws = seams::RecordedDraws();
    looks.push_back(draws.empty() ? nullptr : draws.back().texture);
    draws.clear();
  };
  Play(6, {{1, [&] { MoveCursor(110, 110); }},
          {2, [&] { look(); LeftButton(true); }},
          {3, [&] { look(); LeftButton(false); }},
          {4, [&] { look(); }},
          {5, [&] { look(); MoveCursor(300, 300); }},
          {6, [&] { look(); }}});
  // Frame 6 is the one that takes the move to (300, 300), and no later step is left to look at it.
  look();
  const std::vector<const kv::platform::Texture*> expected = {
      Texture(L"normal.tga"),  Texture(L"hover.tga"),   Texture(L"pressed.tga"),
      Texture(L"pressed.tga"), Texture(L"pressed.tga"), Texture(L"normal.tga")};
  EXPECT_EQ(looks, expected);
  // A click without movement presses only; the release raises nothing.
  EXPECT_EQ(g_noted, (std::vector<Noted>{{1, EV_ENTER}, {1, EV_PRESS}, {1, EV_LEAVE}}));
}

// A covers x 100 to 300 and y 100 to 200, B starts at (150, 120), so (160, 130) lies in both and
// A, created first, gets the event. Outside is a child of A placed beyond A's rectangle: at (410,
// 410) the search does not get past A, so A's leave is the last event.
TEST_F(GuiRuntime, TheFirstWidgetInTheListWinsTheCursorAndChildrenCountOnlyInsideTheirParent) {
  ASSERT_TRUE(Panel(L"A", nullptr, 100, 100));
  ASSERT_TRUE(Panel(L"B", nullptr, 150, 120));
  ASSERT_TRUE(Panel(L"Outside", L"A", 400, 400));
  NoteEvents<1>(L"A");
  NoteEvents<2>(L"B");
  NoteEvents<3>(L"Outside");
  Play(3, {{1, [] { MoveCursor(160, 130); }}, {2, [] { MoveCursor(410, 410); }}});
  EXPECT_EQ(g_noted, (std::vector<Noted>{{1, EV_ENTER}, {1, EV_LEAVE}}));
}

TEST_F(GuiRuntime, TheCursorTestExcludesTheEdgesAndInvisibleWidgets) {
  ASSERT_TRUE(Panel(L"A", nullptr, 100, 100));  // 200 × 100
  ASSERT_TRUE(Button(L"Child", L"A", 120, 120));
  ASSERT_TRUE(Panel(L"Hidden", nullptr, 500, 100));
  ASSERT_TRUE(gui_SetDigitVariable(W(L"Hidden"), FILD_VISIBLE, 0));
  struct Case {
    int x, y;
    const wchar_t* hit;
  };
  // A spans 100 to 300 across and 100 to 200 down. A point on an edge misses, one pixel further in
  // hits. (120, 130) is on Child's left edge and so falls through to A, and (550, 150) is well
  // inside Hidden, which is invisible.
  const Case cases[] = {
      {100, 150, nullptr}, {150, 100, nullptr}, {300, 150, nullptr}, {150, 200, nullptr},
      {101, 101, L"A"},    {299, 199, L"A"},    {130, 130, L"Child"}, {120, 130, L"A"},
      {550, 150, nullptr},
  };
  for (const Case& c : cases) {
    const kv::Widget* expected = c.hit ? kv::FindWidget(c.hit) : nullptr;
    EXPECT_EQ(kv::HitTest(c.x, c.y, kv::g_gui.topLevel), expected) << c.x << ", " << c.y;
  }
}

// The two moves with the button down are (2, 0) and (3, 1), which add up to (5, 1) and take the
// panel from (100, 100) to (105, 101). Each gives one drag event, and the release gives the drop.
TEST_F(GuiRuntime, DraggingAPanelMovesItEachFrameTheMouseMovesAndDropsItOnce) {
  ASSERT_TRUE(Panel(L"P", nullptr, 100, 100));
  NoteEvents<1>(L"P");
  PressAndDrag(150, 150, 152, 150, 155, 151);
  EXPECT_EQ(gui_GetDigitVariable(W(L"P"), FILD_X), 105);
  EXPECT_EQ(gui_GetDigitVariable(W(L"P"), FILD_Y), 101);
  EXPECT_EQ(g_noted, (std::vector<Noted>{{1, EV_ENTER}, {1, EV_PRESS}, {1, EV_DRAG},
                                         {1, EV_DRAG}, {1, EV_DROP}}));
}

// The button goes down at (10, 10), over no widget. The fourth frame takes the move onto B with
// the button still held, and that arrival alone raises enter and press. B is not movable, and no
// drag event is expected.
TEST_F(GuiRuntime, AButtonHeldDownElsewherePressesTheButtonTheCursorArrivesAt) {
  ASSERT_TRUE(Button(L"B", nullptr, 100, 100));
  ASSERT_TRUE(gui_SetDigitVariable(W(L"B"), FILD_MOVABLE, 0));
  NoteEvents<1>(L"B");
  Play(4, {{1, [] { MoveCursor(10, 10); }},
          {2, [] { LeftButton(true); }},
          {3, [] { MoveCursor(110, 110); }}});
  EXPECT_EQ(g_noted, (std::vector<Noted>{{1, EV_ENTER}, {1, EV_PRESS}}));
}

// The jump of 200 pixels from S to Q must not be added to Q's position. The frame of arrival
// raises a drag event but leaves Q at 300, and just the next move of 4 shifts it, to 304. Q gets
// no press event, as the press happened on S.
TEST_F(GuiRuntime, AWidgetADragReachesWithoutItsOwnPressFollowsFromWhereTheCursorArrived) {
  ASSERT_TRUE(gui_CreateWidget(4, W(L"S"), nullptr, 100, 100, nullptr, W(L"field.tga"),
                               nullptr, nullptr));
  ASSERT_TRUE(gui_SetDigitVariable(W(L"S"), FILD_MOVABLE, 0));
  ASSERT_TRUE(Panel(L"Q", nullptr, 300, 300));
  NoteEvents<2>(L"Q");
  PressAndDrag(110, 110, 310, 310, 314, 310);  // pressed on S, dragged onto Q
  EXPECT_EQ(gui_GetDigitVariable(W(L"Q"), FILD_X), 304);
  EXPECT_EQ(gui_GetDigitVariable(W(L"Q"), FILD_Y), 300);
  EXPECT_EQ(g_noted, (std::vector<Noted>{{2, EV_ENTER}, {2, EV_DRAG}, {2, EV_DRAG},
                                         {2, EV_DROP}}));
}

// A is already down when the cursor reaches the field, and stays down over more than one frame,
// yet gives a single letter. B, pressed after A is let go, shows that typing goes on.
TEST_F(GuiRuntime, AKeyHeldWhileTheCursorEntersAnEditIsTypedOnce) {
  ASSERT_TRUE(gui_CreateWidget(5, W(L"E"), nullptr, 100, 100, nullptr, W(L"field.tga"),
                               nullptr, nullptr));
  Play(7, {{1, [] { seams::HoldScanCode(KV_KEY_A, true); }},
          {2, [] { MoveCursor(110, 110); }},
          {5, [] { seams::HoldScanCode(KV_KEY_A, false); }},
          {6, [] { seams::HoldScanCode(KV_KEY_B, true); }}});
  EXPECT_STREQ(gui_GetCharVariable(W(L"E"), FILD_TEXT), L"ab");
}

// Handlers of the widget being drawn delete it and its parent.
bool g_deletedChild = false, g_deletedParent = false;
// Starts at a value the field never reads as, so a handler that did not run cannot pass for a
// result.
int g_visibleAfterDelete = -1;
// Runs as B's draw handler, in the middle of the pass. Both deletions come before the read, so the
// read shows whether B can still be found by name after them.
void DeleteSelfAndParent() {
  g_deletedChild = gui_DeleteWidget(W(L"B"), true);
  g_deletedParent = gui_DeleteWidget(W(L"P"), true);
  g_visibleAfterDelete = gui_GetDigitVariable(W(L"B"), FILD_VISIBLE);
  g_noted.push_back({1, EV_DRAW});
}

// The handler is registered in frame 3, where the press also arrives, so the press is noted before
// the draw. Frame 4 runs after the deletion: had B survived, a second draw event would be noted.
TEST_F(GuiRuntime, AHandlerDeletingItsOwnWidgetAndItsParentTakesEffectWhenThePassEnds) {
  ASSERT_TRUE(Panel(L"P", nullptr, 100, 100));
  ASSERT_TRUE(Button(L"B", L"P", 110, 110));
  NoteEvents<1>(L"B");
  Play(4, {{1, [] { MoveCursor(115, 115); }},
          {2, [] { LeftButton(true); }},
          {3, [] { gui_RegEvent(W(L"B"), EV_DRAW, DeleteSelfAndParent); }}});
  EXPECT_TRUE(g_deletedChild);
  EXPECT_TRUE(g_deletedParent);
  EXPECT_EQ(g_visibleAfterDelete, 1);  // still there until the pass ends
  EXPECT_TRUE(kv::g_gui.topLevel.empty());
  // The cursor is still over B's old place and the button was never released, so both must be
  // reset because the widget is gone. A hovered pointer left behind would refer to a widget no
  // longer in the tree.
  EXPECT_EQ(kv::g_gui.hovered, nullptr);
  EXPECT_FALSE(kv::g_gui.pressed);
  EXPECT_EQ(g_noted, (std::vector<Noted>{{1, EV_ENTER}, {1, EV_PRESS}, {1, EV_DRAW}}));
}

bool g_created = false;
bool g_setUpAtOnce = false;
// The draw event comes every frame, so the flag limits the work to the first. N is created at
// screen (120, 130) under P at (100, 100), which makes its stored x 20. The text "t" is no longer
// than the "x" it was created with, since a panel's text keeps that room.
void CreateAndSetUpOnce() {
  if (g_created) return;
  g_created = gui_CreateWidget(2, W(L"N"), W(L"P"), 120, 130, W(L"x"), W(L"field.tga"),
                               nullptr, nullptr);
  // The usual lines after creating a widget work in the same handler.
  g_setUpAtOnce = gui_SetDigitVariable(W(L"N"), FILD_Y, 40) &&
                  gui_SetCharVariable(W(L"N"), FILD_TEXT, W(L"t")) &&
                  gui_GetDigitVariable(W(L"N"), FILD_X) == 20;
  gui_RegEvent(W(L"N"), EV_DRAW, Note<2, EV_DRAW>);
}

TEST_F(GuiRuntime, AWidgetCreatedDuringThePassIsSetUpAtOnceAndJoinsTheTreeWhenItEnds) {
  ASSERT_TRUE(Panel(L"P", nullptr, 100, 100));
  gui_RegEvent(W(L"P"), EV_DRAW, CreateAndSetUpOnce);
  seams::RecordDraws(true);
  // The step of frame 2 runs between the two passes, so it sees what the first pass left. Emptying
  // the record there keeps the counts below to the second pass.
  Play(2, {{2, [] {
             // Not drawn in the pass that made it.
             EXPECT_EQ(DrawnSprites().size(), 1u);
             EXPECT_TRUE(g_noted.empty());
             seams::RecordedDraws().clear();
           }}});
  EXPECT_TRUE(g_created);
  EXPECT_TRUE(g_setUpAtOnce);
  EXPECT_STREQ(gui_GetCharVariable(W(L"N"), FILD_TEXT), L"t");
  EXPECT_EQ(g_noted, (std::vector<Noted>{{2, EV_DRAW}}));
  const auto drawn = DrawnSprites();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].texture, Texture(L"field.tga"));
  // P's position plus N's stored one: 100 + 20 across, and 100 + 40 down with the y set in the
  // handler.
  EXPECT_EQ(drawn[1].x, 120);
  EXPECT_EQ(drawn[1].y, 140);
}

// A handler makes a child and then deletes its parent: the child never joins a tree.
void CreateUnderADeletedParent() {
  if (g_created) return;
  g_created = Panel(L"N", L"P", 120, 130);
  EXPECT_TRUE(gui_DeleteWidget(W(L"P"), true));
}

TEST_F(GuiRuntime, AWidgetCreatedUnderAParentDeletedInTheSamePassIsDropped) {
  // The flag is shared with the test above and may still be true when both run in one process,
  // which would make the handler return at once.
  g_created = false;
  ASSERT_TRUE(Panel(L"P", nullptr, 100, 100));
  gui_RegEvent(W(L"P"), EV_DRAW, CreateUnderADeletedParent);
  Play(1, {});
  EXPECT_TRUE(g_created);
  EXPECT_TRUE(kv::g_gui.topLevel.empty());
  // A new widget that finds no parent must leave the pending list too, or it would linger there
  // after the pass.
  EXPECT_TRUE(kv::g_gui.pending.empty());
  EXPECT_EQ(kv::FindWidget(L"N"), nullptr);
}

}  // namespace
