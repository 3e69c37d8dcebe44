// A loaded sound: its wave format and all its sample bytes. Voices share the bytes
// and never copy them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  std::vector<uint8_t> extra;  // the extra bytes after the 18-byte block
};

struct SoundRecord {
  std::wstring name;  // the registry's key
  bool hasFormat = false;
  WaveFormat format;
  std::vector<uint8_t> data;  // every byte of the "data" chunk
  uint32_t dataSize = 0;
};

// Reads a RIFF WAVE file (or, when no file opens, the program's embedded WAVE/WAV
// resource of that name) into `record`. False when the sound could not be read.
bool LoadSoundFile(const std::wstring& path, SoundRecord& record);

}  // namespace kv
