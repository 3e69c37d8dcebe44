// kivrel — a small 2D game engine. The whole public interface.
//
// A game is: IniEngine(...), then RunEngine(frame) with a callback that queues
// sprites, lines, text and sounds for the frame. A host that owns its window and
// loop calls GraphicsIni with its native window, then Work() for every frame.
//
// Rules for every call:
// - Call everything on the thread that runs RunEngine (or the host's loop), except
//   the network calls a network callback may make (see Network).
// - Nothing throws. Start-up failures and missing files are written to kivrel.log
//   and the engine goes on without that part; calls of a family whose start-up
//   call has not run (or failed) are ignored, as each family says below.
// - Texts and names are zero-terminated wide strings, read during the call; the
//   engine keeps its own copy of what it needs later. Colours are ARGB
//   (0xAARRGGBB), angles degrees, scales factors (1 = natural size).
// - Pictures and sounds are addressed by bare file name (see Resources).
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

// Opaque handles. A program passes its module instance (may be null) and, as a host,
// its native window handle (on X11 the window id cast to HWND).
#if defined(_WIN32)
// The types of <windows.h>, declared as it declares them, so that it may be included
// before or after this header and the exported names are Windows' own.
struct HINSTANCE__;
struct HWND__;
typedef struct HINSTANCE__* HINSTANCE;
typedef struct HWND__* HWND;
#else
typedef struct kv_instance_handle* HINSTANCE;
typedef struct kv_window_handle* HWND;
#endif

// ---- Engine frame -----------------------------------------------------------
// One engine per process. A game starts it with IniEngine, or with WindowIni and
// then the start-up calls of the families it uses; a host starts it with
// GraphicsIni. The loop ends only when the window is destroyed (its close box, or
// kvDestroyForegroundWindow) or kvPostQuit is called.

// Starts everything: the window (centred, without autoResize), graphics,
// resources, sound (start rate 10, no positional volume), the scene (5 layers) and
// input. The window shows when RunEngine starts.
KIVREL_API void IniEngine(HINSTANCE instance, HINSTANCE prevInstance, int showCommand,
                          const wchar_t* title, int width, int height, bool fullScreen,
                          unsigned long clearColour);
// Starts the window with options, graphics (clear colour opaque blue) and input
// only: iconId is the program's ICON resource (kivrel_add_resources; 0 = the default
// icon), cursorFile a .cur or .ico file of at most 256 pixels a side (null = none;
// read once, shown while the window has the focus). With autoResize the device
// follows the window's size. Call ResourceIni, SoundEngineIni and SceneManagerIni
// yourself.
KIVREL_API void WindowIni(HINSTANCE instance, HINSTANCE prevInstance, int showCommand,
                          const wchar_t* title, int width, int height, bool autoResize,
                          bool fullScreen, int iconId, wchar_t* cursorFile);
// Starts graphics on a host's window (null: the engine window); a second call is
// ignored. On a host's window the engine leaves the process's settings as the host
// made them: SDL's hints, OpenGL's attributes, limits, signals and the C heap's
// thresholds (IniEngine and WindowIni, which own the program, tune the heap to keep
// freed frame memory; see the README for all they change).
KIVREL_API void GraphicsIni(HWND window, bool fullScreen, unsigned long clearColour);
// Shows the window and runs the loop: per frame, the callback (may be null) queues
// this frame's drawing and sounds, then the frame is drawn. Returns when the window
// is gone or kvPostQuit was called.
KIVREL_API void RunEngine(void (*frame)());
// Draws one frame of what was queued, for a host that runs its own loop (no
// messages, no mouse poll, no callback).
KIVREL_API void Work();
// For a host after its window changed size: the device and scene take the new size.
// Always true.
KIVREL_API bool Resizing();
// Writes a line to kivrel.log (time-stamped, beside the engine's own lines). Not
// safe from other threads unless the program serialises it with the main thread.
KIVREL_API void kvLog(wchar_t* message);

