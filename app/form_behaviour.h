// What the main window does, whichever toolkit draws it: its buttons, icons,
// dropped files and banner timer, and the start-up steps it runs while it
// is built. A front-end builds the controls and wires their events here.
#ifndef DUNRA_APP_FORM_BEHAVIOUR_H_
#define DUNRA_APP_FORM_BEHAVIOUR_H_

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/animation_state.h"
#include "app/banner.h"

namespace dunra {

class DirectoryLookup;
class FileCommands;
class FileSystem;
class MessageBoxService;
class OpenFileDialog;
class ReportMemo;
class SystemBeep;
class Trash;

// Everything the window reaches outside itself; main() hands it the real
// services, tests hand it fakes.
struct FormServices {
  FileSystem& file_system;
  MessageBoxService& message_box;
  OpenFileDialog& open_dialog;
  SystemBeep& beep;
  DirectoryLookup& directory_lookup;
  AnimationState& animation;
  // The file-type registration, run once while the form is built. It
  // throws to end start-up. Empty: nothing to register.
  std::function<void()> register_file_type;
  // Where the commands put an older output of other content.
  Trash& trash;
  // Told why a command failed (the terminal); null: silent.
  std::ostream* diagnostics = nullptr;
};

inline constexpr int kTimerIntervalMs = 100;

inline constexpr char kMemoFirstLines[] =
    "* Dunra *\n"
    "\n"
    "Drop a file here, or click Compress or Extract.";

class FormBehaviour {
 public:
  // memo and set_banner_text are the window's report memo and banner.
  FormBehaviour(const FormServices& services, ReportMemo& memo, BannerTextSetter set_banner_text);
  ~FormBehaviour();

  // Start-up once the controls exist: the file-type registration, then the
  // one command-line argument if there is exactly one (after the program
  // name and the toolkit's options). Throws what the registration throws,
  // before any argument is handled.
  void Start(const std::vector<std::string>& arguments);

  void Button1Click();
  void Button2Click();
  void Timer1Timer();
  void Image1MouseMove();
  void Image2MouseMove();
  void Image2MouseDown();
  // Dropped local files: the first goes to its command; the rest is ignored.
  void DropFiles(const std::vector<std::string>& paths);

 private:
  FormServices services_;
  BannerTextSetter set_banner_text_;
  std::unique_ptr<FileCommands> commands_;
};

}  // namespace dunra

#endif  // DUNRA_APP_FORM_BEHAVIOUR_H_
