// The mixer, driven by hand: nothing plays unless the test mixes.
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "support/wav_bytes.h"

namespace {

using namespace kv::platform;
using soundtest::Bytes;

class AudioMixer : public testing::Test {
 protected:
  void SetUp() override {
    // Chosen before StartAudio, so that the mixer is already in manual mode when it starts.
    seams::UseManualAudio(true);
    ASSERT_EQ(StartAudio(), AudioStart::Started);
  }

  static std::vector<float> Mix(int frames) {
    // 99 lies far outside the output range, so a sample the mixer leaves unwritten is noticed. The
    // channels are interleaved: frame i begins at out[2 * i].
    std::vector<float> out(static_cast<size_t>(frames) * kAudioDeviceChannels, 99.0f);
    seams::MixAudio(out.data(), frames);
    return out;
  }

  static AudioFormat Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    AudioFormat f;
    f.formatTag = tag;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = bits;
    // A whole-byte division: 24-bit stereo gives 6, while the 4-bit case gives 0 and the 12-bit
    // one gives 1.
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    return f;
  }
};

// Builds the 22 bytes that follow the basic format: 2 + 4 + 16 for the GUID, whose first two bytes
// are the real format tag and whose other 14 are the same for such tags.
Bytes Extensible(uint16_t subTag) {
  Bytes extra;
  soundtest::Put16(extra, 16);  // valid bits
  soundtest::Put32(extra, 3);   // channel mask
  soundtest::Put16(extra, subTag);
  const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  extra.insert(extra.end(), tail, tail + 14);
  return extra;
}

TEST_F(AudioMixer, PlaysTheFormatsItCanAndRefusesTheRest) {
  struct Case {
    uint16_t tag, channels;
    uint32_t rate;
    uint16_t bits;
    bool playable;
  };
  // The integer formats play at 8, 16, 24 and 32 bits, the float format at 32 but not 64. Zero and
  // three channels are refused, and the rates probe the limits: 999 Hz is refused, 200000 plays
  // and 200001 does not.
  const Case cases[] = {
      {1, 1, 22050, 8, true},   {1, 2, 44100, 16, true},  {1, 1, 48000, 24, true},
      {1, 2, 96000, 32, true},  {3, 2, 48000, 32, true},  {3, 1, 48000, 64, false},
      {1, 1, 22050, 12, false}, {2, 1, 22050, 4, false},  {0x55, 2, 44100, 0, false},
      {1, 3, 44100, 16, false}, {1, 0, 44100, 16, false}, {1, 1, 999, 16, false},
      {1, 1, 200000, 16, true}, {1, 1, 200001, 16, false},
  };
  for (const Case& c : cases) {
    AudioVoice* voice = CreateAudioVoice(Format(c.tag, c.channels, c.rate, c.bits));
    EXPECT_EQ(voice != nullptr, c.playable)
        << "tag " << c.tag << ", " << c.channels << " ch, " << c.rate << " Hz, " << c.bits;
    // The voice is null for the refused formats, so destroying null has to be allowed.
    DestroyAudioVoice(voice);
  }
  AudioFormat wrongAlign = Format(1, 2, 44100, 16);
  // Two channels of 16 bits need 4 bytes per frame; a contradicting value must be refused.
  wrongAlign.blockAlign = 3;
  EXPECT_EQ(CreateAudioVoice(wrongAlign), nullptr);

  // The extensible tag names its real format in the sub-format GUID.
  const Bytes pcm = Extensible(1), adpcm = Extensible(2), cut(pcm.begin(), pcm.begin() + 21);
  for (const Bytes* extra : {&pcm, &adpcm, &cut}) {
    AudioFormat f = Format(0xFFFE, 2, 44100, 16);
    // A plain pointer into the vector, which therefore has to live until the voice has been
    // created.
    f.extra = extra->data();
    f.extraSize = extra->size();
    AudioVoice* voice = CreateAudioVoice(f);
    EXPECT_EQ(voice != nullptr, extra == &pcm);
    DestroyAudioVoice(voice);
  }
  // Accepted voices were destroyed and refused ones must not have left anything registered.
  EXPECT_EQ(seams::AudioVoiceCount(), 0u);
}

