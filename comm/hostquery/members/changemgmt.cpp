// Change-management requests: lists of change-management and NFS
// libraries, the information and the check-out of one part, the change of a
// part's information, and the project and group queries.
#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include "base/toolbase.h"
#include "base/utilitytexts.h"
#include "comm/hostquery/verifyhost.h"
#include "comm/linkpipe/ipcglobal.h"
#include "platform/win/library.h"
#include "platform/win/paths.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kZeroSeparators = 8;
// Value 8 of the low byte asks for zero bytes between the fields of an
// entry; the caller's bit 0 (and the cache bits) may stand beside it.
bool zeroSeparated(uint32_t flags) { return (flags & 0x0F & ~uint32_t{1}) == kZeroSeparators; }
using hq::kCacheOption;
using hq::kRefreshCache;
constexpr uint32_t kLevels[] = {0x800, 0x400, 0x200, 0x100};
constexpr uint32_t kOpenScan = 0x20;
constexpr uint32_t kGroupBit = 0x40000000, kCheckedOutBit = 0x04000000, kLibraryBit = 0x00020000,
                   kFileBit = 0x00004000;
constexpr uint32_t kCheckOut = 0x80000000, kMemberOnly = 0x40000000;
constexpr uint32_t kCommandFlags = 0x50000081, kPromptedCommandFlags = 0x50001181;
// The message before the prompted command: a box with its number and an OK button.
constexpr unsigned long kPromptMessageStyle = MsgInfo::styleDialog | MsgInfo::headerId | MsgInfo::buttonOk;
constexpr uint16_t kListReplySize = 512;
constexpr std::size_t kPartEntrySize = 256;

struct LibraryKind {
  const char* name;
  uint8_t opcode;
  uint16_t group, function;  // 0, 0: the plain list serves it
};
constexpr LibraryKind kKinds[] = {
    {"PLX", kQreOpenPlxList, 5, 1},
    {"NFSKORVEL", kQreOpenNfsKorvelList, 1, 12},
    {"NFSBRENNAC", kQreOpenNfsBrennacList, 1, 12},
    {"NFS400", kQreOpenNfs400List, 0, 0},
};

const LibraryKind* findKind(const char* name) {
  for (const LibraryKind& k : kKinds)
    if (name && strcasecmp(name, k.name) == 0) return &k;
  return nullptr;
}

uint32_t levelOf(uint32_t flags) {
  for (uint32_t level : kLevels)
    if (flags & level) return level;
  return 0;
}

struct PartSpec {
  char project[33] = {}, group[33] = {}, type[11] = {}, part[11] = {};
};

// The four names of a part specification; 0 or the request's code.
int16_t splitPartSpec(const char* specification, PartSpec& spec) {
  switch (ParseCdxPartSpec(specification, spec.project, spec.group, spec.type, spec.part)) {
    case 0: return 0;
    case 1: return QRERC_PARM_INVALID;
    case 2: return QRERC_SCLIB_PROJ_INV;
    case 3: return QRERC_SCLIB_GROUP_INV;
    case 4: return QRERC_SCLIB_TYPE_INV;
    case 5: return QRERC_SCLIB_PART_INV;
    default: return QRERC_PROG_ERR;
  }
}

std::string blanksTrimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
  return text;
}

// The user signed on to the server; false when the server is not active.
bool serverUser(const char* server, std::string& user) {
  const ActiveServerRecord* record = hq::activeServer(server);
  if (!record) return false;
  user = blanksTrimmed(std::string(xcbText(record->xcb, xcb::kUserId), strnlen(xcbText(record->xcb, xcb::kUserId),
                                                                           xcb::kUserIdSize)));
  return true;
}

