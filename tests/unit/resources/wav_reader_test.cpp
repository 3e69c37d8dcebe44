/*
 * Feeds handmade RIFF files to kv::LoadSoundFile and checks which ones load and what ends up in
 * the SoundRecord. A table of byte-level cases drives the main test: each case is written to disk,
 * loaded into a fresh record and compared for format, extra format bytes and samples, or for an
 * emptied record after a refusal. Other tests load into one record repeatedly to show that a new
 * load replaces the old contents and a failed one clears them. The last test fixes the lookup
 * order between a file on disk and the sounds embedded in the program.
 */
#include <gtest/gtest.h>

#include "platform/embedded_resources.h"
#include "resources/sound_record.h"
#include "support/wav_bytes.h"

namespace {

using soundtest::Bytes;
using soundtest::Chunk;
using soundtest::Fmt;
using soundtest::Riff;

// The first argument is taken by value, so buffers such as pcm can be extended for one case and
// used unchanged in the next.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Values wrap at 256: the 300-byte garbage case starts at 17 and reaches 0 again at index 239.
Bytes Sequence(size_t n, uint8_t first) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(first + i);
  return b;
}

// The two ranges, 1 to 40 and 100 to 131, do not overlap, so format bytes mistaken for samples
// would show.
const Bytes kSamples = Sequence(40, 1);
const Bytes kExtra32 = Sequence(32, 100);

// The defaults describe plain PCM with the common samples. The tag, extra and data fields are
// compared only when the file is expected to load.
struct WaveCase {
  const char* what;
  Bytes file;
  bool loads;
  uint16_t tag = 1;
  Bytes extra = {};
  Bytes data = kSamples;
};

