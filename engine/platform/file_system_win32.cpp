// Files on Windows: wide paths and handles. Engine paths are UTF-16 here already
// (wchar_t is 16 bits wide), so only their separators change; paths given in UTF-8
// are converted strictly.
#include "platform/file_system.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "platform/failed_call.h"
#include "platform/system_error_win32.h"

namespace kv::platform {

namespace {

void LogFailedCall(const char* call, DWORD error) {
  LogOnce(std::string("Files\n") + call,
          L"Files: " + FromUtf8(call) + L" failed: " + FromUtf8(SystemErrorText(error)));
}

void Close(HANDLE handle) {
  if (!CloseHandle(handle)) LogFailedCall("CloseHandle", GetLastError());
}

// Engine paths separate folders with '\' or '/'; Windows' own separator is '\'.
std::wstring NativeWidePath(const std::wstring& path) {
  std::wstring native = path;
  std::replace(native.begin(), native.end(), L'/', L'\\');
  return native;
}

// UTF-8 to UTF-16; false with the system's error when `text` is not UTF-8.
bool WideFromUtf8(const std::string& text, std::wstring& wide, DWORD& error) {
  wide.clear();
  if (text.empty()) return true;
  if (text.size() > INT_MAX) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  const int bytes = static_cast<int>(text.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, nullptr, 0);
  if (length <= 0) {
    error = GetLastError();
    return false;
  }
  wide.resize(static_cast<size_t>(length));
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), bytes, wide.data(), length) !=
      length) {
    error = GetLastError();
    return false;
  }
  return true;
}

// The absolute path the system resolves `path` to, as CreateFileW will: "NUL" and
// "C:\x\com1.txt" become "\\.\nul" and "\\.\COM1" there (before Windows 11).
bool FullPath(const std::wstring& path, std::wstring& full, DWORD& error) {
  // A NUL would cut the name short where the caller did not.
  if (path.empty() || path.find(L'\0') != std::wstring::npos) {
    error = ERROR_INVALID_NAME;
    return false;
  }
  // The system's own form "\??\..." reaches CreateFileW unresolved, whatever it names.
  if (path.starts_with(L"\\??\\")) {
    full = path;
    return true;
  }
  // The first call gives the size with the closing NUL, the second the length without.
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  while (size != 0) {
    full.assign(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (length == 0) break;
    if (length < size) {
      full.resize(length);
      return true;
    }
    size = length;  // the current folder changed in between to a longer one
  }
  error = GetLastError();
  return false;
}

bool SameLetters(std::wstring_view text, std::wstring_view lower) {
  if (text.size() != lower.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i] >= L'A' && text[i] <= L'Z' ? text[i] - L'A' + L'a' : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

bool IsDrivePath(std::wstring_view path) {
  return path.size() >= 3 &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
         path[1] == L':' && path[2] == L'\\';
}

// "server\share\..." (a UNC path after its "\\"): a share, unless it is the server's
// pipes or mailslots.
bool IsFileShare(std::wstring_view path) {
  const size_t server = path.find(L'\\');
  if (server == 0 || server == std::wstring_view::npos) return false;
  const size_t end = path.find(L'\\', server + 1);
  if (end == std::wstring_view::npos) return false;
  const std::wstring_view share = path.substr(server + 1, end - server - 1);
  return !share.empty() && !SameLetters(share, L"pipe") && !SameLetters(share, L"mailslot");
}

// Whether a full path can only name something on a disk or a file share: drive
// paths, "\\server\share\..." and those two behind "\\?\" or "\\.\". The rest of the
// device namespace (\\.\NUL, \\.\COM1, \\.\pipe\..., \\.\PhysicalDrive0, \\?\C:) and a
// server's pipes are refused by name, so that they are never opened.
bool OnDiskOrShare(std::wstring_view full) {
  if (IsDrivePath(full)) return true;
  if (full.size() < 2 || full[0] != L'\\' || full[1] != L'\\') return false;
  const bool prefixed =
      full.size() >= 4 && (full[2] == L'?' || full[2] == L'.') && full[3] == L'\\';
  if (!prefixed)
    return full.size() > 2 && full[2] != L'?' && full[2] != L'.' && IsFileShare(full.substr(2));
  const std::wstring_view rest = full.substr(4);
  if (IsDrivePath(rest)) return true;
  return rest.size() > 4 && SameLetters(rest.substr(0, 4), L"unc\\") && IsFileShare(rest.substr(4));
}

// The full path in the form without MAX_PATH's limit of 260 characters ("\\?\C:\...",
// "\\?\UNC\server\share\..."), which the system takes as it is: `full` is resolved
// already.
std::wstring Unlimited(const std::wstring& full) {
  if (IsDrivePath(full)) return L"\\\\?\\" + full;
  if (full.starts_with(L"\\\\") && full.size() > 2 && full[2] != L'?' && full[2] != L'.')
    return L"\\\\?\\UNC\\" + full.substr(2);
  return full;
}

// A file as it opened, or why it did not.
struct Opened {
  HANDLE handle = INVALID_HANDLE_VALUE;
  DWORD error = 0;
  bool notRegular = false;
  uint64_t size = 0;
};

// The checks made on the name alone, before anything is opened: false, with the
// reason in `result`, when it is refused. A missing name passes when `mayBeMissing`.
bool MayOpen(const std::wstring& path, bool mayBeMissing, std::wstring& full, Opened& result) {
  if (!FullPath(path, full, result.error)) return false;
  if (!OnDiskOrShare(full)) {
    result.notRegular = true;
    return false;
  }
  full = Unlimited(full);
  const DWORD attributes = GetFileAttributesW(full.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    result.error = GetLastError();
    return mayBeMissing;
  }
  if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
    result.notRegular = true;
    return false;
  }
  return true;
}

// Checked again on the open handle, which is what is read: a file on a disk, not a
// folder. False with the reason in `result`.
bool IsRegular(HANDLE handle, Opened& result) {
  SetLastError(NO_ERROR);  // FILE_TYPE_UNKNOWN is also an answer
  const DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
    result.error = GetLastError();
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (type != FILE_TYPE_DISK) {
    result.notRegular = true;
  } else if (!GetFileInformationByHandle(handle, &info)) {
    result.error = GetLastError();
  } else if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
    result.notRegular = true;
  } else {
    result.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    return true;
  }
  return false;
}

