/*
 * Puts up a borderless progress window through SDL's software renderer and writes its text with
 * FreeType. Opening builds the window, renderer, textures and typeface in that order, then paints
 * once; each counter change stores the value and repaints the whole window. The text is blended
 * into a pixel buffer in memory, uploaded as a texture and placed under the picture. A missing
 * typeface or picture leaves a plainer dialog, while a missing window, renderer or text texture
 * makes the opening fail. Opening, counter changes and closing are also recorded in one shared
 * state that the seams functions read and steer.
 */
#include "platform/loading_dialog.h"

#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "base/utf8.h"
#include "platform/failed_call.h"
#include "platform/font_face_lookup.h"

#include "base/global_order.h"

namespace kv::platform {

namespace {

// A drawing call that failed leaves the dialog less complete, not the load stopped.
void Checked(int result, const char* call) {
  if (result != 0) LogFailedSdlCall("Loading dialog", call);
}

constexpr int kTextRowHeight = 26;
constexpr int kFontPixels = 14;
// Present clears the window to this same grey through separate byte values, so a change here has
// to be made there too.
constexpr uint32_t kBackground = 0xFFF0F0F0u;  // the usual dialog grey
constexpr uint32_t kTextColour = 0xFF000000u;

// One instance serves every dialog: the event record, the switch that forces opening to fail, and
// the last frame kept while keepFrames is on.
struct DialogSeams {
  std::vector<seams::LoadingDialogEvent> events;
  bool fail = false;
  bool keepFrames = false;
  std::vector<uint32_t> frame;
  int frameWidth = 0, frameHeight = 0;
};

KV_STATE DialogSeams g_dialogSeams;

// The text goes without a typeface rather than the dialog without its picture; the
// reason is told once.
void LogNoTypeface(const std::string& why) {
  LogOnce("Loading dialog\ntypeface",
          L"Loading dialog: no typeface for the text: " + FromUtf8(why));
}

// The dialog's typeface: the system's plain sans-serif face. `source` keeps the bytes
// of a face handed over in memory for as long as the face lives.
FT_Face OpenDialogFace(FT_Library library, FaceSource& source) {
  FoundFace found;
  std::string problem;
  if (!FindDialogFace(found, problem)) {
    LogNoTypeface(problem);
    return nullptr;
  }
  // The move comes before the arguments are filled in because they point into the caller's
  // `source`, not into `found`, which dies on return.
  source = std::move(found.source);
  FT_Open_Args args{};
  if (!source.bytes.empty()) {
    // FreeType takes the size as a signed FT_Long, which is 32 bits wide on Windows, so a larger
    // buffer is refused before the cast below could change its value.
    if (source.bytes.size() > static_cast<size_t>(std::numeric_limits<FT_Long>::max())) {
      LogNoTypeface("no font face in " + source.origin);
      return nullptr;
    }
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = source.bytes.data();
    args.memory_size = static_cast<FT_Long>(source.bytes.size());
  } else {
    args.flags = FT_OPEN_PATHNAME;
    args.pathname = source.file.data();
  }
  FT_Face face = nullptr;
  if (const FT_Error failed = FT_Open_Face(library, &args, source.index, &face)) {
    LogNoTypeface("no font face in " + source.origin + " (FreeType error " +
                  std::to_string(failed) + ")");
    return nullptr;
  }
  // A width of 0 tells FreeType to use the height for both directions.
  if (const FT_Error failed = FT_Set_Pixel_Sizes(face, 0, kFontPixels)) {
    // The caller only ever sees a usable face or null, so a face that cannot be sized is released
    // here.
    FT_Done_Face(face);
    LogNoTypeface(source.origin + " cannot be set to " + std::to_string(kFontPixels) +
                  " pixels (FreeType error " + std::to_string(failed) + ")");
    return nullptr;
  }
  return face;
}

}  // namespace

struct LoadingDialog {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* picture = nullptr;
  SDL_Texture* textRow = nullptr;
  // The window is `width` across, which may exceed pictureWidth; both picture sizes are 0 when
  // there is no picture.
  int width = 0, pictureWidth = 0, pictureHeight = 0;
  std::wstring label;
  unsigned counter = 0;
  FT_Library fonts = nullptr;
  FT_Face face = nullptr;
  FaceSource faceSource;  // outlives `face`: Destroy frees the face first
  // The text line's pixels in memory, width x kTextRowHeight in ARGB, redrawn in full and then
  // copied to `textRow`.
  std::vector<uint32_t> row;
};

namespace {

// Sums the advances in whole pixels. FreeType gives them in 1/64 pixel, so an advance of 512
// counts as 8. A character that fails to load adds nothing, just as DrawText skips it without
// moving on, which keeps measured and drawn widths in step.
int TextWidth(FT_Face face, const std::wstring& text) {
  int width = 0;
  for (wchar_t c : text)
    if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT) == 0)
      width += static_cast<int>(face->glyph->advance.x >> 6);
  return width;
}

