// Hostile GUI files: widgets claiming sizes in the billions, or negative sizes that
// mirror them, load, take the pointer and draw in frames whose SDL allocations stay
// within a few target sizes.
#include <cstring>
#include <filesystem>

#include "gui/widget.h"
#include "gui_fixture.h"
#include "platform/image_decode.h"

namespace {

using namespace guitest;
namespace fs = std::filesystem;

constexpr int kWidth = 800, kHeight = 600;  // the fixture's window
// A quad near the target may cost SDL a surface of the target and one target size
// around it; nothing drawn here needs more.
constexpr size_t kMostBytes = size_t{4} * (3 * kWidth) * (3 * kHeight);
constexpr uint32_t kGrey = 0xFF808080, kBlack = 0xFF000000;

struct HostileFile {
  const char* file;
  const wchar_t* widget;
  int width, height;
  // A point the widget's picture covers and one beside it, after a drag of (10, 0).
  int insideX, insideY, outsideX, outsideY;
};

void PrintTo(const HostileFile& c, std::ostream* os) { *os << c.file; }

class HugeWidgets : public GuiTest, public ::testing::WithParamInterface<HostileFile> {};

TEST_P(HugeWidgets, LoadTakeThePointerAndDrawWithBoundedMemory) {
  const HostileFile& c = GetParam();
  fs::copy_file(fs::path(KIVREL_SOURCE_DIR) / "tests/unit/gui/data" / c.file, c.file);
  // Captions too: a glyph sheet of 16 × 16 cells of 4 pixels, every glyph 4 wide.
  restest::WriteFile("font.tga", restest::MakeTga(64, 64, std::vector<uint32_t>(64 * 64, kGrey)));
  restest::Bytes metrics;
  for (int i = 0; i < 256; ++i) restest::Put16(metrics, 4);
  restest::WriteFile("font.dat", metrics);
  TextIni(W(L"font.tga"), W(L"font.dat"), 4);
  seams::KeepPresentedFrames(true);

  std::vector<wchar_t> path(c.file, c.file + std::strlen(c.file));
  path.push_back(L'\0');
  ASSERT_TRUE(seams::WatchSdlAllocations(true, kMostBytes));
  kvtest::RunFrames(5, [&](int frame) {
    if (frame == 1) {
      GuiIni(path.data());
      MoveCursor(400, 300);
    }
    if (frame == 2) LeftButton(true);
    if (frame == 3) MoveCursor(410, 300);
    if (frame == 4) LeftButton(false);
  });
  const size_t largest = seams::LargestSdlAllocation();
  EXPECT_TRUE(seams::WatchSdlAllocations(false, 0));
  EXPECT_LE(largest, kMostBytes);

  const kv::Widget* widget = kv::FindWidget(c.widget);
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->width, c.width);
  EXPECT_EQ(widget->height, c.height);
  int w = 0, h = 0;
  const std::vector<uint32_t> pixels = seams::ReadBackBuffer(w, h);
  ASSERT_EQ(w, kWidth);
  ASSERT_EQ(h, kHeight);
  EXPECT_EQ(pixels[static_cast<size_t>(c.insideY * w + c.insideX)], kGrey);
  EXPECT_EQ(pixels[static_cast<size_t>(c.outsideY * w + c.outsideX)], kBlack);
}

// The huge panel covers the window from (−9, −9) and is dragged 10 to the right; the
// mirrored widget reaches 20 left of x = 300 and 1e8 up from y = 100, and its empty
// box never takes the pointer.
INSTANTIATE_TEST_SUITE_P(
    Files, HugeWidgets,
    ::testing::Values(HostileFile{"huge_panel.gui", L"P", 2000000000, 2000000000, 400, 300, 0, 300},
                      HostileFile{"mirrored_widget.gui", L"W", -20, -100000000, 285, 50, 310, 50}),
    [](const ::testing::TestParamInfo<HostileFile>& info) {
      return info.index == 0 ? std::string("HugePanel") : std::string("MirroredWidget");
    });

}  // namespace
