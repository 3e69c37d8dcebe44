/*
 * Builds one icon from every picture that loads from the resource folder named by the id; a
 * missing or empty folder gives a null icon.
 */
#include "program_icon_qt.h"

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace dialoghost {

QIcon LoadIcon(int id) {
  const QDir group(QStringLiteral(":/icons/%1").arg(id));
  QIcon icon;
  const QStringList sizes = group.entryList(QDir::Files, QDir::Name);
  for (const QString& name : sizes) {
    const QPixmap pixmap(group.filePath(name));
    if (!pixmap.isNull()) icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace dialoghost
