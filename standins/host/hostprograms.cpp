// The host programs of the stand-in host over its file system.
#include "standins/host/hostprograms.h"

#include "comm/hostquery/hostquery.h"
#include "standins/host/hostprogramsdb.h"
#include "standins/host/hostplx.h"

#include "platform/codepage/codepage.h"
#include "platform/win/dirs.h"
#include "platform/win/install.h"
#include "platform/win/process.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace hostsim {
namespace {

namespace fs = std::filesystem;

// Return codes the programs answer with.
constexpr std::uint16_t kOk = 0, kLibraryNotFound = 287, kObjectLocked = 294,
                        kMemberNotFound = 295, kMemberLocked = 298, kNullList = 302,
                        kChanged = 286, kBadData = 319, kFileNotFound = 384, kBadOpcode = 135,
                        kNotSupported = 7, kObjectNotFound = 291, kRecordNotFound = 473, kFieldNotFound = 454,
                        kCcsidNotFound = 474, kMessageNotFound = 318, kRsstFailed = 481,
                        kEditNotFound = 497;
// Information bits of lists and file information.
constexpr std::uint32_t kInfoDate = 0x80000000, kInfoSize = 0x40000000,
                        kInfoRecordLength = 0x20000000, kInfoRecordFormat = 0x10000000,
                        kInfoType = 0x08000000, kInfoText = 0x02000000, kInfoName = 0x00100000;
constexpr std::uint32_t kInfoThird = 0x00200000;
// Object lists: the object's attribute as a text of its own, between the
// type and the text.
constexpr std::uint32_t kInfoAttribute = 0x04000000;
constexpr std::size_t kMaxMemberText = 50;
constexpr std::uint32_t kInfoSupported = kInfoDate | kInfoSize | kInfoRecordLength |
                                         kInfoRecordFormat | kInfoType | kInfoText | kInfoName;
constexpr std::uint32_t kListDefault = kInfoName | kInfoType | kInfoText;
constexpr std::uint32_t kTakeLock = 0xC000;
constexpr std::uint16_t kEndMarker = 0xFFFF;
constexpr std::size_t kPrefixSize = 12;
constexpr std::size_t kReplyHeaderSize = 10;
constexpr std::uint16_t kSyntaxError = 577;
// Bits of a field-data list the host keeps: the size query and the
// extended records (this host sends the basic ones).
constexpr std::uint32_t kFieldDataBits = 0x00400000;
// Options of the command program.
constexpr std::uint32_t kPromptOnly = 0x200, kRunToEnd = 0x8000;
constexpr std::uint32_t kMessageId = 0x10000000, kSeverity = 0x80000000, kMessageText = 0x40000000,
                        kSecondLevel = 0x20000000;

// The libraries a look-up searches: every library in name order for *LIBL
// (or none given), else the one named when it exists.
std::vector<std::string> librariesToSearch(const HostLibrary& library, const std::string& lib) {
  std::vector<std::string> libraries;
  if (lib.empty() || lib == "*LIBL") {
    for (const auto& entry : fs::directory_iterator(library.root()))
      if (entry.is_directory() && entry.path().filename().string()[0] != '.')
        libraries.push_back(entry.path().filename().string());
    std::sort(libraries.begin(), libraries.end());
  } else if (fs::is_directory(library.root() / lib)) {
    libraries.push_back(lib);
  }
  return libraries;
}

// The source files of a library, the DDS source file first: where a file is
// looked for by name, its description there is the one taken.
std::vector<std::string> sourceFilesOf(const HostLibrary& library, const std::string& lib) {
  std::vector<std::string> sources;
  for (const auto& entry : fs::directory_iterator(library.root() / lib))
    if (entry.is_directory()) sources.push_back(entry.path().filename().string());
  std::sort(sources.begin(), sources.end(), [](const std::string& a, const std::string& b) {
    return (a == "QDDSSRC") != (b == "QDDSSRC") ? a == "QDDSSRC" : a < b;
  });
  return sources;
}

std::uint16_t u16(std::string_view bytes, std::size_t at) {
  if (at + 2 > bytes.size()) throw std::out_of_range("short request");
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                    static_cast<unsigned char>(bytes[at + 1]));
}
std::uint32_t u32(std::string_view bytes, std::size_t at) {
  return std::uint32_t(u16(bytes, at)) << 16 | u16(bytes, at + 2);
}
void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v >> 8 & 0xFF);
  out += static_cast<char>(v & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}

bool wildcard(const std::string& pattern, const std::string& text) {
  return pattern == "*ALL" || ::fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

bool validName(const std::string& name) { return isHostName(name); }

// The validity checks a field has, as the field description's two bytes of
// checks present: A high (VN, VNE, COMP, RANGE, VALUES, CHKMSGID), B low
// (the CHECK codes; FE has no bit).
int validityPresent(const std::vector<HostValidity>& checks) {
  // By record kind: 1-8 CHECK(AB ME FE MF M10 M11 M10F M11F), 9 VN, 10 VNE,
  // 11 RANGE, 12 VALUES, 13 CHKMSGID, 14-21 COMP.
  static const int bits[] = {0, 0x0080, 0x0040, 0, 0x0020, 0x0008, 0x0004, 0x0002, 0x0001,
                             0x8000, 0x4000, 0x1000, 0x0800, 0x0400};
  int present = 0;
  for (const HostValidity& check : checks) {
    if (check.kind >= 0 && check.kind < static_cast<int>(std::size(bits))) present |= bits[check.kind];
    else if (check.kind >= 14 && check.kind <= 21) present |= 0x2000;
  }
  return present;
}

}  // namespace

// A session's state holds these, so they are not file-local.
struct MemberName {
  std::string library, file, member;
};

namespace {

// "LIB/FILE(MEMBER)", "FILE(MEMBER)" (library list) or "LIB/FILE".
std::optional<MemberName> parseMemberName(const std::string& text) {
  std::string spec = upper(trim(text));
  MemberName m;
  const auto slash = spec.find('/');
  if (slash != std::string::npos) {
    m.library = trim(spec.substr(0, slash));
    spec = spec.substr(slash + 1);
  }
  const auto open = spec.find('(');
  if (open != std::string::npos) {
    const auto close = spec.find(')', open);
    if (close == std::string::npos) return std::nullopt;
    m.member = trim(spec.substr(open + 1, close - open - 1));
    spec = spec.substr(0, open);
  }
  m.file = trim(spec);
  if (!m.library.empty() && m.library != "*LIBL" && !validName(m.library)) return std::nullopt;
  if (!validName(m.file) || (!m.member.empty() && !validName(m.member))) return std::nullopt;
  if (m.library == "*LIBL") m.library.clear();
  return m;
}

// The value of KEYWORD(value) in a list text, or "".
std::string keywordValue(const std::string& text, const std::string& keyword) {
  const std::string spec = upper(text);
  std::size_t at = 0;
  while ((at = spec.find(keyword + "(", at)) != std::string::npos) {
    if (at == 0 || spec[at - 1] == ' ') {
      const auto start = at + keyword.size() + 1;
      const auto end = spec.find(')', start);
      if (end == std::string::npos) return {};
      return trim(spec.substr(start, end - start));
    }
    at += keyword.size();
  }
  return {};
}

std::string stampOf(const std::vector<std::string>* records) {
  // FNV-1a over the records: it changes whenever the member does.
  std::uint64_t hash = 1469598103934665603ull;
  if (records)
    for (const std::string& r : *records)
      for (unsigned char c : r + '\n') hash = (hash ^ c) * 1099511628211ull;
  std::string field;
  put16(field, records ? 8 : 0);
  if (records)
    for (int i = 7; i >= 0; --i) field += static_cast<char>(hash >> (8 * i) & 0xFF);
  return field;
}

// The run-length packing of transfer records (option 0x100 without 0x200):
// a byte below 80 stands for itself; 80+n and a byte stand for n copies of
// it (n up to 127; a byte from 80 up always goes as a run).
std::string packRecord(const std::string& record) {
  std::string packed;
  for (std::size_t i = 0; i < record.size();) {
    const unsigned char b = static_cast<unsigned char>(record[i]);
    std::size_t run = 1;
    while (i + run < record.size() && record[i + run] == record[i] && run < 127) ++run;
    if (run == 1 && b < 0x80) {
      packed += static_cast<char>(b);
    } else {
      packed += static_cast<char>(0x80 + run);
      packed += static_cast<char>(b);
    }
    i += run;
  }
  return packed;
}

std::string unpackRecord(const std::string& packed) {
  std::string record;
  for (std::size_t i = 0; i < packed.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(packed[i]);
    if (b < 0x80) {
      record += static_cast<char>(b);
    } else if (i + 1 < packed.size()) {
      record.append(b - 0x80u, packed[++i]);
    }
  }
  return record;
}

bool packedTransfer(std::uint32_t options) { return (options & 0x100) && !(options & 0x200); }

// The record length a put's attributes text names ("RECFM=F LRECL=92
// BLKSZ=3"), 0 when none.
int recordLengthOf(const std::string& attributes) {
  const std::size_t at = attributes.find("LRECL=");
  if (at == std::string::npos) return 0;
  int value = 0;
  for (std::size_t i = at + 6; i < attributes.size() && std::isdigit(static_cast<unsigned char>(attributes[i])) &&
                               value < 100000;
       ++i)
    value = value * 10 + (attributes[i] - '0');
  return value;
}

std::string replyHeader(std::uint16_t code) {
  std::string reply(4, '\0');
  reply += '\0';  // status: processed
  reply += std::string(3, '\0');
  put16(reply, code);
  return reply;
}

std::string endMarker(std::uint16_t code) {
  std::string unit;
  put16(unit, kEndMarker);
  put16(unit, code);
  return unit;
}

}  // namespace

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// ---------------------------------------------------------------------------

HostLibrary::HostLibrary(std::filesystem::path root, int ccsid) : root_(std::move(root)), ccsid_(ccsid) {
  fs::create_directories(root_);
}

fs::path HostLibrary::memberPath(const std::string& library, const std::string& file,
                                 const std::string& member) const {
  for (const std::string* name : {&library, &file, &member})
    if (!isHostName(*name)) throw std::invalid_argument("'" + *name + "' is not a host name");
  return root_ / upper(library) / upper(file) / (upper(member) + ".MBR");
}

std::optional<std::vector<std::string>> HostLibrary::records(const std::string& library,
                                                             const std::string& file,
                                                             const std::string& member) const {
  std::ifstream in(memberPath(library, file, member), std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> out;
  for (;;) {
    unsigned char head[2];
    if (!in.read(reinterpret_cast<char*>(head), 2)) break;
    std::string record(std::size_t(head[0] << 8 | head[1]), '\0');
    if (!in.read(record.data(), static_cast<std::streamsize>(record.size())))
      throw std::runtime_error("damaged member " + memberPath(library, file, member).string());
    out.push_back(std::move(record));
  }
  return out;
}

void HostLibrary::storeRecords(const std::string& library, const std::string& file,
                               const std::string& member, const std::vector<std::string>& records,
                               const MemberDescription* description) {
  const fs::path path = memberPath(library, file, member);
  fs::create_directories(path.parent_path());
  const fs::path temp = path.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    for (const std::string& r : records) {
      std::string head;
      put16(head, static_cast<std::uint32_t>(r.size()));
      out << head << r;
    }
    if (!out.flush()) throw std::runtime_error("cannot write " + temp.string());
  }
  fs::rename(temp, path);
  if (description) {
    const fs::path attr = path.parent_path() / (upper(member) + ".ATR");
    std::ofstream out(attr.string() + ".new", std::ios::trunc);
    out << "type=" << description->type << "\ntext=" << description->text
        << "\nrecordLength=" << description->recordLength << "\n";
    out.close();
    fs::rename(attr.string() + ".new", attr);
  }
}

void HostLibrary::putMember(const std::string& library, const std::string& file,
                            const std::string& member, const MemberDescription& description,
                            const std::vector<MemberLine>& lines) {
  std::vector<std::string> out;
  for (const MemberLine& line : lines)
    out.push_back(codepage::toHost(line.sequence + line.date + line.text, ccsid_));
  const std::lock_guard<std::mutex> hold(lock_);
  storeRecords(library, file, member, out, &description);
}

void HostLibrary::putMemberText(const std::string& library, const std::string& file,
                                const std::string& member, const std::string& type,
                                const std::string& text, const std::string& date) {
  std::vector<MemberLine> lines;
  std::istringstream in(text);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    char sequence[16];
    std::snprintf(sequence, sizeof sequence, "%04d00", ++number % 10000);
    lines.push_back({sequence, date, line});
  }
  putMember(library, file, member, MemberDescription{type, "", 92}, lines);
}

std::optional<std::vector<MemberLine>> HostLibrary::readMember(const std::string& library,
                                                               const std::string& file,
                                                               const std::string& member) const {
  std::optional<std::vector<std::string>> raw;
  {
    const std::lock_guard<std::mutex> hold(lock_);
    raw = records(library, file, member);
  }
  if (!raw) return std::nullopt;
  std::vector<MemberLine> lines;
  for (const std::string& r : *raw) {
    const std::string text = codepage::fromHost(r, ccsid_);
    MemberLine line;
    line.sequence = text.substr(0, 6);
    line.date = text.size() > 6 ? text.substr(6, 6) : "";
    line.text = text.size() > kPrefixSize ? text.substr(kPrefixSize) : "";
    lines.push_back(line);
  }
  return lines;
}

std::optional<MemberDescription> HostLibrary::describe(const std::string& library,
                                                       const std::string& file,
                                                       const std::string& member) const {
  const fs::path path = memberPath(library, file, member);
  if (!fs::exists(path)) return std::nullopt;
  MemberDescription d;
  std::ifstream in(path.parent_path() / (upper(member) + ".ATR"));
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    if (key == "type") d.type = value;
    else if (key == "text") d.text = value;
    else if (key == "recordLength") d.recordLength = std::atoi(value.c_str());
  }
  return d;
}

