// Files and folders: sorted folder listings and whole-file reads. Paths are engine
// paths ('\' or '/' separate folders; "" is the current folder).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv::platform {

struct FolderEntry {
  std::wstring name;
  uint64_t size = 0;  // 0 for folders
  bool isFolder = false;
};

// The entries of a folder sorted by name, so that results never depend on the file
// system. "." and "..", symbolic links to folders (never followed), entries that are
// neither regular files nor folders, and names an engine path cannot address (a
// backslash, bytes that are not UTF-8) are left out. False when the folder cannot
// be listed.
bool ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries);

// Reads a whole regular file; false when it does not open, is not a regular file or
// is larger than `maxBytes`.
bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes,
                   size_t maxBytes = size_t{1} << 30);

}  // namespace kv::platform