// ---- Developer overlay --------------------------------------------------------
// Call once per frame, last in the frame callback: the frame rate at the top left, a
// statistics panel at y = statsY and the latest log line at y = messageY (0: off).
// Needs a font (TextIni or TextGen); without one it shows nothing.
KIVREL_API void DevelopHelp(bool showFrameRate, int statsY, int messageY);

// ---- Graphics and scene -----------------------------------------------------
// Drawing calls only queue a request for this frame; the frame draws them and
// forgets them, so queue everything again every frame. Before SceneManagerIni
// (IniEngine calls it) they are ignored. Layer 0 is the screen, in front of all,
// in window coordinates; layers 1 … count − 1 are the world, further back the
// higher the number, offset by the viewport and culled outside the screen.

// Sets the number of layers (IniEngine: 5), 0 … 4096: every layer is a pass of each
// frame, so a count outside is clamped into that range and logged.
KIVREL_API void SceneManagerIni(int layerCount);
// The world position of the screen's top-left corner (negatives become 0).
KIVREL_API void SetViewport(int x, int y);
// Queue an image (or the part left, top, right, bottom of it) by file name for this
// frame: (x, y) is its unrotated top-left corner, turned `angle` degrees clockwise
// about the centre of the scaled box, the colour multiplying the texture's.
KIVREL_API void DrawSprite(wchar_t* image, int x, int y, int layer, float angle, float scale,
                           unsigned long colour);
KIVREL_API void DrawSpriteF(wchar_t* image, int x, int y, int left, int top, int right,
                            int bottom, int layer, float angle, float scale,
                            unsigned long colour);
// A sprite sheet of frames `frameWidth` × `frameHeight` (0: square), `framesPerRow` to a
// row; returns the animation's number, valid for the whole run. The sequences are
// three ints each (first frame, last frame, frames per second), copied.
KIVREL_API int CreateAnimation(wchar_t* sheet, int frameCount, int speed, int framesPerRow,
                               int frameWidth, int frameHeight, int layer);
KIVREL_API int CreateAnimationEx(wchar_t* sheet, int* sequences, int sequenceCount, int speed,
                                 int framesPerRow, int frameWidth, int frameHeight, int layer);
// Marks an animation for this frame (angle in degrees); false once it has run past
// its end frame.
KIVREL_API bool DrawSpriteA(int animation, int x, int y, int layer, float angle, float scale,
                            unsigned long colour);
// Switches to sequence 1, 2, …: its first frame (unless already current), end frame
// and speed.
KIVREL_API void SetAnimation(int animation, int sequence);
// Back to the first frame of the current sequence.
KIVREL_API void ResetAnimation(int animation);
// Frames per second; 0 pauses.
KIVREL_API void SetAnimationSpeed(int animation, int speed);
// A line of `width` pixels; on layers other than 0 in world coordinates, clipped to
// the screen.
KIVREL_API void DrawLine(int x1, int y1, int x2, int y2, float width, int layer,
                         unsigned long colour);

// ---- Text -------------------------------------------------------------------
// One bitmap font per process, set up once, after graphics, before anything is
// printed; the first of TextIni or TextGen to succeed is the font for the rest of
// the run. Print and PrintDigit before that are ignored. Texts are copied, queued
// for this frame like sprites. Characters below 256 draw their own cell; any other
// the cell code page 1251 gives it (ё, №, «, – …), or '?' when the code page has none.
// The font from a glyph sheet image (16 × 16 cells of `size` pixels, found below the
// current folder) and a 512-byte metrics file (the path as given). A missing or
// unreadable file, a size below 1 or a sheet smaller than 16 × 16 cells is logged
// and fails: nothing is printed, and TextIni or TextGen may be called again.
KIVREL_API void TextIni(wchar_t* image, wchar_t* metrics, int size);
// The font rendered from an installed typeface (a similar one when that family is
// missing), `size` pixels (at most 32).
KIVREL_API void TextGen(wchar_t* family, int size, bool bold, bool italic);
// Queues a text for this frame at (x, y): screen coordinates on layer 0, world
// coordinates on other layers.
KIVREL_API void Print(wchar_t* text, int x, int y, float scale, int layer,
                      unsigned long colour);
