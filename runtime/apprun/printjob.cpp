// Raw print jobs on the platform's print device.
#include "runtime/apprun/printjob.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace apprun {

PrintJob::~PrintJob() {
  if (!port_) return;
  if (spooler_) pclose(port_);
  else std::fclose(port_);  // closes fd_ and with it the lock
}

bool PrintJob::openPort() {
  const char* device = std::getenv("OSTRIN_PRN");
  if (device && *device) {
    fd_ = ::open(device, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return false;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    port_ = ::fdopen(fd_, "a");
    if (!port_) {
      ::close(fd_);
      return false;
    }
    std::setvbuf(port_, nullptr, _IONBF, 0);
    return true;
  }
  port_ = ::popen("lp -s", "w");
  spooler_ = port_ != nullptr;
  return spooler_;
}

bool PrintJob::write(const void* data, std::uint32_t length) {
  if (!port_) return false;
  return std::fwrite(data, 1, length, port_) == length && std::fflush(port_) == 0;
}

}  // namespace apprun
