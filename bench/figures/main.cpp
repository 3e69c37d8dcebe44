// The engine's figures beside the peer table, each through the public interface and
// RunEngine's own loop, printed as "name: value" lines:
//   bench_figures submit [FRAMES]   what one DrawSprite call costs among 1 000
//                                   registered pictures (the calls alone are timed)
//   bench_figures allocs SCENE [FRAMES]   operator-new calls per steady frame, counted
//                                   from one frame callback's start to the next, so
//                                   the render pass and present are included
//   bench_figures sound [PLAYS]     time from SoundPlay to the first non-silent sample
//                                   SDL's disk audio driver writes out
// It runs in a scratch folder of its own; the renderer is SDL's choice (SDL_RENDER_DRIVER).
#include <SDL.h>
#include <SDL_image.h>
#include <kivrel.h>
#include <kivrel_platform.h>

#include "../common/count_new.h"
#include "../common/scratch.h"
#include "../peers/programs/sdl_info.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800, kHeight = 600;
constexpr int kWarmup = 30;  // frames: pictures loaded, glyphs cached, queues at full size

const char kUsage[] =
    "usage: bench_figures submit [FRAMES] | allocs sprites|animations|lines|text|gui [FRAMES]"
    " | sound [PLAYS]\n";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_figures: %s: %s\n", what, SDL_GetError());
  std::exit(1);
}

// A positive count from the command line, or the default when absent.
int CountArg(int argc, char** argv, int index, int fallback) {
  if (argc <= index) return fallback;
  char* end = nullptr;
  const long n = std::strtol(argv[index], &end, 10);
  if (*end != '\0' || n <= 0 || n > 1000000) {
    std::fputs(kUsage, stderr);
    std::exit(2);
  }
  return static_cast<int>(n);
}

// A picture of `w` × `h` in a soft gradient, as PNG or (by extension) BMP.
void WritePicture(const fs::path& path, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) Fail("SDL_CreateRGBSurfaceWithFormat");
  auto* pixels = static_cast<uint32_t*>(s->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[y * s->pitch / 4 + x] = 0xC0000000u | static_cast<uint32_t>(x * 255 / w) << 16 |
                                     static_cast<uint32_t>(y * 255 / h) << 8 | 0x80u;
  fs::create_directories(path.parent_path().empty() ? "." : path.parent_path());
  const int written = path.extension() == ".bmp" ? SDL_SaveBMP(s, path.c_str())
                                                 : IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (written != 0) Fail(path.c_str());
}

// A zero-terminated wide copy the interface's non-const parameters can take.
std::vector<wchar_t> Wide(const std::wstring& text) {
  std::vector<wchar_t> w(text.begin(), text.end());
  w.push_back(L'\0');
  return w;
}

void StartEngine() {
  IniEngine(nullptr, nullptr, 0, L"kivrel figures", kWidth, kHeight, false, 0xFF000040);
}

std::string RendererName() { return peers::SdlRendererName(SDL_GetRenderer(SDL_GetWindowFromID(1))); }

// ---- DrawSprite submission ----------------------------------------------------------

constexpr int kPictures = 1000;
std::vector<std::vector<wchar_t>> g_pictures;
std::vector<double> g_nsPerCall, g_nsPerCallWarm;
size_t g_timedFrames = 0;
int g_submitFrame = 0;

// The calls of one frame over every picture, in nanoseconds per call.
double TimeSubmission(int f) {
  const auto start = Clock::now();
  for (int i = 0; i < kPictures; ++i)
    DrawSprite(g_pictures[static_cast<size_t>(i)].data(), (i * 37 + f) % kWidth, (i * 13) % kHeight,
               i % 3, static_cast<float>((i + f) % 360), 1.0f, 0xFFFFFFFFu);
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kPictures;
}

