// The framed area of the Qt dialog that the engine renders into: a native child
// window that Qt never paints, so the engine's presented frames are not painted over.
#pragma once

#include <QWidget>

#include "kivrel.h"

namespace dialoghost {

class EngineFrame : public QWidget {
  Q_OBJECT

 public:
  explicit EngineFrame(QWidget* parent);

  // The native window (an X11 window id on Linux) as the engine's window handle;
  // null when no native window could be made.
  HWND NativeHandle();

  QPaintEngine* paintEngine() const override { return nullptr; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace dialoghost
