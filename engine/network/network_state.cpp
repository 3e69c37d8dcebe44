#include "network/network_hooks.h"

namespace kv {

void ConstructNetwork() {}
void TeardownNetwork() {}

}  // namespace kv