// Each frame submits every picture twice: first as a game does, after the previous
// frame's render pass has had the caches, then again at once, with the registry warm.
void SubmitFrame() {
  const int f = ++g_submitFrame;
  const double cold = TimeSubmission(f);
  const double warm = TimeSubmission(f);
  if (f > kWarmup) {
    g_nsPerCall.push_back(cold);
    g_nsPerCallWarm.push_back(warm);
  }
  if (g_nsPerCall.size() >= g_timedFrames) kvPostQuit(0);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

int Submit(int frames) {
  // Nested folders, as a game's data would be; every picture loaded on first use.
  for (int i = 0; i < kPictures; ++i) {
    const std::string name = std::to_string(i) + ".bmp";
    WritePicture(fs::path("pictures") / std::to_string(i % 10) / std::to_string(i % 4) / name, 4, 4);
    g_pictures.push_back(Wide(std::wstring(name.begin(), name.end())));
  }
  g_timedFrames = static_cast<size_t>(frames);
  g_nsPerCall.reserve(g_timedFrames);
  g_nsPerCallWarm.reserve(g_timedFrames);
  StartEngine();
  RunEngine(SubmitFrame);
  if (g_nsPerCall.empty()) return 1;
  std::printf("renderer: %s\nframes: %zu\nns_per_call: %.1f\nns_per_call_warm: %.1f\n",
              RendererName().c_str(), g_nsPerCall.size(), Median(g_nsPerCall),
              Median(g_nsPerCallWarm));
  return 0;
}

// ---- Allocations per steady frame ---------------------------------------------------

wchar_t g_disc[] = L"disc.png";
wchar_t g_sheet[] = L"sheet.png";
wchar_t g_family[] = L"DejaVu Sans";
wchar_t g_guiFile[] = L"figures.gui";
wchar_t g_label[] = L"Score";
wchar_t g_panel[] = L"Board";
wchar_t g_labelText[32];
std::vector<int> g_animations;
std::vector<std::vector<wchar_t>> g_lines;

void Sprites(int f) {
  SetViewport(f % 200, f % 100);
  for (int i = 0; i < 1000; ++i)
    DrawSprite(g_disc, (i * 37 + f * 3) % kWidth, (i * 53 + f * 2) % kHeight, i % 3,
               static_cast<float>((i * 7 + f) % 360), 0.5f + static_cast<float>(i % 10) / 10,
               0x80FFFFFFu | static_cast<unsigned long>(i * 7919) << 8);
}

void Animations(int f) {
  if (f % 60 == 0)
    for (size_t i = 0; i < g_animations.size(); i += 2) SetAnimation(g_animations[i], 1 + f / 60 % 2);
  for (size_t i = 0; i < g_animations.size(); ++i) {
    const int a = g_animations[i];
    const int k = static_cast<int>(i);
    if (!DrawSpriteA(a, (k * 71 + f) % kWidth, (k * 29) % kHeight, k % 3,
                     static_cast<float>(f % 360), 1.0f, 0xFFFFFFFFu))
      ResetAnimation(a);
  }
}

void Lines(int f) {
  SetViewport(f % 200, 0);
  for (int i = 0; i < 1000; ++i) {
    const int x = (i * 37 + f) % kWidth, y = (i * 53) % kHeight;
    DrawLine(x, y, x + 40 - i % 80, y + (i % 60), static_cast<float>(1 + i % 4), i % 2,
             0xFF000000u | static_cast<unsigned long>(i * 2654435761u >> 8));
  }
}

void Text(int f) {
  for (size_t l = 0; l < g_lines.size(); ++l) {
    const int y = 4 + static_cast<int>(l) * 14 + f % 8;
    Print(g_lines[l].data(), 10 + f % 40, y, 1.0f, 0, 0xFFFFFFFFu);
    PrintDigit(f * 0.37 + static_cast<double>(l), static_cast<int>(l % 7), 660, y, 1.0f, 0,
               0xFFFFFF00u);
  }
}

void Gui(int f) {
  // What a game does to its GUI every frame: a changing label, a panel that moves.
  std::swprintf(g_labelText, std::size(g_labelText), L"Score %d", f);
  gui_SetCharVariable(g_label, FILD_TEXT, g_labelText);
  gui_SetDigitVariable(g_panel, FILD_X, 40 + f % 100);
}

void (*g_scene)(int frame) = nullptr;
std::vector<long> g_deltas;
size_t g_countedFrames = 0;
int g_allocFrame = 0;
long g_allocsBefore = 0;

// The count runs from this callback's start to the next one's: the frame's drawing, its
// render pass, present, sounds and the next message pump.
void AllocFrame() {
  const long now = bench::g_allocations.load(std::memory_order_relaxed);
  if (g_allocFrame > kWarmup) g_deltas.push_back(now - g_allocsBefore);
  g_allocsBefore = now;
  if (g_deltas.size() >= g_countedFrames) {
    kvPostQuit(0);
    return;
  }
  g_scene(++g_allocFrame);
}

void (*SceneByName(const char* name))(int) {
  static const struct {
    const char* name;
    void (*scene)(int);
  } kScenes[] = {{"sprites", Sprites}, {"animations", Animations}, {"lines", Lines},
                 {"text", Text}, {"gui", Gui}};
  for (const auto& s : kScenes)
    if (!std::strcmp(name, s.name)) return s.scene;
  return nullptr;
}

void PrepareAllocScene(const char* name) {
  g_scene = SceneByName(name);
  const bool text = g_scene == Text, gui = g_scene == Gui;

  WritePicture("disc.png", 32, 32);
  WritePicture("sheet.png", 256, 64);  // two rows of eight 32 × 32 frames
  if (gui) {
    for (const char* file : {"btn.png", "btn_hover.png", "btn_press.png", "panel1.png", "panel2.png"})
      fs::copy_file(fs::path(KIVREL_SAMPLE_DATA) / file, file);
    fs::copy_file(KIVREL_FIGURES_GUI, "figures.gui");
  }
  StartEngine();
  if (text || gui) TextGen(g_family, 16, false, false);
  if (text) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int l = 0; l < 40; ++l) {
      std::wstring line;
      for (int i = 0; i < 46; ++i) line += static_cast<wchar_t>(kLetters[(l + i) % 52]);
      g_lines.push_back(Wide(line));
    }
  }
  if (gui) {
    GuiIni(g_guiFile);
    wchar_t start[] = L"Start", quit[] = L"Quit", b1[] = L"Play", b2[] = L"Leave";
    gui_SetCharVariable(b1, FILD_TEXT, start);
    gui_SetCharVariable(b2, FILD_TEXT, quit);
  }
  if (g_scene == Animations) {
    int sequences[] = {0, 7, 12, 8, 15, 20};
    for (int i = 0; i < 100; ++i)
      g_animations.push_back(i % 2 ? CreateAnimation(g_sheet, 16, 5 + i % 20, 8, 32, 32, 1)
                                   : CreateAnimationEx(g_sheet, sequences, 2, 10, 8, 32, 32, 1));
  }
}

