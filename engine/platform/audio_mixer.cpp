#include "platform/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

#include "base/global_order.h"
#include "platform/alsa_quiet.h"
#include "platform/failed_call.h"
#include "platform/mixing_thread.h"
#include "platform/sdl_internal.h"

namespace kv::platform {

namespace {

enum class SampleKind { U8, S16, S24, S32, F32 };

constexpr int kMaxQueuedBuffers = 8;

struct QueuedBuffer {
  const uint8_t* bytes = nullptr;
  uint32_t frames = 0;
  // `bytes` holds the frames [first, first + held): the whole buffer in a voice's
  // own queue, the part a pass needs in the copy it mixes from.
  uint32_t first = 0;
  uint32_t held = 0;
};

}  // namespace

struct AudioVoice {
  SampleKind kind = SampleKind::S16;
  int channels = 1;
  uint32_t blockAlign = 2;
  uint32_t bytesPerSample = 2;
  uint64_t step = 0;  // source frames per device frame, 32.32 fixed point
  // Everything below is shared with the audio thread and guarded by the mixer lock.
  QueuedBuffer queue[kMaxQueuedBuffers];
  int head = 0, count = 0;
  uint64_t position = 0;  // in the head buffer, 32.32 fixed point
  bool running = false;
  float volume = 1.0f;
  bool destroyed = false;  // destroyed during a pass, freed when the pass ends
};

namespace {

// A voice as one pass mixes it: a copy whose buffers point into the pass's own
// copy of the samples it needs, so the mixing runs without the lock and a voice
// destroyed meanwhile (and the bytes it played) is never read.
struct PassVoice {
  AudioVoice* voice = nullptr;
  AudioVoice copy;
  int queued = 0;  // the voice's buffers when the pass began
  size_t offsets[kMaxQueuedBuffers] = {};
};

struct MixerState {
  std::mutex lock;
  std::vector<AudioVoice*> voices;  // guarded by `lock`
  float master = 1.0f;              // guarded by `lock`
  bool passActive = false;          // guarded by `lock`
  std::vector<AudioVoice*> doomed;  // destroyed during the pass; guarded by `lock`
  // One pass at a time; engine calls never take this lock.
  std::mutex passLock;
  std::vector<PassVoice> passVoices;  // guarded by `passLock`
  std::vector<uint8_t> passBytes;     // guarded by `passLock`
  std::function<void()> passHook;     // seam
  bool started = false;
  bool silent = false;
  bool subsystem = false;
  bool manual = false;
  AudioStart forced = AudioStart::Started;  // a failure tests ask for
  SDL_AudioDeviceID device = 0;