// Queues a number with `digits` decimals (0…6), cut, not rounded.
KIVREL_API void PrintDigit(double value, int digits, int x, int y, float scale, int layer,
                           unsigned long colour);

// ---- Input ------------------------------------------------------------------
// Keys are asked for by scan code (the KV_KEY_ constants below). The mouse is read
// once per frame by the main loop: movement and wheel are the changes since the
// previous frame (wheel 120 per notch, positive away from the user), the buttons
// their state at this frame. While the window is not in the foreground every key and
// button reads as up and nothing moves. The cursor is in the window's client
// coordinates (negative left of or above it) or, with the viewport added, in world
// coordinates. Before InputIni (IniEngine and WindowIni call it) every key reads
// as up and the mouse as still.

// Starts keyboard and mouse on the graphics window; ignored once started.
KIVREL_API void InputIni();
// Whether the key is held down now.
KIVREL_API bool KeyCheck(int scanCode);
// The lowest scan code held down among the usual keys (letters, digits, function
// keys, modifiers, numeric pad digits, navigation keys; not punctuation, the pad's
// operators, Caps Lock, Print Screen, Page Up or Applications); 0 if none.
KIVREL_API int KeysCheck();
// Whether the left / right button is down at this frame.
KIVREL_API bool MouseLBPress();
KIVREL_API bool MouseRBPress();
// Movement since the previous frame, in mouse units (not pixels).
KIVREL_API int MouseMoveX();
KIVREL_API int MouseMoveY();
// Wheel movement since the previous frame: 120 per notch, positive away from the user.
KIVREL_API int RollingMouse();
// The cursor in the window's client coordinates, now.
KIVREL_API int GetMouseX();
KIVREL_API int GetMouseY();
// The cursor in world coordinates: the client coordinates plus the viewport.
KIVREL_API int GetWorldX();
KIVREL_API int GetWorldY();

