// The pseudo-server "LOCAL": the workstation's own files answer the member,
// list, lock and information requests, and its commands run as programs.
#include "comm/hostquery/request/local.h"

#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include "platform/win/process.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

namespace hq {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kListDirectories = 0x200;
constexpr uint32_t kWantStamp = 0x8000;
constexpr std::size_t kStampSize = 8;
constexpr std::size_t kReadBufferSize = 4099;
// The longest line a local write takes before its line end.
constexpr std::size_t kLongestLocalLine = 4097;
constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kCommandLineMax = 254;
constexpr std::string_view kCommandLineHead = "MERROWEDIT /C MERROW D LOCAL ";
constexpr char kWorkstationDrive = 'C';

int16_t mapErrno(int error) {
  switch (error) {
    case 0: return 0;
    case ENOENT: return QRERC_FILE_NF;
    case ENOTDIR: return QRERC_PATH_NF;
    case EACCES:
    case EPERM: return QRERC_FILE_AUTH;
    case ENOMEM: return QRERC_MEMORY_STORAGE;
    case ENOSPC: return QRERC_FILE_STORAGE;
    case ENAMETOOLONG: return QRERC_FILE_NAME;
    default: return QRERC_LOCAL_ERR;
  }
}

// The file stamp: year (workstation order), month, day, hour, minute,
// second of the last write (local time) and a zero byte.
bool fileStamp(const fs::path& file, unsigned char stamp[kStampSize]) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return false;
  std::tm t{};
  localtime_r(&st.st_mtime, &t);
  const uint16_t year = static_cast<uint16_t>(t.tm_year + 1900);
  std::memcpy(stamp, &year, 2);
  const int rest[] = {t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0};
  for (int i = 0; i < 6; ++i) stamp[2 + i] = static_cast<unsigned char>(rest[i]);
  return true;
}

// A stamp as the 10-byte field callers keep: length 8, then the stamp.
void stampField(const unsigned char stamp[kStampSize], void* field) {
  auto* p = static_cast<unsigned char*>(field);
  putU2BigEndian(kStampSize, p);
  std::memcpy(p + 2, stamp, kStampSize);
}

bool validName(const char* name) { return name && *name && std::strlen(name) < 260 && !PellixInvalidFileName(name); }

constexpr int kAttributeProfileFailed = 254;
// The attribute store's result numbers as codes.
int16_t mapAttributeResult(int rc) {
  switch (rc) {
    case 0: return 0;
    case 8: return QRERC_MEMORY_STORAGE;
    case 111: return QRERC_BUFFER_SMALL;
    case 385: return QRERC_FILE_NAME;
    default: return QRERC_LOCAL_ERR;
  }
}

// The parts of a file that the flags select, in information-block order.
// A list entry takes the type and subject as the attribute readers give
// them (whole, or empty when unreadable); an information block asks the
// store itself with the room the caller's `capacity` leaves and ends on its
// failures.
int16_t describe(const fs::path& file, uint32_t flags, bool fullName, std::string& out, bool listEntry,
                 std::size_t capacity) {
  if (fullName) {
    out += file.string();
    out += '\0';
  }
  if (flags & kInfoDate) {
    unsigned char stamp[kStampSize];
    if (!fileStamp(file, stamp)) return QRERC_LOCAL_ERR;
    out.append(reinterpret_cast<const char*>(stamp), kStampSize);
  }
  if (flags & kInfoSize) {
    std::error_code error;
    const uint32_t size = static_cast<uint32_t>(fs::file_size(file, error));
    if (error) return mapErrno(error.value());
    out.append(reinterpret_cast<const char*>(&size), 4);
  }
  // Type and subject are emulated attributes of the file.
  for (const char* attribute : {".TYPE", ".SUBJECT"}) {
    const bool type = attribute[1] == 'T';
    if (!(flags & (type ? kInfoType : kInfoText))) continue;
    if (listEntry) {
      uint16_t length = 0;
      std::unique_ptr<char[]> value((type ? readTypeAttribute : readSubjectAttribute)(file.c_str(), &length));
      if (!value) return QRERC_MEMORY_STORAGE;
      out.append(value.get(), strnlen(value.get(), length));
      out += '\0';
      continue;
    }
    // Not even the value's zero fits.
    if (out.size() >= capacity) return QRERC_BUFFER_SMALL;
    const std::size_t room = std::min<std::size_t>(capacity - out.size(), 0xFFFF);
    std::string value(room, '\0');
    uint16_t length = static_cast<uint16_t>(room);
    const int rc = PellixGetEA(file.c_str(), attribute, nullptr, value.data(), &length);
    if (rc != 0) {
      out += '\0';
      if (rc != kAttributeProfileFailed) return mapAttributeResult(rc);
      continue;
    }
    out.append(value.data(), strnlen(value.data(), std::min<std::size_t>(length, room)));
    out += '\0';
  }
  return 0;
}

