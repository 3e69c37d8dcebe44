// The sound engine with a settable clock and a mixer that only plays when the test
// mixes, so every voice's queued-buffer state is exact.
#include "sound/sound_engine.h"

#include <gtest/gtest.h>
#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <vector>
#include <sstream>

#include "kivrel.h"
#include "platform/audio_mixer.h"
#include "platform/test_seams.h"
#include "resources/registry.h"
#include "sound/sound_lifecycle.h"
#include "support/test_env.h"
#include "support/wav_bytes.h"

namespace {

using namespace kv::platform;

class SoundEngine : public testing::Test {
 protected:
  void SetUp() override {
    seams::UseManualAudio(true);
    SetNow(100000);
    // 1 000 frames at the device rate: played out by mixing 1 000 frames.
    std::vector<int16_t> samples(kFrames);
    for (int i = 0; i < kFrames; ++i) samples[i] = static_cast<int16_t>(100 + i);
    soundtest::WriteFile("sounds/a.wav", soundtest::PcmWave(1, kAudioDeviceRate, samples));
    soundtest::WriteFile("sounds/b.wav", soundtest::PcmWave(1, kAudioDeviceRate, samples));
  }
  void TearDown() override { seams::SetClock(std::nullopt); }

  static constexpr int kFrames = 1000;
  uint32_t now_ = 0;

  void SetNow(uint32_t ms) {
    now_ = ms;
    seams::SetClock(ms);
  }
  void Advance(uint32_t ms) { SetNow(now_ + ms); }

  static void Mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * kAudioDeviceChannels);
    seams::MixAudio(out.data(), frames);
  }

  static unsigned long Play(const wchar_t* name, float volume = 1.0f, int x = 0, int y = 0,
                            int inner = 0, int outer = 0, bool repeat = false, int count = 0,
                            int interval = 0, bool chanceOn = false, int chance = 0) {
    std::wstring copy(name);
    return SoundPlayEx(copy.data(), volume, x, y, inner, outer, repeat, count, interval,
                       chanceOn, chance);
  }

  static kv::VoiceRecord* Record(unsigned long id) {
    for (kv::VoiceRecord& v : kv::g_sound.voices)
      if (v.id == id) return &v;
    return nullptr;
  }
  static AudioVoice* Voice(unsigned long id) {
    kv::VoiceRecord* r = Record(id);
    return r ? r->voice : nullptr;
  }
  static bool Playing(unsigned long id) {
    AudioVoice* v = Voice(id);
    return v && AudioBuffersQueued(v) > 0 && seams::AudioVoiceRunning(v);
  }

  // Plays the voice out and runs one update; true when that update started it again.
  static bool FinishAndUpdate(unsigned long id) {
    Mix(kFrames);
    kv::UpdateSounds();
    return Playing(id);
  }
};

TEST_F(SoundEngine, StartsWithItsLogLinesListenerAndChanceRoll) {
  SoundEngineIni(7, true);
  const std::vector<std::wstring> expected = {L"Инициализация звукового движка...",
                                              L"Инициализация звукового движка выполнена."};
  EXPECT_EQ(kvtest::LogMessages(), expected);
  EXPECT_TRUE(kv::SoundEngineExists());
  EXPECT_TRUE(kv::g_sound.initialised);
  EXPECT_TRUE(kv::g_sound.positional);
  EXPECT_EQ(kv::g_sound.startRate, 7);
  EXPECT_EQ(kv::g_sound.listenerX, 1000);
  EXPECT_EQ(kv::g_sound.listenerY, 1000);
  EXPECT_GE(kv::g_sound.chanceRoll, 0);
  EXPECT_LT(kv::g_sound.chanceRoll, 100);
}

