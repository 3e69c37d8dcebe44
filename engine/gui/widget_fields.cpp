// The variable calls' table of widget fields.
#include "gui/widget_fields.h"

#include "gui/gui_state.h"
#include "gui/widget_index.h"

namespace kv {

namespace {

// The storage of a text field, or null.
BoundedText* TextStorage(Widget& w, int field) {
  switch (field) {
    case 10: return &w.name;
    case 11: return &w.parentName;
    case 12: return &w.text;
    case 15:
    case 16:
    case 17: {
      // Field 16 gives index 1. A widget with a single picture has no text for it, and an absent
      // picture gives null too, so a program can't name it through these calls.
      const size_t index = static_cast<size_t>(field - 15);
      if (index >= w.imageNames.size() || !w.imageNames[index]->named) return nullptr;
      return &w.imageNames[index]->text;
    }
    default: return nullptr;
  }
}

}  // namespace

// A name that finds nothing gives null; it doesn't fall back to the hovered widget.
Widget* VariableTarget(const wchar_t* name) { return name ? FindWidget(name) : g_gui.hovered; }

bool SetDigitField(Widget& w, int field, int value) {
  switch (field) {
    case 1: w.x = value; return true;
    case 2: w.y = value; return true;
    case 3: w.width = value; return true;
    case 4: w.height = value; return true;
    case 5: w.visible = value != 0; return true;
    case 6: w.movable = value != 0; return true;
    // The bits are kept, so -1 is stored as 0xFFFFFFFF and DigitField returns it as -1.
    case 7: w.imageColour = static_cast<uint32_t>(value); return true;
    case 8: w.textColour = static_cast<uint32_t>(value); return true;
    default: return false;
  }
}

int DigitField(const Widget& w, int field) {
  switch (field) {
    case 1: return w.x;
    case 2: return w.y;
    case 3: return w.width;
    case 4: return w.height;
    case 5: return w.visible ? 1 : 0;
    case 6: return w.movable ? 1 : 0;
    case 7: return static_cast<int>(w.imageColour);
    case 8: return static_cast<int>(w.textColour);
    // The same result as a stored zero, so callers can't tell an unknown field by it.
    default: return 0;
  }
}

bool SetTextField(Widget& w, int field, const wchar_t* text) {
  BoundedText* storage = TextStorage(w, field);
  if (!storage) return false;
  storage->Set(text);
  // The index is keyed by name; without this the widget would still be found under its old one.
  // Other text fields aren't indexed.
  if (field == 10) RefileWidget(w);
  return true;
}

wchar_t* TextField(Widget& w, int field) {
  BoundedText* storage = TextStorage(w, field);
  if (!storage) return nullptr;
  // Writes through the pointer bypass SetTextField and its refiling, so the widget is remembered
  // for the check at the next search.
  if (field == 10) NoteNameHandedOut(w);  // the program may write the name through it
  return storage->data();
}

}  // namespace kv
