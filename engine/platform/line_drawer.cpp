#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/draw_recorder.h"
#include "platform/graphics_device.h"
#include "platform/sdl_internal.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {

struct LineDrawer {
  bool antialias = false;
  float width = 1.0f;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

KV_STATE LineDrawer g_line;

void AddQuad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color ca, SDL_Color cb,
             SDL_Color cc, SDL_Color cd) {
  const int base = static_cast<int>(g_line.vertices.size());
  const SDL_FPoint none{0, 0};
  g_line.vertices.push_back(SDL_Vertex{a, ca, none});
  g_line.vertices.push_back(SDL_Vertex{b, cb, none});
  g_line.vertices.push_back(SDL_Vertex{c, cc, none});
  g_line.vertices.push_back(SDL_Vertex{d, cd, none});
  for (int i : {0, 1, 2, 0, 2, 3}) g_line.indices.push_back(base + i);
}

}  // namespace

bool CreateLineDrawer() { return CurrentRenderer() != nullptr; }
void LineSetAntialias(bool on) { g_line.antialias = on; }
void LineSetWidth(float width) { g_line.width = width; }
void LineBegin() { FlushSpriteBatch(); }

void LineDraw(float x1, float y1, float x2, float y2, uint32_t argb) {
  RecordLine(x1, y1, x2, y2, g_line.width, g_line.antialias, argb);
  SDL_Renderer* renderer = CurrentRenderer();
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!renderer || length <= 0.0f || !(g_line.width > 0.0f)) return;
  // The line is a quad `width` wide centred on the segment; antialiasing adds a
  // one-pixel fringe on each long side that fades to transparent.
  const float nx = -dy / length, ny = dx / length;
  const SDL_Color solid{static_cast<Uint8>((argb >> 16) & 0xFF),
                        static_cast<Uint8>((argb >> 8) & 0xFF), static_cast<Uint8>(argb & 0xFF),
                        static_cast<Uint8>(argb >> 24)};
  SDL_Color clear = solid;
  clear.a = 0;
  const float half = g_line.width / 2.0f;
  const float core = g_line.antialias ? std::max(half - 0.5f, 0.0f) : half;
  auto at = [&](float x, float y, float offset) {
    return SDL_FPoint{x + nx * offset, y + ny * offset};
  };
  AddQuad(at(x1, y1, -core), at(x2, y2, -core), at(x2, y2, core), at(x1, y1, core), solid, solid,
          solid, solid);
  if (g_line.antialias) {
    const float outer = half + 0.5f;
    AddQuad(at(x1, y1, core), at(x2, y2, core), at(x2, y2, outer), at(x1, y1, outer), solid,
            solid, clear, clear);
    AddQuad(at(x1, y1, -outer), at(x2, y2, -outer), at(x2, y2, -core), at(x1, y1, -core), clear,
            clear, solid, solid);
  }
}

void LineEnd() {
  SDL_Renderer* renderer = CurrentRenderer();
  if (renderer && !g_line.indices.empty()) {
    RenderCallOk(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND),
                 "SDL_SetRenderDrawBlendMode");
    RenderCallOk(SDL_RenderGeometry(renderer, nullptr, g_line.vertices.data(),
                                    static_cast<int>(g_line.vertices.size()),
                                    g_line.indices.data(),
                                    static_cast<int>(g_line.indices.size())),
                 "SDL_RenderGeometry");
  }
  g_line.vertices.clear();
  g_line.indices.clear();
}

void LineOnLostDevice() {
  g_line.vertices.clear();
  g_line.indices.clear();
}

void LineOnResetDevice() {}

}  // namespace kv::platform
