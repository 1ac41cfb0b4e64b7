// Opening a member, a list or a put: QreOpen (channel path) and NylOpen.
#include "comm/hostquery/commands/cmdmode.h"
#include "comm/hostquery/members/dbrequests.h"
#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/local.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kDataBufferSize = 12308;
using hq::kOptionsSent;
using hq::kOptionByte;
using hq::kCacheOption;
using hq::kRefreshCache;
constexpr const char* kFieldDataMark = " FLDNAME(";
constexpr const char* kTypeListMark = "MBRTYPE(";
constexpr uint32_t kEntriesCarryType = 0x08000000;
constexpr uint32_t kAnswerWanted = 0xC000;
constexpr std::size_t kMemberStampOffset = 14;
// The work field the member specification of a numbered read is copied to.
constexpr std::size_t kMemberTextMax = 259;

// A Cendrix host whose prerequisite check recorded level 3 or more keeps
// change-management names beside its members.
bool keepsPlxNames(const char* server) {
  const ActiveServerRecord* r = hq::activeServer(server);
  return r && std::strstr(r->type, "400") && r->xcb.bytes[xcb::kLevelCode] >= 3;
}

// "MBRTYPE(A B)" with several words: the host lists every type and the
// reads filter. Returns the text to send and fills `filter`.
std::string splitTypeFilter(const std::string& text, std::string& filter) {
  const std::size_t at = text.find(kTypeListMark);
  if (at == std::string::npos) return text;
  const std::size_t start = at + std::strlen(kTypeListMark);
  const std::size_t end = text.find(')', start);
  if (end == std::string::npos) return text;
  const std::string words = text.substr(start, end - start);
  const std::size_t first = words.find_first_not_of(' ');
  if (first == std::string::npos) return text;
  const std::size_t gap = words.find(' ', first);
  if (gap == std::string::npos || words.find_first_not_of(' ', gap) == std::string::npos)
    return text;
  filter = words;
  return text.substr(0, start) + "*ALL" + text.substr(end);
}

// The name an open's log lines start with: the server path's or the
// channel path's; the opcode is written in hexadecimal.
std::string openTag(const QRECB* block) { return block->program[0] ? "NYLOPEN" : "QREOPEN"; }
std::string hexCode(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

}  // namespace