// The part of a list entry that is never cut: the name with its zero, then
// the stamp and the size when the flags select them (a directory entry is
// its name only).
std::size_t fixedEntryPart(const std::string& entry, uint32_t flags) {
  std::size_t fixed = std::strlen(entry.c_str()) + 1;
  if (flags & kListDirectories) return fixed;
  if (flags & kInfoDate) fixed += kStampSize;
  if (flags & kInfoSize) fixed += 4;
  return fixed;
}

// The file's stored type; empty when none.
std::string storedType(const fs::path& file) {
  uint16_t length = 0;
  std::unique_ptr<char[]> type(readTypeAttribute(file.c_str(), &length));
  return type ? std::string(type.get(), strnlen(type.get(), length)) : std::string();
}

// The options of a local member open: "SEQLN=" and "SEQST=" followed by
// digits (upper or lower case) name the sequence field; a field of length 0,
// or one that starts in column 1 or before, is none.
void takeTransferMode(Request& r, const char* options, uint32_t flags) {
  r.sequenceStart = r.sequenceLength = 0;
  if (options) {
    std::string text = options;
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto number = [&](const char* key) -> unsigned long {
      const std::size_t at = text.find(key);
      if (at == std::string::npos) return 0;
      unsigned long n = 0;
      for (std::size_t i = at + std::strlen(key); i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        n = std::min<unsigned long>(n * 10 + static_cast<unsigned long>(text[i] - '0'), kReadBufferSize);
      return n;
    };
    const unsigned long length = number("SEQLN="), start = number("SEQST=");
    if (length > 0 && start > 1) {
      r.sequenceLength = static_cast<uint16_t>(length);
      r.sequenceStart = static_cast<uint16_t>(start);
    }
  }
  const bool blocks = flags & kStreamForm;
  r.wholeBlocks = blocks && r.sequenceLength == 0;
  r.packed = blocks && r.sequenceLength != 0;
}

// A line of the file as the caller's record: the sequence number (padded
// with blanks where the line ends before it), then the text before it
// without its trailing blanks; the columns behind the field are dropped.
std::string sequencedRecord(const Request& r, const std::string& line, bool endsTheFile) {
  if (r.sequenceLength == 0) return line;
  const std::size_t start = r.sequenceStart - 1u;
  std::string number = start < line.size() ? line.substr(start, r.sequenceLength) : std::string();
  number.resize(r.sequenceLength, ' ');
  std::string text = line.substr(0, std::min(start, line.size()));
  text.erase(text.find_last_not_of(' ') == std::string::npos ? 0 : text.find_last_not_of(' ') + 1);
  if (text.empty() && endsTheFile) text = " ";
  return number + text;
}

// A caller's record back into its line: the text cut or padded to the
// columns before the field, then the sequence number (a record shorter than
// the number is all number). Line ends the record carries stay behind.
std::string sequencedLine(const Request& r, std::string_view record) {
  if (r.sequenceLength == 0) return std::string(record);
  std::string_view end;
  if (record.size() >= 2 && record.substr(record.size() - 2) == "\r\n") end = "\r\n";
  else if (!record.empty() && record.back() == '\n') end = "\n";
  record.remove_suffix(end.size());
  std::string number(record.substr(0, std::min<std::size_t>(record.size(), r.sequenceLength)));
  number.resize(r.sequenceLength, ' ');
  std::string text(record.size() > r.sequenceLength ? record.substr(r.sequenceLength) : std::string_view());
  text.resize(r.sequenceStart - 1u, ' ');
  return text + number + std::string(end);
}

// The next line of a local file as a record: the bytes up to CR LF or the
// end-of-file byte; a last line without a line end is a record too. False
// when nothing is left. `ended`: the record ended at the end-of-file byte.
bool nextLocalRecord(Request& r, std::string& record, bool* ended = nullptr) {
  if (ended) *ended = false;
  if (!r.localStream) return false;
  std::string line;
  int c;
  bool any = false;
  while ((c = std::fgetc(r.localStream)) != EOF) {
    any = true;
    if (c == kEndOfFile) {
      std::fclose(r.localStream);
      r.localStream = nullptr;
      if (ended) *ended = true;
      break;
    }
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      break;
    }
    line += static_cast<char>(c);
  }
  if (!any || (!r.localStream && line.empty())) return false;
  record = sequencedRecord(r, line, !r.localStream);
  return true;
}

