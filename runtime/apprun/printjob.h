// Raw print jobs: bytes sent unchanged to the default printer's port. The
// port is the platform's print device: the file OSTRIN_PRN names (appended
// to, held exclusively while a job is open), else the spooler ("lp -s").
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/win/exports.h"

namespace apprun {

class PLAT_TEST_EXPORT PrintJob {
public:
  PrintJob() = default;
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;
  // False when the port cannot be opened or is held by another job.
  bool openPort();
  // False when not every byte was written.
  bool write(const void* data, std::uint32_t length);

private:
  std::FILE* port_ = nullptr;
  bool spooler_ = false;
  int fd_ = -1;
};

}  // namespace apprun
