// Writes the fuzzers' seed corpus into <folder>/{image,dds,wav,text,gui,api}: a small
// file of every format each reader takes, the hostile inputs kept as regressions, and
// every public call the API fuzzer makes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gui/gui_file_key.h"
#include "hostile_pictures.h"
#include "wav_bytes.h"

namespace {

namespace fs = std::filesystem;
using restest::Bytes;

// Builds small binary and text files in memory and writes one corpus folder for each fuzzed
// reader. The seed functions return names with their bytes; main gathers the six sets and passes
// them one by one to Write, which ends the program with status 1 when a file is missing after the
// write. ImageSeeds also takes in the DDS set, and ApiSeeds follows the call numbers and argument
// encoding of the API fuzzer, so the two must change together.
void Write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  restest::WriteFile(folder / name, bytes);
  if (!fs::exists(folder / name)) {
    std::fprintf(stderr, "make_seeds: cannot write %s\n", (folder / name).c_str());
    std::exit(1);
  }
}

std::vector<restest::NamedBytes> DdsSeeds() {
  Bytes dxt1 = restest::DdsHeader(4, 4, "DXT1");
  // A 4 by 4 picture is a single block: 8 bytes in DXT1, 16 in DXT3 and DXT5.
  dxt1.insert(dxt1.end(), {0x00, 0xF8, 0xE0, 0x07, 0x1B, 0xE4, 0x1B, 0xE4});
  Bytes dxt3 = restest::DdsHeader(4, 4, "DXT3");
  dxt3.insert(dxt3.end(), {0xF0, 0x0F, 0xF0, 0x0F, 0x12, 0x34, 0x56, 0x78,
                           0x00, 0xF8, 0x1F, 0x00, 0x55, 0xAA, 0x55, 0xAA});
  Bytes dxt5 = restest::DdsHeader(5, 3, "DXT5");
  // Blocks cover 4 by 4 pixels, so a picture of 5 by 3 needs two across and one down, with the
  // second mostly outside the picture.
  for (int block = 0; block < 2; ++block)
    dxt5.insert(dxt5.end(), {0xFF, 0x10, 0x24, 0x92, 0x49, 0x24, 0x92, 0x49,
                             0x1F, 0x00, 0xE0, 0x07, 0x1B, 0x1B, 0xE4, 0xE4});
  Bytes argb32 =
      restest::DdsHeader(2, 2, nullptr, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
  for (uint32_t p : {0xFF112233u, 0x80445566u, 0x00778899u, 0xFFAABBCCu}) restest::Put32(argb32, p);
  Bytes rgb24 = restest::DdsHeader(2, 1, nullptr, 24, 0xFF0000, 0x00FF00, 0x0000FF);
  rgb24.insert(rgb24.end(), {1, 2, 3, 4, 5, 6});
  return {{"dxt1.dds", dxt1}, {"dxt3.dds", dxt3}, {"dxt5.dds", dxt5},
          {"argb32.dds", argb32}, {"rgb24.dds", rgb24}};
}

std::vector<restest::NamedBytes> ImageSeeds() {
  const std::vector<uint32_t> pixels = {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFFFFFFFF,
                                        0xFF102030, 0x40506070};
  std::vector<restest::NamedBytes> seeds = {
      {"rgba.png", restest::MakePng(3, 2, pixels)},
      {"rgb.bmp", restest::MakeBmp(3, 2, pixels)},
      {"argb.tga", restest::MakeTga(3, 2, pixels)},
      {"solid.jpg",
       restest::ReadFile(fs::path(KIVREL_SOURCE_DIR) / "tests/unit/resources/data/solid.jpg")},
  };
  for (const auto& seed : DdsSeeds()) seeds.push_back(seed);
  for (const auto& seed : restest::HostilePictures()) seeds.push_back({"hostile" + seed.name, seed.bytes});
  for (const auto& seed : restest::HostileIcons()) seeds.push_back({"hostile" + seed.name, seed.bytes});
  return seeds;
}

std::vector<restest::NamedBytes> WavSeeds() {
  using soundtest::Chunk;
  using soundtest::Fmt;
  using soundtest::Riff;
  // The 4 put after the header fields is the size of the extra bytes, and must match the four
  // bytes appended next.
  Bytes adpcm = Fmt(2, 1, 22050, 4);
  soundtest::Put16(adpcm, 4);
  adpcm.insert(adpcm.end(), {1, 2, 3, 4});
  const Bytes samples = {1, 2, 3, 4, 5, 6, 7, 8};
  // The claims4GiB file declares a data chunk of 0xFFFFFFF0 bytes but holds 8, and dataFirst puts
  // the samples ahead of the format that describes them.
  return {
      {"pcm16.wav", soundtest::PcmWave(2, 44100, {1, -1, 300, -300})},
      {"pcm8.wav", Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", samples}})},
      {"float.wav", Riff({{"fmt ", Fmt(3, 1, 22050, 32)}, {"data", samples}})},
      {"adpcm.wav", Riff({{"fmt ", adpcm}, {"LIST", Bytes(5, 'x')}, {"data", samples}})},
      {"dataFirst.wav", Riff({{"data", samples}, {"fmt ", Fmt(1, 1, 8000, 16)}})},
      {"claims4GiB.wav", Riff({{"fmt ", Fmt(1, 1, 8000, 16)}, {"data", samples, 0xFFFFFFF0u}})},
      {"tone.wav",
       restest::ReadFile(fs::path(KIVREL_SOURCE_DIR) / "tests/unit/resources/data/embedded_tone.wav")},
  };
}

std::vector<restest::NamedBytes> TextSeeds() {
  // Holds sequences of one, two, three and four bytes, and line ends as CR LF, CR alone and LF
  // alone.
  const std::string utf8 = "A\xD1\x8F\r\n\xE2\x82\xAC\rb\n\xF0\x9F\x98\x80";
  return {
      {"utf8.txt", restest::Text(utf8)},
      {"bom8.txt", restest::Text("\xEF\xBB\xBF" + utf8)},
      {"le.txt", {0xFF, 0xFE, 'A', 0, 0x4F, 0x04, '\r', 0, '\n', 0, 0x3D, 0xD8, 0x00, 0xDE, 'x'}},
      {"be.txt", {0xFE, 0xFF, 0, 'A', 0xD8, 0x3D, 0xDE, 0x00, 0xDC, 0x00}},
      {"broken.txt", {'a', 0xC0, 0xAF, 0xE0, 0x80, 0xAF, 0xED, 0xA0, 0x80, 0xF4, 0x90, 0x80, 0x80,
                      0xF0, 0x9F, 0x98}},
  };
}

// GUI files as kvgui writes them: scrambled, in UTF-8.
std::vector<restest::NamedBytes> GuiSeeds() {
  std::wstring chain;  // each panel inside the one before, listed from the deepest up
  // Each step puts a panel in front: i = 0 gives "[2 w0 0]", i = 1 gives "[2 w1 w0][2 w0 0]". The
  // text thus opens with w39 and names each parent before it is defined.
  for (int i = 0; i < 40; ++i)
    chain = L"[2 w" + std::to_wstring(i) + (i ? L" w" + std::to_wstring(i - 1) : L" 0") + L"]" + chain;
  const struct {
    const char* name;
    std::wstring text;
  } plain[] = {
      {"menu.gui",
       L"[2 Panel1 0 100 100 300 200 1 1 x panel.png]\n"
       L"[1 Button1 Panel1 10 10 80 30 1 0 Go b.png bh.png bp.png]\n"
       L"[4 Label Panel1 10 50 200 20 1 0 Hello t.png]\n[5 Edit 0 0 0 90 20 1 0 \uC350 e.png]"},
      {"forward.gui", L"[1 C B][2 B A][2 A 0][2 X Y][2 Y X][2 S S][6 Box 0abc][9 W Nowhere]"},
      {"fields.gui",
       L"[\t+7x n 0 -12abc 99999999999 -99999999999 +-3 2 yes p ]"
       L"[1 ABCDEFGHIJKLMNOPQRSTUVWXY 0 [ ][]  [3 \U0001F600\uE371 0 1 2"},
      {"chain.gui", chain},
  };
  std::vector<restest::NamedBytes> seeds;
  for (const auto& p : plain) {
    // Scramble works on 16-bit units, so the wide text, whose wchar_t may be 32 bits, is converted
    // first and encoded as UTF-8 last.
    std::u16string units = kv::ToCodeUnits(p.text.data(), p.text.size());
    kv::Scramble(units);
    seeds.push_back({p.name, restest::Text(kv::CodeUnitsToUtf8(units))});
  }
  return seeds;
}

// The API fuzzer reads a call number and then its arguments, each a byte that picks
// a value from its tables (bytes from 0xE0 on take raw bits instead): every call once
// with zero arguments and once with extremes (4097, 2^30, INT_MIN + 1, NaN, FLT_MAX,
// 2^31, ...), followed by a frame.
std::vector<restest::NamedBytes> ApiSeeds() {
  std::vector<restest::NamedBytes> seeds;
  Bytes all;  // every call after the other: also lets the fuzzer's inputs grow that long
  for (uint8_t call = 0; call < 24; ++call) {
    // One byte is enough: Reader returns 0 past the end, so table arguments take entry 0.
    seeds.push_back({"call" + std::to_string(call), Bytes(1, call)});
    Bytes extreme(1, call);
    // Gives 11, 15, 19, 23 and 27 over and over; in kInts these are 4097, 65536, 2^30, 600 and
    // INT_MIN + 1. Bytes a call leaves unread start further calls.
    for (int i = 0; i < 24; ++i) extreme.push_back(static_cast<uint8_t>(11 + 4 * (i % 5)));
    extreme.push_back(11);  // and a frame
    seeds.push_back({"call" + std::to_string(call) + "-extreme", extreme});
    // 24 calls of 1 + 24 + 1 bytes make 624 bytes in the end.
    all.insert(all.end(), extreme.begin(), extreme.end());
  }
  seeds.push_back({"all-calls", all});
  return seeds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <folder>\n");
    return 2;
  }
  const fs::path root = argv[1];
  // The six sets are built in full before the first file is written.
  const struct {
    const char* folder;
    std::vector<restest::NamedBytes> seeds;
  } sets[] = {{"image", ImageSeeds()}, {"dds", DdsSeeds()}, {"wav", WavSeeds()},
               {"text", TextSeeds()},   {"gui", GuiSeeds()},  {"api", ApiSeeds()}};
  for (const auto& set : sets)
    for (const restest::NamedBytes& seed : set.seeds) Write(root / set.folder, seed.name, seed.bytes);
  return 0;
}