// Whole-block mode: the file's bytes up to the end-of-file byte.
int16_t readWholeBlock(Request& r, char* buffer, uint16_t size, uint16_t* count) {
  if (!r.localStream) return QRERC_EOF;
  const std::size_t n = std::fread(buffer, 1, size, r.localStream);
  std::size_t kept = n;
  if (const void* end = std::memchr(buffer, kEndOfFile, n)) {
    kept = static_cast<std::size_t>(static_cast<const char*>(end) - buffer);
    std::fclose(r.localStream);
    r.localStream = nullptr;
  }
  if (kept == 0) return QRERC_EOF;
  *count = static_cast<uint16_t>(kept);
  return 0;
}

// The end-of-file byte was met: the records before it go with 260 in the
// same call, and nothing is carried into a next one.
int16_t endOfLocalData(Request& r) {
  r.cb.carryLength = 0;
  r.cb.requestLength = 0;
  return QRERC_EOF;
}

// Packed mode: converted records, each followed by CR LF, as many as fit; a
// record that does not fit waits for the next call (130 when not even the
// first one fits: the caller's buffer is too small for it).
int16_t readPackedRecords(Request& r, char* buffer, uint16_t size, uint16_t* count) {
  std::size_t used = 0;
  bool ended = false;
  for (;;) {
    std::string record;
    if (r.pendingRecord) {
      record = std::move(*r.pendingRecord);
      r.pendingRecord.reset();
    } else if (!nextLocalRecord(r, record, &ended)) {
      break;
    }
    const std::string line = record + "\r\n";
    if (used + line.size() > size) {
      r.pendingRecord = std::move(record);
      if (used == 0) return QRERC_BUFFER_SMALL;
      break;
    }
    std::memcpy(buffer + used, line.data(), line.size());
    used += line.size();
    if (ended) break;
  }
  *count = static_cast<uint16_t>(used);
  if (ended) return endOfLocalData(r);
  return used == 0 ? int16_t{QRERC_EOF} : int16_t{0};
}

// Writes bytes of a local put; the count stored. A write that stores
// nothing gives 259; one that stores less than asked is noted for the
// close, which then answers 394 and keeps the file as it was.
int16_t storeLocal(Request& r, std::string_view bytes, std::size_t* stored) {
  std::size_t n = std::fwrite(bytes.data(), 1, bytes.size(), r.localStream);
  const bool failed = std::ferror(r.localStream) != 0;
  // The stream is unbuffered: a write the file took part of reports that
  // part; one it took nothing of may still report the whole count.
  if (failed && n == bytes.size()) n = 0;
  if (failed) std::clearerr(r.localStream);  // each write reports its own failure
  if (stored) *stored = n;
  if (n == bytes.size()) return 0;
  if (n == 0) {
    r.localWriteFailed = true;
    return QRERC_LOCAL_ERR;
  }
  r.localWriteShort = true;
  return 0;
}

