// Conversions at the platform boundary: the engine's wide texts to the UTF-8 that
// the operating system and SDL take, and engine paths (either separator) to native ones.
#pragma once
#include <string>

namespace kv::platform {

std::string ToUtf8(const std::wstring& text);
std::string ToUtf8(const wchar_t* text);  // null gives ""
std::wstring FromUtf8(const std::string& text);
// Engine paths separate folders with '\' or '/'; the native form uses '/'.
std::string NativePath(const std::wstring& path);

}  // namespace kv::platform
