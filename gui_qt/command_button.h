// A command button of the main window. No button is the window's default,
// yet Return and keypad Enter press the one that has the focus, as Space
// does (QPushButton takes Enter only as a default button).
#ifndef DUNRA_GUI_QT_COMMAND_BUTTON_H_
#define DUNRA_GUI_QT_COMMAND_BUTTON_H_

#include <QPushButton>

namespace dunra {

class CommandButton : public QPushButton {
  Q_OBJECT

 public:
  CommandButton(const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace dunra

#endif  // DUNRA_GUI_QT_COMMAND_BUTTON_H_
