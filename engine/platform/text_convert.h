// Conversions at the platform boundary: the engine's wide texts to the UTF-8 that
// the operating system and SDL take, and engine paths (either separator) to native ones.
#pragma once
#include <string>

namespace kv::platform {

std::string ToUtf8(const std::wstring& text);
std::string ToUtf8(const wchar_t* text);  // null gives ""
// Strict: overlong forms, values beyond U+10FFFF and broken or cut-off sequences
// become U+FFFD; encoded surrogates are kept.
std::wstring FromUtf8(const std::string& text);
// One character, as a surrogate pair where wchar_t is 16 bits wide.
void AppendCodePoint(std::wstring& out, char32_t c);
// Engine paths separate folders with '\' or '/'; the native form uses '/'.
std::string NativePath(const std::wstring& path);

}  // namespace kv::platform
