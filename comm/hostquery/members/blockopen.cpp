// Open-and-get and open-and-put: a member (or a local file) opened for its
// records, or for new ones.
#include "comm/hostquery/request/local.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include "comm/linkpipe/ipcglobal.h"
#include "editor/editorcore.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include <algorithm>

namespace {
using hq::kStampLengthLimit;
using hq::kOptionsSent;
using hq::kOptionByte;
using hq::kCacheOption;
using hq::kRefreshCache;
constexpr uint32_t kAskEditor = 0x20, kEditorHeld = 0x8000;
constexpr int kEditorHolds = 3;
constexpr std::size_t kReplySize = 1024;
constexpr uint32_t kLockBits = 0xC000;
// The attributes of a cached member copy.
constexpr const char* kInfoAttribute = ".FILEINFO.";
constexpr const char* kLockAttribute = ".LOCKINFO";
constexpr const char* kPlxAttribute = ".PLXNAME";
constexpr uint16_t kTextAttribute = 0xFFFD, kBinaryAttribute = 0xFFFE;
// The lock field of a member: its length and at most 14 bytes.
constexpr std::size_t kLockInfoSize = 16;

// The name an open-and-get logs its control block under when it cannot have it.
const char* blockCaller(bool serverPath) { return serverPath ? "NylBlockOpenGet" : "QreBlockOpenGet"; }

// Open-and-get with 0x20: a member that the source editor holds is not
// fetched; the request locks the editor's document instead (its reads give
// 7: the reader takes the document's elements through NylEditorDocument; its
// release unlocks). 1 when the editor holds it, 0 when not, or the
// failure's code (negative).
int editorHolds(const char* server, const char* member, uint32_t flags, char* info, uint16_t infoSize,
                void** handle, int16_t* rc, bool serverPath) {
  std::string name = member ? member : "";
  if (server && *server && std::strcmp(server, "LOCAL") != 0) name = "<" + std::string(server) + ">" + name;
  auto context = std::make_unique<QuilletCONTEXT>();
  std::memset(context.get(), 0, sizeof *context);
  const int found = EditInvokeCommand(context.get(), nullptr, "GODOC", ("NOACT FIND " + name).c_str());
  // The editor answers "not found" (-3) for a member it does not hold.
  if (found == kEditNotFound) return 0;
  if (found < 0) {
    *rc = QRERC_SYS_ERR;
    return -1;
  }
  if (found != 0 && found != kEditorHolds) return 0;
  EditLockEdit(context.get(), 1);
  if (info && infoSize) std::memset(info, 0, infoSize);
  QRECB* block = hq::newRequest(kQreOpenEditor, flags | kEditorHeld, server, nullptr, blockCaller(serverPath));
  *handle = block;
  if (!block) {
    EditUnlockEdit(context.get(), 1);
    *rc = QRERC_MEMORY_STORAGE;
    return 1;
  }
  hq::findRequest(block)->editContext = std::move(context);
  block->editBuffer = 1;
  *rc = 0;
  return 1;
}

// A member the cache holds: its attributes give the file information and
// the lock field, and the entry file is read through the local requests.
int16_t openCachedCopy(hq::Request& request, const std::string& infoAttribute, uint32_t flags, char* info,
                       uint16_t infoSize, char* lockInfo) {
  QRECB* block = &request.cb;
  std::error_code ec;
  if (std::filesystem::exists(block->localFile, ec) && std::filesystem::file_size(block->localFile, ec) == 0)
    return QRERC_MBR_NF;
  auto attribute = [&](const char* name, char* target, uint16_t capacity, const char* what) {
    uint16_t length = capacity;
    const int failed = PellixGetEA(block->localFile, name, nullptr, target, &length);
    if (failed && what) {
      char line[400];
      std::snprintf(line, sizeof line, "LSF %s PELLIXGETEA RC = %X FROM %s.", what, static_cast<unsigned>(failed),
                    block->localFile);
      hq::logError(line);
    }
    return failed == 0;
  };
  if (info && infoSize) {
    std::memset(info, 0, infoSize);
    attribute(infoAttribute.c_str(), info, infoSize, "FILEINFO");
  }
  if ((flags & kLockBits) && lockInfo) attribute(kLockAttribute, lockInfo, uint16_t(kLockInfoSize), "LOCKINFO");
  if (attribute(kPlxAttribute, block->plxName, sizeof block->plxName, nullptr) && block->plxName[0])
    block->plxNamePresent = 1;
  block->serverName[0] = '\0';  // a local request from here on
  return hq::openLocalInput(block->localFile, nullptr, flags & ~kEditorHeld, nullptr, block);
}

// Open-and-get of a host member: the host answers the information bits,
// the member's lock field (with 0x4000/0x8000) and its file information;
// the records follow through the reads.
int16_t hostOpenGet(const char* server, const char* member, const char* options, uint32_t flags, char* info,
                    uint16_t infoSize, char* lockInfo, void* queueEntry, void** handle, bool serverPath) {
  const char* caller = serverPath ? "NylOpenGet" : "QreOpenGet";
  QRECB* block =
      hq::newRequest(kQreOpenMember, flags, server, serverPath ? "NYLOPENGET" : nullptr, blockCaller(serverPath));
  *handle = block;
  if (!block) return QRERC_MEMORY_STORAGE;
  hq::Request* request = hq::findRequest(block);
  if (!member) return QRERC_PARM_MISSING;
  std::string infoAttribute;
  if (flags & kCacheOption) {
    uint16_t code = 0;
    const int usable = QreCacheExist(server, kQreOpenMember, flags, member, nullptr, 0, block->localFile,
                                     sizeof block->localFile, &code);
    if (!usable && code) return static_cast<int16_t>(code);
    block->fillCache = (flags & kRefreshCache) || code == QRERC_CACHE_NF_CREATED ? 1 : 0;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(flags & ~kRefreshCache));
    infoAttribute = std::string(kInfoAttribute) + hex;
    if (!block->fillCache) return openCachedCopy(*request, infoAttribute, flags, info, infoSize, lockInfo);
  }
  // The request takes its turn in the server's queue for its connection:
  // in the caller's place, kept for the caller, or (channel path) in one of
  // its own, cleared once connected.
  void* entry = queueEntry;
  const bool ownEntry = !entry;
  if (!serverPath || !ownEntry)
    if (const int16_t rc = QreBlockWait(server, flags, &entry)) return rc;
  int16_t rc = hq::prepareServer(*request, server, static_cast<uint8_t>(flags), serverPath);
  if (ownEntry && entry) QreBlockClear(entry);
  if (rc) return rc;
  const ServerXcb* connection = hq::connectionOf(block);
  const std::size_t textRoom = 3 * (std::strlen(member) + (options ? std::strlen(options) : 0)) + 16;
  std::vector<unsigned char> message(std::max(kReplySize, textRoom));
  unsigned char* p = message.data();
  p += putMemberHead(p, hqwire::kReadMember, flags & kOptionsSent, static_cast<uint8_t>(flags & kOptionByte), member,
                     0, connection);
  p += QrePutHostText(options ? options : "", p, 0, connection);
  if ((rc = hq::sendMessage(*request, message.data(), int(p - message.data()), true))) return rc;
  std::vector<unsigned char> reply(kReplySize);
  if ((rc = hq::readReply(*request, reply.data(), kReplySize))) return rc;
  if (!hq::allocate(request->io, hq::kIoBufferSize, std::string(caller) + ": Allocate I/O buffer"))
    return QRERC_MEMORY_STORAGE;
  block->ioBuffer = 1;

