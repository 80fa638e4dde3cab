#include "platform/posix_mapped_bytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

#include "platform/posix_file_stamp.h"

namespace dunra {
namespace {

// A fixed table: the handler may neither allocate nor lock.
constexpr int kSlots = 8;

struct Slot {
  std::atomic<uintptr_t> begin{0};  // 0: free
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> damaged{false};
};

constinit Slot slots[kSlots]{};
struct sigaction previous_action;

uintptr_t PageSize() {
  static const auto size = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

void OnBusError(int signal_number, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  if (info->si_code > 0) {  // a fault, not a signal someone sent
    for (Slot& slot : slots) {
      const uintptr_t begin = slot.begin.load();
      const uintptr_t end = slot.end.load();
      if (begin == 0 || address < begin || address >= end) continue;
      // Zeros from the lost page to the mapping's end: the faulting read
      // runs again and goes on.
      const uintptr_t page = address & ~(PageSize() - 1);
      if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
        slot.damaged.store(true);
        return;
      }
    }
  }
  // Not one of ours: whatever the program had before.
  ::sigaction(SIGBUS, &previous_action, nullptr);
  if ((previous_action.sa_flags & SA_SIGINFO) != 0 && previous_action.sa_sigaction != nullptr) {
    previous_action.sa_sigaction(signal_number, info, context);
  } else if (previous_action.sa_handler != SIG_DFL && previous_action.sa_handler != SIG_IGN) {
    previous_action.sa_handler(signal_number);
  } else if (info->si_code <= 0) {
    ::raise(SIGBUS);
  }
  // A fault returns to its instruction, which faults again under the
  // restored action.
}

bool InstallHandler() {
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  return ::sigaction(SIGBUS, &action, &previous_action) == 0;
}

class GuardedMapping : public MappedBytes {
 public:
  GuardedMapping(int fd, void* address, size_t length, const FileStamp& opened, int slot)
      : fd_(fd), address_(address), length_(length), opened_(opened), slot_(slot) {}
  ~GuardedMapping() override {
    slots[slot_].begin.store(0);
    slots[slot_].damaged.store(false);
    ::munmap(address_, length_);
    ::close(fd_);
  }
  GuardedMapping(const GuardedMapping&) = delete;
  GuardedMapping& operator=(const GuardedMapping&) = delete;

  // The stamp is asked as well: the system reads a lost page (for a
  // gathered write) without any signal, and a write in place shows only
  // there.
  bool Whole() const override {
    if (slots[slot_].damaged.load()) return false;
    struct stat st;
    return ::fstat(fd_, &st) == 0 && StampOf(st) == opened_;
  }

 private:
  int fd_;
  void* address_;
  size_t length_;
  FileStamp opened_;
  int slot_;
};

}  // namespace

std::unique_ptr<MappedBytes> MapGuarded(int fd, const FileStamp& opened, const uint8_t** data) {
  const auto size = static_cast<size_t>(opened.size);
  static const bool guarded = InstallHandler();
  if (!guarded || size == 0) return nullptr;
  int slot = -1;
  for (int i = 0; i < kSlots && slot < 0; ++i) {
    if (slots[i].begin.load() == 0) slot = i;
  }
  if (slot < 0) return nullptr;
  // A descriptor of its own, to ask the file's length later.
  const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (kept < 0) return nullptr;
  const size_t length = (size + PageSize() - 1) & ~(PageSize() - 1);
  // Populated: the pages are in the page cache, or read ahead now, and
  // mapped in one call rather than faulted in one by one.
  void* address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, kept, 0);
  if (address == MAP_FAILED) {
    ::close(kept);
    return nullptr;
  }
  const auto begin = reinterpret_cast<uintptr_t>(address);
  slots[slot].damaged.store(false);
  slots[slot].end.store(begin + length);
  slots[slot].begin.store(begin);
  *data = static_cast<const uint8_t*>(address);
  return std::make_unique<GuardedMapping>(kept, address, length, opened, slot);
}

}  // namespace dunra
