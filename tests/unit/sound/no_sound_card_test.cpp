// Sound on a machine without a sound card: SDL's ALSA driver finds no device and the
// engine plays on the silent output. The log says so once; ALSA's own complaints
// stay off standard error, and ALSA is left as the program had set it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <string>
#include <vector>

#include "kivrel.h"
#include "platform/audio_mixer.h"
#include "sound/sound_engine.h"
#include "support/test_env.h"

namespace {

TEST(NoSoundCard, SoundGoesSilentWithOneLogLineAndNoAlsaNoise) {
  kvtest::SetEnv("SDL_AUDIODRIVER", nullptr);  // SDL picks its drivers as a game's user would get them
  testing::internal::CaptureStderr();
  SoundEngineIni(10, false);
  const std::string err = testing::internal::GetCapturedStderr();
  if (!kv::platform::AudioIsSilent()) GTEST_SKIP() << "this machine has a sound output";
  ASSERT_TRUE(kv::g_sound.initialised);
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
  const std::vector<std::wstring> log = kvtest::LogMessages();
  EXPECT_EQ(std::count(log.begin(), log.end(),
                       L"Звуковое устройство не найдено: звуки идут без вывода."),
            1);
}

// alsa/error.h's thread handler, reached as the engine reaches it.
using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, va_list);
using SetAlsaHandler = AlsaHandler (*)(AlsaHandler);
void ProgramsOwnHandler(const char*, int, const char*, int, const char*, va_list) {}

TEST(NoSoundCard, TheProgramsAlsaHandlerIsPutBack) {
  void* alsa = SDL_LoadObject("libasound.so.2");
  if (!alsa) GTEST_SKIP() << "no ALSA here";
  const auto setHandler =
      reinterpret_cast<SetAlsaHandler>(SDL_LoadFunction(alsa, "snd_lib_error_set_local"));
  ASSERT_NE(setHandler, nullptr);
  setHandler(ProgramsOwnHandler);
  kvtest::SetEnv("SDL_AUDIODRIVER", nullptr);
  SoundEngineIni(10, false);
  EXPECT_EQ(setHandler(nullptr), ProgramsOwnHandler);
  SDL_UnloadObject(alsa);
}

}  // namespace