// The open-scan setting: the store's on the channel path, the environment
// variable on the server path.
bool openScanOn(bool serverPath) {
  if (serverPath) {
    const char* value = std::getenv("MERROW_OPEN_SCAN");
    return value && std::strcmp(value, "1") == 0;
  }
  try {
    static plat::Library store("linkconfig");
    const auto get = store.proc<int (*)(int32_t*)>("ccGetPlxScanOpen");
    int32_t value = 0;
    return get && get(&value) == 0 && value != 0;
  } catch (const std::exception&) {
    return false;
  }
}

// The functions of the path a request takes.
struct Path {
  bool server;
  int16_t openList2(const char* s, QRELIBIN* in, void** h) const {
    return server ? NylOpenList2(s, in, h) : QreOpenList2(s, in, h);
  }
  int16_t read(void* h, void* b, uint16_t n, uint16_t* l) const { return server ? NylRead(h, b, n, l) : QreRead(h, b, n, l); }
  int16_t close(void* h) const { return server ? NylClose(h) : QreClose(h); }
  int16_t openCommand(const char* s, uint32_t flags, const char* command, void** h) const {
    return server ? NylOpen(s, kQreOpenCommand, flags, command, h) : QreOpen(s, kQreOpenCommand, flags, command, h);
  }
  int16_t lock(const char* s, const char* member, uint32_t options, void* stamp) const {
    return server ? NylLock(s, member, options, stamp) : QreLock(s, member, options, stamp);
  }
  int16_t execute(const char* s, const char* command, uint32_t flags) const {
    int logged = 0;
    std::string text = command;
    return server ? NylExecute(s, text.data(), nullptr, flags, nullptr, nullptr, &logged)
                  : QreExecute(s, text.data(), nullptr, flags, nullptr, nullptr, &logged);
  }
};

// A host command's value: quoted, its quotes doubled.
std::string quotedValue(const std::string& value) {
  std::string out = " '";
  for (char c : value) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// Runs a command through the command mode of the open and reads its output
// to the end; each line goes to `line` (when given). The open's code, or the
// code of a read that failed otherwise than at the end.
struct CommandRun {
  int16_t open = 0;
  int16_t read = 0;
};
template <class LineFn>
CommandRun runCommand(const Path& path, const char* server, const std::string& command, LineFn line) {
  CommandRun result;
  void* handle = nullptr;
  result.open = path.openCommand(server, kCommandFlags, command.c_str(), &handle);
  if (result.open == 0 || result.open == QRERC_CMD_ERR) {
    char buffer[1024];
    for (int i = 0; i < 10000; ++i) {
      uint16_t length = 0;
      const int16_t rc = path.read(handle, buffer, sizeof buffer - 1, &length);
      if (rc == QRERC_EOF) break;
      if (rc != 0) {
        result.read = rc;
        break;
      }
      buffer[std::min<std::size_t>(length, sizeof buffer - 1)] = '\0';
      std::string text(buffer);
      for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!piece.empty() || end != std::string::npos) line(piece, end != std::string::npos);
        if (end == std::string::npos) break;
        at = end + 1;
      }
    }
  }
  if (handle) path.close(handle);
  return result;
}