// Packed mode: records separated by CR LF, each written back into its line;
// a record whose line end is not in this call's data waits for the next
// call; the end-of-file byte ends the data, and later writes store nothing.
int16_t writePackedRecords(Request& r, std::string_view data, uint16_t* written) {
  if (r.writeEnded) return 0;
  std::size_t total = 0;
  std::string rest = r.writeCarry + std::string(data);
  r.writeCarry.clear();
  if (const std::size_t end = rest.find(kEndOfFile); end != std::string::npos) {
    rest.resize(end);
    r.writeEnded = true;
  }
  std::size_t at = 0;
  for (std::size_t eol; (eol = rest.find("\r\n", at)) != std::string::npos; at = eol + 2) {
    const std::string line = sequencedLine(r, std::string_view(rest).substr(at, eol - at)) + "\r\n";
    std::size_t stored = 0;
    if (int16_t rc = storeLocal(r, line, &stored)) return rc;
    total += stored;
  }
  r.writeCarry = rest.substr(at);
  if (r.writeCarry.size() > kLongestLocalLine) {
    r.writeCarry.clear();
    return QRERC_LOCAL_ERR;  // no line end within a line's room
  }
  if (r.writeEnded && !r.writeCarry.empty()) {
    // The record before the end-of-file byte goes without a line end.
    const std::string line = sequencedLine(r, r.writeCarry);
    r.writeCarry.clear();
    std::size_t stored = 0;
    if (int16_t rc = storeLocal(r, line, &stored)) return rc;
    total += stored;
  }
  if (written) *written = static_cast<uint16_t>(std::min<std::size_t>(total, 0xFFFF));
  return 0;
}

// The drive list: "*" every drive, a letter only that drive, each as its
// letter, a colon and a zero byte. The workstation's one file tree stands
// for its one drive, "C:" (a drive-qualified path names that tree).
int16_t listLocalDrives(Request& r, char first) {
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(first)));
  if (wanted != '*' && wanted != kWorkstationDrive) return QRERC_BAD_FILTER;  // no such drive
  r.localRecords.push_back(std::string{kWorkstationDrive, ':', '\0'});
  r.localNext = 0;
  return 0;
}

// The next entry of a file list into the records due: the next file the
// search found that still exists and has the list's type, described by the
// open's flags; 260 when none is left.
int16_t nextLocalEntry(Request& r) {
  while (r.localFileNext < r.localFiles.size()) {
    const fs::path file = r.localFiles[r.localFileNext++];
    std::error_code error;
    if (!fs::is_regular_file(file, error)) continue;  // gone since the search
    if (!r.localListType.empty() && storedType(file) != r.localListType) continue;
    std::string entry = file.filename().string();
    entry += '\0';
    if (int16_t rc = describe(file, r.localListFlags, false, entry, true, 0)) return rc;
    r.localRecords.push_back(std::move(entry));
    return 0;
  }
  return QRERC_EOF;
}

}  // namespace

int16_t openLocalList(const char* pattern, uint32_t flags, QRECB* block) {
  Request* r = findRequest(block);
  if (!r || !pattern || !*pattern) return QRERC_BAD_FILTER;
  std::string text = pattern;
  std::string type;
  if (const auto mark = text.rfind(kLocalTypeMark); mark != std::string::npos) {
    type = text.substr(mark + 1);
    text.resize(mark);
  }
  if ((flags & kListDirectories) && (text.size() == 1 || (text.size() == 2 && text[1] == ':')))
    return listLocalDrives(*r, text[0]);
  // The search runs now: the names of the pattern's directory, in order.
  const fs::path full = fs::absolute(text);
  const fs::path dir = full.parent_path();
  const std::string namePattern = full.filename().string();
  std::error_code error;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name == "." || name == "..") continue;
    if (::fnmatch(namePattern.c_str(), name.c_str(), 0) != 0) continue;
    const bool isDirectory = it->is_directory(error);
    if (flags & kListDirectories) {
      if (!isDirectory) continue;
    } else if (name[0] == '.' || isDirectory || !it->is_regular_file(error)) {
      continue;  // hidden files (a leading dot) and what is no plain file are not listed
    }
    found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  r->localRecords.clear();
  r->localNext = 0;
  if (flags & kListDirectories) {
    for (const fs::path& folder : found)
      if (type.empty() || storedType(folder) == type) r->localRecords.push_back(folder.filename().string() + '\0');
    return r->localRecords.empty() ? int16_t{QRERC_FILE_NF} : int16_t{0};
  }
  // The open finds the first entry; the reads describe the others as they
  // come to them, so a long list can be stopped between its entries.
  for (const fs::path& file : found) r->localFiles.push_back(file.string());
  r->localFileNext = 0;
  r->localListType = type;
  r->localListFlags = flags;
  const int16_t rc = nextLocalEntry(*r);
  return rc == QRERC_EOF ? int16_t{QRERC_FILE_NF} : rc;
}

