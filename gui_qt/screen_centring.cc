#include "gui_qt/screen_centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace dunra {
namespace {

// The top-left corner of a frame of `size` centred on the primary screen.
QPoint CentredCorner(const QSize& size) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QRect area = screen->geometry();
  return area.topLeft() + QPoint((area.width() - size.width()) / 2,
                                 (area.height() - size.height()) / 2);
}

// On the window's first exposure the window manager has framed it.
class CentreWhenExposed : public QObject {
 public:
  explicit CentreWhenExposed(QWindow& window) : QObject(&window) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window->isExposed()) {
      window->removeEventFilter(this);
      const QMargins frame = window->frameMargins();
      window->setPosition(CentredCorner(window->size().grownBy(frame)) +
                          QPoint(frame.left(), frame.top()));
      deleteLater();
    }
    return false;
  }
};

// The native window, which the exposure comes to, exists once the widget
// is first shown.
class WatchFirstShow : public QObject {
 public:
  explicit WatchFirstShow(QWidget& widget) : QObject(&widget) {
    widget.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && widget->windowHandle() != nullptr) {
      widget->removeEventFilter(this);
      new CentreWhenExposed(*widget->windowHandle());
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void CentreOnScreen(QWidget& window) {
  window.move(CentredCorner(window.size()));
  new WatchFirstShow(window);
}

}  // namespace dunra
