// Builds RIFF WAVE bytes chunk by chunk, so tests can craft exactly the file they need.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace soundtest {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Chunk {
  Chunk(std::string chunkId, Bytes chunkBody, std::optional<uint32_t> declared = {})
      : id(std::move(chunkId)), body(std::move(chunkBody)), declaredSize(declared) {}
  std::string id;
  Bytes body;
  std::optional<uint32_t> declaredSize;  // a size field that lies about the body
};

// "RIFF", size, form type, then every chunk (odd bodies padded to even length).
inline Bytes Riff(const std::vector<Chunk>& chunks, const std::string& form = "WAVE",
                  std::optional<uint32_t> riffSize = {}) {
  Bytes contents(form.begin(), form.end());
  for (const Chunk& c : chunks) {
    contents.insert(contents.end(), c.id.begin(), c.id.end());
    Put32(contents, c.declaredSize.value_or(static_cast<uint32_t>(c.body.size())));
    contents.insert(contents.end(), c.body.begin(), c.body.end());
    if (c.body.size() % 2 == 1 && !c.declaredSize) contents.push_back(0);
  }
  Bytes out = {'R', 'I', 'F', 'F'};
  Put32(out, riffSize.value_or(static_cast<uint32_t>(contents.size())));
  out.insert(out.end(), contents.begin(), contents.end());
  return out;
}

// The 16 fixed bytes of a "fmt " chunk; block align follows from channels and bits.
inline Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes b;
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * align);
  Put16(b, align);
  Put16(b, bits);
  return b;
}

inline Bytes Samples16(const std::vector<int16_t>& samples) {
  Bytes b;
  for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
  return b;
}

// A plain 16-bit PCM file.
inline Bytes PcmWave(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples) {
  return Riff({{"fmt ", Fmt(1, channels, rate, 16)}, {"data", Samples16(samples)}});
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace soundtest
