// The sound engine: one voice record per play, positional volume around a
// listener, timed repeats with an optional chance, and a start-rate limit per sound.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_mixer.h"
#include "resources/sound_record.h"

namespace kv {

struct VoiceRecord {
  uint32_t id = 0;
  SoundRecord* sound = nullptr;  // shared, never copied
  int x = 0, y = 0;
  platform::AudioVoice* voice = nullptr;
  bool rangeCheckAtStart = false;
  float volume = 1.0f;  // the base volume of the play
  int outerRadius = 0;
  int innerRadius = 0;
  bool repeat = false;
  int repeatCount = 0;  // counts down; 0 or less: no limit
  int interval = 0;     // seconds between starts; negative: never repeat
  uint32_t lastStart = 0;
  bool chanceOn = false;
  int chance = 0;  // percent
};

// A voice of an engine that a later SoundEngineIni replaced: it plays to its end
// and is then destroyed (a paused one is destroyed at once).
struct RetiredVoice {
  platform::AudioVoice* voice = nullptr;
  const SoundRecord* sound = nullptr;
};

struct SoundEngineState {
  bool exists = false;       // SoundEngineIni ran
  bool initialised = false;  // the output device is open
  bool positional = false;
  int listenerX = 1000, listenerY = 1000;
  int startRate = 0;
  int chanceRoll = 0;  // 0..99
  uint32_t randomState = 1;
  std::vector<VoiceRecord> voices;
  std::vector<RetiredVoice> retired;
};

extern SoundEngineState g_sound;

// The engine's own random numbers, 0..32767 (the program's rand() is left alone).
void SeedSoundRandom(uint32_t seed);
int SoundRandom();

// Distance from the listener, truncated to whole units.
int64_t ListenerDistance(int x, int y);
// True when the position means "no position": the sum of the coordinates is 0.
inline bool IsUnpositioned(int x, int y) { return static_cast<int64_t>(x) + y == 0; }
// The positional volume of a voice at distance d.
float PositionalVolume(float base, int64_t d, int inner, int outer);

uint32_t PlaySound(const std::wstring& name, float volume, int x, int y, int innerRadius,
                   int outerRadius, bool rangeCheckAtStart, bool repeat, int repeatCount,
                   int interval, bool chanceOn, int chance);
void StopSound(uint64_t id);
void StopAllSounds();
void PauseSound(uint64_t id);
void PauseAllSounds();
void RestoreSound(uint64_t id);
void RestoreAllSounds();
void SetSoundVolume(uint64_t id, float volume);
void SetMasterVolume(float volume);
void SetSoundPosition(uint64_t id, int x, int y);
void SetListener(int x, int y);
bool SoundState(uint64_t id);

}  // namespace kv
