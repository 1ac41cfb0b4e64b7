// The state of a host session, which the session's files share, and the
// file-local helpers of the host programs: return codes, names, record
// packing and reply headers.
#pragma once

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

// The most lines a source member numbers: its sequence numbers are six
// digits, 0000.01 to 9999.99.
constexpr std::size_t kMostNumberedLines = 999999;

// The sequence number of line n (from 0) of a member of `count` lines, as
// the host numbers a member: 0001.00, 0002.00 ... up to 9,999 lines, else
// with the step 0.01 from 0000.01, so that the numbers rise and none
// repeats (count at most kMostNumberedLines).
inline std::string sequenceNumber(std::size_t n, std::size_t count) {
  char sequence[16];
  std::snprintf(sequence, sizeof sequence, "%06zu", count <= 9999 ? (n + 1) * 100 : n + 1);
  return sequence;
}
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
inline std::vector<std::string> librariesToSearch(const HostLibrary& library, const std::string& lib) {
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
inline std::vector<std::string> sourceFilesOf(const HostLibrary& library, const std::string& lib) {
  std::vector<std::string> sources;
  for (const auto& entry : fs::directory_iterator(library.root() / lib))
    if (entry.is_directory() && !library.isDataFile(lib, entry.path().filename().string()))
      sources.push_back(entry.path().filename().string());
  std::sort(sources.begin(), sources.end(), [](const std::string& a, const std::string& b) {
    return (a == "QDDSSRC") != (b == "QDDSSRC") ? a == "QDDSSRC" : a < b;
  });
  return sources;
}

inline std::uint16_t u16(std::string_view bytes, std::size_t at) {
  if (at + 2 > bytes.size()) throw std::out_of_range("short request");
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                    static_cast<unsigned char>(bytes[at + 1]));
}
inline std::uint32_t u32(std::string_view bytes, std::size_t at) {
  return std::uint32_t(u16(bytes, at)) << 16 | u16(bytes, at + 2);
}
inline void put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v >> 8 & 0xFF);
  out += static_cast<char>(v & 0xFF);
}
inline void put32(std::string& out, std::uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}

inline bool wildcard(const std::string& pattern, const std::string& text) {
  return pattern == "*ALL" || ::fnmatch(pattern.c_str(), text.c_str(), 0) == 0;
}

inline bool validName(const std::string& name) { return isHostName(name); }

// The validity checks a field has, as the field description's two bytes of
// checks present: A high (VN, VNE, COMP, RANGE, VALUES, CHKMSGID), B low
// (the CHECK codes; FE has no bit).
inline int validityPresent(const std::vector<HostValidity>& checks) {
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

// The host's type code of a field by its data-type letter: 0 binary, 1
// floating point, 2 zoned, 3 packed, 4 character (a hexadecimal field too),
// 5 graphic, 6 double-byte open, 11 date, 12 time, 13 timestamp; 9 for a
// letter the host does not know.
inline int fieldTypeCode(char type) {
  switch (type) {
    case 'B': return 0;
    case 'F': return 1;
    case 'S': return 2;
    case 'P': return 3;
    case 'A': case 'H': return 4;
    case 'G': return 5;
    case 'O': case 'J': case 'E': return 6;
    case 'L': return 11;
    case 'T': return 12;
    case 'Z': return 13;
    default: return 9;
  }
}

}  // namespace

// A session's state holds these, so they are not file-local.
struct MemberName {
  std::string library, file, member;
};