  // The audio thread must be gone before this state is: closing the device joins it.
  ~MixerState() {
    if (device != 0) SDL_CloseAudioDevice(device);
    for (AudioVoice* v : voices) delete v;
    for (AudioVoice* v : doomed) delete v;
  }
};

KV_STATE MixerState g_mixer;

// One sample as a float in [-1, 1).
inline float DecodeSample(SampleKind kind, const uint8_t* p) {
  switch (kind) {
    case SampleKind::U8: return (static_cast<int>(p[0]) - 128) * (1.0f / 128.0f);
    case SampleKind::S16: {
      const int16_t v = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
      return v * (1.0f / 32768.0f);
    }
    case SampleKind::S24: {
      const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                         (static_cast<uint32_t>(p[2]) << 16) | (p[2] & 0x80 ? 0xFF000000u : 0u);
      return static_cast<float>(static_cast<int32_t>(u)) * (1.0f / 8388608.0f);
    }
    case SampleKind::S32: {
      uint32_t u;
      std::memcpy(&u, p, 4);
      u = SDL_SwapLE32(u);
      return static_cast<float>(static_cast<double>(static_cast<int32_t>(u)) / 2147483648.0);
    }
    case SampleKind::F32: {
      uint32_t u;
      std::memcpy(&u, p, 4);
      u = SDL_SwapLE32(u);
      float f;
      std::memcpy(&f, &u, 4);
      return std::isfinite(f) ? f : 0.0f;
    }
  }
  return 0.0f;
}

inline void FrameAt(const AudioVoice& v, const QueuedBuffer& b, uint64_t index, float& left,
                    float& right) {
  if (index < b.first || index - b.first >= b.held) {
    left = right = 0.0f;  // never reached: a pass copies every frame it can read
    return;
  }
  const uint8_t* p = b.bytes + (index - b.first) * v.blockAlign;
  left = DecodeSample(v.kind, p);
  right = v.channels == 2 ? DecodeSample(v.kind, p + v.bytesPerSample) : left;
}

// Drops the buffers the voice's position has moved past.
void DropPlayedBuffers(AudioVoice& v) {
  while (v.count > 0 && (v.position >> 32) >= v.queue[v.head].frames) {
    v.position -= static_cast<uint64_t>(v.queue[v.head].frames) << 32;
    v.queue[v.head] = {};
    v.head = (v.head + 1) % kMaxQueuedBuffers;
    --v.count;
  }
  if (v.count == 0) v.position = 0;
}

// Adds the voice's next `frames` frames into `out`, advancing its position. A
// buffer counts as played the moment its last frame has been mixed.
void MixVoice(AudioVoice& v, float* out, int frames) {
  for (int i = 0; i < frames && v.count > 0; ++i) {
    const QueuedBuffer& b = v.queue[v.head];
    const uint64_t index = v.position >> 32;
    float l0, r0;
    FrameAt(v, b, index, l0, r0);
    const uint32_t fraction = static_cast<uint32_t>(v.position);
    if (fraction != 0 && index + 1 < b.frames) {
      // Linear interpolation between neighbouring frames when rates differ.
      float l1, r1;
      FrameAt(v, b, index + 1, l1, r1);
      const float t = static_cast<float>(fraction * (1.0 / 4294967296.0));
      l0 += (l1 - l0) * t;
      r0 += (r1 - r0) * t;
    }
    out[2 * i] += l0 * v.volume;
    out[2 * i + 1] += r0 * v.volume;
    v.position += v.step;
    DropPlayedBuffers(v);
  }
}

// Frees the voice, or leaves that to the pass in progress, which may still hold it.
void DiscardVoiceLocked(AudioVoice* voice) {
  if (g_mixer.passActive) {
    voice->destroyed = true;
    g_mixer.doomed.push_back(voice);
  } else {
    delete voice;
  }
}

// Under the lock: copies each playing voice and the source frames it will read
// in a pass of `frames` device frames.
void TakePassSnapshot(int frames) {
  g_mixer.passVoices.clear();
  g_mixer.passBytes.clear();
  for (AudioVoice* v : g_mixer.voices) {
    if (!v->running || v->count == 0) continue;
    PassVoice& pv = g_mixer.passVoices.emplace_back();
    pv.voice = v;
    pv.copy = *v;
    pv.queued = v->count;
    // Frames the position moves over, plus the neighbour interpolation reads.
    uint64_t need = ((static_cast<uint64_t>(static_cast<uint32_t>(v->position)) +
                      static_cast<uint64_t>(frames) * v->step) >> 32) + 2;
    for (int k = 0; k < v->count; ++k) {
      const int slot = (v->head + k) % kMaxQueuedBuffers;
      QueuedBuffer& b = pv.copy.queue[slot];
      b.first = k == 0 ? static_cast<uint32_t>(v->position >> 32) : 0;
      const uint32_t left = b.frames - std::min(b.first, b.frames);
      b.held = static_cast<uint32_t>(std::min<uint64_t>(left, need));
      need -= b.held;
      pv.offsets[slot] = g_mixer.passBytes.size();
      const uint8_t* from = b.bytes + static_cast<size_t>(b.first) * v->blockAlign;
      g_mixer.passBytes.insert(g_mixer.passBytes.end(), from,
                               from + static_cast<size_t>(b.held) * v->blockAlign);
    }
  }
  for (PassVoice& pv : g_mixer.passVoices)
    for (int k = 0; k < pv.copy.count; ++k) {
      const int slot = (pv.copy.head + k) % kMaxQueuedBuffers;
      pv.copy.queue[slot].bytes = g_mixer.passBytes.data() + pv.offsets[slot];
    }
}

// Under the lock: moves each voice that still exists to where its copy got; buffers
// submitted meanwhile stay queued behind.
void PublishPass() {
  for (PassVoice& pv : g_mixer.passVoices) {
    AudioVoice& v = *pv.voice;
    if (v.destroyed) continue;
    for (int played = pv.queued - pv.copy.count; played > 0; --played) {
      v.queue[v.head] = {};
      v.head = (v.head + 1) % kMaxQueuedBuffers;
      --v.count;
    }
    v.position = pv.copy.position;
  }
  for (AudioVoice* v : g_mixer.doomed) delete v;
  g_mixer.doomed.clear();
}

void MixPass(float* out, int frames) {
  std::lock_guard<std::mutex> pass(g_mixer.passLock);
  float master;
  {
    std::lock_guard<std::mutex> guard(g_mixer.lock);
    TakePassSnapshot(frames);
    master = g_mixer.master;
    g_mixer.passActive = true;
  }
  if (g_mixer.passHook) g_mixer.passHook();
  std::fill(out, out + static_cast<size_t>(frames) * kAudioDeviceChannels, 0.0f);
  for (PassVoice& pv : g_mixer.passVoices) MixVoice(pv.copy, out, frames);
  for (size_t i = 0; i < static_cast<size_t>(frames) * kAudioDeviceChannels; ++i) {
    const float s = out[i] * master;
    out[i] = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : (s == s ? s : 0.0f));
  }
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  PublishPass();
  g_mixer.passActive = false;
}

void SDLCALL AudioCallback(void* /*user*/, Uint8* stream, int length) {
  thread_local bool settled = false;  // each opened device mixes on a thread of its own
  if (!settled) {
    settled = true;
    SettleMixingThread();
  }
  MixPass(reinterpret_cast<float*>(stream),
          length / static_cast<int>(sizeof(float) * kAudioDeviceChannels));
}

// `what` names the attempt in the log line of a failure.
SDL_AudioDeviceID OpenDevice(const char* what) {
  SDL_AudioSpec want{};
  want.freq = kAudioDeviceRate;
  want.format = AUDIO_F32SYS;
  want.channels = kAudioDeviceChannels;
  want.samples = 1024;
  want.callback = AudioCallback;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our float stereo to whatever the device takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) LogFailedSdlCall("Sound", what);
  return device;
}

