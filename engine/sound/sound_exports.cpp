// The exported sound calls: each forwards to the sound engine.
#include <string>

#include "kivrel.h"
#include "sound/sound_engine.h"
#include "sound/sound_lifecycle.h"

void SoundEngineIni(int startRate, bool positional) { kv::SoundEngineIni(startRate, positional); }

// Plays once, without the range check at the start, so even a distant sound gets a voice. The id
// is dropped, so the caller cannot stop or move this one play.
void SoundPlay(wchar_t* name, float volume, int x, int y, int innerRadius, int outerRadius) {
  // Building a std::wstring from a null pointer is undefined, hence the test before the call.
  if (name == nullptr) return;
  kv::PlaySound(name, volume, x, y, innerRadius, outerRadius, false, false, 0, 0, false, 0);
}

unsigned long SoundPlayEx(wchar_t* name, float volume, int x, int y, int innerRadius,
                          int outerRadius, bool repeat, int repeatCount, int interval,
                          bool chanceOn, int chance) {
  if (name == nullptr) return 0;  // no name, no sound: nothing to search for
  // Range checking is on here: a sound beyond `outerRadius` still returns an id but waits
  // silently.
  return kv::PlaySound(name, volume, x, y, innerRadius, outerRadius, true, repeat,
                       repeatCount, interval, chanceOn, chance);
}

void SoundStop(unsigned long id) { kv::StopSound(id); }
void SoundsStop() { kv::StopAllSounds(); }
void SoundPause(unsigned long id) { kv::PauseSound(id); }
void SoundsPause() { kv::PauseAllSounds(); }
void SoundRestore(unsigned long id) { kv::RestoreSound(id); }
void SoundsRestore() { kv::RestoreAllSounds(); }
void SetSoundVolume(unsigned long id, float volume) { kv::SetSoundVolume(id, volume); }
// Sets the master volume of the whole output, not that of each voice.
void SetSoundsVolume(float volume) { kv::SetMasterVolume(volume); }
void SetSoundPos(unsigned long id, int x, int y) { kv::SetSoundPosition(id, x, y); }
void SetSoundListener(int x, int y) { kv::SetListener(x, y); }
// True while a record exists, which includes paused voices and repeating ones waiting for their
// next start.
bool GetSoundState(unsigned long id) { return kv::SoundState(id); }
