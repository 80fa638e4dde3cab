// Start-up as a whole: the window shows after the argument has run, and an
// exception that escapes is shown with the window never appearing.
#include "gui_qt/startup.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "gui_qt/dunra1.h"
#include "gui_qt/fake_services.h"
#include "gui_qt/qt_test_util.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void RunsUntilTheWindowCloses();
  void EscapingExceptionIsShownAndTheWindowNeverAppears();
};

void StartupTest::RunsUntilTheWindowCloses() {
  TempFolder folder;
  folder.Write("x.txt", "ABBBBC");
  FakeServices services;
  bool shown_with_report = false;
  // A zero-delay single-shot timer fires only once QApplication::exec is running. So it sees the
  // form already shown, with the argument's report in the memo, and clicking Button3 then closes
  // the window to end the loop.
  QTimer::singleShot(0, [&] {
    shown_with_report =
        Form1 != nullptr && Form1->isVisible() && Form1->Memo1->toPlainText().contains("x.dun");
    Form1->Button3->click();
  });
  QCOMPARE(RunDunra(services.Get(), {folder / "x.txt"}), 0);
  QVERIFY(shown_with_report);
  // RunDunra clears the global after the loop, so it never points at the destroyed stack form.
  QCOMPARE(Form1, nullptr);
  QCOMPARE(folder.Names(), (std::vector<std::string>{"x.dun", "x.txt"}));
}

void StartupTest::EscapingExceptionIsShownAndTheWindowNeverAppears() {
  TempFolder folder;
  folder.Write("x.txt", "ABBBBC");
  FakeServices services;
  // The registration throws during the form's construction, before the argument is dispatched. So
  // no x.dun is written, yet RunDunra still returns 0.
  services.register_file_type = [] { throw std::runtime_error("'' の設定に失敗しました"); };
  QCOMPARE(RunDunra(services.Get(), {folder / "x.txt"}), 0);
  ExpectStartUpEndedWithTheRegistrationMessage(services);
  QCOMPARE(folder.Names(), std::vector<std::string>{"x.txt"});  // no dispatch
}

}  // namespace
}  // namespace dunra

DUNRA_QTEST_MAIN(dunra::StartupTest)

#include "startup_test.moc"
