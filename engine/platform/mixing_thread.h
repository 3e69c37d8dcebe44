// How the thread that mixes sound is scheduled.
#pragma once

namespace kv::platform {

// Called on the mixing thread before its first pass: puts it back at the game's own
// weight in the fair scheduler and makes it real-time where the process may, without
// changing any limit of the process.
void SettleMixingThread();

}  // namespace kv::platform
