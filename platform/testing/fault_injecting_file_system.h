// A FileSystem for tests over a real one (normally a PosixFileSystem
// over a temporary folder): fails a chosen step on demand, as a full
// disk, a failing device or a busy name would.
#ifndef DUNRA_PLATFORM_TESTING_FAULT_INJECTING_FILE_SYSTEM_H_
#define DUNRA_PLATFORM_TESTING_FAULT_INJECTING_FILE_SYSTEM_H_

#include <array>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace dunra {

enum class FaultStep {
  kOpen,          // ReadFile fails before reading (no access)
  kRead,          // ReadFile fails while reading (device error)
  kCreate,        // NewTempFile fails (folder not writable)
  kWrite,         // Append fails having written nothing (disk full)
  kShortWrite,    // Append writes half of its bytes, then fails (disk full)
  kSync,          // Sync fails (device error)
  kClose,         // Close, CloseAs or NameForRename fails (deferred write error)
  kRename,        // RenameFile / RenameFileNoReplace / ReplaceKeepingOld fail
  kRemove,        // RemoveFile fails
  kMakeFolder,    // MakeFolder fails (no access)
  kSyncDeferred,  // SyncDeferred fails (device error)
  kLookUp,        // LookUp fails, and Exists answers no, as a failed lstat makes it
  kSyncFolder,    // SyncFolder fails (device error)
  kCount
};

const char* FaultStepName(FaultStep step);

class FaultInjectingFileSystem : public ForwardingFileSystem {
 public:
  explicit FaultInjectingFileSystem(FileSystem& real);

  // Lets skip calls of step succeed, then fails the next one with
  // error_number. One fault per step; a later call replaces it.
  void FailAt(FaultStep step, int skip = 0, int error_number = 0);
  // Disarms every fault not yet met.
  void ClearFaults() { faults_ = {}; }
  // How many times step was attempted, failed or not.
  int calls(FaultStep step) const;

  void ReadFileInto(const std::string& path, int64_t max_size, FileContent& file) override;
  // The same faults and actions as ReadFileInto.
  void MapFileInto(const std::string& path, int64_t max_size, FileContent& file) override;
  std::unique_ptr<WritableFile> NewTempFile(const std::string& folder) override;
  void RenameFile(const std::string& from, const std::string& to) override;
  std::optional<std::string> ReplaceKeepingOld(const std::string& from,
                                               const std::string& to) override;
  void RenameFileNoReplace(const std::string& from, const std::string& to) override;
  void RemoveFile(const std::string& path) override;
  void SyncDeferred() override;
  void SyncFolder(const std::string& folder) override;
  bool MakeFolder(const std::string& path, uint32_t mode) override;
  FileEntry LookUp(const std::string& path) override;
  bool Exists(const std::string& path) override;

  // Counts a call of step and throws when it is the one to fail.
  void Step(FaultStep step, const std::string& path);

  // Runs action once, right after the next source has been read: a race
  // with another program that changes files meanwhile.
  void AfterNextRead(std::function<void()> action);
  // Runs action once, right before the next rename or replace: another
  // program saving over a name in between.
  void BeforeNextRename(std::function<void()> action);
  // Makes ReplaceKeepingOld fail as where the file system cannot swap
  // two names.
  void LackOneStepReplace() { one_step_replace_ = false; }

 private:
  struct Fault {
    bool armed = false;
    int skip = 0;
    int error_number = 0;
  };

  void RunBeforeRename();
  void AfterRead(const std::string& path);

  std::function<void()> after_next_read_;
  std::function<void()> before_next_rename_;
  bool one_step_replace_ = true;
  std::array<Fault, static_cast<size_t>(FaultStep::kCount)> faults_{};
  std::array<int, static_cast<size_t>(FaultStep::kCount)> calls_{};
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_TESTING_FAULT_INJECTING_FILE_SYSTEM_H_