TEST_F(SoundEngine, FailedStartsAreLoggedAndLeaveAnEngineThatPlaysNothing) {
  struct Case {
    AudioStart failure;
    const wchar_t* line;
  };
  const Case cases[] = {{AudioStart::NoSubsystem, L"Инициализация звукового движка не удалась."},
                        {AudioStart::NoDevice, L"Создание звукового движка прервано."}};
  for (const Case& c : cases) {
    seams::FailAudioStart(c.failure);
    SoundEngineIni(10, true);
    EXPECT_EQ(kvtest::LogMessages().back(), c.line);
    EXPECT_TRUE(kv::SoundEngineExists());
    EXPECT_FALSE(kv::g_sound.initialised);
    EXPECT_TRUE(kv::g_sound.positional);  // stored whatever happened
    EXPECT_EQ(Play(L"a.wav"), 0u);
    EXPECT_TRUE(kv::g_sound.voices.empty());
    SetSoundsVolume(0.25f);
    EXPECT_EQ(seams::AudioMasterVolume(), 1.0f);
    kv::UpdateSounds();  // harmless
  }
  // A later SoundEngineIni tries again.
  seams::FailAudioStart(AudioStart::Started);
  SoundEngineIni(10, false);
  EXPECT_TRUE(kv::g_sound.initialised);
  EXPECT_NE(Play(L"a.wav"), 0u);
}

TEST_F(SoundEngine, IniEngineStartsItWithRate10AndTheLoopUpdatesIt) {
  IniEngine(nullptr, nullptr, 0, L"sound", 200, 100, false, 0xFF000000);
  EXPECT_TRUE(kv::SoundEngineExists());
  EXPECT_EQ(kv::g_sound.startRate, 10);
  EXPECT_FALSE(kv::g_sound.positional);
  static unsigned long id = 0;
  static bool listedAfterPlay = false;
  kvtest::RunFrames(3, [](int frame) {
    if (frame == 1) id = Play(L"a.wav", 1.0f, 500, 500, 0, 100);  // out of range: idle
    if (frame == 2) listedAfterPlay = GetSoundState(id);
  });
  EXPECT_NE(id, 0u);
  EXPECT_FALSE(listedAfterPlay);  // the first frame's update already removed it
}

TEST_F(SoundEngine, StartRateLimit) {
  struct Case {
    int rate;
    uint32_t gap;
    const wchar_t* second;
    bool secondPlays;
  };
  const Case cases[] = {
      {10, 50, L"a.wav", false}, {10, 99, L"a.wav", false}, {10, 100, L"a.wav", true},
      {10, 0, L"b.wav", true},   {0, 0, L"a.wav", true},    {4, 249, L"a.wav", false},
      {2000, 0, L"a.wav", true}, {-5, 0, L"a.wav", true},
  };
  for (const Case& c : cases) {
    SoundEngineIni(c.rate, false);
    const unsigned long first = Play(L"a.wav");
    ASSERT_NE(first, 0u);
    Advance(c.gap);
    const unsigned long second = Play(c.second);
    EXPECT_EQ(second != 0, c.secondPlays) << "rate " << c.rate << ", gap " << c.gap;
    EXPECT_EQ(kv::g_sound.voices.size(), c.secondPlays ? 2u : 1u);
    SoundsStop();
    // Once its voices are gone, a sound starts again at once.
    EXPECT_NE(Play(L"a.wav"), 0u);
    SoundsStop();
  }
}

TEST_F(SoundEngine, PlaysThatCannotStartLeaveNoRecord) {
  SoundEngineIni(0, false);
  soundtest::Bytes adpcm = soundtest::Fmt(2, 1, 22050, 4);
  soundtest::Put16(adpcm, 0);
  soundtest::WriteFile("adpcm.wav",
                       soundtest::Riff({{"fmt ", adpcm}, {"data", soundtest::Bytes(64, 1)}}));
  const unsigned long playing = Play(L"a.wav");
  for (const wchar_t* name : {L"nosuch.wav", L"adpcm.wav", L"nosuch.wav"}) {
    EXPECT_EQ(Play(name), 0u) << name;
    EXPECT_EQ(kv::g_sound.voices.size(), 1u);
    EXPECT_EQ(seams::AudioVoiceCount(), 1u);
  }
  EXPECT_EQ(SoundPlayEx(nullptr, 1.0f, 0, 0, 0, 0, false, 0, 0, false, 0), 0u);
  EXPECT_TRUE(GetSoundState(playing));
  // A missing sound is searched for and reported on every request.
  const std::vector<std::wstring> log = kvtest::LogMessages();
  EXPECT_EQ(std::count(log.begin(), log.end(), L"Файл не найден: nosuch.wav"), 2);
}

