// Folder and file names outside ASCII (here Cyrillic) reach the files on every system:
// found by the search, loaded, and read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kivrel.h"
#include "base/utf8.h"
#include "platform/file_system.h"
#include "resource_files.h"
#include "resources/registry.h"
#include "resources/resource_lifecycle.h"

namespace {

TEST(NonAsciiPaths, CyrillicFolderAndFileAreFoundLoadedAndRead) {
  // UTF-8 paths for the test's own writes, whatever the system's narrow code page is.
  restest::WriteFile(std::filesystem::path(u8"Папка/Звезда.png"),
                     restest::MakePng(3, 2, std::vector<uint32_t>(6, 0xFF00FF00)));
  restest::WriteFile(std::filesystem::path(u8"Папка/Вложенная/ёж.txt"), {'o', 'k'});

  const auto found = kv::LocateFile(L"Звезда.png");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, L"Папка\\Звезда.png");

  kv::ResourceIni(nullptr);
  const kv::ImageRecord* image = kv::GetImage(L"Звезда.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 2);

  std::vector<kv::platform::FolderEntry> entries;
  ASSERT_TRUE(kv::platform::ListFolder(L"Папка", entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, L"Вложенная");
  EXPECT_TRUE(entries[0].isFolder);
  EXPECT_EQ(entries[1].name, L"Звезда.png");

  for (const wchar_t* path : {L"Папка\\Вложенная\\ёж.txt", L"Папка/Вложенная/ёж.txt"}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(kv::platform::ReadWholeFile(path, bytes)) << kv::ToUtf8(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "ok");
  }
}

}  // namespace
