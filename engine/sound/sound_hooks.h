// What the engine frame asks of the sound subsystem.
#pragma once

namespace kv {

bool SoundEngineExists();
void SoundEngineIni(int startRate, bool positional);
void UpdateSounds();

}  // namespace kv

namespace kv {

struct SoundRecord;
// Stops and forgets every voice that plays `sound`, so that its bytes can be freed.
void StopVoicesOfSound(const SoundRecord* sound);

}  // namespace kv
