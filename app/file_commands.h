// The Compress and Extract commands of the window: the cores of
// compress.h and extract.h, then the report in the memo and the banner's
// sequence on success, and one failure box on any failure. Nothing
// reaches the caller. An older file of the output's name whose content
// differs from the new one goes to the trash, never lost: when it cannot
// be trashed the command fails and the file stays.
#ifndef DUNRA_APP_FILE_COMMANDS_H_
#define DUNRA_APP_FILE_COMMANDS_H_

#include <ostream>
#include <string>

#include "app/command_animation.h"
#include "platform/file_system.h"
#include "app/message_box.h"
#include "app/report_memo.h"
#include "platform/trash.h"

namespace dunra {

inline constexpr char kCompressFailedText[] = "Compressできなかった";
inline constexpr char kExtractFailedText[] = "Extractできなかった";
inline constexpr char kFileErrorCaption[] = "File Error";

class FileCommands {
 public:
  // diagnostics (the terminal, or null) is told why each command failed:
  // the box says only that it did.
  FileCommands(FileSystem& fs, ReportMemo& memo, MessageBoxService& box,
               CommandAnimation& animation, Trash& trash, std::ostream* diagnostics = nullptr);

  // Compresses path to its ".dun" name beside it; on success the memo
  // shows the compress report, then compressFrame = 1 and idleDelay = 7.
  void Compress(const std::string& path);
  // Extracts path to its stored name beside it; on success the memo
  // shows the extract report, then extractFrame = 1 and idleDelay = 3.
  void Extract(const std::string& path);
  // The command a name asks for, the one rule of the command-line argument
  // and dropped files: ".DUN" in any letter case extracts; anything else,
  // no extension included, compresses. Only the name counts: the command
  // reports a missing file or a folder itself.
  void CompressOrExtract(const std::string& path);

 private:
  void Fail(const std::string& path, const char* box_text);

  FileSystem& fs_;
  Trash& trash_;
  ReportMemo& memo_;
  MessageBoxService& box_;
  CommandAnimation& animation_;
  std::ostream* diagnostics_;
};

}  // namespace dunra

#endif  // DUNRA_APP_FILE_COMMANDS_H_
