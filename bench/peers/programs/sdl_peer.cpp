// Plain SDL: `copy` draws each sprite with SDL_RenderCopyEx (each glyph with
// SDL_RenderCopy), `geometry` builds the frame's vertices and draws them with one
// SDL_RenderGeometry call. Glyphs come from an atlas made with SDL_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include "scene.h"
#include "sdl_info.h"

#include <cstring>

using namespace peers;

namespace {

// Draws the chosen scene through an SDL renderer and reports its median frame time. For text,
// MakeAtlas first packs the letters into one texture and fills a table indexed by character code,
// from which the loop takes each letter's rectangle and advance. In geometry mode, Quad gathers
// four vertices per sprite or letter, and an index list built once before the loop joins them into
// triangles. Otherwise each item is copied on its own. Both modes share the same texture and the
// same positions.
struct Glyph {
  SDL_Rect src;
  int minX, maxY, advance;
};

// Letters of the font drawn into one texture, side by side.
SDL_Texture* MakeAtlas(SDL_Renderer* r, Glyph glyphs[128], int& ascent) {
  if (TTF_Init() != 0) Fail("TTF_Init", TTF_GetError());
  TTF_Font* font = TTF_OpenFont(kFontFile, kFontEmPixels);
  if (!font) Fail("TTF_OpenFont", TTF_GetError());
  ascent = TTF_FontAscent(font);
  SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, 1024, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!atlas) Fail("SDL_CreateRGBSurfaceWithFormat", SDL_GetError());
  int x = 0;
  // The range spans 58 codes, 65 to 122, including the six punctuation marks between Z and a.
  // TextLine uses only the letters.
  for (int c = 'A'; c <= 'z'; ++c) {
    Glyph& g = glyphs[c];
    int maxX, minY;
    if (TTF_GlyphMetrics(font, static_cast<Uint16>(c), &g.minX, &maxX, &minY, &g.maxY,
                         &g.advance) != 0)
      continue;
    SDL_Surface* s = TTF_RenderGlyph_Blended(font, static_cast<Uint16>(c), SDL_Color{255, 255, 255, 255});
    if (!s) Fail("TTF_RenderGlyph_Blended", TTF_GetError());
    // With blending off, the blit copies the glyph's colour and alpha as they are instead of
    // mixing them into the empty atlas.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Rect dst{x, 0, s->w, s->h};
    if (SDL_BlitSurface(s, nullptr, atlas, &dst) != 0) Fail("SDL_BlitSurface", SDL_GetError());
    g.src = {x, 0, s->w, s->h};
    g.maxY = ascent;  // glyph surfaces from SDL_ttf are a whole line high
    g.minX = 0;
    // The spare column keeps linear filtering at a letter's edge from picking up its neighbour.
    x += s->w + 1;
    SDL_FreeSurface(s);
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, atlas);
  if (!t) Fail("SDL_CreateTextureFromSurface", SDL_GetError());
  // The texture has its own copy of the pixels, so the surface can go.
  SDL_FreeSurface(atlas);
  TTF_CloseFont(font);
  return t;
}

// Corners and texture coordinates both run top-left, top-right, bottom-right, bottom-left; the
// index list in main relies on this order.
void Quad(std::vector<SDL_Vertex>& v, const float xs[4], const float ys[4], float u0, float v0,
          float u1, float v1, SDL_Color c) {
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) v.push_back(SDL_Vertex{{xs[i], ys[i]}, c, {us[i], vs[i]}});
}

}  // namespace

