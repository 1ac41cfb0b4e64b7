#include "dds/ddsverify/eventsfile.h"

#include <ctime>
#include <string>

#include "dds/ddsverify/scanstate.h"
#include "platform/codepage/codepage.h"

namespace {

std::FILE* sharedStream = nullptr;

// The local date and time as 14 digits, year to second.
std::string timestamp14() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  char time[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday);
  std::snprintf(time, sizeof time, "%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return std::string(date) + time;
}

}  // namespace

void ddsEvents::setSharedStream(std::FILE* stream) { sharedStream = stream; }

ddsEvents::ddsEvents(const IString& name, const int& enabled) : enabled_(enabled), name_(name) {
  open();
}

ddsEvents::~ddsEvents() { close(); }

void ddsEvents::open() {
  if (open_) return;
  if (sharedStream) {
    file_ = sharedStream;
    shared_ = true;
  } else if (!name_.isEmpty()) {
    own_ = std::make_unique<plat::ReplacingFile>(name_.str());
    file_ = own_->stream();
    if (!file_) own_.reset();
    shared_ = false;
  }
  open_ = file_ ? 1 : 0;
}

void ddsEvents::close() {
  if (!open_) return;
  if (shared_)
    std::fflush(file_);
  else
    own_->commit();
  own_.reset();
  file_ = nullptr;
  open_ = 0;
}

void ddsEvents::writeLine(const IString& line) {
  if (!open_) return;
  std::fwrite(line.data(), 1, line.length(), file_);
  if (!std::ferror(file_)) {
    if (shared_) std::fflush(file_);  // other runs append to the same stream
    return;
  }
  // A file that cannot be written whole is dropped, not left half written.
  if (own_) own_->discard();
  own_.reset();
  file_ = nullptr;
  open_ = 0;
}

void ddsEvents::writeTimestampRec() {
  if (!writable()) return;
  const std::string stamp = timestamp14();
  char buffer[kLineBufferSize];
  std::snprintf(buffer, sizeof buffer, "%s %d %s%s\r\n", "TIMESTAMP", 0,
                stamp.substr(0, 8).c_str(), stamp.substr(8).c_str());
  writeLine(buffer);
}

void ddsEvents::writeProcessorRec() {
  if (!writable()) return;
  char buffer[kLineBufferSize];
  std::snprintf(buffer, sizeof buffer, "%s %d %d %d\r\n", "PROCESSOR", 1, 0, 1);
  writeLine(buffer);
}

void ddsEvents::writeFileIDRec(short fileId, const IString& fileName) {
  if (!writable()) return;
  const std::string stamp = timestamp14();
  // A name that would overflow the record is cut; its length field says how
  // much of it the record holds.
  std::string name = fileName.str();
  const std::size_t room = kLineBufferSize - 80;
  if (name.size() > room) name.resize(room);
  char buffer[kLineBufferSize];
  std::snprintf(buffer, sizeof buffer, "%s %d %d %d %d %s %s%s %d\r\n", "FILEID", 1, fileId, 0,
                static_cast<int>(name.size()), name.c_str(), stamp.substr(0, 8).c_str(),
                stamp.substr(8).c_str(), 0);
  writeLine(buffer);
}

void ddsEvents::writeFileEndRec(short fileId, unsigned long lineCount) {
  if (!writable()) return;
  char buffer[kLineBufferSize];
  std::snprintf(buffer, sizeof buffer, "%s %d %d %ld\r\n", "FILEEND", 1, fileId,
                static_cast<long>(lineCount));
  writeLine(buffer);
}

void ddsEvents::writeErrorRec(short fileId, annotationType type, unsigned long line,
                              unsigned int position, unsigned int length, const IString& prefix,
                              unsigned long messageNumber, char severityLetter, int severity,
                              const IString& text) {
  if (!writable()) return;
  if (type == annotationChoose) type = line != 0 ? annotation1 : severity >= 25 ? annotation0 : annotation2;
  const long startColumn = position != 0 ? static_cast<long>(position) + 1 : 0;
  const long endColumn = length != 0 ? startColumn + static_cast<long>(length) - 1 : startColumn;
  char number[16];
  std::snprintf(number, sizeof number, "%04lu", messageNumber);
  // The text is the rest of the line; one that would not fit is cut (at a
  // character's start) so the record still ends with its line end. It is held
  // in the workstation code page; the file is UTF-8, and its length field
  // counts characters.
  std::string message = codepage::workstationToUtf8(text.str(), DDS_SHIFT_OUT, DDS_SHIFT_IN);
  const std::size_t room = kLineBufferSize - 200;
  if (message.size() > room) {
    message.resize(room);
    while (!message.empty() && (static_cast<unsigned char>(message.back()) & 0xC0) == 0x80) message.pop_back();
    if (!message.empty() && static_cast<unsigned char>(message.back()) >= 0xC0) message.pop_back();
  }
  int characters = 0;
  for (char c : message) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  char buffer[kLineBufferSize];
  std::snprintf(buffer, sizeof buffer, "%s %d %d %d %ld %ld %d %ld %d %s%s %c %d %d %s\r\n",
                "ERROR", 1, fileId, static_cast<int>(type), static_cast<long>(line),
                static_cast<long>(line), static_cast<int>(startColumn), static_cast<long>(line),
                static_cast<int>(endColumn), prefix.c_str(), number, severityLetter, severity,
                characters, message.c_str());
  writeLine(buffer);
}
