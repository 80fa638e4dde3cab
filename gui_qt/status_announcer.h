// An unseen notification that hands each command's report to screen
// readers, as a status message: they read a notification when it shows,
// while they drop text changes of controls that do not have the focus.
// It has no size, takes no focus and no mouse.
#ifndef DUNRA_GUI_QT_STATUS_ANNOUNCER_H_
#define DUNRA_GUI_QT_STATUS_ANNOUNCER_H_

#include <QString>
#include <QWidget>

namespace dunra {

class StatusAnnouncer : public QWidget {
  Q_OBJECT

 public:
  explicit StatusAnnouncer(QWidget* parent);

  // Makes `text` the notification's name and shows it again.
  void Announce(const QString& text);
  const QString& text() const { return text_; }

 private:
  QString text_;
};

}  // namespace dunra

#endif  // DUNRA_GUI_QT_STATUS_ANNOUNCER_H_