namespace {

// A query answer the cache holds: one record of `size` bytes. 0 with the
// record (an empty entry file leaves the area as it was), or 707.
int16_t readCachedQuery(hq::Request& request, void* result, std::size_t size, const char* kindName) {
  QRECB* block = &request.cb;
  const std::string name = block->localFile;
  request.cacheFile = std::fopen(block->localFile, "rb");
  if (!request.cacheFile) {
    hq::logError(openTag(block) + ": OPCODE = " + hexCode(block->opcode) + ", LSF FOPEN (READ) FAIL FOR " +
                 name + ".");
    return QRERC_CACHE_IOERROR;
  }
  block->cacheFile = 1;
  std::vector<char> record(size);
  uint16_t length = static_cast<uint16_t>(size);
  const int rc = cacheRecordIO(request.cacheFile, 0, record.data(), &length);
  if (rc == QRERC_EOF || rc == QRERC_BUFFER_SMALL) return 0;
  std::string problem;
  if (rc == 0x1006) problem = "RECORD";
  else if (rc == 0x1007) problem = "DATA";
  else if (rc != 0 || length != size) problem = "DATA SIZE";
  if (!problem.empty()) {
    hq::logError(openTag(block) + ": LSF FREAD, BAD (" + kindName + ") " + problem + " FROM " + name + ".");
    return QRERC_CACHE_IOERROR;
  }
  std::memcpy(result, record.data(), size);
  return 0;
}

// Starts the cache fill of a query answer with its first record: the fill
// gathers beside the entry file, which it replaces when the request ends.
// 0, or 707.
int16_t fillCachedQuery(hq::Request& request, const void* result, std::size_t size, const char* kindName) {
  QRECB* block = &request.cb;
  const std::string name = block->localFile;
  if (const int marked = markCacheVersion(block->localFile, (openTag(block) + " -").c_str())) return static_cast<int16_t>(marked);
  if (!hq::startCacheFill(request)) {
    hq::logError(openTag(block) + ": OPCODE = " + hexCode(block->opcode) + ", LSF FOPEN (WRITE) FAIL FOR " +
                 name + ".");
    return QRERC_CACHE_IOERROR;
  }
  uint16_t length = static_cast<uint16_t>(size);
  const int rc = cacheRecordIO(request.cacheFile, 1, const_cast<void*>(result), &length);
  if (rc != 0) {
    hq::logError(openTag(block) + ": LSF FWRITE ERROR, (" + kindName + ") " + (rc == 0x1006 ? "RECORD" : "DATA") +
                 " TO " + name + ".");
    hq::endCacheFill(request, false);
    return rc == QRERC_PROG_ERR ? int16_t{QRERC_PROG_ERR} : int16_t{QRERC_CACHE_IOERROR};
  }
  return 0;
}

// The file query's answer from the reply body into the result area, in
// workstation form.
void convertFileResult(const unsigned char* body, unsigned char* result, const ServerXcb* connection) {
  std::memcpy(result, body, kFileResultSize);
  for (std::size_t at : {fileresult::kFields, fileresult::kRecordLength, fileresult::kKeyFields}) {
    const uint16_t v = getU2BigEndian(result + at);
    std::memcpy(result + at, &v, 2);
  }
  const uint32_t members = getU4BigEndian(result + fileresult::kMembers);
  std::memcpy(result + fileresult::kMembers, &members, 4);
  const std::string text =
      fromHostText(std::string_view(reinterpret_cast<const char*>(result + fileresult::kText), fileresult::kTextSize),
                   connection);
  std::memcpy(result + fileresult::kText, text.data(), std::min(text.size(), fileresult::kTextSize));
}

// Copies the reply's first prefixed-data field whole into an answer area.
int16_t copyAnswer(const unsigned char* body, std::size_t bodyRoom, unsigned char* area) {
  if (bodyRoom < 2) return QRERC_BUFFER_SMALL;
  const std::size_t n = getU2BigEndian(body) + std::size_t{2};
  if (n > bodyRoom || n > kOpenAnswerCapacity) return QRERC_BUFFER_SMALL;
  std::memcpy(area, body, n);
  return 0;
}

// A member read or put whose argument is a MemberRequest.
bool takesMemberRequest(uint8_t opcode, uint32_t flags) {
  return (opcode == kQreOpenMember || opcode == kQreOpenPut) && (flags & kAnswerWanted);
}

// The member specification of the kinds that take a record.
const char* memberOf(uint8_t opcode, bool memberRequest, const void* argument) {
  if (memberRequest) return static_cast<const MemberRequest*>(argument)->member;
  switch (opcode) {
    case kQreOpenNumbered: return static_cast<const NumberedMemberRequest*>(argument)->member;
    case kQreOpenAttributes: return static_cast<const AttributeRequest*>(argument)->member;
    case kQreOpenRecord: return static_cast<const RecordRequest*>(argument)->member;
    default: return static_cast<const char*>(argument);
  }
}

// `program`: the host program on the server path, null on the channel path.
// `openAndPut`: a put whose member text is followed by the options text and
// the expected stamp field (the open-and-put message).
// `listOpen`: the list open, which the local pseudo-server serves itself;
// the general open serves no list there.
// `name`: the request's name in the texts of an allocation that fails (the
// general open's when null).
int16_t openRequest(const char* server, uint8_t opcode, uint32_t flags, const void* argument,
                    void** handle, const char* program, const hq::OpenAndPut* openAndPut = nullptr,
                    bool listOpen = false, const char* name = nullptr) {
  if (!handle) return QRERC_PARM_MISSING;
  const bool serverPath = program != nullptr;
  const bool memberRequest = !openAndPut && takesMemberRequest(opcode, flags);
  // The texts of an allocation that fails name the request.
  const std::string caller = name ? name : serverPath ? "NylOpen" : "QreOpen";
  QRECB* block = hq::newRequest(opcode, flags, server, program, caller.c_str());
  *handle = block;
  if (!block) return QRERC_MEMORY_STORAGE;
  hq::Request* request = hq::findRequest(block);
  const bool query = opcode == kQreFieldQuery || opcode == kQreFileQuery;
  const QueryRequest* queryArgs = query ? static_cast<const QueryRequest*>(argument) : nullptr;
  if (query && (!queryArgs || !queryArgs->key || !queryArgs->result)) return QRERC_PARM_MISSING;
  const char* kindName = opcode == kQreFieldQuery ? "FIELD" : "DBF";
  const std::size_t resultSize = opcode == kQreFieldQuery ? kFieldResultSize : kFileResultSize;
  if ((flags & kCacheOption) && argument) {
    const void* key = nullptr;
    if (opcode == kQreOpenList) key = argument;
    else if (query) key = queryArgs->key;
    else
      hq::logError(openTag(block) + ": BAD OPCODE = " + hexCode(opcode) + " FOR LSF SUPPORT.");
    // A list or a query the cache holds is served from it without the host.
    uint16_t code = 0;
    const int usable = key ? QreCacheExist(server, opcode, flags, nullptr, key, 0, block->localFile,
                                           sizeof block->localFile, &code)
                           : 0;
    if (key && !usable && code) return static_cast<int16_t>(code);
    if (usable) {
      block->fillCache = !hq::isLocalServer(server) && ((flags & kRefreshCache) || code == QRERC_CACHE_NF_CREATED);
      if (!block->fillCache) {
        request->cacheServed = true;
        if (query) return readCachedQuery(*request, queryArgs->result, resultSize, kindName);
        request->cacheFile = std::fopen(block->localFile, "rb");
        if (!request->cacheFile) {
          hq::logError(openTag(block) + ": OPCODE = 2, LSF FOPEN (READ) FAIL FOR " + block->localFile + ".");
          return QRERC_CACHE_IOERROR;
        }
        block->cacheFile = 1;
        return 0;
      }
    }
  }
  // A list of several member types asks for all types and filters itself;
  // the local list gets the same text as the host.
  std::string listText;
  if (opcode == kQreOpenList && argument) {
    listText = splitTypeFilter(static_cast<const char*>(argument), request->typeFilter);
    if (!request->typeFilter.empty()) {
      block->typeFilter = 1;
      block->typeFilterActive = 1;
    }
  }
  if (hq::isLocalServer(server)) {
    if (opcode == kQreOpenCommand) return hq::runLocalCommand(static_cast<const char*>(argument));
    if (opcode == kQreOpenList && listOpen && argument) return hq::openLocalList(listText.c_str(), flags, block);
    return QRERC_NOT_SUPPORTED;
  }
  switch (opcode) {
    case kQreOpenMember: case kQreOpenList: case kQreOpenPut: case kQreFieldQuery: case kQreFileQuery:
    case kQreOpenNumbered: case kQreOpenAttributes: case kQreOpenRecord: case kQreOpenCommand:
      break;
    default:
      return QRERC_BAD_OPCODE;
  }
  if (!argument || !memberOf(opcode, memberRequest, argument)) return QRERC_PARM_MISSING;
  if (opcode == kQreOpenCommand) {
    // The channel path prompts first and connects only to send; the daemon
    // connection of the server path comes first.
    char* command = const_cast<char*>(static_cast<const char*>(argument));
    if (serverPath)
      if (const int16_t rc = hq::prepareCommandServer(*request, server, flags, true, command)) return rc;
    if (!serverPath) return SendExecRequest(block, command);
    const int16_t rc = VSendExecRequest(block, command);
    if (rc != QRERC_TOLQA_COMM_ONLY) return rc;
    return hq::promptThroughChannelServer(server, opcode, flags, command, handle);
  }
  if (query) {
    if (const int16_t rc = hq::prepareServer(*request, server, static_cast<uint8_t>(flags), serverPath))
      return rc;
    std::vector<unsigned char> data;
    if (!hq::allocate(data, kDataBufferSize, caller + ": Allocate data buffer")) return QRERC_MEMORY_STORAGE;
    int16_t rc;
    if (opcode == kQreFieldQuery) {
      rc = hq::fieldQuery(*request, *queryArgs, data.data(), data.size());
    } else {
      const ServerXcb* connection = hq::connectionOf(block);
      unsigned char* p = data.data();
      p += QrePutU2Pair(p, hqwire::kGroupDatabase, hqwire::kFileQuery);
      const std::string key = toHostText(std::string_view(queryArgs->key, kFileKeySize), connection);
      std::memcpy(p, key.data(), std::min(key.size(), kFileKeySize));
      p += kFileKeySize;
      rc = serverPath ? hq::daemonConnectionLost(server) : int16_t{0};
      if (rc != 0) return rc;
      rc = hq::sendMessage(*request, data.data(), int(p - data.data()), true);
      if (rc == 0) {
        rc = hq::readReply(*request, data.data(), kDataBufferSize);
        if (rc == 0 || rc == QRERC_RECORD_NF)
          convertFileResult(data.data() + hqwire::kReplyBody, static_cast<unsigned char*>(queryArgs->result),
                            connection);
        else
          return rc;
      }
    }
    if (block->fillCache && (rc == 0 || (rc == QRERC_RECORD_NF && opcode == kQreFileQuery)))
      if (const int16_t cached = fillCachedQuery(*request, queryArgs->result, resultSize, kindName)) return cached;
    return rc;
  }
  const char* text = memberOf(opcode, memberRequest, argument);

  const std::string sent = opcode == kQreOpenList ? listText : std::string(text);
  // An open-and-put takes its turn in the server's queue for its
  // connection: in the caller's place, kept for the caller, or in one of its
  // own, cleared once connected.
  void* entry = openAndPut ? openAndPut->queueEntry : nullptr;
  const bool ownEntry = openAndPut && !entry;
  if (openAndPut)
    if (const int16_t rc = QreBlockWait(server, flags, &entry)) return rc;
  const int16_t prepared = hq::prepareServer(*request, server, static_cast<uint8_t>(flags), serverPath);
  if (ownEntry && entry) QreBlockClear(entry);
  if (prepared) return prepared;
  const ServerXcb* connection = hq::connectionOf(block);

  // Room for the longest text after conversion (shift characters may add to
  // it), so a long list text never runs past the buffer.
  const std::size_t optionsText = openAndPut && openAndPut->options ? std::strlen(openAndPut->options) : 0;
  std::vector<unsigned char> data;
  if (!hq::allocate(data, std::max(kDataBufferSize, 3 * (sent.size() + optionsText) + 64 + kOpenAnswerCapacity),
                    caller + ": Allocate data buffer"))
    return QRERC_MEMORY_STORAGE;
  unsigned char* p = data.data();
  uint32_t options = flags & kOptionsSent;
  if (opcode == kQreOpenList && block->typeFilterActive) options |= kEntriesCarryType;
  switch (opcode) {
    case kQreOpenMember:
      p += putMemberHead(p, hqwire::kReadMember, options, static_cast<uint8_t>(flags & kOptionByte),
                         text, 259, connection);
      if (!hq::allocate(request->io, hq::kIoBufferSize, caller + ": Allocate I/O buffer")) return QRERC_MEMORY_STORAGE;
      block->ioBuffer = 1;
      break;
    case kQreOpenNumbered: {
      if (std::strlen(text) > kMemberTextMax) return QRERC_BUFFER_SMALL;
      const auto* numbered = static_cast<const NumberedMemberRequest*>(argument);
      p += QrePutU2Pair(p, hqwire::kGroupFiles, hqwire::kReadNumbered);
      for (uint32_t v : {options, numbered->first, numbered->second}) {
        putU4BigEndian(v, p);
        p += 4;
      }
      *p++ = static_cast<unsigned char>(flags & kOptionByte);
      p += QrePutHostText(text, p, 0, connection);
      if (!hq::allocate(request->io, hq::kIoBufferSize, caller + ": Allocate I/O buffer")) return QRERC_MEMORY_STORAGE;
      block->ioBuffer = 1;
      break;
    }
    case kQreOpenAttributes: {
      const auto* attributes = static_cast<const AttributeRequest*>(argument);
      const std::size_t blockSize = getU2BigEndian(attributes->attributes) + std::size_t{2};
      if (blockSize > kOpenAnswerCapacity) return QRERC_BUFFER_SMALL;
      p += QrePutU2Pair(p, hqwire::kGroupFiles, hqwire::kOpenAttributes);
      putU4BigEndian(options, p);
      p += 4;
      p += QrePutHostText(text, p, 0, connection);
      for (uint32_t v : {attributes->first, attributes->second}) {
        putU4BigEndian(v, p);
        p += 4;
      }
      std::memcpy(p, attributes->attributes, blockSize);
      p += blockSize;
      break;
    }
    case kQreOpenRecord: {
      const auto* record = static_cast<const RecordRequest*>(argument);
      p += QrePutU2Pair(p, hqwire::kGroupDatabase, hqwire::kOpenRecord);
      p += QrePutHostText(text, p, 0, connection);
      putU4BigEndian(record->number, p);
      putU2BigEndian(record->blockFirst, p + 4);
      putU2BigEndian(record->blockSecond, p + 6);
      const std::string blockText =
          toHostText(std::string_view(record->blockText, sizeof record->blockText), connection);
      std::memset(p + 8, 0x40, sizeof record->blockText);
      std::memcpy(p + 8, blockText.data(), std::min(blockText.size(), sizeof record->blockText));
      p += 8 + sizeof record->blockText;
      break;
    }
    case kQreOpenList:
      p += QrePutU2Pair(p, hqwire::kGroupFiles, hqwire::kList);
      putU4BigEndian(options, p);
      p += 4;
      p += QrePutHostText(sent.c_str(), p, 0, connection);
      block->fieldData = std::strstr(text, kFieldDataMark) ? 1 : 0;
      break;
    case kQreOpenPut:
      p += putMemberHead(p, hqwire::kWriteMember, options, 0, text, 0, connection);
      if (memberRequest) {
        // The caller's block goes whole behind the member.
        const unsigned char* field = static_cast<const MemberRequest*>(argument)->answer;
        const std::size_t size = getU2BigEndian(field) + std::size_t{2};
        if (size > kOpenAnswerCapacity) return QRERC_BUFFER_SMALL;
        std::memcpy(p, field, size);
        p += size;
      } else if (openAndPut) {
        p += QrePutHostText(openAndPut->options ? openAndPut->options : "", p, 0, connection);
        const auto* stamp = reinterpret_cast<const unsigned char*>(openAndPut->expectedStamp);
        const std::size_t size = stamp ? getU2BigEndian(stamp) + std::size_t{2} : 2;
        if (stamp) std::memcpy(p, stamp, size);
        else std::memset(p, 0, size);
        p += size;
      }
      if (!hq::allocate(request->io, hq::kIoBufferSize, caller + ": Allocate I/O buffer")) return QRERC_MEMORY_STORAGE;
      block->ioBuffer = 1;
      break;
  }
  const int length = static_cast<int>(p - data.data());
  // A put or a record open keeps the turn: its records follow, and the last
  // of them hands the turn to the host.
  const bool replyNext = opcode != kQreOpenPut && opcode != kQreOpenRecord;
  // The texts were translated with the connection's code pages: a daemon
  // that dropped the connection meanwhile answers with its status.
  if (serverPath)
    if (const int16_t lost = hq::daemonConnectionLost(server)) return lost;
  if (const int16_t rc = hq::sendMessage(*request, data.data(), length, replyNext)) return rc;
  if (!replyNext) return 0;

  int16_t rc = hq::readReply(*request, data.data(), kDataBufferSize);
  if (rc != 0 && !(rc == QRERC_NULL_LIST && opcode == kQreOpenList)) return rc;
  const unsigned char* body = data.data() + hqwire::kReplyBody;
  const std::size_t bodyRoom = kDataBufferSize - hqwire::kReplyBody;
  // A member read's reply holds a 4-byte field before the stamp field, as
  // the whole-member get reads the same reply.
  if (opcode == kQreOpenMember && memberRequest)
    return copyAnswer(data.data() + kMemberStampOffset, kDataBufferSize - kMemberStampOffset,
                      const_cast<MemberRequest*>(static_cast<const MemberRequest*>(argument))->answer);
  if (opcode == kQreOpenNumbered && (flags & kAnswerWanted))
    return copyAnswer(body, bodyRoom, const_cast<NumberedMemberRequest*>(
                                          static_cast<const NumberedMemberRequest*>(argument))->answer);
  if (opcode == kQreOpenAttributes) {
    if (const int16_t copied = copyAnswer(
            body, bodyRoom, const_cast<AttributeRequest*>(static_cast<const AttributeRequest*>(argument))->attributes))
      return copied;
    block->plxNamePresent = keepsPlxNames(server) ? 1 : 0;
  }
  if (opcode == kQreOpenList) {
    block->flags = (flags & 0xFF) | getU4BigEndian(body);
    block->plxNamePresent = keepsPlxNames(server) ? 1 : 0;
    if (block->fillCache) {
      if (const int marked = markCacheVersion(block->localFile, (openTag(block) + " -").c_str())) return static_cast<int16_t>(marked);
      // Filled beside the entry file, which takes it when the list is whole.
      if (!hq::startCacheFill(*request)) {
        hq::logError(openTag(block) + ": OPCODE = 2, LSF FOPEN (WRITE) FAIL FOR " + block->localFile + ".");
        return QRERC_CACHE_IOERROR;
      }
    }
  }
  return rc;
}

}  // namespace

