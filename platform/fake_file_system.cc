/*
 * Wraps a real FileSystem so that each faultable call first goes through Step, which counts it
 * and, once the step's armed fault has used up its skips, disarms the fault and throws FileError
 * with the chosen errno. Files from NewTempFile are wrapped as well, so appends, syncs and closes
 * can fail too, and a short write passes half the bytes through before throwing. LookUp, Exists,
 * FinalPath, ModificationTime and SyncFolder pass straight through uncounted.
 */
#include "platform/fake_file_system.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace dunra {
namespace {

// The errno used when FailAt is given 0: kWrite gives ENOSPC, while kRead, kSync and kClose fall
// to EIO.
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
std::vector<std::span<const uint8_t>> FirstHalf(
    std::span<const std::span<const uint8_t>> pieces) {
  // With pieces of 3 and 5 bytes, 8 halves to 4: the whole first piece and 1 byte of the second;
  // an odd total of 7 gives 3.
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

class FakeWritableFile : public WritableFile {
 public:
  FakeWritableFile(FakeFileSystem& fs, std::unique_ptr<WritableFile> real)
      : fs_(fs), real_(std::move(real)) {}

  const std::string& path() const override { return real_->path(); }

  using WritableFile::Append;

  // The short-write fault is checked first; when it fires, half the bytes reach the real file and
  // the same error is rethrown, so the kWrite step is neither reached nor counted.
  void Append(std::span<const std::span<const uint8_t>> pieces) override {
    try {
      fs_.Step(FaultStep::kShortWrite, path());
    } catch (const FileError&) {
      real_->Append(FirstHalf(pieces));
      throw;
    }
    fs_.Step(FaultStep::kWrite, path());
    real_->Append(pieces);
  }
  void SetAccess(const FileAccess& access) override { real_->SetAccess(access); }
  void SetModified(const FileTime& modified) override {
    real_->SetModified(modified);
  }
  void Sync() override {
    fs_.Step(FaultStep::kSync, path());
    real_->Sync();
  }
  void SyncLater() override { real_->SyncLater(); }
  bool Unnamed() const override { return real_->Unnamed(); }
  void CloseAs(const std::string& path) override {
    // The fault reports the target name, not the temporary file's path.
    fs_.Step(FaultStep::kClose, path);
    real_->CloseAs(path);
  }
  void Close() override {
    fs_.Step(FaultStep::kClose, path());
    real_->Close();
  }

 private:
  FakeFileSystem& fs_;
  std::unique_ptr<WritableFile> real_;
};

}  // namespace

const char* FaultStepName(FaultStep step) {
  static constexpr const char* kNames[] = {
      "open", "read", "create", "write", "short_write",
      "sync", "close", "rename", "remove", "make_folder", "sync_deferred"};
  // Indexed by the enum's value, so this list must follow the order of FaultStep.
  return kNames[static_cast<size_t>(step)];
}

FakeFileSystem::FakeFileSystem(FileSystem& real) : real_(real) {}

void FakeFileSystem::FailAt(FaultStep step, int skip, int error_number) {
  // Replaces any earlier fault for this step, skips included; an errno of 0 takes the step's
  // default.
  faults_[static_cast<size_t>(step)] = {
      true, skip, error_number != 0 ? error_number : DefaultError(step)};
}

int FakeFileSystem::calls(FaultStep step) const {
  return calls_[static_cast<size_t>(step)];
}

void FakeFileSystem::Step(FaultStep step, const std::string& path) {
  // Counted before the fault is checked, so calls include skipped and failing ones.
  ++calls_[static_cast<size_t>(step)];
  Fault& fault = faults_[static_cast<size_t>(step)];
  if (!fault.armed) return;
  if (fault.skip > 0) {
    --fault.skip;
    return;
  }
  // Disarmed before throwing, so each FailAt fails exactly one call.
  fault.armed = false;
  throw FileError(path, fault.error_number);
}

void FakeFileSystem::ReadFileInto(const std::string& path, int64_t max_size,
                                  FileContent& file) {
  // An open fault stops the read before it starts; a read fault throws after the real read has
  // already filled file.
  Step(FaultStep::kOpen, path);
  real_.ReadFileInto(path, max_size, file);
  Step(FaultStep::kRead, path);
  // The action is cleared before it runs, so it runs only once and may itself set a new one.
  if (after_next_read_) std::exchange(after_next_read_, nullptr)();
}

void FakeFileSystem::AfterNextRead(std::function<void()> action) {
  after_next_read_ = std::move(action);
}

std::unique_ptr<WritableFile> FakeFileSystem::NewTempFile(
    const std::string& folder) {
  Step(FaultStep::kCreate, folder);
  // Each wrapped file keeps a reference to this object, so it must not outlive it.
  return std::make_unique<FakeWritableFile>(*this, real_.NewTempFile(folder));
}

void FakeFileSystem::RenameFile(const std::string& from,
                                const std::string& to) {
  Step(FaultStep::kRename, to);
  real_.RenameFile(from, to);
}

void FakeFileSystem::RenameFileNoReplace(const std::string& from,
                                         const std::string& to) {
  Step(FaultStep::kRename, to);
  real_.RenameFileNoReplace(from, to);
}

void FakeFileSystem::RemoveFile(const std::string& path) {
  Step(FaultStep::kRemove, path);
  real_.RemoveFile(path);
}

void FakeFileSystem::SyncFolder(const std::string& folder) {
  real_.SyncFolder(folder);
}

void FakeFileSystem::SyncDeferred() {
  try {
    // On an injected failure the real deferred syncs still run, with their own errors swallowed,
    // so the files are released while the caller sees the injected error.
    Step(FaultStep::kSyncDeferred, "");
  } catch (const FileError&) {
    // The files are let go as the real one lets them go.
    try {
      real_.SyncDeferred();
    } catch (const FileError&) {
    }
    throw;
  }
  real_.SyncDeferred();
}

FileEntry FakeFileSystem::LookUp(const std::string& path) {
  return real_.LookUp(path);
}

bool FakeFileSystem::Exists(const std::string& path) {
  return real_.Exists(path);
}

}  // namespace dunra

namespace dunra {

std::string FakeFileSystem::FinalPath(const std::string& path) {
  return real_.FinalPath(path);
}

bool FakeFileSystem::MakeFolder(const std::string& path, uint32_t mode) {
  Step(FaultStep::kMakeFolder, path);
  return real_.MakeFolder(path, mode);
}

std::optional<int64_t> FakeFileSystem::ModificationTime(const std::string& path) {
  return real_.ModificationTime(path);
}

}  // namespace dunra