// Locks are files beside the members ("<root>/.locks/<key>"), so every
// process that serves the same host file system sees them.
fs::path HostLibrary::lockPath(const std::string& key) const {
  std::string name;
  for (char c : key) name += (c == '/' ? '%' : c);
  return root_ / ".locks" / name;
}

bool HostLibrary::lock(const std::string& key, const std::string& owner) {
  const std::lock_guard<std::mutex> hold(lock_);
  const fs::path path = lockPath(key);
  fs::create_directories(path.parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd >= 0) {
    const bool written = ::write(fd, owner.data(), owner.size()) == static_cast<ssize_t>(owner.size());
    ::close(fd);
    return written;
  }
  std::ifstream in(path);
  std::string holder;
  std::getline(in, holder);
  return holder == owner;
}

bool HostLibrary::unlock(const std::string& key, const std::string& owner) {
  const std::lock_guard<std::mutex> hold(lock_);
  const fs::path path = lockPath(key);
  std::ifstream in(path);
  if (!in) return true;
  std::string holder;
  std::getline(in, holder);
  if (holder != owner) return false;
  std::error_code ignored;
  fs::remove(path, ignored);
  return true;
}

std::string HostLibrary::lockOwner(const std::string& key) const {
  const std::lock_guard<std::mutex> hold(lock_);
  std::ifstream in(lockPath(key));
  std::string holder;
  std::getline(in, holder);
  return holder;
}

// ---------------------------------------------------------------------------

struct HostSession::State {
  HostLibrary& library;
  std::string user;
  std::deque<std::string> out;
  // A put in progress: its member and the records gathered so far.
  bool putOpen = false;
  MemberName putMember;
  std::string putStamp;  // the stamp the workstation expects, "" for none
  bool putWithPrefix = false;
  bool putPacked = false;
  int putRecordLength = 0;  // from the attributes text, 0 for none
  std::vector<std::string> putRecords;
  std::vector<std::string> preloaded;  // server path: records sent before the request
  bool uploadsDone = false;            // server path: the put's records came before it
  // Server path: the daemon ends every answer itself; the channel path
  // needs the empty unit that ends a list of result records.
  bool viaDaemon = false;

  State(HostLibrary& l, std::string u) : library(l), user(std::move(u)) {}

  std::string host(const std::string& text) const { return codepage::toHost(text, library.ccsid()); }
  std::string ws(std::string_view bytes) const {
    return codepage::fromHost(bytes, library.ccsid());
  }
  std::string hostText(const std::string& text) const {
    std::string field;
    const std::string h = host(text);
    put16(field, static_cast<std::uint32_t>(h.size()));
    return field + h;
  }
  // Reads a host text at `at` and moves past it.
  std::string readText(std::string_view message, std::size_t& at) const {
    const std::uint16_t n = u16(message, at);
    if (at + 2 + n > message.size()) throw std::out_of_range("short text");
    std::string text = ws(message.substr(at + 2, n));
    at += 2 + n;
    return text;
  }

  // The library that holds the file (the library list is every library,
  // in name order).
  std::optional<std::string> findLibrary(const MemberName& m) const {
    if (!m.library.empty()) {
      if (!fs::is_directory(library.root() / m.library)) return std::nullopt;
      return m.library;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(library.root()))
      if (entry.is_directory() && entry.path().filename().string()[0] != '.')
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
      if (fs::is_directory(library.root() / name / m.file)) return name;
    return std::nullopt;
  }

  // A described file of a library (the library list: every library in name
  // order): the DDS member of that name and type PF, LF, DSPF or PRTF in one
  // of the library's source files (QDDSSRC first) stands for the file.
  struct DescribedFile {
    std::string library, type;
    std::vector<std::string> lines;
  };
  std::optional<DescribedFile> describedFile(const std::string& lib, const std::string& file) const {
    if (!validName(file) || (!lib.empty() && lib != "*LIBL" && !validName(lib))) return std::nullopt;
    for (const std::string& l : librariesToSearch(library, lib)) {
      for (const std::string& source : sourceFilesOf(library, l)) {
        const auto d = library.describe(l, source, file);
        const std::string type = d ? upper(d->type) : std::string();
        if (type != "PF" && type != "LF" && type != "DSPF" && type != "PRTF") continue;
        const auto lines = library.readMember(l, source, file);
        if (!lines) continue;
        DescribedFile out{l, type, {}};
        for (const MemberLine& line : *lines) out.lines.push_back(line.text);
        return out;
      }
    }
    return std::nullopt;
  }
  // The attribute bits of a described file in an object check: a display
  // or printer file is a device file; a file with key fields is keyed.
  static std::uint32_t describedFileBits(const DescribedFile& d) {
    std::uint32_t bits = d.type == "DSPF" ? 0x02000000u : d.type == "PRTF" ? 0x01000000u : 0;
    for (const HostRecordFormat& f : parseFileDescription(d.lines).formats)
      if (!f.keys.empty()) bits |= 0x00400000u;
    return bits;
  }

  // Resolves a member; the code says what is missing.
  std::uint16_t resolve(const std::string& text, MemberName& m, bool memberMustExist) const {
    std::optional<MemberName> parsed = parseMemberName(text);
    if (!parsed || parsed->member.empty()) return kBadData;
    m = *parsed;
    std::optional<std::string> lib = findLibrary(m);
    if (!lib) return m.library.empty() ? kFileNotFound : kLibraryNotFound;
    m.library = *lib;
    if (!fs::is_directory(library.root() / m.library / m.file)) return kFileNotFound;
    if (memberMustExist && !fs::exists(library.memberPath(m.library, m.file, m.member)))
      return kMemberNotFound;
    return kOk;
  }

  static std::string lockKey(const MemberName& m) {
    return m.library + "/" + m.file + "(" + m.member + ")";
  }

  void readMember(std::string_view message, std::size_t at) {
    const std::uint32_t options = u32(message, at);
    at += 5;
    const std::string spec = readText(message, at);
    // Open-and-get sends an options text too: its answer carries the
    // information bits, the lock field they ask for and the file's fields.
    const bool getForm = at + 2 <= message.size();
    if (getForm) readText(message, at);
    MemberName m;
    std::uint16_t code = resolve(spec, m, true);
    std::optional<std::vector<std::string>> records;
    if (code == kOk) records = library.records(m.library, m.file, m.member);
    std::string reply = replyHeader(code);
    if (getForm) {
      const std::uint32_t bits = options & (kInfoSupported | kTakeLock);
      put32(reply, code == kOk ? bits : 0);
      if (code == kOk && (bits & kTakeLock)) reply += stampOf(&*records);
      if (code == kOk)
        reply += entryFields(bits & kInfoSupported, m.member, library.describe(m.library, m.file, m.member),
                             library.memberPath(m.library, m.file, m.member), records->size());
    } else {
      put32(reply, 0);
      reply += stampOf(records ? &*records : nullptr);
    }
    out.push_back(reply);
    if (code != kOk) return;
    answerRecords(*records, 0, records->size(), options & kWithSequenceAndDate, packedTransfer(options));
  }

  // Records from..to (0-based, end excluded) as units, each with or without
  // its sequence number and date (and packed when asked), then the end marker.
  void answerRecords(const std::vector<std::string>& records, std::size_t from, std::size_t to, bool withPrefix,
                     bool packed = false) {
    for (std::size_t i = from; i < to; ++i) {
      const std::string& r = records[i];
      std::string data = withPrefix ? r : r.substr(std::min(r.size(), kPrefixSize));
      if (packed) data = packRecord(data);
      std::string unit;
      put16(unit, static_cast<std::uint32_t>(data.size()));
      out.push_back(unit + data);
    }
    out.push_back(endMarker(kOk));
  }

  void beginPut(std::string_view message, std::size_t at) {
    const std::uint32_t options = u32(message, at);
    at += 5;
    const std::string spec = readText(message, at);
    // Behind the member: the attributes (or options) text and the expected
    // stamp field; a put opened with the caller's block sends the stamp
    // field alone.
    auto fieldEnd = [&](std::size_t from) {
      return from + 2 <= message.size() ? from + 2 + u16(message, from) : message.size() + 1;
    };
    const bool stampAlone = at + 2 <= message.size() && fieldEnd(at) == message.size();
    std::string attributes;
    if (!stampAlone && at + 2 <= message.size()) attributes = readText(message, at);
    std::string expected;
    if (at + 2 <= message.size()) {
      const std::uint16_t n = u16(message, at);
      if (n > 0) expected = std::string(message.substr(at, std::size_t(n) + 2));
    }
    putOpen = true;
    putMember = MemberName{};
    putStamp = expected;
    putWithPrefix = options & kWithSequenceAndDate;
    putPacked = packedTransfer(options);
    putRecordLength = recordLengthOf(attributes);
    putRecords.clear();
    const std::uint16_t code = resolve(spec, putMember, false);
    if (code != kOk) putMember.member.clear();
    putCode = code;
    if (uploadsDone) {
      putRecords = std::move(preloaded);
      preloaded.clear();
      preloadedItems.clear();
      uploadsDone = false;
      finishPut();
    }
  }
  std::uint16_t putCode = kOk;

  void putRecord(std::string_view unit) {
    if (unit.size() < 2) return;
    if (u16(unit, 0) == kEndMarker) {
      finishPut();
      return;
    }
    putRecords.emplace_back(unit.substr(2, std::min<std::size_t>(u16(unit, 0), unit.size() - 2)));
  }

  void finishPut() {
    if (!putOpen) return;
    putOpen = false;
    std::uint16_t code = putCode;
    std::vector<std::string> stored;
    if (code == kOk) {
      const std::string owner = library.lockOwner(lockKey(putMember));
      if (!owner.empty() && owner != user) code = kMemberLocked;
    }
    std::optional<std::vector<std::string>> current;
    if (code == kOk) current = library.records(putMember.library, putMember.file, putMember.member);
    if (code == kOk && !putStamp.empty() && putStamp != stampOf(current ? &*current : nullptr))
      code = kChanged;
    if (code == kOk) {
      // Records without their own prefix are numbered 1.00, 2.00 ... and
      // dated today.
      char today[8];
      const std::time_t now = std::time(nullptr);
      std::strftime(today, sizeof today, "%y%m%d", std::localtime(&now));
      int number = 0;
      for (std::string& r : putRecords) {
        ++number;
        if (putPacked) r = unpackRecord(r);
        if (putWithPrefix && r.size() >= kPrefixSize) {
          stored.push_back(r);
        } else {
          char sequence[16];
          std::snprintf(sequence, sizeof sequence, "%04d00", number % 10000);
          stored.push_back(host(std::string(sequence) + today) + r);
        }
      }
      std::optional<MemberDescription> d =
          library.describe(putMember.library, putMember.file, putMember.member);
      MemberDescription description = d ? *d : MemberDescription{};
      // A new member takes the record length the workstation's file names.
      if (!d && putRecordLength > 0) description.recordLength = putRecordLength;
      library.storeRecords(putMember.library, putMember.file, putMember.member, stored,
                           &description);
    }
    std::string reply = replyHeader(code);
    put32(reply, 0);
    reply += stampOf(code == kOk ? &stored : nullptr);
    out.push_back(reply);
    putRecords.clear();
  }

