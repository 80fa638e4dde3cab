// Dunra's entry: the application object, the real services, start-up.
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <cstdlib>
#include <iostream>
#include <optional>

#include "app/animation_state.h"
#include "app/command_line.h"
#include "app/registration.h"
#include "gui_qt/display_platform.h"
#include "gui_qt/dun_icon.h"
#include "gui_qt/dunra1.h"
#include "gui_qt/private_toolkit_settings.h"
#include "gui_qt/qt_message_box.h"
#include "gui_qt/qt_open_file_dialog.h"
#include "gui_qt/qt_system_beep.h"
#include "gui_qt/startup.h"
#include "platform/xdg_registry_store.h"
#include "platform/posix_directory_lookup.h"
#include "platform/posix_file_lock.h"
#include "platform/posix_file_system.h"
#include "platform/program_path.h"
#include "platform/posix_tool_runner.h"
#include "platform/posix_trash.h"
#include "platform/xdg_dirs.h"
#include "platform/xdg_file_type.h"

namespace {

// The running program's absolute path, as the registration names it.
std::string ProgramPath() {
  std::string path = dunra::RunningProgramPath();
  if (path.empty()) {
    path = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
  }
  return path;
}

// The menu entry the window belongs to, so that docks pair the two (the
// Wayland application id): the package's where the installed program runs,
// else the per-user entry that start-up writes.
QString DesktopEntryId(dunra::FileSystem& file_system) {
  const dunra::DesktopFileType type = dunra::DunDesktopFileType(ProgramPath(), {});
  const bool packaged = !dunra::InstalledEntryPath(file_system, dunra::XdgDataDirs(), type).empty();
  return QString::fromStdString(packaged ? type.installed_entry_id : type.application_id);
}

}  // namespace

int main(int argc, char** argv) {
  dunra::PrivateToolkitSettings toolkit_settings;
  // Read before the toolkit takes its own options (-platform, -style, ...)
  // out of argv: a file may be named like one.
  const std::vector<std::string> given = dunra::ProgramArguments(argc, argv);
  if (const std::optional<std::string> platform =
          dunra::ForcedDisplayPlatform(dunra::Environment::Default())) {
    setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
  }
  QApplication application(argc, argv);
  QApplication::setWindowIcon(QPixmap(QStringLiteral(":/icons/mainicon.xpm")));

  dunra::PosixFileSystem file_system;
  QGuiApplication::setDesktopFileName(DesktopEntryId(file_system));
  dunra::QtMessageBoxService message_box;
  dunra::QtOpenFileDialog open_dialog;
  dunra::QtSystemBeep beep;
  dunra::PosixDirectoryLookup directory_lookup;
  const std::string data_home = dunra::XdgDataHome();
  dunra::PosixTrash trash(file_system, data_home.empty() ? "" : data_home + "/Trash");
  dunra::XdgRegistryStore registry(file_system, dunra::DefaultRegistryFilePath());
  dunra::PosixToolRunner tools;
  dunra::PosixFileLocks locks(file_system);
  dunra::XdgDesktopFileTypes desktop(file_system, tools, data_home, dunra::XdgDataDirs());
  dunra::RegistrationTargets registration{
      .registry = registry,
      .desktop = data_home.empty() ? nullptr : &desktop,
      .locks = &locks,
      .lock_path = dunra::RegistrationLockPath(registry.file_path()),
      .diagnostics = &std::cerr,
  };
  dunra::FormServices services{
      .file_system = file_system,
      .message_box = message_box,
      .open_dialog = open_dialog,
      .beep = beep,
      .directory_lookup = directory_lookup,
      .animation = dunra::ProgramAnimation(),
      .register_file_type =
          [&] { dunra::RegisterFileType(registration, ProgramPath(), dunra::DunIconPng()); },
      .trash = trash,
      .diagnostics = &std::cerr,
  };
  return dunra::RunDunra(
      services, dunra::StartArguments(given, dunra::ProgramArguments(argc, argv), file_system));
}
