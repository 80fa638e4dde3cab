// Start-up with the program's own registration step: a store that cannot
// be written ends start-up before the window is shown; a good one is
// written before it is shown.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include <filesystem>

#include "app/registration.h"
#include "gui_qt/dun_icon.h"
#include "gui_qt/dunra1.h"
#include "gui_qt/fake_services.h"
#include "gui_qt/qt_test_util.h"
#include "gui_qt/startup.h"
#include "platform/xdg_registry_store.h"
#include "platform/posix_tool_runner.h"
#include "platform/testing/temp_folder_test_util.h"
#include "platform/xdg_dirs.h"
#include "platform/xdg_file_type.h"

namespace dunra {
namespace {

// The program path contains a space; the registry's DefaultIcon value is built from its folder, as
// the second test checks.
const char kProgram[] = "/opt/dunra tools/dunra";

// The registration as main() builds it, over the test's own XDG folders.
struct ProgramRegistration {
  // The members are initialised in declaration order, so tools exists before desktop uses it;
  // targets names only registry and desktop and leaves its other fields at their defaults.
  explicit ProgramRegistration(FileSystem& fs)
      : registry(fs, DefaultRegistryFilePath()),
        desktop(fs, tools, XdgDataHome(), XdgDataDirs()),
        targets{registry, &desktop} {}
  // The step captures this, so the struct must outlive the returned function and must not be
  // copied or moved while it is in use.
  std::function<void()> Step() {
    return [this] { RegisterFileType(targets, kProgram, DunIconPng()); };
  }
  XdgRegistryStore registry;
  PosixToolRunner tools;
  XdgDesktopFileTypes desktop;
  RegistrationTargets targets;
};

// Each slot runs in the environment that DUNRA_QTEST_MAIN isolates, so XdgDataHome names the
// test's own folder.
class RegistrationStartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Clearing the data home after each test keeps a blocking file or a written registration from
  // carrying into the next test.
  void cleanup() { std::filesystem::remove_all(XdgDataHome()); }
  void AnUnwritableStoreEndsStartUpWithTheMessageAndNoWindow();
  void AFailedDesktopFileKeepsTheRegistryValuesAndEndsStartUp();
  void TheRegistrationIsWrittenBeforeTheWindowShows();
};

// Start-up must end on the registration message without dispatching the file that was passed as an
// argument.
void RegistrationStartupTest::AnUnwritableStoreEndsStartUpWithTheMessageAndNoWindow() {
  // A file where the store's folder belongs: no user, root included, can
  // write the store.
  std::filesystem::create_directories(XdgDataHome());
  WriteWholeFile(XdgDataHome() + "/dunra", "in the way");
  TempFolder folder;
  folder.Write("x.txt", "ABBBBC");
  FakeServices services;
  ProgramRegistration registration(services.file_system);
  services.register_file_type = registration.Step();
  // RunDunra still returns 0 when start-up ends on the registration message.
  QCOMPARE(RunDunra(services.Get(), {folder / "x.txt"}), 0);
  ExpectStartUpEndedWithTheRegistrationMessage(services);
  // Only x.txt remains, so the passed file was not acted on.
  QCOMPARE(folder.Names(), std::vector<std::string>{"x.txt"});  // nothing dispatched
}

// When only the desktop entry fails, the registry values already written are kept.
void RegistrationStartupTest::AFailedDesktopFileKeepsTheRegistryValuesAndEndsStartUp() {
  std::filesystem::create_directories(XdgDataHome());
  // A plain file in place of the applications folder makes writing the desktop entry fail.
  WriteWholeFile(XdgDataHome() + "/applications", "in the way");
  FakeServices services;
  ProgramRegistration registration(services.file_system);
  services.register_file_type = registration.Step();
  QCOMPARE(RunDunra(services.Get(), {}), 0);
  ExpectStartUpEndedWithTheRegistrationMessage(services);
  // The registry file is parsed back to show that its values remain after the failure.
  const RegFile written = RegFile::Parse(ReadWholeFile(DefaultRegistryFilePath()));
  QCOMPARE(written.GetString("HKEY_CLASSES_ROOT\\DUN_auto_file\\DefaultIcon", ""),
           std::optional<std::string>("/opt/dunra tools/dun.ico,0"));
}

// Both the registry file and the per-user dunra.desktop must exist by the time the window is
// visible.
void RegistrationStartupTest::TheRegistrationIsWrittenBeforeTheWindowShows() {
  FakeServices services;
  ProgramRegistration registration(services.file_system);
  services.register_file_type = registration.Step();
  bool registered_when_shown = false;
  // A zero-delay shot fires only once the event loop runs, so it sees the window as RunDunra has
  // shown it.
  QTimer::singleShot(0, [&] {
    registered_when_shown =
        Form1 != nullptr && Form1->isVisible() &&
        services.file_system.Exists(DefaultRegistryFilePath()) &&
        services.file_system.Exists(XdgDataHome() + "/applications/dunra.desktop");
    Form1->Button3->click();
  });
  QCOMPARE(RunDunra(services.Get(), {}), 0);
  QVERIFY(registered_when_shown);
  // An empty list of shown boxes means registration raised no message.
  QVERIFY(services.message_box.shown.empty());
}

}  // namespace
}  // namespace dunra

DUNRA_QTEST_MAIN(dunra::RegistrationStartupTest)

#include "registration_startup_test.moc"
