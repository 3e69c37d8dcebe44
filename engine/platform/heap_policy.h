// How the process's C heap treats memory that is freed during a frame.
#pragma once

namespace kv::platform {

// The renderer (Mesa's rasteriser under SDL's OpenGL driver above all) allocates and
// frees blocks of hundreds of kilobytes many times per frame. With glibc's default
// thresholds each of them is mapped fresh or the heap top is trimmed after it, so
// every frame pays for page faults on memory it had a moment ago: half the frame
// with many small sprites. Keeping freed memory in the process (up to
// kKeptFreeBytes at the heap's top, blocks below kHeapBlockBytes from the heap) turns
// that into plain reuse. Called when a graphics device is made on the engine's own
// window (the engine then owns the program), never on a host's; once per process.
// Sanitizer builds bring their own allocator and leave it alone; Windows has no such
// setting for a process to change.
inline constexpr int kHeapBlockBytes = 32 << 20;
inline constexpr int kKeptFreeBytes = 256 << 20;
void KeepFreedMemoryForFrames();
// The system's part of it, one source file per operating system.
void TuneSystemHeap();

}  // namespace kv::platform
