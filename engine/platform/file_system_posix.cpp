// Files on POSIX systems: paths in UTF-8 with '/', descriptors.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/utf8.h"
#include "platform/file_system.h"
#include "platform/text_convert.h"

namespace kv::platform {

namespace {

std::string NativeFolder(const std::wstring& path) {
  std::string native = NativePath(path);
  return native.empty() ? std::string(".") : native;
}

}  // namespace

bool ListSystemFolder(const std::wstring& path, std::vector<FolderEntry>& entries) {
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
  return true;
}

RegularFile::RegularFile(const std::wstring& path) : RegularFile(NativePath(path)) {}

RegularFile::RegularFile(const std::string& native) {
  // Looked at before opening, so that no device is opened at all; checked again on
  // the open descriptor, which is what is read. Non-blocking, so that a pipe that
  // took the name in between cannot hang the open.
  struct stat info {};
  if (stat(native.c_str(), &info) != 0) {
    error_ = errno;
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    notRegular_ = true;
    return;
  }
  const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  if (fstat(fd, &info) != 0) {
    error_ = errno;
    close(fd);
    return;
  }
  if (!S_ISREG(info.st_mode) || info.st_size < 0) {
    notRegular_ = true;
    close(fd);
    return;
  }
  handle_ = fd;
  size_ = static_cast<uint64_t>(info.st_size);
}

RegularFile::~RegularFile() {
  if (IsOpen()) close(static_cast<int>(handle_));
}

std::string RegularFile::Problem() const {
  if (IsOpen()) return "";
  if (notRegular_) return "not a regular file";
  return std::strerror(error_);
}

long long RegularFile::ReadAt(uint64_t offset, void* buffer, size_t bytes) const {
  if (!IsOpen() || offset > static_cast<uint64_t>(INT64_MAX)) return -1;
  const int fd = static_cast<int>(handle_);
  size_t done = 0;
  while (done < bytes) {
    const ssize_t got = pread(fd, static_cast<uint8_t*>(buffer) + done, bytes - done,
                              static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;  // the end of the file
    done += static_cast<size_t>(got);
  }
  return static_cast<long long>(done);
}

bool WriteWholeFile(const std::string& native, const void* bytes, size_t size,
                    std::string& problem) {
  struct stat info {};
  if (stat(native.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    problem = "not a regular file";
    return false;
  }
  const int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    problem = std::strerror(errno);
    return false;
  }
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) problem = "not a regular file";
  size_t done = 0;
  while (ok && done < size) {
    const ssize_t put = write(fd, static_cast<const uint8_t*>(bytes) + done, size - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      problem = put < 0 ? std::strerror(errno) : "no room is left for it";
      ok = false;
    } else {
      done += static_cast<size_t>(put);
    }
  }
  if (close(fd) != 0 && ok) {
    problem = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace kv::platform
