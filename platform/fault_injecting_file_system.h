// A FileSystem for tests over a real one (normally a PosixFileSystem
// over a temporary folder): fails a chosen step on demand, as a full
// disk, a failing device or a busy name would.
#ifndef DUNRA_PLATFORM_FAULT_INJECTING_FILE_SYSTEM_H_
#define DUNRA_PLATFORM_FAULT_INJECTING_FILE_SYSTEM_H_

#include <array>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forwarding_file_system.h"

namespace dunra {

enum class FaultStep {
  kOpen,        // ReadFile fails before reading (no access)
  kRead,        // ReadFile fails while reading (device error)
  kCreate,      // NewTempFile fails (folder not writable)
  kWrite,       // Append fails having written nothing (disk full)
  kShortWrite,  // Append writes half of its bytes, then fails (disk full)
  kSync,        // Sync fails (device error)
  kClose,       // Close or CloseAs fails (deferred write error)
  kRename,      // RenameFile / RenameFileNoReplace fail
  kRemove,      // RemoveFile fails
  kMakeFolder,  // MakeFolder fails (no access)
  kSyncDeferred,  // SyncDeferred fails (device error)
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

  void ReadFileInto(const std::string& path, int64_t max_size,
                    FileContent& file) override;
  std::unique_ptr<WritableFile> NewTempFile(const std::string& folder) override;
  void RenameFile(const std::string& from, const std::string& to) override;
  void RenameFileNoReplace(const std::string& from,
                           const std::string& to) override;
  void RemoveFile(const std::string& path) override;
  void SyncDeferred() override;
  bool MakeFolder(const std::string& path, uint32_t mode) override;

  // Counts a call of step and throws when it is the one to fail.
  void Step(FaultStep step, const std::string& path);

  // Runs action once, right after the next source has been read: a race
  // with another program that changes files meanwhile.
  void AfterNextRead(std::function<void()> action);

 private:
  struct Fault {
    bool armed = false;
    int skip = 0;
    int error_number = 0;
  };

  std::function<void()> after_next_read_;
  std::array<Fault, static_cast<size_t>(FaultStep::kCount)> faults_{};
  std::array<int, static_cast<size_t>(FaultStep::kCount)> calls_{};
};

}  // namespace dunra

#endif  // DUNRA_PLATFORM_FAULT_INJECTING_FILE_SYSTEM_H_
