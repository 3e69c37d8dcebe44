// Shared helpers for unit tests.
#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kvtest {

// The test process's own temporary working directory.
const std::filesystem::path& TestDir();

// kivrel.log of the working directory: raw bytes, and its lines without time stamps.
std::string ReadLogBytes();
std::vector<std::wstring> LogMessages();

// The process's environment, on either system (null value: unset).
void SetEnv(const char* name, const char* value);

// A named pipe (FIFO) in the working folder; false where folders hold none (Windows).
bool MakePipe(const char* name);
// A device that reads without end, under a name the system opens like a file's.
#if defined(_WIN32)
inline constexpr char kDeviceName[] = "NUL";
#else
inline constexpr char kDeviceName[] = "/dev/zero";
#endif

// Runs RunEngine for exactly `frames` frames, calling `each` with the frame number
// (from 1) inside every frame callback, then closes the engine window the way its
// close box does (the close is handled at the next pass, after the last frame).
void RunFrames(int frames, std::function<void(int)> each = {});

}  // namespace kvtest
