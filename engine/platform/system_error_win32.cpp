/*
 * Turns a Windows error code into one line of UTF-8 text, using the system's message table.
 */
#include "platform/system_error_win32.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "base/utf8.h"

namespace kv::platform {

std::string SystemErrorText(unsigned long error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || !text) return "unknown error " + std::to_string(error);
  std::wstring wide(text, length);
  // FormatMessageW allocated this buffer itself, so it is released here, once `wide` holds its own
  // copy.
  LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
    wide.pop_back();
  return ToUtf8(wide);
}

}  // namespace kv::platform
