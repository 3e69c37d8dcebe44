/*
 * Converts a path to UTF-8, then swaps separators bytewise, as no multi-byte character contains a
 * backslash byte.
 */
#include "platform/text_convert.h"

#include "base/utf8.h"

namespace kv::platform {

std::string NativePath(const std::wstring& path) {
  std::string out = ToUtf8(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

}  // namespace kv::platform
