// RIFF WAVE reading: the "fmt " and "data" chunks are searched for by identifier
// inside the RIFF chunk (chunks padded to even sizes), in whatever order they come;
// every other chunk is skipped.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/byte_readers.h"
#include "platform/embedded_resources.h"
#include "platform/file_system.h"
#include "resources/sound_record.h"

namespace kv {

namespace {

// The RIFF bytes: a whole file read into memory, or a block embedded in the program.
struct RiffInput {
  const uint8_t* memory = nullptr;
  uint64_t size = 0;

  // Copies up to `count` bytes at `offset`; returns how many were copied.
  size_t ReadAt(uint64_t offset, void* out, size_t count) const {
    if (offset >= size) return 0;
    count = static_cast<size_t>(std::min<uint64_t>(count, size - offset));
    std::memcpy(out, memory + offset, count);
    return count;
  }
};

struct Chunk {
  uint64_t dataOffset = 0;
  uint32_t size = 0;
};

// Walks the chunks in [begin, end) and finds the first with this identifier.
bool FindChunk(const RiffInput& in, uint64_t begin, uint64_t end, const char* id, Chunk& out) {
  uint64_t pos = begin;
  while (pos + 8 <= end) {
    uint8_t header[8];
    if (in.ReadAt(pos, header, 8) != 8) return false;
    const uint32_t size = Le32(header + 4);
    if (std::memcmp(header, id, 4) == 0) {
      out = Chunk{pos + 8, size};
      return true;
    }
    pos += 8 + static_cast<uint64_t>(size) + (size & 1u);
  }
  return false;
}

bool ReadFormat(const RiffInput& in, uint64_t contents, uint64_t end, WaveFormat& format) {
  Chunk fmt;
  if (!FindChunk(in, contents, end, "fmt ", fmt) || fmt.size < 16) return false;
  uint8_t fixed[16];
  if (in.ReadAt(fmt.dataOffset, fixed, 16) != 16) return false;
  format.formatTag = Le16(fixed);
  format.channels = Le16(fixed + 2);
  format.samplesPerSec = Le32(fixed + 4);
  format.avgBytesPerSec = Le32(fixed + 8);
  format.blockAlign = Le16(fixed + 12);
  format.bitsPerSample = Le16(fixed + 14);
  format.extra.clear();
  if (format.formatTag == 1) return true;  // PCM never carries extra bytes
  // Other tags: an extra-size field and that many bytes, all inside the chunk. A
  // 16-byte chunk (common for float files) simply has none.
  if (fmt.size < 18) return true;
  uint8_t sizeField[2];
  if (in.ReadAt(fmt.dataOffset + 16, sizeField, 2) != 2) return false;
  const uint16_t extraSize = Le16(sizeField);
  if (extraSize > fmt.size - 18u) return false;
  format.extra.resize(extraSize);
  if (extraSize > 0 && in.ReadAt(fmt.dataOffset + 18, format.extra.data(), extraSize) != extraSize) {
    format.extra.clear();
    return false;
  }
  return true;
}

bool ReadWave(const RiffInput& in, SoundRecord& record) {
  uint8_t header[12];
  if (in.ReadAt(0, header, 12) != 12) return false;
  if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
    return false;
  const uint64_t riffEnd = std::min<uint64_t>(8 + static_cast<uint64_t>(Le32(header + 4)), in.size);
  if (!ReadFormat(in, 12, riffEnd, record.format)) return false;
  Chunk data;
  if (!FindChunk(in, 12, riffEnd, "data", data)) return false;
  // Keep only the bytes the input really holds: a chunk that claims more than that
  // never makes the voices play bytes that were not read.
  const uint64_t available = std::min<uint64_t>(data.size, in.size - data.dataOffset);
  record.data.resize(static_cast<size_t>(available));
  const size_t read =
      available > 0 ? in.ReadAt(data.dataOffset, record.data.data(), record.data.size()) : 0;
  record.data.resize(read);
  record.data.shrink_to_fit();
  record.dataSize = static_cast<uint32_t>(read);
  record.hasFormat = true;
  return true;
}

void Clear(SoundRecord& record) {
  record.hasFormat = false;
  record.format = WaveFormat{};
  record.data = {};
  record.dataSize = 0;
}

// A sound stored in the program under this name, as type "WAVE" or else "WAV".
bool FindSoundResource(const std::wstring& name, platform::ResourceBytes& bytes) {
  using platform::Module;
  return platform::FindResource(Module::Program, L"WAVE", name, bytes) ||
         platform::FindResource(Module::Program, L"WAV", name, bytes);
}

}  // namespace

bool LoadSoundFile(const std::wstring& path, SoundRecord& record) {
  Clear(record);
  if (path.empty()) return false;
  RiffInput in;
  // Only plain files: a pipe or a device would block or never end.
  std::vector<uint8_t> file;
  platform::ResourceBytes bytes;
  if (platform::ReadWholeFile(path, file)) {
    in.memory = file.data();
    in.size = file.size();
  } else {
    // No such file: the program's own embedded sounds, read in place.
    if (!FindSoundResource(path, bytes) || bytes.size == 0) return false;
    in.memory = bytes.data;
    in.size = bytes.size;
  }
  if (ReadWave(in, record)) return true;
  Clear(record);
  return false;
}

}  // namespace kv
