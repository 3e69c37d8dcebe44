// wavsynth: writes short 16-bit mono WAV files of soft whistled tones, the way the
// samples' sounds are made.
//
//   wavsynth OUTPUT.wav [--rate HZ] TONE...
//     TONE is FREQ:MS (a tone of FREQ hertz lasting MS milliseconds) or rest:MS.
//   wavsynth OUTPUT.wav --kuk
//     the two-note cuckoo call of samples/data/kuk.wav.
//
// Each tone slides down a little at its start, swells in quickly and fades out, with
// a quiet octave above it, like a bird's call rather than a beep. The output depends
// on the arguments only, so the same command always writes the same bytes.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Tone {
  double frequency = 0;  // 0: silence
  int milliseconds = 0;
};

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

void AddTone(std::vector<double>& samples, const Tone& tone, int rate) {
  const int count = static_cast<int>(static_cast<int64_t>(tone.milliseconds) * rate / 1000);
  if (tone.frequency <= 0) {
    samples.insert(samples.end(), static_cast<size_t>(count), 0.0);
    return;
  }
  const double kPi = 3.14159265358979323846;
  const double attack = 0.012 * rate;
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double progress = static_cast<double>(i) / count;
    // A slide of a semitone down during the first 40 ms.
    const double glide = 1.0 + 0.06 * std::exp(-t / 0.04);
    phase += 2.0 * kPi * tone.frequency * glide / rate;
    const double swell = i < attack ? i / attack : 1.0;
    const double fade = std::exp(-3.0 * progress) * (1.0 - progress * progress);
    const double value = std::sin(phase) + 0.22 * std::sin(2.0 * phase) + 0.06 * std::sin(3.0 * phase);
    samples.push_back(0.62 * swell * fade * value);
  }
}

std::vector<uint8_t> WaveFile(const std::vector<double>& samples, int rate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> out;
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (double s : samples) {
    const double clipped = s > 1.0 ? 1.0 : (s < -1.0 ? -1.0 : s);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0))));
  }
  return out;
}

bool ParseTone(const char* text, Tone& tone) {
  const char* colon = std::strchr(text, ':');
  if (!colon) return false;
  const std::string head(text, colon);
  char* end = nullptr;
  const long ms = std::strtol(colon + 1, &end, 10);
  if (*end != '\0' || ms <= 0 || ms > 60000) return false;
  tone.milliseconds = static_cast<int>(ms);
  if (head == "rest") {
    tone.frequency = 0;
    return true;
  }
  tone.frequency = std::strtod(head.c_str(), &end);
  return *end == '\0' && tone.frequency >= 20 && tone.frequency <= 20000;
}

int Usage() {
  std::fprintf(stderr,
               "usage: wavsynth OUTPUT.wav [--rate HZ] FREQ:MS|rest:MS ...\n"
               "       wavsynth OUTPUT.wav --kuk\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const char* output = argv[1];
  int rate = 22050;
  std::vector<Tone> tones;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--kuk") == 0) {
      // Cuckoo: a high note, a short breath, a major third lower, then a little
      // silence so that the call does not end abruptly.
      tones = {{659.26, 300}, {0, 110}, {523.25, 420}, {0, 120}};
    } else if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc) {
      rate = std::atoi(argv[++i]);
      if (rate < 8000 || rate > 192000) return Usage();
    } else {
      Tone tone;
      if (!ParseTone(argv[i], tone)) return Usage();
      tones.push_back(tone);
    }
  }
  if (tones.empty()) return Usage();
  std::vector<double> samples;
  for (const Tone& tone : tones) AddTone(samples, tone, rate);
  const std::vector<uint8_t> bytes = WaveFile(samples, rate);
  std::ofstream out(output, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "wavsynth: cannot write %s\n", output);
    return 1;
  }
  return 0;
}
