// A host program as a user writes one: a resizable Qt window with the engine's frame
// in it (a 20-pixel margin all round), its own event loop, Work from a 30 ms timer and
// Resizing at the first tick after the frame changed size. Every tick it draws a white
// block in the frame's bottom-right corner and prints, whenever it changes,
// "keys A=<0|1> LEFT=<0|1> mouse X Y".
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdint>
#include <cstdio>
#include <string>

#include "kivrel.h"

namespace {

class EngineFrame : public QWidget {
 public:
  explicit EngineFrame(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  QPaintEngine* paintEngine() const override { return nullptr; }
  bool resized = false;

 protected:
  void paintEvent(QPaintEvent*) override { Work(); }
  void resizeEvent(QResizeEvent*) override { resized = true; }
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("kvhost"));
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(20, 20, 20, 20);
  auto* frame = new EngineFrame(&window);
  layout->addWidget(frame);
  window.resize(320, 240);
  window.show();
  const WId id = frame->winId();
  QGuiApplication::sync();  // the engine asks the X server about the frame
  GraphicsIni(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(id)), false, 0xFF0000FF);
  SceneManagerIni(5);
  InputIni();

  std::string last;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (frame->resized) {
      frame->resized = false;
      Resizing();
    }
    const int w = frame->width(), h = frame->height();
    DrawLine(w - 20, h - 10, w - 4, h - 10, 12.0f, 1, 0xFFFFFFFF);
    Work();
    char line[96];
    std::snprintf(line, sizeof line, "keys A=%d LEFT=%d mouse %d %d", KeyCheck(KV_KEY_A),
                  KeyCheck(KV_KEY_LEFT), GetMouseX(), GetMouseY());
    if (line == last) return;
    last = line;
    std::printf("%s\n", line);
    std::fflush(stdout);
  });
  timer.start(30);
  return application.exec();
}
