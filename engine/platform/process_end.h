// Whether the library is being unloaded because the process ends.
#pragma once

namespace kv::platform {

// Windows ends every other thread of an exiting process before it unloads the
// libraries, and a library that then waits for one of its threads waits for ever;
// true from then on. Linux unloads at exit while the threads still run: always false.
bool ProcessEnding();

}  // namespace kv::platform
