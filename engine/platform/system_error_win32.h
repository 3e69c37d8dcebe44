// Windows' own text for an error code (GetLastError, WSAGetLastError), in UTF-8.
#pragma once
#include <string>

namespace kv::platform {

// Without the closing line break; "unknown error N" when the system has no text.
std::string SystemErrorText(unsigned long error);

}  // namespace kv::platform
