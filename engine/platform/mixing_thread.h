// How the thread that mixes sound is scheduled.
#pragma once

namespace kv::platform {

// Called on the mixing thread before its first pass. On Linux it puts the thread back
// at the game's own weight in the fair scheduler and makes it real-time where the
// process may, without changing any limit of the process; Windows keeps the priority
// SDL gave it.
void SettleMixingThread();

}  // namespace kv::platform
