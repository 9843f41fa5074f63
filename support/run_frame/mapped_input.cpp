#include "run_frame/mapped_input.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace vx {
namespace {

// The copy in progress on this thread, if any: where a SIGBUS raised by it
// returns to.
thread_local sigjmp_buf* copy_in_progress = nullptr;

struct sigaction earlier_action;

void on_sigbus(int sig, siginfo_t* info, void* context) {
  if (sigjmp_buf* back = copy_in_progress) {
    copy_in_progress = nullptr;
    siglongjmp(*back, 1);
  }
  // Not raised by a copy out of a mapping: the action there was before takes
  // over; the faulting access runs again under it.
  sigaction(SIGBUS, &earlier_action, nullptr);
  if (!(earlier_action.sa_flags & SA_SIGINFO) && earlier_action.sa_handler != SIG_DFL &&
      earlier_action.sa_handler != SIG_IGN)
    earlier_action.sa_handler(sig);
  else if ((earlier_action.sa_flags & SA_SIGINFO) && earlier_action.sa_sigaction)
    earlier_action.sa_sigaction(sig, info, context);
}

// Installs the handler once, before the first mapping is read.  SA_NODEFER
// leaves the signal unblocked in the handler, so that leaving it by
// siglongjmp needs no change of the signal mask (and the copy no system call
// to save one).
bool install_handler() {
  static std::once_flag once;
  static bool installed = false;
  std::call_once(once, [] {
    struct sigaction sa {};
    sa.sa_sigaction = on_sigbus;
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    installed = sigaction(SIGBUS, &sa, &earlier_action) == 0;
  });
  return installed;
}

}  // namespace

bool mapped_input::map(int fd, int64_t len) {
  release();
  if (len <= 0 || static_cast<uint64_t>(len) > SIZE_MAX || !install_handler()) return false;
  void* p = mmap(nullptr, static_cast<std::size_t>(len), PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) return false;
  // Records are read front to back.
  madvise(p, static_cast<std::size_t>(len), MADV_SEQUENTIAL);
  p_ = static_cast<const char*>(p);
  len_ = static_cast<std::size_t>(len);
  return true;
}

void mapped_input::release() {
  if (p_) munmap(const_cast<char*>(p_), len_);
  p_ = nullptr;
  len_ = 0;
}

bool mapped_input::copy_from(int64_t at, void* dst, std::size_t n) const {
  if (n == 0) return true;
  sigjmp_buf back;
  if (sigsetjmp(back, 0) != 0) return false;  // the file was shortened under the copy
  // The fences keep the compiler from moving the copy out from between the
  // two stores, or dropping the first as a store nothing reads.
  copy_in_progress = &back;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(dst, p_ + at, n);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  copy_in_progress = nullptr;
  return true;
}

}  // namespace vx