int16_t openLocalInput(const char* name, const char* options, uint32_t flags, void* stamp, QRECB* block) {
  Request* r = findRequest(block);
  if (!r) return QRERC_PROG_ERR;
  if (!validName(name)) return QRERC_FILE_NAME;
  r->cb.carryLength = 0;
  r->cb.requestLength = 0;
  r->localStream = std::fopen(name, "rb");
  if (!r->localStream) return QRERC_LOCAL_ERR;
  if ((flags & kWantStamp) && stamp) {
    unsigned char bytes[kStampSize];
    if (!fileStamp(name, bytes)) return QRERC_LOCAL_ERR;
    stampField(bytes, stamp);
  }
  takeTransferMode(*r, options, flags);
  if (!r->wholeBlocks) r->io.assign(kReadBufferSize, 0);
  return 0;
}

int16_t openLocalFile(const char* name, const char* options, uint32_t flags, const void* expectedStamp,
                      QRECB* block) {
  Request* r = findRequest(block);
  if (!r) return QRERC_PROG_ERR;
  if (!validName(name)) return QRERC_FILE_NAME;
  if (flags & kWantStamp) {
    if (!expectedStamp) return QRERC_PROG_ERR;
    unsigned char now[kStampSize];
    const auto* field = static_cast<const unsigned char*>(expectedStamp);
    if (!fileStamp(name, now)) return QRERC_LOCAL_ERR;
    const uint16_t n = getU2BigEndian(field);
    if (n != kStampSize || std::memcmp(field + 2, now, kStampSize) != 0) return QRERC_CHANGED;
  }
  // An existing file is replaced only under a name with a directory part.
  std::error_code error;
  if (!std::strpbrk(name, "/\\") && fs::exists(name, error)) return QRERC_FILE_NAME;
  r->localOutput = std::make_unique<plat::ReplacingFile>(name);
  r->localStream = r->localOutput->stream();
  if (!r->localStream) {
    r->localOutput.reset();
    return QRERC_LOCAL_ERR;
  }
  // Each write goes to the file at once, so that it knows what it stored.
  std::setvbuf(r->localStream, nullptr, _IONBF, 0);
  std::strncpy(r->cb.localFile, name, sizeof r->cb.localFile - 1);
  takeTransferMode(*r, options, flags);
  return 0;
}

int16_t readLocalRecords(QRECB* block, char* buffer, uint16_t size, uint16_t* count) {
  Request* r = findRequest(block);
  if (!r) return QRERC_PROG_ERR;
  *count = 0;
  if (r->cb.opcode == kQreOpenList) {
    if (r->localNext >= r->localRecords.size())
      if (const int16_t rc = nextLocalEntry(*r)) return rc;
    const std::string& entry = r->localRecords[r->localNext];
    std::size_t kept = entry.size();
    if (kept > size) {
      // After the first entry a type or subject that does not fit is cut
      // so that it ends, with its zero byte, at the buffer's last byte; the
      // name, stamp and size are never cut.
      if (r->localNext == 0 || size == 0 || fixedEntryPart(entry, r->cb.flags) >= size) return QRERC_BUFFER_SMALL;
      kept = size;
    }
    std::memcpy(buffer, entry.data(), kept);
    if (kept < entry.size()) buffer[kept - 1] = '\0';
    *count = static_cast<uint16_t>(kept);
    ++r->localNext;
    return 0;
  }
  if (r->wholeBlocks) return readWholeBlock(*r, buffer, size, count);
  if (r->packed) return readPackedRecords(*r, buffer, size, count);
  std::string record;
  bool ended = false;
  if (!nextLocalRecord(*r, record, &ended)) return QRERC_EOF;
  const std::size_t kept = std::min<std::size_t>(record.size(), size);
  std::memcpy(buffer, record.data(), kept);
  *count = static_cast<uint16_t>(kept);
  // A cut record says so first; the next read then answers the end.
  if (kept < record.size()) return QRERC_TRUNCATED;
  return ended ? endOfLocalData(*r) : int16_t{0};
}

