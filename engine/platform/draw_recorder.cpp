/*
 * Keeps a list of sprite and line draws in call order while recording is on; otherwise both record
 * functions return at once. Both kinds share one record type, and fields that a kind does not use
 * stay zeroed or at their defaults.
 */
#include "platform/draw_recorder.h"

#include "platform/test_seams.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {
bool g_recording = false;
KV_STATE std::vector<seams::RecordedDraw> g_draws;
}  // namespace

void RecordSprite(const Texture* texture, const Rect* source, const Affine2D& transform,
                  uint32_t colour) {
  if (!g_recording) return;
  seams::RecordedDraw draw{};
  draw.kind = seams::RecordedDraw::Kind::Sprite;
  draw.texture = texture;
  // Tells a null source apart from a rectangle of zeros.
  draw.hasSource = source != nullptr;
  if (source) draw.source = *source;
  draw.transform = transform;
  draw.colour = colour;
  g_draws.push_back(draw);
}

void RecordLine(float x1, float y1, float x2, float y2, float width, bool antialias,
                uint32_t colour) {
  if (!g_recording) return;
  seams::RecordedDraw draw{};
  draw.kind = seams::RecordedDraw::Kind::Line;
  draw.x1 = x1;
  draw.y1 = y1;
  draw.x2 = x2;
  draw.y2 = y2;
  draw.width = width;
  draw.antialias = antialias;
  draw.colour = colour;
  g_draws.push_back(draw);
}

namespace seams {
void RecordDraws(bool on) { g_recording = on; }
// The list itself, not a copy; switching recording on or off does not clear it.
std::vector<RecordedDraw>& RecordedDraws() { return g_draws; }
}  // namespace seams

}  // namespace kv::platform
