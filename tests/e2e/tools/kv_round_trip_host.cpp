// A host program on a plain X window that counts what the engine asks the X server.
// It defines the X11 functions the engine uses itself (the library's calls bind to
// the program's definitions first) and counts the calls that come from the library
// (SDL's own calls, made from its library, are not the engine's questions). Every 30 ms
// a frame reads the keys and the cursor three times over, then calls Work, and prints,
// whenever it changes:
//   "keymap K focus F pointer P size S trips T A=<0|1> mouse X Y"
// K, F, P, S: the key-map, focus, cursor and window-size questions of that frame; T:
// the engine's round trips in it (these, XQueryTree and XSync).
// The host calls Resizing when its window changed size, and with each Work draws a
// white block in its window's bottom-right corner. While a file named "no-work"
// is in the working directory it stops calling Work and only reads. While one named
// "warp" is there, it moves the pointer itself before the reads of each of 50 frames,
// to (59, 11) last, and prints "stale pointer X Y" where the engine saw it elsewhere.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <kivrel.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Counts {
  int keymap = 0, focus = 0, pointer = 0, size = 0, trips = 0;
};
bool g_counting = false;
Counts g_counts;
::Window g_root = 0;

template <typename Function>
Function Real(const char* name) {
  static_assert(sizeof(Function) == sizeof(void*));
  void* symbol = dlsym(RTLD_NEXT, name);
  if (!symbol) {
    std::fprintf(stderr, "no %s in the X library\n", name);
    _exit(2);
  }
  Function function;
  __builtin_memcpy(&function, &symbol, sizeof function);
  return function;
}

// Whether the function that called ours lies in the engine's library.
bool FromEngine(void* caller) {
  Dl_info info;
  const bool engine = g_counting && dladdr(caller, &info) && info.dli_fname &&
                      std::strstr(info.dli_fname, "libkivrel") != nullptr;
  if (engine) ++g_counts.trips;
  return engine;
}

}  // namespace

extern "C" {

int XQueryKeymap(Display* display, char keys[32]) {
  static const auto real = Real<int (*)(Display*, char*)>("XQueryKeymap");
  if (FromEngine(__builtin_return_address(0))) ++g_counts.keymap;
  return real(display, keys);
}

int XGetInputFocus(Display* display, ::Window* focus, int* revert) {
  static const auto real = Real<int (*)(Display*, ::Window*, int*)>("XGetInputFocus");
  if (FromEngine(__builtin_return_address(0))) ++g_counts.focus;
  return real(display, focus, revert);
}

Bool XQueryPointer(Display* display, ::Window window, ::Window* root, ::Window* child, int* rootX,
                   int* rootY, int* x, int* y, unsigned int* mask) {
  static const auto real = Real<Bool (*)(Display*, ::Window, ::Window*, ::Window*, int*, int*, int*,
                                         int*, unsigned int*)>("XQueryPointer");
  // Asked of the root window, it finds the focus under a pointer-following keyboard.
  if (FromEngine(__builtin_return_address(0)) && window != g_root) ++g_counts.pointer;
  return real(display, window, root, child, rootX, rootY, x, y, mask);
}

Status XGetWindowAttributes(Display* display, ::Window window, XWindowAttributes* attributes) {
  static const auto real =
      Real<Status (*)(Display*, ::Window, XWindowAttributes*)>("XGetWindowAttributes");
  if (FromEngine(__builtin_return_address(0))) ++g_counts.size;
  return real(display, window, attributes);
}

Status XQueryTree(Display* display, ::Window window, ::Window* root, ::Window* parent,
                  ::Window** children, unsigned int* count) {
  static const auto real =
      Real<Status (*)(Display*, ::Window, ::Window*, ::Window*, ::Window**, unsigned int*)>(
          "XQueryTree");
  FromEngine(__builtin_return_address(0));
  return real(display, window, root, parent, children, count);
}

int XSync(Display* display, Bool discard) {
  static const auto real = Real<int (*)(Display*, Bool)>("XSync");
  FromEngine(__builtin_return_address(0));
  return real(display, discard);
}

}  // extern "C"

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  g_root = DefaultRootWindow(display);
  const ::Window window = XCreateSimpleWindow(display, g_root, 100, 50, 320, 240, 0, 0, 0xffffff);
  XStoreName(display, window, "kv round trips");
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  for (XEvent event; XNextEvent(display, &event), event.type != MapNotify;) {
  }
  GraphicsIni(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)), false, 0xFF0000FF);
  SceneManagerIni(1);
  InputIni();

  std::string last;
  int width = 320, height = 240;
  int warps = 0;
  bool worked = false;  // the frame before called Work
  for (;;) {
    bool resized = false;
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == ConfigureNotify &&
          (event.xconfigure.width != width || event.xconfigure.height != height)) {
        width = event.xconfigure.width;
        height = event.xconfigure.height;
        resized = true;
      }
    }
    struct stat status;
    const bool work = stat("no-work", &status) != 0;
    // A frame begins at Work: only then must the engine see the pointer anew.
    const bool warp = worked && warps < 50 && stat("warp", &status) == 0;
    const int warpX = 10 + warps % 50, warpY = 10 + warps % 3;
    if (warp) {
      ++warps;
      XWarpPointer(display, None, window, 0, 0, 0, 0, warpX, warpY);
      XSync(display, False);
    }
    g_counts = Counts{};
    g_counting = true;
    if (resized) Resizing();
    bool a = false;
    int x = 0, y = 0;
    for (int i = 0; i < 3; ++i) {
      a = KeyCheck(KV_KEY_A);
      KeysCheck();
      x = GetMouseX();
      y = GetMouseY();
      GetWorldX();
    }
    if (work) {
      DrawLine(width - 20, height - 10, width - 4, height - 10, 12.0f, 0, 0xFFFFFFFF);
      Work();
    }
    worked = work;
    g_counting = false;
    if (warp && (x != warpX || y != warpY)) {
      std::printf("stale pointer %d %d\n", x, y);
      std::fflush(stdout);
    }
    char line[128];
    std::snprintf(line, sizeof line,
                  "keymap %d focus %d pointer %d size %d trips %d A=%d mouse %d %d",
                  g_counts.keymap, g_counts.focus, g_counts.pointer, g_counts.size, g_counts.trips,
                  a ? 1 : 0, x, y);
    if (line != last) {
      last = line;
      std::printf("%s\n", line);
      std::fflush(stdout);
    }
    usleep(30000);
  }
}