TEST_F(SoundEngine, AnEmptySoundPlaysNothingAndGoesAtTheNextUpdate) {
  SoundEngineIni(0, false);
  soundtest::WriteFile("empty.wav", soundtest::PcmWave(1, 22050, {}));
  const unsigned long id = Play(L"empty.wav");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(AudioBuffersQueued(Voice(id)), 0u);
  kv::UpdateSounds();
  EXPECT_FALSE(GetSoundState(id));
}

TEST_F(SoundEngine, AVoiceOutOfRangeIsCreatedIdleAndRemovedAtTheNextUpdate) {
  SoundEngineIni(0, false);
  const unsigned long far = Play(L"a.wav", 1.0f, 500, 500, 0, 100);  // d = 707
  ASSERT_NE(far, 0u);
  EXPECT_TRUE(GetSoundState(far));
  EXPECT_EQ(AudioBuffersQueued(Voice(far)), 0u);
  // Without the range check (SoundPlay) the same voice starts.
  wchar_t name[] = L"a.wav";
  SoundPlay(name, 1.0f, 500, 500, 0, 100);
  ASSERT_EQ(kv::g_sound.voices.size(), 2u);
  EXPECT_EQ(AudioBuffersQueued(kv::g_sound.voices[1].voice), 1u);
  // At exactly the outer radius the range check lets it start.
  const unsigned long edge = Play(L"a.wav", 1.0f, 1000, 1300, 0, 300);
  EXPECT_TRUE(Playing(edge));

  kv::UpdateSounds();
  EXPECT_FALSE(GetSoundState(far));
  EXPECT_EQ(kv::g_sound.voices.size(), 2u);
  EXPECT_EQ(seams::AudioVoiceCount(), 2u);
}

TEST_F(SoundEngine, PositionalVolume) {
  struct Case {
    int x, y, inner, outer;
    float base;
    float expected;
  };
  const Case cases[] = {
      {1200, 1000, 100, 300, 1.0f, 0.5f},   {1300, 1000, 100, 300, 1.0f, 0.0f},
      {1050, 1000, 100, 300, 1.0f, 1.0f},   {1000, 1150, 100, 300, 0.8f, 0.6f},
      {5, -5, 100, 300, 0.8f, 0.8f},        {0, 0, 10, 20, 0.7f, 0.7f},
      {1050, 1000, 300, 100, 0.9f, 0.9f},   {1200, 1000, 300, 100, 0.9f, 0.0f},
  };
  SoundEngineIni(0, true);
  std::vector<unsigned long> ids;
  for (const Case& c : cases) {
    wchar_t name[] = L"a.wav";
    SoundPlay(name, c.base, c.x, c.y, c.inner, c.outer);  // always starts
    ids.push_back(kv::g_sound.voices.back().id);
    EXPECT_FLOAT_EQ(seams::AudioVoiceVolume(Voice(ids.back())), c.base);
  }
  kv::UpdateSounds();
  for (size_t i = 0; i < ids.size(); ++i)
    EXPECT_FLOAT_EQ(seams::AudioVoiceVolume(Voice(ids[i])), cases[i].expected)
        << "(" << cases[i].x << ", " << cases[i].y << ")";

  // Moving the listener or a voice counts from the next update on.
  SetSoundListener(1200, 1000);
  SetSoundPos(ids[0], 1400, 1000);
  EXPECT_FLOAT_EQ(seams::AudioVoiceVolume(Voice(ids[0])), 0.5f);
  kv::UpdateSounds();
  EXPECT_FLOAT_EQ(seams::AudioVoiceVolume(Voice(ids[0])), 0.5f);  // d = 200 again
  EXPECT_FLOAT_EQ(seams::AudioVoiceVolume(Voice(ids[1])), 1.0f);  // d = 100
  EXPECT_FLOAT_EQ(seams::AudioVoiceVolume(Voice(ids[4])), 0.8f);  // still unpositioned

  // With positional volume off nothing is attenuated.
  SoundEngineIni(0, false);
  wchar_t name[] = L"a.wav";
  SoundPlay(name, 1.0f, 1300, 1000, 100, 300);
  kv::UpdateSounds();
  EXPECT_FLOAT_EQ(seams::AudioVoiceVolume(kv::g_sound.voices.back().voice), 1.0f);
}

