#include "app/file_commands.h"

#include <new>
#include <ostream>

#include "commands/compress.h"
#include "commands/extract.h"
#include "commands/reports.h"
#include "app/trashing_file_system.h"
#include "platform/file_name.h"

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

// Why the exception being handled was thrown, for a person to read.
std::string CurrentReason() {
  try {
    throw;
  } catch (const FileError& e) {
    return e.path().empty() ? e.what() : e.path() + ": " + e.what();
  } catch (const std::bad_alloc&) {
    return "not enough memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

FileCommands::FileCommands(FileSystem& fs, ReportMemo& memo, MessageBoxService& box,
                           CommandAnimation& animation, Trash& trash, std::ostream* diagnostics)
    : fs_(fs),
      trash_(trash),
      memo_(memo),
      box_(box),
      animation_(animation),
      diagnostics_(diagnostics) {}

// Called from a handler: says why on the terminal, then shows the box.
void FileCommands::Fail(const std::string& path, const char* box_text) {
  if (diagnostics_ != nullptr) {
    *diagnostics_ << "dunra: " << path << ": " << CurrentReason() << std::endl;
  }
  ShowFailure(box_, box_text);
}

void FileCommands::Compress(const std::string& path) {
  try {
    TrashingFileSystem fs(fs_, trash_);
    const std::string report = CompressReport(CompressFile(fs, path));
    memo_.SetTextStr(report);
    animation_.compressFrame = 1;
    animation_.idleDelay = 7;
  } catch (...) {
    Fail(path, kCompressFailedText);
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
    Fail(path, kExtractFailedText);
  }
}

void FileCommands::CompressOrExtract(const std::string& path) {
  if (AnsiUpperCase(ExtractFileExt(path)) == ".DUN") {
    Extract(path);
  } else {
    Compress(path);
  }
}

}  // namespace dunra