  // The 8 date bytes of a member's last change: year (big-endian), month,
  // day, hour, minute, second and a zero byte.
  static std::string changeDate(const fs::path& path) {
    std::string bytes;
    std::time_t when = 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) when = st.st_mtime;
    std::tm t{};
    localtime_r(&when, &t);
    put16(bytes, static_cast<std::uint32_t>(t.tm_year + 1900));
    for (int v : {t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0})
      bytes += static_cast<char>(v);
    return bytes;
  }

  // Dates of several members: the head, then one item per name (byte 0 and
  // the name); answered when the workstation's turn ends, or at once when
  // the items came before the head (server path).
  bool datesOpen = false;
  bool datesSet = false;     // set the dates rather than report them
  std::string newDate;       // the 8 date bytes of a set
  std::vector<std::string> dateNames;
  void beginDates(std::string_view message, std::size_t at, bool set) {
    datesOpen = true;
    datesSet = set;
    newDate.clear();
    if (set) {
      if (at + 12 > message.size()) throw std::out_of_range("short date");
      newDate = std::string(message.substr(at + 4, 8));
    }
    dateNames.clear();
    if (uploadsDone) {
      for (const std::string& item : preloadedItems) dateItem(item);
      preloadedItems.clear();
      preloaded.clear();
      uploadsDone = false;
      finishDates();
    }
  }
  void dateItem(std::string_view item) {
    std::size_t at = 1;
    dateNames.push_back(readText(item, at));
  }
  void finishDates() {
    if (!datesOpen) return;
    datesOpen = false;
    std::string reply = replyHeader(kOk);
    put32(reply, kInfoDate);
    for (const std::string& name : dateNames) {
      MemberName m;
      std::uint16_t code = resolve(name, m, true);
      if (datesSet) {
        if (code == kOk) {
          const std::string owner = library.lockOwner(lockKey(m));
          if (!owner.empty() && owner != user) code = kMemberLocked;
        }
        if (code == kOk && !setChangeDate(library.memberPath(m.library, m.file, m.member)))
          code = kBadData;
        put16(reply, code);
      } else {
        put16(reply, code);
        if (code == kOk) reply += changeDate(library.memberPath(m.library, m.file, m.member));
      }
    }
    dateNames.clear();
    out.push_back(reply);
  }
  std::vector<std::string> preloadedItems;  // server path: the raw uploads

  // A record open (database group, function 6): the member and record whose
  // text the next 22-byte unit replaces.
  bool recordOpen = false;
  MemberName recordMember;
  std::uint32_t recordNumber = 0;
  std::string recordExpected;  // the first characters the record must have
  std::uint16_t recordCode = kOk;

  // Gives the member the date of a set (local time); false for a date that
  // is not one.
  bool setChangeDate(const fs::path& path) const {
    const auto* d = reinterpret_cast<const unsigned char*>(newDate.data());
    std::tm t{};
    t.tm_year = (d[0] << 8 | d[1]) - 1900;
    t.tm_mon = d[2] - 1;
    t.tm_mday = d[3];
    t.tm_hour = d[4];
    t.tm_min = d[5];
    t.tm_sec = d[6];
    t.tm_isdst = -1;
    if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_mday > 31 || t.tm_hour > 23 ||
        t.tm_min > 59 || t.tm_sec > 60)
      return false;
    const std::time_t when = std::mktime(&t);
    if (when == -1) return false;
    const struct timeval times[2] = {{when, 0}, {when, 0}};
    return ::utimes(path.c_str(), times) == 0;
  }

  // One entry of a list or the fields of file information, as the bits ask.
  std::string entryFields(std::uint32_t bits, const std::string& name,
                          const std::optional<MemberDescription>& d, const fs::path& path,
                          std::size_t size) const {
    std::string entry;
    if (bits & kInfoName) {
      entry += '\0';
      entry += hostText(name);
      put16(entry, 0);  // no change-management name
    }
    if (bits & kInfoDate) entry += changeDate(path);
    if (bits & kInfoSize) put32(entry, static_cast<std::uint32_t>(size));
    if (bits & kInfoRecordLength) put32(entry, d ? static_cast<std::uint32_t>(d->recordLength) : 0);
    if (bits & kInfoRecordFormat) entry += '\1';
    if (bits & kInfoType) entry += hostText(d ? d->type : "");
    if (bits & kInfoText) entry += hostText(d ? d->text : "");
    return entry;
  }

  void fileInfo(std::string_view message, std::size_t at) {
    const std::uint32_t asked = u32(message, at) & kInfoSupported;
    at += 5;
    const std::string spec = readText(message, at);
    if (upper(spec).find(" OBJTYPE(") != std::string::npos) return objectInformation(spec);
    MemberName m;
    const std::uint16_t code = resolve(spec, m, true);
    std::string reply = replyHeader(code);
    put32(reply, code == kOk ? asked : 0);
    if (code == kOk) {
      const auto records = library.records(m.library, m.file, m.member);
      reply += entryFields(asked, m.member, library.describe(m.library, m.file, m.member),
                           library.memberPath(m.library, m.file, m.member),
                           records ? records->size() : 0);
    }
    out.push_back(reply);
  }

  // The information of an object ("LIB/OBJECT OBJTYPE(*TYPE)") goes, as on
  // the host, into the output member QTEMP/PGMOUTPUT(PGMOUTPUT): one record
  // with the licensed program at 319, the fix number (5 digits) at 332 and
  // the system level ("V4R2M0") at 464. The object is described by the file
  // <root>/<LIB>/<OBJECT>.<TYPE>.OBJD of hostapis.h; the answer carries no
  // fields.
  void objectInformation(const std::string& spec) {
    const std::string text = upper(spec);
    const std::string name = trim(text.substr(0, text.find(" OBJTYPE(")));
    std::string type = keywordValue(text, "OBJTYPE");
    if (!type.empty() && type[0] == '*') type.erase(0, 1);
    const auto slash = name.find('/');
    const std::string lib = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string object = name.substr(slash == std::string::npos ? 0 : slash + 1);
    std::uint16_t code = kOk;
    std::map<std::string, std::string> values;
    if (!validName(lib) || !validName(object) || !validName(type)) {
      code = kBadData;
    } else if (std::ifstream in(library.root() / lib / (object + "." + type + ".OBJD")); !in) {
      code = kObjectNotFound;
    } else {
      for (std::string line; std::getline(in, line);)
        if (const auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
      std::string level = values["level"];
      if (level.size() == 9 && level[3] == 'R' && level[6] == 'M')  // "V04R02M00" -> "V4R2M0"
        level = std::string{level[0], level[2], 'R', level[5], 'M', level[8]};
      const std::string ptf = values["ptf"].size() > 2 ? values["ptf"].substr(2) : std::string();
      std::string record(470, ' ');
      const auto place = [&](std::size_t at, const std::string& value, std::size_t width) {
        record.replace(at, width, (value + std::string(width, ' ')).substr(0, width));
      };
      place(319, values["program"], 7);
      place(332, ptf, 5);
      place(464, level, 6);
      MemberDescription description;
      description.recordLength = 12 + int(record.size());
      library.putMember("QTEMP", "PGMOUTPUT", "PGMOUTPUT", description, {MemberLine{"000100", "260101", record}});
    }
    std::string reply = replyHeader(code);
    put32(reply, 0);
    out.push_back(reply);
  }

  void list(std::string_view message, std::size_t at) {
    const std::uint32_t options = u32(message, at);
    std::uint32_t bits = options & (kInfoSupported | kInfoType);
    at += 4;
    const std::string text = readText(message, at);
    if (upper(text).find(" RCDNAME(") != std::string::npos) return describedList(text);
    if (upper(text).find(" FLDNAME(") != std::string::npos) return fieldList(text, options & kFieldDataBits);
    if (upper(text).find("LIB(") == std::string::npos) {
      if (!(bits & ~kInfoName) && !(options & kInfoAttribute)) bits |= kListDefault;
      return objectList(text, bits | kInfoName | (options & kInfoAttribute));
    }
    if (!(bits & ~kInfoName)) bits |= kListDefault;
    bits |= kInfoName;
    const std::string lib = keywordValue(text, "LIB"), file = keywordValue(text, "FILE");
    std::string pattern = keywordValue(text, "MBR");
    std::string types = keywordValue(text, "MBRTYPE");
    if (pattern.empty()) pattern = "*ALL";
    if (types.empty()) types = "*ALL";
    std::vector<std::string> entries;
    std::uint16_t code = kOk;
    MemberName where{lib, file, ""};
    if ((!lib.empty() && !validName(lib)) || !validName(file)) {
      code = kBadData;
    } else if (std::optional<std::string> found = findLibrary(where); !found) {
      code = lib.empty() ? kFileNotFound : kLibraryNotFound;
    } else if (!fs::is_directory(library.root() / *found / file)) {
      code = kFileNotFound;
    } else {
      std::vector<std::string> members;
      for (const auto& e : fs::directory_iterator(library.root() / *found / file))
        if (e.path().extension() == ".MBR") members.push_back(e.path().stem().string());
      std::sort(members.begin(), members.end());
      for (const std::string& name : members) {
        if (!wildcard(pattern, name)) continue;
        const auto d = library.describe(*found, file, name);
        if (types != "*ALL" && !wildcard(types, upper(d ? d->type : ""))) continue;
        const auto records = library.records(*found, file, name);
        entries.push_back(entryFields(bits, name, d, library.memberPath(*found, file, name),
                                      records ? records->size() : 0));
      }
      if (entries.empty()) code = kNullList;
    }
    std::string reply = replyHeader(code);
    put32(reply, bits);
    out.push_back(reply);
    for (std::string& e : entries) out.push_back(std::move(e));
  }

  // A list of objects: "PATTERN" names libraries, "LIB/PATTERN" with
  // " OBJTYPE(*FILE)" (the only object type this host keeps) the files of a
  // library. A source file is a folder of the library; a described file is
  // a DDS member of type PF, LF, DSPF or PRTF in one of its source files.
  // Each entry's type field is the object's attribute ("PF-SRC", "PF-DTA",
  // "LF", "DSPF", "PRTF"), its text the member's text. Asked for the
  // attribute apart, the type is the object type ("*LIB", "*FILE") and the
  // attribute follows it ("PROD" for a library).
  void objectList(const std::string& text, std::uint32_t bits) {
    const std::string spec = upper(trim(text));
    const std::string name = trim(spec.substr(0, spec.find(' ')));
    const std::string type = keywordValue(spec, "OBJTYPE");
    const auto slash = name.find('/');
    std::vector<std::pair<std::string, MemberDescription>> entries;
    // Where each entry lives (its date of change).
    std::map<std::string, fs::path> places;
    std::uint16_t code = kOk;
    auto matches = [](const std::string& pattern, const std::string& value) {
      return pattern == "*ALL" || pattern == "*LIBL" || pattern == "*USRLIBL" || wildcard(pattern, value);
    };
    if (slash == std::string::npos) {
      for (const std::string& lib : librariesToSearch(library, "*LIBL"))
        if (matches(name, lib)) {
          entries.push_back({lib, MemberDescription{}});
          places[lib] = library.root() / lib;
        }
      for (auto& e : entries) e.second.type = "*LIB";
    } else if (!type.empty() && type != "*FILE" && type != "*ALL") {
      code = kNullList;
    } else {
      std::string lib = name.substr(0, slash);
      const std::string pattern = name.substr(slash + 1);
      if (lib == "*LIBL" || lib == "*CURLIB") lib.clear();
      std::map<std::string, MemberDescription> files;
      const std::vector<std::string> libraries = librariesToSearch(library, lib);
      if (libraries.empty()) code = kLibraryNotFound;
      for (const std::string& l : libraries) {
        for (const std::string& source : sourceFilesOf(library, l)) {
          MemberDescription sourceFile;
          sourceFile.type = "PF-SRC";
          if (matches(pattern, source) && files.emplace(source, sourceFile).second)
            places[source] = library.root() / l / source;
          for (const auto& e : fs::directory_iterator(library.root() / l / source)) {
            if (e.path().extension() != ".MBR") continue;
            const std::string member = e.path().stem().string();
            const auto d = library.describe(l, source, member);
            const std::string kind = d ? upper(d->type) : std::string();
            if ((kind != "PF" && kind != "LF" && kind != "DSPF" && kind != "PRTF") || !matches(pattern, member))
              continue;
            MemberDescription described = *d;
            described.type = kind == "PF" ? "PF-DTA" : kind;
            if (files.emplace(member, described).second) places[member] = e.path();
          }
        }
        if (!lib.empty()) break;
      }
      for (auto& [file, d] : files) entries.push_back({file, d});
    }
    if (code == kOk && entries.empty()) code = kNullList;
    std::string reply = replyHeader(code);
    put32(reply, bits & ~(kInfoSize | kInfoRecordLength | kInfoRecordFormat));
    out.push_back(reply);
    for (const auto& [object, d] : entries) {
      std::string entry;
      entry += '\0';
      entry += hostText(object);
      put16(entry, 0);
      if (bits & kInfoDate) entry += changeDate(places[object]);
      const bool library = slash == std::string::npos;
      if (bits & kInfoAttribute) {
        if (bits & kInfoType) entry += hostText(library ? "*LIB" : "*FILE");
        entry += hostText(library ? "PROD" : d.type);
      } else if (bits & kInfoType) {
        entry += hostText(d.type);
      }
      if (bits & kInfoText) entry += hostText(d.text);
      out.push_back(entry);
    }
  }

  void lockRequest(std::string_view message, std::size_t at) {
    const std::uint32_t options = u32(message, at);
    at += 5;
    const std::string spec = readText(message, at);
    MemberName m;
    std::uint16_t code = resolve(spec, m, true);
    std::string reply;
    if (code == kOk && (options & kTakeLock)) {
      if (!library.lock(lockKey(m), user)) code = kMemberLocked;
      const auto records = library.records(m.library, m.file, m.member);
      reply = replyHeader(code) + stampOf(code == kOk && records ? &*records : nullptr);
    } else {
      if (code == kOk && !library.unlock(lockKey(m), user)) code = kObjectLocked;
      reply = replyHeader(code);
    }
    out.push_back(reply);
  }

  // Sets the member's type and text; the third value is read and ignored.
  // With no field bits the one value is the member's text.
  void setFileInfo(std::string_view message, std::size_t at) {
    const std::uint32_t bits = u32(message, at);
    at += 5;
    const std::string spec = readText(message, at);
    MemberName m;
    std::uint16_t code = resolve(spec, m, true);
    if (code == kOk) {
      const std::string owner = library.lockOwner(lockKey(m));
      if (!owner.empty() && owner != user) code = kMemberLocked;
    }
    std::optional<MemberDescription> d;
    if (code == kOk) d = library.describe(m.library, m.file, m.member);
    MemberDescription description = d ? *d : MemberDescription{};
    if (!(bits & 0xFFFF0000)) {
      description.text = readText(message, at);
    } else {
      if (bits & kInfoType) description.type = upper(readText(message, at));
      if (bits & kInfoText) description.text = readText(message, at);
      if (bits & kInfoThird) readText(message, at);
    }
    // The attributes are kept one per line: no line ends in a value.
    if (code == kOk && (description.text.size() > kMaxMemberText ||
                        description.text.find_first_of("\r\n") != std::string::npos ||
                        (!description.type.empty() && !validName(description.type))))
      code = kBadData;
    if (code == kOk) {
      const auto records = library.records(m.library, m.file, m.member);
      library.storeRecords(m.library, m.file, m.member, records ? *records : std::vector<std::string>{},
                           &description);
    }
    out.push_back(replyHeader(code));
  }

  void deleteMember(std::string_view message, std::size_t at) {
    at += 1;
    const std::string spec = readText(message, at);
    std::string expected;
    if (at + 2 <= message.size() && u16(message, at) > 0)
      expected = std::string(message.substr(at, std::size_t(u16(message, at)) + 2));
    MemberName m;
    std::uint16_t code = resolve(spec, m, true);
    if (code == kOk) {
      const std::string owner = library.lockOwner(lockKey(m));
      if (!owner.empty() && owner != user) code = kMemberLocked;
    }
    if (code == kOk && !expected.empty()) {
      const auto records = library.records(m.library, m.file, m.member);
      if (expected != stampOf(records ? &*records : nullptr)) code = kChanged;
    }
    if (code == kOk) {
      const fs::path path = library.memberPath(m.library, m.file, m.member);
      std::error_code ignored;
      fs::remove(path, ignored);
      fs::remove(path.parent_path() / (m.member + ".ATR"), ignored);
    }
    out.push_back(replyHeader(code));
  }

  // A field of a database file: its library (the library list is every
  // library in name order) and the DDS source that describes the file.
  std::uint16_t databaseField(const std::string& lib, const std::string& file,
                              const std::string& record, const std::string& name,
                              std::string& foundLibrary, HostField& field, int depth = 0) const {
    constexpr int kMaxBasedOnDepth = 4;  // a logical file over a logical file, and no further
    if (!validName(file) || (!lib.empty() && lib != "*LIBL" && !validName(lib))) return kBadData;
    const std::vector<std::string> libraries = librariesToSearch(library, lib);
    if (libraries.empty() && !lib.empty() && lib != "*LIBL") return kLibraryNotFound;
    for (const std::string& l : libraries) {
      for (const std::string& source : sourceFilesOf(library, l)) {
        const auto d = library.describe(l, source, file);
        if (!d || (upper(d->type) != "PF" && upper(d->type) != "LF")) continue;
        const auto lines = library.readMember(l, source, file);
        if (!lines) continue;
        std::vector<std::string> text;
        for (const MemberLine& line : *lines) text.push_back(line.text);
        const auto fields = parseDatabaseSource(text);
        if (!fields) continue;
        foundLibrary = l;
        const bool anyRecord = record.empty() || record == "*FIRST";
        bool recordSeen = false;
        for (const HostField& f : *fields) {
          if (!anyRecord && f.record != record) continue;
          recordSeen = true;
          if (f.name == name) {
            field = f;
            // A field of a logical file without a length of its own is
            // described by the field of its based-on file.
            if (upper(d->type) == "LF" && f.length == 0 && !f.basedOn.empty() && depth < kMaxBasedOnDepth) {
              const auto slash = f.basedOn.find('/');
              const std::string basedLibrary = slash == std::string::npos ? l : f.basedOn.substr(0, slash);
              const std::string basedFile = slash == std::string::npos ? f.basedOn : f.basedOn.substr(slash + 1);
              std::string ignored;
              HostField based;
              const std::uint16_t code = databaseField(basedLibrary, basedFile, "", f.renames.empty() ? f.name : f.renames,
                                                       ignored, based, depth + 1);
              if (code != kOk) return code;
              based.record = f.record;
              based.name = f.name;
              if (!f.text.empty()) based.text = f.text;
              field = based;
            }
            return kOk;
          }
        }
        return recordSeen ? kFieldNotFound : kRecordNotFound;
      }
    }
    return kFileNotFound;
  }

  void fieldQuery(std::string_view message, std::size_t at) {
    if (at + kFieldKeySize > message.size()) throw std::out_of_range("short key");
    const std::string key = ws(message.substr(at, kFieldKeySize - 1));
    auto part = [&](std::size_t from) {
      const std::string text = key.substr(from, 11);
      return upper(trim(text.substr(0, text.find('\0'))));
    };
    const std::string lib = part(kFieldKeyLibrary), file = part(kFieldKeyFile),
                      record = part(kFieldKeyRecord), name = part(kFieldKeyField);
    std::string foundLibrary;
    HostField f;
    const std::uint16_t code = databaseField(lib, file, record, name, foundLibrary, f);
    std::string reply = replyHeader(code);
    if (code != kOk) {
      out.push_back(reply);
      return;
    }
    namespace r = fieldresult;
    std::string result(kFieldResultSize, '\0');
    auto putNumber = [&](std::size_t offset, int v) {
      result[offset] = static_cast<char>(v >> 8 & 0xFF);
      result[offset + 1] = static_cast<char>(v & 0xFF);
    };
    auto putText = [&](std::size_t offset, const std::string& text, std::size_t room) {
      const std::string h = host(text.substr(0, room));
      result.replace(offset, h.size(), h);
    };
    putNumber(r::kLength, f.length);
    putNumber(r::kDecimals, f.decimals);
    putNumber(r::kAllocated, f.allocated);
    putText(r::kAttributes, std::string(r::kAttributesSize, ' '), r::kAttributesSize);
    putText(r::kDataType, std::string(1, f.type), 1);
    putText(r::kShift, std::string(1, f.shift), 1);
    putText(r::kUsage, std::string(1, f.usage), 1);
    putText(r::kEditCode, std::string(1, f.editCode), 1);
    putText(r::kEditModifier, std::string(1, f.editModifier), 1);
    putText(r::kPrecision, std::string(1, f.precision), 1);
    putText(r::kSeparator, std::string(1, f.separator), 1);
    putText(r::kAlias, f.alias, r::kAliasSize);
    putText(r::kLibrary, foundLibrary, 20);
    putText(r::kFile, file, 20);
    putText(r::kRecord, f.record, 20);
    putText(r::kText, f.text, 50);
    putText(r::kHeadings, std::string(r::kHeadingsSize, ' '), r::kHeadingsSize);
    for (int i = 0; i < 3; ++i) putText(r::kHeadings + i * r::kHeadingSize, f.headings[i], r::kHeadingSize);
    putText(r::kEditWord, f.editWord, r::kEditWordSize);
    result[r::kFlags] = static_cast<char>((f.allowNull ? r::kFieldAllowNull : 0) |
                                          (f.varlen ? r::kFieldVarlen : 0));
    putNumber(r::kNumbers, f.ccsid);
    putNumber(r::kFormatCode, f.formatCode);
    putNumber(r::kDateTimeFlags, f.dateTimeFlags);
    putNumber(r::kValidityPresent, validityPresent(f.checks));
    out.push_back(reply + result);
    // Then one entry per validity check: the length of the value area, a
    // number not used, the record kind, and the values each ended by a NUL.
    for (const HostValidity& check : f.checks) {
      std::string values;
      for (const std::string& v : check.values) values += host(v) + std::string(1, '\0');
      std::string entry(6, '\0');
      entry[0] = static_cast<char>(values.size() >> 8 & 0xFF);
      entry[1] = static_cast<char>(values.size() & 0xFF);
      entry[5] = static_cast<char>(check.kind);
      out.push_back(entry + values);
    }
    if (!viaDaemon) out.push_back(std::string());
  }

  // An object: "LIB/OBJECT OBJTYPE(*TYPE)", "LIB/FILE(MEMBER)" or, for a
  // library, "LIB". *LIBL and *ALLLIBL search the libraries in name order.
  void checkObject(std::string_view message, std::size_t at) {
    const std::string spec = upper(trim(readText(message, at)));
    std::string type = keywordValue(spec, "OBJTYPE");
    std::string name = trim(spec.substr(0, spec.find(" OBJTYPE(")));
    std::string lib, object = name, member;
    if (const auto slash = name.find('/'); slash != std::string::npos) {
      lib = name.substr(0, slash);
      object = name.substr(slash + 1);
    }
    if (const auto open = object.find('('); open != std::string::npos) {
      const auto close = object.find(')', open);
      member = object.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
      object = object.substr(0, open);
      if (type.empty()) type = "*FILE";
    }
    if (lib.empty() && type == "*LIB") lib = object;
    if (lib == "*LIBL" || lib == "*ALLLIBL" || lib == "*CURLIB") lib.clear();
    std::uint16_t code = kOk;
    std::string found, attribute;
    bool fileSeen = false;  // the file exists, its member does not
    std::optional<std::uint32_t> describedBits;  // a described file, not a source file
    auto has = [&](const std::string& l) {
      if (type == "*LIB") return fs::is_directory(library.root() / l);
      if (type == "*MSGF") return fs::exists(library.root() / l / (object + ".MSGF"));
      if (type == "*CMD") return l == "QSYS" && knownCommand(object);
      if (!fs::is_directory(library.root() / l / object)) {
        if (type != "*FILE" || !(member.empty() || member == "*") || l == "QSYS") return false;
        const auto d = describedFile(l, object);
        if (d) describedBits = describedFileBits(*d);
        return d.has_value();
      }
      fileSeen = true;
      return member.empty() || member == "*" || fs::exists(library.memberPath(l, object, member));
    };
    if ((!lib.empty() && !validName(lib)) || !validName(object) ||
        (!member.empty() && member != "*" && !validName(member))) {
      code = kBadData;
    } else if (!lib.empty()) {
      if (!fs::is_directory(library.root() / lib) && lib != "QSYS") code = kLibraryNotFound;
      else if (has(lib)) found = lib;
    } else {
      std::vector<std::string> libraries{"QSYS"};
      for (const auto& entry : fs::directory_iterator(library.root()))
        if (entry.is_directory() && entry.path().filename().string()[0] != '.')
          libraries.push_back(entry.path().filename().string());
      std::sort(libraries.begin() + 1, libraries.end());
      for (const std::string& l : libraries)
        if (has(l)) {
          found = l;
          break;
        }
    }
    if (code == kOk && found.empty())
      code = fileSeen ? kMemberNotFound : kObjectNotFound;
    if (code == kOk && !member.empty() && member != "*")
      if (const auto d = library.describe(found, object, member)) attribute = d->type;
    std::string answer = replyHeader(code);
    // Every file this host keeps as a folder of members is a source file;
    // the answer marks it so (the highest attribute bit).
    constexpr std::uint32_t kSourceFileBit = 0x80000000u;
    put32(answer, code == kOk && type == "*FILE" ? describedBits.value_or(kSourceFileBit) : 0);
    for (const std::string& field : {found, object, type, attribute}) {
      std::string h = host(field.substr(0, 10));
      h.resize(11, '\0');
      answer += h;
    }
    answer += host(std::string(132, ' '));
    put16(answer, 0);
    put16(answer, 0);
    out.push_back(answer);
  }
  static bool knownCommand(const std::string& name) {
    for (const char* c : {"CRTLIB", "CRTSRCPF", "ADDLIBLE", "CHGCURLIB", "DLTSPLF", "DSPPTF", "CHGPFM", "RNMM"})
      if (name == c) return true;
    return false;
  }

  // A member's description record, 132 bytes: source type (11), member text
  // (51), member name (14), creation and change dates as CYYMMDD (7 each),
  // blanks to 118, two zero bytes, then big-endian: records, data size,
  // record length, CCSID. The dates are the member file's change time.
  void memberDescription(std::string_view message, std::size_t at) {
    const std::string spec = readText(message, at);
    MemberName m;
    const std::uint16_t code = resolve(spec, m, true);
    std::string reply = replyHeader(code);
    if (code != kOk) {
      out.push_back(reply);
      return;
    }
    const auto d = library.describe(m.library, m.file, m.member);
    const auto records = library.records(m.library, m.file, m.member);
    auto padded = [](std::string text, std::size_t size) {
      text.resize(size, ' ');
      return text;
    };
    std::string date = "0000000";
    std::error_code failed;
    const auto changed = fs::last_write_time(library.memberPath(m.library, m.file, m.member), failed);
    if (!failed) {
      const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(changed));
      std::tm parts{};
      gmtime_r(&t, &parts);
      char text[32];
      std::snprintf(text, sizeof text, "%d%02d%02d%02d", parts.tm_year >= 100 ? 1 : 0, parts.tm_year % 100,
                    parts.tm_mon + 1, parts.tm_mday);
      date = text;
    }
    std::string fields = padded(d ? d->type : "", 11) + padded(d ? d->text : "", 51) + padded(m.member, 14) + date +
                         date;
    reply += host(padded(fields, 118));
    put16(reply, 0);
    std::uint32_t size = 0;
    for (const std::string& r : records ? *records : std::vector<std::string>{}) size += std::uint32_t(r.size());
    put32(reply, records ? std::uint32_t(records->size()) : 0);
    put32(reply, size);
    put16(reply, static_cast<std::uint32_t>(d ? d->recordLength : 92));
    put16(reply, static_cast<std::uint32_t>(library.ccsid()));
    out.push_back(reply);
  }

  void checkCcsid(std::string_view message, std::size_t at) {
    out.push_back(replyHeader(knownCcsid(u16(message, at)) ? kOk : kCcsidNotFound));
  }

  // A device file: a DSPF or PRTF member of that name in one of the
  // library's source files stands for the compiled file. The answer: the
  // lowest response indicator of its CAnn/CFnn keywords (0 when none), two
  // zero bytes, and the buffer size, the sum of its field lengths.
  void deviceFileInfo(std::string_view message, std::size_t at) {
    if (at + 22 > message.size()) throw std::out_of_range("short device file request");
    auto name = [&](std::size_t offset) {
      std::string n = ws(message.substr(at + offset, 10));
      n.erase(n.find_last_not_of(std::string(" \0", 2)) + 1);
      return upper(n);
    };
    const std::string lib = name(0), file = name(11);
    std::optional<std::vector<MemberLine>> lines;
    if (validName(lib) && validName(file) && fs::is_directory(library.root() / lib))
      for (const auto& entry : fs::directory_iterator(library.root() / lib)) {
        if (!entry.is_directory()) continue;
        const std::string source = entry.path().filename().string();
        const auto description = library.describe(lib, source, file);
        if (description && (description->type == "DSPF" || description->type == "PRTF")) {
          lines = library.readMember(lib, source, file);
          break;
        }
      }
    std::string reply = replyHeader(lines ? kOk : kObjectNotFound);
    std::uint32_t lowest = 0, size = 0;
    for (const MemberLine& line : lines ? *lines : std::vector<MemberLine>{}) {
      const std::string& t = line.text;
      if (t.size() >= 34 && t[18] != ' ' && t[16] != 'R') {
        try {
          size += static_cast<std::uint32_t>(std::stoul(t.substr(29, 5)));
        } catch (const std::exception&) {
        }
      }
      for (const char* key : {"CA", "CF"})
        for (std::size_t k = t.find(key); k != std::string::npos; k = t.find(key, k + 2)) {
          const std::size_t open = k + 4;
          if (open + 3 <= t.size() && t[open] == '(' && std::isdigit(static_cast<unsigned char>(t[open + 1])) &&
              std::isdigit(static_cast<unsigned char>(t[open + 2]))) {
            const std::uint32_t indicator = std::uint32_t((t[open + 1] - '0') * 10 + (t[open + 2] - '0'));
            if (lowest == 0 || indicator < lowest) lowest = indicator;
          }
        }
    }
    put16(reply, lowest);
    put16(reply, 0);
    put32(reply, size);
    out.push_back(reply);
  }

  // A sort sequence table: the built-in ones (the hexadecimal order and the
  // language tables of the job's language). The answer's numbers: bytes
  // returned, bytes available, the table's CCSID, the table's size; its data:
  // 22 bytes of blanks, table name, library, language identifier, 2 blanks,
  // then the 256 weights.
  void sortSequence(std::string_view message, std::size_t at) {
    if (at + 44 > message.size()) throw std::out_of_range("short sort sequence request");
    const std::string fields = ws(message.substr(at + 6, 38));
    auto field = [&](std::size_t offset, std::size_t size) {
      std::string f = fields.substr(offset, size);
      f.erase(f.find_last_not_of(' ') + 1);
      return f;
    };
    const std::string table = field(0, 10), language = field(20, 10), format = field(30, 8);
    const bool hexOrder = table == "*HEX";
    // The languages this host has tables for; *JOB and *JOBRUN stand for
    // the job's own. The job's sort sequence is its language's shared table.
    static const char* const kLanguages[] = {"", "*JOB", "*JOBRUN", "ENU", "ENG", "DEU", "FRA", "ESP", "ITA", "NLD"};
    const bool knownLanguage = std::find(std::begin(kLanguages), std::end(kLanguages), language) != std::end(kLanguages);
    if (format != "RSST0100" || (!hexOrder && table != "*LANGIDUNQ" && table != "*LANGIDSHR" && table != "*JOB") ||
        (!hexOrder && !knownLanguage)) {
      std::string reply = replyHeader(kRsstFailed);
      reply += hostText(format != "RSST0100" ? "CPF3C21 Format name " + format + " is not valid."
                        : !knownLanguage     ? "CPF3C1E Language identifier " + language + " is not valid."
                                             : "CPF2204 Sort sequence table " + table + " not found.");
      out.push_back(reply);
      return;
    }
    const std::string resolved = table == "*JOB" ? "*LANGIDSHR" : table;
    std::string head(22, ' ');
    auto padded = [](std::string text, std::size_t size) {
      text.resize(size, ' ');
      return text;
    };
    head += padded(resolved, 10) + padded(hexOrder ? "" : "QSYS", 10) +
            padded(language.empty() || language[0] == '*' ? "ENU" : language, 3) + "  ";
    std::string data = host(head);
    // Weights: the byte order itself, or upper and lower case letters equal.
    for (int b = 0; b < 256; ++b) {
      const bool lower = (b >= 0x81 && b <= 0x89) || (b >= 0x91 && b <= 0x99) || (b >= 0xA2 && b <= 0xA9);
      data += static_cast<char>(!hexOrder && lower ? b + 0x40 : b);
    }
    std::string reply = replyHeader(kOk);
    put32(reply, static_cast<std::uint32_t>(data.size() + 16));
    put32(reply, static_cast<std::uint32_t>(data.size() + 16));
    put32(reply, library.ccsid());
    put32(reply, 256);
    put16(reply, static_cast<std::uint32_t>(data.size()));
    out.push_back(reply + data);
  }

  // Function "1": the edited text of zero in a field of `length` digits and
  // `decimals` decimal positions, under a user-defined edit code or an edit
  // word; callers read its length. Edit code n ("5" to "9") is the edit
  // description QSYS/QEDITn of this host: a text file QEDITn.EDTD in the
  // QSYS folder with lines key=value (left, separator, decimal, right); 497
  // when there is none.
  void editedText(std::string_view message, std::size_t at) {
    const int length = static_cast<std::int16_t>(u16(message, at + 2));
    const int decimals = static_cast<std::int16_t>(u16(message, at + 4));
    const std::string code = ws(message.substr(at + 7, 1));
    std::string word = ws(message.substr(at + 8, 258));
    word = word.substr(0, word.find('\0'));
    if (!word.empty() && word[0] == ' ') word.erase(0, 1);
    std::string edited;
    if (!word.empty()) {
      edited = word;
    } else {
      std::map<std::string, std::string> parts;
      std::ifstream in(library.root() / "QSYS" / ("QEDIT" + code + ".EDTD"));
      if (code.size() != 1 || code[0] < '5' || code[0] > '9' || !in) {
        out.push_back(replyHeader(kEditNotFound));
        return;
      }
      for (std::string line; std::getline(in, line);)
        if (const auto eq = line.find('='); eq != std::string::npos) parts[line.substr(0, eq)] = line.substr(eq + 1);
      if (length <= 0 || length > 63 || decimals < 0 || decimals > length) {
        out.push_back(replyHeader(kBadData));
        return;
      }
      edited = parts["left"];
      const int whole = length - decimals;
      for (int i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0) edited += parts["separator"];
        edited += '0';
      }
      if (decimals > 0) edited += parts["decimal"] + std::string(std::size_t(decimals), '0');
      edited += parts["right"];
    }
    edited.resize(std::min<std::size_t>(edited.size(), 256));
    std::string answer = replyHeader(kOk);
    put16(answer, static_cast<std::uint32_t>(edited.size()));
    answer += host(edited);
    answer.resize(kReplyHeaderSize + kEditShortAnswer, '\0');
    out.push_back(answer);
  }

  // Function "3": the job's edit values and its edit descriptions (none
  // listed by this host).
  void editWord(std::string_view message, std::size_t at) {
    if (at + sizeof(EDIN) > message.size()) throw std::out_of_range("short edit request");
    const std::string function = ws(message.substr(at + 6, 1));
    if (function != "3") return editedText(message, at);
    std::string head(kEditAnswerHead, ' ');
    auto place = [&](std::size_t offset, const std::string& text, std::size_t room) {
      head.replace(offset, std::min(text.size(), room), text.substr(0, room));
    };
    namespace e = editanswer;
    place(e::kCurrency, "$", 1);
    place(e::kDecimalFormat, " ", 1);
    place(e::kDateFormat, "MDY", 3);
    place(e::kDateSeparator, "/", 1);
    place(e::kTimeSeparator, ":", 1);
    place(e::kUser, user, 10);
    place(e::kJob, "QPADEV0001", 10);
    place(e::kLibrary, "QGPL", 10);
    std::string answer = replyHeader(kOk);
    put16(answer, 0);
    answer += host(head);
    answer.resize(kReplyHeaderSize + kEditLongAnswer, '\0');
    out.push_back(answer);
  }

  void messageText(std::string_view message, std::size_t at) {
    const std::uint32_t options = u32(message, at);
    at += 4;
    const std::string reference = upper(trim(readText(message, at)));
    const auto blank = reference.find(' ');
    const std::string id = reference.substr(0, blank);
    const std::string fileText = blank == std::string::npos ? std::string() : trim(reference.substr(blank));
    std::string lib, msgf = fileText;
    if (const auto slash = fileText.find('/'); slash != std::string::npos) {
      lib = trim(fileText.substr(0, slash));
      msgf = trim(fileText.substr(slash + 1));
    }
    if (lib == "*LIBL" || lib == "*CURLIB") lib.clear();
    if (!validName(msgf) || (!lib.empty() && !validName(lib)) || id.empty()) {
      out.push_back(replyHeader(kBadData));
      return;
    }
    std::vector<std::string> libraries;
    if (lib.empty()) {
      for (const auto& entry : fs::directory_iterator(library.root()))
        if (entry.is_directory() && entry.path().filename().string()[0] != '.')
          libraries.push_back(entry.path().filename().string());
      std::sort(libraries.begin(), libraries.end());
    } else if (!fs::is_directory(library.root() / lib)) {
      out.push_back(replyHeader(kLibraryNotFound));
      return;
    } else {
      libraries.push_back(lib);
    }
    std::uint16_t code = kObjectNotFound;
    std::optional<HostMessage> found;
    for (const std::string& l : libraries) {
      const fs::path path = library.root() / l / (msgf + ".MSGF");
      if (!fs::exists(path)) continue;
      found = findMessage(path, id);
      code = found ? kOk : kMessageNotFound;
      break;
    }
    std::string reply = replyHeader(code);
    if (found) {
      if (options & 0x10000000) reply += hostText(found->id);
      if (options & 0x80000000) put32(reply, found->severity);
      if (options & 0x40000000) reply += hostText(found->first);
      if (options & 0x20000000) reply += hostText(found->second);
    }
    out.push_back(reply);
  }


  // The records of a member from the first number to the second (1-based;
  // 0 as the second: to the end). The reply's first field is the stamp.
  void readNumbered(std::string_view message, std::size_t at) {
    const std::uint32_t options = u32(message, at);
    const std::uint32_t first = u32(message, at + 4), last = u32(message, at + 8);
    at += 13;
    const std::string spec = readText(message, at);
    MemberName m;
    std::uint16_t code = resolve(spec, m, true);
    std::optional<std::vector<std::string>> records;
    if (code == kOk) records = library.records(m.library, m.file, m.member);
    out.push_back(replyHeader(code) + stampOf(records ? &*records : nullptr));
    if (code != kOk) return;
    const std::size_t from = first == 0 ? 0 : first - 1;
    const std::size_t to = last == 0 ? records->size() : std::min<std::size_t>(last, records->size());
    answerRecords(*records, from, to, options & kWithSequenceAndDate);
  }

  // The members of "LIB/FILE(PATTERN)" as list entries, from entry `first`
  // (0-based), at most `count` of them (0: all); the attribute block holds a
  // type pattern (a host text; empty: any) and is answered with the number
  // of members that match.
  void openAttributes(std::string_view message, std::size_t at) {
    const std::uint32_t bits = (u32(message, at) & (kInfoSupported | kInfoType)) | kInfoName;
    at += 4;
    const std::string spec = readText(message, at);
    const std::uint32_t first = u32(message, at), count = u32(message, at + 4);
    at += 8;
    const std::uint16_t blockSize = u16(message, at);
    if (at + 2 + blockSize > message.size()) throw std::out_of_range("short attribute block");
    std::string types = upper(trim(ws(message.substr(at + 2, blockSize))));
    if (types.empty()) types = "*ALL";
    // The member part is a pattern ("*ALL", "A*").
    std::string pattern = "*ALL", fileSpec = spec;
    if (const auto open = spec.find('('); open != std::string::npos) {
      const auto close = spec.find(')', open);
      pattern = upper(trim(spec.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1)));
      fileSpec = spec.substr(0, open);
    }
    std::optional<MemberName> m = parseMemberName(fileSpec);
    std::uint16_t code = kOk;
    std::vector<std::string> entries;
    std::uint32_t matching = 0;
    std::optional<std::string> lib;
    if (!m) code = kBadData;
    else if (!(lib = findLibrary(*m))) code = m->library.empty() ? kFileNotFound : kLibraryNotFound;
    else if (!fs::is_directory(library.root() / *lib / m->file)) code = kFileNotFound;
    if (code == kOk) {
      std::vector<std::string> members;
      for (const auto& e : fs::directory_iterator(library.root() / *lib / m->file))
        if (e.path().extension() == ".MBR") members.push_back(e.path().stem().string());
      std::sort(members.begin(), members.end());
      for (const std::string& name : members) {
        if (!wildcard(pattern, name)) continue;
        const auto d = library.describe(*lib, m->file, name);
        if (types != "*ALL" && !wildcard(types, upper(d ? d->type : ""))) continue;
        ++matching;
        if (matching <= first || (count != 0 && entries.size() >= count)) continue;
        const auto records = library.records(*lib, m->file, name);
        entries.push_back(entryFields(bits, name, d, library.memberPath(*lib, m->file, name),
                                      records ? records->size() : 0));
      }
      if (entries.empty()) code = kNullList;
    }
    std::string reply = replyHeader(code);
    put16(reply, 4);
    put32(reply, matching);
    out.push_back(reply);
    for (std::string& e : entries) out.push_back(std::move(e));
  }

  // A database file's description: its fields, record length and key
  // fields, the member count, and its record format and type.
  void fileQuery(std::string_view message, std::size_t at) {
    if (at + 36 > message.size()) throw std::out_of_range("short key");
    const std::string key = ws(message.substr(at, 36));
    auto part = [&](std::size_t from) {
      const std::string text = key.substr(from, 11);
      return upper(trim(text.substr(0, text.find('\0'))));
    };
    std::string lib = part(0);
    const std::string file = part(11), record = part(22);
    std::string result(36, '\0');
    std::uint16_t code = kFileNotFound;
    if (!validName(file) || (!lib.empty() && lib != "*LIBL" && !validName(lib))) {
      out.push_back(replyHeader(kBadData));
      return;
    }
    const std::vector<std::string> libraries = librariesToSearch(library, lib);
    if (libraries.empty() && !lib.empty() && lib != "*LIBL") {
      out.push_back(replyHeader(kLibraryNotFound));
      return;
    }
    for (const std::string& l : libraries) {
      std::vector<std::string> sources;
      for (const auto& entry : fs::directory_iterator(library.root() / l))
        if (entry.is_directory()) sources.push_back(entry.path().filename().string());
      std::sort(sources.begin(), sources.end());
      for (const std::string& source : sources) {
        const auto d = library.describe(l, source, file);
        if (!d || (upper(d->type) != "PF" && upper(d->type) != "LF")) continue;
        const auto lines = library.readMember(l, source, file);
        if (!lines) continue;
        std::vector<std::string> text;
        int keys = 0;
        for (const MemberLine& line : *lines) {
          text.push_back(line.text);
          if (line.text.size() > 16 && line.text[6] != '*' && line.text[16] == 'K') ++keys;
        }
        const auto fields = parseDatabaseSource(text);
        if (!fields || fields->empty()) continue;
        const std::string format = record.empty() || record == "*FIRST" ? fields->front().record : record;
        int count = 0, length = 0;
        for (const HostField& f : *fields)
          if (f.record == format) {
            ++count;
            length += f.allocated ? f.allocated : f.length;
          }
        code = count ? kOk : kRecordNotFound;
        result[0] = static_cast<char>(count >> 8), result[1] = static_cast<char>(count & 0xFF);
        result[2] = static_cast<char>(length >> 8), result[3] = static_cast<char>(length & 0xFF);
        result[4] = static_cast<char>(keys >> 8), result[5] = static_cast<char>(keys & 0xFF);
        std::string members;
        put32(members, 1);
        result.replace(8, 4, members);
        std::string name = format.substr(0, 10);
        name.resize(10, ' ');
        std::string type = upper(d->type);
        std::string described = name + " " + type;
        described.resize(23, ' ');
        result.replace(12, 23, host(described));
        out.push_back(replyHeader(code) + result);
        return;
      }
    }
    out.push_back(replyHeader(code) + result);
  }

  // Opens one record of a member for the 22-byte unit that follows.
  void openRecord(std::string_view message, std::size_t at) {
    const std::string spec = readText(message, at);
    if (at + 18 > message.size()) throw std::out_of_range("short record block");
    recordNumber = u32(message, at);
    recordExpected = trim(ws(message.substr(at + 8, 10)));
    recordCode = resolve(spec, recordMember, true);
    recordOpen = true;
  }
  void recordUnit(std::string_view unit) {
    recordOpen = false;
    std::uint16_t code = recordCode;
    if (code == kOk) {
      const std::string owner = library.lockOwner(lockKey(recordMember));
      if (!owner.empty() && owner != user) code = kMemberLocked;
    }
    std::optional<std::vector<std::string>> records;
    if (code == kOk) records = library.records(recordMember.library, recordMember.file, recordMember.member);
    if (code == kOk && (recordNumber == 0 || !records || recordNumber > records->size())) code = kRecordNotFound;
    if (code == kOk) {
      std::string& r = (*records)[recordNumber - 1];
      const std::string text = ws(r.substr(std::min(r.size(), kPrefixSize)));
      if (!recordExpected.empty() && text.compare(0, recordExpected.size(), recordExpected) != 0) code = kChanged;
      if (code == kOk) {
        std::string replaced = host(ws(unit.substr(0, 22)));
        if (r.size() < kPrefixSize + replaced.size()) r.resize(kPrefixSize + replaced.size(), '\x40');
        r.replace(kPrefixSize, replaced.size(), replaced);
        const auto d = library.describe(recordMember.library, recordMember.file, recordMember.member);
        MemberDescription description = d ? *d : MemberDescription{};
        library.storeRecords(recordMember.library, recordMember.file, recordMember.member, *records, &description);
      }
    }
    out.push_back(replyHeader(code));
  }

  // The record formats of a described file ("LIB/FILE RCDNAME(*)"), the
  // fields of one of them ("LIB/FILE RCDNAME(F) FLDNAME(*)") or its key
  // fields ("... FLDNAME(*) FLDTYPE(*KEY)"). Formats come as list entries
  // with a type (the format's kind) and a 60-byte description (two flag
  // bytes, the second set when the file keeps its indicators apart; the
  // field count; the text at 10); fields and keys as field records in the
  // extended field-data form (345 and 245 bytes).
  void describedList(const std::string& text) {
    const std::string spec = upper(trim(text));
    const std::string record = keywordValue(spec, "RCDNAME");
    const bool fields = spec.find(" FLDNAME(") != std::string::npos;
    const bool keys = keywordValue(spec, "FLDTYPE") == "*KEY";
    const std::optional<MemberName> m = parseMemberName(spec.substr(0, spec.find(' ')));
    std::optional<DescribedFile> d;
    std::uint16_t code = kOk;
    if (!m || !m->member.empty() || record.empty()) code = kBadData;
    else if (!(d = describedFile(m->library, m->file))) code = kFileNotFound;
    std::vector<std::string> entries;
    if (code == kOk) {
      const HostFileDescription description = parseFileDescription(d->lines);
      const auto parsed = parseDatabaseSource(d->lines);
      const std::vector<HostField> all = parsed ? *parsed : std::vector<HostField>{};
      if (!fields) {
        for (const HostRecordFormat& f : description.formats) {
          if (!wildcard(record, f.name)) continue;
          std::string e(1, '\0');
          e += hostText(f.name);
          put16(e, 0);
          e += hostText(f.kind);
          std::string block(60, '\0');
          block[0] = f.variableStart && d->type == "DSPF" ? 1 : 0;
          block[1] = description.indicatorArea && (d->type == "DSPF" || d->type == "PRTF") ? 1 : 0;
          const auto count = std::count_if(all.begin(), all.end(), [&](const HostField& x) { return x.record == f.name; });
          block[2] = static_cast<char>(count >> 8 & 0xFF);
          block[3] = static_cast<char>(count & 0xFF);
          std::string t = f.text.substr(0, 50);
          t.resize(50, ' ');
          block.replace(10, 50, host(t));
          entries.push_back(e + block);
        }
      } else {
        const HostRecordFormat* format = nullptr;
        for (const HostRecordFormat& f : description.formats)
          if (f.name == record || ((record == "*FIRST" || record == "*") && !format)) format = &f;
        if (!format) {
          code = kRecordNotFound;
        } else if (keys) {
          int keyLength = 0;
          for (const HostKeyField& k : format->keys)
            for (const HostField& x : all)
              if (x.record == format->name && x.name == k.name) keyLength += storageOf(x);
          int ordinal = 0;
          for (const HostKeyField& k : format->keys) {
            HostField key;
            key.name = k.name;
            for (const HostField& x : all)
              if (x.record == format->name && x.name == k.name) key = x;
            std::string e = fieldRecord(key, 245, ++ordinal);
            putAt(e, 80, static_cast<int>(format->keys.size()));
            putAt(e, 82, keyLength);
            putAt(e, 96, k.descend ? 0x8000 : 0);
            entries.push_back(e);
          }
        } else {
          int input = 0, output = 0, ordinal = 0;
          const std::string fieldPattern = keywordValue(spec, "FLDNAME");
          for (const HostField& x : all) {
            if (x.record != format->name) continue;
            std::string e = fieldRecord(x, 345, ++ordinal);
            const bool in = x.usage != 'O' && x.usage != 'M', outgoing = x.usage != 'I';
            putAt(e, 80, in ? input : 0xFFFF);
            putAt(e, 82, outgoing ? output : 0xFFFF);
            if (in) input += storageOf(x);
            if (outgoing) output += storageOf(x);
            // A field pattern picks fields; the positions stay those of the record.
            if (fieldPattern.empty() || fieldPattern == "*ALL" || wildcard(fieldPattern, x.name)) entries.push_back(e);
          }
        }
      }
      if (code == kOk && entries.empty()) code = kNullList;
    }
    std::string reply = replyHeader(code);
    constexpr std::uint32_t kExtendedFieldData = 0x00800000, kInfoDescription = 0x00800000;
    put32(reply, fields ? kExtendedFieldData : (kInfoType | kInfoDescription));
    out.push_back(reply);
    for (std::string& e : entries) out.push_back(std::move(e));
  }
  static void putAt(std::string& record, std::size_t at, int value) {
    record[at] = static_cast<char>(value >> 8 & 0xFF);
    record[at + 1] = static_cast<char>(value & 0xFF);
  }
  // Bytes a field takes in a record buffer.
  static int storageOf(const HostField& f) {
    int bytes = f.length;
    switch (f.type) {
      case 'P': bytes = f.length / 2 + 1; break;
      case 'B': bytes = f.length <= 4 ? 2 : f.length <= 9 ? 4 : 8; break;
      case 'F': bytes = f.length <= 7 ? 4 : 8; break;
      case 'G': case 'O': case 'E': case 'J': bytes = 2 * f.length; break;
      case 'L': bytes = 10; break;
      case 'T': bytes = 8; break;
      case 'Z': bytes = 26; break;
      default: break;
    }
    return bytes + (f.varlen ? 2 : 0);
  }
  // One field record: name, type letter ('D' for a double float), text,
  // length, decimals, host data type, the field's ordinal, CCSID, attribute
  // byte (high byte of the word at 98: 0x04 null-capable, 0x02 varying
  // length), the date or time format code (3, ISO) and separator, and the
  // default value (DFT) as the second text.
  std::string fieldRecord(const HostField& f, std::size_t size, int ordinal) const {
    std::string e(size, '\0');
    auto fixed = [&](std::size_t offset, const std::string& value, std::size_t room) {
      std::string v = value.substr(0, room);
      v.resize(room, ' ');
      e.replace(offset, room, host(v));
    };
    fixed(0, f.name, 11);
    fixed(11, "", 11);
    const bool doubleFloat = f.type == 'F' && f.length > 7;
    fixed(22, std::string(1, doubleFloat ? 'D' : f.type), 1);
    const std::string fieldText = host(f.text.substr(0, 50));
    e.replace(23, fieldText.size(), fieldText);
    int hostType = 99;
    switch (f.type) {
      case 'A': case 'H': hostType = f.varlen ? 0x8004 : 4; break;
      case 'G': case 'O': case 'E': case 'J': hostType = f.varlen ? 0x8005 : 5; break;
      case 'S': case 'Y': hostType = 2; break;
      case 'P': hostType = 3; break;
      case 'B': hostType = 0; break;
      case 'F': hostType = 1; break;
      case 'L': hostType = 11; break;
      case 'T': hostType = 12; break;
      case 'Z': hostType = 13; break;
      default: break;
    }
    putAt(e, 74, f.length);
    putAt(e, 76, f.decimals);
    putAt(e, 78, hostType);
    putAt(e, 84, ordinal);
    const bool text = hostType == 4 || hostType == 0x8004 || hostType == 5 || hostType == 0x8005;
    putAt(e, 94, text ? (f.ccsid ? f.ccsid : library.ccsid()) : 0);
    putAt(e, 98, ((f.allowNull ? 0x04 : 0) | (f.varlen ? 0x02 : 0)) << 8);
    if (f.type == 'L' || f.type == 'T') e[102] = 3;
    // The second text: the field's default value as written.
    const std::string dft = host(f.defaultValue.substr(0, 62));
    e.replace(107, dft.size(), dft);
    fixed(103, f.type == 'L' ? "-" : f.type == 'T' ? "." : " ", 4);
    if (size > 170) fixed(170, "", size - 170);
    return e;
  }

  // A list in field-data form: one field-description record for each
  // field of the database file whose name the FLDNAME pattern matches.
  void fieldList(const std::string& text, std::uint32_t bits) {
    const std::string lib = keywordValue(text, "LIB"), file = keywordValue(text, "FILE");
    std::string pattern = keywordValue(text, "FLDNAME");
    if (pattern.empty()) pattern = "*ALL";
    std::string record = keywordValue(text, "RCDFMT");
    std::vector<std::string> entries;
    std::uint16_t code = kOk;
    std::string foundLibrary;
    HostField unused;
    code = databaseField(lib, file, record, "\x01", foundLibrary, unused);
    if (code == kFieldNotFound) {
      code = kOk;
      for (const auto& entry : fs::directory_iterator(library.root() / foundLibrary)) {
        if (!entry.is_directory()) continue;
        const std::string source = entry.path().filename().string();
        const auto d = library.describe(foundLibrary, source, file);
        if (!d || (upper(d->type) != "PF" && upper(d->type) != "LF")) continue;
        const auto lines = library.readMember(foundLibrary, source, file);
        std::vector<std::string> src;
        for (const MemberLine& line : lines ? *lines : std::vector<MemberLine>{}) src.push_back(line.text);
        const auto fields = parseDatabaseSource(src);
        int position = 1;
        for (const HostField& f : fields ? *fields : std::vector<HostField>{}) {
          if (!record.empty() && record != "*FIRST" && f.record != record) continue;
          const int size = f.allocated ? f.allocated : f.length;
          if (!wildcard(pattern, f.name)) {
            position += size;
            continue;
          }
          std::string e(84, '\0');
          auto fixed = [&](std::size_t offset, const std::string& value, std::size_t room) {
            std::string v = value.substr(0, room);
            v.resize(room, ' ');
            e.replace(offset, room, host(v));
          };
          fixed(0, f.name, 11);
          fixed(11, f.record, 11);
          fixed(22, std::string(1, f.type), 1);
          const std::string fieldText = host(f.text.substr(0, 50));
          e.replace(23, fieldText.size(), fieldText);
          int at74 = 74;
          for (int v : {f.length, f.decimals, f.allocated, f.ccsid, position}) {
            e[std::size_t(at74)] = static_cast<char>(v >> 8 & 0xFF);
            e[std::size_t(at74 + 1)] = static_cast<char>(v & 0xFF);
            at74 += 2;
          }
          position += size;
          entries.push_back(e);
        }
        break;
      }
      if (entries.empty()) code = kNullList;
    }
    std::string reply = replyHeader(code);
    put32(reply, bits);
    out.push_back(reply);
    for (std::string& e : entries) out.push_back(std::move(e));
  }

  // The syntax of one command: its verb must be a command this host knows
  // and its parentheses must pair. 577 with the first message; the rest
  // follow as units.
  void syntaxCheck(std::string_view message, std::size_t at) {
    at += 5;
    const std::string text = upper(trim(readText(message, at)));
    const std::string verb = text.substr(0, text.find_first_of(" ("));
    std::vector<std::string> messages;
    const int depth = parenthesisDepth(text, 0).first;
    if (verb.empty() || !(knownCommand(verb) || compileKind(verb)))
      messages.push_back("CPD0030 Command " + verb + " in library *LIBL not found.");
    if (depth != 0) messages.push_back("CPD0013 A matching parenthesis not found.");
    if (!messages.empty()) messages.push_back("CPF0006 Errors occurred in command.");
    std::string reply = replyHeader(messages.empty() ? kOk : kSyntaxError);
    if (!messages.empty()) reply += hostText(messages.front());
    out.push_back(reply);
    for (std::size_t i = 1; i < messages.size(); ++i) out.push_back(hostText(messages[i]));
  }

  static constexpr const char* kSubmitJob = "SBMMERROWJOB";

  // Walks the text from `from`, quotes skipped: the depth of parentheses
  // where the walk ended (negative at a ")" too many), and with
  // `stopWhenClosed` the position of the ")" that closes the first "("
  // (npos when none does).
  static std::pair<int, std::size_t> parenthesisDepth(const std::string& text, std::size_t from,
                                                      bool stopWhenClosed = false) {
    int depth = 0;
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
      const char c = text[i];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth <= 0) {
        if (depth < 0) return {depth, std::string::npos};
        if (stopWhenClosed) return {0, i};
      }
    }
    return {depth, std::string::npos};
  }

  // What a create command builds and which of our verifiers checks its
  // source: the DDS verifier (with its file kind option) for the DDS files,
  // the RPG verifier for programs and modules. Null for another command.
  struct CompileKind {
    const char* verb;
    const char* object;         // the keyword that names the object made
    const char* defaultSource;  // the source file when SRCFILE is not given
    const char* ddsKind;        // the DDS verifier's option; null: RPG
    const char* madeText;       // "File", "Program", "Module"
  };
  static const CompileKind* compileKind(const std::string& verb) {
    static const CompileKind kinds[] = {
        {"CRTDSPF", "FILE", "QDDSSRC", "-DSPF", "File"},
        {"CRTPRTF", "FILE", "QDDSSRC", "-PRTF", "File"},
        {"CRTPF", "FILE", "QDDSSRC", "-PF", "File"},
        {"CRTLF", "FILE", "QDDSSRC", "-LF", "File"},
        {"CRTBNDRPG", "PGM", "QRPGLESRC", nullptr, "Program"},
        {"CRTRPGMOD", "MODULE", "QRPGLESRC", nullptr, "Module"},
    };
    for (const CompileKind& k : kinds)
      if (verb == k.verb) return &k;
    return nullptr;
  }

  // A create command: our own verifier checks the source member; its events
  // file becomes the member OBJECT of LIB/EVFEVENT, with the source named as
  // the host names it ("LIB/FILE(MEMBER)"). The messages, and the events
  // file's name for the answer, come back.
  std::uint16_t compile(const std::string& spec, const CompileKind& kind, std::vector<std::string>& messages,
                        std::string& eventsName, std::uint32_t& messageCount) {
    auto argument = [&](const std::string& keyword) { return keywordValue(spec, keyword); };
    std::optional<MemberName> target = parseMemberName(argument(kind.object));
    if (!target || target->library.empty() || !target->member.empty()) {
      messages.push_back("CPD0078 Value '" + argument(kind.object) + "' for parameter " + kind.object + " not valid.");
      return kCommandFailed;
    }
    const std::string made = std::string(kind.madeText) + " " + target->file;
    std::string sourceText = argument("SRCFILE");
    if (sourceText.empty()) sourceText = target->library + "/" + kind.defaultSource;
    std::string member = argument("SRCMBR");
    if (member.empty() || member[0] == '*') member = target->file;
    MemberName source;
    const std::uint16_t found = resolve(sourceText + "(" + member + ")", source, true);
    if (found != kOk || !fs::is_directory(library.root() / target->library)) {
      messages.push_back("CPF9812 File " + (source.file.empty() ? sourceText : source.file) + " or member " + member +
                         " not found.");
      return kCommandFailed;
    }
    const auto lines = library.readMember(source.library, source.file, source.member);
    char pattern[] = "/tmp/hostcompileXXXXXX";
    if (!lines || !::mkdtemp(pattern)) {
      messages.push_back("CPF7302 " + made + " not created in library " + target->library + ".");
      return kCommandFailed;
    }
    const fs::path work = pattern;
    const fs::path sourceFile = work / (source.member + (kind.ddsKind ? ".dds" : ".rpgle"));
    {
      std::ofstream outSource(sourceFile, std::ios::binary);
      for (const MemberLine& line : *lines) outSource << line.text << "\n";
    }
    const fs::path events = work / (source.member + ".evt");
    std::optional<int> exitCode;
    try {
      plat::ProcessOptions options;
      options.hidden = true;
      options.workingDirectory = work;
      std::vector<std::string> args;
      if (kind.ddsKind)
        args = {kind.ddsKind, "--", sourceFile.string(), "", "", (work / "listing.lst").string(), events.string()};
      else
        args = {"-e", events.string(), "--", sourceFile.string()};
      plat::Process verifier = plat::Process::start(verifierProgram(kind.ddsKind != nullptr), args, options);
      exitCode = verifier.wait(plat::Timeout(std::chrono::seconds(60)));
      if (!exitCode) verifier.kill();
    } catch (const std::exception&) {
    }
    std::string eventText;
    {
      std::ifstream in(events, std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      eventText = s.str();
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
    // The RPG verifier answers 9 for warnings only: the object is made; 8
    // for a /COPY member not found: verified, the object is not made.
    const bool madeOk = exitCode && (*exitCode == 0 || (!kind.ddsKind && *exitCode == 9));
    const bool verified = exitCode && (madeOk || *exitCode == 1 || (!kind.ddsKind && *exitCode == 8));
    if (!verified || eventText.empty()) {
      messages.push_back("CPF7302 " + made + " not created in library " + target->library + ".");
      return kCommandFailed;
    }
    // The events file names the source as the host knows it, not as the
    // verifier's working copy.
    eventText = renameEventsSource(eventText, sourceFile.string(),
                                   source.library + "/" + source.file + "(" + source.member + ")");
    while (!eventText.empty() && eventText.back() == '\n') eventText.pop_back();
    library.putMemberText(target->library, "EVFEVENT", target->file, "EVFEVENT", eventText);
    eventsName = target->library + "/EVFEVENT(" + target->file + ")";
    for (std::size_t at = 0; (at = eventText.find("\nERROR ", at)) != std::string::npos; ++at) ++messageCount;
    if (madeOk) {
      messages.push_back(std::string(kind.ddsKind ? "CPC7301 " : "CPC5D07 ") + made + " created in library " +
                         target->library + ".");
      return kOk;
    }
    messages.push_back("CPF7302 " + made + " not created in library " + target->library + ".");
    return kCommandFailed;
  }

  // An events file whose FILEID records name `from` (after the name's
  // length: "FILEID 1 1 0 7 src.dds ...") name `to` instead.
  static std::string renameEventsSource(const std::string& events, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t at = 0;
    while (at < events.size()) {
      std::size_t end = events.find('\n', at);
      end = end == std::string::npos ? events.size() : end + 1;
      std::string line = events.substr(at, end - at);
      at = end;
      if (line.rfind("FILEID ", 0) == 0) {
        std::istringstream words(line);
        std::string word, head;
        for (int i = 0; i < 4 && words >> word; ++i) head += word + " ";
        std::size_t length = 0;
        if (words >> length) {
          const std::size_t nameAt = std::size_t(words.tellg()) + 1;
          if (nameAt + length <= line.size() && line.compare(nameAt, length, from) == 0 && length == from.size())
            line = head + std::to_string(to.size()) + " " + to + line.substr(nameAt + length);
        }
      }
      out += line;
    }
    return out;
  }

  // Our own verifiers: $OSTRIN_DDSVERIFY or $OSTRIN_RPGVERIFY, the install
  // tree's, or PATH's.
  static std::string verifierProgram(bool dds) {
    const char* program = dds ? "ddsverify" : "rpgverify";
    if (const char* named = std::getenv(dds ? "OSTRIN_DDSVERIFY" : "OSTRIN_RPGVERIFY"); named && *named) return named;
    std::error_code ec;
    const fs::path staged = plat::installDir(plat::InstallDir::Bin) / program;
    if (fs::exists(staged, ec)) return staged.string();
    return program;
  }

  // Outfiles of the change-management commands become members.
  struct OutfileMembers : PlxOutfileWriter {
    explicit OutfileMembers(HostLibrary& l) : library(l) {}
    void write(const std::string& lib, const std::string& file, const std::string& member,
               const std::vector<std::string>& lines) override {
      std::string text;
      for (const std::string& line : lines) text += line + "\n";
      if (!text.empty()) text.pop_back();
      library.putMemberText(lib, file, member, "PF", text);
    }
    HostLibrary& library;
  } outfiles{library};

  // A list of the change-management parts: the flags and the information
  // bits come back, then one entry per part, a host text for each bit from
  // 31 down to 13.
  void plxList(std::string_view message, std::size_t at) {
    const std::uint32_t flags = u32(message, at), bits = u32(message, at + 4);
    at += 8;
    const std::string kind = upper(readText(message, at));
    const std::string spec = readText(message, at);
    std::vector<std::string> entries;
    // The part level asked for the text (bit 13) answers the part record;
    // the project and group levels asked for it one entry a project or a
    // group of the project.
    const std::uint32_t level = flags & 0xF00;
    const bool record = level == 0x200 && (bits & 0x2000);
    if (kind == "PLX" && (bits & 0x2000) && (level == 0x800 || level == 0x400)) {
      const std::string project = upper(trim(spec)).substr(0, upper(trim(spec)).find_first_of("/ "));
      std::vector<PlxPart> holders;  // the first part of each project or group
      for (const PlxPart& part : readPlxParts(library.root())) {
        if (level == 0x400 && part.project != project) continue;
        if (level == 0x800 && !wildcard(project.empty() ? "*" : project, part.project)) continue;
        const bool seen = std::any_of(holders.begin(), holders.end(), [&](const PlxPart& h) {
          return level == 0x800 ? h.project == part.project : h.group == part.group;
        });
        if (!seen) holders.push_back(part);
      }
      for (const PlxPart& h : holders) {
        std::string entry;
        for (std::uint32_t bit = 0x80000000; bit >= 0x2000; bit >>= 1) {
          if (!(bits & bit)) continue;
          std::string text;
          if (level == 0x800) {
            // The project's name fills 32 characters.
            if (bit == kPlxProject) text = (h.project + std::string(32, ' ')).substr(0, std::max<std::size_t>(32, h.project.size()));
          } else if (bit == kPlxGroup) {
            text = h.group;
          } else if (bit == 0x02000000) {
            text = h.group == "PROD" ? "" : "PROD";  // the group it promotes to
          } else if (bit == 0x00800000) {
            text = h.group == "PROD" ? "1" : "2";  // its level
          } else if (bit == kPlxLibrary) {
            text = h.library;
          }
          entry += hostText(text);
        }
        entries.push_back(entry);
      }
    } else if (kind == "PLX")
      for (const PlxPart& part : selectPlxParts(library.root(), spec)) {
        std::string entry;
        PlxMemberFacts member;
        if (record) {
          const auto d = validName(part.library) && validName(part.file) && validName(part.part)
                             ? library.describe(part.library, part.file, part.part)
                             : std::nullopt;
          if (d) {
            member.sourceType = d->type;
            const std::string stamp = changeDate(library.memberPath(part.library, part.file, part.part));
            char date[16], time[16];
            const unsigned year = static_cast<unsigned char>(stamp[0]) << 8 | static_cast<unsigned char>(stamp[1]);
            std::snprintf(date, sizeof date, "%02u/%02u/%02u", unsigned(stamp[2]) & 0xFF, unsigned(stamp[3]) & 0xFF, year % 100);
            std::snprintf(time, sizeof time, "%02u:%02u:%02u", unsigned(stamp[4]) & 0xFF, unsigned(stamp[5]) & 0xFF,
                          unsigned(stamp[6]) & 0xFF);
            member.date = date;
            member.time = time;
          }
        }
        for (std::uint32_t bit = 0x80000000; bit >= 0x2000; bit >>= 1)
          if (bits & bit) entry += hostText(record ? plxRecordField(part, member, bit) : plxField(part, bit));
        entries.push_back(entry);
      }
    std::string reply = replyHeader(kind != "PLX" ? kNotSupported : entries.empty() ? kNullList : kOk);
    put32(reply, flags);
    put32(reply, bits);
    out.push_back(reply);
    for (std::string& e : entries) out.push_back(std::move(e));
  }

  // Every command the host is asked to run, one line each, in the host
  // history file QHST.LOG at the root of the host file system.
  void recordHistory(const std::string& text) {
    std::ofstream(library.root() / kHostHistoryFile, std::ios::app) << text << "\n";
  }

  // The value of KEYWORD( ... ) with its nested parentheses; empty when the
  // parentheses do not match.
  static std::string nestedValue(const std::string& spec, const std::string& keyword) {
    const std::size_t at = spec.find(keyword + "(");
    if (at == std::string::npos) return {};
    const std::size_t open = at + keyword.size();
    const auto [depth, close] = parenthesisDepth(spec, open, true);
    if (depth != 0 || close == std::string::npos) return {};
    return trim(spec.substr(open + 1, close - open - 1));
  }

  // The workbench's batch wrapper: the command in CMD(...) runs as a batch
  // job (here at once); its messages go to the job's log, the submission
  // is answered.
  void submitJob(const std::string& spec, std::vector<std::string>& messages, std::uint16_t& code) {
    const std::string inner = nestedValue(spec, "CMD");
    const std::string innerVerb = inner.substr(0, inner.find_first_of(" ("));
    if (inner.empty() || !(compileKind(innerVerb) || knownCommand(innerVerb))) {
      messages.push_back("CPD0030 Command " + innerVerb + " in library *LIBL not found.");
      code = kCommandFailed;
      return;
    }
    if (const CompileKind* kind = compileKind(innerVerb)) {
      std::vector<std::string> jobLog;
      std::string eventsName;
      std::uint32_t count = 0;
      compile(inner, *kind, jobLog, eventsName, count);
    }
    static std::atomic<int> jobNumber{100000};
    messages.push_back("CPC1221 Job " + std::to_string(++jobNumber) + "/" + user + "/" + innerVerb +
                       " submitted to job queue QBATCH in library QGPL.");
  }

  // The value of a keyword as written: a quoted string with its doubled
  // apostrophes made single, or the text up to the closing parenthesis.
  // False when the keyword is not there or its string is not closed.
  static bool writtenValue(const std::string& text, const std::string& keyword, std::string& value) {
    const std::string spec = upper(text);
    std::size_t at = spec.find(" " + keyword + "(");
    if (at == std::string::npos) return false;
    at += keyword.size() + 2;
    while (at < text.size() && text[at] == ' ') ++at;
    value.clear();
    if (at < text.size() && text[at] == '\'') {
      for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != '\'') {
          value += text[i];
          continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\'') {
          value += '\'';
          ++i;
          continue;
        }
        return true;
      }
      return false;
    }
    const std::size_t end = text.find(')', at);
    if (end == std::string::npos) return false;
    value = trim(text.substr(at, end - at));
    return true;
  }

  // CHGPFM FILE(LIB/FILE) MBR(M) [SRCTYPE(T)] [TEXT('...')] changes a
  // member's source type and text; RNMM FILE(LIB/FILE) MBR(M) NEWMBR(N)
  // gives it a new name.
  void changeMember(const std::string& verb, const std::string& text, const std::string& spec,
                    std::vector<std::string>& messages, std::uint16_t& code) {
    auto fail = [&](const std::string& line) {
      messages.push_back(line);
      code = kCommandFailed;
    };
    const std::string fileValue = keywordValue(spec, "FILE"), member = keywordValue(spec, "MBR");
    const std::optional<MemberName> where = parseMemberName(fileValue);
    if (!where || where->library.empty() || !where->member.empty() || !validName(where->library) ||
        !validName(where->file))
      return fail("CPD0078 Value '" + fileValue + "' for parameter FILE not valid.");
    if (!validName(member)) return fail("CPD0078 Value '" + member + "' for parameter MBR not a valid name.");
    const std::string& lib = where->library;
    const std::string& file = where->file;
    if (!fs::is_directory(library.root() / lib)) return fail("CPF9810 Library " + lib + " not found.");
    if (!fs::is_directory(library.root() / lib / file))
      return fail("CPF9812 File " + file + " in library " + lib + " not found.");
    std::optional<MemberDescription> description = library.describe(lib, file, member);
    if (!description)
      return fail("CPF9815 Member " + member + " file " + file + " in library " + lib + " not found.");
    const std::string holder = library.lockOwner(lockKey(MemberName{lib, file, member}));
    if (!holder.empty() && holder != user)
      return fail("CPF3202 File " + file + " in library " + lib + " in use.");
    const std::optional<std::vector<std::string>> records = library.records(lib, file, member);
    if (verb == "RNMM") {
      const std::string newName = keywordValue(spec, "NEWMBR");
      if (!validName(newName)) return fail("CPD0078 Value '" + newName + "' for parameter NEWMBR not a valid name.");
      if (library.describe(lib, file, newName))
        return fail("CPF3178 Member " + newName + " already exists in file " + file + " in library " + lib + ".");
      library.storeRecords(lib, file, newName, records ? *records : std::vector<std::string>{}, &*description);
      const fs::path old = library.memberPath(lib, file, member);
      fs::remove(old);
      fs::remove(old.parent_path() / (upper(member) + ".ATR"));
      messages.push_back("CPC3202 Member " + member + " in file " + file + " in library " + lib + " renamed to " +
                         newName + ".");
      return;
    }
    const std::string type = keywordValue(spec, "SRCTYPE");
    if (!type.empty() && type != "*SAME") {
      if (!validName(type)) return fail("CPD0078 Value '" + type + "' for parameter SRCTYPE not a valid name.");
      description->type = type;
    }
    std::string memberText;
    if (spec.find(" TEXT(") != std::string::npos) {
      if (!writtenValue(text, "TEXT", memberText)) return fail("CPD0013 A matching apostrophe not found.");
      if (memberText.size() > kMaxMemberText)
        return fail("CPD0074 Value for parameter TEXT longer than 50 characters.");
      if (std::any_of(memberText.begin(), memberText.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }))
        return fail("CPD0078 Value for parameter TEXT not valid.");
      const std::string word = upper(memberText);
      if (word == "*BLANK") description->text.clear();
      else if (word != "*SAME") description->text = memberText;
    }
    library.storeRecords(lib, file, member, records ? *records : std::vector<std::string>{}, &*description);
    messages.push_back("CPC3201 Member " + member + " of file " + file + " in library " + lib + " changed.");
  }

  // The commands this host runs. Every name is checked before it touches
  // the file system; anything else is a command the host does not know.
  void command(std::string_view message, std::size_t at, bool withText) {
    const std::uint32_t options = u32(message, at);
    at += 4;
    std::string text = trim(readText(message, at));
    if (withText) readText(message, at);
    // "?" asks the host to prompt the command; with "prompting only" the
    // prompted command (taken as it stands) comes back without running.
    const bool prompted = !text.empty() && text[0] == '?';
    if (prompted) text.erase(0, 1);
    if (prompted && (options & kPromptOnly)) {
      std::string reply = replyHeader(kOk);
      reply += hostText(text);
      out.push_back(reply);
      if (!viaDaemon) out.push_back(std::string());
      return;
    }
    const std::string spec = upper(text);
    const std::string verb = spec.substr(0, spec.find(' '));
    recordHistory(text);
    std::vector<std::string> messages;
    std::uint16_t code = kOk;
    std::string eventsName;
    std::uint32_t messageCount = 0;
    auto fail = [&](const std::string& line) {
      messages.push_back(line);
      code = kCommandFailed;
    };
    auto argument = [&](const std::string& keyword) {
      std::string value = keywordValue(spec, keyword);
      if (value.empty()) {
        // The first positional value.
        const std::string rest = trim(spec.substr(verb.size()));
        value = rest.substr(0, rest.find(' '));
        if (value.find('(') != std::string::npos) value.clear();
      }
      return value;
    };
    if (verb == "CRTLIB") {
      const std::string lib = argument("LIB");
      if (!validName(lib)) fail("CPD0078 Value '" + lib + "' for parameter LIB not a valid name.");
      else if (fs::exists(library.root() / lib)) fail("CPF2111 Library " + lib + " already exists.");
      else {
        fs::create_directories(library.root() / lib);
        messages.push_back("CPC2102 Library " + lib + " created.");
      }
    } else if (verb == "CRTSRCPF") {
      const std::string file = argument("FILE");
      std::optional<MemberName> name = parseMemberName(file);
      if (!name || name->library.empty()) fail("CPD0078 Value '" + file + "' for parameter FILE not valid.");
      else if (!fs::is_directory(library.root() / name->library))
        fail("CPF2110 Library " + name->library + " not found.");
      else if (fs::exists(library.root() / name->library / name->file))
        fail("CPF5813 File " + name->file + " in library " + name->library + " already exists.");
      else {
        fs::create_directories(library.root() / name->library / name->file);
        messages.push_back("CPC7301 File " + name->file + " created in library " + name->library + ".");
      }
    } else if (verb == "ADDLIBLE" || verb == "CHGCURLIB") {
      const std::string lib = argument(verb == "ADDLIBLE" ? "LIB" : "CURLIB");
      if (!validName(lib) || !fs::is_directory(library.root() / lib))
        fail("CPF2110 Library " + lib + " not found.");
      else if (verb == "ADDLIBLE")
        messages.push_back("CPC2196 Library " + lib + " added to library list.");
    } else if (verb == "DLTSPLF") {
    } else if (verb == "CHGPFM" || verb == "RNMM") {
      changeMember(verb, text, spec, messages, code);
    } else if (const auto plx = runPlxCommand(library.root(), text, user, messages, outfiles)) {
      code = *plx;
    } else if (const CompileKind* kind = compileKind(verb)) {
      code = compile(spec, *kind, messages, eventsName, messageCount);
    } else if (verb == kSubmitJob) {
      submitJob(spec, messages, code);
    } else {
      fail("CPD0030 Command " + verb + " in library *LIBL not found.");
    }
    std::string reply = replyHeader(code);
    if (withText) {
      put32(reply, messageCount);
      reply += eventsName.empty() ? '\0' : '\1';
    }
    reply += hostText(eventsName.empty() ? text : text + std::string(1, '\0') + eventsName);
    out.push_back(reply);
    // The command mode of the open asks for the parts of each message; a
    // command run to its end (0x8000) takes one text each.
    const bool parts = !(options & kRunToEnd) && (options & (kMessageId | kSeverity | kSecondLevel));
    for (const std::string& m : messages) {
      if (!parts) {
        out.push_back(hostText(m));
        continue;
      }
      const std::string id = m.substr(0, m.find(' '));
      const std::string first = m.find(' ') == std::string::npos ? "" : m.substr(m.find(' ') + 1);
      std::string unit;
      if (options & kMessageId) unit += hostText(id);
      if (options & kSeverity) put32(unit, id.size() > 2 && id[2] == 'C' ? 0 : 40);
      if (options & kMessageText) unit += hostText(first) + std::string(6, '\0');
      if (options & kSecondLevel) unit += hostText("");
      out.push_back(unit);
    }
    if (!viaDaemon) out.push_back(std::string());
  }

  void request(std::string_view message) {
    const std::uint16_t group = u16(message, 0), function = u16(message, 2);
    if (group == 2 && (function == 2 || function == 3)) return command(message, 4, function == 3);
    if (group == 2 && function == 4) return syntaxCheck(message, 4);
    if (group == 128) {
      switch (function) {
        case 1: return fieldQuery(message, 4);
        case 3: return fileQuery(message, 4);
        case 6: return openRecord(message, 4);
        case 2: return editWord(message, 4);
        case 4: return checkObject(message, 4);
        case 5: return memberDescription(message, 4);
        case 7: return checkCcsid(message, 4);
        case 8: return deviceFileInfo(message, 4);
        case 10: return sortSequence(message, 4);
        default: break;
      }
    }
    if (group == 2 && function == 5) return messageText(message, 4);
    if (group == 5 && function == 1) return plxList(message, 4);
    if (group == 1) {
      switch (function) {
        case 1: return readMember(message, 4);
        case 2: return readNumbered(message, 4);
        case 8: return openAttributes(message, 4);
        case 3: return beginPut(message, 4);
        case 4: return fileInfo(message, 4);
        case 5: return list(message, 4);
        case 6: return deleteMember(message, 4);
        case 7: return setFileInfo(message, 4);
        case 9: return lockRequest(message, 4);
        case 10: return beginDates(message, 4, false);
        case 11: return beginDates(message, 4, true);
        default: break;
      }
    }
    out.push_back(replyHeader(group == 1 ? kBadOpcode : kNotSupported));
  }
};

