// Shared between the platform layer's own files only: SDL is visible here.
#pragma once
#include <SDL.h>

#include <string>

#include "platform/window_system.h"

namespace kv::platform {

SDL_Window* SdlWindow(Window* window);
Window* WindowFromSdlId(Uint32 windowId);

// Called with every event the message queue takes from SDL, before it becomes a
// message (input devices accumulate from here).
using EventObserver = void (*)(const SDL_Event& event);
void AddEventObserver(EventObserver observer);

// Sets an SDL hint for the engine's own use. False only when SDL failed to store it:
// SDL also refuses when the environment variable of the same name, or a hint the game
// set with a higher priority, has chosen already, and that choice stands.
bool SetEngineHint(const char* name, const char* value);

// Gives an SDL hint a value while it lives, for a hint SDL reads only as it makes
// something (a renderer, a subsystem), then puts back what was there: the process's
// other SDL users never inherit the engine's choice. With SDL_HINT_NORMAL a value the
// environment or the program chose stands; SDL_HINT_OVERRIDE overrules even those.
// A failure is logged once under `area`.
class TemporaryHint {
 public:
  TemporaryHint(const char* area, const char* name, const char* value,
                SDL_HintPriority priority = SDL_HINT_NORMAL);
  ~TemporaryHint();
  TemporaryHint(const TemporaryHint&) = delete;
  TemporaryHint& operator=(const TemporaryHint&) = delete;

 private:
  const char* area_;
  const char* name_;
  bool changed_ = false;
  bool hadValue_ = false;
  std::string previous_;
};

struct IconImage;
// A surface over the decoded picture's pixels (not a copy: free it before the picture
// goes); null, logged, when SDL cannot make one.
SDL_Surface* IconSurface(const IconImage& icon);

// Called just before a window is destroyed (the graphics device lets go of it).
using WindowDestroyObserver = void (*)(Window* window);
void AddWindowDestroyObserver(WindowDestroyObserver observer);

}  // namespace kv::platform

namespace kv::platform {

struct Texture;

// The renderer of the graphics device, null when there is none.
SDL_Renderer* CurrentRenderer();
// The device's copy of a texture, uploaded from the CPU copy when missing; the
// missing picture's copy when the upload fails, null when there is none either.
SDL_Texture* NativeTexture(Texture* texture);
// Drops every texture's device copy (after a device reset or loss of the renderer).
void DropNativeTextures(bool rendererAlive);
// Sprite batch and line drawer flush pending vertices before the frame changes.
void FlushSpriteBatch();
// SDL has drawn everything submitted so far (the frame was presented).
void SpritesPresented();

// False when an SDL render call failed (`result` nonzero); each call name is
// reported once per run with SDL's message, so a fault shows in the log without
// flooding it every frame.
bool RenderCallOk(int result, const char* call);

}  // namespace kv::platform
