/*
 * Plays sounds through the platform mixer and tracks each play as a record in g_sound, the state
 * shared by all functions here. SoundEngineIni opens the output, PlaySound creates a voice and
 * returns its id, and the calls that take an id do nothing when no record has it. UpdateSounds has
 * to be called repeatedly, because only there are finished voices removed, repeats started and
 * volumes fitted to the listener's distance. Records point at sounds owned elsewhere, so a sound's
 * voices must be gone before its bytes are freed.
 */
#include "sound/sound_engine.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "base/global_order.h"
#include "base/log.h"
#include "platform/audio_mixer.h"
#include "platform/clock.h"
#include "resources/registry.h"
#include "sound/sound_lifecycle.h"

namespace kv {

KV_STATE SoundEngineState g_sound;

namespace {

VoiceRecord* FindVoice(uint64_t id) {
  for (VoiceRecord& v : g_sound.voices)
    if (v.id == id) return &v;
  return nullptr;
}

bool IdInUse(uint32_t id) {
  for (const VoiceRecord& v : g_sound.voices)
    if (v.id == id) return true;
  return false;
}

// Destroys the record's voice and moves the last record into its slot.
void RemoveVoiceAt(size_t index) {
  // Order is not kept, and references to the removed or the last record are stale afterwards. A
  // loop that removes at `i` must look at `i` again before it advances.
  std::vector<VoiceRecord>& list = g_sound.voices;
  platform::DestroyAudioVoice(list[index].voice);
  if (index + 1 != list.size()) list[index] = list.back();
  list.pop_back();
}

// The mixer is given a pointer to the sound's own bytes, so the SoundRecord has to outlive the
// queued buffer.
void StartVoice(const VoiceRecord& v) {
  platform::SubmitAudioBuffer(v.voice, v.sound->data.data(), v.sound->dataSize);
  platform::StartAudioVoice(v.voice);
}

// A sound started less than 1000 / start rate milliseconds ago is not started again.
bool RefusedByStartRate(const std::wstring& name) {
  // A negative rate is as meaningless as 0 and switches the limit off too.
  if (g_sound.startRate <= 0) return false;
  // Rate 20 gives 50 ms; a rate above 1000 divides to 0 and refuses nothing.
  const uint32_t threshold = static_cast<uint32_t>(1000 / g_sound.startRate);
  const uint32_t now = platform::TimeMs();
  // Only records still in the list count, so a sound whose voice was removed may start again at
  // once. The unsigned difference survives a clock wrap: now 5 and last start 4294967290 give 11
  // ms.
  for (const VoiceRecord& v : g_sound.voices)
    if (v.sound->name == name && now - v.lastStart < threshold) return true;
  return false;
}

// Empties the live list for a new engine. Voices still playing keep their sound pointer, by which
// StopVoicesOfSound can find them later.
void RetireVoices() {
  for (VoiceRecord& v : g_sound.voices) {
    // Only this engine could have resumed a paused voice: it would never play out.
    if (platform::AudioVoiceStarted(v.voice))
      g_sound.retired.push_back({v.voice, v.sound});
    else
      platform::DestroyAudioVoice(v.voice);
  }
  g_sound.voices.clear();
}

// Destroys retired voices once their queue is empty; the last entry fills the gap, so the index
// stays put after a removal.
void ReapRetiredVoices() {
  std::vector<RetiredVoice>& list = g_sound.retired;
  for (size_t i = 0; i < list.size();) {
    if (platform::AudioBuffersQueued(list[i].voice) != 0) {
      ++i;
      continue;
    }
    platform::DestroyAudioVoice(list[i].voice);
    list[i] = list.back();
    list.pop_back();
  }
}

}  // namespace

void SeedSoundRandom(uint32_t seed) { g_sound.randomState = seed; }

// A linear congruential step whose unsigned overflow is intended; bits 16 to 30 form the result.
// State 1 becomes 2745024 and returns 41.
int SoundRandom() {
  g_sound.randomState = g_sound.randomState * 214013u + 2531011u;
  return static_cast<int>((g_sound.randomState >> 16) & 0x7FFFu);
}

int64_t ListenerDistance(int x, int y) {
  // Subtracting as doubles avoids int overflow for coordinates far apart. With the listener at
  // 1000, 1000, the point 1003, 1004 is 5 away.
  const double dx = std::fabs(static_cast<double>(g_sound.listenerX) - x);
  const double dy = std::fabs(static_cast<double>(g_sound.listenerY) - y);
  const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
  // Coordinates near the int limits give distances past int64: far is far enough.
  if (!(d < 9.0e18f)) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(d);
}

// Full volume up to the inner radius, silence from the outer one, linear between. Base 0.8 with
// radii 100 and 300 at distance 150 has a ramp of 0.25 and gives 0.6.
float PositionalVolume(float base, int64_t d, int inner, int outer) {
  // Tested first so that the division below is reached only when outer > inner, and never divides
  // by zero.
  if (d >= outer) return 0.0f;
  if (d <= inner) return base;
  const double ramp = (static_cast<double>(d) - inner) /
                      (static_cast<double>(outer) - static_cast<double>(inner));
  return static_cast<float>(base - static_cast<double>(base) * ramp);
}

bool SoundEngineExists() { return g_sound.exists; }

void SoundEngineIni(int startRate, bool positional) {
  // A previous engine's voices play to their end; the new engine cannot reach them.
  RetireVoices();
  Log(L"Инициализация звукового движка...");
  SeedSoundRandom(static_cast<uint32_t>(std::time(nullptr)));
  g_sound.listenerX = 1000;
  g_sound.listenerY = 1000;
  g_sound.chanceRoll = SoundRandom() % 100;
  g_sound.startRate = startRate;
  // Stays false unless the device starts, which makes PlaySound return 0 after a failed start.
  g_sound.initialised = false;
  switch (platform::StartAudio()) {
    case platform::AudioStart::NoSubsystem:
      Log(L"Инициализация звукового движка не удалась.");
      break;
    case platform::AudioStart::NoDevice:
      Log(L"Создание звукового движка прервано.");
      break;
    case platform::AudioStart::Started:
      if (platform::AudioIsSilent())
        Log(L"Звуковое устройство не найдено: звуки идут без вывода.");
      platform::SetAudioMasterVolume(1.0f);
      Log(L"Инициализация звукового движка выполнена.");
      g_sound.initialised = true;
      break;
  }
  g_sound.positional = positional;
  // Set even when audio failed: it records that the engine was set up, while `initialised` tells
  // whether it can play.
  g_sound.exists = true;
}

// Returns 0 when nothing was created: no device, start rate exceeded, sound not loaded or voice
// refused. A nonzero id does not mean the sound is audible yet, since a play out of range is
// recorded without being started.
uint32_t PlaySound(const std::wstring& name, float volume, int x, int y, int innerRadius,
                   int outerRadius, bool rangeCheckAtStart, bool repeat, int repeatCount,
                   int interval, bool chanceOn, int chance) {
  if (!g_sound.initialised) return 0;
  if (RefusedByStartRate(name)) return 0;
  SoundRecord* sound = GetSound(name);  // loads the file on first use
  if (sound == nullptr || !sound->hasFormat) return 0;

  VoiceRecord record;
  record.lastStart = platform::TimeMs();
  SeedSoundRandom(static_cast<uint32_t>(std::time(nullptr)));
  record.sound = sound;
  const WaveFormat& f = sound->format;
  platform::AudioFormat format;
  format.formatTag = f.formatTag;
  format.channels = f.channels;
  format.samplesPerSec = f.samplesPerSec;
  format.blockAlign = f.blockAlign;
  format.bitsPerSample = f.bitsPerSample;
  format.extra = f.extra.data();
  format.extraSize = f.extra.size();
  record.voice = platform::CreateAudioVoice(format);
  if (record.voice == nullptr) return 0;

  // 0 means "nothing played", so it is never handed out as an id.
  uint32_t id = platform::TimeMs();
  while (id == 0 || IdInUse(id)) id += static_cast<uint32_t>(SoundRandom());
  record.id = id;
  record.volume = volume;
  record.x = x;
  record.y = y;
  record.innerRadius = innerRadius;
  record.outerRadius = outerRadius;
  record.rangeCheckAtStart = rangeCheckAtStart;
  record.repeat = repeat;
  record.repeatCount = repeatCount;
  record.interval = interval;
  record.chanceOn = chanceOn;
  record.chance = chance;
  platform::SetAudioVoiceVolume(record.voice, volume);

  // Without the start check, or without a position, the voice starts at any distance.
  const bool start = !rangeCheckAtStart || IsUnpositioned(x, y) ||
                     ListenerDistance(x, y) <= outerRadius;
  if (start) StartVoice(record);
  // Recorded even if not started: UpdateSounds then finds it idle and drops it, or starts it later
  // if it repeats and comes into range.
  g_sound.voices.push_back(record);
  return id;
}

// A voice with an empty queue is removed or considered for a restart; one with a buffer queued
// only has its volume adjusted, and only in positional mode.
void UpdateSounds() {
  if (!g_sound.exists) return;
  ReapRetiredVoices();
  std::vector<VoiceRecord>& list = g_sound.voices;
  size_t n = list.size();
  for (size_t i = 0; i < n;) {
    VoiceRecord& v = list[i];
    if (platform::AudioBuffersQueued(v.voice) == 0) {
      // Idle: finished, or never started.
      if (v.repeatCount > 0) {
        --v.repeatCount;
        if (v.repeatCount == 0) v.repeat = false;
      }
      if (!v.repeat) {
        // `v` must not be used after this call, as its slot is overwritten or gone.
        RemoveVoiceAt(i);
        --n;
        continue;  // the slot now holds the record moved into it
      }
      const uint32_t now = platform::TimeMs();
      // An interval of 3 means 3000 ms since the last start, not since the sound ended.
      if (v.interval >= 0 &&
          now - v.lastStart >= static_cast<uint32_t>(v.interval) * 1000u) {
        if (IsUnpositioned(v.x, v.y) || ListenerDistance(v.x, v.y) <= v.outerRadius) {
          if (!v.chanceOn) {
            StartVoice(v);
          } else {
            if (g_sound.chanceRoll <= v.chance) StartVoice(v);
            // The roll is drawn ahead and shared by all voices; each use replaces it, whether or
            // not the sound started.
            g_sound.chanceRoll = SoundRandom() % 100;
          }
        }
        // Moved on even if the voice was out of range or lost its roll, so the next attempt comes
        // a full interval later.
        v.lastStart = platform::TimeMs();
      }
    } else if (g_sound.positional && !IsUnpositioned(v.x, v.y)) {
      platform::SetAudioVoiceVolume(
          v.voice,
          PositionalVolume(v.volume, ListenerDistance(v.x, v.y), v.innerRadius, v.outerRadius));
    }
    ++i;
  }
}

void StopSound(uint64_t id) {
  for (size_t i = 0; i < g_sound.voices.size(); ++i)
    if (g_sound.voices[i].id == id) {
      platform::StopAudioVoice(g_sound.voices[i].voice);
      RemoveVoiceAt(i);
      return;
    }
}

// Each removal moves the last record to the front, so index 0 is taken until the list is empty.
// Retired voices are left playing.
void StopAllSounds() {
  while (!g_sound.voices.empty()) {
    platform::StopAudioVoice(g_sound.voices.front().voice);
    RemoveVoiceAt(0);
  }
}

void PauseSound(uint64_t id) {
  if (VoiceRecord* v = FindVoice(id)) platform::StopAudioVoice(v->voice);
}

void PauseAllSounds() {
  for (VoiceRecord& v : g_sound.voices) platform::StopAudioVoice(v.voice);
}

// Submits no new buffer, so it can only continue what is already queued on the voice.
void RestoreSound(uint64_t id) {
  if (VoiceRecord* v = FindVoice(id)) platform::StartAudioVoice(v->voice);
}

void RestoreAllSounds() {
  for (VoiceRecord& v : g_sound.voices) platform::StartAudioVoice(v.voice);
}

void SetSoundVolume(uint64_t id, float volume) {
  if (VoiceRecord* v = FindVoice(id)) platform::SetAudioVoiceVolume(v->voice, volume);
}

void SetMasterVolume(float volume) {
  if (g_sound.initialised) platform::SetAudioMasterVolume(volume);
}

// Only the record changes; the volume follows at the next UpdateSounds.
void SetSoundPosition(uint64_t id, int x, int y) {
  if (VoiceRecord* v = FindVoice(id)) {
    v->x = x;
    v->y = y;
  }
}

void SetListener(int x, int y) {
  g_sound.listenerX = x;
  g_sound.listenerY = y;
}

bool SoundState(uint64_t id) { return FindVoice(id) != nullptr; }

// Retired voices are searched too, because they still read the sound's bytes although no id
// reaches them.
void StopVoicesOfSound(const SoundRecord* sound) {
  for (size_t i = 0; i < g_sound.voices.size();) {
    if (g_sound.voices[i].sound == sound) {
      platform::StopAudioVoice(g_sound.voices[i].voice);
      RemoveVoiceAt(i);
    } else {
      ++i;
    }
  }
  std::vector<RetiredVoice>& retired = g_sound.retired;
  for (size_t i = 0; i < retired.size();) {
    if (retired[i].sound == sound) {
      platform::DestroyAudioVoice(retired[i].voice);
      retired[i] = retired.back();
      retired.pop_back();
    } else {
      ++i;
    }
  }
}

// Voices are destroyed before the device closes. Clearing both flags then turns UpdateSounds and
// PlaySound into no-ops until SoundEngineIni runs again.
void TeardownSound() {
  for (VoiceRecord& v : g_sound.voices) platform::DestroyAudioVoice(v.voice);
  for (RetiredVoice& v : g_sound.retired) platform::DestroyAudioVoice(v.voice);
  g_sound.voices.clear();
  g_sound.retired.clear();
  platform::CloseAudio();
  g_sound.initialised = false;
  g_sound.exists = false;
}

}  // namespace kv
