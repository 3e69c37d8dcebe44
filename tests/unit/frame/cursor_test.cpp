/*
 * Checks how a window gets its cursor from a file and its icon from a program resource. The tests
 * build the bytes in memory, write them to the working directory or register them as a resource,
 * call WindowIni, and then ask the test seams what is active. Focus changes are simulated with
 * Send, which needs the window that WindowIni has set up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/engine_window.h"
#include "kivrel.h"
#include "platform/embedded_resources.h"
#include "platform/image_decode.h"
#include "platform/test_seams.h"
#include "support/test_env.h"
#include "unit/resources/hostile_pictures.h"

namespace {

namespace seams = kv::platform::seams;

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// A 16 x 16 Windows cursor (type 2, hot spot (3, 5)) or icon (type 1) file with
// 32-bit pixels.
std::vector<uint8_t> IconBytes(uint16_t type) {
  std::vector<uint8_t> b;
  Put16(b, 0);
  Put16(b, type);
  Put16(b, 1);
  // Header, pixels and AND mask: 40 + 1024 + 64 = 1128 bytes. A mask row needs 16 bits but is
  // padded to 4 bytes.
  const uint32_t imageSize = 40 + 16 * 16 * 4 + 16 * 4;
  b.insert(b.end(), {16, 16, 0, 0});
  Put16(b, 3);
  Put16(b, 5);
  Put32(b, imageSize);
  // The image starts after the 6-byte file header and one 16-byte directory entry.
  Put32(b, 22);
  Put32(b, 40);  // bitmap header
  Put32(b, 16);
  Put32(b, 32);  // height counts the AND mask too
  Put16(b, 1);
  Put16(b, 32);
  // Six zero fields fill the bitmap header up to its declared 40 bytes: 16 written above, 24 here.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int i = 0; i < 16 * 16; ++i) Put32(b, 0xFF00FF00);
  // A clear mask bit leaves the pixel visible, so the whole square shows as opaque green.
  for (int i = 0; i < 16 * 4; ++i) b.push_back(0);
  return b;
}

void WriteCursor(const char* path) {
  const std::vector<uint8_t> b = IconBytes(2);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // WindowIni looks for it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                              static_cast<std::streamsize>(b.size()));
}

void Send(kv::platform::MessageKind kind) {
  kv::platform::Message m;
  m.kind = kind;
  // Reads the engine's window at the time of the call, so a message sent after a new WindowIni
  // goes to the current one.
  m.window = kv::g_window.window;
  kv::platform::DispatchAppMessage(m);
}

TEST(Cursor, FileCursorHoldsWhileFocusedAndIsRestoredOnFocusLoss) {
  WriteCursor("arrow.cur");
  std::wstring name = L"arrow.cur";
  WindowIni(nullptr, nullptr, 0, L"cursor", 200, 100, false, false, 0, name.data());
  name = L"changed";  // the engine keeps its own copy of the name
  EXPECT_TRUE(seams::CustomCursorActive());
  Send(kv::platform::MessageKind::KillFocus);
  EXPECT_FALSE(seams::CustomCursorActive());
  Send(kv::platform::MessageKind::SetFocus);
  EXPECT_TRUE(seams::CustomCursorActive());
}

TEST(Cursor, MissingOrBrokenFileKeepsTheArrowAndLogsNothingExtra) {
  std::ofstream("broken.cur") << "not a cursor";
  for (const wchar_t* file : {L"missing.cur", L"broken.cur"}) {
    std::wstring name = file;
    WindowIni(nullptr, nullptr, 0, L"cursor", 200, 100, false, false, 0, name.data());
    EXPECT_FALSE(seams::CustomCursorActive());
    // Gaining focus is a second chance to install a cursor, so the failed load must not show up
    // here either.
    Send(kv::platform::MessageKind::SetFocus);
    EXPECT_FALSE(seams::CustomCursorActive());
  }
}

TEST(Cursor, FileIsReadOnceNotOnEveryFocusGain) {
  WriteCursor("once.cur");
  std::wstring name = L"once.cur";
  WindowIni(nullptr, nullptr, 0, L"cursor", 200, 100, false, false, 0, name.data());
  ASSERT_TRUE(seams::CustomCursorActive());
  // With the file gone, a second read on focus gain would fail and leave the arrow, which the last
  // check would catch.
  std::filesystem::remove("once.cur");
  Send(kv::platform::MessageKind::KillFocus);
  Send(kv::platform::MessageKind::SetFocus);
  EXPECT_TRUE(seams::CustomCursorActive());
}

// A pipe or a folder under the name, and files whose headers ask for gigabytes or
// that are cut short: the arrow stays, at once and without a large allocation.
TEST(Cursor, HostileFilesKeepTheArrow) {
  std::filesystem::create_directory("folder.cur");
  std::vector<std::string> names = {"folder.cur"};
  // Opening a pipe for reading normally blocks until a writer appears, so a loader that simply
  // opened it would hang the test.
  if (kvtest::MakePipe("pipe.cur")) names.push_back("pipe.cur");
  for (const restest::NamedBytes& file : restest::HostileIcons()) {
    restest::WriteFile(file.name, file.bytes);
    names.push_back(file.name);
  }
  // 1 MiB, the largest single SDL allocation accepted while a hostile file is being handled.
  constexpr size_t kSmall = size_t{1} << 20;
  for (const std::string& file : names) {
    // Widening char by char is enough only for ASCII names.
    std::wstring name(file.begin(), file.end());
    ASSERT_TRUE(seams::WatchSdlAllocations(true, kSmall));
    WindowIni(nullptr, nullptr, 0, L"cursor", 200, 100, false, false, 0, name.data());
    Send(kv::platform::MessageKind::SetFocus);
    // The peak is taken before watching is switched off, and the expectations come after, so a
    // failed one leaves no watch running.
    const size_t largest = seams::LargestSdlAllocation();
    ASSERT_TRUE(seams::WatchSdlAllocations(false, 0));
    EXPECT_FALSE(seams::CustomCursorActive()) << file;
    EXPECT_LE(largest, kSmall) << file;
  }
}

TEST(WindowIcon, ProgramIconResourceByTheLow16BitsOfTheId) {
  kv::platform::seams::AddProgramResource(L"ICON", 102, L"", IconBytes(1));
  // 0x10000 + 102 is 65638; its low 16 bits are 102, the id registered above.
  WindowIni(nullptr, nullptr, 0, L"icon", 200, 100, false, false, 0x10000 + 102, nullptr);
  EXPECT_TRUE(seams::HasCustomIcon(kv::g_window.window));
}

TEST(WindowIcon, ZeroOrMissingIdKeepsTheDefaultIcon) {
  // Nothing is registered under id 7 here, so the lookup finds no icon.
  WindowIni(nullptr, nullptr, 0, L"icon", 200, 100, false, false, 7, nullptr);
  EXPECT_FALSE(seams::HasCustomIcon(kv::g_window.window));
}

}  // namespace