TEST_F(SoundEngine, Repeats) {
  struct Case {
    bool repeat;
    int count;
    int plays;  // in all; -1: still repeating after 8 plays
  };
  const Case cases[] = {{true, 3, 3}, {true, 1, 1}, {false, 5, 1}, {true, 0, -1}, {true, -2, -1}};
  for (const Case& c : cases) {
    SoundEngineIni(0, false);
    const unsigned long id = Play(L"a.wav", 1.0f, 0, 0, 0, 0, c.repeat, c.count, 0);
    int plays = 1;
    while (plays < 8 && FinishAndUpdate(id)) ++plays;
    if (c.plays < 0) {
      EXPECT_EQ(plays, 8) << c.count;
      EXPECT_TRUE(GetSoundState(id));
    } else {
      EXPECT_EQ(plays, c.plays) << c.repeat << " " << c.count;
      EXPECT_FALSE(GetSoundState(id));
      EXPECT_EQ(seams::AudioVoiceCount(), 0u);
    }
  }
}

TEST_F(SoundEngine, RepeatIntervalAndRangeAtRepeatTime) {
  SoundEngineIni(0, false);
  const unsigned long id = Play(L"a.wav", 1.0f, 0, 0, 0, 0, true, 0, 2);
  Advance(1999);
  EXPECT_FALSE(FinishAndUpdate(id));
  EXPECT_TRUE(GetSoundState(id));  // waiting
  Advance(1);
  kv::UpdateSounds();
  EXPECT_TRUE(Playing(id));
  // Out of range at repeat time: no start, but the attempt counts as a start.
  SetSoundPos(id, 5000, 5000);
  Advance(2000);
  EXPECT_FALSE(FinishAndUpdate(id));
  SetSoundPos(id, 1000, 1001);
  Record(id)->outerRadius = 10;
  Advance(1999);
  kv::UpdateSounds();
  EXPECT_FALSE(Playing(id));
  Advance(1);
  kv::UpdateSounds();
  EXPECT_TRUE(Playing(id));

  // A negative interval never repeats; the voice waits until it is stopped.
  const unsigned long never = Play(L"b.wav", 1.0f, 0, 0, 0, 0, true, 0, -1);
  Mix(kFrames);
  for (int i = 0; i < 5; ++i) {
    Advance(100000);
    kv::UpdateSounds();
    EXPECT_FALSE(Playing(never));
  }
  EXPECT_TRUE(GetSoundState(never));
  SoundStop(never);
  EXPECT_FALSE(GetSoundState(never));

  // The repeat count runs down on every idle update, also while the interval waits.
  const unsigned long counted = Play(L"b.wav", 1.0f, 0, 0, 0, 0, true, 3, 5);
  Mix(kFrames);
  for (int i = 0; i < 3; ++i) kv::UpdateSounds();
  EXPECT_FALSE(GetSoundState(counted));
}