// Blends each glyph into `d.row` and moves x on by its advance. `baseline` is a row within the
// text line, counted from its top.
void DrawText(LoadingDialog& d, const std::wstring& text, int x, int baseline) {
  const uint32_t r = (kTextColour >> 16) & 0xFF, g = (kTextColour >> 8) & 0xFF,
                 b = kTextColour & 0xFF;
  for (wchar_t c : text) {
    if (FT_Load_Char(d.face, static_cast<FT_ULong>(c), FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot glyph = d.face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    // A bitmap font's glyph may have a size and no pixels.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer) {
      for (unsigned gy = 0; gy < bitmap.rows; ++gy)
        for (unsigned gx = 0; gx < bitmap.width; ++gx) {
          const int px = x + glyph->bitmap_left + static_cast<int>(gx);
          // bitmap_top counts upwards from the baseline while rows count downwards: with baseline
          // 18 and bitmap_top 10 the glyph's first row lands on row 8.
          const int py = baseline - glyph->bitmap_top + static_cast<int>(gy);
          // Text that is too long, or a glyph reaching past the line, is cut off here; without the
          // test the write would leave `d.row`.
          if (px < 0 || py < 0 || px >= d.width || py >= kTextRowHeight) continue;
          const uint32_t cover = bitmap.buffer[gy * static_cast<unsigned>(bitmap.pitch) + gx];
          uint32_t& dst = d.row[static_cast<size_t>(py) * static_cast<size_t>(d.width) +
                                static_cast<size_t>(px)];
          // Weighted mean by coverage, with 127 added to round to nearest: 0 keeps the old value
          // and 255 gives the text colour. Grey 240 under black at cover 128 becomes (240 * 127 +
          // 127) / 255 = 120.
          auto mix = [cover](uint32_t from, uint32_t to) {
            return (from * (255 - cover) + to * cover + 127) / 255;
          };
          dst = 0xFF000000u | mix((dst >> 16) & 0xFF, r) << 16 | mix((dst >> 8) & 0xFF, g) << 8 |
                mix(dst & 0xFF, b);
        }
    }
    x += static_cast<int>(glyph->advance.x >> 6);
  }
}

// The text line: the label, the counter right-aligned in room for "100", then "%",
// centred as a whole.
void RenderTextRow(LoadingDialog& d) {
  std::fill(d.row.begin(), d.row.end(), kBackground);
  if (d.face) {
    const std::wstring counter = std::to_wstring(d.counter);
    // The space is measured with the label but not drawn; the gap appears because the counter is
    // placed after this width.
    const int labelWidth = TextWidth(d.face, d.label + L" ");
    const int counterRoom = TextWidth(d.face, L"100");
    const int percentWidth = TextWidth(d.face, L" %");
    const int total = labelWidth + counterRoom + percentWidth;
    // A line wider than the window starts at the left edge and loses its right end.
    const int x = std::max(0, (d.width - total) / 2);
    // (26 + 14) / 2 - 2 = 18, which leaves 8 rows below the baseline for descenders.
    const int baseline = (kTextRowHeight + kFontPixels) / 2 - 2;
    DrawText(d, d.label, x, baseline);
    // Stepping back by the counter's own width keeps its right edge fixed, so the label and the
    // percent sign stay put as 7 grows to 42 and then 100.
    DrawText(d, counter, x + labelWidth + counterRoom - TextWidth(d.face, counter), baseline);
    DrawText(d, L" %", x + labelWidth + counterRoom, baseline);
  }
  Checked(SDL_UpdateTexture(d.textRow, nullptr, d.row.data(), d.width * 4), "SDL_UpdateTexture");
}

// Repaints everything from the dialog's current state, so callers change the state first and then
// call this.
void Present(LoadingDialog& d) {
  RenderTextRow(d);
  Checked(SDL_SetRenderDrawColor(d.renderer, 0xF0, 0xF0, 0xF0, 0xFF), "SDL_SetRenderDrawColor");
  Checked(SDL_RenderClear(d.renderer), "SDL_RenderClear");
  // At its own size, centred when the line needs more room than the picture.
  SDL_Rect pictureRect{(d.width - d.pictureWidth) / 2, 0, d.pictureWidth, d.pictureHeight};
  if (d.picture)
    Checked(SDL_RenderCopy(d.renderer, d.picture, nullptr, &pictureRect), "SDL_RenderCopy");
  SDL_Rect rowRect{0, d.pictureHeight, d.width, kTextRowHeight};
  Checked(SDL_RenderCopy(d.renderer, d.textRow, nullptr, &rowRect), "SDL_RenderCopy");
  // Read before SDL_RenderPresent, because the back buffer's contents are not guaranteed after it.
  if (g_dialogSeams.keepFrames) {
    const int h = d.pictureHeight + kTextRowHeight;
    g_dialogSeams.frame.assign(static_cast<size_t>(d.width) * static_cast<size_t>(h), 0);
    if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                             g_dialogSeams.frame.data(), d.width * 4) == 0) {
      g_dialogSeams.frameWidth = d.width;
      g_dialogSeams.frameHeight = h;
    }
  }
  SDL_RenderPresent(d.renderer);
  // Lets the window system see the window; the events wait in the queue for the
  // engine's own message loop.
  SDL_PumpEvents();
}

