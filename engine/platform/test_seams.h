// Seams for tests: never exported from the shared library.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics_device.h"
#include "platform/window_system.h"

namespace kv::platform::seams {

// Clock: when set, TimeMs() and Now() return these values.
void SetClock(std::optional<uint32_t> milliseconds);
void SetLocalTime(std::optional<LocalTime> time);
// Sleeps are recorded instead of waited for while the clock is set.
const std::vector<uint32_t>& RecordedSleeps();

// Graphics device: a forced state for TestDevice(), failing resets, failing creation.
void ForceDeviceState(std::optional<DeviceState> state);
void FailResets(bool fail);
void FailDeviceCreation(bool fail);
int ResetCount();
int PresentCount();
// Posts a quit once this many frames have been presented (0: never).
void QuitAfterPresents(int presents);
// The renderer's name ("opengl", "software", …) and, for OpenGL, the depth bits of the
// framebuffer it draws into (0 without a depth buffer; -1 when not OpenGL).
std::string RendererName();
int RendererDepthBits();
// Whether SDL shows the software renderer's frames as a texture of a second renderer
// rather than handing them to the window system.
bool FramesPresentedAsTexture();
// The value SDL gives a hint, "" when unset.
std::string HintValue(const char* name);
// Display modes reported instead of the real ones.
void SetDisplayModes(std::optional<std::vector<DisplayMode>> modes,
                     std::optional<DisplayMode> desktop);

// The device refuses to take this texture (null: takes every texture).
void RefuseTextureUpload(const Texture* texture);

// Draw recorder: every sprite draw and every line, in submission order.
struct RecordedDraw {
  enum class Kind { Sprite, Line } kind;
  const Texture* texture = nullptr;
  bool hasSource = false;
  Rect source{};
  Affine2D transform{};
  uint32_t colour = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
  bool antialias = false;
};
void RecordDraws(bool on);
std::vector<RecordedDraw>& RecordedDraws();

// While on, what the sprite batch hands to SDL: each SDL_RenderGeometry call's texture
// and index count, and {nullptr, 0} where SDL was told to draw what it held.
struct SubmittedGeometry {
  const void* texture = nullptr;
  size_t indices = 0;
};
void RecordSubmittedGeometry(bool on);
const std::vector<SubmittedGeometry>& SubmittedGeometries();
// Whether the software renderer gets unturned quads as copies (on unless turned off).
void CopyUnturnedQuads(bool allowed);
// Whether quads and lines reaching far beyond the render target are cut down to it
// before SDL gets them (on unless turned off; read at the next SpriteBegin/LineBegin).
void CutQuadsToTarget(bool on);

// How many folders have been listed (ListFolder calls) since the process started.
size_t FolderListings();

// While on, every Present keeps a copy of the frame it shows.
void KeepPresentedFrames(bool on);
// The last presented frame when kept, else the back buffer now, as ARGB pixels.
std::vector<uint32_t> ReadBackBuffer(int& width, int& height);

// Window messages queued ahead of the window system's own, and how many still wait.
void PostMessageForTest(const Message& message);
size_t PendingTestMessages();

// True while a cursor loaded from a file is the engine windows' cursor.
bool CustomCursorActive();
// True once the window got an icon from the program's resources.
bool HasCustomIcon(const Window* window);
// While on, a host's window handed to GraphicsIni is stood in for by a hidden window
// of the engine's own making, marked as the host's: SDL's offscreen driver cannot
// wrap a native window.
void StandInHostWindows(bool on);

// True once the heap was tuned for frames (also where nothing is changed: in sanitizer
// builds, whose allocator is left as it is, and on Windows).
bool HeapTunedForFrames();

// Message boxes are captured instead of shown, with the thread that showed them.
struct CapturedMessageBox {
  std::wstring text, caption;
  std::thread::id thread;
};
void CaptureMessageBoxes(bool on);
std::vector<CapturedMessageBox> CapturedMessageBoxes();
void ClearCapturedMessageBoxes();

}  // namespace kv::platform::seams
