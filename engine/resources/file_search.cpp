// Finding a file by its bare name anywhere below the current folder.
#include <array>

#include "platform/file_system.h"
#include "resources/registry_state.h"
#include "resources/resource_lifecycle.h"

namespace kv {

namespace {

// Depth first in listing order, so the first file of each name kept is the one a walk
// that stops at its first match would find.
void ListTree(const std::wstring& prefix) {
  std::vector<platform::FolderEntry> entries;
  if (!platform::ListFolder(prefix, entries)) return;
  for (const platform::FolderEntry& entry : entries) {
    if (entry.isFolder) {
      // Deeper paths would pass the search's limit: that part of the tree is left out.
      if (prefix.size() + entry.name.size() + 1 > kMaxSearchPath) continue;
      ListTree(prefix + entry.name + L'\\');
    } else if (entry.size > 0) {  // an empty file is never a resource
      if (prefix.size() + entry.name.size() > kMaxSearchPath) continue;
      if (g_resources.listing.contains(entry.name)) continue;
      g_resources.listing.emplace(entry.name, FoundFile{prefix + entry.name, entry.size});
    }
  }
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

std::optional<FoundFile> LocateFile(const std::wstring& name) {
  // One walk serves a whole frame: a GUI naming thousands of missing pictures costs
  // one walk, not one each. Listings hold bare names only, so a name with a folder
  // part is never met.
  if (!g_resources.listed) {
    ListTree(L"");
    g_resources.listed = true;
  }
  const auto it = g_resources.listing.find(name);
  if (it == g_resources.listing.end()) return std::nullopt;
  return it->second;
}

void ForgetFolderListing() {
  g_resources.listing.clear();
  g_resources.listed = false;
}

}  // namespace kv
