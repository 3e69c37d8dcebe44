#include "sound/sound_hooks.h"

namespace kv {

// The sound engine comes with the mixer; until then none exists and the loop skips
// the sound update.
bool SoundEngineExists() { return false; }
void SoundEngineIni(int /*startRate*/, bool /*positional*/) {}
void UpdateSounds() {}

}  // namespace kv

namespace kv {
void StopVoicesOfSound(const SoundRecord* /*sound*/) {}
}  // namespace kv
