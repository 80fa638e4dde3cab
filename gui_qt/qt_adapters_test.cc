// The Qt adapters of the message box and the open-file dialog, driven the
// way a person would answer them.
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "gui_qt/dunra1.h"
#include "gui_qt/fake_services.h"
#include "gui_qt/qt_message_box.h"
#include "gui_qt/qt_open_file_dialog.h"
#include "gui_qt/qt_test_util.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

// Runs `answer` on the open-file dialog once it is up; a dialog that
// `answer` leaves open (a failed check) is cancelled.
void AnswerDialog(std::function<void(QFileDialog&)> answer) {
  WhenModal<QFileDialog>([answer](QFileDialog& dialog) {
    answer(dialog);
    if (dialog.isVisible()) dialog.reject();
  });
}

// The names the dialog lists and lets the user pick, sorted.
QStringList Listed(const QFileDialog& dialog) {
  auto* view = dialog.findChild<QListView*>("listView");
  if (view == nullptr) return {};
  const QAbstractItemModel& model = *view->model();
  QStringList names;
  for (int row = 0; row < model.rowCount(view->rootIndex()); ++row) {
    const QModelIndex item = model.index(row, 0, view->rootIndex());
    if (item.flags() & Qt::ItemIsEnabled) names << item.data().toString();
  }
  names.sort();
  return names;
}

// Types `text` into the dialog's name field and presses Enter. A message
// box that this brings up is answered and its text returned.
QString TypeAndEnter(QFileDialog& dialog, const QString& text) {
  auto* name_edit = dialog.findChild<QLineEdit*>("fileNameEdit");
  if (name_edit == nullptr) return QStringLiteral("no name field");
  QString box_text;
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box_text = box->text();
      box->done(QMessageBox::Ok);
    }
  });
  guard.start(50);
  name_edit->setText(text);
  QTest::keyClick(name_edit, Qt::Key_Return);
  return box_text;
}

class QtAdaptersTest : public QObject {
  Q_OBJECT

 private slots:
  void MessageBoxIsModalAndTheTimerKeepsTicking();
  void OpenDialogListsByItsPatternAndReturnsTheChosenPath();
  void CancelledOpenDialogKeepsItsFileName();
  void EnterOnAPatternFiltersTheListing();
};

// The real box: modal for the whole program, its icon and buttons from the
// flags, and the banner's timer ticking in its loop.
void QtAdaptersTest::MessageBoxIsModalAndTheTimerKeepsTicking() {
  FakeServices services;
  TForm1 form(services.Get(), {});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QSignalSpy ticks(form.Timer1, &QTimer::timeout);
  struct Seen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
    int ticks_while_open = 0;
  };
  QtMessageBoxService service;
  const struct {
    unsigned flags;
    QMessageBox::Icon icon;
    int buttons;
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONSTOP, QMessageBox::Critical, 1, IDOK},
      {MB_OK | MB_ICONINFORMATION, QMessageBox::Information, 1, IDOK},
      {MB_OKCANCEL, QMessageBox::NoIcon, 2, IDOK},
  };
  for (const auto& c : cases) {
    Seen seen;
    // Answered once the banner's timer has ticked twice under the box.
    int ticks_at_open = -1;
    WhenModal<QMessageBox>(
        [&](QMessageBox& box) {
          seen = {box.windowTitle(),    box.text(),
                  box.icon(),           static_cast<int>(box.buttons().size()),
                  box.windowModality(), static_cast<int>(ticks.count() - ticks_at_open)};
          QTest::keyClick(&box, Qt::Key_Return);
        },
        [&](QMessageBox&) {
          if (ticks_at_open < 0) ticks_at_open = ticks.count();
          return ticks.count() - ticks_at_open >= 2;
        });
    QCOMPARE(service.MessageBox("** DONT CLICK **", "error", c.flags), c.answer);
    QCOMPARE(seen.title, QStringLiteral("error"));
    QCOMPARE(seen.text, QStringLiteral("** DONT CLICK **"));
    QCOMPARE(seen.icon, c.icon);
    QCOMPARE(seen.buttons, c.buttons);
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    QVERIFY2(seen.ticks_while_open >= 2, qPrintable(QString::number(seen.ticks_while_open)));
  }
}

