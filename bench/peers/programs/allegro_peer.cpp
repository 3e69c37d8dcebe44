// Allegro 5 with held drawing: al_draw_tinted_scaled_rotated_bitmap per sprite, and
// al_draw_text per line from a TrueType font, between al_hold_bitmap_drawing calls.
#include <GL/gl.h>
#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>

#include "scene.h"

using namespace peers;

// Sets up one scene, either text or sprites, draws it frame after frame and prints the renderer
// and the median frame time. Args fills the spec, which decides whether the font or the bitmap is
// created. The loop runs until the meter has its last result. Step runs inside the timed part, so
// each figure includes moving the sprites as well as drawing them.
int main(int argc, char** argv) {
  SceneSpec spec;
  double seconds;
  Args(argc, argv, spec, seconds);
  if (!al_init()) Fail("al_init", "");
  // The flags and options apply only to displays created afterwards, so they come before
  // al_create_display.
  al_set_new_display_flags(ALLEGRO_WINDOWED | ALLEGRO_OPENGL);
  al_set_new_display_option(ALLEGRO_VSYNC, 2, ALLEGRO_SUGGEST);  // 2: off
  ALLEGRO_DISPLAY* display = al_create_display(kWidth, kHeight);
  if (!display) Fail("al_create_display", "");
  // glGetString needs a current OpenGL context, which creating the display has just provided.
  const std::string renderer = std::string("OpenGL (") +
                               reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ")";
  // The texture's colours are not premultiplied.
  al_set_blender(ALLEGRO_ADD, ALLEGRO_ALPHA, ALLEGRO_INVERSE_ALPHA);
  ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
  al_register_event_source(queue, al_get_display_event_source(display));

  ALLEGRO_BITMAP* bitmap = nullptr;
  ALLEGRO_FONT* font = nullptr;
  std::vector<Sprite> sprites;
  std::vector<std::string> lines;
  if (spec.text) {
    if (!al_init_font_addon() || !al_init_ttf_addon()) Fail("al_init_ttf_addon", "");
    font = al_load_ttf_font(kFontFile, kFontEmPixels, 0);
    if (!font) Fail("al_load_ttf_font", kFontFile);
    for (int i = 0; i < kTextLines; ++i) lines.push_back(TextLine(i));
  } else {
    // Bitmap flags also affect only later bitmaps; the linear filters smooth the scaled and turned
    // sprites.
    al_set_new_bitmap_flags(ALLEGRO_VIDEO_BITMAP | ALLEGRO_MIN_LINEAR | ALLEGRO_MAG_LINEAR);
    bitmap = al_create_bitmap(kSide, kSide);
    if (!bitmap) Fail("al_create_bitmap", "");
    std::vector<uint8_t> rgba = DiscRgba();
    // This format stores bytes in the order red, green, blue, alpha, which is how DiscRgba lays
    // them out, so rows can be copied unchanged.
    ALLEGRO_LOCKED_REGION* lock =
        al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    if (!lock) Fail("al_lock_bitmap", "");
    // Rows are copied one at a time because the locked region's pitch need not equal the 128 bytes
    // of a source row.
    for (int y = 0; y < kSide; ++y)
      std::memcpy(static_cast<uint8_t*>(lock->data) + y * lock->pitch, &rgba[static_cast<size_t>(y * kSide * 4)],
                  kSide * 4);
    al_unlock_bitmap(bitmap);
    sprites = MakeSprites(spec);
  }

  Meter meter(seconds);
  while (meter.Tick()) {
    ALLEGRO_EVENT e;
    // Events are taken off the queue and dropped; only the meter ends the loop.
    while (al_get_next_event(queue, &e)) {
    }
    al_clear_to_color(al_map_rgb(0, 0, 64));
    al_hold_bitmap_drawing(true);
    if (spec.text) {
      const int f = meter.Frame();
      for (int l = 0; l < kTextLines; ++l)
        al_draw_text(font, al_map_rgb(255, 255, 255), static_cast<float>(TextX(f)),
                     static_cast<float>(TextY(l, f)), 0, lines[static_cast<size_t>(l)].c_str());
    } else {
      Step(sprites);
      for (const Sprite& s : sprites) {
        const float half = Side(s) / 2;
        // The bitmap's centre (16, 16) is the pivot, so the target is the sprite's whole-pixel
        // corner plus half its scaled side: x = 100.7 at scale 1.25 gives 100 + 20 = 120. The
        // angle is turned from degrees into radians.
        al_draw_tinted_scaled_rotated_bitmap(
            bitmap,
            al_map_rgba(static_cast<unsigned char>(s.colour >> 16), static_cast<unsigned char>(s.colour >> 8),
                        static_cast<unsigned char>(s.colour), static_cast<unsigned char>(s.colour >> 24)),
            kSide / 2.0f, kSide / 2.0f, static_cast<float>(Px(s.x)) + half,
            static_cast<float>(Px(s.y)) + half, s.scale, s.scale, s.angle * 3.14159265f / 180.0f, 0);
      }
    }
    // Releasing the hold draws what was deferred, so it must come before the flip.
    al_hold_bitmap_drawing(false);
    al_flip_display();
  }
  meter.Report(renderer);
  if (font) al_destroy_font(font);
  if (bitmap) al_destroy_bitmap(bitmap);
  al_destroy_event_queue(queue);
  al_destroy_display(display);
  return 0;
}
