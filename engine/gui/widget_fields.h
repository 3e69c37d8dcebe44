// The widget fields that programs read and change by number (WidgetFild values):
// 1–8 are numbers, 10, 11, 12 and 15–17 texts; every other number is no field.
#pragma once
#include "gui/widget.h"

namespace kv {

// The widget a variable call acts on: the hovered one for a null name.
Widget* VariableTarget(const wchar_t* name);

// False (0) for a field that is not a number.
bool SetDigitField(Widget& widget, int field, int value);
int DigitField(const Widget& widget, int field);

// The text is cut to the field's room; a null text empties it. False for a field
// that is not a text, and for a picture the widget has no name for.
bool SetTextField(Widget& widget, int field, const wchar_t* text);
// The widget's own storage, valid until the widget is destroyed; null as above.
wchar_t* TextField(Widget& widget, int field);

}  // namespace kv
