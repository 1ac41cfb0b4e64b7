// The line reader of the run time's text files (executable part
// definitions, part registration tables): the whole file is read at once
// and split at line feeds in place.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/exports.h"

namespace apprun {

// Errors of the run time's text files, registry and factory: the source
// module and line where they were raised. Not of the class library's family.
class PLAT_TEST_EXPORT DuvException {
public:
  DuvException(const char* source, int line) : source_(source), line_(line) {}
  virtual ~DuvException() = default;
  const char* source() const { return source_; }
  int line() const { return line_; }

private:
  const char* source_;
  int line_;
};
class PLAT_TEST_EXPORT DuvExBadInput : public DuvException {
  using DuvException::DuvException;
};
class PLAT_TEST_EXPORT DuvExBadRegTable : public DuvException {
  using DuvException::DuvException;
};
class PLAT_TEST_EXPORT DuvExBadVendorDLL : public DuvException {
  using DuvException::DuvException;
};
class PLAT_TEST_EXPORT DuvExBadVendorType : public DuvException {
  using DuvException::DuvException;
};

class PLAT_TEST_EXPORT AsciiFile {
public:
  // Raises DuvExBadInput when the file cannot be opened or read. Every file
  // opened is noted in filesRead().
  explicit AsciiFile(const std::string& fileName);

  enum class Line { Delivered, End, TooLong };
  // The next line, without its line feed and cut at a carriage return. A
  // line of bufferSize characters or more is not delivered: TooLong. A last
  // line without a line feed behind it is not delivered.
  Line readLine(std::string& line, std::size_t bufferSize);

private:
  std::vector<char> content_;
  std::size_t next_ = 0;
};

// Every file the run time's line reader opened in this process (definitions,
// registration tables and their includes), in order: the inputs a program
// that writes files must not write over.
PLAT_EXPORT const std::vector<std::filesystem::path>& filesRead();

}  // namespace apprun
