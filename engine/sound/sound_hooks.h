// What the engine frame asks of the sound subsystem.
#pragma once

namespace kv {

bool SoundEngineExists();
void SoundEngineIni(int startRate, bool positional);
void UpdateSounds();

}  // namespace kv
