// File-name helpers for the engine's paths, where '\' and '/' both separate folders.
#pragma once
#include <string>

namespace kv {

// The characters after the last folder separator (the whole path when it has none).
std::wstring FileNamePart(const std::wstring& path);

}  // namespace kv