TEST_F(SoundEngine, ChanceDecidesEveryRepeatWithAFreshRoll) {
  SoundEngineIni(0, false);
  const unsigned long always = Play(L"a.wav", 1.0f, 0, 0, 0, 0, true, 0, 0, true, 100);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(FinishAndUpdate(always));
  SoundsStop();

  const unsigned long never = Play(L"a.wav", 1.0f, 0, 0, 0, 0, true, 0, 0, true, -1);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(FinishAndUpdate(never));
  EXPECT_TRUE(GetSoundState(never));
  SoundsStop();

  // Half the time: over 200 tries both outcomes turn up, which a roll drawn only
  // once could not give.
  const unsigned long half = Play(L"a.wav", 1.0f, 0, 0, 0, 0, true, 0, 0, true, 49);
  std::set<bool> outcomes;
  for (int i = 0; i < 200; ++i) outcomes.insert(FinishAndUpdate(half));
  EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(SoundEngine, PauseKeepsThePlaceAndRestoreContinuesFromIt) {
  SoundEngineIni(0, false);
  const unsigned long id = Play(L"a.wav");
  Mix(300);
  SoundPause(id);
  EXPECT_EQ(seams::AudioVoicePosition(Voice(id)), 300u);
  Mix(500);
  kv::UpdateSounds();  // paused counts as playing: kept, not repeated
  EXPECT_TRUE(GetSoundState(id));
  EXPECT_EQ(seams::AudioVoicePosition(Voice(id)), 300u);
  SoundRestore(id);
  Mix(200);
  EXPECT_EQ(seams::AudioVoicePosition(Voice(id)), 500u);

  SoundPause(id);
  SoundStop(id);
  EXPECT_FALSE(GetSoundState(id));
  EXPECT_EQ(seams::AudioVoiceCount(), 0u);
  // Unknown ids change nothing.
  std::vector<unsigned long> unknowns = {0ul, id};
  // Where an id is 64 bits wide, one whose low half is a live id's.
  if constexpr (sizeof(unsigned long) > 4)
    unknowns.push_back(static_cast<unsigned long>((uint64_t{1} << 32) + id));
  for (unsigned long unknown : unknowns) {
    SoundPause(unknown);
    SoundRestore(unknown);
    SoundStop(unknown);
    SetSoundVolume(unknown, 0.5f);
    SetSoundPos(unknown, 1, 2);
    EXPECT_FALSE(GetSoundState(unknown));
  }
}

TEST_F(SoundEngine, AllVoicesPauseRestoreAndStopTogether) {
  SoundEngineIni(0, false);
  std::vector<unsigned long> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(Play(i % 2 ? L"a.wav" : L"b.wav"));
  Mix(100);
  SoundsPause();
  for (unsigned long id : ids) EXPECT_FALSE(seams::AudioVoiceRunning(Voice(id)));
  Mix(100);
  SoundsRestore();
  Mix(100);
  for (unsigned long id : ids) EXPECT_EQ(seams::AudioVoicePosition(Voice(id)), 200u);
  SoundsStop();
  EXPECT_TRUE(kv::g_sound.voices.empty());
  EXPECT_EQ(seams::AudioVoiceCount(), 0u);
  for (unsigned long id : ids) EXPECT_FALSE(GetSoundState(id));
}

TEST_F(SoundEngine, VoiceVolumeLastsUntilPositionalVolumeReplacesIt) {
  SoundEngineIni(0, true);
  const unsigned long positioned = Play(L"a.wav", 1.0f, 1200, 1000, 100, 300);
  const unsigned long plain = Play(L"a.wav", 1.0f, 0, 0, 0, 0, true, 0, 0);
  SetSoundVolume(positioned, 0.3f);
  SetSoundVolume(plain, 0.3f);
  EXPECT_FLOAT_EQ(seams::AudioVoiceVolume(Voice(positioned)), 0.3f);
  kv::UpdateSounds();
  EXPECT_FLOAT_EQ(seams::AudioVoiceVolume(Voice(positioned)), 0.5f);
  EXPECT_TRUE(FinishAndUpdate(plain));  // a repeat keeps it too
  EXPECT_FLOAT_EQ(seams::AudioVoiceVolume(Voice(plain)), 0.3f);

  SetSoundsVolume(0.4f);
  EXPECT_FLOAT_EQ(seams::AudioMasterVolume(), 0.4f);
}

TEST_F(SoundEngine, IdsAreNeverZeroAndNeverShared) {
  SetNow(0);
  SoundEngineIni(0, false);
  std::set<unsigned long> ids;
  for (int i = 0; i < 20; ++i) {
    const unsigned long id = Play(i % 2 ? L"a.wav" : L"b.wav");
    EXPECT_NE(id, 0u);
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 20u);
}

TEST_F(SoundEngine, DeletingASoundFirstStopsEveryVoiceOfIt) {
  SoundEngineIni(0, false);
  const unsigned long a1 = Play(L"a.wav");
  const unsigned long b1 = Play(L"b.wav");
  const unsigned long a2 = Play(L"a.wav");
  Mix(10);
  kv::DeleteRes(L"a.wav");
  EXPECT_FALSE(GetSoundState(a1));
  EXPECT_FALSE(GetSoundState(a2));
  EXPECT_TRUE(GetSoundState(b1));
  EXPECT_EQ(seams::AudioVoiceCount(), 1u);
  Mix(kFrames);  // the sanitizer build proves nothing reads the freed bytes
  // Played again, the sound is loaded anew.
  EXPECT_TRUE(Playing(Play(L"a.wav")));
}

TEST_F(SoundEngine, AReplacedEnginesVoicesPlayOutAndAreThenReleased) {
  SoundEngineIni(0, false);
  const unsigned long a = Play(L"a.wav");
  const unsigned long b = Play(L"b.wav");
  Mix(100);
  SoundEngineIni(0, false);
  EXPECT_FALSE(GetSoundState(a));  // no longer reachable ...
  EXPECT_TRUE(kv::g_sound.voices.empty());
  EXPECT_EQ(seams::AudioVoiceCount(), 2u);  // ... but still playing
  kv::UpdateSounds();
  EXPECT_EQ(seams::AudioVoiceCount(), 2u);
  kv::DeleteRes(L"b.wav");  // deleting a sound stops its old voices too
  EXPECT_EQ(seams::AudioVoiceCount(), 1u);
  Mix(kFrames);
  kv::UpdateSounds();
  EXPECT_EQ(seams::AudioVoiceCount(), 0u);
  (void)b;
}

TEST_F(SoundEngine, AReplacedEnginesPausedVoicesAreReleasedAtOnce) {
  SoundEngineIni(0, false);
  const unsigned long paused = Play(L"a.wav");
  Play(L"b.wav");
  SoundPause(paused);
  SoundEngineIni(0, false);
  EXPECT_EQ(seams::AudioVoiceCount(), 1u);  // nobody could ever resume the paused one
  Mix(kFrames);
  kv::UpdateSounds();
  EXPECT_EQ(seams::AudioVoiceCount(), 0u);
}

// The real output path: SDL's "disk" driver writes what the mixer produced.
TEST(SoundOutput, TheSamplesOfAWaveComeOutAtTheSetVolume) {
  kvtest::SetEnv("SDL_AUDIODRIVER", "disk");
  kvtest::SetEnv("SDL_DISKAUDIOFILE", "mixed.raw");
  constexpr int kFramesOut = 2400;  // 50 ms of stereo at the device rate
  std::vector<int16_t> samples(kFramesOut * 2);
  for (int i = 0; i < kFramesOut; ++i) {
    samples[2 * i] = static_cast<int16_t>(1000 + 7 * i);
    samples[2 * i + 1] = static_cast<int16_t>(-1000 - 5 * i);
  }
  soundtest::WriteFile("tone.wav", soundtest::PcmWave(2, kAudioDeviceRate, samples));
  SoundEngineIni(10, false);
  ASSERT_TRUE(kv::g_sound.initialised);
  SetSoundsVolume(0.5f);
  wchar_t name[] = L"tone.wav";
  const unsigned long id = SoundPlayEx(name, 0.5f, 0, 0, 0, 0, false, 0, 0, false, 0);
  ASSERT_NE(id, 0u);
  for (int i = 0; i < 500 && GetSoundState(id); ++i) {
    kv::UpdateSounds();
    kv::platform::SleepMs(10);
  }
  ASSERT_FALSE(GetSoundState(id));
  kv::platform::SleepMs(100);  // a few silent buffers after it
  kv::TeardownSound();         // closes the device, so the file is complete

  std::ifstream in("mixed.raw", std::ios::binary);
  std::vector<float> out;
  float value;
  while (in.read(reinterpret_cast<char*>(&value), sizeof value)) out.push_back(value);
  const auto first = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.0f; });
  ASSERT_NE(first, out.end());
  const size_t start = static_cast<size_t>(first - out.begin());
  ASSERT_EQ(start % 2, 0u);  // begins with a left sample
  ASSERT_GE(out.size() - start, samples.size() + 2);
  for (size_t i = 0; i < samples.size(); ++i)
    ASSERT_FLOAT_EQ(out[start + i], samples[i] / 32768.0f * 0.25f) << "sample " << i;
  EXPECT_EQ(out[start + samples.size()], 0.0f);  // and nothing after it
}