std::vector<WaveCase> Cases() {
  Bytes fmt18 = Fmt(1, 1, 22050, 16);
  soundtest::Put16(fmt18, 0);
  Bytes adpcm = Fmt(2, 1, 22050, 4);
  // The size field and its 32 bytes follow the 16 basic ones, for a chunk of 50 bytes.
  soundtest::Put16(adpcm, 32);
  adpcm = Concat(adpcm, kExtra32);
  Bytes adpcmShort = Fmt(2, 1, 22050, 4);
  soundtest::Put16(adpcmShort, 33);  // claims one byte more than the chunk holds
  adpcmShort = Concat(adpcmShort, kExtra32);
  const Bytes pcm = Fmt(1, 1, 22050, 16);
  // 13 bytes, so the reader has to step over a pad byte to land on the chunk that follows.
  const Bytes list = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 1, 0, 0, 0, 'x'};  // odd size
  // The third value overrides the declared size: 1000 is claimed for 40 bytes that are there.
  const Bytes truncated = Riff({{"fmt ", pcm}, {"data", kSamples, 1000}});
  // Used whole for the missing data chunk, and cut to 28 bytes: 12 of file header, 8 of chunk
  // header and only 8 of the 16 format bytes.
  const Bytes fmtOnly = Riff({{"fmt ", pcm}});

  // A data chunk may promise more than the file holds and still load, but a format chunk must be
  // complete. In the case with the size 4 + 8 + 16 = 28, the RIFF chunk ends right after fmt, so
  // the data chunk behind it does not count even though its bytes are in the file.
  return {
      {"PCM with an 18-byte fmt chunk: its extra-size field is skipped",
       Riff({{"fmt ", fmt18}, {"data", kSamples}}), true},
      {"PCM with trailing bytes in fmt: still no extra bytes",
       Riff({{"fmt ", Concat(pcm, Sequence(6, 9))}, {"data", kSamples}}), true},
      {"tag 2 with 32 extra bytes", Riff({{"fmt ", adpcm}, {"data", kSamples}}), true, 2,
       kExtra32},
      {"tag 3 with a 16-byte fmt chunk has no extra bytes",
       Riff({{"fmt ", Fmt(3, 1, 22050, 32)}, {"data", kSamples}}), true, 3},
      {"data before fmt", Riff({{"data", kSamples}, {"fmt ", pcm}}), true},
      {"LIST between fmt and data", Riff({{"fmt ", pcm}, {"LIST", list}, {"data", kSamples}}),
       true},
      {"odd-sized chunk before fmt is padded", Riff({{"junk", Bytes(3, 7)}, {"fmt ", pcm}, {"data", kSamples}}),
       true},
      {"empty data chunk", Riff({{"fmt ", pcm}, {"data", {}}}), true, 1, {}, {}},
      {"data declaring more bytes than the file holds keeps what was read", truncated, true},
      {"data declaring 4 GiB in a tiny file",
       Riff({{"fmt ", pcm}, {"data", kSamples, 0xFFFFFFF0u}}), true},
      {"fmt of 14 bytes", Riff({{"fmt ", Bytes(pcm.begin(), pcm.begin() + 14)}, {"data", kSamples}}),
       false},
      {"fmt cut off by the end of the file", Bytes(fmtOnly.begin(), fmtOnly.begin() + 28), false},
      {"extra size beyond the fmt chunk", Riff({{"fmt ", adpcmShort}, {"data", kSamples}}), false},
      {"form type other than WAVE", Riff({{"fmt ", pcm}, {"data", kSamples}}, "AVI "), false},
      {"not RIFF at all", Bytes({'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}), false},
      {"no fmt chunk", Riff({{"data", kSamples}}), false},
      {"no data chunk", Riff({{"fmt ", pcm}}), false},
      {"data outside the RIFF chunk's size",
       Riff({{"fmt ", pcm}, {"data", kSamples}}, "WAVE", 4 + 8 + 16), false},
      {"header only", Bytes({'R', 'I', 'F', 'F'}), false},
      {"zero-length file", Bytes(), false},
      {"garbage", Sequence(300, 17), false},
  };
}

TEST(WavReader, CraftedFiles) {
  int index = 0;
  for (const WaveCase& c : Cases()) {
    const std::string file = "case" + std::to_string(index++) + ".wav";
    soundtest::WriteFile(file, c.file);
    kv::SoundRecord record;
    const bool loaded = kv::LoadSoundFile(std::wstring(file.begin(), file.end()), record);
    // Stops the test on a mismatch, because the checks below depend on knowing whether the record
    // was filled.
    ASSERT_EQ(loaded, c.loads) << c.what;
    if (!loaded) {
      EXPECT_FALSE(record.hasFormat) << c.what;
      EXPECT_TRUE(record.data.empty()) << c.what;
      continue;
    }
    EXPECT_TRUE(record.hasFormat) << c.what;
    EXPECT_EQ(record.format.formatTag, c.tag) << c.what;
    EXPECT_EQ(record.format.channels, 1) << c.what;
    EXPECT_EQ(record.format.samplesPerSec, 22050u) << c.what;
    EXPECT_EQ(record.format.extra, c.extra) << c.what;
    // 18 is the 16 basic bytes plus the 2-byte extra size, counted even when the file's own fmt
    // chunk had only 16; the 32 extra bytes make it 50.
    EXPECT_EQ(record.format.BlockSize(), 18 + c.extra.size()) << c.what;
    EXPECT_EQ(record.data, c.data) << c.what;
    // The size is that of the bytes kept, so 40 for the chunk that declares 1000.
    EXPECT_EQ(record.dataSize, c.data.size()) << c.what;
  }
}

TEST(WavReader, FormatFieldsAndBackslashPaths) {
  soundtest::WriteFile("sub/dir/stereo.wav",
                       soundtest::PcmWave(2, 44100, {1, -1, 300, -300, 32767, -32768}));
  kv::SoundRecord record;
  // The file was written with forward slashes, so the loader has to translate the backslashes
  // where the system does not accept them.
  ASSERT_TRUE(kv::LoadSoundFile(L"sub\\dir\\stereo.wav", record));
  EXPECT_EQ(record.format.channels, 2);
  EXPECT_EQ(record.format.samplesPerSec, 44100u);
  // One frame is 2 channels of 2 bytes, hence 4 bytes per frame, and the six samples below make
  // 12.
  EXPECT_EQ(record.format.avgBytesPerSec, 44100u * 4);
  EXPECT_EQ(record.format.blockAlign, 4);
  EXPECT_EQ(record.format.bitsPerSample, 16);
  EXPECT_EQ(record.dataSize, 12u);
  EXPECT_EQ(record.data, soundtest::Samples16({1, -1, 300, -300, 32767, -32768}));
}

TEST(WavReader, ReloadingReplacesAndAFailedLoadLeavesNothing) {
  soundtest::WriteFile("a.wav", soundtest::PcmWave(1, 8000, {1, 2, 3, 4}));
  soundtest::WriteFile("b.wav", soundtest::PcmWave(2, 11025, {5, 6}));
  soundtest::WriteFile("bad.wav", Bytes{'n', 'o', 'p', 'e'});
  kv::SoundRecord record;
  ASSERT_TRUE(kv::LoadSoundFile(L"a.wav", record));
  // Loaded over a filled record without clearing it: the four samples of a.wav must not remain in
  // front of or behind the new two.
  ASSERT_TRUE(kv::LoadSoundFile(L"b.wav", record));
  EXPECT_EQ(record.format.channels, 2);
  EXPECT_EQ(record.data, soundtest::Samples16({5, 6}));
  // The record still holds b.wav here, so the empty fields below prove that a failure clears it.
  EXPECT_FALSE(kv::LoadSoundFile(L"bad.wav", record));
  EXPECT_FALSE(record.hasFormat);
  EXPECT_EQ(record.dataSize, 0u);
  EXPECT_TRUE(record.data.empty());
  EXPECT_FALSE(kv::LoadSoundFile(L"", record));
  EXPECT_FALSE(kv::LoadSoundFile(L"missing.wav", record));
  // On POSIX systems opening a directory for reading can succeed and only the read fails, so a
  // good open must not be taken for a good file.
  std::filesystem::create_directory("folder.wav");
  EXPECT_FALSE(kv::LoadSoundFile(L"folder.wav", record));
}

TEST(WavReader, FallsBackToTheProgramsWaveThenWavResources) {
  using kv::platform::seams::AddProgramResource;
  AddProgramResource(L"WAV", -1, L"only_wav.wav", soundtest::PcmWave(1, 8000, {7, 8, 9}));
  // Registered under "WAV" before "WAVE", so the result below comes from the order of the types
  // and not from the order of registration.
  AddProgramResource(L"WAV", -1, L"both.wav", soundtest::PcmWave(1, 8000, {1}));
  AddProgramResource(L"WAVE", -1, L"both.wav", soundtest::PcmWave(1, 8000, {2}));
  AddProgramResource(L"WAVE", -1, L"broken.wav", Bytes{'R', 'I', 'F', 'F'});
  AddProgramResource(L"BITMAP", -1, L"picture.wav", soundtest::PcmWave(1, 8000, {3}));

  kv::SoundRecord record;
  // There is no "WAVE" entry of this name, so the search has to go on to "WAV".
  ASSERT_TRUE(kv::LoadSoundFile(L"only_wav.wav", record));
  EXPECT_EQ(record.data, soundtest::Samples16({7, 8, 9}));
  ASSERT_TRUE(kv::LoadSoundFile(L"both.wav", record));
  EXPECT_EQ(record.data, soundtest::Samples16({2}));  // "WAVE" is looked at first
  EXPECT_FALSE(kv::LoadSoundFile(L"broken.wav", record));
  EXPECT_FALSE(kv::LoadSoundFile(L"picture.wav", record));  // other types never count

  // A file of that name comes first.
  soundtest::WriteFile("both.wav", soundtest::PcmWave(1, 8000, {4}));
  // The same name gave the embedded sound a moment ago: the disk is looked at on each load.
  ASSERT_TRUE(kv::LoadSoundFile(L"both.wav", record));
  EXPECT_EQ(record.data, soundtest::Samples16({4}));
}

}  // namespace
