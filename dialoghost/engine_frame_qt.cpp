#include "engine_frame_qt.h"

#include <cstdint>

namespace dialoghost {

EngineFrame::EngineFrame(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_NativeWindow);
  setAttribute(Qt::WA_PaintOnScreen);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);  // a picture, not a control
}

HWND EngineFrame::NativeHandle() {
  const WId id = winId();
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id));
}

void EngineFrame::paintEvent(QPaintEvent* /*event*/) {
  // An uncovered frame shows the engine's picture again at once instead of stale
  // pixels until the next timer tick.
  Work();
}

}  // namespace dialoghost