int16_t writeLocalFile(QRECB* block, const void* data, uint16_t length, uint16_t* written) {
  Request* r = findRequest(block);
  if (!r || r->cb.opcode != kQreOpenPut || !r->localStream) return QRERC_PROG_ERR;
  if (written) *written = 0;
  const std::string_view bytes(static_cast<const char*>(data), length);
  if (r->wholeBlocks) {
    // The data as it is; an end-of-file byte at its end is the close's.
    const std::string_view kept = !bytes.empty() && bytes.back() == kEndOfFile ? bytes.substr(0, bytes.size() - 1)
                                                                                 : bytes;
    if (kept.empty()) return 0;
    std::size_t stored = 0;
    const int16_t rc = storeLocal(*r, kept, &stored);
    if (written) *written = static_cast<uint16_t>(stored);
    return rc;
  }
  if (r->packed) return writePackedRecords(*r, bytes, written);
  // An empty record is an empty line: it is written, not dropped.
  std::string line = sequencedLine(*r, bytes);
  const bool ended = !line.empty() && (line.back() == '\n' ||
                                       (line.size() >= 2 && line[line.size() - 2] == '\r'));
  if (!ended) line += "\r\n";
  if (line.size() > kLongestLocalLine + 2) return QRERC_LOCAL_ERR;  // more than a line's room
  std::size_t stored = 0;
  const int16_t rc = storeLocal(*r, line, &stored);
  if (written) *written = static_cast<uint16_t>(stored);
  return rc;
}

int16_t closeLocalRequest(QRECB* block) {
  Request* r = findRequest(block);
  if (!r || !r->localStream) return 0;
  int16_t rc = 0;
  if (r->cb.opcode == kQreOpenPut && r->packed && !r->writeCarry.empty()) {
    // A record whose line end never came is written without one.
    const std::string line = sequencedLine(*r, r->writeCarry);
    r->writeCarry.clear();
    storeLocal(*r, line, nullptr);
  }
  if (r->cb.opcode == kQreOpenPut) storeLocal(*r, std::string_view(&kEndOfFile, 1), nullptr);
  // A put that stored less than it was given keeps the file as it was.
  if (r->localWriteShort) rc = QRERC_FILE_STORAGE;
  else if (r->localWriteFailed) rc = QRERC_LOCAL_ERR;
  if (r->localOutput) {
    // Bytes held back until now that the disk has no room for were asked
    // for and not stored, as a short write.
    if (rc == 0 && !r->localOutput->commit())
      rc = r->localOutput->error() == ENOSPC ? int16_t{QRERC_FILE_STORAGE} : int16_t{QRERC_LOCAL_ERR};
    r->localOutput.reset();
  } else if (std::fclose(r->localStream) != 0 && rc == 0) {
    rc = QRERC_LOCAL_ERR;
  }
  r->localStream = nullptr;
  return rc;
}

int16_t closeLocalOutput(QRECB* block, void* stamp) {
  Request* r = findRequest(block);
  if (!r) return 0;
  const std::string name = r->cb.localFile;
  const int16_t rc = closeLocalRequest(block);
  if ((rc == 0 || rc == QRERC_CHANGED) && stamp) {
    unsigned char bytes[kStampSize];
    if (fileStamp(name, bytes)) stampField(bytes, stamp);
  }
  return rc;
}

int16_t lockLocalFile(const char* name, void* stamp) {
  if (!validName(name)) return QRERC_FILE_NAME;
  unsigned char bytes[kStampSize];
  if (!fileStamp(name, bytes)) return mapErrno(errno);
  if (stamp) stampField(bytes, stamp);
  return 0;
}

