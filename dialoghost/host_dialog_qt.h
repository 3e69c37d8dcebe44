// The host dialog on Qt: a fixed-size window laid out from its dialog template, with an
// OK and a Cancel button and a framed area where the engine shows its frames.
#pragma once

#include <QBasicTimer>
#include <QDialog>

namespace dialoghost {

class HostDialog : public QDialog {
  Q_OBJECT

 public:
  HostDialog();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void BuildFromTemplate();
  void InitDialog();

  QBasicTimer refreshTimer_;
};

}  // namespace dialoghost
