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
  return area.topLeft() +
         QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

// The native window exists once the widget is first shown; on its first
// exposure the window manager has framed it.
class CentreOnFirstExposure : public QObject {
 public:
  explicit CentreOnFirstExposure(QWidget& widget) : QObject(&widget) {
    widget.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (auto* widget = qobject_cast<QWidget*>(watched)) {
      if (event->type() == QEvent::Show && widget->windowHandle() != nullptr) {
        widget->removeEventFilter(this);
        widget->windowHandle()->installEventFilter(this);
      }
    } else if (auto* window = qobject_cast<QWindow*>(watched);
               window != nullptr && event->type() == QEvent::Expose && window->isExposed()) {
      window->removeEventFilter(this);
      const QMargins frame = window->frameMargins();
      window->setPosition(CentredCorner(window->size().grownBy(frame)) +
                          QPoint(frame.left(), frame.top()));
      deleteLater();
    }
    return false;
  }
};

}  // namespace

void CentreOnScreen(QWidget& window) {
  window.move(CentredCorner(window.size()));
  new CentreOnFirstExposure(window);
}

}  // namespace dunra
