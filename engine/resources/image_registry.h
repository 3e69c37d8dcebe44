// Image parts of the exported calls and of the registry's lifetime.
#pragma once
#include <string>

namespace kv {

// Loads exactly `path` and registers it under its file-name part, unless that name is
// registered already.
void LoadImageFromPath(const std::wstring& path);
void DeleteImage(const std::wstring& name);
// At unload: every texture and record.
void ReleaseAllImages();

}  // namespace kv
