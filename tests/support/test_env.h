// Shared helpers for unit tests.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kvtest {

// The test process's own temporary working directory.
const std::filesystem::path& TestDir();

// kivrel.log of the working directory: raw bytes, and its lines without time stamps.
std::string ReadLogBytes();
std::vector<std::wstring> LogMessages();

}  // namespace kvtest
