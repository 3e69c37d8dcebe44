// Sound parts of the exported calls and of the registry's lifetime.
#pragma once
#include <string>

namespace kv {

// Loads exactly `path` (or the program's embedded sound of that name) and registers it
// under its file-name part, unless that name is registered already.
void LoadSoundFromPath(const std::wstring& path);
void DeleteSound(const std::wstring& name);
// At unload: every sound, each after its voices were stopped.
void ReleaseAllSounds();

}  // namespace kv
