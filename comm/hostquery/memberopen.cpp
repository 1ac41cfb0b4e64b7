// Opening a member, a list or a put: QreOpen (channel path) and NylOpen.
#include "comm/hostquery/dbrequests.h"
#include "comm/hostquery/local.h"
#include "comm/hostquery/request.h"
#include "comm/hostquery/requestitems.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kDataBufferSize = 12308;
constexpr uint32_t kOptionsSent = 0xFFFFFF00;
constexpr uint32_t kOptionByte = 0x60;
constexpr const char* kFieldDataMark = " FLDNAME(";
constexpr const char* kTypeListMark = "MBRTYPE(";
constexpr uint32_t kEntriesCarryType = 0x08000000;
constexpr uint32_t kCacheOption = 0x10, kRefreshCache = 0x80;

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

}  // namespace

namespace {

// `program`: the host program on the server path, null on the channel path.
int16_t openRequest(const char* server, uint8_t opcode, uint32_t flags, const void* argument,
                    void** handle, const char* program) {
  if (!handle) return QRERC_PARM_MISSING;
  const bool serverPath = program != nullptr;
  QRECB* block = hq::newRequest(opcode, flags, server, program);
  *handle = block;
  hq::Request* request = hq::findRequest(block);
  if ((flags & kCacheOption) && opcode == kQreOpenList && argument) {
    // A list the cache holds is served from it without the host.
    uint16_t code = 0;
    const int usable = QreCacheExist(server, opcode, flags, nullptr, argument, 0, block->localFile,
                                     sizeof block->localFile, &code);
    if (!usable && code) return static_cast<int16_t>(code);
    if (usable) {
      block->fillCache = !hq::isLocalServer(server) && ((flags & kRefreshCache) || code == QRERC_CACHE_NF_CREATED);
      if (!block->fillCache) {
        request->cacheFile = std::fopen(block->localFile, "rb");
        if (!request->cacheFile) {
          hq::logError(std::string("QREOPEN: OPCODE = 2, LSF FOPEN (READ) FAIL FOR ") + block->localFile + ".");
          return QRERC_CACHE_IOERROR;
        }
        block->cacheFile = 1;
        return 0;
      }
    }
  }
  if (hq::isLocalServer(server)) {
    if (opcode == kQreOpenCommand) return hq::runLocalCommand(static_cast<const char*>(argument));
    if (opcode == kQreOpenList && argument)
      return hq::openLocalList(static_cast<const char*>(argument), flags, block);
    return QRERC_NOT_SUPPORTED;
  }
  if (opcode != kQreOpenMember && opcode != kQreOpenList && opcode != kQreOpenPut &&
      opcode != kQreFieldQuery)
    return QRERC_BAD_OPCODE;
  if (!argument) return QRERC_PARM_MISSING;
  if (opcode == kQreFieldQuery) {
    if (const int16_t rc = hq::prepareServer(*request, server, static_cast<uint8_t>(flags), serverPath))
      return rc;
    std::vector<unsigned char> data(kDataBufferSize);
    return hq::fieldQuery(*request, *static_cast<const QueryRequest*>(argument), data.data(),
                          data.size());
  }
  const char* text = static_cast<const char*>(argument);

  std::string sent = text;
  if (opcode == kQreOpenList) {
    sent = splitTypeFilter(text, request->typeFilter);
    if (!request->typeFilter.empty()) {
      block->typeFilter = 1;
      block->typeFilterActive = 1;
    }
  }
  if (const int16_t rc = hq::prepareServer(*request, server, static_cast<uint8_t>(flags), serverPath))
    return rc;
  const ServerXcb* connection = hq::connectionOf(block);

  // Room for the longest text after conversion (shift characters may add to
  // it), so a long list text never runs past the buffer.
  std::vector<unsigned char> data(std::max(kDataBufferSize, 3 * sent.size() + 64));
  unsigned char* p = data.data();
  uint32_t options = flags & kOptionsSent;
  if (opcode == kQreOpenList && block->typeFilterActive) options |= kEntriesCarryType;
  switch (opcode) {
    case kQreOpenMember:
      p += putMemberHead(p, hqwire::kReadMember, options, static_cast<uint8_t>(flags & kOptionByte),
                         text, 259, connection);
      request->io.assign(hq::kIoBufferSize, 0);
      block->ioBuffer = 1;
      break;
    case kQreOpenList:
      p += QrePutU2Pair(p, hqwire::kGroupFiles, hqwire::kList);
      putU4BigEndian(options, p);
      p += 4;
      p += QrePutHostText(sent.c_str(), p, 0, connection);
      block->fieldData = std::strstr(text, kFieldDataMark) ? 1 : 0;
      break;
    case kQreOpenPut:
      p += putMemberHead(p, hqwire::kWriteMember, options, 0, text, 0, connection);
      request->io.assign(hq::kIoBufferSize, 0);
      block->ioBuffer = 1;
      break;
  }
  const int length = static_cast<int>(p - data.data());
  // A put keeps the turn: its records follow, and the close hands the turn
  // to the host with the last of them.
  const bool replyNext = opcode != kQreOpenPut;
  if (const int16_t rc = hq::sendMessage(*request, data.data(), length, replyNext)) return rc;
  if (opcode == kQreOpenPut) return 0;

  int16_t rc = hq::readReply(*request, data.data(), kDataBufferSize);
  if (rc != 0 && !(rc == QRERC_NULL_LIST && opcode == kQreOpenList)) return rc;
  if (opcode == kQreOpenList) {
    block->flags = (flags & 0xFF) | getU4BigEndian(data.data() + hqwire::kReplyBody);
    block->plxNamePresent = keepsPlxNames(server) ? 1 : 0;
    if (block->fillCache) {
      // Filled beside the entry file, which takes it when the list is whole.
      request->cacheFile = std::fopen((std::string(block->localFile) + ".fill").c_str(), "wb");
      if (!request->cacheFile) {
        hq::logError(std::string("QREOPEN: OPCODE = 2, LSF FOPEN (WRITE) FAIL FOR ") + block->localFile + ".");
        return QRERC_CACHE_IOERROR;
      }
      block->cacheFile = 1;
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

extern "C" int16_t QreOpenList(const char* server, char* listText, uint32_t flags, void** handle) {
  return QreOpen(server, kQreOpenList, flags, listText, handle);
}

extern "C" int16_t NylOpenList(const char* server, char* listText, uint32_t flags, void** handle) {
  if (!IsNylServer(server)) return QreOpenList(server, listText, flags, handle);
  return openRequest(server, kQreOpenList, flags, listText, handle, "NYLOPNLST");
}
