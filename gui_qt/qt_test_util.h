// Helpers for the Qt tests: an isolated environment, and answering a modal
// widget once it is up.
#ifndef DUNRA_GUI_QT_QT_TEST_UTIL_H_
#define DUNRA_GUI_QT_QT_TEST_UTIL_H_

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>

namespace dunra {

// Test processes that make a QApplication call this first: offscreen, and
// a HOME and XDG folders of their own, removed at exit.
void IsolateTestEnvironment();

// Calls answer once, from the event loop (a modal widget's own included),
// as soon as the program's modal widget is a visible T and ready(widget)
// holds. Call it before the code that opens the widget. When none comes
// within a generous bound, any modal widget is closed so that the test
// goes on to fail on what it did not see, instead of hanging.
template <class T>
void WhenModal(std::function<void(T&)> answer, std::function<bool(T&)> ready = nullptr) {
  auto* poll = new QTimer(QApplication::instance());
  const QDeadlineTimer deadline(30'000);
  QObject::connect(poll, &QTimer::timeout, [poll, deadline, answer, ready] {
    auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
    if (widget != nullptr && widget->isVisible() && (!ready || ready(*widget))) {
      poll->stop();
      poll->deleteLater();
      answer(*widget);
    } else if (deadline.hasExpired()) {
      poll->stop();
      poll->deleteLater();
      std::fprintf(stderr, "no modal %s came up\n", T::staticMetaObject.className());
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
    }
  });
  poll->start(10);
}

}  // namespace dunra

// The main of a Qt test program: an isolated environment, the application
// object, then the test class's slots.
#define DUNRA_QTEST_MAIN(TestClass)         \
  int main(int argc, char** argv) {         \
    dunra::IsolateTestEnvironment();        \
    QApplication application(argc, argv);   \
    TestClass test;                         \
    return QTest::qExec(&test, argc, argv); \
  }

#endif  // DUNRA_GUI_QT_QT_TEST_UTIL_H_
