#include "platform/xdg_file_type.h"

#include <cerrno>
#include <span>
#include <string_view>

#include "platform/file_name.h"
#include "platform/safe_write.h"
#include "platform/xdg_dirs.h"

namespace dunra {
namespace {

constexpr int64_t kMaxCompareSize = 1 << 20;

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A desktop entry's string value: backslash and line breaks escaped.
std::string DesktopValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Writes content to path unless the file already holds exactly that.
// Returns whether it wrote.
bool WriteIfChanged(FileSystem& fs, const std::string& path, std::span<const uint8_t> content) {
  try {
    const std::vector<uint8_t> old = fs.ReadFile(path, kMaxCompareSize);
    if (std::equal(old.begin(), old.end(), content.begin(), content.end())) return false;
  } catch (const FileError&) {
    // Missing or unreadable: write it.
  }
  MakeFolders(fs, ExtractFilePath(path));
  WriteFileSafely(fs, path, {content});
  return true;
}

// True when derived is missing or older than source.
bool IsStale(FileSystem& fs, const std::string& derived, const std::string& source) {
  try {
    const std::optional<int64_t> derived_time = fs.ModificationTime(derived);
    if (!derived_time) return true;
    const std::optional<int64_t> source_time = fs.ModificationTime(source);
    return source_time && *derived_time < *source_time;
  } catch (const FileError&) {
    return true;  // a refresh too many costs little
  }
}

// Runs a refresher when its sources changed, its database is stale or an
// earlier run failed. A failure leaves a note that the refresh is owed, so
// that the next start runs it again whatever the files' times say; it
// comes back as a message instead of failing the registration.
void Refresh(FileSystem& fs, ToolRunner& tools, bool needed, const std::string& tool,
             const std::string& folder, const std::string& owed_note,
             std::vector<std::string>& failures) {
  if (!needed && !fs.Exists(owed_note)) return;
  if (tools.Run({tool, folder}) != ToolResult::kFailed) {
    try {
      if (fs.Exists(owed_note)) fs.RemoveFile(owed_note);
    } catch (const FileError&) {
      // Only costs one more run at the next start.
    }
    return;
  }
  std::string failure = tool + " failed on " + folder;
  try {
    MakeFolders(fs, ExtractFilePath(owed_note));
    WriteFileSafely(fs, owed_note, {});
  } catch (const FileError& error) {
    failure += " (and " + error.path() + ": " + error.what() + ")";
  }
  failures.push_back(failure);
}

std::string TranslatedComments(const DesktopFileType& type) {
  std::string lines;
  for (const auto& [language, text] : type.translated_comments) {
    lines += "    <comment xml:lang=\"" + XmlEscaped(language) + "\">" + XmlEscaped(text) +
             "</comment>\n";
  }
  return lines;
}

}  // namespace

std::string MimeIconName(const std::string& mime_type) {
  std::string name = mime_type;
  for (char& c : name) {
    if (c == '/') c = '-';
  }
  return name;
}

std::string DesktopExecLine(const std::string& program_path) {
  // Inside double quotes, ", `, $ and \ need a backslash; a literal % is
  // written %% wherever it stands.
  std::string line = "\"";
  for (char c : program_path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') line += '\\';
    line += c;
    if (c == '%') line += '%';
  }
  line += "\" %f";
  return line;
}

std::string MimePackageText(const DesktopFileType& type) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" +
         XmlEscaped(type.mime_type) +
         "\">\n"
         "    <comment>" +
         XmlEscaped(type.comment) + "</comment>\n" + TranslatedComments(type) +
         "    <icon name=\"" + XmlEscaped(MimeIconName(type.mime_type)) +
         "\"/>\n"
         "    <glob pattern=\"" +
         XmlEscaped(type.glob) +
         "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string DesktopEntryText(const DesktopFileType& type) {
  // Kept out of menus: the entry exists to open the type. TryExec makes
  // desktops pass over it once the program is gone.
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         DesktopValue(type.application_name) +
         "\n"
         "TryExec=" +
         DesktopValue(type.program_path) +
         "\n"
         "Exec=" +
         DesktopValue(DesktopExecLine(type.program_path)) +
         "\n"
         "Icon=" +
         DesktopValue(MimeIconName(type.mime_type)) +
         "\n"
         "MimeType=" +
         DesktopValue(type.mime_type) +
         ";\n"
         "Terminal=false\n"
         "NoDisplay=true\n";
}

std::string MimePackagePath(const std::string& data_home, const DesktopFileType& type) {
  return data_home + "/mime/packages/" + type.application_id + ".xml";
}

std::string DesktopEntryPath(const std::string& data_home, const DesktopFileType& type) {
  return data_home + "/applications/" + type.application_id + ".desktop";
}

std::string IconPath(const std::string& data_home, const DesktopFileType& type) {
  return data_home + "/icons/hicolor/32x32/mimetypes/" + MimeIconName(type.mime_type) + ".png";
}

std::string RefreshOwedPath(const std::string& data_home, const DesktopFileType& type,
                            const std::string& tool) {
  return data_home + "/" + type.application_id + "/" + tool + ".owed";
}

std::string InstalledEntryPath(FileSystem& fs, const std::vector<std::string>& data_dirs,
                               const DesktopFileType& type) {
  if (type.installed_entry_id.empty()) return "";
  try {
    const std::optional<FileIdentity> program = fs.LookUp(type.program_path).identity;
    if (!program) return "";
    for (const std::string& dir : data_dirs) {
      const std::string entry = dir + "/applications/" + type.installed_entry_id + ".desktop";
      if (!fs.Exists(entry)) continue;
      const std::string command = ExtractFilePath(dir) + "bin/" + type.application_id;
      if (fs.LookUp(command).identity == program) return entry;
    }
  } catch (const FileError&) {
    // Unreadable: taken as no installed entry, as before there was one.
  }
  return "";
}

std::vector<std::string> RegisterXdgFileType(FileSystem& fs, ToolRunner& tools,
                                             const std::string& data_home,
                                             const std::vector<std::string>& data_dirs,
                                             const DesktopFileType& type) {
  const std::string package = MimePackagePath(data_home, type);
  const std::string entry = DesktopEntryPath(data_home, type);
  WriteIfChanged(fs, IconPath(data_home, type), type.icon_png);
  const bool package_changed = WriteIfChanged(fs, package, Bytes(MimePackageText(type)));
  const bool installed = !InstalledEntryPath(fs, data_dirs, type).empty();
  bool entry_changed = false;
  if (!installed) {
    entry_changed = WriteIfChanged(fs, entry, Bytes(DesktopEntryText(type)));
  } else if (fs.Exists(entry)) {
    fs.RemoveFile(entry);
    entry_changed = true;
  }
  std::vector<std::string> failures;
  for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
    const bool mime = tool == std::string_view("update-mime-database");
    const std::string folder = data_home + (mime ? "/mime" : "/applications");
    const bool needed =
        mime ? package_changed || IsStale(fs, folder + "/mime.cache", package)
             : entry_changed || (!installed && IsStale(fs, folder + "/mimeinfo.cache", entry));
    Refresh(fs, tools, needed, tool, folder, RefreshOwedPath(data_home, type, tool), failures);
  }
  return failures;
}

}  // namespace dunra
