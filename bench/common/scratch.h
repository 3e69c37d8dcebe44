// A fresh working folder under /tmp for one benchmark program, removed at the end: the
// engine looks for its files below the working folder and writes kivrel.log there.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace bench {

class ScratchFolder {
 public:
  explicit ScratchFolder(const char* prefix) {
    std::string pattern = std::string("/tmp/") + prefix + "-XXXXXX";
    if (mkdtemp(pattern.data())) {
      path_ = pattern;
      std::filesystem::current_path(path_);
    }
  }
  // The working folder stays the removed one: what the engine logs while it is torn
  // down after main goes nowhere instead of into another folder's kivrel.log.
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool Made() const { return !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace bench
