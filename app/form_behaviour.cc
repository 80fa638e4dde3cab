/*
 * Turns the window's events into work. The two buttons ask the shared open dialog for a path and
 * pass it to the owned FileCommands. A drop or a single start-up argument goes to its
 * compress-or-extract choice. The timer and the icons drive the banner, the beep and the message
 * box. The AnimationState in services_ is shared with the commands, so a sequence a command starts
 * is shown by each later Timer1Timer tick.
 */
#include "app/form_behaviour.h"

#include "app/command_line.h"
#include "app/expand_long_path.h"
#include "app/open_file_dialog.h"
#include "app/system_beep.h"
#include "app/file_commands.h"
#include "app/message_box.h"

namespace dunra {
namespace {

constexpr char kQuestionMarks[] = " ? ? ? ? ? ? ? ? ? ";
constexpr int kQuestionMarksDelay = 5;

}  // namespace

// commands_ is built from services_, not from services. This works only because services_ is
// declared before commands_ and so is already set. The references FormServices holds still reach
// the caller's objects after the copy.
FormBehaviour::FormBehaviour(const FormServices& services, ReportMemo& memo,
                             BannerTextSetter set_banner_text)
    : services_(services),
      set_banner_text_(std::move(set_banner_text)),
      commands_(std::make_unique<FileCommands>(services_.file_system, memo, services_.message_box,
                                               services_.animation, services_.trash,
                                               services_.diagnostics)) {}

FormBehaviour::~FormBehaviour() = default;

void FormBehaviour::Start(const std::vector<std::string>& arguments) {
  // The registration runs before the argument, so if it throws, no command runs. An empty function
  // skips this step.
  if (services_.register_file_type) services_.register_file_type();
  // Zero or several arguments give no value here, and nothing is dispatched.
  if (std::optional<std::string> argument = SingleArgument(arguments)) {
    commands_->CompressOrExtract(ExpandLongPath(*argument, services_.directory_lookup));
  }
}

void FormBehaviour::Button1Click() {
  OpenFileDialog& dialog = services_.open_dialog;
  // Both title and pattern are set on every use, since the other button may have left its own in
  // the same dialog.
  dialog.SetTitle("Compress");
  dialog.SetFileName("*.*");
  // A cancelled dialog returns false, and no command or animation change follows.
  if (dialog.Execute()) commands_->Compress(dialog.FileName());
}

void FormBehaviour::Button2Click() {
  OpenFileDialog& dialog = services_.open_dialog;
  dialog.SetFileName("*.dun");
  dialog.SetTitle("Extract");
  if (dialog.Execute()) commands_->Extract(dialog.FileName());
}

void FormBehaviour::Timer1Timer() { BannerTick(services_.animation, set_banner_text_); }

void FormBehaviour::Image1MouseMove() {
  // The banner gets the question marks at once, without waiting for the next timer tick.
  set_banner_text_(kQuestionMarks);
  services_.animation.idleDelay = kQuestionMarksDelay;
}

void FormBehaviour::Image2MouseMove() { services_.beep.Beep(); }

void FormBehaviour::Image2MouseDown() {
  services_.message_box.MessageBox("** DONT CLICK **", "error", MB_OK | MB_ICONINFORMATION);
}

void FormBehaviour::DropFiles(const std::vector<std::string>& paths) {
  // An empty list is ignored, and only the first of several paths is handled.
  if (!paths.empty()) commands_->CompressOrExtract(paths.front());
}

}  // namespace dunra
