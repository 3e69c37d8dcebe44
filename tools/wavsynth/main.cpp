// wavsynth: writes short 16-bit mono WAV files of soft whistled tones, the way the
// samples' sounds are made.
//
//   wavsynth OUTPUT.wav [--rate HZ] TONE...
//     TONE is FREQ:MS (a tone of FREQ hertz lasting MS milliseconds) or rest:MS.
//   wavsynth OUTPUT.wav --kuk
//     the two-note cuckoo call of samples/data/kuk.wav.
// --help gives the limits.
//
// Each tone slides down a little at its start, swells in quickly and fades out, with
// a quiet octave above it, like a bird's call rather than a beep. The output depends
// on the arguments only, so the same command always writes the same bytes.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_system.h"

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

constexpr int kMinRate = 8000, kMaxRate = 192000;
constexpr double kMinFrequency = 20, kMaxFrequency = 20000;
constexpr long kMaxMilliseconds = 60000;  // of one tone, and of the whole sound

const char kUsage[] =
    "usage: wavsynth OUTPUT.wav [--rate HZ] FREQ:MS|rest:MS ...\n"
    "       wavsynth OUTPUT.wav [--rate HZ] --kuk\n"
    "       wavsynth --help\n";

const char kHelp[] =
    "Writes a 16-bit mono PCM WAV file of soft whistled tones, one after another:\n"
    "  FREQ:MS    a tone of FREQ hertz (20...20000, decimals allowed, below half the\n"
    "             rate) lasting MS milliseconds (a whole number, 1...60000)\n"
    "  rest:MS    silence of MS milliseconds\n"
    "  --kuk      the two-note cuckoo call of samples/data/kuk.wav, in place of tones\n"
    "  --rate HZ  samples per second, a whole number from 8000 to 192000 (22050 when\n"
    "             not given)\n"
    "The whole sound lasts at most 60000 ms. The same arguments always give the same\n"
    "bytes. A bad argument is refused with a message and exit status 2, and nothing\n"
    "is written; a file that cannot be written gives exit status 1.\n"
    "\n"
    "Example: wavsynth beep.wav --rate 44100 880:150 rest:50 660:300\n";

int Usage(const std::string& problem) {
  std::fprintf(stderr, "wavsynth: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// A whole number in decimal and nothing else.
bool ParseWhole(const char* text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && errno == 0;
}

// FREQ:MS or rest:MS; false with the reason in `problem`.
bool ParseTone(const std::string& word, Tone& tone, std::string& problem) {
  const size_t colon = word.find(':');
  if (colon == std::string::npos) {
    problem = "\"" + word + "\" is not a tone: write FREQ:MS or rest:MS";
    return false;
  }
  const std::string head = word.substr(0, colon), time = word.substr(colon + 1);
  long ms = 0;
  if (!ParseWhole(time.c_str(), ms) || ms < 1 || ms > kMaxMilliseconds) {
    problem = "\"" + word + "\": the duration must be a whole number of milliseconds from 1 to " +
              std::to_string(kMaxMilliseconds);
    return false;
  }
  tone.milliseconds = static_cast<int>(ms);
  if (head == "rest") {
    tone.frequency = 0;
    return true;
  }
  char* end = nullptr;
  tone.frequency = std::strtod(head.c_str(), &end);
  if (head.empty() || *end != '\0' || !(tone.frequency >= kMinFrequency) ||
      !(tone.frequency <= kMaxFrequency)) {
    problem = "\"" + word + "\": the frequency must be a number of hertz from 20 to 20000, or rest";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc < 3) return Usage("give the output file and at least one tone");
  const char* output = argv[1];
  if (output[0] == '-') return Usage("the first argument is the output file, not " + std::string(output));
  int rate = 22050;
  bool kuk = false;
  std::vector<Tone> tones;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--kuk") {
      kuk = true;
    } else if (arg == "--rate") {
      long value = 0;
      if (i + 1 >= argc) return Usage("--rate needs a value");
      if (!ParseWhole(argv[++i], value) || value < kMinRate || value > kMaxRate)
        return Usage("the rate must be a whole number of hertz from 8000 to 192000, not \"" +
                     std::string(argv[i]) + "\"");
      rate = static_cast<int>(value);
    } else if (arg.size() > 1 && arg[0] == '-' && arg.find(':') == std::string::npos) {
      return Usage("unknown option " + arg);
    } else {
      Tone tone;
      std::string problem;
      if (!ParseTone(arg, tone, problem)) return Usage(problem);
      tones.push_back(tone);
    }
  }
  if (kuk && !tones.empty()) return Usage("--kuk takes no tones besides");
  // Cuckoo: a high note, a short breath, a major third lower, then a little silence so
  // that the call does not end abruptly.
  if (kuk) tones = {{659.26, 300}, {0, 110}, {523.25, 420}, {0, 120}};
  if (tones.empty()) return Usage("give at least one tone");
  long total = 0;
  for (const Tone& tone : tones) {
    // Above half the rate a tone comes out at another pitch.
    if (tone.frequency * 2 >= rate)
      return Usage("a tone of " + std::to_string(std::lround(tone.frequency)) +
                   " Hz needs a rate above " + std::to_string(std::lround(tone.frequency * 2)) +
                   " (the rate is " + std::to_string(rate) + ")");
    total += tone.milliseconds;
  }
  if (total > kMaxMilliseconds)
    return Usage("the sound would last " + std::to_string(total) + " ms; at most " +
                 std::to_string(kMaxMilliseconds) + " ms are allowed");
  std::vector<double> samples;
  for (const Tone& tone : tones) AddTone(samples, tone, rate);
  const std::vector<uint8_t> bytes = WaveFile(samples, rate);
  std::string why;
  if (!kv::platform::WriteWholeFile(output, bytes.data(), bytes.size(), why)) {
    std::fprintf(stderr, "wavsynth: cannot write %s: %s\n", output, why.c_str());
    return 1;
  }
  return 0;
}