void QtAdaptersTest::OpenDialogListsByItsPatternAndReturnsTheChosenPath() {
  TempFolder folder;
  folder.Write("a.dun", "x");
  folder.Write("README", "x");
  QDir::setCurrent(QString::fromStdString(folder.path()));
  QtOpenFileDialog dialog;
  const struct {
    const char* title;
    const char* pattern;
    const char* name_filter;
    const char* chosen;
  } cases[] = {
      {"Compress", "*.*", "*", "README"},  // names without a dot are listed too
      {"Extract", "*.dun", "*.dun", "a.dun"},
  };
  for (const auto& c : cases) {
    dialog.SetTitle(c.title);
    dialog.SetFileName(c.pattern);
    QString title, preset;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    AnswerDialog([&](QFileDialog& shown) {
      title = shown.windowTitle();
      filters = shown.nameFilters();
      mode = shown.fileMode();
      auto* name_edit = shown.findChild<QLineEdit*>("fileNameEdit");
      QVERIFY(name_edit != nullptr);
      preset = name_edit->text();
      name_edit->setText(QString::fromUtf8(c.chosen));
      QTest::keyClick(name_edit, Qt::Key_Return);
    });
    QVERIFY(dialog.Execute());
    QCOMPARE(title, QString::fromUtf8(c.title));
    QCOMPARE(preset, QString::fromUtf8(c.pattern));
    QCOMPARE(filters, QStringList{QString::fromUtf8(c.name_filter)});
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(dialog.FileName(), folder / c.chosen);
  }
}

void QtAdaptersTest::CancelledOpenDialogKeepsItsFileName() {
  QtOpenFileDialog dialog;
  dialog.SetTitle("Extract");
  dialog.SetFileName("*.dun");
  AnswerDialog([](QFileDialog& shown) { QTest::keyClick(&shown, Qt::Key_Escape); });
  QVERIFY(!dialog.Execute());
  QCOMPARE(dialog.FileName(), std::string("*.dun"));
}

// As in the system's dialog, a wildcard in the name field re-filters the
// listing, with a folder in front of it in that folder; only an existing
// file is confirmed.
void QtAdaptersTest::EnterOnAPatternFiltersTheListing() {
  TempFolder folder;
  folder.Write("a.txt", "x");
  folder.Write("b.dun", "x");
  folder.Write("README", "x");
  QDir(QString::fromStdString(folder.path())).mkdir("sub");
  folder.Write("sub/c.dun", "x");
  folder.Write("sub/d.txt", "x");
  const struct {
    const char* typed;
    QStringList listed;
    const char* field;  // the name field afterwards
  } steps[] = {
      {"*.*", {"README", "a.txt", "b.dun", "sub"}, "*.*"},  // Enter on the preset
      {"*.txt", {"a.txt", "sub"}, "*.txt"},
      {"*.DUN", {"b.dun", "sub"}, "*.DUN"},
      {"?.*", {"a.txt", "b.dun", "sub"}, "?.*"},
      {"sub/*.dun", {"c.dun"}, "*.dun"},
  };
  QtOpenFileDialog dialog;
  dialog.SetTitle("Compress");
  dialog.SetFileName("*.*");
  AnswerDialog([&](QFileDialog& shown) {
    // An earlier test's dialog may have left the process in another folder.
    shown.setDirectory(QString::fromStdString(folder.path()));
    for (const auto& step : steps) {
      const QString typed = QString::fromUtf8(step.typed);
      QCOMPARE(TypeAndEnter(shown, typed), QString());
      QVERIFY2(shown.isVisible(), step.typed);
      QTRY_COMPARE(Listed(shown), step.listed);
      QCOMPARE(shown.findChild<QLineEdit*>("fileNameEdit")->text(), QString::fromUtf8(step.field));
    }
    // A plain name that names no file is still refused.
    QVERIFY(!TypeAndEnter(shown, QStringLiteral("none.txt")).isEmpty());
    QVERIFY(shown.isVisible());
    QCOMPARE(TypeAndEnter(shown, QStringLiteral("c.dun")), QString());
  });
  QVERIFY(dialog.Execute());
  QCOMPARE(dialog.FileName(), folder / "sub/c.dun");
}

}  // namespace
}  // namespace dunra

DUNRA_QTEST_MAIN(dunra::QtAdaptersTest)

#include "qt_adapters_test.moc"
