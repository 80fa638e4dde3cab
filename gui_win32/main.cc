// Dunra's Windows entry: the real services, start-up, the message loop.
#include "gui_win32/windows_api.h"

#include <string>
#include <vector>

#include "app/animation_state.h"
#include "app/command_line.h"
#include "app/registration.h"
#include "app/startup.h"
#include "gui_win32/dunra1.h"
#include "gui_win32/win32_message_box.h"
#include "gui_win32/win32_open_file_dialog.h"
#include "gui_win32/win32_system_beep.h"
#include "platform/win32_console.h"
#include "platform/win32_directory_lookup.h"
#include "platform/win32_file_system.h"
#include "platform/program_path.h"
#include "platform/win32_registry_store.h"
#include "platform/win32_trash.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  dunra::Win32FileSystem file_system;
  dunra::Win32MessageBox message_box;
  dunra::Win32OpenFileDialog open_dialog;
  dunra::Win32SystemBeep beep;
  dunra::Win32DirectoryLookup directory_lookup;
  dunra::Win32RegistryStore registry;
  dunra::Win32Trash trash;
  // The services hold references to the objects above, which live until wWinMain returns and so
  // outlast the form. register_file_type captures registry by reference and writes the running
  // program's path only when it is called.
  dunra::FormServices services{
      .file_system = file_system,
      .message_box = message_box,
      .open_dialog = open_dialog,
      .beep = beep,
      .directory_lookup = directory_lookup,
      .animation = dunra::ProgramAnimation(),
      .register_file_type =
          [&] { dunra::RegisterFileTypeValues(registry, dunra::RunningProgramPath()); },
      .trash = trash,
  };
  // The UTF-8 arguments become a C-style argv whose pointers point into command_line, so that
  // vector must stay alive while ProgramArguments reads them.
  const std::vector<std::string> command_line = dunra::Utf8CommandLineArguments();
  std::vector<const char*> argv;
  for (const std::string& argument : command_line) argv.push_back(argument.c_str());
  const std::vector<std::string> arguments = dunra::ProgramArguments(int(argv.size()), argv.data());
  // The form is built and run inside the callable given to RunShowingStartupFailure with
  // message_box, so its construction happens under that call and not before it.
  return dunra::RunShowingStartupFailure(message_box, [&] {
    dunra::TForm1 form(instance, services, arguments);
    return form.Run();
  });
}
