/*
 * Wraps a real file system, and the writable files it creates, so that chosen steps fail with a
 * chosen errno. Each forwarded call first passes through Step, which counts the call for its
 * FaultStep and throws a FileError once that step's armed fault has used up its skips. The real
 * call is made only if Step did not throw. Temp files are wrapped in FaultInjectingWritableFile,
 * which reports writes, syncs and closes through the same Step. One-shot hooks run after the next
 * read and before the next rename, to stage a race with another program.
 */
#include "platform/testing/fault_injecting_file_system.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace dunra {
namespace {

// The errno a fault uses when FailAt is given 0: EACCES for opening, creating, removing and making
// folders, ENOSPC for writes, EBUSY for renames, and EIO for the device-error steps.
int DefaultError(FaultStep step) {
  switch (step) {
    case FaultStep::kOpen:
    case FaultStep::kCreate:
    case FaultStep::kRemove:
    case FaultStep::kMakeFolder:
      return EACCES;
    case FaultStep::kWrite:
    case FaultStep::kShortWrite:
      return ENOSPC;
    case FaultStep::kRename:
      return EBUSY;
    default:
      return EIO;
  }
}

// The first half of the bytes of pieces, as a short write leaves them.
std::vector<std::span<const uint8_t>> FirstHalf(std::span<const std::span<const uint8_t>> pieces) {
  // Half the total is rounded down. Pieces of 2 and 4 bytes give the whole first piece and 1 byte
  // of the second, and a single byte gives nothing.
  size_t left = 0;
  for (std::span<const uint8_t> piece : pieces) left += piece.size();
  left /= 2;
  std::vector<std::span<const uint8_t>> half;
  for (std::span<const uint8_t> piece : pieces) {
    if (left == 0) break;
    half.push_back(piece.first(std::min(left, piece.size())));
    left -= half.back().size();
  }
  return half;
}

class FaultInjectingWritableFile : public WritableFile {
 public:
  FaultInjectingWritableFile(FaultInjectingFileSystem& fs, std::unique_ptr<WritableFile> real)
      : fs_(fs), real_(std::move(real)) {}

  const std::string& path() const override { return real_->path(); }

  using WritableFile::Append;

  void Append(std::span<const std::span<const uint8_t>> pieces) override {
    try {
      // The short-write step is checked first. When it fires, half the bytes reach the real file
      // before the same FileError is rethrown, and the plain write step is then neither counted
      // nor checked.
      fs_.Step(FaultStep::kShortWrite, path());
    } catch (const FileError&) {
      real_->Append(FirstHalf(pieces));
      throw;
    }
    fs_.Step(FaultStep::kWrite, path());
    // The whole append reaches the real file only after both steps pass, so a kWrite fault leaves
    // the file unchanged.
    real_->Append(pieces);
  }
  void SetAccess(const FileAccess& access) override { real_->SetAccess(access); }
  void SetModified(const FileTime& modified) override { real_->SetModified(modified); }
  void Sync() override {
    fs_.Step(FaultStep::kSync, path());
    real_->Sync();
  }
  void SyncLater() override { real_->SyncLater(); }
  bool Unnamed() const override { return real_->Unnamed(); }
  void KeepOnInterrupt() override { real_->KeepOnInterrupt(); }
  // One kClose step per file: the naming is where it may fail.
  void NameForRename() override {
    fs_.Step(FaultStep::kClose, path());
    real_->NameForRename();
    // The flag is set only after the naming succeeds. If the kClose fault fires in NameForRename,
    // a later Close still takes its own kClose step.
    named_for_rename_ = true;
  }
  void CloseAs(const std::string& path) override {
    // The step is checked against the new name, so its FileError carries the destination path.
    fs_.Step(FaultStep::kClose, path);
    real_->CloseAs(path);
  }
  void Close() override {
    // After NameForRename the close step has already been taken, so Close only forwards.
    if (!named_for_rename_) fs_.Step(FaultStep::kClose, path());
    real_->Close();
  }

 private:
  FaultInjectingFileSystem& fs_;
  std::unique_ptr<WritableFile> real_;
  bool named_for_rename_ = false;
};

}  // namespace

// The table is indexed by the enum's value, so the names must stay in FaultStep's order; kCount
// has no entry.
const char* FaultStepName(FaultStep step) {
  static constexpr const char* kNames[] = {
      "open",   "read",   "create",      "write",         "short_write", "sync",       "close",
      "rename", "remove", "make_folder", "sync_deferred", "look_up",     "sync_folder"};
  return kNames[static_cast<size_t>(step)];
}

FaultInjectingFileSystem::FaultInjectingFileSystem(FileSystem& real) : ForwardingFileSystem(real) {}

// Replaces any earlier fault for step, whether armed or spent, and arms it again with a fresh skip
// count.
void FaultInjectingFileSystem::FailAt(FaultStep step, int skip, int error_number) {
  faults_[static_cast<size_t>(step)] = {true, skip,
                                        error_number != 0 ? error_number : DefaultError(step)};
}