HostSession::HostSession(HostLibrary& library, std::string user)
    : state_(std::make_unique<State>(library, upper(std::move(user)))) {}

HostSession::~HostSession() = default;

void HostSession::take(std::string_view unit, std::string_view program) {
  if (unit.empty()) return;
  state_->viaDaemon = !program.empty();
  try {
    if (state_->putOpen)
      state_->putRecord(unit);
    else if (state_->recordOpen)
      state_->recordUnit(unit);
    else if (state_->datesOpen)
      state_->dateItem(unit);
    else
      state_->request(unit);
  } catch (const std::exception&) {
    // A message too short for its own fields.
    state_->putOpen = false;
    state_->out.push_back(replyHeader(kBadData));
  }
}

std::vector<std::string> HostSession::endOfTurn() {
  // The workstation's turn ends a put whose end marker did not come.
  if (state_->putOpen) state_->finishPut();
  state_->finishDates();
  return answer();
}

std::vector<std::string> HostSession::answer() {
  std::vector<std::string> units(state_->out.begin(), state_->out.end());
  state_->out.clear();
  return units;
}

// ---------------------------------------------------------------------------

HostJob::HostJob(std::filesystem::path root, std::string user, int ccsid)
    : library_(std::make_unique<HostLibrary>(std::move(root), ccsid)),
      session_(std::make_unique<HostSession>(*library_, std::move(user))) {}

