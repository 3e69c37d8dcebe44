// The public calls on extreme arguments. Each input is a sequence of calls: sprites,
// fragments, animations, lines, text and numbers, the viewport, the overlay, the
// scene's and the font's start-up, sounds, widgets and input queries, with ints and
// floats at and beyond the ends of their ranges (INT_MIN, 2^27, 1e30, NaN, ...), and
// frames rendered between them. The engine runs headless, started once as a program
// starts it; every input begins from the same scene, font, viewport and GUI.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/log.h"
#include "frame/engine_window.h"
#include "frame/render_pass.h"
#include "graphics/scene.h"
#include "kivrel.h"
#include "platform/test_seams.h"
#include "resource_files.h"
#include "text/font.h"
#include "wav_bytes.h"

namespace {

namespace fs = std::filesystem;

// Turns a byte string into a run of engine calls. LLVMFuzzerInitialize runs once: it moves the
// process into its own folder, writes the small files the calls name and starts the engine on
// SDL's offscreen, dummy and software drivers. LLVMFuzzerTestOneInput then puts the shared engine
// state back to its base, and Call takes one byte as the call number and pulls the arguments from
// the same Reader until the bytes run out. Calls 14 and 15 restart the scene or the font and raise
// a flag, so that the next input rebuilds only what was changed.
constexpr int kInts[] = {0,           1,           -1,          2,
                         5,           16,          64,          255,
                         256,         1000,        4096,        4097,
                         16384,       16385,       46341,       65536,
                         1 << 27,     (1 << 27) + 1, 10000000,  1 << 30,
                         -(1 << 30),  -1000,       800,         600,
                         INT_MAX,     INT_MAX - 1, INT_MIN,     INT_MIN + 1};
// Position counts as well as value: the extreme API seeds pick entries by index, so bytes 11, 15
// and 19 give NaN, FLT_MAX and 2^31 here. Inserting an entry before them changes what those seeds
// hold.
const float kFloats[] = {0.0f,
                         -0.0f,
                         1.0f,
                         -1.0f,
                         0.5f,
                         2.0f,
                         90.0f,
                         1000.0f,
                         -1000.0f,
                         1e30f,
                         -1e30f,
                         std::numeric_limits<float>::quiet_NaN(),
                         -std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         FLT_MAX,
                         -FLT_MAX,
                         FLT_MIN,
                         std::numeric_limits<float>::denorm_min(),
                         2147483648.0f,
                         -2147483648.0f,
                         16777217.0f};
const double kDoubles[] = {0.0,
                           -0.5,
                           3.14159,
                           0.99999999,
                           1e45,
                           -1e45,
                           1e308,
                           DBL_MAX,
                           -DBL_MAX,
                           DBL_MIN,
                           std::numeric_limits<double>::denorm_min(),
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           9007199254740993.0};
// Picture() divides by a literal 5, so the length of this table and that number must change
// together.
const wchar_t* const kPictures[] = {L"s.bmp", L"f.tga", L"none.png", L"", nullptr};
const wchar_t* const kNames[] = {L"a", L"b", L"c", L"0", nullptr};

// The text table: plain, wide and narrow glyphs, codes outside the sheet, and a
// text longer than a request keeps.
const std::wstring& Text(unsigned index) {
  static const std::wstring texts[] = {L"AB W", L"\xFF\x100 \x44F\x451", L"", L" ",
                                       std::wstring(300, L'W')};
  return texts[index % (sizeof texts / sizeof texts[0])];
}

// Arguments read from the input; past its end every read is 0.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool More() const { return p_ < end_; }
  uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
  uint32_t Raw32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }
  // Mostly the table's extremes; now and then any bit pattern.
  int Int() {
    const uint8_t b = Byte();
    if (b >= 0xE0) return static_cast<int>(Raw32());
    // Bytes below 0xE0 number 224, and 224 / 28 entries is 8, so each value has the same chance.
    // Byte 39 gives 39 % 28 = 11, the entry 4097.
    return kInts[b % (sizeof kInts / sizeof kInts[0])];
  }
  float Float() {
    const uint8_t b = Byte();
    if (b >= 0xE0) {
      const uint32_t bits = Raw32();
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
    return kFloats[b % (sizeof kFloats / sizeof kFloats[0])];
  }
  double Double() {
    const uint8_t b = Byte();
    if (b >= 0xE0) {
      const uint64_t bits = Raw32() | static_cast<uint64_t>(Raw32()) << 32;
      double d;
      std::memcpy(&d, &bits, sizeof d);
      return d;
    }
    return kDoubles[b % (sizeof kDoubles / sizeof kDoubles[0])];
  }
  unsigned long Colour() { return Raw32(); }
  bool Bool() { return Byte() & 1; }
  wchar_t* Picture() { return const_cast<wchar_t*>(kPictures[Byte() % 5]); }
  wchar_t* Name() { return const_cast<wchar_t*>(kNames[Byte() % 5]); }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// The process's own folder with the files the calls name; removed at exit.
fs::path g_folder;

// Runs through atexit. The working folder is moved away first, so the process is not standing in
// the folder it deletes, and the error_code overloads keep a filesystem error from throwing out of
// an exit handler, which would end in std::terminate.
void RemoveFolder() {
  std::error_code error;
  fs::current_path(fs::temp_directory_path(), error);
  fs::remove_all(g_folder, error);
}

void WriteFixtures() {
  std::vector<uint32_t> sprite(64, 0xFF20C040);
  restest::WriteFile("s.bmp", restest::MakeBmp(8, 8, sprite));
  // A 256-pixel sheet: it holds cells of up to 16; larger sizes take the refusal.
  std::vector<uint32_t> sheet(256 * 256);
  for (size_t i = 0; i < sheet.size(); ++i) sheet[i] = (i * 7) % 3 ? 0xFFFFFFFF : 0;
  restest::WriteFile("f.tga", restest::MakeTga(256, 256, sheet));
  restest::Bytes metrics;
  // 37 is odd, so the 256 products modulo 256 are all different and each width from 0 to 255
  // occurs once; glyph 7 gets 259 & 0xFF = 3.
  for (int g = 0; g < 256; ++g) restest::Put16(metrics, static_cast<uint32_t>(g * 37) & 0xFF);
  restest::WriteFile("f.dat", metrics);
  std::vector<int16_t> tone(441);
  // A ramp from -15000 at i = 0 to 14400 at i = 49, then again from the start. The sum is done in
  // size_t and wraps below zero; the cast to int16_t brings back the negative value.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>((i % 50) * 600 - 15000);
  soundtest::WriteFile("t.wav", soundtest::PcmWave(1, 44100, tone));
}

constexpr int kBaseLayers = 5;
constexpr int kBaseCell = 4;
bool g_sceneChanged = false;
bool g_fontChanged = false;

void StartScene(int layers) {
  kv::g_scene.initialised = false;
  SceneManagerIni(layers);
}

// Replaces the font as a whole. The texture goes first, because resetting g_font drops the pointer
// to it. While g_font.initialised is false after a refused size, Print and PrintDigit queue
// nothing.
void StartFont(int size) {
  if (kv::g_font.sheet) kv::platform::DestroyTexture(kv::g_font.sheet);
  kv::g_font = kv::FontState{};
  TextIni(const_cast<wchar_t*>(L"f.tga"), const_cast<wchar_t*>(L"f.dat"), size);
}

// The window rule on any ints: the window is as wide as asked or as the screen, never
// a wrapped-around size.
void CheckWindowRect(int width, int height, int screenWidth, int screenHeight) {
  const kv::Rect r = kv::EngineWindowRect(width, height, screenWidth, screenHeight);
  // Placed after the call, so EngineWindowRect still runs on these screens; only the width check
  // is skipped for them.
  if (screenWidth < 0 || screenHeight < 30) return;
  const long long w = static_cast<long long>(r.right) - r.left;
  // The expected width is the smaller of the two: 800 asked on a 600 wide screen must give 600,
  // and -1000 asked must give -1000.
  if (w != (screenWidth > width ? width : screenWidth)) __builtin_trap();
}

// Runs one call. The number is taken modulo 24, so byte 25 means call 1; the cases must stay
// numbered 0 to 23, and make_seeds counts to the same 24. At least one byte is used up, which is
// what ends the loop in LLVMFuzzerTestOneInput.
void Call(Reader& in) {
  switch (in.Byte() % 24) {
    case 0: {
      wchar_t* name = in.Picture();
      const int x = in.Int(), y = in.Int(), layer = in.Int();
      const float angle = in.Float(), scale = in.Float();
      DrawSprite(name, x, y, layer, angle, scale, in.Colour());
      break;
    }
    case 1: {
      wchar_t* name = in.Picture();
      const int x = in.Int(), y = in.Int(), l = in.Int(), t = in.Int(), r = in.Int(),
                b = in.Int(), layer = in.Int();
      const float angle = in.Float(), scale = in.Float();
      DrawSpriteF(name, x, y, l, t, r, b, layer, angle, scale, in.Colour());
      break;
    }
    case 2: {
      wchar_t* sheet = in.Picture();
      const int count = in.Int(), speed = in.Int(), perRow = in.Int(), w = in.Int(),
                h = in.Int();
      CreateAnimation(sheet, count, speed, perRow, w, h, in.Int());
      break;
    }
    case 3: {
      wchar_t* sheet = in.Picture();
      // Three ints for each sequence and at most three sequences, as count is Byte() % 4: 3 * 3 =
      // 9.
      int sequences[9];
      const int count = in.Byte() % 4;
      for (int i = 0; i < 3 * count; ++i) sequences[i] = in.Int();
      const int speed = in.Int(), perRow = in.Int(), w = in.Int(), h = in.Int();
      CreateAnimationEx(sheet, count ? sequences : nullptr, count, speed, perRow, w, h, in.Int());
      break;
    }
    case 4: {
      // One bit chooses between an unrestricted int and a number from 0 to 7, small enough to meet
      // animations made earlier in the same input.
      const int number = in.Bool() ? in.Int() : in.Byte() % 8;
      const int x = in.Int(), y = in.Int(), layer = in.Int();
      const float angle = in.Float(), scale = in.Float();
      DrawSpriteA(number, x, y, layer, angle, scale, in.Colour());
      break;
    }
    case 5: {
      const uint8_t which = in.Byte() % 3;
      const int number = in.Bool() ? in.Int() : in.Byte() % 8;
      if (which == 0) SetAnimation(number, in.Int());
      if (which == 1) ResetAnimation(number);
      if (which == 2) SetAnimationSpeed(number, in.Int());
      break;
    }
    case 6: {
      const int x1 = in.Int(), y1 = in.Int(), x2 = in.Int(), y2 = in.Int();
      const float width = in.Float();
      DrawLine(x1, y1, x2, y2, width, in.Int(), in.Colour());
      break;
    }
    case 7: {
      // A copy, because Print takes a mutable pointer. It may die at the end of the case: Append
      // copies the characters into the queue.
      std::wstring text = Text(in.Byte());
      const int x = in.Int(), y = in.Int();
      const float scale = in.Float();
      Print(text.data(), x, y, scale, in.Int(), in.Colour());
      break;
    }
    case 8: {
      const double value = in.Double();
      const int digits = in.Int(), x = in.Int(), y = in.Int();
      const float scale = in.Float();
      PrintDigit(value, digits, x, y, scale, in.Int(), in.Colour());
      break;
    }
    case 9: {
      const int x = in.Int();
      SetViewport(x, in.Int());
      break;
    }
    case 10: {
      const bool rate = in.Bool();
      const int stats = in.Int();
      DevelopHelp(rate, stats, in.Int());
      break;
    }
    case 11:
    case 12:
      Work();
      break;
    case 13:
      Resizing();
      break;
    case 14:
      StartScene(in.Int());
      g_sceneChanged = true;
      break;
    case 15:
      StartFont(in.Int());
      g_fontChanged = true;
      break;
    case 16: {
      const int w = in.Int(), h = in.Int(), sw = in.Int();
      CheckWindowRect(w, h, sw, in.Int());
      break;
    }
    case 17: {
      const float volume = in.Float();
      const int x = in.Int(), y = in.Int(), inner = in.Int(), outer = in.Int();
      if (in.Bool()) {
        SoundPlay(const_cast<wchar_t*>(L"t.wav"), volume, x, y, inner, outer);
      } else {
        const bool repeat = in.Bool();
        const int times = in.Int(), interval = in.Int();
        const bool chance = in.Bool();
        SoundPlayEx(const_cast<wchar_t*>(L"t.wav"), volume, x, y, inner, outer, repeat, times,
                    interval, chance, in.Int());
      }
      break;
    }
    case 18: {
      const int x = in.Int(), y = in.Int();
      SetSoundListener(x, y);
      SetSoundPos(in.Raw32() % 4, x, y);
      SetSoundVolume(in.Raw32() % 4, in.Float());
      SetSoundsVolume(in.Float());
      break;
    }
    case 19: {
      const int kind = in.Byte() % 12;
      wchar_t* name = in.Name();
      // Drawn from the same five names as the widget, so a widget can be given itself, a name not
      // yet made or null as its parent.
      wchar_t* parent = in.Name();
      const int x = in.Int(), y = in.Int();
      std::wstring text = Text(in.Byte());
      gui_CreateWidget(kind, name, parent, x, y, text.data(), in.Picture(), in.Picture(),
                       in.Picture());
      break;
    }
    case 20: {
      wchar_t* name = in.Name();
      const auto field = static_cast<WidgetFild>(in.Byte() % 19);
      gui_SetDigitVariable(name, field, in.Int());
      break;
    }
    case 21: {
      wchar_t* name = in.Name();
      const auto field = static_cast<WidgetFild>(in.Byte() % 19);
      std::wstring text = Text(in.Byte());
      gui_SetCharVariable(name, field, text.data());
      (void)gui_GetDigitVariable(name, field);
      (void)gui_GetCharVariable(name, field);
      break;
    }
    case 22: {
      wchar_t* name = in.Name();
      gui_AttachWidget(name, in.Name());
      gui_DeleteWidget(in.Name(), in.Bool());
      break;
    }
    case 23:
      (void)KeyCheck(in.Int());
      (void)GetWorldX();
      (void)GetWorldY();
      break;
  }
}

// The engine finds files below the current folder, so the fuzzer works in a folder of
// its own. The corpus, input and artifact paths of its command line are meant from the
// folder it was started in: they are made absolute before libFuzzer reads them.
void MakePathsAbsolute(int* argc, char*** argv) {
  // Static, because libFuzzer goes on using argv after this function returns.
  static std::vector<std::string> strings;
  static std::vector<char*> pointers;
  const char* const pathFlags[] = {"-artifact_prefix=", "-exact_artifact_path=", "-dict=",
                                   "-merge_control_file="};
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    // Arguments without a dash are corpus folders or input files; started in /w, "corpus" becomes
    // /w/corpus. The program name at index 0 stays.
    if (i > 0 && !arg.empty() && arg[0] != '-') arg = fs::absolute(arg).string();
    for (const char* flag : pathFlags) {
      const size_t n = std::strlen(flag);
      if (i > 0 && arg.compare(0, n, flag) == 0 && arg.size() > n && arg[n] != '/')
        arg = flag + fs::absolute(arg.substr(n)).string();
    }
    strings.push_back(arg);
  }
  // Taken in a second pass, once strings has stopped growing: push_back may move the elements, and
  // a short string keeps its characters inside the object, so an earlier pointer would dangle.
  for (std::string& arg : strings) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  *argv = pointers.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Must come before current_path below, or relative paths would be resolved in the new folder.
  MakePathsAbsolute(argc, argv);
  // Set before IniEngine, as SDL reads these when it starts; the 1 overrides values already in the
  // environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  // The process id keeps fuzzers running side by side out of each other's folder.
  g_folder = fs::temp_directory_path() / ("kivrel_api_fuzz_" + std::to_string(getpid()));
  fs::create_directories(g_folder);
  fs::current_path(g_folder);
  // g_folder was constructed before main, so its destructor runs after this handler and the path
  // is still there to use.
  std::atexit(RemoveFolder);
  WriteFixtures();
  // Hierarchy errors must not wait for a click.
  kv::platform::seams::CaptureMessageBoxes(true);
  kv::TruncateLog();
  IniEngine(nullptr, nullptr, 0, L"api", 320, 240, false, 0xFF000000);
  SoundEngineIni(10, true);  // positional volume
  StartFont(kBaseCell);
  if (!kv::g_scene.initialised || !kv::g_font.initialised) __builtin_trap();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::TruncateLog();  // a line or two per input would fill the disk in a long run
  if (g_sceneChanged) StartScene(kBaseLayers);
  if (g_fontChanged) StartFont(kBaseCell);
  g_sceneChanged = g_fontChanged = false;
  // Animations would otherwise outlive the input, and a crash could then depend on the inputs
  // before it.
  kv::g_scene.animations.clear();
  SetViewport(0, 0);
  GuiIni(nullptr);
  Reader in(data, size);
  while (in.More()) Call(in);
  // A closing frame, so requests still queued at the end of the input are drawn too.
  Work();
  // Whatever that frame did not draw must not reach the next input.
  kv::DropQueuedRequests();
  SoundsStop();
  return 0;
}
