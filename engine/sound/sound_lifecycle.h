// What the engine frame asks of the sound subsystem.
#pragma once

namespace kv {

bool SoundEngineExists();
void SoundEngineIni(int startRate, bool positional);
void UpdateSounds();

// At library unload, before the registry frees the sounds: silences the output and
// forgets every voice, so that the audio thread never reads released sound data.
void TeardownSound();

}  // namespace kv

namespace kv {

struct SoundRecord;
// Stops and forgets every voice that plays `sound`, so that its bytes can be freed:
// the registry calls it before it frees a sound.
void StopVoicesOfSound(const SoundRecord* sound);

}  // namespace kv
