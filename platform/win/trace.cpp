/*
 * Writes time-stamped entries to the destination named by OSTRIN_TRACE, which is read anew on each
 * call, so a change takes effect at once. trace falls back to standard error when the variable is
 * unset or empty, while traceFlow then writes nothing.
 */
#include "platform/win/trace.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace plat {

// Failures are swallowed, exceptions included, so tracing cannot disturb its caller.
void trace(std::string_view text) {
  try {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&secs, &local);
    char stamp[64];
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // Continues at offset n, right after the date, giving for example "12:30:05.007 [42] " at the
    // end.
    std::snprintf(stamp + n, sizeof stamp - n, ".%03d [%d] ", static_cast<int>(ms),
                  static_cast<int>(::getpid()));

    std::string line = stamp;
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
    line += '\n';

    // One write of the whole line with O_APPEND keeps entries of several
    // processes whole.
    const char* dest = std::getenv("OSTRIN_TRACE");
    int fd = 2;
    bool own = false;
    if (dest && *dest && std::string_view(dest) != "stderr") {
      fd = ::open(dest, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0) return;
      own = true;
    }
    const char* p = line.data();
    std::size_t left = line.size();
    // write may accept part of the line, so the rest is sent again; an interrupted call is
    // repeated, and another error drops the remainder.
    while (left > 0) {
      const ssize_t w = ::write(fd, p, left);
      if (w < 0) {
        if (errno == EINTR) continue;
        break;
      }
      p += w;
      left -= static_cast<std::size_t>(w);
    }
    if (own) ::close(fd);
  } catch (...) {
  }
}

void traceFlow(std::string_view text) {
  const char* dest = std::getenv("OSTRIN_TRACE");
  if (dest && *dest) trace(text);
}

}  // namespace plat