// Accepts a half-built dialog, since each handle is tested. The order matters: the face goes
// before its library, textures before their renderer, the renderer before the window, and the font
// bytes last, with the struct itself.
void Destroy(LoadingDialog* d) {
  if (d->face) FT_Done_Face(d->face);
  if (d->fonts) FT_Done_FreeType(d->fonts);
  if (d->picture) SDL_DestroyTexture(d->picture);
  if (d->textRow) SDL_DestroyTexture(d->textRow);
  if (d->renderer) SDL_DestroyRenderer(d->renderer);
  if (d->window) SDL_DestroyWindow(d->window);
  delete d;
}

}  // namespace

LoadingDialog* OpenLoadingDialog(const uint32_t* pictureArgb, int pictureWidth,
                                 int pictureHeight, const std::wstring& label) {
  // The forced failure is tested first, so StartVideo is not even called then.
  if (g_dialogSeams.fail || !StartVideo()) return nullptr;
  // An absent or empty picture becomes 0 x 0, which keeps negative sizes out of the arithmetic
  // below and gives a 200 x 26 window with the text line alone.
  if (!pictureArgb || pictureWidth <= 0 || pictureHeight <= 0) pictureWidth = pictureHeight = 0;
  auto* d = new LoadingDialog;
  // A 120-pixel picture still gets a 200-pixel window, and Present then draws it from x = 40.
  d->width = std::max(pictureWidth, 200);
  d->pictureWidth = pictureWidth;
  d->pictureHeight = pictureHeight;
  d->label = label;
  const int height = pictureHeight + kTextRowHeight;
  const std::string title = ToUtf8(label);
  d->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               d->width, height,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_SHOWN);
  if (!d->window) LogFailedSdlCall("Loading dialog", "SDL_CreateWindow");
  // A software renderer of its own: the engine's device (and its GL context, if
  // any) stays untouched.
  if (d->window) d->renderer = SDL_CreateRenderer(d->window, -1, SDL_RENDERER_SOFTWARE);
  if (d->window && !d->renderer) LogFailedSdlCall("Loading dialog", "SDL_CreateRenderer");
  if (d->renderer) {
    d->textRow = SDL_CreateTexture(d->renderer, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STATIC, d->width, kTextRowHeight);
    if (!d->textRow) LogFailedSdlCall("Loading dialog", "SDL_CreateTexture");
    if (pictureWidth > 0) {
      d->picture = SDL_CreateTexture(d->renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STATIC, pictureWidth, pictureHeight);
      if (!d->picture)
        LogFailedSdlCall("Loading dialog", "SDL_CreateTexture");
      else
        Checked(SDL_UpdateTexture(d->picture, nullptr, pictureArgb, pictureWidth * 4),
                "SDL_UpdateTexture");
    }
  }
  // One test covers three failures: the texture is only tried with a renderer, and the renderer
  // only with a window.
  if (!d->textRow) {
    Destroy(d);
    return nullptr;
  }
  d->row.assign(static_cast<size_t>(d->width) * kTextRowHeight, kBackground);
  if (const FT_Error failed = FT_Init_FreeType(&d->fonts)) {
    // Destroy must not hand FreeType a library that never started.
    d->fonts = nullptr;
    LogNoTypeface("FreeType could not be started (error " + std::to_string(failed) + ")");
  } else {
    d->face = OpenDialogFace(d->fonts, d->faceSource);
  }
  SDL_RaiseWindow(d->window);

  seams::LoadingDialogEvent event{seams::LoadingDialogEvent::Kind::Open, 0, {}};
  int x = 0, y = 0;
  SDL_GetWindowPosition(d->window, &x, &y);
  // Right and bottom are exclusive: the corner plus the size.
  event.rect = Rect{x, y, x + d->width, y + height};
  g_dialogSeams.events.push_back(event);
  Present(*d);
  return d;
}

