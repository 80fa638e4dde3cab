// Two runs of the open-file dialog, each in a process of its own as two
// starts of the program would be: neither reads the user's settings nor
// leaves anything in the home or configuration folder.
#include "gui_qt/private_toolkit_settings.h"

#include <signal.h>

#include <QApplication>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "gui_qt/qt_open_file_dialog.h"
#include "gui_qt/qt_test_util.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra {
namespace {

constexpr char kDialogRun[] = "--dialog-run";
constexpr char kWaitRun[] = "--wait-run";

// The child of a run ended by a signal: the program's set-up, then
// waiting in its event loop, as the window would.
int WaitForSignal(int argc, char** argv) {
  PrivateToolkitSettings settings;
  QApplication application(argc, argv);
  std::cout << "ready" << std::endl;
  return QApplication::exec();
}

// The child: the program's settings set-up, then one use of the dialog that
// reports the folder it opened in and its history, and confirms the file
// named by the second argument.
int RunDialogOnce(int argc, char** argv) {
  PrivateToolkitSettings settings;
  QApplication application(argc, argv);
  const QString choice = QString::fromLocal8Bit(argv[2]);
  QString opened_in;
  QStringList history;
  WhenModal<QFileDialog>([&](QFileDialog& shown) {
    opened_in = shown.directory().absolutePath();
    history = shown.history();
    if (auto* name_edit = shown.findChild<QLineEdit*>("fileNameEdit")) {
      name_edit->setText(choice);
      QTest::keyClick(name_edit, Qt::Key_Return);
    }
    if (shown.isVisible()) shown.reject();
  });
  QtOpenFileDialog dialog;
  dialog.SetTitle("Compress");
  dialog.SetFileName("*.*");
  const bool chosen = dialog.Execute();
  std::cout << "opened in " << opened_in.toStdString() << "\n"
            << "history " << history.join(u'|').toStdString() << "\n";
  return chosen ? 0 : 1;
}

// Every file below `folder`, by its path inside it.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next().mid(folder.size());
  return files;
}

class PrivateToolkitSettingsTest : public QObject {
  Q_OBJECT

 private slots:
  void NothingIsReadOrKeptBetweenRuns();
  void ASignalLeavesNothingInTheTemporaryFolder();
};

void PrivateToolkitSettingsTest::NothingIsReadOrKeptBetweenRuns() {
  TempFolder root;
  const QString base = QString::fromStdString(root.path());
  for (const char* name : {"home", "config", "runtime", "cache", "tmp", "start", "elsewhere"}) {
    QVERIFY(QDir(base).mkdir(name));
  }
  root.Write("elsewhere/x.txt", "x");
  // What the toolkit's dialog would have kept from an earlier session.
  const std::string elsewhere = "file://" + root.path() + "elsewhere";
  const std::string earlier = "[FileDialog]\nhistory=" + elsewhere + "\nlastVisited=" + elsewhere +
                              "\nqtVersion=" QT_VERSION_STR "\nsidebarWidth=90\n";
  root.Write("config/QtProject.conf", earlier);

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("HOME", base + "home");
  environment.insert("XDG_CONFIG_HOME", base + "config");
  environment.insert("XDG_RUNTIME_DIR", base + "runtime");
  environment.insert("XDG_CACHE_HOME", base + "cache");
  environment.insert("TMPDIR", base + "tmp");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  for (int run = 1; run <= 2; ++run) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(base + "start");
    child.start(QCoreApplication::applicationFilePath(), {kDialogRun, base + "elsewhere/x.txt"});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output + child.readAllStandardError()));
    QCOMPARE(output, "opened in " + base + "start\nhistory " + base + "start\n");
  }
  QCOMPARE(FilesBelow(base + "home"), QStringList());
  QCOMPARE(FilesBelow(base + "config"), QStringList{"/QtProject.conf"});
  QCOMPARE(QString::fromStdString(ReadWholeFile(root / "config/QtProject.conf")),
           QString::fromStdString(earlier));
  QCOMPARE(FilesBelow(base + "tmp"), QStringList());
}

// A logout ends the program by SIGHUP or SIGTERM, which no destructor
// sees.
void PrivateToolkitSettingsTest::ASignalLeavesNothingInTheTemporaryFolder() {
  TempFolder root;
  const QString base = QString::fromStdString(root.path());
  QVERIFY(QDir(base).mkdir("tmp"));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TMPDIR", base + "tmp");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {kWaitRun});
    QVERIFY(child.waitForStarted(60000));
    while (!child.readAllStandardOutput().contains("ready")) {
      QVERIFY2(child.waitForReadyRead(60000), qPrintable(child.readAllStandardError()));
    }
    QCOMPARE(::kill(static_cast<pid_t>(child.processId()), signal_number), 0);
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QCOMPARE(QDir(base + "tmp")
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
  }
}

}  // namespace
}  // namespace dunra

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], dunra::kDialogRun) == 0) {
    return dunra::RunDialogOnce(argc, argv);
  }
  if (argc == 2 && std::strcmp(argv[1], dunra::kWaitRun) == 0) {
    return dunra::WaitForSignal(argc, argv);
  }
  dunra::IsolateTestEnvironment();
  QApplication application(argc, argv);
  dunra::PrivateToolkitSettingsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "private_toolkit_settings_test.moc"