int Allocs(const char* scene, int frames) {
  g_countedFrames = static_cast<size_t>(frames);
  g_deltas.reserve(g_countedFrames);
  PrepareAllocScene(scene);
  RunEngine(AllocFrame);
  if (g_deltas.empty()) return 1;
  long total = 0;
  std::string where;  // frame:allocations of the first frames that allocated, counted from 1
  for (size_t i = 0; i < g_deltas.size(); ++i) {
    total += g_deltas[i];
    if (g_deltas[i] != 0 && where.size() < 60)
      where += " " + std::to_string(i + 1) + ":" + std::to_string(g_deltas[i]);
  }
  std::printf("renderer: %s\nframes: %zu\nallocs: %ld\nallocs_per_frame: %.3f\nallocations_by_frame:%s\n",
              RendererName().c_str(), g_deltas.size(), total,
              static_cast<double>(total) / static_cast<double>(g_deltas.size()),
              where.empty() ? " none" : where.c_str());
  return 0;
}

// ---- SoundPlay to the first non-silent sample -------------------------------------

constexpr int kRate = 48000;
constexpr double kPlayEverySeconds = 0.25;
wchar_t g_click[] = L"click.wav";

// 30 ms of a square wave at half scale, 16-bit mono: not silent from its first sample.
void WriteClick() {
  const uint32_t frames = kRate * 30 / 1000, bytes = frames * 2;
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string wav = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16) + le16(1) + le16(1) +
                    le32(kRate) + le32(kRate * 2) + le16(2) + le16(16) + "data" + le32(bytes);
  for (uint32_t i = 0; i < frames; ++i) wav += le16(static_cast<uint16_t>(i / 24 % 2 ? 16384 : -16384));
  std::ofstream("click.wav", std::ios::binary) << wav;
}

