// The engine through its public interface: IniEngine, then RunEngine with a frame
// callback that queues the scene with DrawSprite or Print. Its texture is written as
// a PNG into the working folder, where the engine looks for pictures.
#include <SDL.h>
#include <SDL_image.h>
#include <kivrel.h>
#include <kivrel_platform.h>

#include "scene.h"
#include "sdl_info.h"

using namespace peers;

namespace {

SceneSpec g_spec;
Meter* g_meter = nullptr;
std::vector<Sprite> g_sprites;
std::vector<std::wstring> g_lines;
std::string g_renderer;
wchar_t g_picture[] = L"disc.png";

void Frame() {
  if (!g_meter->Tick()) {
    g_renderer = SdlRendererName(SDL_GetRenderer(SDL_GetWindowFromID(1)));
    kvPostQuit(0);
    return;
  }
  if (g_spec.text) {
    const int f = g_meter->Frame();
    for (int l = 0; l < kTextLines; ++l)
      Print(g_lines[static_cast<size_t>(l)].data(), TextX(f), TextY(l, f), 1.0f, 0, 0xFFFFFFFF);
    return;
  }
  Step(g_sprites);
  for (const Sprite& s : g_sprites)
    DrawSprite(g_picture, Px(s.x), Px(s.y), 0, s.angle, s.scale, s.colour);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds;
  Args(argc, argv, g_spec, seconds);
  std::vector<uint8_t> rgba = DiscRgba();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kSide, kSide, 32, kSide * 4,
                                                            SDL_PIXELFORMAT_ABGR8888);
  if (!surface || IMG_SavePNG(surface, "disc.png") != 0) Fail("IMG_SavePNG", SDL_GetError());
  SDL_FreeSurface(surface);

  IniEngine(nullptr, nullptr, 0, L"kivrel", kWidth, kHeight, false, 0xFF000040);
  if (g_spec.text) {
    wchar_t family[] = L"DejaVu Sans";
    TextGen(family, kFontPixels, false, false);
    for (int i = 0; i < kTextLines; ++i) {
      const std::string line = TextLine(i);
      g_lines.emplace_back(line.begin(), line.end());
    }
  } else {
    g_sprites = MakeSprites(g_spec);
  }
  Meter meter(seconds);
  g_meter = &meter;
  RunEngine(Frame);
  meter.Report(g_renderer);
  return 0;
}