// Takes the null of a failed opening, so a caller can go on reporting progress without a dialog.
// The value is shown as given; the line reserves room for three digits.
void SetLoadingDialogCounter(LoadingDialog* dialog, unsigned value) {
  if (!dialog) return;
  dialog->counter = value;
  g_dialogSeams.events.push_back({seams::LoadingDialogEvent::Kind::Counter, value, {}});
  Present(*dialog);
}

// Frees the dialog, so the pointer is dead afterwards; null is ignored. The event is recorded
// first because it reads the counter from the dialog.
void CloseLoadingDialog(LoadingDialog* dialog) {
  if (!dialog) return;
  g_dialogSeams.events.push_back({seams::LoadingDialogEvent::Kind::Close, dialog->counter, {}});
  Destroy(dialog);
}

namespace seams {

// Refers to the live list, which later dialog calls extend.
const std::vector<LoadingDialogEvent>& LoadingDialogEvents() { return g_dialogSeams.events; }
void FailLoadingDialog(bool fail) { g_dialogSeams.fail = fail; }
void KeepLoadingDialogFrames(bool on) { g_dialogSeams.keepFrames = on; }
const std::vector<uint32_t>& LoadingDialogFrame(int& width, int& height) {
  width = g_dialogSeams.frameWidth;
  height = g_dialogSeams.frameHeight;
  return g_dialogSeams.frame;
}

}  // namespace seams

}  // namespace kv::platform