int FaultInjectingFileSystem::calls(FaultStep step) const {
  return calls_[static_cast<size_t>(step)];
}

// Every call is counted, including failing ones and ones made after the fault is spent. With skip
// 2, the first two calls pass, the third throws, and the fault is disarmed so that later calls
// pass.
void FaultInjectingFileSystem::Step(FaultStep step, const std::string& path) {
  ++calls_[static_cast<size_t>(step)];
  Fault& fault = faults_[static_cast<size_t>(step)];
  if (!fault.armed) return;
  if (fault.skip > 0) {
    --fault.skip;
    return;
  }
  fault.armed = false;
  throw FileError(path, fault.error_number);
}

void FaultInjectingFileSystem::ReadFileInto(const std::string& path, int64_t max_size,
                                            FileContent& file) {
  // kOpen is checked before the real read and kRead after it. A kRead fault therefore fires after
  // the content is already in file, and the after-read hook is skipped.
  Step(FaultStep::kOpen, path);
  target().ReadFileInto(path, max_size, file);
  AfterRead(path);
}

void FaultInjectingFileSystem::MapFileInto(const std::string& path, int64_t max_size,
                                           FileContent& file) {
  Step(FaultStep::kOpen, path);
  target().MapFileInto(path, max_size, file);
  AfterRead(path);
}

void FaultInjectingFileSystem::AfterRead(const std::string& path) {
  Step(FaultStep::kRead, path);
  // std::exchange clears the hook before it runs, so it fires once and may set a new hook for the
  // following read.
  if (after_next_read_) std::exchange(after_next_read_, nullptr)();
}

void FaultInjectingFileSystem::AfterNextRead(std::function<void()> action) {
  after_next_read_ = std::move(action);
}

std::unique_ptr<WritableFile> FaultInjectingFileSystem::NewTempFile(const std::string& folder) {
  // The fault is checked before the real file system creates anything, so a kCreate fault leaves
  // nothing on disk.
  Step(FaultStep::kCreate, folder);
  return std::make_unique<FaultInjectingWritableFile>(*this, target().NewTempFile(folder));
}

void FaultInjectingFileSystem::BeforeNextRename(std::function<void()> action) {
  before_next_rename_ = std::move(action);
}

void FaultInjectingFileSystem::RunBeforeRename() {
  if (before_next_rename_) std::exchange(before_next_rename_, nullptr)();
}

void FaultInjectingFileSystem::RenameFile(const std::string& from, const std::string& to) {
  // The fault fires before the hook runs, so a failing rename leaves the hook pending for the next
  // rename.
  Step(FaultStep::kRename, to);
  RunBeforeRename();
  target().RenameFile(from, to);
}

std::optional<std::string> FaultInjectingFileSystem::ReplaceKeepingOld(const std::string& from,
                                                                       const std::string& to) {
  // Without one-step replace the call fails with EOPNOTSUPP before the rename step is counted or
  // the hook runs.
  if (!one_step_replace_) throw FileError(to, EOPNOTSUPP);
  Step(FaultStep::kRename, to);
  RunBeforeRename();
  return target().ReplaceKeepingOld(from, to);
}

void FaultInjectingFileSystem::RenameFileNoReplace(const std::string& from, const std::string& to) {
  Step(FaultStep::kRename, to);
  RunBeforeRename();
  target().RenameFileNoReplace(from, to);
}

void FaultInjectingFileSystem::RemoveFile(const std::string& path) {
  Step(FaultStep::kRemove, path);
  target().RemoveFile(path);
}

void FaultInjectingFileSystem::SyncFolder(const std::string& folder) {
  Step(FaultStep::kSyncFolder, folder);
  target().SyncFolder(folder);
}

void FaultInjectingFileSystem::SyncDeferred() {
  try {
    // When the injected fault fires, the real SyncDeferred still runs and any error of its own is
    // dropped, so the caller sees the injected errno.
    Step(FaultStep::kSyncDeferred, "");
  } catch (const FileError&) {
    // The files are let go as the real one lets them go.
    try {
      target().SyncDeferred();
    } catch (const FileError&) {
    }
    throw;
  }
  target().SyncDeferred();
}

FileEntry FaultInjectingFileSystem::LookUp(const std::string& path) {
  Step(FaultStep::kLookUp, path);
  return target().LookUp(path);
}

bool FaultInjectingFileSystem::Exists(const std::string& path) {
  try {
    // A kLookUp fault makes Exists answer false instead of throwing, and the real file system is
    // not consulted.
    Step(FaultStep::kLookUp, path);
  } catch (const FileError&) {
    return false;
  }
  return target().Exists(path);
}

bool FaultInjectingFileSystem::MakeFolder(const std::string& path, uint32_t mode) {
  Step(FaultStep::kMakeFolder, path);
  return target().MakeFolder(path, mode);
}

}  // namespace dunra