// Scan codes: the positions of the keys on a PC keyboard, whatever the layout.
enum {
  KV_KEY_ESCAPE = 1,
  KV_KEY_1 = 2, KV_KEY_2 = 3, KV_KEY_3 = 4, KV_KEY_4 = 5, KV_KEY_5 = 6,
  KV_KEY_6 = 7, KV_KEY_7 = 8, KV_KEY_8 = 9, KV_KEY_9 = 10, KV_KEY_0 = 11,
  KV_KEY_MINUS = 12, KV_KEY_EQUALS = 13, KV_KEY_BACKSPACE = 14, KV_KEY_TAB = 15,
  KV_KEY_Q = 16, KV_KEY_W = 17, KV_KEY_E = 18, KV_KEY_R = 19, KV_KEY_T = 20,
  KV_KEY_Y = 21, KV_KEY_U = 22, KV_KEY_I = 23, KV_KEY_O = 24, KV_KEY_P = 25,
  KV_KEY_LBRACKET = 26, KV_KEY_RBRACKET = 27, KV_KEY_ENTER = 28, KV_KEY_LCONTROL = 29,
  KV_KEY_A = 30, KV_KEY_S = 31, KV_KEY_D = 32, KV_KEY_F = 33, KV_KEY_G = 34,
  KV_KEY_H = 35, KV_KEY_J = 36, KV_KEY_K = 37, KV_KEY_L = 38,
  KV_KEY_SEMICOLON = 39, KV_KEY_APOSTROPHE = 40, KV_KEY_GRAVE = 41, KV_KEY_LSHIFT = 42,
  KV_KEY_BACKSLASH = 43,
  KV_KEY_Z = 44, KV_KEY_X = 45, KV_KEY_C = 46, KV_KEY_V = 47, KV_KEY_B = 48,
  KV_KEY_N = 49, KV_KEY_M = 50,
  KV_KEY_COMMA = 51, KV_KEY_PERIOD = 52, KV_KEY_SLASH = 53, KV_KEY_RSHIFT = 54,
  KV_KEY_NUMPAD_MULTIPLY = 55, KV_KEY_LALT = 56, KV_KEY_SPACE = 57, KV_KEY_CAPSLOCK = 58,
  KV_KEY_F1 = 59, KV_KEY_F2 = 60, KV_KEY_F3 = 61, KV_KEY_F4 = 62, KV_KEY_F5 = 63,
  KV_KEY_F6 = 64, KV_KEY_F7 = 65, KV_KEY_F8 = 66, KV_KEY_F9 = 67, KV_KEY_F10 = 68,
  KV_KEY_NUMLOCK = 69, KV_KEY_SCROLLLOCK = 70,
  KV_KEY_NUMPAD7 = 71, KV_KEY_NUMPAD8 = 72, KV_KEY_NUMPAD9 = 73, KV_KEY_NUMPAD_MINUS = 74,
  KV_KEY_NUMPAD4 = 75, KV_KEY_NUMPAD5 = 76, KV_KEY_NUMPAD6 = 77, KV_KEY_NUMPAD_PLUS = 78,
  KV_KEY_NUMPAD1 = 79, KV_KEY_NUMPAD2 = 80, KV_KEY_NUMPAD3 = 81, KV_KEY_NUMPAD0 = 82,
  KV_KEY_NUMPAD_DECIMAL = 83, KV_KEY_OEM_102 = 86, KV_KEY_F11 = 87, KV_KEY_F12 = 88,
  KV_KEY_F13 = 100, KV_KEY_F14 = 101, KV_KEY_F15 = 102,
  KV_KEY_KANA = 112, KV_KEY_ABNT_C1 = 115, KV_KEY_CONVERT = 121, KV_KEY_NOCONVERT = 123,
  KV_KEY_YEN = 125, KV_KEY_NUMPAD_EQUALS = 141,
  KV_KEY_PREVTRACK = 144, KV_KEY_NEXTTRACK = 153,
  KV_KEY_NUMPAD_ENTER = 156, KV_KEY_RCONTROL = 157,
  KV_KEY_MUTE = 160, KV_KEY_CALCULATOR = 161, KV_KEY_PLAYPAUSE = 162, KV_KEY_MEDIASTOP = 164,
  KV_KEY_VOLUMEDOWN = 174, KV_KEY_VOLUMEUP = 176, KV_KEY_WEBHOME = 178,
  KV_KEY_NUMPAD_COMMA = 179, KV_KEY_NUMPAD_DIVIDE = 181, KV_KEY_PRINTSCREEN = 183,
  KV_KEY_RALT = 184, KV_KEY_PAUSE = 197,
  KV_KEY_HOME = 199, KV_KEY_UP = 200, KV_KEY_PAGEUP = 201, KV_KEY_LEFT = 203,
  KV_KEY_RIGHT = 205, KV_KEY_END = 207, KV_KEY_DOWN = 208, KV_KEY_PAGEDOWN = 209,
  KV_KEY_INSERT = 210, KV_KEY_DELETE = 211,
  KV_KEY_LWIN = 219, KV_KEY_RWIN = 220, KV_KEY_APPS = 221, KV_KEY_POWER = 222,
  KV_KEY_SLEEP = 223, KV_KEY_WEBSEARCH = 229, KV_KEY_WEBFAVORITES = 230,
  KV_KEY_WEBREFRESH = 231, KV_KEY_WEBSTOP = 232, KV_KEY_WEBFORWARD = 233,
  KV_KEY_WEBBACK = 234, KV_KEY_MYCOMPUTER = 235, KV_KEY_MAIL = 236, KV_KEY_MEDIASELECT = 237
};

