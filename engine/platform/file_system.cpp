#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/utf8.h"
#include "platform/text_convert.h"

namespace kv::platform {

namespace {

std::string NativeFolder(const std::wstring& path) {
  std::string native = NativePath(path);
  return native.empty() ? std::string(".") : native;
}

}  // namespace

bool ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries) {
  entries.clear();
  DIR* dir = opendir(NativeFolder(path).c_str());
  if (!dir) return false;
  const int dirFd = dirfd(dir);
  while (dirent* item = readdir(dir)) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    // Engine paths separate folders with '\', so such a name could never be opened;
    // a name that is not UTF-8 would not survive the trip through wide text.
    if (name.find('\\') != std::string::npos) continue;
    std::wstring wide = FromUtf8(name);
    if (ToUtf8(wide) != name) continue;

    struct stat info {};
    if (fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    FolderEntry entry;
    entry.name = std::move(wide);
    if (S_ISLNK(info.st_mode)) {
      // A link to a file counts as that file; links to folders are never followed,
      // which also keeps a walk out of link cycles.
      if (fstatat(dirFd, name.c_str(), &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
      entry.size = static_cast<uint64_t>(info.st_size);
    } else if (S_ISDIR(info.st_mode)) {
      entry.isFolder = true;
    } else if (S_ISREG(info.st_mode)) {
      entry.size = static_cast<uint64_t>(info.st_size);
    } else {
      continue;  // devices, pipes and sockets are no resources
    }
    entries.push_back(std::move(entry));
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  return true;
}

bool ReadWholeFile(const std::wstring& path, std::vector<uint8_t>& bytes, size_t maxBytes) {
  bytes.clear();
  // Non-blocking, so that opening a pipe that happens to carry the name cannot hang.
  const int fd = open(NativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
            static_cast<uint64_t>(info.st_size) <= maxBytes;
  if (ok) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      if (got == 0) break;  // the file shrank while we read it
      done += static_cast<size_t>(got);
    }
    bytes.resize(done);
  }
  close(fd);
  if (!ok) bytes.clear();
  return ok;
}

}  // namespace kv::platform