// Starts the audio subsystem on SDL's silent driver. SDL reads the driver's name only
// as the subsystem starts; the process's other SDL users keep their own choice.
bool StartSilentDriver() {
  TemporaryHint silent("Sound", SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
  LogFailedSdlCall("Sound", "SDL_InitSubSystem(SDL_INIT_AUDIO) with the dummy driver");
  return false;
}

bool ReadExtensibleKind(const AudioFormat& f, uint16_t& tag) {
  // WAVEFORMATEXTENSIBLE: valid bits, channel mask, then the sub-format GUID whose
  // first four bytes are the plain format tag.
  static const uint8_t kGuidTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                        0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  if (f.extra == nullptr || f.extraSize < 22) return false;
  const uint8_t* guid = f.extra + 6;
  if (std::memcmp(guid + 4, kGuidTail, sizeof(kGuidTail)) != 0) return false;
  if (guid[2] != 0 || guid[3] != 0) return false;
  tag = static_cast<uint16_t>(guid[0] | (guid[1] << 8));
  return true;
}

}  // namespace

AudioStart StartAudio() {
  if (g_mixer.started) return AudioStart::Started;
  if (g_mixer.forced != AudioStart::Started) return g_mixer.forced;
  if (g_mixer.manual) {
    g_mixer.started = true;
    return AudioStart::Started;
  }
  // SDL's audio starts SDL's events as well, and with them handlers that turn SIGINT and
  // SIGTERM into a quit event. Only the engine's own window, whose loop reads that
  // event, wants them, and its video has started them already; a host, or a program
  // without a window, keeps its signals.
  TemporaryHint noSignals("Sound", SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A driver that finds no sound card says so in the log, through SDL, not on stderr.
  QuietAlsa quiet;
  if (!g_mixer.subsystem) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      LogFailedSdlCall("Sound", "SDL_InitSubSystem(SDL_INIT_AUDIO)");
      if (!StartSilentDriver()) return AudioStart::NoSubsystem;
      g_mixer.silent = true;
    }
    g_mixer.subsystem = true;
  }
  constexpr const char* kSilentOpen = "SDL_OpenAudioDevice on the dummy driver";
  SDL_AudioDeviceID device = OpenDevice(g_mixer.silent ? kSilentOpen : "SDL_OpenAudioDevice");
  if (device == 0 && !g_mixer.silent) {
    // A driver that starts but has no device to open (no sound card, no server).
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixer.subsystem = false;
    if (!StartSilentDriver()) return AudioStart::NoSubsystem;
    g_mixer.subsystem = true;
    g_mixer.silent = true;
    device = OpenDevice(kSilentOpen);
  }
  if (device == 0) return AudioStart::NoDevice;
  g_mixer.device = device;
  g_mixer.started = true;
  SDL_PauseAudioDevice(device, 0);
  return AudioStart::Started;
}

bool AudioStarted() { return g_mixer.started; }
bool AudioIsSilent() { return g_mixer.silent; }