int16_t openList2(const char* server, QRELIBIN* in, void** handle, bool serverPath) {
  if (!server || !in || !handle || !in->specification) return QRERC_PROG_ERR;
  const bool local = hq::isLocalServer(server);
  if (!local && !in->libraryKind) return QRERC_PROG_ERR;
  QRECB* block = hq::newRequest(0, in->flags, server, serverPath ? "NYLOPNLST2" : nullptr);
  if (!block) {
    hq::logError("QREOPENLIST2: UNABLE TO ALLOOCATE QRECB");
    return QRERC_MEMORY_STORAGE;
  }
  *handle = block;
  hq::Request* request = hq::findRequest(block);
  const LibraryKind* kind = local ? nullptr : findKind(in->libraryKind);
  if (!local && !kind) return QRERC_SCLIB_NOT_SUPPORTED;
  block->infoFlags = in->infoFlags;
  block->infoFlags2 = in->infoFlags2;
  if (local || kind->group == 0) {
    // The plain list serves it, with its own handle.
    hq::endRequest(block);
    *handle = nullptr;
    char* text = const_cast<char*>(in->specification);
    return serverPath ? NylOpenList(server, text, in->flags, handle) : QreOpenList(server, text, in->flags, handle);
  }
  block->opcode = kind->opcode;

  if (in->flags & kCacheOption) {
    uint16_t code = 0;
    const int usable = QreCacheExist(server, kQreOpenList, in->infoFlags, nullptr, in->specification, 0,
                                     block->localFile, sizeof block->localFile, &code);
    if (!usable && code) return static_cast<int16_t>(code);
    if (usable) {
      block->fillCache = (in->flags & kRefreshCache) || code == QRERC_CACHE_NF_CREATED;
      if (!block->fillCache) {
        request->cacheServed = true;
        request->cacheFile = std::fopen(block->localFile, "rb");
        if (!request->cacheFile) {
          hq::logError(std::string("QREOPENLIST2: LSF FOPEN (READ) FAIL FOR ") + block->localFile + ".");
          return QRERC_CACHE_IOERROR;
        }
        block->cacheFile = 1;
        return static_cast<int16_t>(code);
      }
    }
  }

  if (const int16_t rc = hq::prepareServer(*request, server, static_cast<uint8_t>(in->flags), serverPath)) return rc;
  const ServerXcb* connection = hq::connectionOf(block);
  const std::string kindText = toHostText(in->libraryKind, connection);
  const std::string specText = toHostText(in->specification, connection);
  if (12 + 4 + kindText.size() + specText.size() > std::size_t(hqwire::kMaxRequest)) return QRERC_2BIG;
  std::vector<unsigned char> data(std::max<std::size_t>(kListReplySize, 16 + kindText.size() + specText.size()));
  unsigned char* p = data.data();
  p += QrePutU2Pair(p, kind->group, kind->function);
  putU4BigEndian(in->flags & 0xFFFFFF00, p);
  putU4BigEndian(in->infoFlags, p + 4);
  p += 8;
  for (const std::string* text : {&kindText, &specText}) {
    putU2BigEndian(static_cast<uint16_t>(text->size()), p);
    std::memcpy(p + 2, text->data(), text->size());
    p += 2 + text->size();
  }
  if (const int16_t rc = hq::sendMessage(*request, data.data(), int(p - data.data()), true)) return rc;
  if (const int16_t rc = hq::readReply(*request, data.data(), kListReplySize)) return rc;
  if (block->fillCache) {
    if (const int marked = markCacheVersion(block->localFile, "QREOPENLIST2 -")) return static_cast<int16_t>(marked);
    // Filled beside the entry file, which takes it when the list is whole.
    if (!hq::startCacheFill(*request)) {
      hq::logError(std::string("QREOPENLIST2: LSF FOPEN (WRITE) FAIL FOR ") + block->localFile + ".");
      return QRERC_CACHE_IOERROR;
    }
  }
  block->flags = (in->flags & 0xFF) | getU4BigEndian(data.data() + hqwire::kReplyBody);
  block->infoFlags = getU4BigEndian(data.data() + hqwire::kReplyBody + 4);
  return 0;
}