TEST_F(AudioMixer, DecodesEverySampleFormatAtTheVoiceAndMasterVolume) {
  struct Case {
    uint16_t tag, bits;
    Bytes bytes;  // two stereo frames
    float expected[4];
  };
  auto f32 = [](std::initializer_list<float> values) {
    Bytes b;
    for (float v : values) {
      uint32_t u;
      // Copies the bit pattern; reading the float through a uint32_t pointer would be undefined
      // behaviour.
      std::memcpy(&u, &v, 4);
      soundtest::Put32(b, u);
    }
    return b;
  };
  // 8-bit samples are unsigned around 128, so 192 gives 64 / 128 = 0.5; the wider integers are
  // signed and divided by their full scale, as in 0x400000 / 8388608 = 0.5 for 24 bits.
  const Case cases[] = {
      {1, 8, {0, 255, 128, 192}, {-1.0f, 127 / 128.0f, 0.0f, 0.5f}},
      {1, 16, soundtest::Samples16({-32768, 16384, 0, -1}), {-1.0f, 0.5f, 0.0f, -1 / 32768.0f}},
      {1, 24, {0x00, 0x00, 0x80, 0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00},
       {-1.0f, 0.5f, -1 / 8388608.0f, 1 / 8388608.0f}},
      {1, 32, {0, 0, 0, 0x80, 0, 0, 0, 0x40, 0, 0, 0, 0xC0, 0, 0, 0, 0},
       {-1.0f, 0.5f, -0.5f, 0.0f}},
      {3, 32, f32({0.25f, -0.75f, 1.0f, -0.125f}), {0.25f, -0.75f, 1.0f, -0.125f}},
  };
  SetAudioMasterVolume(0.5f);
  for (const Case& c : cases) {
    // The voice runs at the device's own rate, so each output frame is exactly one source frame
    // and nothing is interpolated.
    AudioVoice* voice = CreateAudioVoice(Format(c.tag, 2, kAudioDeviceRate, c.bits));
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(SubmitAudioBuffer(voice, c.bytes.data(), static_cast<uint32_t>(c.bytes.size())));
    // 1.5 times the master's 0.5 is the factor 0.75 below, so a voice volume above 1 is not cut
    // back.
    SetAudioVoiceVolume(voice, 1.5f);
    StartAudioVoice(voice);
    const std::vector<float> out = Mix(3);
    for (int i = 0; i < 4; ++i)
      EXPECT_FLOAT_EQ(out[i], c.expected[i] * 0.75f) << c.bits << "-bit sample " << i;
    EXPECT_EQ(out[4], 0.0f);  // played out: silence after the buffer
    EXPECT_EQ(out[5], 0.0f);
    EXPECT_EQ(AudioBuffersQueued(voice), 0u);
    DestroyAudioVoice(voice);
  }
}

TEST_F(AudioMixer, MonoFeedsBothChannelsAndVoicesAddUpAndClip) {
  const Bytes mono = soundtest::Samples16({16384, -16384});
  const Bytes loud = soundtest::Samples16({32767, 32767, -32768, -32768});
  AudioVoice* a = CreateAudioVoice(Format(1, 1, kAudioDeviceRate, 16));
  AudioVoice* b = CreateAudioVoice(Format(1, 2, kAudioDeviceRate, 16));
  // 4 bytes are two mono frames, and the 8 bytes of the other voice are two stereo frames.
  SubmitAudioBuffer(a, mono.data(), 4);
  SubmitAudioBuffer(b, loud.data(), 8);
  StartAudioVoice(a);
  StartAudioVoice(b);
  SetAudioVoiceVolume(b, 0.25f);
  const std::vector<float> out = Mix(2);
  // The mono sample gives 0.5 on both sides and the loud voice nearly 0.25 more; in the second
  // frame it is -0.5 - 0.25 = -0.75. Neither sum reaches full scale, so nothing is clipped yet.
  const float high = 0.5f + 32767 / 32768.0f * 0.25f;
  EXPECT_FLOAT_EQ(out[0], high);
  EXPECT_FLOAT_EQ(out[1], high);
  EXPECT_FLOAT_EQ(out[2], -0.75f);
  EXPECT_FLOAT_EQ(out[3], -0.75f);
  SetAudioMasterVolume(4.0f);  // louder than full scale: clipped, never wrapped
  // Voice a is still started, so the buffer plays without another start, and b has run out. 0.5 *
  // 4 = 2 is clipped to 1, and -2 to -1.
  SubmitAudioBuffer(a, mono.data(), 4);
  const std::vector<float> clipped = Mix(2);
  EXPECT_EQ(clipped[0], 1.0f);
  EXPECT_EQ(clipped[2], -1.0f);
  SetAudioMasterVolume(std::numeric_limits<float>::quiet_NaN());  // ignored
  EXPECT_EQ(seams::AudioMasterVolume(), 4.0f);
  DestroyAudioVoice(a);
  DestroyAudioVoice(b);
}

