// A started engine with the GUI on, pictures of known sizes on disk, the cursor
// placed in client coordinates, and handlers that note which widget got which event.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/engine_window.h"
#include "gui/gui_state.h"
#include "kivrel.h"
#include "platform/input_seams.h"
#include "platform/test_seams.h"
#include "resources/registry.h"
#include "support/test_env.h"
#include "unit/resources/resource_files.h"

namespace guitest {

namespace seams = kv::platform::seams;

// Pictures every GUI test can use: a 200 × 100 panel, a 40 × 20 button in three
// looks, an 80 × 30 field.
struct Picture {
  const wchar_t* name;
  int width, height;
};
inline constexpr Picture kPictures[] = {
    {L"panel.tga", 200, 100}, {L"normal.tga", 40, 20}, {L"hover.tga", 40, 20},
    {L"pressed.tga", 40, 20}, {L"field.tga", 80, 30},
};

inline wchar_t* W(const wchar_t* text) { return const_cast<wchar_t*>(text); }

// An event a handler saw: the widget's number (as registered) and the event.
struct Noted {
  int widget, event;
  bool operator==(const Noted&) const = default;
};
inline void PrintTo(const Noted& n, std::ostream* os) {
  *os << "{" << n.widget << ", " << n.event << "}";
}
inline std::vector<Noted> g_noted;

template <int Widget, int Event>
void Note() {
  g_noted.push_back({Widget, Event});
}

// Notes every event but the per-frame draw event for the widget, as number `Widget`.
template <int Widget>
void NoteEvents(const wchar_t* name) {
  gui_RegEvent(W(name), EV_PRESS, Note<Widget, EV_PRESS>);
  gui_RegEvent(W(name), EV_ENTER, Note<Widget, EV_ENTER>);
  gui_RegEvent(W(name), EV_LEAVE, Note<Widget, EV_LEAVE>);
  gui_RegEvent(W(name), EV_DRAG, Note<Widget, EV_DRAG>);
  gui_RegEvent(W(name), EV_SPARE, Note<Widget, EV_SPARE>);
  gui_RegEvent(W(name), EV_DROP, Note<Widget, EV_DROP>);
}

// The cursor moves to a point of the engine window's client area, and a left-button
// change: both taken by the next frame, the move with its movement.
inline int g_cursorX = 0, g_cursorY = 0;
inline void MoveCursor(int x, int y) {
  seams::PushMouseMotion(kv::g_window.window, x - g_cursorX, y - g_cursorY, x, y);
  g_cursorX = x;
  g_cursorY = y;
}
inline void LeftButton(bool down) { seams::PushMouseButton(kv::g_window.window, 0, down); }

inline kv::platform::Texture* Texture(const wchar_t* picture) {
  return kv::GetImage(picture)->texture;
}
// Where each recorded sprite went, with its picture.
struct Drawn {
  const kv::platform::Texture* texture;
  float x, y, scaleX, scaleY;
};
inline std::vector<Drawn> DrawnSprites() {
  std::vector<Drawn> out;
  for (const seams::RecordedDraw& d : seams::RecordedDraws())
    if (d.kind == seams::RecordedDraw::Kind::Sprite)
      out.push_back({d.texture, d.transform.dx, d.transform.dy, d.transform.m11,
                     d.transform.m22});
  return out;
}

// A panel (kind 2) and a button (kind 1) with all three pictures, at screen positions.
inline bool Panel(const wchar_t* name, const wchar_t* parent, int x, int y) {
  return gui_CreateWidget(2, W(name), W(parent), x, y, nullptr, W(L"panel.tga"), nullptr,
                          nullptr);
}
inline bool Button(const wchar_t* name, const wchar_t* parent, int x, int y) {
  return gui_CreateWidget(1, W(name), W(parent), x, y, nullptr, W(L"normal.tga"),
                          W(L"hover.tga"), W(L"pressed.tga"));
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const Picture& p : kPictures)
      restest::WriteFile(kvtest::TestDir() / p.name,
                         restest::MakeTga(p.width, p.height,
                                          std::vector<uint32_t>(
                                              static_cast<size_t>(p.width * p.height),
                                              0xFF808080)));
    IniEngine(nullptr, nullptr, 0, L"gui", 800, 600, false, 0xFF000000);
    ASSERT_NE(kv::g_window.window, nullptr);
    seams::ForceForeground(true);
    kv::g_gui.active = true;
    g_noted.clear();
    MoveCursor(1, 1);  // the first frame knows where the cursor is
  }
};

}  // namespace guitest