int16_t libPartInfo(const char* server, QRELIBIN* in, PartInfoResult* result, int check, const Path& path) {
  if (!server || !in || !result || !result->entry || !result->length || !in->specification) return QRERC_PROG_ERR;
  QRELIBIN asked = *in;
  if (openScanOn(path.server)) asked.infoFlags |= kOpenScan;
  PartSpec spec;
  if (const int16_t rc = splitPartSpec(in->specification, spec)) return rc;
  const uint32_t level = levelOf(in->flags);
  if (level != 0x100 && level != 0x200) return QRERC_PARM_INVALID;
  void* handle = nullptr;
  int16_t rc = path.openList2(server, &asked, &handle);
  if (rc != 0) {
    if (handle) path.close(handle);
    return rc == QRERC_NULL_LIST ? int16_t{QRERC_SCLIB_NO_PART} : rc;
  }
  uint16_t length = 0;
  result->more = 0;
  rc = path.read(handle, result->entry, static_cast<uint16_t>(*result->length & 0xFFFF), &length);
  const QRECB* block = static_cast<const QRECB*>(handle);
  const uint32_t returnedInfo = block->infoFlags;
  const uint32_t returnedFlags = block->flags;
  path.close(handle);
  // An entry that did not fit is delivered cut.
  if (rc == QRERC_TRUNCATED || rc == QRERC_BUFFER_SMALL) {
    result->more = 1;
    return rc;
  }
  if (rc == QRERC_NULL_LIST || rc == QRERC_EOF) return QRERC_SCLIB_NO_PART;
  if (rc != 0) return QRERC_SCLIB_ERR;
  *result->length = length;
  if (!check || !(returnedInfo & kCheckedOutBit)) return 0;

  const char* fields[18] = {};
  QreLibGetPLXInfo(returnedFlags, returnedInfo, result->entry, fields);
  const char* owner = fields[5];
  if (!owner || owner[0] == ' ' || owner[0] == '\0') return 0;
  std::string user;
  if (!serverUser(server, user)) return QRERC_INACT;
  std::string holder(owner, strnlen(owner, 10));
  holder.erase(std::remove(holder.begin(), holder.end(), ' '), holder.end());
  if (strcasecmp(holder.c_str(), user.c_str()) != 0) return QRERC_CHECKEDOUT;
  const std::string group = fields[1] ? blanksTrimmed(std::string(fields[1], strnlen(fields[1], 32))) : std::string();
  return strcasecmp(group.c_str(), spec.group) == 0 ? int16_t{QRERC_MECHKOUT} : int16_t{QRERC_CHECKEDOUT};
}

int16_t libGetPart(const char* server, uint32_t flags, const char* kindName, const char* specification,
                   char* member, const Path& path) {
  if (!server || !kindName || !specification || !member) return QRERC_PROG_ERR;
  if (strcasecmp(kindName, "PLX") != 0) return QRERC_SCLIB_NOT_SUPPORTED;
  if (!*server) return QRERC_NOT_SUPPORTED;
  if (!(flags & (kCheckOut | kMemberOnly))) return QRERC_PARM_INVALID;
  PartSpec spec;
  if (const int16_t rc = splitPartSpec(specification, spec)) return rc;

  char entry[kPartEntrySize] = {};
  uint32_t length = sizeof entry;
  PartInfoResult result{0, entry, &length, 0};
  QRELIBIN in{0x108 | (flags & 1), kGroupBit | kCheckedOutBit | kLibraryBit | kFileBit, 0, kindName, specification};
  const bool checkWanted = (flags & kCheckOut) != 0;
  auto readInfo = [&](int check) {
    length = sizeof entry;
    std::memset(entry, 0, sizeof entry);
    return libPartInfo(server, &in, &result, check, path);
  };
  int16_t rc = readInfo(checkWanted ? 1 : 0);
  // The caller has it checked out into this group already: nothing to do.
  const bool mine = rc == QRERC_MECHKOUT;
  if (rc != 0 && !mine) return rc;
  const char* fields[18] = {};
  QreLibGetPLXInfo(in.flags, in.infoFlags, entry, fields);

  if (checkWanted && !mine) {
    std::string user;
    if (!serverUser(server, user)) return QRERC_INACT;
    const std::string names = quotedValue(spec.project) + quotedValue(spec.group) + quotedValue(spec.type) +
                              quotedValue(spec.part) + quotedValue(user);
    CommandRun run = runCommand(path, server, "CALL ZOLCCOEN PARM(" + names + ")", [](const std::string&, bool) {});
    if (run.open != 0) return QRERC_PREEXIT_ERR;
    if (run.read) return run.read;

    const std::string checkOut = std::string("CHKOUTPART ") + "PRJ(" + spec.project + ") GRP(" + spec.group +
                                 ") TYPE(" + spec.type + ") PART(" + spec.part + ") PRMCODE(*GRP)";
    bool otherLines = false, done = false;
    run = runCommand(path, server, checkOut, [&](const std::string& line, bool) {
      if (done) return;
      if (line == "PLX1672" || line == "PLX1664") done = true;
      else otherLines = true;
    });
    int16_t outcome = done ? int16_t{0} : run.open;
    if (outcome != 0) return otherLines ? int16_t{QRERC_SCLIB_ERR} : outcome;
    if (run.read && !done) return run.read;

    auto field = [&](int slot) { return fields[slot] ? blanksTrimmed(fields[slot]) : std::string(); };
    run = runCommand(path, server, "CALL ZOLCCOEX PARM(" + names + quotedValue(field(5)) + quotedValue(field(6)) + ")",
                     [](const std::string&, bool) {});
    if (run.open != 0) return QRERC_POSTEXIT_ERR;
    if (run.read) return run.read;
    if ((rc = readInfo(0)) != 0) return rc;
    QreLibGetPLXInfo(in.flags, in.infoFlags, entry, fields);
  }
  const std::string library = fields[6] ? blanksTrimmed(fields[6]) : std::string();
  const std::string file = fields[7] ? blanksTrimmed(fields[7]) : std::string();
  std::strcpy(member, (library + "/" + file + "(" + spec.part + ")").c_str());
  return 0;
}

