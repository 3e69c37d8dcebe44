// The search below the current folder: its order, what it never finds, its limits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/file_system.h"
#include "resource_files.h"
#include "resources/registry.h"

namespace {

namespace fs = std::filesystem;
using restest::WriteFile;

std::wstring Found(const wchar_t* name) {
  const auto found = kv::LocateFile(name);
  return found ? found->path : L"<none>";
}

TEST(FileSearch, DepthFirstInNameOrder) {
  WriteFile("star.png", {1});
  WriteFile("b/star.png", {1, 2});
  WriteFile("a/z/star.png", {1, 2, 3});
  WriteFile("a/c/other.png", {1});
  const auto found = kv::LocateFile(L"star.png");
  ASSERT_TRUE(found);
  // "a" sorts before "b" and "star.png": the deepest file under "a" wins.
  EXPECT_EQ(found->path, L"a\\z\\star.png");
  EXPECT_EQ(found->size, 3u);
  EXPECT_EQ(Found(L"other.png"), L"a\\c\\other.png");
  EXPECT_EQ(Found(L"STAR.PNG"), L"<none>");
  EXPECT_EQ(Found(L"a"), L"<none>");  // folders are never matches
  EXPECT_EQ(Found(L"a\\z\\star.png"), L"<none>");
  EXPECT_EQ(Found(L""), L"<none>");
}

TEST(FileSearch, EmptyFilesAndSpecialFilesAreNeverFound) {
  WriteFile("a/star.png", {});
  WriteFile("b/star.png", {7});
  ASSERT_EQ(::mkfifo("pipe.png", 0600), 0);
  EXPECT_EQ(Found(L"star.png"), L"b\\star.png");
  EXPECT_EQ(Found(L"pipe.png"), L"<none>");
  // Reading it neither hangs nor succeeds.
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(kv::platform::ReadWholeFile(L"pipe.png", bytes));
}

TEST(FileSearch, LinksToFilesCountLinksToFoldersAreNotFollowed) {
  WriteFile("w/real/target.png", {1, 2});
  fs::create_symlink("real/target.png", "w/alias.png");
  fs::create_directory_symlink(".", "w/a_loop");  // a cycle, met first
  fs::create_directory_symlink("real", "w/b_link");
  fs::create_symlink("gone.png", "w/dangling.png");
  EXPECT_EQ(Found(L"alias.png"), L"w\\alias.png");
  EXPECT_EQ(Found(L"target.png"), L"w\\real\\target.png");
  EXPECT_EQ(Found(L"nowhere.png"), L"<none>");
  EXPECT_EQ(Found(L"dangling.png"), L"<none>");

  std::vector<kv::platform::FolderEntry> entries;
  ASSERT_TRUE(kv::platform::ListFolder(L"w", entries));
  std::vector<std::wstring> names;
  for (const auto& e : entries) names.push_back(e.name + (e.isFolder ? L"/" : L""));
  EXPECT_EQ(names, (std::vector<std::wstring>{L"alias.png", L"real/"}));
}

TEST(FileSearch, PathsPastTheLimitAreNotSearched) {
  // Nested folders of 100 characters: the file's path passes 999 characters at depth 10.
  const std::string segment(99, 'd');
  fs::path deep;
  for (int i = 0; i < 10; ++i) deep /= segment;
  WriteFile(deep / "deep.png", {1});
  WriteFile(deep.parent_path() / "shallow.png", {1});
  const auto found = kv::LocateFile(L"shallow.png");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path.size(), 9 * 100 + 11u);
  EXPECT_FALSE(kv::LocateFile(L"deep.png"));
}

TEST(FileSearch, NamesAnEnginePathCannotAddressAreLeftOut) {
  WriteFile("n/back\\slash.png", {1});
  WriteFile(std::string("n/bad\xff.png"), {1});
  WriteFile("n/fine.png", {1});
  std::vector<kv::platform::FolderEntry> entries;
  ASSERT_TRUE(kv::platform::ListFolder(L"n", entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, L"fine.png");
  EXPECT_FALSE(kv::platform::ListFolder(L"missing", entries));
}

}  // namespace
