// The developer overlay's frame-rate window starts at library load.
#pragma once

namespace kv {

void ConstructOverlayCounter();

}  // namespace kv