int16_t libChgPartInfo(const char* server, const char* kindName, const char* specification, const char* member,
                       void* stamp, const Path& path) {
  if (!server || !kindName || !specification || !member || !stamp) return QRERC_PROG_ERR;
  if (strcasecmp(kindName, "PLX") != 0) return QRERC_SCLIB_NOT_SUPPORTED;
  if (!*server) return QRERC_NOT_SUPPORTED;
  PartSpec spec;
  if (const int16_t rc = splitPartSpec(specification, spec)) return rc;
  const std::string command = std::string("CHGPARTINF ") + "PRJ(" + spec.project + ") GRP(" + spec.group +
                              ") TYPE(" + spec.type + ") PART(" + spec.part + ") ";
  bool output = false;
  const CommandRun run = runCommand(path, server, command, [&](const std::string&, bool lineEnd) { output |= lineEnd; });
  int16_t rc = run.open;
  if (rc == 0 && run.read) rc = run.read;
  if (rc != 0 && output) {
    MsgInfo message(MsgInfo::resourceLibrary, kUtilityMessages, "ZOL", utiltext::kPartInformationNotChanged, 0,
                    "changemgmt", __LINE__, kPromptMessageStyle, specification);
    message.show(nullptr, IString(), 0, kErrorLogFile);
    rc = path.execute(server, ("?" + command).c_str(), kPromptedCommandFlags);
  }
  if (rc != 0) return rc;
  auto* field = static_cast<unsigned char*>(stamp);
  const unsigned char kept = field[1];
  rc = path.lock(server, member, 0x8001, stamp);
  field[1] = kept;
  return rc == QRERC_CHANGED ? int16_t{0} : rc;
}

// ---- project and group queries ------------------------------------------------------

