#include "app/file_commands.h"

#include "commands/compress.h"
#include "commands/extract.h"
#include "commands/reports.h"
#include "platform/trashing_file_system.h"

namespace dunra {
namespace {

// The one outlet of every failure: the box, whose answer is not used.
// A box that fails to show cannot be reported anywhere else.
void ShowFailure(MessageBoxService& box, const char* text) {
  try {
    box.MessageBox(text, kFileErrorCaption, MB_OKCANCEL);
  } catch (...) {
  }
}

}  // namespace

FileCommands::FileCommands(FileSystem& fs, ReportMemo& memo,
                           MessageBoxService& box, CommandAnimation& animation,
                           Trash& trash)
    : fs_(fs), trash_(trash), memo_(memo), box_(box), animation_(animation) {}

void FileCommands::Compress(const std::string& path) {
  try {
    TrashingFileSystem fs(fs_, trash_);
    const std::string report = CompressReport(CompressFile(fs, path));
    memo_.SetTextStr(report);
    animation_.compressFrame = 1;
    animation_.idleDelay = 7;
  } catch (...) {
    ShowFailure(box_, kCompressFailedText);
  }
}

void FileCommands::Extract(const std::string& path) {
  try {
    TrashingFileSystem fs(fs_, trash_);
    const std::string report = ExtractReport(ExtractFile(fs, path));
    memo_.SetTextStr(report);
    animation_.extractFrame = 1;
    animation_.idleDelay = 3;
  } catch (...) {
    ShowFailure(box_, kExtractFailedText);
  }
}

}  // namespace dunra
