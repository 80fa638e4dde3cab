/*
 * A label that shows a fixed pixmap at exactly its size and turns mouse moves and presses into
 * signals.
 */
#include "gui_qt/icon_image.h"

#include <QMouseEvent>

namespace dunra {

IconImage::IconImage(const QPixmap& picture, QWidget* parent) : QLabel(parent) {
  setPixmap(picture);
  setFixedSize(picture.size());
  // Without tracking, move events would arrive only while a button is held.
  setMouseTracking(true);
}

void IconImage::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  emit MouseMoved();
}

void IconImage::mousePressEvent(QMouseEvent* event) {
  event->accept();
  emit MousePressed();
}

}  // namespace dunra
