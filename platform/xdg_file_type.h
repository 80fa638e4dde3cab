// A file type made known to a freedesktop desktop: a shared-MIME-info
// package that maps a glob to the type, a desktop entry that opens the
// type with a program, and the type's icon in the icon theme, all under
// the user's data folder. Files are written only when their content would
// change, and a database is refreshed only when its sources changed or it
// is older than them, so that an unchanged start costs a few reads.
#ifndef DUNRA_PLATFORM_XDG_FILE_TYPE_H_
#define DUNRA_PLATFORM_XDG_FILE_TYPE_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop_file_types.h"
#include "platform/file_system.h"
#include "platform/tool_runner.h"

namespace dunra {

// The texts written for a type; exposed for tests.
std::string MimePackageText(const DesktopFileType& type);
std::string DesktopEntryText(const DesktopFileType& type);
// "application/x-foo" -> "application-x-foo", the type's icon name.
std::string MimeIconName(const std::string& mime_type);
// The Exec value that runs program with one file: quoted as a desktop
// entry's Exec key needs it, before the key's own escaping.
std::string DesktopExecLine(const std::string& program_path);

// Paths below data_home ($XDG_DATA_HOME).
std::string MimePackagePath(const std::string& data_home, const DesktopFileType& type);
std::string DesktopEntryPath(const std::string& data_home, const DesktopFileType& type);
std::string IconPath(const std::string& data_home, const DesktopFileType& type);

// Where a failed refresh is noted as owed, below data_home.
std::string RefreshOwedPath(const std::string& data_home, const DesktopFileType& type,
                            const std::string& tool);

// The installed entry of the type's program, in the first of data_dirs
// that holds one: <prefix>/share/applications/<installed_entry_id>.desktop
// whose <prefix>/bin/<application_id> is the type's program. Empty when
// the program runs from elsewhere (a build folder, another copy).
std::string InstalledEntryPath(FileSystem& fs, const std::vector<std::string>& data_dirs,
                               const DesktopFileType& type);

// Writes what differs and refreshes what needs it. Throws FileError when a
// file cannot be written. A refresher that fails (two starts at once can
// make them collide) does not fail the registration: it is run again at
// the next start, and the returned list says what failed. A refresher
// that is not installed is skipped.
// Where an installed entry opens the same program, the per-user entry is
// not written (and one left by an earlier start is removed): the
// installed one stays the type's default, and nothing per-user names the
// program once its package is removed.
[[nodiscard]] std::vector<std::string> RegisterXdgFileType(
    FileSystem& fs, ToolRunner& tools, const std::string& data_home,
    const std::vector<std::string>& data_dirs, const DesktopFileType& type);

// The same behind the desktop interface.
class XdgDesktopFileTypes : public DesktopFileTypes {
 public:
  XdgDesktopFileTypes(FileSystem& fs, ToolRunner& tools, std::string data_home,
                      std::vector<std::string> data_dirs)
      : fs_(fs),
        tools_(tools),
        data_home_(std::move(data_home)),
        data_dirs_(std::move(data_dirs)) {}
  std::vector<std::string> Register(const DesktopFileType& type) override {
    return RegisterXdgFileType(fs_, tools_, data_home_, data_dirs_, type);
  }

 private:
  FileSystem& fs_;
  ToolRunner& tools_;
  std::string data_home_;
  std::vector<std::string> data_dirs_;
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_XDG_FILE_TYPE_H_
