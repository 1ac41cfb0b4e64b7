// Conversion of the host's records to the workstation code page, through the
// national-language functions of the client connectivity product when that
// library is installed, else through a built-in single-byte table.
#pragma once

#include <cstddef>

class HostConverter {
public:
  // Built once, from the host CCSID of the first record.
  explicit HostConverter(int hostCcsid);
  ~HostConverter();
  HostConverter(const HostConverter&) = delete;
  HostConverter& operator=(const HostConverter&) = delete;

  // Converts `length` bytes in place; the result never exceeds `capacity`
  // bytes. Answers the converted length; a failed conversion keeps the
  // bytes as they were.
  std::size_t toPc(char* text, std::size_t length, std::size_t capacity);

  bool fallback() const { return fallback_; }
  int dbcs() const { return dbcs_; }
  int errorCode() const { return errorCode_; }

private:
  int pcCodePage_ = 1252;
  int ansiCodePage_ = 1252;
  int workstationCodePage_ = 1252;
  int hostCodePage_ = 37;
  int hostCcsid_ = 37;
  bool fallback_ = true;
  int dbcs_ = 0;
  int errorCode_ = 0;
  void* hostToPc_ = nullptr;
  void* pcToHost_ = nullptr;
};
