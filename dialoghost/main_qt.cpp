// dialoghost: a dialog program that hosts the engine's graphics in a frame of its
// own window and asks the engine for one frame at every paint and timer tick.
#include <QApplication>

#include "host_dialog_qt.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Where the settings of this program would be kept; it stores none so far.
  QCoreApplication::setOrganizationName(
      QStringLiteral("Локальные приложения, созданные с помощью мастера приложений"));
  QCoreApplication::setApplicationName(QStringLiteral("dialoghost"));

  dialoghost::HostDialog dialog;
  dialog.exec();  // OK, Cancel and the close box all end the program
  return 0;
}
