#include "graphics/animation.h"

#include <algorithm>
#include <limits>

#include "base/saturated.h"
#include "graphics/scene.h"
#include "graphics/sprites.h"
#include "kivrel.h"
#include "platform/clock.h"
#include "resources/registry.h"

namespace kv {

namespace {

// The sheet's texture, kept alive for the animation's whole run even if its picture
// is deleted from the registry later.
platform::Texture* SheetTexture(const wchar_t* sheet) {
  platform::Texture* texture = ImageTexture(sheet);
  RetainTexture(texture);
  return texture;
}

}  // namespace

int CreateTextureAnimationEx(platform::Texture* texture, const int* sequences, int sequenceCount,
                             int speed, int framesPerRow, int frameWidth, int frameHeight,
                             int layer) {
  AnimationRecord record;
  record.texture = texture;
  record.frameWidth = frameWidth;
  record.frameHeight = frameHeight == 0 ? frameWidth : frameHeight;
  // Fewer than one frame per row leaves no cell to cut a frame from.
  record.framesPerRow = std::max(framesPerRow, 1);
  record.speed = speed;
  record.lastAdvance = platform::TimeMs();
  record.elapsed = 0;
  record.frame = 0;
  record.visible = false;
  record.playing = true;
  if (sequences && sequenceCount > 0) {
    for (size_t i = 0; i < static_cast<size_t>(sequenceCount); ++i)
      record.sequences.push_back(
          AnimationSequence{sequences[3 * i], sequences[3 * i + 1], sequences[3 * i + 2]});
  } else {
    // No sequence given: a still picture of the first cell rather than a read of
    // sequences that are not there.
    record.sequences.push_back(AnimationSequence{0, 0, speed});
  }
  record.currentSequence = 1;
  // Plays through to the end of the last sequence once; the speed stays the
  // animation's own, not the first sequence's.
  record.endFrame = record.sequences.back().last;
  record.layer = ClampLayer(layer);
  g_scene.animations.push_back(std::move(record));
  return static_cast<int>(g_scene.animations.size()) - 1;
}

int CreateTextureAnimation(platform::Texture* texture, int frameCount, int speed, int framesPerRow,
                           int frameWidth, int frameHeight, int layer) {
  // The one sequence plays at the animation's speed, which SetAnimation(n, 1) restores.
  const int sequence[3] = {0, SaturatedInt(static_cast<long long>(frameCount) - 1), speed};
  return CreateTextureAnimationEx(texture, sequence, 1, speed, framesPerRow, frameWidth,
                                  frameHeight, layer);
}

int CreateAnimationEx(const wchar_t* sheet, const int* sequences, int sequenceCount, int speed,
                      int framesPerRow, int frameWidth, int frameHeight, int layer) {
  return CreateTextureAnimationEx(SheetTexture(sheet), sequences, sequenceCount, speed,
                                  framesPerRow, frameWidth, frameHeight, layer);
}

int CreateAnimation(const wchar_t* sheet, int frameCount, int speed, int framesPerRow,
                    int frameWidth, int frameHeight, int layer) {
  return CreateTextureAnimation(SheetTexture(sheet), frameCount, speed, framesPerRow, frameWidth,
                                frameHeight, layer);
}

AnimationRecord* FindAnimation(int number) {
  if (number < 0 || number >= static_cast<int>(g_scene.animations.size())) return nullptr;
  return &g_scene.animations[static_cast<size_t>(number)];
}

bool DrawSpriteA(int number, int x, int y, int layer, float angle, float scale, uint32_t colour) {
  if (!g_scene.initialised) return true;
  ++g_scene.animationCalls;
  AnimationRecord* a = FindAnimation(number);
  if (!a) return true;
  // Screen or world treatment is decided on the clamped layer: a negative layer is
  // the screen layer here.
  a->layer = ClampLayer(layer);
  if (a->layer == 0) {
    a->x = static_cast<float>(x);
    a->y = static_cast<float>(y);
  } else {
    const int width = TruncatedSize(static_cast<float>(a->frameWidth) * scale);
    const int height = TruncatedSize(static_cast<float>(a->frameHeight) * scale);
    if (!IsVisible(x, y, width, height)) return a->playing;
    a->x = static_cast<float>(static_cast<long long>(x) - g_scene.viewportX);
    a->y = static_cast<float>(static_cast<long long>(y) - g_scene.viewportY);
  }
  a->angle = DegreesToRadians(angle);
  a->scale = scale;
  a->colour = colour;
  a->visible = true;
  ++g_scene.visibleAnimations;
  return a->playing;
}

void SetAnimation(int number, int sequence) {
  AnimationRecord* a = FindAnimation(number);
  if (!a || sequence < 1 || sequence > static_cast<int>(a->sequences.size())) return;
  const AnimationSequence& s = a->sequences[static_cast<size_t>(sequence - 1)];
  if (sequence != a->currentSequence) a->frame = s.first;
  a->currentSequence = sequence;
  a->endFrame = s.last;
  a->speed = s.speed;
}

void ResetAnimation(int number) {
  AnimationRecord* a = FindAnimation(number);
  if (!a) return;
  a->frame = a->sequences[static_cast<size_t>(a->currentSequence - 1)].first;
}

void SetAnimationSpeed(int number, int speed) {
  AnimationRecord* a = FindAnimation(number);
  if (a) a->speed = speed;
}

void AdvanceAnimation(AnimationRecord& a, uint32_t now) {
  if (a.speed == 0) {
    // Paused: the clock keeps up, so resuming does not catch up on the pause.
    a.lastAdvance = now;
    return;
  }
  if (a.speed < 0) return;
  a.elapsed = now - a.lastAdvance;  // unsigned: a wrapped clock still counts right
  // Above 1000 frames per second the period would be 0 ms and never used up.
  const uint32_t period = static_cast<uint32_t>(std::max(1000 / a.speed, 1));
  if (a.elapsed < period) return;
  // Every period beyond the first whole one is a frame (250 ms at 100 ms: two
  // frames, exactly 100 ms: none), and the rest carries into the next period.
  const uint32_t steps = (a.elapsed - 1) / period;
  a.elapsed -= steps * period;
  a.lastAdvance = now - a.elapsed;
  const long long next = static_cast<long long>(a.frame) + steps;
  if (next > a.endFrame) {
    a.frame = a.endFrame;
    a.playing = false;
  } else {
    a.frame = static_cast<int>(next);
    a.playing = true;
  }
}

Rect FrameSource(const AnimationRecord& a) {
  const long long column = a.frame % a.framesPerRow, row = a.frame / a.framesPerRow;
  const long long left = static_cast<long long>(a.frameWidth) * column;
  const long long top = static_cast<long long>(a.frameHeight) * row;
  return Rect{SaturatedInt(left), SaturatedInt(top),
                              SaturatedInt(left + a.frameWidth), SaturatedInt(top + a.frameHeight)};
}

}  // namespace kv

int CreateAnimation(wchar_t* sheet, int frameCount, int speed, int framesPerRow, int frameWidth,
                    int frameHeight, int layer) {
  return kv::CreateAnimation(sheet, frameCount, speed, framesPerRow, frameWidth, frameHeight,
                             layer);
}

int CreateAnimationEx(wchar_t* sheet, int* sequences, int sequenceCount, int speed,
                      int framesPerRow, int frameWidth, int frameHeight, int layer) {
  return kv::CreateAnimationEx(sheet, sequences, sequenceCount, speed, framesPerRow, frameWidth,
                               frameHeight, layer);
}

bool DrawSpriteA(int number, int x, int y, int layer, float angle, float scale,
                 unsigned long colour) {
  return kv::DrawSpriteA(number, x, y, layer, angle, scale, static_cast<uint32_t>(colour));
}
void SetAnimation(int number, int sequence) { kv::SetAnimation(number, sequence); }
void ResetAnimation(int number) { kv::ResetAnimation(number); }
void SetAnimationSpeed(int number, int speed) { kv::SetAnimationSpeed(number, speed); }