// Runs the query command, fetches its outfile into a temporary local file
// and hands each line to `take` until it answers false.
template <class TakeFn>
int16_t queryOutfile(const char* server, const std::string& command, const char* outfile, uint32_t flags,
                     TakeFn take) {
  void* queue = nullptr;
  if (const int16_t rc = QreBlockWait(server, 0, &queue)) return rc;
  int logged = 0;
  std::string text = command;
  int16_t rc = QreExecute(server, text.data(), nullptr, flags | 0x2000, nullptr, nullptr, &logged);
  std::string localName = (plat::systemTempDir() / "zolqryXXXXXX").string();
  char* local = localName.data();
  const int fd = ::mkstemp(local);
  if (fd >= 0) ::close(fd);
  if (rc == 0 && fd < 0) rc = QRERC_SYS_ERR;
  if (rc == 0) rc = QreGetFile(server, outfile, local, flags | 0x400, nullptr);
  if (rc == 0) {
    std::ifstream in(local, std::ios::binary);
    if (!in) rc = QRERC_SYS_ERR;
    std::string line;
    while (rc == 0 && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!take(line)) break;
    }
  }
  QreBlockClear(queue);
  if (fd >= 0) QreDeleteFile("LOCAL", local, 0x2000, nullptr);
  return rc;
}

std::string columns(const std::string& line, std::size_t first, std::size_t count) {
  if (line.size() < first) return {};
  return blanksTrimmed(line.substr(first - 1, count));
}
bool flagColumn(const std::string& line, std::size_t column) { return line.size() >= column && line[column - 1] == '1'; }

// "PAT*" selects names that begin with PAT; a pattern without "*" the first
// name that begins with it.
struct NamePattern {
  std::string prefix;
  bool all;
  explicit NamePattern(const char* pattern) {
    std::string p = pattern ? std::string(pattern).substr(0, 32) : std::string();
    all = p.empty() || p.find('*') != std::string::npos;
    prefix = p.substr(0, p.find('*'));
  }
  bool matches(const std::string& name) const { return name.compare(0, prefix.size(), prefix) == 0; }
};

std::mutex yesLetterLock;
char yesLetterText[64];

}  // namespace

extern "C" int16_t QreOpenList2(const char* server, QRELIBIN* in, void** handle) {
  return openList2(server, in, handle, false);
}

extern "C" int16_t NylOpenList2(const char* server, QRELIBIN* in, void** handle) {
  if (!IsNylServer(server)) return QreOpenList2(server, in, handle);
  return openList2(server, in, handle, true);
}

int16_t hq::unpackListEntry(uint32_t flags, uint32_t infoFlags, const unsigned char* unit, std::size_t unitLength,
                            char* buffer, uint16_t size, uint16_t* length, const ServerXcb* connection) {
  *length = 0;
  if (!(infoFlags & (0xFFFFFF00 | kOpenScan))) return 0;
  const char separator = zeroSeparated(flags) ? '\0' : ' ';
  std::size_t at = 0, out = 0;
  for (uint32_t bit = 0x80000000; bit >= 0x2000; bit >>= 1) {
    if (!(infoFlags & bit)) continue;
    if (at + 2 > unitLength) return QRERC_PROG_ERR;
    const std::size_t n = getU2BigEndian(unit + at);
    if (at + 2 + n > unitLength) return QRERC_PROG_ERR;
    const std::string text =
        fromHostText(std::string_view(reinterpret_cast<const char*>(unit + at + 2), n), connection);
    at += 2 + n;
    if (out + text.size() + 1 >= size) return QRERC_BUFFER_SMALL;
    std::memcpy(buffer + out, text.data(), text.size());
    out += text.size();
    buffer[out++] = separator;
  }
  buffer[out++] = '\0';
  *length = static_cast<uint16_t>(out);
  return 0;
}

