#include "platform/posix_temp_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace dunra {
namespace {

// A fixed table: the handler may neither allocate nor lock.
constexpr int kSlots = 16;
constexpr size_t kMaxName = 4096;

enum SlotState : int { kFree, kFilling, kHeld };

struct Slot {
  std::atomic<int> state{kFree};
  char name[kMaxName];
};

// Constant-initialised: a run-time initialiser would touch every slot's
// page at start-up, a page fault each, in every run that writes nothing.
constinit Slot slots[kSlots]{};
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void RemovePendingAndDie(int signal_number) {
  for (Slot& slot : slots) {
    if (slot.state.load() == kHeld) ::unlink(slot.name);
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void InstallHandlers() {
  for (const int signal_number : kSignals) {
    struct sigaction old_action;
    if (::sigaction(signal_number, nullptr, &old_action) != 0) continue;
    // A program that set its own handler, or ignores the signal, keeps it.
    if ((old_action.sa_flags & SA_SIGINFO) != 0 || old_action.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction action {};
    action.sa_handler = RemovePendingAndDie;
    sigemptyset(&action.sa_mask);
    for (const int other : kSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

void PendingTempName::Hold(const std::string& path) {
  Release();
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  if (path.size() >= kMaxName) return;
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (slots[i].state.compare_exchange_strong(expected, kFilling)) {
      std::memcpy(slots[i].name, path.c_str(), path.size() + 1);
      slots[i].state.store(kHeld);
      slot_ = i;
      return;
    }
  }
}

void PendingTempName::Release() {
  if (slot_ < 0) return;
  slots[slot_].state.store(kFree);
  slot_ = -1;
}

}  // namespace dunra