HostJob::~HostJob() = default;

std::string HostJob::call(const std::string& program, const std::string& request, bool first,
                          const std::string& uploaded) {
  // Each upload is what the workstation handed over: an upload record, its
  // own 2-byte length and the record; FF FF alone ends the records.
  for (std::size_t at = 0; at + 2 <= uploaded.size();) {
    const std::size_t n = u16(uploaded, at);
    const std::string_view item = std::string_view(uploaded).substr(at + 2, n);
    at += 2 + n;
    if (item.size() < 2 || u16(item, 0) == kEndMarker) break;
    session_->preloadItem(item);
    session_->preloadRecord(item.substr(2, std::min<std::size_t>(u16(item, 0), item.size() - 2)));
  }
  if (!uploaded.empty()) session_->uploadsComplete();
  session_->take(request, program);
  // "*NO" sends usually have nothing due; a put request after its uploads has.
  (void)first;
  std::string answer;
  for (const std::string& unit : session_->answer()) {
    put16(answer, static_cast<std::uint32_t>(unit.size()));
    answer += unit;
  }
  return answer;
}

void HostSession::preloadRecord(std::string_view record) {
  state_->preloaded.emplace_back(record);
}

void HostSession::preloadItem(std::string_view item) { state_->preloadedItems.emplace_back(item); }

std::optional<std::uint16_t> HostSession::compileCommand(const std::string& command,
                                                         std::vector<std::string>& messages) {
  const std::string text = trim(command);
  const std::string verb = upper(text.substr(0, text.find(' ')));
  const State::CompileKind* kind = State::compileKind(verb);
  if (!kind) return std::nullopt;
  std::string eventsName;
  std::uint32_t messageCount = 0;
  return state_->compile(upper(text), *kind, messages, eventsName, messageCount);
}

void HostSession::uploadsComplete() { state_->uploadsDone = true; }

// 1 to 10 characters of A-Z 0-9 $ # @ _ . (either case); anything else
// never reaches the file system.
bool isHostName(std::string_view name) {
  if (name.empty() || name.size() > 10) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '#' || c == '@' ||
          c == '_' || c == '.'))
      return false;
  return name != "." && name != "..";
}

fs::path defaultHostRoot() {
  if (const char* root = std::getenv("OSTRIN_HOST_ROOT"); root && *root) return root;
  return plat::runtimeDir() / "hostfs";
}

}  // namespace hostsim
