// kivrel — a small 2D game engine. The whole public interface.
//
// A game is: IniEngine(...), then RunEngine(frame) with a callback that queues
// sprites, lines, text and sounds for the frame. A host that owns its window and
// loop calls GraphicsIni with its native window, then Work() for every frame.
#pragma once

#if defined(_WIN32)
#  if defined(KIVREL_BUILDING)
#    define KIVREL_API __declspec(dllexport)
#  else
#    define KIVREL_API __declspec(dllimport)
#  endif
#else
#  define KIVREL_API __attribute__((visibility("default")))
#endif

// Opaque handles. A program passes its module instance (may be null on this
// platform) and, as a host, its native window handle (an X11 window id cast to HWND).
typedef struct kv_instance_handle* HINSTANCE;
typedef struct kv_window_handle* HWND;

// ---- Engine frame -----------------------------------------------------------
KIVREL_API void IniEngine(HINSTANCE instance, HINSTANCE prevInstance, int showCommand,
                          const wchar_t* title, int width, int height, bool fullScreen,
                          unsigned long clearColour);
KIVREL_API void WindowIni(HINSTANCE instance, HINSTANCE prevInstance, int showCommand,
                          const wchar_t* title, int width, int height, bool autoResize,
                          bool fullScreen, int iconId, wchar_t* cursorFile);
KIVREL_API void GraphicsIni(HWND window, bool fullScreen, unsigned long clearColour);
KIVREL_API void RunEngine(void (*frame)());
KIVREL_API void Work();
KIVREL_API bool Resizing();
KIVREL_API void kvLog(wchar_t* message);

// ---- Graphics and scene -----------------------------------------------------
KIVREL_API void SceneManagerIni(int layerCount);
KIVREL_API void SetViewport(int x, int y);
