// A counting operator new for the benchmark programs: include it in the program's one
// source file. Every C++ allocation of the process goes through it — the engine's
// containers and strings, and any C++ inside the graphics driver — but not malloc
// calls from C code (SDL, Mesa's C parts).
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> g_allocations{0};
}  // namespace bench

// The counting operator new is malloc underneath, so free is its proper partner.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// The nothrow form too, or a sanitizer's own would pair with the free below (LLVM in
// Mesa uses it).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
