// What the engine frame asks of the resource subsystem.
#pragma once

namespace kv {

// Starts the registry and preloads `folder` (null: nothing to preload).
void ResourceIni(const wchar_t* folder);

void ConstructResources();
void TeardownResources();

}  // namespace kv
