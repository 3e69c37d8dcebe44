// kivrel — the few platform services a program needs besides the engine itself.
// They work with or without a started engine. kvGetTime and kvSleep may be called
// from any thread, network callbacks included; kvPostQuit and
// kvDestroyForegroundWindow belong to the thread that runs the loop.
#pragma once
#include "kivrel.h"

// Milliseconds since an arbitrary start, 32 bits wide: it wraps around after about
// 49.7 days, and the unsigned difference `now - earlier` stays right across the wrap.
KIVREL_API unsigned int kvGetTime();
// Suspends the calling thread.
KIVREL_API void kvSleep(unsigned long milliseconds);
// Asks the running loop to end: RunEngine returns at its next pass.
KIVREL_API void kvPostQuit(int exitCode);
// Destroys the window that has the input focus (the engine window in a game),
// which ends RunEngine the same way closing the window does.
KIVREL_API void kvDestroyForegroundWindow();