int16_t getLocalFileInfo(const char* name, uint32_t flags, void* buffer, uint16_t size) {
  if (!validName(name)) return QRERC_FILE_NAME;
  std::error_code error;
  const fs::path file = fs::absolute(name, error);
  if (error) return QRERC_LOCAL_ERR;
  if (!fs::exists(file, error)) return QRERC_FILE_NF;
  std::string info;
  if (int16_t rc = describe(file, flags, flags & kInfoName, info, false, size)) return rc;
  if (info.size() > size) return QRERC_BUFFER_SMALL;
  std::memcpy(buffer, info.data(), info.size());
  return 0;
}

int16_t getLocalDateTimes(const char* names, void* entries) {
  auto* entry = static_cast<unsigned char*>(entries);
  for (const char* name = names; name && *name; name += std::strlen(name) + 1, entry += 2 + kStampSize) {
    unsigned char stamp[kStampSize] = {};
    const int16_t code = fileStamp(name, stamp) ? int16_t{0} : int16_t{QRERC_LOCAL_ERR};
    std::memcpy(entry, &code, 2);
    if (code == 0) std::memcpy(entry + 2, stamp, kStampSize);
  }
  return 0;
}

int16_t setLocalDateTimes(const char* names, uint32_t, HostDateTime dateTime, int16_t* codes) {
  const unsigned char* d = dateTime.bytes;
  const int year = d[0] << 8 | d[1];
  std::time_t when = std::time(nullptr);
  if (year != 0) {
    // The caller's local date and time.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = d[2] - 1;
    t.tm_mday = d[3];
    t.tm_hour = d[4];
    t.tm_min = d[5];
    t.tm_sec = d[6];
    t.tm_isdst = -1;
    when = std::mktime(&t);
  }
  if (when == std::time_t(-1)) return QRERC_LOCAL_ERR;
  int i = 0;
  for (const char* name = names; name && *name; name += std::strlen(name) + 1, ++i) {
    // A file that cannot be opened for appending keeps its code; a missing
    // file is not created for it.
    const int probe = ::open(name, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (probe < 0) continue;
    ::close(probe);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    codes[i] = ::utimensat(AT_FDCWD, name, times, 0) == 0 ? int16_t{0} : mapErrno(errno);
  }
  return 0;
}

int16_t setLocalFileInfo(const char* name, const char* values, uint32_t flags) {
  if (!validName(name)) return QRERC_FILE_NAME;
  if (!values) return QRERC_PARM_MISSING;
  std::vector<const char*> names;
  std::vector<const void*> texts;
  std::vector<uint16_t> lengths, types;
  const char* next = values;
  // The type is kept without its zero, the subject with it.
  if (flags & kInfoType) {
    names.push_back(".TYPE");
    texts.push_back(next);
    lengths.push_back(static_cast<uint16_t>(std::strlen(next)));
    types.push_back(0xFFDF);
    next += std::strlen(next) + 1;
  }
  if (flags & kInfoText) {
    names.push_back(".SUBJECT");
    texts.push_back(next);
    lengths.push_back(static_cast<uint16_t>(std::strlen(next) + 1));
    types.push_back(0xFFFD);
  }
  names.push_back(nullptr);
  return mapAttributeResult(PellixSetEAs(name, names.data(), texts.data(), lengths.data(), types.data()));
}

int16_t runLocalCommand(const char* command) {
  if (!command) return QRERC_PARM_MISSING;
  // The command goes to the editor's command interface as one argument:
  // no shell ever sees it, so nothing in it can change what runs.
  // The editor's line is its head, a blank, then the text in double quotes,
  // and holds 254 characters at most: the text keeps what fits behind the head.
  std::string text = command;
  const std::size_t room = kCommandLineMax - kCommandLineHead.size() - 2;
  if (text.size() > room) text.resize(room);
  try {
    plat::Process::start(kLocalCommandProgram, {"/C", "MERROW", "D", "LOCAL", text}, {});
    return 0;
  } catch (const std::exception& e) {
    logError(std::string("runLocalCommand: ") + e.what());
    return QRERC_SYS_ERR;
  }
}

}  // namespace hq
