/*
 * Converts the template's dialog units to pixels: BaseUnitsOf measures a font, and its result
 * scales both ToPixels and DialogClientSize, so the window and its controls match only when given
 * the same units.
 */
#include "dialog_template_qt.h"

#include <QFontMetrics>
#include <QString>

namespace dialoghost {

namespace {

// value * numerator / denominator, rounded to the nearest integer.
int ScaleRounded(int value, int numerator, int denominator) {
  // 64 bits keep the product from overflowing; the half goes away from zero because integer
  // division truncates towards it.
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator
                                       : (product - half) / denominator);
}

int HorizontalPixels(int units, DialogBaseUnits base) {
  return ScaleRounded(units, base.horizontal, 4);
}

int VerticalPixels(int units, DialogBaseUnits base) {
  return ScaleRounded(units, base.vertical, 8);
}

}  // namespace

QFont DialogFont() {
  QFont font(QString::fromLatin1(kDialogFontFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(kDialogFontPoints);
  return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // letters / 26 is twice the average width, so adding 1 and halving rounds it: 338 gives 13, then
  // 7.
  DialogBaseUnits units{(letters / 26 + 1) / 2, metrics.height()};
  // A broken font must not collapse the dialog to nothing.
  if (units.horizontal < 1) units.horizontal = 1;
  if (units.vertical < 1) units.vertical = 1;
  return units;
}

QRect ToPixels(const DialogUnitRect& rect, DialogBaseUnits units) {
  // With a horizontal base of 7, x 73 and width 50 give edges 128 and 215, 87 pixels apart;
  // converting 50 alone would give 88.
  const int left = HorizontalPixels(rect.x, units);
  const int top = VerticalPixels(rect.y, units);
  const int right = HorizontalPixels(rect.x + rect.width, units);
  const int bottom = VerticalPixels(rect.y + rect.height, units);
  return QRect(left, top, right - left, bottom - top);
}

QSize DialogClientSize(DialogBaseUnits units) {
  return QSize(HorizontalPixels(kDialogWidth, units), VerticalPixels(kDialogHeight, units));
}

}  // namespace dialoghost