// ---- GUI --------------------------------------------------------------------
// A tree of named widgets (panels, buttons, static texts, edit fields, ...) drawn on
// layer 0 under that layer's sprites, loaded from a GUI file made with kvgui or built
// with gui_CreateWidget. Widgets are addressed by name; the first in tree order wins.
// Handlers run inside the frame's drawing; widgets they create, delete or attach
// change the tree when the GUI pass ends. Nothing here logs: failures are results.
// Widgets exist without GuiIni, but the GUI is drawn and raises events only after
// it (and only while the scene manager runs).

// The event slots of gui_RegEvent.
enum EVENT {
  EV_PRESS = 1,  // the left button goes down over the widget
  EV_ENTER = 2,  // the cursor comes over the widget
  EV_LEAVE = 3,  // the cursor leaves it
  EV_DRAG = 4,   // each frame the mouse moves while the widget is dragged
  EV_DRAW = 5,   // each frame the widget is drawn, before its picture
  EV_SPARE = 6,  // stored, never called
  EV_DROP = 7    // the left button is released after a drag
};

// The widget fields of the variable calls: 1–8 are numbers, 10–17 texts.
enum WidgetFild {
  FILD_X = 1, FILD_Y = 2,          // relative to the parent's position
  FILD_WIDTH = 3, FILD_HEIGHT = 4,
  FILD_VISIBLE = 5, FILD_MOVABLE = 6,  // 1 or 0
  FILD_IMAGE_COLOR = 7, FILD_TEXT_COLOR = 8,  // ARGB
  FILD_NAME = 10, FILD_PARENT = 11, FILD_TEXT = 12,
  FILD_IMAGE1 = 15, FILD_IMAGE2 = 16, FILD_IMAGE3 = 17  // normal, hover, pressed picture
};

// Loads a GUI file made with kvgui (null: none) in place of the widgets there were,
// and turns the GUI on. Register handlers after it: each call makes new widgets.
KIVREL_API void GuiIni(wchar_t* file);
// A widget of that kind (1 button, 2 panel, 3 image, 4 static text, 5 edit,
// 6 container, else plain) at screen position (x, y), as large as image1, under the
// parent (null or "0": top level); false for a null name or an unknown parent.
KIVREL_API bool gui_CreateWidget(int kind, wchar_t* name, wchar_t* parent, int x, int y,
                                 wchar_t* text, wchar_t* image1, wchar_t* image2,
                                 wchar_t* image3);
// Destroys the widget and everything below it; with destroy false a child widget
// moves to the top level instead (a top-level one is still destroyed).
KIVREL_API bool gui_DeleteWidget(wchar_t* name, bool destroy);
// Moves a widget into a container (kind 6), keeping its place on screen.
KIVREL_API bool gui_AttachWidget(wchar_t* container, wchar_t* widget);
// Sets a number field (FILD_X … FILD_TEXT_COLOR); a null name means the widget under
// the cursor.
KIVREL_API bool gui_SetDigitVariable(wchar_t* name, WidgetFild field, int value);
// A number field; 0 when there is no such widget or field.
KIVREL_API int gui_GetDigitVariable(wchar_t* name, WidgetFild field);
// Copies a text into a text field (FILD_NAME … FILD_IMAGE3), cut to the field's room.
KIVREL_API bool gui_SetCharVariable(wchar_t* name, WidgetFild field, wchar_t* text);
// The widget's own text of that field (null if none): the widget owns it, valid
// until the widget is destroyed.
KIVREL_API wchar_t* gui_GetCharVariable(wchar_t* name, WidgetFild field);
// Sets (or with null clears) the handler of one event of a widget.
KIVREL_API void gui_RegEvent(wchar_t* name, EVENT event, void (*handler)());

