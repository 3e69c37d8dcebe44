#include "resources/resource_hooks.h"

namespace kv {

// The registry and folder preloading come with the resource subsystem.
void ResourceIni(const wchar_t* /*folder*/) {}
void ConstructResources() {}
void TeardownResources() {}

}  // namespace kv