  const uint32_t bits = getU4BigEndian(reply.data() + hqwire::kReplyBody) | (flags & 0xFF);
  std::size_t at = hqwire::kReplyBody + 4;
  if (bits & kLockBits) {
    const std::size_t field = getU2BigEndian(reply.data() + at) + std::size_t{2};
    if (field > kLockInfoSize || at + field > kReplySize) return QRERC_LOCK_INFO;
    if (lockInfo) QreCopyPrefixedData(reply.data() + at, lockInfo);
    at += field;
  }
  const ActiveServerRecord* record = hq::activeServer(server);
  block->plxNamePresent =
      record && std::strstr(record->type, "400") && record->xcb.bytes[xcb::kLevelCode] >= 3 ? 1 : 0;
  uint16_t infoLength = 0;
  if (info && infoSize) {
    std::memset(info, 0, infoSize);
    if ((rc = QreUnpackFileInfo(bits, reply.data() + at, info, infoSize, &infoLength, connection, nullptr,
                                static_cast<int>(block->plxNamePresent))))
      return rc;
  }
  if (!block->fillCache) return 0;

  // The cache copy: its attributes now, its records as the reads deliver them.
  std::vector<const char*> names{kCacheVersionAttribute, infoAttribute.c_str()};
  std::vector<const void*> values{kCacheVersion, info ? info : ""};
  // The information whole as the caller got it (the binary form holds NULs),
  // with its NUL and the byte behind it that 0x01000000 asks for.
  const std::size_t infoStored =
      info && infoSize ? std::min<std::size_t>(infoLength + 1u + ((bits & hq::kInfoFlagByte) ? 1u : 0u), infoSize) : 1;
  std::vector<uint16_t> lengths{uint16_t(std::strlen(kCacheVersion) + 1), uint16_t(infoStored)};
  std::vector<uint16_t> types{kTextAttribute, kBinaryAttribute};
  if ((bits & kLockBits) && lockInfo) {
    names.push_back(kLockAttribute);
    values.push_back(lockInfo);
    lengths.push_back(uint16_t(kLockInfoSize));
    types.push_back(kBinaryAttribute);
  }
  names.push_back(nullptr);
  if (const int failed = PellixSetEAs(block->localFile, names.data(), values.data(), lengths.data(), types.data())) {
    char line[400];
    std::snprintf(line, sizeof line, "%s - LSF PELLIXSETEAS RC = %X TO %s.",
                  serverPath ? "NYLBLOCKOPENGET" : "QREBLOCKOPENGET", static_cast<unsigned>(failed), block->localFile);
    hq::logError(line);
    return 0;
  }
  // The copy is written beside the entry file and takes its place once the
  // member was read to its end; a copy cut short is dropped.
  QRECB* copy = hq::newRequest(kQreOpenPut, flags & ~kEditorHeld, nullptr, nullptr);
  if (!copy) {
    hq::logError(std::string(blockCaller(serverPath)) + ": Allocate QRECB for LSF");
    return QRERC_MEMORY_STORAGE;
  }
  request->localCopy = copy;
  block->localCopy = 1;
  return hq::openLocalFile((std::string(block->localFile) + ".fill").c_str(), nullptr, flags & ~kLockBits, nullptr, copy);
}

}  // namespace