// ---- Resources --------------------------------------------------------------
// Images (.png .jpg .bmp .dds .tga) and sounds (.wav) are addressed by bare file
// name, found anywhere below the current folder and loaded on first use. An image
// that cannot be loaded draws as the "missing picture" and is reported in the log.
// Sounds a program embeds with kivrel_add_resources (type WAVE) are loaded by
// LoadRes(name, false) when no such file exists. Resources live until DeleteRes or
// the end of the run; the engine owns them.

// Starts the registry once (IniEngine does it without a folder); with a folder,
// loads every image and sound in that folder tree behind a loading dialog first.
KIVREL_API void ResourceIni(wchar_t* folder);
// Registers a resource now: search = true looks for the bare name below the current
// folder, search = false loads exactly the path and registers its file-name part.
KIVREL_API void LoadRes(wchar_t* name, bool search);
// Releases the image or sound of that registered name.
KIVREL_API void DeleteRes(wchar_t* name);

// ---- Sound ------------------------------------------------------------------
// Sounds are .wav files addressed by file name, like images. Every play gets a
// voice of its own; SoundPlayEx returns its id (0 = nothing played). A voice at
// (x, y) with x + y != 0 is positioned: with positional volume on, it plays at full
// volume up to the inner radius from the listener and falls silent at the outer one.
// Volumes are factors (1 = as recorded). Before SoundEngineIni (IniEngine calls it),
// or when it failed, plays return 0 and the other calls do nothing; an id no longer
// listed is ignored.

// Starts (or replaces) the sound engine: one sound starts at most startRate times a
// second (0: no limit); positional turns positional volume on.
KIVREL_API void SoundEngineIni(int startRate, bool positional);
// Plays a sound once.
KIVREL_API void SoundPlay(wchar_t* name, float volume, int x, int y, int innerRadius,
                          int outerRadius);
// Plays a sound and returns its voice id; with repeat it plays repeatCount times in
// all (0 or less: until stopped), `interval` seconds apart, each repeat with
// `chance` percent when chanceOn.
KIVREL_API unsigned long SoundPlayEx(wchar_t* name, float volume, int x, int y,
                                     int innerRadius, int outerRadius, bool repeat,
                                     int repeatCount, int interval, bool chanceOn,
                                     int chance);
// Stops one voice / every voice for good: its id is no longer listed.
KIVREL_API void SoundStop(unsigned long id);
KIVREL_API void SoundsStop();
// Pauses one voice / every voice, keeping its place.
KIVREL_API void SoundPause(unsigned long id);
KIVREL_API void SoundsPause();
// Resumes a paused voice / every voice.
KIVREL_API void SoundRestore(unsigned long id);
KIVREL_API void SoundsRestore();
// The volume of one voice.
KIVREL_API void SetSoundVolume(unsigned long id, float volume);
// The master volume of all sound.
KIVREL_API void SetSoundsVolume(float volume);
// Moves a positioned voice.
KIVREL_API void SetSoundPos(unsigned long id, int x, int y);
// The listener's position for positional volume (at first 1000, 1000).
KIVREL_API void SetSoundListener(int x, int y);
// Whether the voice is still listed (playing, paused or waiting for a repeat).
KIVREL_API bool GetSoundState(unsigned long id);

// ---- Network ----------------------------------------------------------------
// A TCP server or a TCP client over IPv4 (the first start decides which, for the
// whole process). Texts travel with their terminating zero, at most 1024 bytes per
// send, with no other framing: a receiver may get texts split or joined.
// The callbacks run on the network's own threads: data (socket, bytes followed by a
// zero byte, count 1..1024; the bytes live only during the call), connected and
// disconnected (socket). A peer's connected callback comes before any of its data;
// connected callbacks never overlap each other, nor do disconnected ones. A callback
// may call NetSend and CloseConnect; everything else of the engine (kvLog, drawing,
// sound) belongs to the main thread, so hand data over to it under a lock of your own.
// The network calls themselves may be made from any thread. While RunEngine runs, or
// a host calls Work, the network's "Error" message boxes wait for that thread's next
// pass and are shown there; the network thread goes on meanwhile.