#if defined(__linux__)  // scheduling as Linux reports it
// The calling thread's scheduling: nice value and policy (0 is the fair scheduler).
struct Scheduling {
  long nice = 0;
  long policy = 0;
};
Scheduling ThisThreadsScheduling() {
  std::ifstream in("/proc/thread-self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the name in brackets, from the state (field 3) on.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::vector<std::string> f((std::istream_iterator<std::string>(fields)),
                             std::istream_iterator<std::string>());
  return Scheduling{std::stol(f.at(19 - 3)), std::stol(f.at(41 - 3))};
}

// A mixing thread weighted far above the game's threads makes the kernel stack the
// game's threads on one core; it runs real-time or at the game's own priority.
TEST(SoundOutput, TheMixingThreadIsNotWeightedAboveTheGamesThreads) {
  kvtest::SetEnv("SDL_AUDIODRIVER", "dummy");
  std::promise<Scheduling> mixing;
  bool taken = false;
  seams::SetMixPassHook([&] {
    if (!taken) mixing.set_value(ThisThreadsScheduling());
    taken = true;
  });
  SoundEngineIni(10, false);
  ASSERT_TRUE(kv::g_sound.initialised);
  std::future<Scheduling> pass = mixing.get_future();
  // A guard against hanging for good, not a measurement.
  const bool mixed = pass.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  kv::TeardownSound();  // joins the audio thread before the hook goes
  seams::SetMixPassHook({});
  ASSERT_TRUE(mixed);
  const Scheduling audio = pass.get();
  const bool realtime = audio.policy == SCHED_RR || audio.policy == SCHED_FIFO;
  EXPECT_TRUE(realtime || audio.nice >= ThisThreadsScheduling().nice)
      << "nice " << audio.nice << ", policy " << audio.policy;
}

