// Modal message boxes. With no display they print "Caption: text" to standard error.
#pragma once
#include <string>

namespace kv::platform {

struct Window;

enum class MessageBoxIcon { Information, Warning, Error };

void ShowMessageBox(Window* owner, const std::wstring& text, const std::wstring& caption,
                    MessageBoxIcon icon);

}  // namespace kv::platform
