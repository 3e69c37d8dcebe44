// ResourceIni with a folder: the scan, the reverse-order loading with its percentage,
// the loading dialog and what happens around it.
#include <gtest/gtest.h>

#include "kivrel.h"
#include "platform/embedded_resources.h"
#include "platform/image_decode.h"
#include "platform/loading_dialog.h"
#include "platform/test_seams.h"
#include "platform/window_system.h"
#include "resource_files.h"
#include "resources/preload.h"
#include "resources/registry.h"
#include "resources/resource_lifecycle.h"
#include "support/test_env.h"

namespace {

namespace seams = kv::platform::seams;
using Event = seams::LoadingDialogEvent;
using restest::Bytes;

// A 1 × 1 PNG padded with zeros after its end to exactly `size` bytes.
Bytes PngOfSize(size_t size) {
  // The picture itself takes 73 bytes, so a smaller size would cut the file off instead of padding
  // it.
  Bytes png = restest::MakePng(1, 1, {0xFF808080});
  png.resize(size, 0);
  return png;
}

// The percentages in the order the dialog received them; opening and closing are left out.
std::vector<unsigned> Counters() {
  std::vector<unsigned> values;
  for (const Event& e : seams::LoadingDialogEvents())
    if (e.kind == Event::Kind::Counter) values.push_back(e.counter);
  return values;
}

std::vector<Event::Kind> Kinds() {
  std::vector<Event::Kind> kinds;
  for (const Event& e : seams::LoadingDialogEvents()) kinds.push_back(e.kind);
  return kinds;
}

// Lines about files that were not found are logged between these two.
const std::vector<std::wstring> kStartLines = {L"Инициализация менеджера ресурсов...",
                                               L"Инициализация менеджера ресурсов выполнена."};

// The fixed clock is taken away again after each test, so it does not carry over to tests that
// follow.
class Preload : public testing::Test {
 protected:
  void SetUp() override { seams::SetClock(1000u); }  // sleeps are recorded, not waited
  void TearDown() override { seams::SetClock(std::nullopt); }
};

TEST_F(Preload, LargestLastScannedFileLoadsFirstAndTheCounterFollowsTheBytes) {
  restest::WriteFile("res/a.png", PngOfSize(100));
  restest::WriteFile("res/b.png", PngOfSize(100));
  restest::WriteFile("res/c.png", PngOfSize(200));
  ::ResourceIni(const_cast<wchar_t*>(L"res"));

  // The files total 400 bytes and load as c, b, a: 200/400 gives 50, 300/400 gives 75, 400/400
  // gives 100.
  EXPECT_EQ(Counters(), (std::vector<unsigned>{50, 75, 100}));
  EXPECT_EQ(Kinds(), (std::vector<Event::Kind>{Event::Kind::Open, Event::Kind::Counter,
                                                Event::Kind::Counter, Event::Kind::Counter,
                                                Event::Kind::Close}));
  EXPECT_EQ(seams::RecordedSleeps(), std::vector<uint32_t>{250});
  // The default picture takes record 0, so the three files fill records 1 to 3 in loading order.
  ASSERT_EQ(kv::ImageCount(), 4);
  EXPECT_EQ(kv::ImageAt(1)->name, L"c.png");
  EXPECT_EQ(kv::ImageAt(3)->name, L"a.png");
  EXPECT_EQ(kvtest::LogMessages(), kStartLines);

  // A later call changes nothing, whatever its folder.
  restest::WriteFile("more/d.png", PngOfSize(100));
  ::ResourceIni(const_cast<wchar_t*>(L"more"));
  EXPECT_EQ(kv::ImageCount(), 4);
  // Still the open, three counters and close of the first call: the second opened no dialog.
  EXPECT_EQ(seams::LoadingDialogEvents().size(), 5u);
}

TEST_F(Preload, ScanKeepsResourceFilesOnlyAndCountsEveryCopy) {
  restest::WriteFile("res/a.png", PngOfSize(100));
  restest::WriteFile("res/sub/a.png", PngOfSize(300));
  // The extension would qualify, so it is the zero size that keeps this file off the scan list.
  restest::WriteFile("res/sub/s.wav", {});  // empty: not a resource
  // Extensions match by exact case, so .PNG has no resource type, just like .ogg and .txt.
  restest::WriteFile("res/X.PNG", PngOfSize(100));
  restest::WriteFile("res/music.ogg", PngOfSize(100));
  restest::WriteFile("res/notes.txt", PngOfSize(100));
  kv::ResourceIni(L"res");

  const auto& scan = kv::ScanList();
  ASSERT_EQ(scan.size(), 2u);
  EXPECT_EQ(scan[0].fileName, L"a.png");
  EXPECT_EQ(scan[0].folder, L"res\\");
  EXPECT_EQ(scan[0].size, 100u);
  EXPECT_EQ(scan[0].type, 1);
  EXPECT_EQ(scan[1].folder, L"res\\sub\\");
  EXPECT_EQ(scan[1].size, 300u);
  // Both copies weigh in the percentage, one record serves the name.
  EXPECT_EQ(Counters(), (std::vector<unsigned>{75, 100}));
  EXPECT_EQ(kv::ImageCount(), 2);
}

TEST_F(Preload, FilesTheSearchCannotFindAreReportedAndSoundsStayUnregistered) {
  // The folder lies outside the current folder's tree: nothing is found by name.
  const std::filesystem::path outside = kvtest::TestDir() / ".." /
                                        (kvtest::TestDir().filename().string() + "-outside");
  // The folder is a sibling of the test folder: the scan reaches it by its path, while the search
  // by name does not.
  restest::WriteFile(outside / "far.png", PngOfSize(100));
  restest::WriteFile(outside / "far.wav", PngOfSize(100));
  kv::ResourceIni(outside.wstring().c_str());
  // Removed before the checks, so a failed one leaves no folder behind.
  std::filesystem::remove_all(outside);

  // The missing picture still gets a record beside the default one, whereas the missing sound gets
  // none.
  EXPECT_EQ(kv::ImageCount(), 2);
  EXPECT_EQ(kv::ImageAt(1)->name, L"far.png");
  EXPECT_EQ(kv::SoundCount(), 0);
  // The sound is reported first because the list is loaded backwards.
  const std::vector<std::wstring> expected = {kStartLines[0], L"Файл не найден: far.wav",
                                              L"Файл не найден: far.png", kStartLines[1]};
  EXPECT_EQ(kvtest::LogMessages(), expected);
  // Files that fail to load still count by their scanned size: 100/200, then 200/200.
  EXPECT_EQ(Counters(), (std::vector<unsigned>{50, 100}));
}

TEST_F(Preload, NoDialogForAnEmptyOrMissingFolder) {
  std::filesystem::create_directories("empty/inner");
  // The scan goes down into inner but finds just an empty file, which leaves nothing to load.
  restest::WriteFile("empty/inner/zero.png", {});
  kv::ResourceIni(L"empty");
  EXPECT_TRUE(seams::LoadingDialogEvents().empty());
  EXPECT_TRUE(seams::RecordedSleeps().empty());
  EXPECT_EQ(kv::ImageCount(), 1);
  EXPECT_EQ(kvtest::LogMessages(), kStartLines);
}

TEST_F(Preload, MissingFolder) {
  kv::ResourceIni(L"no-such-folder");
  EXPECT_TRUE(seams::LoadingDialogEvents().empty());
  EXPECT_TRUE(seams::RecordedSleeps().empty());
  EXPECT_EQ(kvtest::LogMessages(), kStartLines);
}

TEST_F(Preload, WithoutADialogTheLoadingAndTheWaitStillHappen) {
  seams::FailLoadingDialog(true);
  restest::WriteFile("res/a.png", PngOfSize(100));
  kv::ResourceIni(L"res");
  EXPECT_TRUE(seams::LoadingDialogEvents().empty());
  // The wait does not depend on the dialog having opened.
  EXPECT_EQ(seams::RecordedSleeps(), std::vector<uint32_t>{250});
  EXPECT_EQ(kv::ImageCount(), 2);
}

TEST_F(Preload, NothingIsPreloadedAfterIniEngine) {
  restest::WriteFile("res/a.png", PngOfSize(100));
  IniEngine(nullptr, nullptr, 0, L"preload", 320, 200, false, 0xFF000000);
  ::ResourceIni(const_cast<wchar_t*>(L"res"));
  // The default picture is still registered; it is the folder that is ignored once the engine has
  // started.
  EXPECT_EQ(kv::ImageCount(), 1);
  EXPECT_TRUE(seams::LoadingDialogEvents().empty());
}

TEST_F(Preload, DialogShowsThePictureAndTheLineCentredOnTheScreen) {
  // Must be set before ResourceIni, which opens and closes the dialog within the one call.
  seams::KeepLoadingDialogFrames(true);
  restest::WriteFile("res/a.png", PngOfSize(100));
  kv::ResourceIni(L"res");

  ASSERT_FALSE(seams::LoadingDialogEvents().empty());
  const kv::Rect rect = seams::LoadingDialogEvents().front().rect;
  // One pixel of tolerance covers the rounding of the integer halves.
  EXPECT_NEAR((rect.left + rect.right) / 2, kv::platform::ScreenWidth() / 2, 1);
  EXPECT_NEAR((rect.top + rect.bottom) / 2, kv::platform::ScreenHeight() / 2, 1);

  int w = 0, h = 0;
  const std::vector<uint32_t>& frame = seams::LoadingDialogFrame(w, h);
  ASSERT_EQ(w, 300);
  // The picture takes the top 111 rows; the line of text needs more than 12 below it.
  ASSERT_GT(h, 111 + 12);
  EXPECT_EQ(w, rect.right - rect.left);
  kv::platform::ResourceBytes bytes;
  // The expected pixels come from the library's own embedded bitmap, decoded here separately from
  // the dialog.
  ASSERT_TRUE(kv::platform::FindResource(kv::platform::Module::Library, L"BITMAP", 106, bytes));
  const auto picture = kv::platform::DecodeImage(bytes.data, bytes.size, L"");
  ASSERT_TRUE(picture.decoded);
  // A grid of 12 rows by 30 columns is compared, 360 pixels in all. The row step of 300 relies on
  // the width asserted above.
  for (size_t y = 0; y < 111; y += 10)
    for (size_t x = 0; x < 300; x += 10)
      ASSERT_EQ(frame[y * 300 + x], picture.pixels[y * 300 + x]) << x << "," << y;
  // Under the picture: a light line with dark text on it.
  size_t dark = 0, light = 0;
  // Index 33300 is the first pixel of row 111, just below the picture.
  for (size_t i = 111 * 300; i < frame.size(); ++i) {
    // The green channel stands in for brightness; values from 0x50 to 0xE0, such as smoothed
    // letter edges, count as neither dark nor light.
    const uint32_t g = (frame[i] >> 8) & 0xFF;
    dark += g < 0x50;
    light += g > 0xE0;
  }
  EXPECT_GT(dark, 50u);
  // The bound is half the pixels under the picture: with a height of 131, 39300 / 2 - 33300 / 2 =
  // 3000 of 6000.
  EXPECT_GT(light, frame.size() / 2 - 111 * 300 / 2);
}

}  // namespace
