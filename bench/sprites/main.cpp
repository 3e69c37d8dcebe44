// Sprite throughput of the engine against a plain SDL program drawing the same scene
// with SDL_RenderCopyEx, one frame per iteration (clear, draw, present), in one run
// and on the same renderer (SDL_RENDER_DRIVER picks it). Also counts the operator-new
// allocations of each steady frame, which should be none on the engine's side.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <kivrel.h>

#include "../common/frame_bench.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int kSide = 32;
constexpr int kTextures = 16;

struct Sprite {
  int x, y;
  float angle, scale;
  uint32_t colour;
  int texture;
};

// The same scene for both: positions over the whole screen, every angle, scales from
// 0.25 to 0.75 (small sprites, so that the per-sprite work shows, not only the fill),
// a different tint and alpha for each sprite.
std::vector<Sprite> Scene(int count, int textures) {
  std::vector<Sprite> scene(static_cast<size_t>(count));
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < count; ++i) {
    Sprite& s = scene[static_cast<size_t>(i)];
    s.x = static_cast<int>(next() % (kWidth - kSide));
    s.y = static_cast<int>(next() % (kHeight - kSide));
    s.angle = static_cast<float>(next() % 360);
    s.scale = 0.25f + static_cast<float>(next() % 1000) / 2000.0f;
    s.colour = 0x80000000u | (next() & 0x7FFFFFFF);
    s.texture = i % textures;
  }
  return scene;
}

std::wstring PictureName(int index) { return L"bench" + std::to_wstring(index) + L".png"; }

// Sixteen 32 × 32 pictures: a disc with a soft edge, each in its own hue.
void WritePictures(const std::filesystem::path& folder) {
  std::vector<uint32_t> pixels(kSide * kSide);
  for (int t = 0; t < kTextures; ++t) {
    const double hue = t * 6.283185 / kTextures;
    const uint32_t r = static_cast<uint32_t>(127 + 127 * std::cos(hue));
    const uint32_t g = static_cast<uint32_t>(127 + 127 * std::cos(hue + 2.094));
    const uint32_t b = static_cast<uint32_t>(127 + 127 * std::cos(hue + 4.189));
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const double d = std::hypot(x - 15.5, y - 15.5) / 16.0;
        const uint32_t a = d >= 1.0 ? 0 : static_cast<uint32_t>(255 * std::min(1.0, (1.0 - d) * 4));
        pixels[static_cast<size_t>(y * kSide + x)] = a << 24 | r << 16 | g << 8 | b;
      }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSide, kSide, 32,
                                                              kSide * 4, SDL_PIXELFORMAT_ARGB8888);
    const std::string path = (folder / ("bench" + std::to_string(t) + ".png")).string();
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
  }
}

// ---- the engine ------------------------------------------------------------------

std::vector<std::vector<wchar_t>> g_names;

void EngineFrames(benchmark::State& state, int textures) {
  const std::vector<Sprite> scene = Scene(static_cast<int>(state.range(0)), textures);
  auto frame = [&] {
    for (const Sprite& s : scene)
      DrawSprite(g_names[static_cast<size_t>(s.texture)].data(), s.x, s.y, 0, s.angle, s.scale,
                 s.colour);
    Work();
  };
  bench::MeasureFrames(state, frame, "time/sprite", state.range(0));
}

void BM_Engine(benchmark::State& state) { EngineFrames(state, 1); }
void BM_Engine16Textures(benchmark::State& state) { EngineFrames(state, kTextures); }

// ---- the plain SDL program ---------------------------------------------------------

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_textures[kTextures] = {};

bool StartPlainSdl() {
  if (g_renderer) return true;
  g_window = SDL_CreateWindow("plain SDL", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                              kHeight, SDL_WINDOW_SHOWN);
  if (!g_window) return false;
  g_renderer = SDL_CreateRenderer(g_window, -1, 0);
  if (!g_renderer) return false;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  for (int t = 0; t < kTextures; ++t) {
    const std::string path = "bench" + std::to_string(t) + ".png";
    g_textures[t] = IMG_LoadTexture(g_renderer, path.c_str());
    if (!g_textures[t]) return false;
    SDL_SetTextureBlendMode(g_textures[t], SDL_BLENDMODE_BLEND);
  }
  return true;
}

void SdlFrames(benchmark::State& state, int textures) {
  if (!StartPlainSdl()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const std::vector<Sprite> scene = Scene(static_cast<int>(state.range(0)), textures);
  auto frame = [&] {
    SDL_SetRenderDrawColor(g_renderer, 0, 0, 255, 255);
    SDL_RenderClear(g_renderer);
    for (const Sprite& s : scene) {
      SDL_Texture* texture = g_textures[s.texture];
      SDL_SetTextureColorMod(texture, (s.colour >> 16) & 0xFF, (s.colour >> 8) & 0xFF,
                             s.colour & 0xFF);
      SDL_SetTextureAlphaMod(texture, s.colour >> 24);
      // The engine's rule: scaled about the top-left corner, turned about the centre
      // of the scaled box.
      const float side = static_cast<float>(static_cast<int>(kSide * s.scale));
      const SDL_FRect dst{static_cast<float>(s.x), static_cast<float>(s.y), kSide * s.scale,
                          kSide * s.scale};
      const SDL_FPoint centre{static_cast<float>(static_cast<int>(side) / 2),
                              static_cast<float>(static_cast<int>(side) / 2)};
      SDL_RenderCopyExF(g_renderer, texture, nullptr, &dst, s.angle, &centre, SDL_FLIP_NONE);
    }
    SDL_RenderPresent(g_renderer);
  };
  bench::MeasureFrames(state, frame, "time/sprite", state.range(0));
}

void BM_PlainSdl(benchmark::State& state) { SdlFrames(state, 1); }
void BM_PlainSdl16Textures(benchmark::State& state) { SdlFrames(state, kTextures); }

// Engine and SDL side by side for each size; real time, since a GPU renderer works
// beside the calling thread. CPU time is the whole process's (Mesa's threads too).
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(50000)->UseRealTime()->MeasureProcessCPUTime()->MinTime(0.5)->Unit(
      benchmark::kMillisecond);
}
void Mixed(benchmark::internal::Benchmark* b) {
  b->Arg(10000)->UseRealTime()->MeasureProcessCPUTime()->MinTime(0.5)->Unit(
      benchmark::kMillisecond);
}

BENCHMARK(BM_Engine)->Apply(Sizes);
BENCHMARK(BM_PlainSdl)->Apply(Sizes);
BENCHMARK(BM_Engine16Textures)->Apply(Mixed);
BENCHMARK(BM_PlainSdl16Textures)->Apply(Mixed);

}  // namespace

int main(int argc, char** argv) {
  // The engine finds its pictures below the working folder.
  return bench::RunInScratchFolder(argc, argv, [](const char* folder) {
    SDL_Init(SDL_INIT_VIDEO);
    WritePictures(folder);
    for (int t = 0; t < kTextures; ++t) {
      const std::wstring name = PictureName(t);
      g_names.emplace_back(name.begin(), name.end());
      g_names.back().push_back(L'\0');
    }
    IniEngine(nullptr, nullptr, 0, L"kivrel sprites", kWidth, kHeight, false, 0xFF0000FF);
    return 0;
  });
}
