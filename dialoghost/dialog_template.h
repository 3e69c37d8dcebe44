// The layout of the host dialog in dialog units, and their conversion to pixels.
//
// Dialog units scale with the dialog's font: one horizontal unit is a quarter of
// the font's average character width, one vertical unit an eighth of its height.
// So the dialog keeps its proportions whatever font size and screen density the
// system uses.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace dialoghost {

struct DialogUnitRect {
  int x, y, width, height;
};

// Pixels per 4 horizontal and per 8 vertical dialog units.
struct DialogBaseUnits {
  int horizontal;  // average character width
  int vertical;    // character height
};

inline constexpr int kDialogWidth = 267;  // client area, dialog units
inline constexpr int kDialogHeight = 195;
inline constexpr int kDialogFontPoints = 8;
inline constexpr const char* kDialogFontFamily = "MS Shell Dlg";

inline constexpr DialogUnitRect kOkButton{73, 173, 50, 14};
inline constexpr DialogUnitRect kCancelButton{131, 173, 50, 14};
// The black-framed area the engine draws into.
inline constexpr DialogUnitRect kEngineFrame{17, 11, 233, 153};

// The dialog's font: the template's family at its size; the system substitutes a
// sans-serif face when it has no font of that name.
QFont DialogFont();

// The base units of a font, measured the way dialog units are defined: the average
// width of the 52 Latin letters, rounded, and the font's full character height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Both corners are converted (and rounded) separately, so neighbouring controls
// share their edges exactly.
QRect ToPixels(const DialogUnitRect& rect, DialogBaseUnits units);
QSize DialogClientSize(DialogBaseUnits units);

}  // namespace dialoghost
