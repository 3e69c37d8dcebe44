// Load-time construction and unload teardown of the network state.
#pragma once

namespace kv {

void ConstructNetwork();
void TeardownNetwork();
// For tests: true once an unload had to leave the state to threads still running.
bool NetworkLeftToThreads();

}  // namespace kv
