// Finding a file by its bare name anywhere below the current folder.
#include <array>

#include "platform/file_system.h"
#include "resources/registry_state.h"

namespace kv {

namespace {

bool Walk(const std::wstring& prefix, const FileVisitor& visit) {
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(prefix, entries)) return false;
  for (const platform::FolderEntry& entry : entries) {
    if (entry.isFolder) {
      // Deeper paths would pass the search's limit: that part of the tree is left out.
      if (prefix.size() + entry.name.size() + 1 > kMaxSearchPath) continue;
      if (Walk(prefix + entry.name + L'\\', visit)) return true;
    } else if (entry.size > 0) {  // an empty file is never a resource
      if (prefix.size() + entry.name.size() > kMaxSearchPath) continue;
      if (visit(prefix, entry.name, entry.size)) return true;
    }
  }
  return false;
}

}  // namespace

int ResourceType(std::wstring_view name) {
  static constexpr std::array<std::wstring_view, 6> kExtensions = {L".png", L".jpg", L".bmp",
                                                                   L".dds", L".tga", L".wav"};
  if (name.size() <= 4) return 0;
  const std::wstring_view tail = name.substr(name.size() - 4);
  for (size_t i = 0; i < kExtensions.size(); ++i)
    if (tail == kExtensions[i]) return static_cast<int>(i) + 1;
  return 0;
}

bool WalkCurrentFolder(const FileVisitor& visit) { return Walk(L"", visit); }

std::optional<FoundFile> LocateFile(const std::wstring& name) {
  if (g_resources.preloadIndex) {
    auto it = g_resources.preloadIndex->find(name);
    if (it != g_resources.preloadIndex->end()) return it->second;
  }
  std::optional<FoundFile> found;
  // Listings hold bare names only, so a name with a folder part is never met.
  WalkCurrentFolder([&](const std::wstring& prefix, const std::wstring& entry, uint64_t size) {
    if (entry != name) return false;
    found = FoundFile{prefix + entry, size};
    return true;
  });
  return found;
}

}  // namespace kv
