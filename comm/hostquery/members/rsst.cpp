// The sort sequence table request (both paths), answered from the local file
// cache when the caller allows it.
#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"
#include "platform/win/filedata.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kWorkSize = 12288;
constexpr uint16_t kSortSequence = 10;
constexpr uint16_t kSentFields = 38;  // table, library, language, format
constexpr uint16_t kCacheRecord = 320;
constexpr std::size_t kTranslatedData = 47;
constexpr uint8_t kSortTableCacheKind = 8;

struct Texts {
  const char* allocate;
  hq::CachedRecordTexts cache;
};
// The cache's write texts are the channel path's on both paths.
constexpr const char* kVersionTag = "QRERSST -";
constexpr const char* kOpenWrite = "QRERSST: LSF FOPEN (WRITE) FAIL FOR %s.";
constexpr const char* kWriteRecord = "QRERSST: LSF FWRITE ERROR, (RecData) RECORD TO %s.";
constexpr const char* kWriteData = "QRERSST: LSF FWRITE ERROR, (RecData) DATA TO %s.";
const Texts kChannelTexts{"QreRSST: Allocate data buffer",
                          {"QRERSST: LSF FOPEN (READ) FAIL FOR %s.", "QRERSST: LSF FREAD, BAD RECORD FROM %s.",
                           "QRERSST: LSF FREAD, BAD DATA FROM %s.", "QRERSST: LSF FREAD, BAD DATA SIZE FROM %s.",
                           kVersionTag, kOpenWrite, kWriteRecord, kWriteData}};
const Texts kServerTexts{"NYLRSST: Allocate data buffer",
                         {"NYLRSST: LSF FOPEN (READ) FAIL FOR %s.", "NYLRSST: LSF FREAD, BAD RECORD FROM %s.",
                          "NYLRSST: LSF FREAD, BAD DATA FROM %s.", "NYLRSST: LSF FREAD, BAD DATA SIZE FROM %s.",
                          kVersionTag, kOpenWrite, kWriteRecord, kWriteData}};

// The answer of code 0 into the receiver: four numbers, then the data.
int16_t takeAnswer(const unsigned char* body, std::size_t bodySize, unsigned char* receiver, uint32_t space,
                   const ServerXcb* connection, bool serverPath) {
  for (int i = 0; i < 4; ++i) {
    if (space < 4) return QRERC_BUFFER_SMALL;
    const uint32_t v = getU4BigEndian(body + 4 * i);
    std::memcpy(receiver + 4 * i, &v, 4);
    space -= 4;
  }
  if (space == 0) return QRERC_BUFFER_SMALL;
  int16_t rc = 0;
  // The data never reaches past the reply buffer, whatever its length says.
  std::size_t n = std::min<std::size_t>(getU2BigEndian(body + 16), bodySize - 18);
  if (n > space) {
    n = space;
    rc = QRERC_BUFFER_SMALL;
  }
  std::memcpy(receiver + 16, body + 18, n);
  const auto translated = static_cast<uint16_t>(std::min(n, kTranslatedData));
  if (serverPath)
    NylXlateFromHost(reinterpret_cast<char*>(receiver + 16), translated, connection);
  else
    QreXlateFromHost(reinterpret_cast<char*>(receiver + 16), translated, connection);
  return rc;
}

int16_t sortSequence(const char* server, uint32_t flags, RSSTPARM* record, bool serverPath) {
  const Texts& texts = serverPath ? kServerTexts : kChannelTexts;
  if (!record || !record->receiver) return QRERC_PARM_MISSING;
  std::vector<unsigned char> buffer;
  try {
    buffer.resize(kWorkSize);
  } catch (const std::bad_alloc&) {
    hq::logError(texts.allocate);
    return QRERC_MEMORY_STORAGE;
  }
  auto* receiver = static_cast<unsigned char*>(record->receiver);

  // The cache key: the record as the host knows it, with a 4-byte receiver
  // field before the length.
  unsigned char key[52] = {};
  std::memcpy(key + 4, &record->receiverLength, 4);
  std::memcpy(key + 8, &record->ccsid, 4);
  std::memcpy(key + 12, record->table, kSentFields);
  const hq::CacheStep cached = hq::cacheStep(server, kSortTableCacheKind, flags, nullptr, key, sizeof key);
  if (cached.served)
    return !cached.found ? cached.code
                                : hq::readCachedRecord(cached.entry, receiver, kCacheRecord, texts.cache);

  hq::OneShotRequest call(server, "NYLRSST", 1, serverPath);
  if (int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);
  unsigned char* p = buffer.data();
  p += QrePutU2Pair(p, hqwire::kGroupDatabase, kSortSequence);
  putU4BigEndian(record->ccsid, p);
  putU2BigEndian(kSentFields, p + 4);
  p += 6;
  std::memcpy(p, record->table, kSentFields);
  if (serverPath)
    NylXlateToHost(reinterpret_cast<char*>(p), kSentFields, connection);
  else
    QreXlateToHost(reinterpret_cast<char*>(p), kSentFields, connection);
  p += kSentFields;
  if (int16_t rc = hq::sendMessage(*call, buffer.data(), int(p - buffer.data()), true)) return rc;
  int16_t rc = hq::readReply(*call, buffer.data(), kWorkSize);
  const unsigned char* body = buffer.data() + hqwire::kReplyBody;
  const std::size_t bodySize = kWorkSize - hqwire::kReplyBody;
  const uint32_t space = record->receiverLength & 0xFFFF;
  if (rc == 0) {
    rc = takeAnswer(body, bodySize, receiver, space, connection, serverPath);
  } else if (rc == QRERC_RSST_ERR && space > 0) {
    // The host's message, cut so that it and its terminator fit.
    unsigned char* reply = buffer.data() + hqwire::kReplyBody;
    const uint16_t length = std::min<uint32_t>({getU2BigEndian(reply), space - 1, uint32_t(bodySize - 2)});
    putU2BigEndian(length, reply);
    QreGetHostText(reply, reinterpret_cast<char*>(receiver), connection);
  }
  if (rc == 0 && cached.fill) rc = hq::writeCachedRecord(cached.entry, receiver, kCacheRecord, texts.cache);
  return rc;
}

}  // namespace

extern "C" int16_t QreRSST(const char* server, uint32_t flags, RSSTPARM* record) {
  try {
    return sortSequence(server, flags, record, false);
  } catch (...) {
    return QRERC_PROG_ERR;
  }
}

extern "C" int16_t NYLRSST(const char* server, uint32_t flags, RSSTPARM* record) {
  if (!IsNylServer(server)) return QreRSST(server, flags, record);
  try {
    return sortSequence(server, flags, record, true);
  } catch (...) {
    return QRERC_PROG_ERR;
  }
}