extern "C" const char** QreLibGetPLXInfo(uint32_t flags, uint32_t infoFlags, const char* entry, const char** fields) {
  if (!entry || !fields) return nullptr;
  struct Slot {
    uint32_t bit;
    int slot;
  };
  static const std::vector<Slot> kSlots800 = {{0x80000000, 0}, {0x2000, 1}};
  static const std::vector<Slot> kSlots400 = {{0x80000000, 0}, {0x40000000, 1}, {0x02000000, 2}, {0x01000000, 3},
                                              {0x00020000, 5}, {0x2000, 6}};
  // Level 0x400 copies three bytes of this field into slot 4's storage.
  constexpr uint32_t kCopiedValue = 0x00800000;
  constexpr int kCopiedSlot = 4;
  constexpr std::size_t kCopiedSize = 3;
  static const std::vector<Slot> kSlots200 = {
      {0x80000000, 0},  {0x40000000, 1},  {0x20000000, 2},  {0x10000000, 3},  {0x08000000, 4},  {0x04000000, 5},
      {0x01000000, 6},  {0x00400000, 7},  {0x00200000, 8},  {0x00100000, 9},  {0x00080000, 10}, {0x00040000, 11},
      {0x00020000, 12}, {0x00010000, 13}, {0x8000, 14},     {0x4000, 15},     {0x2000, 16}};
  static const std::vector<Slot> kSlots100 = {{0x80000000, 0}, {0x40000000, 1}, {0x20000000, 2}, {0x10000000, 3},
                                              {0x08000000, 4}, {0x04000000, 5}, {0x00020000, 6}, {0x4000, 7}};
  const uint32_t level = levelOf(flags);
  const std::vector<Slot>* slots = level == 0x800   ? &kSlots800
                                   : level == 0x400 ? &kSlots400
                                   : level == 0x200 ? &kSlots200
                                   : level == 0x100 ? &kSlots100
                                                    : nullptr;
  if (!slots) return fields;
  const bool zeros = zeroSeparated(flags);
  // Fields follow each other in entry order, each ended by its separator;
  // with blanks as separators a field runs to the next blank.
  const char* p = entry;
  for (uint32_t bit = 0x80000000; bit >= 0x2000; bit >>= 1) {
    if (!(infoFlags & bit)) continue;
    const char* start = p;
    p += zeros ? std::strlen(p) + 1 : std::strcspn(p, " ") + (p[std::strcspn(p, " ")] ? 1 : 0);
    if (level == 0x400 && bit == kCopiedValue) {
      // Copied into the storage the caller's slot points at; a shorter
      // field brings its zero along and nothing after it.
      if (fields[kCopiedSlot])
        std::memcpy(const_cast<char*>(fields[kCopiedSlot]), start, std::min(kCopiedSize, ::strnlen(start, kCopiedSize) + 1));
      continue;
    }
    for (const Slot& s : *slots)
      if (s.bit == bit) fields[s.slot] = start;
  }
  return fields;
}

extern "C" int16_t QreLibPartInfo(const char* server, QRELIBIN* in, PartInfoResult* result, int check) {
  return libPartInfo(server, in, result, check, Path{false});
}

extern "C" int16_t NylLibPartInfo(const char* server, QRELIBIN* in, PartInfoResult* result, int check) {
  if (!IsNylServer(server)) return QreLibPartInfo(server, in, result, check);
  return libPartInfo(server, in, result, check, Path{true});
}

extern "C" int16_t QreLibGetPart(const char* server, uint32_t flags, const char* kind, const char* specification,
                                 char* member) {
  return libGetPart(server, flags, kind, specification, member, Path{false});
}

extern "C" int16_t NylLibGetPart(const char* server, uint32_t flags, const char* kind, const char* specification,
                                 char* member) {
  if (!IsNylServer(server)) return QreLibGetPart(server, flags, kind, specification, member);
  return libGetPart(server, flags, kind, specification, member, Path{true});
}

extern "C" int16_t QreLibChgPartInfo(const char* server, const char* kind, const char* specification,
                                     const char* member, void* stamp) {
  return libChgPartInfo(server, kind, specification, member, stamp, Path{false});
}

extern "C" int16_t NylLibChgPartInfo(const char* server, const char* kind, const char* specification,
                                     const char* member, void* stamp) {
  if (!IsNylServer(server)) return QreLibChgPartInfo(server, kind, specification, member, stamp);
  NylInit(server, 0);
  return libChgPartInfo(server, kind, specification, member, stamp, Path{true});
}

