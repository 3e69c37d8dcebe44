#include "host_dialog_qt.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QTimerEvent>

#include "dialog_template_qt.h"
#include "engine_frame.h"
#include "engine_frame_qt.h"
#include "kivrel.h"
#include "program_icon_qt.h"

namespace dialoghost {

HostDialog::HostDialog() : QDialog(nullptr) {
  BuildFromTemplate();
  InitDialog();
}

void HostDialog::BuildFromTemplate() {
  // A program's main window: in the task bar, with minimise and maximise boxes; the
  // fixed size keeps window managers from resizing or maximising it.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral(DIALOGHOST_CAPTION));
  setFont(DialogFont());
  const DialogBaseUnits units = BaseUnitsOf(font());
  setFixedSize(DialogClientSize(units));

  auto* ok = new QPushButton(QStringLiteral(DIALOGHOST_OK_TEXT), this);
  ok->setGeometry(ToPixels(kOkButton, units));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* cancel = new QPushButton(QStringLiteral(DIALOGHOST_CANCEL_TEXT), this);
  cancel->setGeometry(ToPixels(kCancelButton, units));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* frame = new EngineFrame(this);
  frame->setGeometry(ToPixels(kEngineFrame, units));

  ok->setFocus();
}

void HostDialog::InitDialog() {
  setWindowIcon(LoadIcon(kProgramIconId));  // every size: title bar, task bar, minimised
  refreshTimer_.start(kRefreshMs, this);

  HWND window = nullptr;
  if (auto* frame = findChild<EngineFrame*>()) {
    window = frame->NativeHandle();
    // The engine reaches the window over its own display connection: it must exist
    // on the server before the engine asks about it.
    QGuiApplication::sync();
  }
  StartEngine(window);
}

void HostDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  Work();
}

void HostDialog::timerEvent(QTimerEvent* event) {
  // Ticks keep coming while the dialog is minimised, so the engine keeps working.
  if (event->timerId() == refreshTimer_.timerId())
    Work();
  else
    QDialog::timerEvent(event);
}

}  // namespace dialoghost
