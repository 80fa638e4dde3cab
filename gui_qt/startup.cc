/*
 * Runs the Qt main window under RunShowingStartupFailure. The global Form1 points at the
 * stack-allocated form only while it lives, and is cleared after the event loop ends or the
 * constructor throws.
 */
#include "gui_qt/startup.h"

#include <QApplication>

namespace dunra {

int RunDunra(const FormServices& services, const std::vector<std::string>& arguments) {
  QApplication::setApplicationName(QString::fromUtf8(kApplicationTitle));
  const int status = RunShowingStartupFailure(services.message_box, [&] {
    TForm1 form(services, arguments);
    Form1 = &form;
    form.show();
    const int loop_status = QApplication::exec();
    Form1 = nullptr;
    return loop_status;
  });
  Form1 = nullptr;  // also when the form's constructor threw
  return status;
}

}  // namespace dunra
