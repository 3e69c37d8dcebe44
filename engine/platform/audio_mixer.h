// The audio mixer: voices that each play queued sample buffers into one output
// device. SDL's audio thread does the mixing; the calls below only change a voice's
// state under a short lock and never wait for a mixing pass to end. A pass holds
// that lock only to copy the samples it is about to mix and, after mixing, to record
// how far each voice got.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace kv::platform {

// A wave format as a RIFF "fmt " chunk describes it (tag, channels, rate, ...).
struct AudioFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  const uint8_t* extra = nullptr;  // the bytes after the 18-byte block
  size_t extraSize = 0;
};

struct AudioVoice;  // opaque

enum class AudioStart {
  Started,      // the output device plays
  NoSubsystem,  // the audio subsystem could not be started at all
  NoDevice,     // no output device (not even the silent one) could be opened
};

// Opens the output device once (later calls report the first success at once).
// With no usable sound card the silent "dummy" output is used: voices then play
// by the clock and nothing is heard.
AudioStart StartAudio();
bool AudioStarted();
// True when StartAudio had to fall back to the silent output.
bool AudioIsSilent();

// A voice for this format, or null when the mixer cannot play it. Playable:
// PCM (tag 1) with 8, 16, 24 or 32 bits, IEEE float (tag 3) with 32 bits, and the
// extensible tag 0xFFFE with either of those sub-formats; one or two channels;
// 1 000 to 200 000 frames per second.
AudioVoice* CreateAudioVoice(const AudioFormat& format);
void DestroyAudioVoice(AudioVoice* voice);

// Queues a whole buffer; the bytes must stay valid until the voice has played
// them, or has been destroyed (a pass under way reads its own copy). False when
// the queue is full.
bool SubmitAudioBuffer(AudioVoice* voice, const uint8_t* bytes, uint32_t size);
// Start and stop keep the position in the queued buffer: a stopped voice resumes
// where it stopped.
void StartAudioVoice(AudioVoice* voice);
void StopAudioVoice(AudioVoice* voice);
// True from StartAudioVoice until StopAudioVoice (also once its buffers ran out).
bool AudioVoiceStarted(AudioVoice* voice);
// Buffers not yet played out: 0 when the voice finished or never had any.
uint32_t AudioBuffersQueued(AudioVoice* voice);
// Linear gain (1 = unchanged); values that are not finite are ignored.
void SetAudioVoiceVolume(AudioVoice* voice, float volume);
void SetAudioMasterVolume(float volume);

// Stops the output device and destroys every voice (at library unload, before
// the sound data they point into goes away).
void CloseAudio();

// The device format the mixer produces: interleaved stereo 32-bit float.
inline constexpr int kAudioDeviceRate = 48000;
inline constexpr int kAudioDeviceChannels = 2;

namespace seams {
// While on (set before StartAudio), no output device is opened and nothing is
// mixed unless a test calls MixAudio.
void UseManualAudio(bool on);
// While set, StartAudio fails with this result (NoSubsystem or NoDevice).
void FailAudioStart(AudioStart result);
// Mixes `frames` device frames into `out` exactly as the audio thread does.
void MixAudio(float* out, int frames);
// Called by every pass between taking what it mixes and mixing it, outside the
// mixer lock (empty: none).
void SetMixPassHook(std::function<void()> hook);
// Frames of its current buffer that the voice has played.
uint64_t AudioVoicePosition(AudioVoice* voice);
bool AudioVoiceRunning(AudioVoice* voice);
float AudioVoiceVolume(AudioVoice* voice);
float AudioMasterVolume();
size_t AudioVoiceCount();
}  // namespace seams

}  // namespace kv::platform