TEST_F(AudioMixer, StopKeepsThePositionAndStartResumes) {
  std::vector<int16_t> ramp(1000);
  // Each value gives away its index, and the largest, 999 * 16 = 15984, still fits 16 bits.
  for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<int16_t>(i * 16);
  const Bytes bytes = soundtest::Samples16(ramp);
  AudioVoice* voice = CreateAudioVoice(Format(1, 1, kAudioDeviceRate, 16));
  EXPECT_EQ(AudioBuffersQueued(voice), 0u);  // never given anything
  ASSERT_TRUE(SubmitAudioBuffer(voice, bytes.data(), static_cast<uint32_t>(bytes.size())));
  Mix(100);  // not started: nothing moves
  EXPECT_EQ(seams::AudioVoicePosition(voice), 0u);
  StartAudioVoice(voice);
  Mix(300);
  EXPECT_EQ(seams::AudioVoicePosition(voice), 300u);
  StopAudioVoice(voice);
  const std::vector<float> silent = Mix(200);
  EXPECT_EQ(silent[0], 0.0f);
  EXPECT_EQ(seams::AudioVoicePosition(voice), 300u);
  // A stopped voice keeps its partly played buffer in the queue.
  EXPECT_EQ(AudioBuffersQueued(voice), 1u);
  StartAudioVoice(voice);
  const std::vector<float> resumed = Mix(1);
  EXPECT_FLOAT_EQ(resumed[0], 300 * 16 / 32768.0f);  // the very next sample
  // 300 + 1 + 699 uses up exactly the 1000 frames, and the buffer leaves the queue in the same
  // pass that plays its last one.
  Mix(699);
  EXPECT_EQ(AudioBuffersQueued(voice), 0u);
  // Still started: a new buffer plays at once, from its beginning.
  SubmitAudioBuffer(voice, bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Index 2 is the left side of the second frame, so it holds ramp[1] = 16 if playing began at the
  // first sample.
  EXPECT_FLOAT_EQ(Mix(2)[2], 16 / 32768.0f);
  DestroyAudioVoice(voice);
}

TEST_F(AudioMixer, ConvertsTheSampleRate) {
  // 24 kHz plays every source frame twice as long, halfway frames interpolated.
  const Bytes bytes = soundtest::Samples16({0, 8192, 16384, 8192});
  AudioVoice* voice = CreateAudioVoice(Format(1, 1, kAudioDeviceRate / 2, 16));
  SubmitAudioBuffer(voice, bytes.data(), static_cast<uint32_t>(bytes.size()));
  StartAudioVoice(voice);
  const std::vector<float> out = Mix(10);
  // Each output frame advances half a source frame. The last one, 8192 / 32768 = 0.25, has no
  // successor to blend with and is held for its second half; after these eight frames comes
  // silence.
  const float expected[] = {0, 0.125f, 0.25f, 0.375f, 0.5f, 0.375f, 0.25f, 0.25f, 0, 0};
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << "frame " << i;
  EXPECT_EQ(AudioBuffersQueued(voice), 0u);

  // 96 kHz skips every other frame: 1 000 frames are done after 500.
  std::vector<int16_t> many(1000, 100);
  const Bytes longer = soundtest::Samples16(many);
  AudioVoice* fast = CreateAudioVoice(Format(1, 1, kAudioDeviceRate * 2, 16));
  SubmitAudioBuffer(fast, longer.data(), static_cast<uint32_t>(longer.size()));
  StartAudioVoice(fast);
  // 499 output frames use 998 of the 1000 source frames, so the buffer is still queued until one
  // more is mixed.
  Mix(499);
  EXPECT_EQ(AudioBuffersQueued(fast), 1u);
  Mix(1);
  EXPECT_EQ(AudioBuffersQueued(fast), 0u);
  DestroyAudioVoice(voice);
  DestroyAudioVoice(fast);
}

TEST_F(AudioMixer, QueuesBuffersInOrderAndRefusesEmptyOnes) {
  const Bytes first = soundtest::Samples16({1000, 1000});
  const Bytes second = soundtest::Samples16({2000});
  AudioVoice* voice = CreateAudioVoice(Format(1, 1, kAudioDeviceRate, 16));
  EXPECT_FALSE(SubmitAudioBuffer(voice, first.data(), 1));  // less than one frame
  EXPECT_FALSE(SubmitAudioBuffer(voice, nullptr, 0));
  ASSERT_TRUE(SubmitAudioBuffer(voice, first.data(), 4));
  ASSERT_TRUE(SubmitAudioBuffer(voice, second.data(), 2));
  EXPECT_EQ(AudioBuffersQueued(voice), 2u);
  StartAudioVoice(voice);
  // Two frames of the first buffer and one of the second follow each other without a gap, which
  // leaves the fourth frame silent.
  const std::vector<float> out = Mix(4);
  EXPECT_FLOAT_EQ(out[0], 1000 / 32768.0f);
  EXPECT_FLOAT_EQ(out[2], 1000 / 32768.0f);
  EXPECT_FLOAT_EQ(out[4], 2000 / 32768.0f);
  EXPECT_EQ(out[6], 0.0f);
  // Nothing is mixed during this loop, so the queue can only fill up. The limit of 100 ends the
  // loop if submitting never fails.
  int accepted = 0;
  while (SubmitAudioBuffer(voice, first.data(), 4) && accepted < 100) ++accepted;
  EXPECT_GE(accepted, 2);
  EXPECT_LT(accepted, 100);  // a bounded queue
  DestroyAudioVoice(voice);
}

TEST_F(AudioMixer, EngineCallsNeverWaitForAPassAndAVoiceDestroyedMeanwhileIsNotRead) {
  const Bytes kept = soundtest::Samples16(std::vector<int16_t>(4000, 1000));
  // Held by pointer so that the samples can be freed at a chosen moment, while the pass is still
  // under way.
  auto doomed = std::make_unique<Bytes>(soundtest::Samples16(std::vector<int16_t>(4000, 2000)));
  AudioVoice* stays = CreateAudioVoice(Format(1, 1, kAudioDeviceRate, 16));
  AudioVoice* goes = CreateAudioVoice(Format(1, 1, kAudioDeviceRate, 16));
  SubmitAudioBuffer(stays, kept.data(), static_cast<uint32_t>(kept.size()));
  SubmitAudioBuffer(goes, doomed->data(), static_cast<uint32_t>(doomed->size()));
  StartAudioVoice(stays);
  StartAudioVoice(goes);

  // The first promise tells the test that the pass has reached the hook, the second keeps it there
  // until the test lets go.
  std::promise<void> entered, release;
  std::shared_future<void> released = release.get_future().share();
  seams::SetMixPassHook([&] {
    entered.set_value();
    released.wait();
  });
  std::vector<float> out;
  // The hook blocks the thread that mixes, so the pass needs one of its own.
  std::thread pass([&] { out = Mix(1000); });
  entered.get_future().wait();
  // While the pass is held, every call returns; the voice it is about to mix goes,
  // and so do the bytes it played (the sanitizer build sees any read of them).
  std::future<void> calls = std::async(std::launch::async, [&] {
    SetAudioVoiceVolume(stays, 0.5f);
    StopAudioVoice(stays);
    StartAudioVoice(stays);
    EXPECT_EQ(AudioBuffersQueued(stays), 1u);
    EXPECT_TRUE(SubmitAudioBuffer(stays, kept.data(), static_cast<uint32_t>(kept.size())));
    SetAudioMasterVolume(1.0f);
    // The voice goes before its bytes, because until then its queue may still refer to them.
    DestroyAudioVoice(goes);
    doomed.reset();
  });
  // A guard against hanging for good, not a measurement.
  const bool returned = calls.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  // Released whether or not the calls came back; otherwise the join and the wait below could hang
  // forever. The result is checked only after both threads have finished.
  release.set_value();
  pass.join();
  calls.wait();
  // The hook must go before the next Mix: a second set_value on the same promise would throw, and
  // the lambda refers to locals of this test.
  seams::SetMixPassHook({});
  EXPECT_TRUE(returned);
  // 1000 + 2000, both at full volume: the halved volume and the destroyed voice do not alter the
  // pass already begun.
  EXPECT_FLOAT_EQ(out[0], 3000 / 32768.0f);  // mixed as they were when the pass began
  EXPECT_EQ(seams::AudioVoicePosition(stays), 1000u);  // and its progress kept
  // The first buffer still has 3000 of its 4000 frames to play, and the one submitted during the
  // pass waits behind it.
  EXPECT_EQ(AudioBuffersQueued(stays), 2u);
  EXPECT_EQ(seams::AudioVoiceCount(), 1u);
  // The next pass uses the new volume, and only the surviving voice is heard.
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.5f * 1000 / 32768.0f);
  DestroyAudioVoice(stays);
}

}  // namespace