// Sets the callbacks; any may be null, and NetIni may be called again at any time.
// Returns true.
KIVREL_API bool NetIni(void (*data)(int, char*, int), void (*connected)(int),
                       void (*disconnected)(int));
// Listens on the address ("0…" or null: every local address) and port; prints
// "Start server" once it listens. Failures show "Error" message boxes, after a line
// on standard error that names the address, the port and the system's reason.
KIVREL_API void CreateServer(wchar_t* address, int port);
// Connects to the dotted address and port on a thread of its own; prints
// "connect failed" when nothing answers. Its socket is the client socket.
KIVREL_API void CreateClient(wchar_t* address, int port);
// Sends the text and its zero to a peer (socket 0: the client socket). A text of
// more than 1023 characters is cut to 1023 in the caller's buffer first. A peer that
// takes nothing for about 5 seconds while a text waits for it is disconnected (for
// the client, its server is lost): a peer that stops reading holds a send no longer.
KIVREL_API void NetSend(int socket, char* text);
// Ends the connection; its disconnected callback follows from the network thread.
KIVREL_API void CloseConnect(int socket);

// ---- Texts as constants -------------------------------------------------------
// None of the calls above writes to the texts it is given (NetSend, which may cut
// its buffer, is not one of them), so each also takes const texts: string literals
// and const arrays, without a cast or a warning. These forward to the functions
// above; a null pointer or a wchar_t* still calls those directly.
template <typename = void>
inline void WindowIni(HINSTANCE instance, HINSTANCE prevInstance, int showCommand,
                      const wchar_t* title, int width, int height, bool autoResize,
                      bool fullScreen, int iconId, const wchar_t* cursorFile) {
  WindowIni(instance, prevInstance, showCommand, title, width, height, autoResize, fullScreen,
            iconId, const_cast<wchar_t*>(cursorFile));
}
template <typename = void>
inline void kvLog(const wchar_t* message) { kvLog(const_cast<wchar_t*>(message)); }
template <typename = void>
inline void DrawSprite(const wchar_t* image, int x, int y, int layer, float angle, float scale,
                       unsigned long colour) {
  DrawSprite(const_cast<wchar_t*>(image), x, y, layer, angle, scale, colour);
}
template <typename = void>
inline void DrawSpriteF(const wchar_t* image, int x, int y, int left, int top, int right,
                        int bottom, int layer, float angle, float scale, unsigned long colour) {
  DrawSpriteF(const_cast<wchar_t*>(image), x, y, left, top, right, bottom, layer, angle, scale,
              colour);
}
template <typename = void>
inline int CreateAnimation(const wchar_t* sheet, int frameCount, int speed, int framesPerRow,
                           int frameWidth, int frameHeight, int layer) {
  return CreateAnimation(const_cast<wchar_t*>(sheet), frameCount, speed, framesPerRow,
                         frameWidth, frameHeight, layer);
}
template <typename = void>
inline int CreateAnimationEx(const wchar_t* sheet, const int* sequences, int sequenceCount,
                             int speed, int framesPerRow, int frameWidth, int frameHeight,
                             int layer) {
  return CreateAnimationEx(const_cast<wchar_t*>(sheet), const_cast<int*>(sequences),
                           sequenceCount, speed, framesPerRow, frameWidth, frameHeight, layer);
}
template <typename = void>
inline void TextIni(const wchar_t* image, const wchar_t* metrics, int size) {
  TextIni(const_cast<wchar_t*>(image), const_cast<wchar_t*>(metrics), size);
}
template <typename = void>
inline void TextGen(const wchar_t* family, int size, bool bold, bool italic) {
  TextGen(const_cast<wchar_t*>(family), size, bold, italic);
}
template <typename = void>
inline void Print(const wchar_t* text, int x, int y, float scale, int layer,
                  unsigned long colour) {
  Print(const_cast<wchar_t*>(text), x, y, scale, layer, colour);
}
template <typename = void>
inline void GuiIni(const wchar_t* file) { GuiIni(const_cast<wchar_t*>(file)); }
template <typename = void>
inline bool gui_CreateWidget(int kind, const wchar_t* name, const wchar_t* parent, int x, int y,
                             const wchar_t* text, const wchar_t* image1, const wchar_t* image2,
                             const wchar_t* image3) {
  return gui_CreateWidget(kind, const_cast<wchar_t*>(name), const_cast<wchar_t*>(parent), x, y,
                          const_cast<wchar_t*>(text), const_cast<wchar_t*>(image1),
                          const_cast<wchar_t*>(image2), const_cast<wchar_t*>(image3));
}
template <typename = void>
inline bool gui_DeleteWidget(const wchar_t* name, bool destroy) {
  return gui_DeleteWidget(const_cast<wchar_t*>(name), destroy);
}
template <typename = void>
inline bool gui_AttachWidget(const wchar_t* container, const wchar_t* widget) {
  return gui_AttachWidget(const_cast<wchar_t*>(container), const_cast<wchar_t*>(widget));
}
template <typename = void>
inline bool gui_SetDigitVariable(const wchar_t* name, WidgetFild field, int value) {
  return gui_SetDigitVariable(const_cast<wchar_t*>(name), field, value);
}
template <typename = void>
inline int gui_GetDigitVariable(const wchar_t* name, WidgetFild field) {
  return gui_GetDigitVariable(const_cast<wchar_t*>(name), field);
}
template <typename = void>
inline bool gui_SetCharVariable(const wchar_t* name, WidgetFild field, const wchar_t* text) {
  return gui_SetCharVariable(const_cast<wchar_t*>(name), field, const_cast<wchar_t*>(text));
}
template <typename = void>
inline wchar_t* gui_GetCharVariable(const wchar_t* name, WidgetFild field) {
  return gui_GetCharVariable(const_cast<wchar_t*>(name), field);
}
template <typename = void>
inline void gui_RegEvent(const wchar_t* name, EVENT event, void (*handler)()) {
  gui_RegEvent(const_cast<wchar_t*>(name), event, handler);
}
template <typename = void>
inline void ResourceIni(const wchar_t* folder) { ResourceIni(const_cast<wchar_t*>(folder)); }
template <typename = void>
inline void LoadRes(const wchar_t* name, bool search) {
  LoadRes(const_cast<wchar_t*>(name), search);
}
template <typename = void>
inline void DeleteRes(const wchar_t* name) { DeleteRes(const_cast<wchar_t*>(name)); }
template <typename = void>
inline void SoundPlay(const wchar_t* name, float volume, int x, int y, int innerRadius,
                      int outerRadius) {
  SoundPlay(const_cast<wchar_t*>(name), volume, x, y, innerRadius, outerRadius);
}
template <typename = void>
inline unsigned long SoundPlayEx(const wchar_t* name, float volume, int x, int y,
                                 int innerRadius, int outerRadius, bool repeat, int repeatCount,
                                 int interval, bool chanceOn, int chance) {
  return SoundPlayEx(const_cast<wchar_t*>(name), volume, x, y, innerRadius, outerRadius, repeat,
                     repeatCount, interval, chanceOn, chance);
}
template <typename = void>
inline void CreateServer(const wchar_t* address, int port) {
  CreateServer(const_cast<wchar_t*>(address), port);
}
template <typename = void>
inline void CreateClient(const wchar_t* address, int port) {
  CreateClient(const_cast<wchar_t*>(address), port);
}
