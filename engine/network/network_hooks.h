// Load-time construction and unload teardown of the network state.
#pragma once

namespace kv {

void ConstructNetwork();
void TeardownNetwork();

}  // namespace kv
