/*
 * Exposes StatusAnnouncer to accessibility as a Notification-role object whose name is the last
 * announced text. A factory, installed once per process, builds that interface for each
 * StatusAnnouncer. Announce stores the text, reports the name change and then reports the object
 * as shown.
 */
#include "gui_qt/status_announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace dunra {

namespace {

class AnnouncerAccessible : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(StatusAnnouncer* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification), announcer_(announcer) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return announcer_->text();
    return QAccessibleWidget::text(kind);
  }

 private:
  StatusAnnouncer* announcer_;
};

QAccessibleInterface* AnnouncerFactory(const QString& class_name, QObject* object) {
  // Any other class gets null, leaving its interface to other factories or Qt's defaults.
  if (class_name != QLatin1String(StatusAnnouncer::staticMetaObject.className())) {
    return nullptr;
  }
  return new AnnouncerAccessible(static_cast<StatusAnnouncer*>(object));
}

}  // namespace

StatusAnnouncer::StatusAnnouncer(QWidget* parent) : QWidget(parent) {
  // The function-local static runs the lambda once, so later announcers do not install the factory
  // again.
  static const bool installed = [] {
    QAccessible::installFactory(AnnouncerFactory);
    return true;
  }();
  (void)installed;
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGeometry(0, 0, 0, 0);
}

void StatusAnnouncer::Announce(const QString& text) {
  text_ = text;
  // The name change goes first, so a reader speaking on the show event reads the new text.
  QAccessibleEvent renamed(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
  // What the bridge sends as "showing": the event screen readers speak a
  // notification on.
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace dunra
