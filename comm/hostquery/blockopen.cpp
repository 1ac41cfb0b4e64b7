// Open-and-get and open-and-put: a member (or a local file) opened for its
// records, or for new ones.
#include "comm/hostquery/local.h"
#include "comm/hostquery/request.h"

#include <cstring>

namespace {
constexpr unsigned char kStampLengthLimit = 14;
}

extern "C" int16_t QreOpenGet(const char* server, const char* member, const char* /*options*/,
                              uint32_t flags, char* info, uint16_t infoSize, char* lockInfo,
                              void** handle) {
  if (!handle) return QRERC_PARM_MISSING;
  if (!hq::isLocalServer(server)) {
    if (info && infoSize) std::memset(info, 0, infoSize);
    return QreOpen(server, kQreOpenMember, flags, member, handle);
  }
  QRECB* block = hq::newRequest(kQreOpenMember, flags, nullptr, nullptr);
  *handle = block;
  if (info && infoSize)
    if (int16_t rc = hq::getLocalFileInfo(member, flags, info, infoSize)) return rc;
  return hq::openLocalInput(member, flags, lockInfo, block);
}

extern "C" int16_t NylOpenGet(const char* server, const char* member, const char* options,
                              uint32_t flags, char* info, uint16_t infoSize, char* lockInfo,
                              void** handle) {
  if (!hq::isLocalServer(server) && IsNylServer(server)) {
    if (info && infoSize) std::memset(info, 0, infoSize);
    return NylOpen(server, kQreOpenMember, flags, member, handle);
  }
  return QreOpenGet(server, member, options, flags, info, infoSize, lockInfo, handle);
}

extern "C" int16_t QreBlockOpenPut(const char* server, const char* member, const char* /*options*/,
                                   uint32_t flags, const char* expectedStamp, void* /*queueEntry*/,
                                   void** handle) {
  if (!handle) return QRERC_PARM_MISSING;
  *handle = nullptr;
  if (expectedStamp && static_cast<unsigned char>(expectedStamp[0]) > kStampLengthLimit)
    return QRERC_LOCK_INFO;
  if (!hq::isLocalServer(server)) return QreOpen(server, kQreOpenPut, flags, member, handle);
  QRECB* block = hq::newRequest(kQreOpenPut, flags, nullptr, nullptr);
  *handle = block;
  return hq::openLocalFile(member, flags, expectedStamp, block);
}