int main(int argc, char** argv) {
  SceneSpec spec;
  double seconds;
  Args(argc, argv, spec, seconds);
  // Without a third argument, or with any other word, the sprites and letters are copied one by
  // one.
  const bool geometry = argc > 3 && !std::strcmp(argv[3], "geometry");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) Fail("SDL_Init", SDL_GetError());
  // SDL turns batching off when a driver is named; a game that wants speed asks for it.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // The filter is chosen when a texture is created, so the hint must precede both ways of making
  // one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Window* window = SDL_CreateWindow("plain SDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        kWidth, kHeight, SDL_WINDOW_SHOWN);
  if (!window) Fail("SDL_CreateWindow", SDL_GetError());
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, 0);
  if (!r) Fail("SDL_CreateRenderer", SDL_GetError());

  SDL_Texture* texture = nullptr;
  // Zeroed, so a character with no metrics has an empty rectangle and no advance.
  Glyph glyphs[128] = {};
  int ascent = 0;
  float tw = kSide, th = kSide;
  if (spec.text) {
    texture = MakeAtlas(r, glyphs, ascent);
    int w, h;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    tw = static_cast<float>(w);
    th = static_cast<float>(h);
  } else {
    std::vector<uint8_t> rgba = DiscRgba();
    // As a packed 32-bit format this is red, green, blue, alpha in memory on a little-endian
    // machine, matching DiscRgba.
    texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
    if (!texture || SDL_UpdateTexture(texture, nullptr, rgba.data(), kSide * 4) != 0)
      Fail("SDL_CreateTexture", SDL_GetError());
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

  std::vector<Sprite> sprites = spec.text ? std::vector<Sprite>() : MakeSprites(spec);
  std::vector<std::string> lines;
  for (int i = 0; spec.text && i < kTextLines; ++i) lines.push_back(TextLine(i));
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  // In the text scene count is the number of letters, 40 * 50 = 2000, so this reserves 8000
  // vertices.
  vertices.reserve(static_cast<size_t>(spec.count) * 4);
  // Two triangles per quad, sharing the diagonal from corner 0 to corner 2. Quad 1 gets 4, 5, 6,
  // 4, 6, 7. The pattern never depends on positions, so it serves every frame.
  for (int i = 0; i < spec.count; ++i)
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(i * 4 + k);

  Meter meter(seconds);
  while (meter.Tick()) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(r, 0, 0, 64, 255);
    SDL_RenderClear(r);
    // Clearing keeps the reserved memory, so refilling needs no new allocation.
    vertices.clear();
    if (spec.text) {
      const int f = meter.Frame();
      for (int l = 0; l < kTextLines; ++l) {
        int x = TextX(f);
        const int y = TextY(l, f);
        for (char ch : lines[static_cast<size_t>(l)]) {
          const Glyph& g = glyphs[static_cast<unsigned char>(ch)];
          if (geometry) {
            const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
            const float xs[4] = {x0, x0 + g.src.w, x0 + g.src.w, x0};
            const float ys[4] = {y0, y0, y0 + g.src.h, y0 + g.src.h};
            // Pixel positions are divided by the atlas size, since SDL_RenderGeometry takes
            // coordinates from 0 to 1: a letter 9 wide at x = 20 in 1024 spans about 0.0195 to
            // 0.0283.
            Quad(vertices, xs, ys, g.src.x / tw, 0, (g.src.x + g.src.w) / tw, g.src.h / th,
                 SDL_Color{255, 255, 255, 255});
          } else {
            const SDL_Rect dst{x, y, g.src.w, g.src.h};
            SDL_RenderCopy(r, texture, &g.src, &dst);
          }
          // The pen moves by the font's advance, which can differ from the width of the letter's
          // image.
          x += g.advance;
        }
      }
    } else {
      Step(sprites);
      for (const Sprite& s : sprites) {
        const SDL_Color c{static_cast<Uint8>(s.colour >> 16), static_cast<Uint8>(s.colour >> 8),
                          static_cast<Uint8>(s.colour), static_cast<Uint8>(s.colour >> 24)};
        if (geometry) {
          float xs[4], ys[4];
          Corners(s, xs, ys);
          Quad(vertices, xs, ys, 0, 0, 1, 1, c);
        } else {
          // Colour and alpha modulation belong to the texture and stay set, so each sprite sets
          // both before its copy.
          SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
          SDL_SetTextureAlphaMod(texture, c.a);
          const float side = Side(s);
          const SDL_FRect dst{static_cast<float>(Px(s.x)), static_cast<float>(Px(s.y)), side, side};
          // The null centre makes SDL turn the rectangle about its middle, as Corners does for the
          // geometry mode.
          SDL_RenderCopyExF(r, texture, nullptr, &dst, s.angle, nullptr, SDL_FLIP_NONE);
        }
      }
    }
    // The index count follows the vertices really added: 8000 / 4 * 6 = 12000 for the full text
    // scene.
    if (geometry && SDL_RenderGeometry(r, texture, vertices.data(), static_cast<int>(vertices.size()),
                                       indices.data(), static_cast<int>(vertices.size() / 4 * 6)) != 0)
      Fail("SDL_RenderGeometry", SDL_GetError());
    SDL_RenderPresent(r);
  }
  // The name is read from the renderer, so this comes before it is destroyed.
  meter.Report(SdlRendererName(r));
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
