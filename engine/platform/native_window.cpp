/*
 * Words the one-time log entry for a video driver that offers no native window to ask.
 */
#include "platform/native_window.h"

#include <SDL.h>

#include <string>

#include "base/utf8.h"
#include "platform/failed_call.h"

namespace kv::platform {

void ReportNoNativeAnswers(bool windowKnown) {
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL's error text is added only when SDL could not identify the window; otherwise it might
  // describe some earlier, unrelated failure.
  LogOnce("no-native",
          FromUtf8(std::string("Window system: the ") + (driver ? driver : "current") +
                   " video driver cannot be asked about a window directly" +
                   (windowKnown ? std::string() : std::string(" (") + SDL_GetError() + ")") +
                   "; the cursor outside the window and a host's window are taken as "
                   "SDL last saw them."));
}

}  // namespace kv::platform
