// GUI description files: the record parser, building the tree with parents listed
// anywhere, hierarchy errors, GuiIni's replacing of the tree, and hostile files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "gui/gui_file.h"
#include "gui/gui_file_key.h"
#include "gui/gui_state.h"
#include "kivrel.h"
#include "platform/test_seams.h"
#include "resources/registry.h"
#include "support/test_env.h"

namespace {

namespace seams = kv::platform::seams;

std::u16string Units(const std::wstring& text) { return kv::ToCodeUnits(text.data(), text.size()); }

// A GUI file as kvgui writes it: the text scrambled, in UTF-8.
void WriteGuiFile(const char* path, const std::u16string& plain) {
  std::u16string units = plain;
  kv::Scramble(units);
  std::ofstream(path, std::ios::binary) << kv::CodeUnitsToUtf8(units);
}

// kind|name|parent|x,y,width,height|visible|movable|text|picture;picture...
std::wstring Describe(const kv::WidgetRecord& r) {
  std::wstring images;
  for (size_t i = 0; i < r.imageNames.size(); ++i)
    images += (i ? L";" : L"") + r.imageNames[i].value_or(L"<none>");
  return std::to_wstring(r.kind) + L"|" + r.name + L"|" + r.parentName + L"|" +
         std::to_wstring(r.x) + L"," + std::to_wstring(r.y) + L"," + std::to_wstring(r.width) +
         L"," + std::to_wstring(r.height) + L"|" + (r.visible ? L"1" : L"0") + L"|" +
         (r.movable ? L"1" : L"0") + L"|" + r.text + L"|" + images;
}

// Names in list order, children in parentheses: "A(B,C),D".
std::wstring Render(const kv::WidgetList& list) {
  std::wstring out;
  for (const auto& w : list) {
    if (!out.empty()) out += L",";
    out += w->name.str();
    if (!w->children.empty()) out += L"(" + Render(w->children) + L")";
  }
  return out;
}

class GuiFileTest : public ::testing::Test {
 protected:
  void SetUp() override { seams::CaptureMessageBoxes(true); }

