// What files and folders do alike on every system; the system calls are in
// file_system_posix.cpp and file_system_win32.cpp.
#include "platform/file_system.h"

#include <algorithm>
#include <atomic>

#include "platform/test_seams.h"

namespace kv::platform {

// The entries of one folder as the system gives them, in any order; false when the
// folder cannot be listed. One definition per system.
bool ListSystemFolder(const std::wstring& path, std::vector<FolderEntry>& entries);

namespace {

std::atomic<size_t> g_folderListings{0};

// Code point order whatever the width of wchar_t: in UTF-16 the surrogates that encode
// everything past U+FFFF come before U+E000..U+FFFF, so those units swap places.
char32_t OrderKey(wchar_t unit) {
  const auto c = static_cast<char32_t>(unit);
  if constexpr (sizeof(wchar_t) == 2) {
    if (c >= 0xE000) return c - 0x800;
    if (c >= 0xD800) return c + 0x2000;
  }
  return c;
}

bool NameOrder(const FolderEntry& a, const FolderEntry& b) {
  return std::lexicographical_compare(
      a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
      [](wchar_t x, wchar_t y) { return OrderKey(x) < OrderKey(y); });
}

}  // namespace

bool ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries) {
  entries.clear();
  ++g_folderListings;
  if (!ListSystemFolder(path, entries)) {
    entries.clear();
    return false;
  }
  std::sort(entries.begin(), entries.end(), NameOrder);
  return true;
}

bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
  bytes.clear();
  const RegularFile file(path);
  if (!file.IsOpen() || file.Size() > maxBytes) return false;
  bytes.resize(static_cast<size_t>(file.Size()));
  const long long got = file.ReadAt(0, bytes.data(), bytes.size());
  if (got < 0) {
    bytes.clear();
    return false;
  }
  bytes.resize(static_cast<size_t>(got));  // the file shrank while we read it
  return true;
}

namespace seams {
size_t FolderListings() { return g_folderListings; }
}  // namespace seams

}  // namespace kv::platform