// Opens an existing regular file; `access` 0 or FILE_READ_ATTRIBUTES only asks about it.
// Sharing everything, so that the engine never keeps another program from a file.
Opened OpenRegular(const std::wstring& path, DWORD access) {
  Opened result;
  std::wstring full;
  if (!MayOpen(path, false, full, result)) return result;
  const HANDLE handle =
      CreateFileW(full.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    result.error = GetLastError();
    return result;
  }
  if (!IsRegular(handle, result)) {
    Close(handle);
    return result;
  }
  result.handle = handle;
  return result;
}

// A reparse point whose tag is a name surrogate (a symbolic link, a junction, a
// mount point) stands for another name; an unknown tag is taken for one too.
// Others (cloud placeholders, deduplicated files) are the entry itself.
bool IsLink(const WIN32_FIND_DATAW& found) {
  if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
  return found.dwReserved0 == 0 || IsReparseTagNameSurrogate(found.dwReserved0);
}

}  // namespace

bool ListSystemFolder(const std::wstring& path, std::vector<FolderEntry>& entries) {
  std::wstring folder;
  DWORD error = 0;
  if (!FullPath(path.empty() ? L"." : NativeWidePath(path), folder, error) ||
      !OnDiskOrShare(folder))
    return false;
  folder = Unlimited(folder);
  if (folder.back() != L'\\') folder += L'\\';
  WIN32_FIND_DATAW found{};
  const HANDLE find = FindFirstFileExW((folder + L'*').c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    // The root of a drive has no "." or "..": empty, nothing matches there.
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    FolderEntry entry;
    const DWORD attributes = found.dwFileAttributes;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      // Links to folders are never followed, which also keeps a walk out of cycles.
      if (IsLink(found)) continue;
      entry.isFolder = true;
    } else if (attributes & FILE_ATTRIBUTE_DEVICE) {
      continue;
    } else if (IsLink(found)) {
      // A link to a file counts as that file, with the size of what it leads to.
      const Opened target = OpenRegular(folder + name, FILE_READ_ATTRIBUTES);
      if (target.handle == INVALID_HANDLE_VALUE) continue;
      entry.size = target.size;
      Close(target.handle);
    } else {
      entry.size = (uint64_t{found.nFileSizeHigh} << 32) | found.nFileSizeLow;
    }
    entry.name = name;
    entries.push_back(std::move(entry));
  } while (FindNextFileW(find, &found));
  error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) LogFailedCall("FindNextFileW", error);
  if (!FindClose(find)) LogFailedCall("FindClose", GetLastError());
  return error == ERROR_NO_MORE_FILES;
}

