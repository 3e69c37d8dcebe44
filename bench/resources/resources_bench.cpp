// The registry's two hot paths: GetImage, run for every sprite of every frame, and the
// preloading of a resource folder. The Ref* benchmarks measure what the plain list
// scan and one folder walk per preloaded file would cost, for comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/loading_dialog.h"
#include "platform/test_seams.h"
#include "resources/preload.h"
#include "resources/registry.h"
#include "resources/resource_lifecycle.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 1000;

// A 1 × 1 24-bit BMP.
void WriteBmp(const fs::path& path) {
  static const unsigned char kBmp[58] = {
      'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0,
      24,  0,   0,  0, 0, 0, 4, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0x20, 0x40, 0x60, 0};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(kBmp), sizeof kBmp);
}

std::wstring Name(int i) { return L"picture_" + std::to_wstring(i) + L".bmp"; }

// A working folder with res/ holding kFiles pictures in ten subfolders, made once.
void PrepareFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  const fs::path dir = fs::temp_directory_path() / ("kivrel-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  fs::current_path(dir);
  for (int i = 0; i < kFiles; ++i) {
    const fs::path folder = fs::path("res") / ("group" + std::to_string(i % 10));
    fs::create_directories(folder);
    WriteBmp(folder / Name(i));
  }
  std::atexit([] {
    const fs::path here = fs::current_path();
    fs::current_path(fs::temp_directory_path());
    std::error_code ec;
    fs::remove_all(here, ec);
  });
  kv::platform::seams::SetClock(0u);                 // the dialog's linger is recorded, not waited
  kv::platform::seams::FailLoadingDialog(true);      // the registry alone is measured
}

void Restart() {
  kv::TeardownResources();
  kv::ConstructResources();
}

void RegisterAll() {
  Restart();
  kv::ResourceIni(L"res");
  if (kv::ImageCount() != kFiles + 1) std::abort();
}

// Every file of the folder registered; their names in registration order.
std::vector<std::wstring> RegisteredNames() {
  PrepareFolder();
  RegisterAll();
  std::vector<std::wstring> names;
  for (int i = 0; i < kFiles; ++i) names.push_back(Name(i));
  return names;
}

void BM_GetImage(benchmark::State& state) {
  const std::vector<std::wstring> names = RegisteredNames();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kv::GetImage(names[i].c_str()));
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_GetImage);

// The reference: a scan of the list in order with exact comparison.
void BM_RefLinearLookup(benchmark::State& state) {
  const std::vector<std::wstring> names = RegisteredNames();
  size_t i = 0;
  for (auto _ : state) {
    const kv::ImageRecord* found = nullptr;
    for (int k = 0; k < kv::ImageCount() && !found; ++k)
      if (kv::ImageAt(k)->name == names[i]) found = kv::ImageAt(k);
    benchmark::DoNotOptimize(found);
    i = (i + 1) % names.size();
  }
}
BENCHMARK(BM_RefLinearLookup);

void BM_PreloadFolder(benchmark::State& state) {
  PrepareFolder();
  for (auto _ : state) {
    Restart();
    kv::ResourceIni(L"res");
  }
  state.counters["files"] = kFiles;
}
BENCHMARK(BM_PreloadFolder)->Unit(benchmark::kMillisecond);

// The reference's search cost alone: one walk of the tree for every preloaded file.
void BM_RefWalkPerFile(benchmark::State& state) {
  PrepareFolder();
  for (auto _ : state)
    for (int i = 0; i < kFiles; ++i) {
      kv::ForgetFolderListing();  // as if every search were in a frame of its own
      benchmark::DoNotOptimize(kv::LocateFile(Name(i)));
    }
}
BENCHMARK(BM_RefWalkPerFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
