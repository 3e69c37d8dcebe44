// The graphics device: one per process, on the engine window or a host's window.
// Textures keep a CPU copy so they outlive device resets; a sprite batch and a line
// drawer do all the drawing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/rect.h"
#include "platform/window_system.h"

namespace kv::platform {

struct DisplayMode {
  int width = 0, height = 0, refreshRate = 0;
  uint32_t format = 0;
};

enum class DeviceState { Usable, Lost, NotReset, DriverError, Other };

struct PresentParams {
  // 0 × 0 in windowed mode means "the client area"; creation and reset write the
  // size actually used back into these fields.
  int backBufferWidth = 0, backBufferHeight = 0;
  uint32_t backBufferFormat = 0;
  bool windowed = true;
  int fullScreenRefreshRate = 0;
  bool immediatePresent = true;  // never wait for vertical retrace
};

// The window system's graphics service ("the Direct3D object"): false when it
// cannot be started.
bool StartGraphicsService();
bool GetDesktopDisplayMode(DisplayMode& mode);
int DisplayModeCount();
bool GetDisplayModeAt(int index, DisplayMode& mode);

bool CreateDevice(Window* window, PresentParams& params);
bool DeviceExists();
DeviceState TestDevice();
// Resets the device with `params`; true on success (and the sizes written back).
bool ResetDevice(PresentParams& params);
void ReleaseDevice();

void ClearFrame(uint32_t argb);
void BeginScene();
void EndScene();
void PresentFrame();

// ---- Textures -------------------------------------------------------------------
struct Texture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // ARGB, row by row, the CPU copy
  void* native = nullptr;        // the device's copy, made on first use
  bool refused = false;          // the device would not take it: not retried each frame
  uint64_t nativeGeneration = 0;
};

Texture* CreateTexture(int width, int height, const uint32_t* argbPixels);
void DestroyTexture(Texture* texture);
// The picture drawn in place of a texture the device cannot take (null: such
// textures draw nothing). Cleared when that texture is destroyed.
void SetMissingPicture(Texture* texture);

// ---- Sprite batch ---------------------------------------------------------------
// x' = x·m11 + y·m21 + dx,  y' = x·m12 + y·m22 + dy
struct Affine2D {
  float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// Scaling (scale, scale) about the origin, then rotation by `angle` radians about
// (centreX, centreY), then translation: the transform every sprite is drawn with.
Affine2D Transformation2D(float scale, float centreX, float centreY, float angle,
                          float translateX, float translateY);

bool CreateSpriteBatch();
bool SpriteBatchExists();
void SpriteBegin();  // alpha blending, draws keep their submission order
void SpriteSetTransform(const Affine2D& transform);
// Draws `source` of the texture (null: the whole texture) with its top-left corner at
// the transform's origin, modulated by `argb`. Only the part of `source` inside the
// picture is drawn, where it would have shown; a reversed or outside rectangle
// draws nothing.
void SpriteDraw(Texture* texture, const Rect* source, uint32_t argb);
// SpriteDraw of `source` where only `visible` (a part of it, in texture pixels) can
// show anything, the rest being fully transparent: the same picture for fewer
// pixels to fill. Recorded as the draw of `source`.
void SpriteDrawVisible(Texture* texture, const Rect& source, const Rect& visible, uint32_t argb);
void SpriteEnd();
void SpriteOnLostDevice();
void SpriteOnResetDevice();

// ---- Line drawer ----------------------------------------------------------------
bool CreateLineDrawer();
void LineSetAntialias(bool on);
void LineSetWidth(float width);
void LineBegin();
void LineDraw(float x1, float y1, float x2, float y2, uint32_t argb);
void LineEnd();
void LineOnLostDevice();
void LineOnResetDevice();

}  // namespace kv::platform
