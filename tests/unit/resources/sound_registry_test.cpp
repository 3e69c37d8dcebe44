// The sound registry: loading through the WAV reader, missing sounds, the path
// variant with the program's embedded sounds, and deletion while a sound plays.
#include <gtest/gtest.h>

#include "kivrel.h"
#include "platform/clock.h"
#include "resource_files.h"
#include "resources/registry.h"
#include "resources/resource_lifecycle.h"
#include "resources/sound_record.h"
#include "support/test_env.h"

namespace {

using restest::Bytes;
using restest::Put16;
using restest::Put32;

// A PCM WAV of 16-bit mono samples at 22050 Hz.
Bytes MakeWav(uint32_t samples) {
  // Each chunk's size field precedes its contents, so fmt is assembled on its own first and the
  // whole body before the RIFF header.
  Bytes fmt;
  Put16(fmt, 1);
  Put16(fmt, 1);
  Put32(fmt, 22050);
  Put32(fmt, 44100);
  Put16(fmt, 2);
  Put16(fmt, 16);
  Bytes body = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  Put32(body, static_cast<uint32_t>(fmt.size()));
  body = restest::Concat(body, fmt);
  body.insert(body.end(), {'d', 'a', 't', 'a'});
  Put32(body, samples * 2);
  // A square wave that flips every 20 samples between -8192 (0xE000) and 8192 (0x2000), about 551
  // Hz at this rate.
  for (uint32_t i = 0; i < samples; ++i) Put16(body, (i / 20) % 2 ? 0x2000 : 0xE000);
  Bytes wav = {'R', 'I', 'F', 'F'};
  // The RIFF size counts what follows it, form type included: 100 samples give 4 + 24 + 8 + 200 =
  // 236.
  Put32(wav, static_cast<uint32_t>(body.size()));
  return restest::Concat(wav, body);
}

size_t NotFoundCount() {
  size_t n = 0;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test; the bool adds 0 or 1.
  for (const std::wstring& m : kvtest::LogMessages()) n += m.rfind(L"Файл не найден: ", 0) == 0;
  return n;
}

TEST(SoundRegistry, LoadsOnFirstUseAndKeepsTheRecord) {
  restest::WriteFile("snd/tone.wav", MakeWav(100));
  kv::SoundRecord* sound = kv::GetSound(L"tone.wav");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->name, L"tone.wav");
  // 100 samples of 2 bytes; the headers are not counted.
  EXPECT_EQ(sound->dataSize, 200u);
  EXPECT_EQ(kv::GetSound(L"tone.wav"), sound);
  // Both forms of LoadRes, by name and by path, must end at the record already held, so the count
  // and the byte total stay as after one load.
  kv::LoadRes(L"tone.wav", true);
  kv::LoadRes(L"snd\\tone.wav", false);
  EXPECT_EQ(kv::SoundCount(), 1);
  EXPECT_EQ(kv::SoundBytes(), 200);
  EXPECT_EQ(NotFoundCount(), 0u);
}

TEST(SoundRegistry, MissingOrBrokenSoundsAreReportedEveryTimeAndNeverKept) {
  // The file exists but has no RIFF tag, and it gets the same log line as a missing one.
  restest::WriteFile("broken.wav", Bytes(64, 0x33));
  // The second round shows that a failure is not remembered: two rounds of two names, plus the
  // path call below, make five log lines.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(kv::GetSound(L"nothere.wav"), nullptr);
    EXPECT_EQ(kv::GetSound(L"broken.wav"), nullptr);
  }
  kv::LoadRes(L"dir\\nothere.wav", false);
  EXPECT_EQ(kv::SoundCount(), 0);
  EXPECT_EQ(kvtest::LogMessages(),
            (std::vector<std::wstring>{L"Файл не найден: nothere.wav", L"Файл не найден: broken.wav",
                                       L"Файл не найден: nothere.wav", L"Файл не найден: broken.wav",
                                       L"Файл не найден: dir\\nothere.wav"}));
}

TEST(SoundRegistry, EmbeddedSoundsAreReachedThroughTheExactPathOnly) {
  // This test program embeds data/embedded_tone.wav as WAVE "embedded_tone.wav".
  kv::LoadRes(L"embedded_tone.wav", true);  // the search finds no file
  EXPECT_EQ(kv::SoundCount(), 0);
  EXPECT_EQ(NotFoundCount(), 1u);
  kv::LoadRes(L"embedded_tone.wav", false);
  ASSERT_EQ(kv::SoundCount(), 1);
  EXPECT_EQ(kv::SoundAt(0)->name, L"embedded_tone.wav");
  EXPECT_EQ(kv::SoundAt(0)->dataSize, 64u);
  // The record is already registered under this name, so the lookup succeeds although no such file
  // can be found.
  EXPECT_EQ(kv::GetSound(L"embedded_tone.wav"), kv::SoundAt(0));
}

TEST(SoundRegistry, DeletionMovesTheLastRecord) {
  for (const char* name : {"a.wav", "b.wav", "c.wav"}) restest::WriteFile(name, MakeWav(10));
  for (const wchar_t* name : {L"a.wav", L"b.wav", L"c.wav"}) kv::GetSound(name);
  const kv::SoundRecord* c = kv::GetSound(L"c.wav");
  kv::DeleteRes(L"b.wav");
  ASSERT_EQ(kv::SoundCount(), 2);
  // Removing index 1 of three moves c from index 2 to 1, while its address stays the same, so
  // pointers held to other records survive a deletion.
  EXPECT_EQ(kv::SoundAt(1), c);
  EXPECT_EQ(kv::GetSound(L"c.wav"), c);
  // The name is no longer registered, and deleting it again changes nothing.
  kv::DeleteRes(L"b.wav");
  EXPECT_EQ(kv::SoundCount(), 2);
}

TEST(SoundRegistry, DeletingAPlayingSoundStopsItsVoicesFirst) {
  // One full second of sound, so it has not simply run out when the deletion comes.
  restest::WriteFile("loop.wav", MakeWav(22050));
  ::SoundEngineIni(10, false);
  const unsigned long id = ::SoundPlayEx(const_cast<wchar_t*>(L"loop.wav"), 1.0f, 0, 0, 0, 0,
                                         true, 0, 0, false, 0);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(::GetSoundState(id));
  ::DeleteRes(const_cast<wchar_t*>(L"loop.wav"));
  // Checked with no Work() in between: the voice has to be stopped within DeleteRes itself.
  EXPECT_FALSE(::GetSoundState(id));
  EXPECT_EQ(kv::SoundCount(), 0);
  // The mixer keeps running on freed-data-free voices only (AddressSanitizer watches).
  Work();
  // Gives the mixer time to run after the deletion, when a voice left behind would still read the
  // freed samples.
  kv::platform::SleepMs(50);
  Work();
}

}  // namespace
