// The engine windows' cursor from a file: decoded once when the window is made, shown
// again on every focus gain, the arrow while the focus is elsewhere.
#include <SDL.h>

#include "platform/failed_call.h"
#include "platform/icon_decode.h"
#include "platform/sdl_internal.h"
#include "platform/test_seams.h"
#include "platform/window_system.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {

struct FileCursorState {
  bool loaded = false;          // a cursor file was read
  SDL_Cursor* cursor = nullptr; // null where the display has no cursors (headless)
  bool shown = false;           // the file's cursor is in force
};

KV_STATE FileCursorState g_fileCursor;

}  // namespace

SDL_Surface* IconSurface(const IconImage& icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(icon.image.pixels.data()), icon.image.width, icon.image.height, 32,
      icon.image.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) LogFailedSdlCall("Window system", "SDL_CreateRGBSurfaceWithFormatFrom");
  return surface;
}

bool SetCursorFromFile(const std::wstring& path) {
  if (!StartVideo()) return false;
  IconImage icon = DecodeIconFile(path);
  if (!icon.image.decoded) return false;
  SDL_Surface* surface = IconSurface(icon);
  if (!surface) return false;
  // A display without cursor support (headless) still takes the file as read.
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, icon.hotX, icon.hotY);
  if (!cursor) LogFailedSdlCall("Window system", "SDL_CreateColorCursor");
  SDL_FreeSurface(surface);
  ReleaseFileCursor();
  g_fileCursor.loaded = true;
  g_fileCursor.cursor = cursor;
  ShowFileCursor();
  return true;
}

void ShowFileCursor() {
  if (!g_fileCursor.loaded) return;
  if (g_fileCursor.cursor) SDL_SetCursor(g_fileCursor.cursor);
  g_fileCursor.shown = true;
}

void RestoreSystemCursor() {
  if (!g_fileCursor.shown) return;
  if (SDL_Cursor* arrow = SDL_GetDefaultCursor()) SDL_SetCursor(arrow);
  g_fileCursor.shown = false;
}

void ReleaseFileCursor() {
  RestoreSystemCursor();
  if (g_fileCursor.cursor) SDL_FreeCursor(g_fileCursor.cursor);
  g_fileCursor = FileCursorState{};
}

namespace seams {
bool CustomCursorActive() { return g_fileCursor.shown; }
}  // namespace seams

}  // namespace kv::platform
