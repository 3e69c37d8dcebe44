// Every test process runs in a fresh temporary working directory of its own, with a
// freshly emptied kivrel.log there, headless unless the environment says otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "base/log.h"
#include "support/test_env.h"

namespace {
std::filesystem::path g_dir;
}

namespace kvtest {
const std::filesystem::path& TestDir() { return g_dir; }
}  // namespace kvtest

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  // The software renderer draws straight into the window surface, without a GL
  // context behind it (none is needed headless).
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  std::random_device rd;
  g_dir = std::filesystem::temp_directory_path() /
          ("kivrel-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(g_dir);
  std::filesystem::current_path(g_dir);
  kv::TruncateLog();
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
  return result;
}