extern "C" int16_t QreOpen(const char* server, uint8_t opcode, uint32_t flags, const void* argument,
                           void** handle) {
  return openRequest(server, opcode, flags, argument, handle, nullptr);
}

extern "C" int16_t NylOpen(const char* server, unsigned char kind, uint32_t flags, const char* object,
                           void** handle) {
  return openRequest(server, kind, flags, object, handle, IsNylServer(server) ? "NYLOPEN" : nullptr);
}

int16_t hq::openAndPutRequest(const char* server, uint32_t flags, const char* member, const OpenAndPut& put,
                              void** handle) {
  return openRequest(server, kQreOpenPut, flags, member, handle, nullptr, &put, false, "QreOpenPut");
}

extern "C" int16_t QreOpenList(const char* server, char* listText, uint32_t flags, void** handle) {
  const int16_t rc = openRequest(server, kQreOpenList, flags, listText, handle, nullptr, nullptr, true, "QreOpenList");
  // A local pattern ends at its type mark: the caller's text is left with
  // the path pattern alone.
  if (listText && hq::isLocalServer(server))
    if (char* mark = std::strrchr(listText, hq::kLocalTypeMark)) *mark = '\0';
  return rc;
}

extern "C" int16_t NylOpenList(const char* server, char* listText, uint32_t flags, void** handle) {
  if (!IsNylServer(server)) return QreOpenList(server, listText, flags, handle);
  return openRequest(server, kQreOpenList, flags, listText, handle, "NYLOPNLST", nullptr, false, "NylOpenList");
}