extern "C" int16_t QreBlockOpenGet(const char* server, const char* member, const char* options,
                                   uint32_t flags, char* info, uint16_t infoSize, char* lockInfo,
                                   void* queueEntry, void** handle) {
  if (!handle) return QRERC_PARM_MISSING;
  if (flags & kAskEditor) {
    int16_t rc = 0;
    if (editorHolds(server, member, flags, info, infoSize, handle, &rc, false) != 0) return rc;
  }
  if (!hq::isLocalServer(server))
    return hostOpenGet(server, member, options, flags, info, infoSize, lockInfo, queueEntry, handle, false);
  QRECB* block = hq::newRequest(kQreOpenMember, flags, nullptr, nullptr, blockCaller(false));
  *handle = block;
  if (!block) return QRERC_MEMORY_STORAGE;
  if (info && infoSize)
    if (int16_t rc = hq::getLocalFileInfo(member, flags, info, infoSize)) return rc;
  return hq::openLocalInput(member, options, flags, lockInfo, block);
}

extern "C" int16_t QreOpenGet(const char* server, const char* member, const char* options,
                              uint32_t flags, char* info, uint16_t infoSize, char* lockInfo,
                              void** handle) {
  return QreBlockOpenGet(server, member, options, flags, info, infoSize, lockInfo, nullptr, handle);
}

extern "C" int16_t NylBlockOpenGet(const char* server, const char* member, const char* options,
                                   uint32_t flags, char* info, uint16_t infoSize, char* lockInfo,
                                   void* queueEntry, void** handle) {
  if (!hq::isLocalServer(server) && IsNylServer(server)) {
    if (flags & kAskEditor) {
      int16_t rc = 0;
      if (editorHolds(server, member, flags, info, infoSize, handle, &rc, true) != 0) return rc;
    }
    return hostOpenGet(server, member, options, flags, info, infoSize, lockInfo, queueEntry, handle, true);
  }
  return QreBlockOpenGet(server, member, options, flags, info, infoSize, lockInfo, queueEntry, handle);
}

extern "C" int16_t NylOpenGet(const char* server, const char* member, const char* options,
                              uint32_t flags, char* info, uint16_t infoSize, char* lockInfo,
                              void** handle) {
  return NylBlockOpenGet(server, member, options, flags, info, infoSize, lockInfo, nullptr, handle);
}

extern "C" QuilletCONTEXT* NylEditorDocument(void* handle, tele*** current) {
  hq::Request* request = hq::findRequest(handle);
  if (!request || request->cb.opcode != kQreOpenEditor || !request->editContext) return nullptr;
  if (current) *current = &request->editElement;
  return request->editContext.get();
}

extern "C" int16_t QreBlockOpenPut(const char* server, const char* member, const char* options,
                                   uint32_t flags, const char* expectedStamp, void* queueEntry,
                                   void** handle) {
  if (!handle) return QRERC_PARM_MISSING;
  *handle = nullptr;
  if (expectedStamp && static_cast<unsigned char>(expectedStamp[0]) > kStampLengthLimit)
    return QRERC_LOCK_INFO;
  if (!hq::isLocalServer(server))
    return hq::openAndPutRequest(server, flags, member, hq::OpenAndPut{options, expectedStamp, queueEntry}, handle);
  QRECB* block = hq::newRequest(kQreOpenPut, flags, nullptr, nullptr, "QreOpenPut");
  *handle = block;
  if (!block) return QRERC_MEMORY_STORAGE;
  return hq::openLocalFile(member, options, flags, expectedStamp, block);
}
