// The dialog template's units in pixels for the Qt dialog, measured from its font the
// way the Windows dialog manager measures them.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

#include "dialog_template.h"

namespace dialoghost {

// Pixels per 4 horizontal and per 8 vertical dialog units.
struct DialogBaseUnits {
  int horizontal;  // average character width
  int vertical;    // character height
};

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