#endif

TEST(SoundOutput, WithoutAUsableDriverSoundsPlayOnTheSilentOutput) {
  kvtest::SetEnv("SDL_AUDIODRIVER", "no-such-driver");
  SoundEngineIni(10, false);
  EXPECT_TRUE(kv::g_sound.initialised);
  EXPECT_TRUE(kv::platform::AudioIsSilent());
  const std::vector<std::wstring> log = kvtest::LogMessages();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_TRUE(log[1].starts_with(L"Sound: SDL_InitSubSystem(SDL_INIT_AUDIO) failed: "));
  EXPECT_EQ(log[2], L"Звуковое устройство не найдено: звуки идут без вывода.");
  EXPECT_EQ(log[3], L"Инициализация звукового движка выполнена.");
  soundtest::WriteFile("short.wav", soundtest::PcmWave(1, 8000, std::vector<int16_t>(80, 5)));
  wchar_t name[] = L"short.wav";
  const unsigned long id = SoundPlayEx(name, 1.0f, 0, 0, 0, 0, false, 0, 0, false, 0);
  ASSERT_NE(id, 0u);
  // 10 ms of sound pass by the clock.
  for (int i = 0; i < 300 && GetSoundState(id); ++i) {
    kv::UpdateSounds();
    kv::platform::SleepMs(10);
  }
  EXPECT_FALSE(GetSoundState(id));
}

}  // namespace
