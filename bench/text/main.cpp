// Text throughput of the engine (Print, then the render pass lays the glyphs out and
// batches them) against a plain SDL program that lays out the same glyph quads and
// submits them straight to SDL_RenderGeometry, one frame per iteration (clear, draw,
// present), in one run and on the same renderer (SDL_RENDER_DRIVER picks it). Also
// counts the operator-new allocations of each steady frame.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <kivrel.h>

#include "../common/frame_bench.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kCell = 32;
constexpr int kLines = 50;

// Two mixed Latin and Cyrillic lines of 40 characters each: 50 lines make 2000 glyphs,
// the first half at scale 1 and the second at 0.5 (drawn twice, as the engine does).
wchar_t g_textA[] = L"Quick brown fox: съешь этих мягких булок";
wchar_t g_textB[] = L"Lazy dog: да выпей же чаю, jump over it!";

struct Line {
  wchar_t* text;
  int x, y;
  float scale;
  uint32_t colour;
};

std::vector<Line> Scene() {
  std::vector<Line> lines;
  for (int i = 0; i < kLines; ++i) {
    const bool small = i >= kLines / 2;
    const int row = i % (kLines / 2);
    const uint32_t colour = 0xFF000000u | (0x3F7FBFu * static_cast<uint32_t>(i + 1) & 0xFFFFFF);
    lines.push_back(Line{i % 2 ? g_textB : g_textA, small ? 400 : 0, row * 24,
                         small ? 0.5f : 1.0f, colour | 0x808080u});
  }
  return lines;
}

long GlyphCount(const std::vector<Line>& lines) {
  long n = 0;
  for (const Line& l : lines) n += static_cast<long>(std::wcslen(l.text));
  return n;
}

// ---- the engine ------------------------------------------------------------------

void BM_Engine(benchmark::State& state) {
  const std::vector<Line> lines = Scene();
  auto frame = [&] {
    for (const Line& l : lines) Print(l.text, l.x, l.y, l.scale, 0, l.colour);
    Work();
  };
  bench::MeasureFrames(state, frame, "time/glyph", GlyphCount(lines));
}

// ---- the plain SDL program ---------------------------------------------------------

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_sheet = nullptr;
int g_widths[256] = {};

bool StartPlainSdl() {
  if (g_renderer) return true;
  std::ifstream metrics("Arial32.dat", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(metrics), {}};
  if (bytes.size() != 512) return SDL_SetError("Arial32.dat is not 512 bytes") == 0;
  for (int g = 0; g < 256; ++g) g_widths[g] = static_cast<int8_t>(bytes[static_cast<size_t>(2 * g)]);
  g_window = SDL_CreateWindow("plain SDL", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                              kHeight, SDL_WINDOW_SHOWN);
  if (!g_window) return false;
  g_renderer = SDL_CreateRenderer(g_window, -1, 0);
  if (!g_renderer) return false;
  g_sheet = IMG_LoadTexture(g_renderer, "Arial32.tga");
  return g_sheet && SDL_SetTextureBlendMode(g_sheet, SDL_BLENDMODE_BLEND) == 0 &&
         SDL_SetTextureScaleMode(g_sheet, SDL_ScaleModeLinear) == 0;
}

// The engine's layout without wrapping: narrow glyphs get two pixels more, pens are
// truncated, every glyph one quad of a whole cell.
void LayOut(const Line& l, std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
  const SDL_Color colour{static_cast<Uint8>(l.colour >> 16), static_cast<Uint8>(l.colour >> 8),
                         static_cast<Uint8>(l.colour), static_cast<Uint8>(l.colour >> 24)};
  const float side = kCell * l.scale, y = static_cast<float>(l.y);
  double pen = 0;
  for (const wchar_t* p = l.text; *p; ++p) {
    const int g = *p < 256 ? static_cast<int>(*p) : static_cast<int>(*p) - 848;
    const float u0 = static_cast<float>(g % 16) / 16, v0 = static_cast<float>(g / 16) / 16;
    const float u1 = u0 + 1.0f / 16, v1 = v0 + 1.0f / 16;
    const float x = static_cast<float>(l.x + pen);
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(SDL_Vertex{SDL_FPoint{x, y}, colour, SDL_FPoint{u0, v0}});
    vertices.push_back(SDL_Vertex{SDL_FPoint{x + side, y}, colour, SDL_FPoint{u1, v0}});
    vertices.push_back(SDL_Vertex{SDL_FPoint{x + side, y + side}, colour, SDL_FPoint{u1, v1}});
    vertices.push_back(SDL_Vertex{SDL_FPoint{x, y + side}, colour, SDL_FPoint{u0, v1}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    const int w = g_widths[g];
    pen += std::trunc(static_cast<double>(static_cast<float>(w) * l.scale) +
                      (w < kCell / 2 ? 2.0 : 0.0));
  }
}

void BM_PlainSdl(benchmark::State& state) {
  if (!StartPlainSdl()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const std::vector<Line> lines = Scene();
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  auto frame = [&] {
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 255, 255);
    SDL_RenderClear(g_renderer);
    vertices.clear();
    indices.clear();
    for (const Line& l : lines)
      for (int i = 0; i < (l.scale == 1.0f ? 1 : 2); ++i) LayOut(l, vertices, indices);
    SDL_RenderGeometry(g_renderer, g_sheet, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    SDL_RenderPresent(g_renderer);
  };
  bench::MeasureFrames(state, frame, "time/glyph", GlyphCount(lines));
}

// Real time, since a GPU renderer works beside the calling thread. CPU time is the
// whole process's (Mesa's threads too).
void Setup(benchmark::internal::Benchmark* b) {
  b->UseRealTime()->MeasureProcessCPUTime()->MinTime(0.5)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Engine)->Apply(Setup);
BENCHMARK(BM_PlainSdl)->Apply(Setup);

}  // namespace

int main(int argc, char** argv) {
  // The engine finds the sheet below the working folder: the samples' font is copied in.
  return bench::RunInScratchFolder(argc, argv, [](const char*) {
    for (const char* file : {"Arial32.tga", "Arial32.dat"})
      std::filesystem::copy_file(std::filesystem::path(KIVREL_SAMPLE_DATA) / file, file);
    SDL_Init(SDL_INIT_VIDEO);
    IniEngine(nullptr, nullptr, 0, L"kivrel text", kWidth, kHeight, false, 0xFF0000FF);
    wchar_t sheet[] = L"Arial32.tga", metrics[] = L"Arial32.dat";
    TextIni(sheet, metrics, kCell);
    // Without the font nothing would be drawn and the numbers would mean nothing.
    std::ifstream log("kivrel.log");
    const std::string logText{std::istreambuf_iterator<char>(log), {}};
    if (logText.find("Инициализация шрифтов выполнена.") == std::string::npos) {
      std::fprintf(stderr, "bench_text: the font did not load:\n%s", logText.c_str());
      return 1;
    }
    benchmark::AddCustomContext("glyphs/frame", std::to_string(GlyphCount(Scene())));
    return 0;
  });
}
