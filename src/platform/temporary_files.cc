#include "platform/temporary_files.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace kelvanor {
namespace {

// A signal handler reads a slot's path only while its `inUse` is 1, and the
// path is written only while it is 0.
struct Slot {
  volatile std::sig_atomic_t inUse = 0;
  std::array<char, PATH_MAX> path{};
};
std::array<Slot, kMostTemporaryFiles> slots;

}  // namespace

int KeepTemporaryFile(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return -1;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].inUse != 0) continue;
    std::memcpy(slots[i].path.data(), path, length + 1);
    std::atomic_signal_fence(std::memory_order_release);
    slots[i].inUse = 1;
    return static_cast<int>(i);
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return;
  slots[static_cast<std::size_t>(slot)].inUse = 0;
  std::atomic_signal_fence(std::memory_order_release);
}

void RemoveTemporaryFilesNow() {
  for (Slot& slot : slots) {
    if (slot.inUse == 0) continue;
    std::atomic_signal_fence(std::memory_order_acquire);
    unlink(slot.path.data());
    slot.inUse = 0;
  }
}

}  // namespace kelvanor