  static void Load(const std::wstring& plain) {
    WriteGuiFile("t.gui", Units(plain));
    wchar_t path[] = L"t.gui";
    GuiIni(path);
  }
  static size_t Boxes() { return seams::CapturedMessageBoxes().size(); }
};

TEST(GuiParser, RecordsAsWritten) {
  const struct {
    std::u16string text;
    std::vector<std::wstring> records;
  } cases[] = {
      {u"[1 Btn 0 10 20 30 40 1 0 Go a.png b.png c.png]",
       {L"1|Btn|0|10,20,30,40|1|0|Go|a.png;b.png;c.png"}},
      // Runs of spaces separate; text outside records is ignored; a short record does
      // not inherit the fields of the one before.
      {u"junk [  2   P  0 1 2 3 4 1 1 T p]\n\nmore[3 I P]",
       {L"2|P|0|1,2,3,4|1|1|T|p", L"3|I|P|0,0,0,0|0|0||"}},
      // A space before the "]" adds an empty field.
      {u"[1 B 0 0 0 1 1 1 0 t pic ]", {L"1|B|0|0,0,1,1|1|0|t|pic;"}},
      // "[" inside a record is ordinary; a record without "]" runs to the end.
      {u"[1 a[b 0][2 c 0 5 6", {L"1|a[b|0|0,0,0,0|0|0||", L"2|c|0|5,6,0,0|0|0||"}},
      // Only the space separates.
      {u"[1 a\tb 0\n1]", {L"1|a\tb|0\n1|0,0,0,0|0|0||"}},
      {u"[1 ABCDEFGHIJKLMNOPQRSTUVWXY 0]", {L"1|ABCDEFGHIJKLMNOPQRS|0|0,0,0,0|0|0||"}},
      // Integers: white space, sign, digits up to another character; saturating;
      // visible 2 is visible, a movable of letters is not.
      {u"[\t+7x n 0 -12abc 99999999999 -99999999999 +-3 2 yes]",
       {L"7|n|0|-12,2147483647,-2147483648,0|1|0||"}},
      {u"[] [ ]", {L"0|||0,0,0,0|0|0||", L"0|||0,0,0,0|0|0||"}},
      // Surrogate pairs are one character and are never cut in half.
      {u"[1 x\U0001F600 aaaaaaaaaaaaaaaaaa\U0001F600]",
       {L"1|x\U0001F600|aaaaaaaaaaaaaaaaaa|0,0,0,0|0|0||"}},
  };
  for (const auto& c : cases) {
    std::vector<std::wstring> got;
    for (const kv::WidgetRecord& r : kv::ParseGuiText(c.text).records) got.push_back(Describe(r));
    EXPECT_EQ(got, c.records) << std::wstring(c.text.begin(), c.text.end());
  }
}

TEST(GuiParser, LimitsOfRecordsAndPictures) {
  std::u16string records;
  for (size_t i = 0; i < kv::kMaxGuiRecords; ++i) records += u"[]";
  EXPECT_FALSE(kv::ParseGuiText(records).overLimits);
  const kv::ParsedGui tooMany = kv::ParseGuiText(records + u"[]");
  EXPECT_TRUE(tooMany.overLimits);
  EXPECT_EQ(tooMany.records.size(), kv::kMaxGuiRecords);

  std::u16string pictures = u"[1 b 0 0 0 1 1 1 0 t";
  for (size_t i = 0; i < kv::kMaxGuiPictures; ++i) pictures += u" p";
  EXPECT_FALSE(kv::ParseGuiText(pictures + u"]").overLimits);
  const kv::ParsedGui tooManyPictures = kv::ParseGuiText(pictures + u" p]");
  EXPECT_TRUE(tooManyPictures.overLimits);
  EXPECT_EQ(tooManyPictures.records.at(0).imageNames.size(), kv::kMaxGuiPictures);
}

TEST_F(GuiFileTest, ChildrenJoinTheirParentsWhereverTheParentIsListed) {
  const struct {
    const wchar_t* file;
    const wchar_t* tree;
  } cases[] = {
      {L"[2 P 0 0 0 9 9 1 0 x p]\n[1 C P]", L"P(C)"},
      // The parent is built ahead under its own parent, listed first; its record is
      // skipped later.
      {L"[2 Top 0][1 Child Mid][2 Mid Top][4 Late Top]", L"Top(Mid(Child),Late)"},
      // A top-level parent built ahead joins the top level when its child comes.
      {L"[1 Child P][2 Other 0][2 P 0]", L"P(Child),Other"},
      {L"[1 C B][2 B A][2 A 0]", L"A(B(C))"},
      {L"[2 A 0abc]", L"A"},
  };
  for (const auto& c : cases) {
    Load(c.file);
    EXPECT_EQ(Render(kv::g_gui.topLevel), c.tree) << c.file;
  }
  EXPECT_EQ(Boxes(), 0u);
  ASSERT_EQ(kv::g_gui.records.size(), 1u);  // the last file's
}

TEST_F(GuiFileTest, HierarchyErrorsShowOneBoxPerRecordAndNeverLoop) {
  using namespace std::string_literals;
  const struct {
    std::wstring file;
    std::wstring tree;
    size_t boxes;
  } cases[] = {
      {L"[2 P 0][1 C Pp][1 D P]", L"P(D)", 1},  // misspelt
      {L"[2 A A]", L"", 1},
      {L"[2 B C][2 C B][2 E 0]", L"E", 2},
      // A parent built ahead whose own parent is missing: the child cannot be placed.
      {L"[1 Child Mid][2 Mid Nowhere]", L"", 2},
      // The children of a skipped record are skipped, each with its box.
      {L"[2 P X][1 C P][1 D P]", L"", 3},
      // A parent that no name search finds takes no children and is built only once;
      // a widget's name ends at its first zero.
      {L"[1 C P\0x][1 D P\0x][2 P\0x 0]"s, L"P", 2},
  };
  for (const auto& c : cases) {
    const size_t before = Boxes();
    Load(c.file);
    EXPECT_EQ(Render(kv::g_gui.topLevel), c.tree) << c.file;
    EXPECT_EQ(Boxes() - before, c.boxes) << c.file;
  }
  for (const auto& box : seams::CapturedMessageBoxes()) {
    EXPECT_EQ(box.text, L"Ошибка иерархии GUI");
    EXPECT_EQ(box.caption, L"Kivrel::Gui");
  }
}

TEST_F(GuiFileTest, KindNineIsAPlainWidgetWithTheDefaultPicture) {
  Load(L"[9 W 0 1 2 3 4 2 no]");
  const kv::Widget* w = kv::FindWidget(L"W");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(typeid(*w), typeid(kv::Widget));
  EXPECT_TRUE(w->visible);
  EXPECT_FALSE(w->movable);
  ASSERT_EQ(w->imageNames.size(), 1u);
  EXPECT_EQ(w->imageNames[0]->text.str(), kv::kDefaultImageName);
}

TEST_F(GuiFileTest, GuiIniReplacesTheTreeAndStaysActive) {
  // Widgets a program made before the first GuiIni stay.
  kv::WidgetRecord made;
  made.name = L"Made";
  made.parentName = L"0";
  kv::g_gui.topLevel.push_back(kv::CreateWidgetFromRecord(made));
  Load(L"[2 P 0][1 C P]");
  EXPECT_EQ(Render(kv::g_gui.topLevel), L"Made,P(C)");
  EXPECT_TRUE(kv::g_gui.active);

  kv::g_gui.hovered = kv::FindWidget(L"C");
  GuiIni(nullptr);
  EXPECT_TRUE(kv::g_gui.topLevel.empty());
  EXPECT_TRUE(kv::g_gui.records.empty());
  EXPECT_EQ(kv::g_gui.hovered, nullptr);
  EXPECT_TRUE(kv::g_gui.active);

  Load(L"[2 P 0]");
  wchar_t missing[] = L"missing.gui";
  GuiIni(missing);
  EXPECT_TRUE(kv::g_gui.topLevel.empty());
  EXPECT_TRUE(kv::g_gui.active);
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(GuiFileTest, GuiIniDuringTheGuiPassWaitsForItsEnd) {
  Load(L"[2 P 0]");
  kv::g_gui.inPass = true;
  Load(L"[2 Q 0]");
  EXPECT_EQ(Render(kv::g_gui.topLevel), L"P");
  kv::g_gui.inPass = false;
  kv::RunDeferredChanges();
  EXPECT_EQ(Render(kv::g_gui.topLevel), L"Q");
}

TEST_F(GuiFileTest, ScrambledSurrogatesLoadBackExactly) {
  const std::wstring text = L"\U0001F600\uE371";
  const std::u16string plain = u"[4 S 0 0 0 1 1 1 0 " + Units(text) + u" p]";
  std::u16string scrambled = plain;
  kv::Scramble(scrambled);
  bool high = false, low = false;
  for (char16_t u : scrambled) {
    high |= u >= 0xD800 && u <= 0xDBFF;
    low |= u >= 0xDC00 && u <= 0xDFFF;
  }
  ASSERT_TRUE(high && low) << "the text no longer scrambles into surrogates";
  WriteGuiFile("t.gui", plain);
  wchar_t path[] = L"t.gui";
  GuiIni(path);
  ASSERT_EQ(kv::g_gui.records.size(), 1u);
  EXPECT_EQ(kv::g_gui.records[0].text, text);
}

TEST_F(GuiFileTest, DeepNestingIsLeftOutWithOneLogLineAndNoBox) {
  // A chain of panels each inside the one before, listed downwards and upwards.
  const int n = kv::kMaxGuiDepth + 5;
  auto record = [](int i) {
    return L"[2 w" + std::to_wstring(i) + L" " + (i ? L"w" + std::to_wstring(i - 1) : L"0") + L"]";
  };
  std::wstring down, up;
  for (int i = 0; i < n; ++i) {
    down += record(i);
    up = record(i) + up;
  }
  for (const std::wstring& file : {down, up}) {
    const size_t lines = kvtest::LogMessages().size();
    Load(file);
    const std::wstring deepest = L"w" + std::to_wstring(kv::kMaxGuiDepth - 1);
    EXPECT_NE(kv::FindWidget(deepest), nullptr);
    EXPECT_EQ(kv::FindWidget(L"w" + std::to_wstring(kv::kMaxGuiDepth)), nullptr);
    EXPECT_EQ(kvtest::LogMessages().size(), lines + 1);
  }
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(GuiFileTest, ThousandsOfWidgetsStopAtTheRecordLimit) {
  std::wstring file = L"[2 P 0]";
  for (size_t i = 0; i < kv::kMaxGuiRecords; ++i) file += L"[1 b" + std::to_wstring(i) + L" P]";
  const size_t lines = kvtest::LogMessages().size();
  Load(file);
  ASSERT_EQ(kv::g_gui.topLevel.size(), 1u);
  EXPECT_EQ(kv::g_gui.topLevel[0]->children.size(), kv::kMaxGuiRecords - 1);
  EXPECT_EQ(kvtest::LogMessages().size(), lines + 1);
}

}  // namespace
