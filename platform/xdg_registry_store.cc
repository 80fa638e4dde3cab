/*
 * Keeps registry keys and string values in one registry export file under the user's data folder,
 * behind the RegistryStore interface. OpenKey and WriteString get the registry through Edit, which
 * loads and parses the file, then change it and pass it to Store. Store saves at once unless
 * BeginChanges has started holding changes in edited_, which CommitChanges then saves in one
 * write. Load records the exact text and access it read, so Save can skip a rewrite to the same
 * text and keep the file's mode. Each failure leaves its reason in last_failure_, and a later
 * throw carries it.
 */
#include "platform/xdg_registry_store.h"

#include <cerrno>
#include <filesystem>
#include <span>

#include "platform/file_name.h"
#include "platform/safe_write.h"
#include "platform/xdg_dirs.h"

namespace dunra {
namespace {

// Far above any registration file; keeps a stray huge file from being
// read whole.
constexpr int64_t kMaxRegistryFileSize = 16 << 20;

}  // namespace

std::string DefaultRegistryFilePath(const Environment& env) {
  const std::string data_home = XdgDataHome(env);
  if (data_home.empty()) return "";
  return data_home + "/dunra/registry.reg";
}

XdgRegistryStore::XdgRegistryStore(FileSystem& fs, std::string file_path)
    : fs_(fs), file_path_(std::move(file_path)) {}

void XdgRegistryStore::SetRootKey(RegistryRoot root) {
  root_ = root;
  // A relative path resolves against current_key_, which belongs to the old root, so the key is
  // dropped.
  current_key_.reset();
}

bool XdgRegistryStore::OpenKey(const std::string& path, bool can_create) {
  const std::optional<std::string> full = ResolveKeyPath(root_, current_key_, path);
  // Cleared first, so that every failing path below leaves no key open and the next WriteString
  // throws with this open's reason.
  current_key_.reset();
  if (!full) {
    last_failure_ = "bad key path: " + path;
    return false;
  }
  RegFile* file = Edit();
  if (file == nullptr) return false;
  if (!file->HasKey(*full)) {
    if (!can_create) {
      last_failure_ = "no such key: " + *full;
      return false;
    }
    file->CreateKey(*full);
    // A key creation that cannot be saved fails the open too, with current_key_ still empty.
    if (!Store(*file)) return false;
  }
  current_key_ = *full;
  return true;
}

void XdgRegistryStore::WriteString(const std::string& name, const std::string& data) {
  if (!current_key_) {
    // After a failed open, why the open failed.
    if (last_failure_.empty()) last_failure_ = "no key is open";
    throw RegistryError(name, last_failure_);
  }
  RegFile* file = Edit();
  if (file == nullptr) throw RegistryError(name, last_failure_);
  // Outside a batch the file is reloaded for each write, and another process may have removed the
  // key since it was opened.
  if (!file->HasKey(*current_key_)) {
    last_failure_ = "key was removed: " + *current_key_;
    throw RegistryError(name, last_failure_);
  }
  file->SetString(*current_key_, name, data);
  if (!Store(*file)) throw RegistryError(name, last_failure_);
}

void XdgRegistryStore::CloseKey() { current_key_.reset(); }

void XdgRegistryStore::BeginChanges() {
  holding_changes_ = true;
  edited_.reset();
}

void XdgRegistryStore::CommitChanges() {
  holding_changes_ = false;
  std::optional<RegFile> file = std::move(edited_);
  // edited_ is cleared before saving, so a failed save still ends the batch; if nothing was edited
  // since BeginChanges, nothing is written.
  edited_.reset();
  if (file && !Save(*file)) throw RegistryError("", last_failure_);
}

void XdgRegistryStore::DropChanges() {
  holding_changes_ = false;
  edited_.reset();
}

RegFile* XdgRegistryStore::Edit() {
  // Outside a batch every call reloads; inside a batch only the first call does. For example,
  // BeginChanges, then OpenKey creating a key, then WriteString load the file once and write
  // nothing until CommitChanges writes once.
  if (!holding_changes_ || !edited_) edited_ = Load();
  return edited_ ? &*edited_ : nullptr;
}

bool XdgRegistryStore::Store(const RegFile& file) { return holding_changes_ || Save(file); }

void XdgRegistryStore::RemoveLeftovers() {
  if (file_path_.empty()) return;
  const std::string folder = ExtractFilePath(file_path_);
  // Listed here: the file system's interface has no listing of its own.
  std::error_code error;
  // An error opening or advancing the listing ends the loop without failing.
  std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string name = entries->path().filename().string();
    if (IsTempFileName(name)) RemoveFileQuietly(fs_, folder + name);
  }
}

bool XdgRegistryStore::HoldsString(RegistryRoot root, const std::string& path,
                                   const std::string& name, const std::string& data) {
  const std::optional<std::string> full = ResolveKeyPath(root, std::nullopt, path);
  if (!full) return false;
  const std::optional<RegFile> file = Load();
  return file && file->GetString(*full, name) == data;
}

std::optional<RegFile> XdgRegistryStore::Load() {
  if (file_path_.empty()) {
    last_failure_ = "no place for the registry file";
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  try {
    const FileContent content = fs_.ReadFileContent(file_path_, kMaxRegistryFileSize);
    bytes.assign(content.bytes.begin(), content.bytes.end());
    access_ = content.access;
    // Kept byte for byte for Save's comparison.
    loaded_text_.emplace(bytes.begin(), bytes.end());
  } catch (const FileError& error) {
    if (error.error_number() == ENOENT) {
      access_.reset();
      loaded_text_.reset();
      // A missing file leaves no text to compare against, so the next Save always writes, and it
      // has no recorded access to keep.
      return RegFile();
    }
    last_failure_ = file_path_ + ": " + error.what();
    return std::nullopt;
  }
  try {
    // A parse failure returns nothing, so Save is never reached with content that would replace a
    // file that could not be parsed.
    return RegFile::Parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const RegFileParseError& error) {
    last_failure_ = file_path_ + ": " + error.what();
    return std::nullopt;
  }
}

bool XdgRegistryStore::Save(const RegFile& file) {
  const std::string text = file.Format();
  // A value written again as it stands (every start after the first)
  // rewrites nothing, so leaves nothing a crash could strand.
  if (text == loaded_text_) return true;
  try {
    // A linked store is the user's arrangement: its target is rewritten
    // and the link stays. The rewritten file keeps the mode and owner read
    // with the old one (a private store stays private).
    const std::string target = fs_.FinalPath(file_path_);
    MakeFolders(fs_, ExtractFilePath(target));
    SafeWriteOptions as_before;
    as_before.access = access_;
    WriteFileSafely(fs_, target,
                    {std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())},
                    as_before);
  } catch (const FileError& error) {
    last_failure_ = error.path() + ": " + error.what();
    return false;
  }
  return true;
}

}  // namespace dunra