AudioVoice* CreateAudioVoice(const AudioFormat& f) {
  if (!g_mixer.started) return nullptr;
  uint16_t tag = f.formatTag;
  if (tag == 0xFFFE && !ReadExtensibleKind(f, tag)) return nullptr;
  SampleKind kind;
  if (tag == 1) {
    switch (f.bitsPerSample) {
      case 8: kind = SampleKind::U8; break;
      case 16: kind = SampleKind::S16; break;
      case 24: kind = SampleKind::S24; break;
      case 32: kind = SampleKind::S32; break;
      default: return nullptr;
    }
  } else if (tag == 3 && f.bitsPerSample == 32) {
    kind = SampleKind::F32;
  } else {
    return nullptr;
  }
  if (f.channels < 1 || f.channels > 2) return nullptr;
  if (f.samplesPerSec < 1000 || f.samplesPerSec > 200000) return nullptr;
  const uint32_t bytesPerSample = f.bitsPerSample / 8u;
  if (f.blockAlign != f.channels * bytesPerSample) return nullptr;

  auto* voice = new AudioVoice;
  voice->kind = kind;
  voice->channels = f.channels;
  voice->blockAlign = f.blockAlign;
  voice->bytesPerSample = bytesPerSample;
  voice->step = (static_cast<uint64_t>(f.samplesPerSec) << 32) / kAudioDeviceRate;
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  g_mixer.voices.push_back(voice);
  return voice;
}

void DestroyAudioVoice(AudioVoice* voice) {
  if (voice == nullptr) return;
  {
    std::lock_guard<std::mutex> guard(g_mixer.lock);
    auto& list = g_mixer.voices;
    auto it = std::find(list.begin(), list.end(), voice);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
    DiscardVoiceLocked(voice);
  }
}

bool SubmitAudioBuffer(AudioVoice* voice, const uint8_t* bytes, uint32_t size) {
  if (voice == nullptr || bytes == nullptr) return false;
  const uint32_t frames = size / voice->blockAlign;
  if (frames == 0) return false;  // nothing a voice could play
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  if (voice->count == kMaxQueuedBuffers) return false;
  voice->queue[(voice->head + voice->count) % kMaxQueuedBuffers] = {bytes, frames, 0, frames};
  ++voice->count;
  return true;
}

void StartAudioVoice(AudioVoice* voice) {
  if (voice == nullptr) return;
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  voice->running = true;
}

void StopAudioVoice(AudioVoice* voice) {
  if (voice == nullptr) return;
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  voice->running = false;
}

bool AudioVoiceStarted(AudioVoice* voice) {
  if (voice == nullptr) return false;
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  return voice->running;
}

uint32_t AudioBuffersQueued(AudioVoice* voice) {
  if (voice == nullptr) return 0;
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  return static_cast<uint32_t>(voice->count);
}

void SetAudioVoiceVolume(AudioVoice* voice, float volume) {
  if (voice == nullptr || !std::isfinite(volume)) return;
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  voice->volume = volume;
}

void SetAudioMasterVolume(float volume) {
  if (!std::isfinite(volume)) return;
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  g_mixer.master = volume;
}

void CloseAudio() {
  if (g_mixer.device != 0) {
    SDL_CloseAudioDevice(g_mixer.device);  // waits for the audio thread to leave
    g_mixer.device = 0;
  }
  {
    std::lock_guard<std::mutex> guard(g_mixer.lock);
    for (AudioVoice* v : g_mixer.voices) DiscardVoiceLocked(v);
    g_mixer.voices.clear();
  }
  g_mixer.started = false;
}

namespace seams {

void UseManualAudio(bool on) { g_mixer.manual = on; }
void FailAudioStart(AudioStart result) { g_mixer.forced = result; }

void MixAudio(float* out, int frames) { MixPass(out, frames); }
void SetMixPassHook(std::function<void()> hook) { g_mixer.passHook = std::move(hook); }

uint64_t AudioVoicePosition(AudioVoice* voice) {
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  return voice->position >> 32;
}

bool AudioVoiceRunning(AudioVoice* voice) {
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  return voice->running;
}

float AudioVoiceVolume(AudioVoice* voice) {
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  return voice->volume;
}

float AudioMasterVolume() {
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  return g_mixer.master;
}

size_t AudioVoiceCount() {
  std::lock_guard<std::mutex> guard(g_mixer.lock);
  return g_mixer.voices.size();
}

}  // namespace seams

}  // namespace kv::platform
