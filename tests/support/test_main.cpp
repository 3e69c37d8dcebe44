// Every test process runs in a fresh temporary working directory of its own, with a
// freshly emptied kivrel.log there, headless unless the environment says otherwise.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "base/log.h"
#include "support/test_env.h"

namespace {
std::filesystem::path g_dir;

// Sets a variable the environment does not set already.
void DefaultEnv(const char* name, const char* value) {
  if (!std::getenv(name)) kvtest::SetEnv(name, value);
}
}  // namespace

namespace kvtest {
const std::filesystem::path& TestDir() { return g_dir; }

void SetEnv(const char* name, const char* value) {
#if defined(_WIN32)
  _putenv_s(name, value ? value : "");  // an empty value unsets it there
#else
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
#endif
}

bool MakePipe(const char* name) {
#if defined(_WIN32)
  (void)name;
  return false;
#else
  if (mkfifo(name, 0600) == 0) return true;
  ADD_FAILURE() << "mkfifo " << name << " failed";
  return false;
#endif
}
}  // namespace kvtest

int main(int argc, char** argv) {
  DefaultEnv("SDL_VIDEODRIVER", "offscreen");
  DefaultEnv("SDL_AUDIODRIVER", "dummy");
  DefaultEnv("SDL_RENDER_DRIVER", "software");
  // The software renderer draws straight into the window surface, without a GL
  // context behind it (none is needed headless).
  DefaultEnv("SDL_FRAMEBUFFER_ACCELERATION", "0");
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
