#include "dds/ddsverify/eventsfile.h"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "dds/ddsverify/plaintext.h"
#include "dds/ddsverify/scanstate.h"
#include "platform/codepage/codepage.h"

namespace {

std::FILE* sharedStream = nullptr;

// A record of the events file, put together in a buffer of the longest
// record: what goes past it is dropped.
class RecordText {
public:
  void character(char c) {
    if (used_ < kRoom) buffer_[used_++] = c;
  }
  // A C string, up to its terminator.
  void text(const char* s) { bytes(s, std::strlen(s)); }
  void bytes(const char* s, std::size_t n) {
    if (n > kRoom - used_) n = kRoom - used_;
    ddstext::copyBytes(buffer_ + used_, s, n);
    used_ += n;
  }
  // The decimal text of a value, at least `width` digits (zeros before).
  void number(long long value, int width = 1) {
    char digits[24];
    char* const end = digits + sizeof digits;
    char* from = ddstext::decimalDigitsBefore(end, value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                                             : static_cast<unsigned long long>(value));
    while (end - from < width) *--from = '0';
    if (value < 0) *--from = '-';
    bytes(from, static_cast<std::size_t>(end - from));
  }
  // A blank and a number.
  void field(long long value) {
    character(' ');
    number(value);
  }
  // The text up to a NUL (a NUL severity letter ends it, as in a C string).
  std::string_view view() const {
    const void* nul = std::memchr(buffer_, '\0', used_);
    return std::string_view(buffer_, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer_) : used_);
  }

private:
  static constexpr std::size_t kRoom = ddsEvents::kLineBufferSize - 1;
  char buffer_[ddsEvents::kLineBufferSize];
  std::size_t used_ = 0;
};

// The local date and time as 14 digits, year to second.
void timestamp14(RecordText& record) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  record.number(local.tm_year + 1900, 4);
  record.number(local.tm_mon + 1, 2);
  record.number(local.tm_mday, 2);
  record.number(local.tm_hour, 2);
  record.number(local.tm_min, 2);
  record.number(local.tm_sec, 2);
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
    if (!file_) {
      writeError_ = own_->error() ? own_->error() : EIO;
      own_.reset();
    }
    shared_ = false;
  }
  open_ = file_ ? 1 : 0;
}

void ddsEvents::close() {
  if (!open_) return;
  if (shared_) {
    std::fflush(file_);
  } else {
    placed_ = own_->commit();
    if (!placed_ && writeError_ == 0) writeError_ = own_->error() ? own_->error() : EIO;
  }
  own_.reset();
  file_ = nullptr;
  open_ = 0;
}

bool ddsEvents::readyToCommit() {
  if (open_ && !shared_ && std::fflush(file_) != 0) {
    writeError_ = errno ? errno : EIO;
    discardOutput();
  }
  return writeError_ == 0;
}

void ddsEvents::discardOutput() {
  if (!open_) return;
  if (own_) own_->discard();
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
  if (writeError_ == 0) writeError_ = errno ? errno : EIO;
  discardOutput();
}

// The header records are put together field by field as the error records
// are (as their formats would, cut to the line buffer), no format parsed.
void ddsEvents::writeTimestampRec() {
  if (!writable()) return;
  RecordText record;  // "%s %d %s\r\n": TIMESTAMP 0 and the date and time
  record.text("TIMESTAMP 0 ");
  timestamp14(record);
  record.text("\r\n");
  writeLine(IString(record.view()));
}

void ddsEvents::writeProcessorRec() {
  if (!writable()) return;
  writeLine("PROCESSOR 1 0 1\r\n");
}

void ddsEvents::writeFileIDRec(short fileId, const IString& fileName) {
  if (!writable()) return;
  // A name that would overflow the record is cut; its length field says how
  // much of it the record holds.
  std::string name = fileName.str();
  const std::size_t room = kLineBufferSize - 80;
  if (name.size() > room) name.resize(room);
  // "%s %d %d %d %d %s %s %d\r\n": FILEID 1, the id, 0, the name's length
  // and the name, the date and time, 0.
  RecordText record;
  record.text("FILEID 1");
  record.field(fileId);
  record.text(" 0");
  record.field(static_cast<int>(name.size()));
  record.character(' ');
  record.text(name.c_str());
  record.character(' ');
  timestamp14(record);
  record.text(" 0\r\n");
  writeLine(IString(record.view()));
}

void ddsEvents::writeFileEndRec(short fileId, unsigned long lineCount) {
  if (!writable()) return;
  RecordText record;  // "%s %d %d %ld\r\n"
  record.text("FILEEND 1");
  record.field(fileId);
  record.field(static_cast<long>(lineCount));
  record.text("\r\n");
  writeLine(IString(record.view()));
}

void ddsEvents::writeErrorRec(short fileId, annotationType type, unsigned long line,
                              unsigned int position, unsigned int length, const IString& prefix,
                              unsigned long messageNumber, char severityLetter, int severity,
                              const IString& text) {
  if (!writable()) return;
  if (type == annotationChoose) type = line != 0 ? annotation1 : severity >= 25 ? annotation0 : annotation2;
  const long startColumn = position != 0 ? static_cast<long>(position) + 1 : 0;
  const long endColumn = length != 0 ? startColumn + static_cast<long>(length) - 1 : startColumn;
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
  // Bytes that start a character (not 10xxxxxx), eight at a time.
  std::size_t i = 0;
  for (; i + 8 <= message.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, message.data() + i, sizeof word);
    const std::uint64_t continuation = word & ~(word << 1) & 0x8080808080808080ull;
    characters += 8 - std::popcount(continuation);
  }
  for (; i < message.size(); ++i) characters += (static_cast<unsigned char>(message[i]) & 0xC0) != 0x80;
  // The record put together field by field (as the format
  // "%s %d %d %d %ld %ld %d %ld %d %s%04lu %c %d %d %s\r\n" would, cut to
  // the line buffer and at a NUL severity letter): one error record a
  // diagnostic, so no format is parsed for each.
  RecordText record;
  record.text("ERROR 1");
  record.field(fileId);
  record.field(static_cast<int>(type));
  record.field(static_cast<long>(line));
  record.field(static_cast<long>(line));
  record.field(static_cast<int>(startColumn));
  record.field(static_cast<long>(line));
  record.field(static_cast<int>(endColumn));
  record.character(' ');
  record.text(prefix.c_str());
  record.number(messageNumber, 4);
  record.character(' ');
  record.character(severityLetter);
  record.field(severity);
  record.field(characters);
  record.character(' ');
  record.text(message.c_str());
  record.text("\r\n");
  writeLine(IString(record.view()));
}
