// A loaded sound: its wave format and all its sample bytes. Voices share the bytes
// and never copy them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// The "fmt " chunk's wave format. The extra bytes are kept only for format tags
// other than PCM (1); for PCM the block has no extra bytes, whatever the file holds.
struct WaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  std::vector<uint8_t> extra;  // the extra bytes after the 18-byte block

  // The size of the whole block as it would be laid out in memory.
  size_t BlockSize() const { return 18 + extra.size(); }
};

struct SoundRecord {
  std::wstring name;  // the registry's key
  bool hasFormat = false;
  WaveFormat format;
  // The bytes of the "data" chunk that the file really holds: a chunk that declares
  // more than the file has keeps only what could be read.
  std::vector<uint8_t> data;
  uint32_t dataSize = 0;  // == data.size()
};

// Reads a RIFF WAVE file (or, when no file opens, the program's embedded WAVE/WAV
// resource of that name) into `record`, replacing what it held. False when the
// sound could not be read; the record then holds no format and no data.
bool LoadSoundFile(const std::wstring& path, SoundRecord& record);

}  // namespace kv