namespace {

// "LIB/FILE(MEMBER)", "FILE(MEMBER)" (library list) or "LIB/FILE".
inline std::optional<MemberName> parseMemberName(const std::string& text) {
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
  if (!m.library.empty() && m.library != "*LIBL" && m.library != "*CURLIB" && !validName(m.library))
    return std::nullopt;
  if (!validName(m.file) || (!m.member.empty() && !validName(m.member))) return std::nullopt;
  if (m.library == "*LIBL") m.library.clear();
  return m;
}

// The value of KEYWORD(value) in a list text, or "".
inline std::string keywordValue(const std::string& text, const std::string& keyword) {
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

inline std::string stampOf(const std::vector<std::string>* records) {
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
inline std::string packRecord(const std::string& record) {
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

inline std::string unpackRecord(const std::string& packed) {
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

inline bool packedTransfer(std::uint32_t options) { return (options & 0x100) && !(options & 0x200); }

// The record length a put's attributes text names ("RECFM=F LRECL=92
// BLKSZ=3"), 0 when none.
inline int recordLengthOf(const std::string& attributes) {
  const std::size_t at = attributes.find("LRECL=");
  if (at == std::string::npos) return 0;
  int value = 0;
  for (std::size_t i = at + 6; i < attributes.size() && std::isdigit(static_cast<unsigned char>(attributes[i])) &&
                               value < 100000;
       ++i)
    value = value * 10 + (attributes[i] - '0');
  return value;
}

inline std::string replyHeader(std::uint16_t code) {
  std::string reply(4, '\0');
  reply += '\0';  // status: processed
  reply += std::string(3, '\0');
  put16(reply, code);
  return reply;
}

inline std::string endMarker(std::uint16_t code) {
  std::string unit;
  put16(unit, kEndMarker);
  put16(unit, code);
  return unit;
}

}  // namespace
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
  // The library list: every library of the host in name order.
  std::vector<std::string> libraryList() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(library.root()))
      if (entry.is_directory() && entry.path().filename().string()[0] != '.')
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::optional<std::string> findLibrary(const MemberName& m) const {
    if (!m.library.empty()) {
      if (!fs::is_directory(library.root() / m.library)) return std::nullopt;
      return m.library;
    }
    for (const std::string& name : libraryList())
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
    if (m.library == "*CURLIB") m.library = currentLibrary();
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

  void readMember(std::string_view message, std::size_t at);

  // Whether a read of the member sends its records whole: a data file's
  // always (they have no prefix), a source file's with their sequence number
  // and date unless the options ask for the text alone.
  bool sendsWholeRecords(const MemberName& m, std::uint32_t options) const;
  // Records from..to (0-based, end excluded) as units, each with or without
  // its sequence number and date (and packed when asked), then the end marker.
  void answerRecords(const std::vector<std::string>& records, std::size_t from, std::size_t to, bool withPrefix,
                     bool packed = false);

  void beginPut(std::string_view message, std::size_t at);
  std::uint16_t putCode = kOk;

  void putRecord(std::string_view unit);

  void finishPut();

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
  void beginDates(std::string_view message, std::size_t at, bool set);
  void dateItem(std::string_view item) {
    std::size_t at = 1;
    dateNames.push_back(readText(item, at));
  }
  void finishDates();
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
  bool setChangeDate(const fs::path& path) const;

  // One entry of a list or the fields of file information, as the bits ask.
  std::string entryFields(std::uint32_t bits, const std::string& name,
                          const std::optional<MemberDescription>& d, const fs::path& path,
                          std::size_t size) const;

  void fileInfo(std::string_view message, std::size_t at);

  // The information of an object ("LIB/OBJECT OBJTYPE(*TYPE)") goes, as on
  // the host, into the output member QTEMP/PGMOUTPUT(PGMOUTPUT): one record
  // with the licensed program at 319, the fix number (5 digits) at 332 and
  // the system level ("V4R2M0") at 464. The object is described by the file
  // <root>/<LIB>/<OBJECT>.<TYPE>.OBJD of hostapis.h; the answer carries no
  // fields.
  void objectInformation(const std::string& spec);

  void list(std::string_view message, std::size_t at);

  // A list of objects: "PATTERN" names libraries, "LIB/PATTERN" with
  // " OBJTYPE(*FILE)" (the only object type this host keeps) the files of a
  // library. A source file is a folder of the library; a described file is
  // a DDS member of type PF, LF, DSPF or PRTF in one of its source files.
  // Each entry's type field is the object's attribute ("PF-SRC", "PF-DTA",
  // "LF", "DSPF", "PRTF"), its text the member's text. Asked for the
  // attribute apart, the type is the object type ("*LIB", "*FILE") and the
  // attribute follows it ("PROD" for a library).
  void objectList(const std::string& text, std::uint32_t bits);

  void lockRequest(std::string_view message, std::size_t at);

  // Sets the member's type and text; the third value is read and ignored.
  // With no field bits the one value is the member's text.
  void setFileInfo(std::string_view message, std::size_t at);

  void deleteMember(std::string_view message, std::size_t at);

  // A field of a database file: its library (the library list is every
  // library in name order) and the DDS source that describes the file.
  std::uint16_t databaseField(const std::string& lib, const std::string& file,
                              const std::string& record, const std::string& name,
                              std::string& foundLibrary, HostField& field, int depth = 0) const;

  void fieldQuery(std::string_view message, std::size_t at);

  // An object: "LIB/OBJECT OBJTYPE(*TYPE)", "LIB/FILE(MEMBER)" or, for a
  // library, "LIB". *LIBL and *ALLLIBL search the libraries in name order.
  void checkObject(std::string_view message, std::size_t at);
  static bool knownCommand(const std::string& name) {
    for (const char* c : {"CRTLIB", "CRTSRCPF", "ADDLIBLE", "CHGCURLIB", "DLTSPLF", "DSPPTF", "CHGPFM", "RNMM"})
      if (name == c) return true;
    return false;
  }

  // A member's description record, 132 bytes: source type (11), member text
  // (51), member name (14), creation and change dates as CYYMMDD (7 each),
  // blanks to 118, two zero bytes, then big-endian: records, data size,
  // record length, CCSID. The dates are the member file's change time.
  void memberDescription(std::string_view message, std::size_t at);

  void checkCcsid(std::string_view message, std::size_t at) {
    out.push_back(replyHeader(knownCcsid(u16(message, at)) ? kOk : kCcsidNotFound));
  }

  // A device file: a DSPF or PRTF member of that name in one of the
  // library's source files stands for the compiled file. The answer: the
  // lowest response indicator of its CAnn/CFnn keywords (0 when none), two
  // zero bytes, and the buffer size, the sum of its field lengths.
  void deviceFileInfo(std::string_view message, std::size_t at);

  // A sort sequence table: the built-in ones (the hexadecimal order and the
  // language tables of the job's language). The answer's numbers: bytes
  // returned, bytes available, the table's CCSID, the table's size; its data:
  // 22 bytes of blanks, table name, library, language identifier, 2 blanks,
  // then the 256 weights.
  void sortSequence(std::string_view message, std::size_t at);

  // Function "1": the edited text of zero in a field of `length` digits and
  // `decimals` decimal positions, under a user-defined edit code or an edit
  // word; callers read its length. Edit code n ("5" to "9") is the edit
  // description QSYS/QEDITn of this host: a text file QEDITn.EDTD in the
  // QSYS folder with lines key=value (left, separator, decimal, right); 497
  // when there is none.
  void editedText(std::string_view message, std::size_t at);

  // Function "3": the job's edit values and its edit descriptions (none
  // listed by this host).
  void editWord(std::string_view message, std::size_t at);

  void messageText(std::string_view message, std::size_t at);


  // The records of a member from the first number to the second (1-based;
  // 0 as the second: to the end). The reply's first field is the stamp.
  void readNumbered(std::string_view message, std::size_t at);

  // The members of "LIB/FILE(PATTERN)" as list entries, from entry `first`
  // (0-based), at most `count` of them (0: all); the attribute block holds a
  // type pattern (a host text; empty: any) and is answered with the number
  // of members that match.
  void openAttributes(std::string_view message, std::size_t at);

  // A database file's description: its fields, record length and key
  // fields, the member count, and its record format and type.
  void fileQuery(std::string_view message, std::size_t at);

  // Opens one record of a member for the 22-byte unit that follows.
  void openRecord(std::string_view message, std::size_t at) {
    const std::string spec = readText(message, at);
    if (at + 18 > message.size()) throw std::out_of_range("short record block");
    recordNumber = u32(message, at);
    recordExpected = trim(ws(message.substr(at + 8, 10)));
    recordCode = resolve(spec, recordMember, true);
    recordOpen = true;
  }
  void recordUnit(std::string_view unit);

  // The record formats of a described file ("LIB/FILE RCDNAME(*)"), the
  // fields of one of them ("LIB/FILE RCDNAME(F) FLDNAME(*)") or its key
  // fields ("... FLDNAME(*) FLDTYPE(*KEY)"). Formats come as list entries
  // with a type (the format's kind) and a 60-byte description (two flag
  // bytes, the second set when the file keeps its indicators apart; the
  // field count; the text at 10); fields and keys as field records in the
  // extended field-data form (345 and 245 bytes).
  void describedList(const std::string& text);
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
  std::string fieldRecord(const HostField& f, std::size_t size, int ordinal) const;

  // A list in field-data form: one field-description record for each
  // field of the database file whose name the FLDNAME pattern matches.
  void fieldList(const std::string& text, std::uint32_t bits);

  // The syntax of one command: its verb must be a command this host knows
  // and its parentheses must pair. 577 with the first message; the rest
  // follow as units.
  void syntaxCheck(std::string_view message, std::size_t at);

  static constexpr const char* kSubmitJob = "SBMMERROWJOB";

  // Walks the text from `from`, quotes skipped: the depth of parentheses
  // where the walk ended (negative at a ")" too many), and with
  // `stopWhenClosed` the position of the ")" that closes the first "("
  // (npos when none does).
  static std::pair<int, std::size_t> parenthesisDepth(const std::string& text, std::size_t from,
                                                      bool stopWhenClosed = false);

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
                        std::string& eventsName, std::uint32_t& messageCount);

  // An events file whose FILEID records name `from` (after the name's
  // length: "FILEID 1 1 0 7 src.dds ...") name `to` instead.
  static std::string renameEventsSource(const std::string& events, const std::string& from, const std::string& to);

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
      library.createFile(lib, file, FileKind::data);
      library.putMemberText(lib, file, member, "PF", text);
    }
    HostLibrary& library;
  } outfiles{library};

