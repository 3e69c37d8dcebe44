// Animations: sprite sheets cut into equal frames, played at a number of frames per
// second, optionally in several sequences (runs of frames with their own speed).
// The records live in the scene's animation table; their number is their index.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics_device.h"

namespace kv {

struct AnimationSequence {
  int first = 0, last = 0, speed = 0;
};

struct AnimationRecord {
  platform::Texture* texture = nullptr;
  // From the latest DrawSpriteA that marked the animation visible:
  float angle = 0;  // radians
  float scale = 1;
  float x = 0, y = 0;  // screen position of the unrotated top-left corner
  uint32_t colour = 0xFFFFFFFF;
  int frame = 0;
  int endFrame = 0;          // the last frame it may reach before it stops
  int speed = 0;             // frames per second; 0 pauses, below 0 never advances
  uint32_t lastAdvance = 0;  // the clock value the frame timing counts from
  uint32_t elapsed = 0;
  int frameWidth = 0, frameHeight = 0;
  int framesPerRow = 1;                      // at least 1
  bool visible = false;                      // marked for this frame's render
  int currentSequence = 1;                   // 1-based
  std::vector<AnimationSequence> sequences;  // at least one
  int layer = 0;
  bool playing = true;
};

// `sequences` holds three ints (first frame, last frame, speed) per sequence.
int CreateAnimationEx(const wchar_t* sheet, const int* sequences, int sequenceCount, int speed,
                      int framesPerRow, int frameWidth, int frameHeight, int layer);
int CreateAnimation(const wchar_t* sheet, int frameCount, int speed, int framesPerRow,
                    int frameWidth, int frameHeight, int layer);
// The creation calls for a texture at hand.
int CreateTextureAnimationEx(platform::Texture* texture, const int* sequences, int sequenceCount,
                             int speed, int framesPerRow, int frameWidth, int frameHeight,
                             int layer);
int CreateTextureAnimation(platform::Texture* texture, int frameCount, int speed, int framesPerRow,
                           int frameWidth, int frameHeight, int layer);

// Marks the animation for this frame's render; returns whether it is still playing.
bool DrawSpriteA(int number, int x, int y, int layer, float angle, float scale, uint32_t colour);
void SetAnimation(int number, int sequence);
void ResetAnimation(int number);
void SetAnimationSpeed(int number, int speed);

// The record with that number, or null.
AnimationRecord* FindAnimation(int number);
// Moves the frame on by the whole periods that passed by `now`.
void AdvanceAnimation(AnimationRecord& animation, uint32_t now);
// The sheet cell of the current frame.
Rect FrameSource(const AnimationRecord& animation);

}  // namespace kv