// The play whose sound the watcher waits for (-1: none), when SoundPlay was called for
// it, and the latencies measured so far, in seconds: written by the watcher only.
std::atomic<int> g_pending{-1};
Clock::time_point g_playedAt;
std::vector<double> g_latencies;
std::atomic<int> g_measured{0};
int g_plays = 0;
Clock::time_point g_nextPlay, g_giveUp;

void SoundFrame() {
  const auto now = Clock::now();
  const int measured = g_measured.load();
  if (measured == g_plays || now > g_giveUp) {
    kvPostQuit(0);
    return;
  }
  if (g_pending.load() < 0 && now >= g_nextPlay) {
    g_playedAt = Clock::now();
    g_pending.store(measured);
    SoundPlay(g_click, 1.0f, 0, 0, 0, 0);
    g_nextPlay = g_playedAt + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(kPlayEverySeconds));
  }
  kvSleep(1);  // the loop need not spin beside the audio thread and the watcher
}

// Reads the driver's file as it grows. A sample's time at the output is when its
// write arrived plus its place in that write.
void WatchOutput(const fs::path& path, const std::atomic<bool>& stop) {
  std::FILE* file = nullptr;
  while (!stop && !(file = std::fopen(path.c_str(), "rb")))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!file) return;
  std::vector<float> chunk(1 << 16);
  while (!stop) {
    const size_t n = std::fread(chunk.data(), sizeof(float), chunk.size(), file);
    const auto arrived = Clock::now();
    if (n == 0) {
      std::clearerr(file);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    const int pending = g_pending.load();
    if (pending < 0) continue;
    for (size_t i = 0; i < n; ++i) {
      if (chunk[i] == 0.0f) continue;
      const double offset = static_cast<double>(i / 2) / kRate;
      g_latencies[static_cast<size_t>(pending)] =
          std::chrono::duration<double>(arrived - g_playedAt).count() + offset;
      g_measured.store(pending + 1);
      g_pending.store(-1);
      break;
    }
  }
  std::fclose(file);
}

int Sound(int plays) {
  // The disk driver mixes in real time, like a sound card, and writes what it got.
  const fs::path output = fs::current_path() / "mixed.raw";
  if (SDL_setenv("SDL_AUDIODRIVER", "disk", 1) != 0 ||
      SDL_setenv("SDL_DISKAUDIOFILE", output.c_str(), 1) != 0)
    Fail("SDL_setenv");
  WriteClick();
  g_plays = plays + 1;  // the first is the warm-up
  g_latencies.assign(static_cast<size_t>(g_plays), 0.0);
  StartEngine();
  LoadRes(g_click, true);
  std::atomic<bool> stop{false};
  std::thread watcher(WatchOutput, std::cref(output), std::cref(stop));
  g_nextPlay = Clock::now() + std::chrono::milliseconds(500);
  g_giveUp = g_nextPlay + std::chrono::seconds(10 + plays);
  RunEngine(SoundFrame);
  stop = true;
  watcher.join();
  const int measured = g_measured.load();
  if (measured < 2) {
    std::fprintf(stderr, "bench_figures: no play reached %s\n", output.c_str());
    return 1;
  }
  std::vector<double> ms;
  for (int i = 1; i < measured; ++i) ms.push_back(g_latencies[static_cast<size_t>(i)] * 1000);
  std::sort(ms.begin(), ms.end());
  std::printf("plays: %zu\nms: %.1f\nmax_ms: %.1f\n", ms.size(), ms[ms.size() / 2], ms.back());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what != "submit" && what != "allocs" && what != "sound") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const bool allocs = what == "allocs";
  if (allocs && (argc < 3 || !SceneByName(argv[2]))) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const int count = CountArg(argc, argv, allocs ? 3 : 2, what == "sound" ? 20 : 300);
  bench::ScratchFolder folder("kivrel-figures");
  if (!folder.Made()) return 1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("SDL_Init");
  if (what == "submit") return Submit(count);
  if (allocs) return Allocs(argv[2], count);
  return Sound(count);
}
