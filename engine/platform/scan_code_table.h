// The engine's scan codes (the classic PC set-1 key numbering: 1 Escape, 30 A, 200 Up,
// ...) against SDL's USB-style scan codes. Platform-internal: SDL is visible here.
#pragma once
#include <SDL_scancode.h>

namespace kv::platform {

// The engine scan code of an SDL key; 0 for keys the engine has no code for.
int EngineScanCode(SDL_Scancode sdl);
// The SDL key of an engine scan code; SDL_SCANCODE_UNKNOWN when none.
SDL_Scancode SdlScanCode(int engineScanCode);

}  // namespace kv::platform
