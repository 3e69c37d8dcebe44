// The GUI at scale, through RunEngine's own loop, printed as "name: value" lines:
//   bench_gui [FRAMES]
// Scenes: 512 widgets, 4 096 flat (all top level) and 4 096 nested (128 top-level
// widgets, each with a chain of 31 below it), half buttons and half panels, with the
// pointer moving every frame. For each: GuiIni's time per record (median of 5 loads),
// microseconds per frame (median of FRAMES, default 200, after 20 warm-up frames), and
// per widget beyond a frame without widgets. It runs in a scratch folder of its own;
// the renderer is SDL's choice (SDL_RENDER_DRIVER).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../common/scratch.h"
#include "frame/engine_window.h"
#include "gui/gui_file_key.h"
#include "kivrel.h"
#include "kivrel_platform.h"
#include "platform/input_seams.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace seams = kv::platform::seams;

constexpr int kWidth = 800, kHeight = 600;
constexpr int kWarmup = 20;
constexpr int kLoads = 5;

struct Scene {
  const char* name;
  const char* file;  // null: no widgets, the baseline
  int widgets = 0;
  double usPerRecord = 0;
  double usPerFrame = 0;
};

// A small 24-bit BMP of one colour.
void WritePicture(const char* path, unsigned char shade) {
  constexpr int kSide = 8, kRow = kSide * 3;
  std::string bmp = "BM";
  auto le32 = [&](uint32_t v) {
    for (int s = 0; s < 32; s += 8) bmp += static_cast<char>(v >> s);
  };
  auto le16 = [&](uint16_t v) {
    bmp += static_cast<char>(v);
    bmp += static_cast<char>(v >> 8);
  };
  le32(54 + kRow * kSide);
  le32(0);
  le32(54);
  le32(40);
  le32(kSide);
  le32(kSide);
  le16(1);
  le16(24);
  for (int i = 0; i < 6; ++i) le32(0);
  bmp.append(kRow * kSide, static_cast<char>(shade));
  std::ofstream(path, std::ios::binary) << bmp;
}

// One record as the file stores it: kind name parent x y width height visible movable
// text pictures. Buttons take their three looks, panels one picture.
std::wstring Record(int index, const std::wstring& parent, int x, int y) {
  const bool button = index % 2 == 0;
  std::wstring r = L"[" + std::wstring(button ? L"1" : L"2") + L" w" + std::to_wstring(index) +
                   L" " + parent + L" " + std::to_wstring(x) + L" " + std::to_wstring(y) +
                   L" 24 12 1 0 - ";
  r += button ? L"up.bmp over.bmp down.bmp]\n" : L"panel.bmp]\n";
  return r;
}

void WriteGuiFile(const char* path, const std::wstring& plain) {
  std::u16string units = kv::ToCodeUnits(plain.data(), plain.size());
  kv::Scramble(units);
  std::ofstream(path, std::ios::binary) << kv::CodeUnitsToUtf8(units);
}

void WriteFlat(const char* path, int widgets) {
  std::wstring plain;
  for (int i = 0; i < widgets; ++i)
    plain += Record(i, L"0", (i * 26) % (kWidth - 24), (i * 26) / (kWidth - 24) * 13 % kHeight);
  WriteGuiFile(path, plain);
}

// Each chain's widgets 2 pixels right of and 1 below their parent.
void WriteNested(const char* path, int chains, int below) {
  std::wstring plain;
  int index = 0;
  for (int c = 0; c < chains; ++c) {
    std::wstring parent = L"0";
    for (int depth = 0; depth <= below; ++depth, ++index) {
      const bool top = depth == 0;
      plain += Record(index, parent, top ? (c % 16) * 48 : 2, top ? (c / 16) * 64 : 1);
      parent = L"w" + std::to_wstring(index);
    }
  }
  WriteGuiFile(path, plain);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

std::vector<Scene> g_scenes = {{"empty", nullptr},
                               {"widgets_512", "w512.gui", 512},
                               {"flat_4096", "flat.gui", 4096},
                               {"nested_4096", "nested.gui", 4096}};
size_t g_scene = 0;
int g_frame = 0;  // within the scene
int g_frames = 200;
std::vector<double> g_frameUs;
Clock::time_point g_last;
int g_pointer = 0;

// GuiIni of the scene's file, timed; the last load stays for the frames.
void LoadScene(Scene& scene) {
  std::vector<wchar_t> path;
  if (scene.file) path.assign(scene.file, scene.file + std::char_traits<char>::length(scene.file));
  path.push_back(L'\0');
  std::vector<double> us;
  for (int i = 0; i < kLoads; ++i) {
    const auto start = Clock::now();
    GuiIni(scene.file ? path.data() : nullptr);
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  if (scene.widgets) scene.usPerRecord = Median(us) / scene.widgets;
}

void MovePointer() {
  const int x = (g_pointer * 7) % kWidth, y = (g_pointer * 5) % kHeight;
  static int lastX = 0, lastY = 0;
  seams::PushMouseMotion(kv::g_window.window, x - lastX, y - lastY, x, y);
  lastX = x;
  lastY = y;
  ++g_pointer;
}

void Frame() {
  const auto now = Clock::now();
  Scene& scene = g_scenes[g_scene];
  if (g_frame == 0) {
    LoadScene(scene);
  } else if (g_frame > kWarmup) {
    g_frameUs.push_back(std::chrono::duration<double, std::micro>(now - g_last).count());
  }
  if (static_cast<int>(g_frameUs.size()) == g_frames) {
    scene.usPerFrame = Median(g_frameUs);
    g_frameUs.clear();
    g_frame = 0;
    if (++g_scene == g_scenes.size()) {
      kvPostQuit(0);
      return;
    }
  } else {
    ++g_frame;
  }
  MovePointer();
  g_last = Clock::now();  // GuiIni's time stays out of the frames
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (g_frames = std::atoi(argv[1])) <= 0)) {
    std::fputs("usage: bench_gui [FRAMES]\n", stderr);
    return 2;
  }
  bench::ScratchFolder folder("kivrel-bench-gui");
  if (!folder.Made()) return 1;
  WritePicture("up.bmp", 0x60);
  WritePicture("over.bmp", 0x90);
  WritePicture("down.bmp", 0xC0);
  WritePicture("panel.bmp", 0x40);
  WriteFlat("w512.gui", 512);
  WriteFlat("flat.gui", 4096);
  WriteNested("nested.gui", 128, 31);

  IniEngine(nullptr, nullptr, 0, L"kivrel gui bench", kWidth, kHeight, false, 0xFF000040);
  if (!kv::g_window.window) return 1;
  seams::ForceForeground(true);  // the GUI follows the pointer of the window in front
  RunEngine(Frame);
  if (g_scene != g_scenes.size()) return 1;

  const double baseline = g_scenes[0].usPerFrame;
  std::printf("frames: %d\nempty_us_per_frame: %.1f\n", g_frames, baseline);
  for (size_t i = 1; i < g_scenes.size(); ++i) {
    const Scene& s = g_scenes[i];
    std::printf("%s_us_per_frame: %.1f\n%s_us_per_widget: %.3f\n%s_guiini_us_per_record: %.3f\n",
                s.name, s.usPerFrame, s.name, (s.usPerFrame - baseline) / s.widgets, s.name,
                s.usPerRecord);
  }
  return 0;
}