extern "C" int16_t QreLibCheckInPart(const char* server, const char* kind, const char* specification, void* result) {
  if (!server || !kind || !specification || !result) return QRERC_PROG_ERR;
  return QRERC_NOT_SUPPORTED;
}

extern "C" int16_t QreLibDelExptdPart(const char* server, const char* kind, const char* specification) {
  if (!server || !kind || !specification) return QRERC_PROG_ERR;
  return 0;
}

extern "C" int16_t QreQryPrj(const char* server, const char* pattern, ProjectEntry* entries, uint16_t size,
                             uint32_t flags) {
  if (!server || !entries || size < sizeof(ProjectEntry)) return QRERC_PROG_ERR;
  const NamePattern wanted(pattern);
  std::size_t left = wanted.all ? size / sizeof(ProjectEntry) : 1, filled = 0;
  return queryOutfile(server, "QRYPRJ OUTPUT(*OUTFILE) OUTFILE(QTEMP/QQRYPRJ) OUTMBR(QQRYPRJ)",
                      "QTEMP/QQRYPRJ(QQRYPRJ)", flags, [&](const std::string& line) {
                        if (left == 0) return false;
                        const std::string name = columns(line, 1, 32);
                        if (!wanted.matches(name)) return true;
                        ProjectEntry& e = entries[filled++];
                        std::memset(&e, 0, sizeof e);
                        std::strcpy(e.project, name.c_str());
                        std::strcpy(e.code, columns(line, 33, 4).c_str());
                        e.first = flagColumn(line, 37);
                        e.second = flagColumn(line, 38);
                        std::strcpy(e.description, columns(line, 39, 80).c_str());
                        e.third = flagColumn(line, 119);
                        return --left > 0;
                      });
}

extern "C" int16_t QreQryGroup(const char* server, const char* project, const char* pattern, GroupEntry* entries,
                               uint16_t size, uint32_t flags) {
  if (!server || !entries || size < sizeof(GroupEntry)) return QRERC_PROG_ERR;
  PartSpec check;
  // The project goes into a host command: a host name only.
  if (!project || ParseCdxPartSpec((std::string("PRJ(") + project + ") GRP(G) TYPE(T) PART(P)").c_str(),
                                   check.project, check.group, check.type, check.part) != 0)
    return QRERC_SCLIB_PROJ_INV;
  {
    const std::lock_guard<std::mutex> hold(yesLetterLock);
    if (!yesLetterText[0]) QreMsgText(server, "PLY0003 QPLX/QPLXMSG", 0x40000040, yesLetterText, sizeof yesLetterText);
  }
  const NamePattern wanted(pattern);
  std::size_t left = wanted.all ? size / sizeof(GroupEntry) : 1, filled = 0;
  return queryOutfile(
      server,
      std::string("PRTPRJ PRJ(") + check.project + ")" + " OUTPUT(*OUTFILE) OUTFILE(QTEMP/QPRTPRJ) OUTMBR(QPRTPRJ)",
      "QTEMP/QPRTPRJ(QPRTPRJ)", flags, [&](const std::string& line) {
        if (left == 0) return false;
        const std::string name = columns(line, 121, 32);
        if (!wanted.matches(name)) return true;
        GroupEntry& e = entries[filled++];
        std::memset(&e, 0, sizeof e);
        std::strcpy(e.project, columns(line, 1, 32).c_str());
        e.first = flagColumn(line, 37);
        e.second = flagColumn(line, 38);
        std::strcpy(e.group, name.c_str());
        std::strcpy(e.code, columns(line, 153, 4).c_str());
        std::strcpy(e.secondName, columns(line, 158, 32).c_str());
        std::strcpy(e.shortCode, columns(line, 119, 2).c_str());
        std::strcpy(e.description, columns(line, 190, 80).c_str());
        std::strcpy(e.tenCharacters, columns(line, 285, 10).c_str());
        e.yes = line.size() >= 301 && yesLetterText[0] && line[300] == yesLetterText[0];
        return --left > 0;
      });
}
