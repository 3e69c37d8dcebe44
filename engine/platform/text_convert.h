// Engine paths (either separator) to the native form the operating system takes.
#pragma once
#include <string>

namespace kv::platform {

// Engine paths separate folders with '\\' or '/'; the native form uses '/', in UTF-8.
std::string NativePath(const std::wstring& path);

}  // namespace kv::platform
