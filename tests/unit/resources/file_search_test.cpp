// The search below the current folder: its order, what it never finds, its limits.
#include <gtest/gtest.h>

#include "kivrel.h"
#include "platform/file_system.h"
#include "platform/test_seams.h"
#include "resource_files.h"
#include "resources/registry.h"
#include "resources/resource_lifecycle.h"
#include "support/test_env.h"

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
  EXPECT_EQ(Found(L"star.png"), L"b\\star.png");
  if (kvtest::MakePipe("pipe.png")) {
    EXPECT_EQ(Found(L"pipe.png"), L"<none>");
    // Reading it neither hangs nor succeeds.
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(kv::platform::ReadWholeFile(L"pipe.png", bytes));
  }
}

#if !defined(_WIN32)  // symbolic links need rights on Windows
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
#endif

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

#if !defined(_WIN32)  // Windows names hold neither '\\' nor bytes outside UTF-16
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
#endif

// How many listings one walk of the current folder takes: the folder and every
// folder below it.
size_t FoldersInTree() {
  size_t folders = 1;
  for (const auto& entry : fs::recursive_directory_iterator("."))
    folders += entry.is_directory() && !entry.is_symlink();
  return folders;
}

TEST(FileSearch, ManySearchesOfAFrameShareOneWalkAndALaterFrameSeesNewFiles) {
  kv::ResourceIni(nullptr);
  for (int i = 0; i < 30; ++i)
    WriteFile("a/b" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".png", {1});
  WriteFile("b/star.png", {1});
  WriteFile("a/star.png", {1, 2});
  const size_t walk = FoldersInTree();
  ASSERT_EQ(walk, 6u);
  const size_t before = kv::platform::seams::FolderListings();
  const kv::platform::Texture* fallback = kv::ImageAt(0)->texture;
  // Missing pictures as a GUI names them, missing sounds, and found files.
  for (int i = 0; i < 200; ++i) {
    const std::wstring name = L"missing" + std::to_wstring(i);
    EXPECT_EQ(kv::GetImage(name + L".png")->texture, fallback);
    EXPECT_EQ(kv::GetSound(name + L".wav"), nullptr);
  }
  EXPECT_EQ(Found(L"star.png"), L"a\\star.png");
  EXPECT_EQ(Found(L"f29.png"), L"a\\b2\\f29.png");
  EXPECT_EQ(kv::platform::seams::FolderListings() - before, walk);

  // Added during the frame: found from the next frame on, with the first-match rule
  // over the new tree.
  WriteFile("late.png", {1});
  WriteFile("a/0/star.png", {1, 2, 3});
  Work();
  EXPECT_EQ(Found(L"late.png"), L"late.png");
  EXPECT_EQ(Found(L"star.png"), L"a\\0\\star.png");
  EXPECT_EQ(kv::platform::seams::FolderListings() - before, 2 * walk + 1);
}

}  // namespace