RegularFile::RegularFile(const std::wstring& path) {
  const Opened opened = OpenRegular(NativeWidePath(path), GENERIC_READ);
  handle_ = reinterpret_cast<intptr_t>(opened.handle);
  error_ = static_cast<int>(opened.error);
  notRegular_ = opened.notRegular;
  size_ = opened.size;
}

RegularFile::RegularFile(const std::string& native) {
  std::wstring wide;
  DWORD error = 0;
  if (!WideFromUtf8(native, wide, error)) {
    error_ = static_cast<int>(error);
    return;
  }
  const Opened opened = OpenRegular(NativeWidePath(wide), GENERIC_READ);
  handle_ = reinterpret_cast<intptr_t>(opened.handle);
  error_ = static_cast<int>(opened.error);
  notRegular_ = opened.notRegular;
  size_ = opened.size;
}

RegularFile::~RegularFile() {
  if (IsOpen()) Close(reinterpret_cast<HANDLE>(handle_));
}

std::string RegularFile::Problem() const {
  if (IsOpen()) return "";
  if (notRegular_) return "not a regular file";
  return SystemErrorText(static_cast<DWORD>(error_));
}

long long RegularFile::ReadAt(uint64_t offset, void* buffer, size_t bytes) const {
  if (!IsOpen() || offset > static_cast<uint64_t>(INT64_MAX)) return -1;
  const auto handle = reinterpret_cast<HANDLE>(handle_);
  size_t done = 0;
  while (done < bytes) {
    // The offset travels with each read, so reads from several threads never meet
    // at a shared file position.
    const uint64_t at = offset + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    const auto ask = static_cast<DWORD>(std::min<size_t>(bytes - done, DWORD{1} << 30));
    DWORD got = 0;
    if (!ReadFile(handle, static_cast<uint8_t*>(buffer) + done, ask, &got, &where)) {
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return -1;
    }
    if (got == 0) break;  // the end of the file
    done += got;
  }
  return static_cast<long long>(done);
}

bool WriteWholeFile(const std::string& native, const void* bytes, size_t size,
                    std::string& problem) {
  std::wstring wide;
  std::wstring full;
  Opened refused;
  if (!WideFromUtf8(native, wide, refused.error) ||
      !MayOpen(NativeWidePath(wide), true, full, refused)) {
    problem = refused.notRegular ? "not a regular file" : SystemErrorText(refused.error);
    return false;
  }
  const HANDLE handle = CreateFileW(full.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    problem = SystemErrorText(GetLastError());
    return false;
  }
  Opened made;
  bool ok = IsRegular(handle, made);
  if (!ok) problem = made.notRegular ? "not a regular file" : SystemErrorText(made.error);
  size_t done = 0;
  while (ok && done < size) {
    const auto ask = static_cast<DWORD>(std::min<size_t>(size - done, DWORD{1} << 30));
    DWORD put = 0;
    if (!WriteFile(handle, static_cast<const uint8_t*>(bytes) + done, ask, &put, nullptr)) {
      problem = SystemErrorText(GetLastError());
      ok = false;
    } else if (put == 0) {
      problem = "no room is left for it";
      ok = false;
    } else {
      done += put;
    }
  }
  if (!CloseHandle(handle) && ok) {
    problem = SystemErrorText(GetLastError());
    ok = false;
  }
  return ok;
}

}  // namespace kv::platform
