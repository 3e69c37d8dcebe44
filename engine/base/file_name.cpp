/*
 * Strips the folders from a path; a trailing separator leaves an empty name.
 */
#include "base/file_name.h"

namespace kv {

std::wstring FileNamePart(const std::wstring& path) {
  const size_t separator = path.find_last_of(L"\\/");
  return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

}  // namespace kv
