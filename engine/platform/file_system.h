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

// A regular file opened for reading, closed when this goes. Every file the engine and
// its tools read by a name they were given is opened through this: opening never
// blocks, and a pipe, a folder, a socket or a device under the name is refused.
class RegularFile {
 public:
  explicit RegularFile(const std::wstring& path);
  // A path in the system's own form, in UTF-8 ('/' between folders; on Windows '\'
  // or '/'), as a font lookup or a command line gives them.
  explicit RegularFile(const std::string& nativePath);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return handle_ != -1; }
  // Why it did not open, in UTF-8: the system's reason, or that the name is no
  // regular file. Empty when it opened.
  std::string Problem() const;
  uint64_t Size() const { return size_; }
  // Up to `bytes` from `offset` (fewer at the end of the file); -1 on a read error.
  long long ReadAt(uint64_t offset, void* buffer, size_t bytes) const;

 private:
  intptr_t handle_ = -1;  // a descriptor, or a HANDLE on Windows; -1 when not open
  int error_ = 0;         // why the open failed: errno, or Windows' error code
  bool notRegular_ = false;
  uint64_t size_ = 0;
};

// Reads a whole regular file; false when it does not open, is not a regular file or
// is larger than `maxBytes`.
bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes,
                   size_t maxBytes = size_t{1} << 30);

// Writes `bytes` as the whole of a regular file, made when missing; the path is in
// the system's own form, as the tools get it. A pipe, a folder or a device under the
// name is refused, never opened for waiting. False with the reason (UTF-8) in
// `problem` when the file could not be written.
bool WriteWholeFile(const std::string& nativePath, const void* bytes, size_t size,
                    std::string& problem);

}  // namespace kv::platform
