// Shared by the frame benchmarks: a counting operator new (include this header in the
// program's one source file) and the measuring loop of one frame per iteration.
#pragma once

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "count_new.h"
#include "scratch.h"

namespace bench {

// Two warm-up frames (queues at full size, textures uploaded), then the measured
// frames with their allocations, frame rate and time per item (`items` per frame).
template <typename Frame>
void MeasureFrames(benchmark::State& state, Frame& frame, const char* perItem, long items) {
  for (int i = 0; i < 2; ++i) frame();
  const long before = g_allocations.load();
  for (auto _ : state) frame();
  state.counters["allocs/frame"] = benchmark::Counter(
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters[perItem] =
      benchmark::Counter(static_cast<double>(state.iterations() * items),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs the registered benchmarks in a fresh folder under /tmp, removed afterwards (the
// engine looks for its files below the working folder and writes kivrel.log there).
// `setup(folder)` starts SDL and the engine there; a non-zero result ends the program
// with it.
template <typename Setup>
int RunInScratchFolder(int argc, char** argv, Setup setup) {
  ScratchFolder folder("kivrel-bench");
  if (!folder.Made()) return 1;
  int status = setup(folder.Path().c_str());
  if (status == 0) {
    SDL_RendererInfo info{};
    if (SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(1))) SDL_GetRendererInfo(r, &info);
    benchmark::AddCustomContext("renderer", info.name ? info.name : "?");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
  }
  return status;
}

}  // namespace bench
