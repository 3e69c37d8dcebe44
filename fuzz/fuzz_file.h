// The readers that take a path get each input as a file of this process's own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fuzz {

struct InputFile {
  std::filesystem::path path;
  ~InputFile() {
    std::error_code error;
    std::filesystem::remove(path, error);
  }
};

// In memory where the system offers it: written once per input, a disk file would
// slow the fuzzer down several times.
inline const std::filesystem::path& InputPath(const char* extension) {
  static const InputFile file{[extension] {
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path folder = std::filesystem::is_directory(shm, error)
                                             ? shm
                                             : std::filesystem::temp_directory_path();
    return folder / ("kivrel_fuzz_" + std::to_string(getpid()) + extension);
  }()};
  return file.path;
}

// Writes the input and returns its path; traps when the file cannot be written, since
// every later run would then test nothing.
inline std::wstring WriteInput(const uint8_t* data, size_t size, const char* extension) {
  const std::filesystem::path& path = InputPath(extension);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  if (!out) __builtin_trap();
  return path.wstring();
}

}  // namespace fuzz
