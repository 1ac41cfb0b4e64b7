// Makes every file write of this process fail while it lives, as a full
// disk would: the file size limit drops to a few bytes (the signal it
// raises is ignored, so the write returns its error). Works for every user,
// root included, unlike a directory without write permission.
#pragma once

#include <sys/resource.h>

#include <csignal>

class FailingWrites {
public:
  FailingWrites() {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved_;
    tiny.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
  }
  ~FailingWrites() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FailingWrites(const FailingWrites&) = delete;
  FailingWrites& operator=(const FailingWrites&) = delete;

private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};