  // A list of the change-management parts: the flags and the information
  // bits come back, then one entry per part, a host text for each bit from
  // 31 down to 13.
  void plxList(std::string_view message, std::size_t at);

  // Every command the host is asked to run, one line each, in the host
  // history file QHST.LOG at the root of the host file system.
  void recordHistory(const std::string& text) {
    std::ofstream(library.root() / kHostHistoryFile, std::ios::app) << text << "\n";
  }
  // The text beside a command, in QHSTTXT.LOG.
  void recordBeside(const std::string& text) {
    std::ofstream(library.root() / kHostBesideFile, std::ios::app) << text << "\n";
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
  void submitJob(const std::string& spec, std::vector<std::string>& messages, std::uint16_t& code);

  // The value of a keyword as written: a quoted string with its doubled
  // apostrophes made single, or the text up to the closing parenthesis.
  // False when the keyword is not there or its string is not closed.
  static bool writtenValue(const std::string& text, const std::string& keyword, std::string& value);

  // CHGPFM FILE(LIB/FILE) MBR(M) [SRCTYPE(T)] [TEXT('...')] changes a
  // member's source type and text; RNMM FILE(LIB/FILE) MBR(M) NEWMBR(N)
  // gives it a new name.
  // FNDSTRWBX STRING('...') FILE(LIB/FILE) MBR(M) and FNDSTRPART STRING('...')
  // PRJ(P) GRP(G) PART(('NAME' 'TYPE') ...), each with COL(...) and
  // CASE(*MATCH) when given: the hits go to the events file ZOLEVENT of the
  // current library.
  void findString(const std::string& verb, const std::string& text, const std::string& spec,
                  std::vector<std::string>& messages, std::uint16_t& code);
  // The job's current library; QGPL when it has none.
  std::string currentLibrary() const;

  void changeMember(const std::string& verb, const std::string& text, const std::string& spec,
                    std::vector<std::string>& messages, std::uint16_t& code);

  // The commands this host runs. Every name is checked before it touches
  // the file system; anything else is a command the host does not know.
  void command(std::string_view message, std::size_t at, bool withText);

  void request(std::string_view message);
};

}  // namespace hostsim
