// The sort sequence table request (both paths), answered from the local file
// cache when the caller allows it.
#include "comm/hostquery/eattrs.h"
#include "comm/hostquery/request.h"
#include "comm/hostquery/requestitems.h"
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
using hq::kCacheOption;
using hq::kRefreshCache;
using hq::kCacheBadRecord;
using hq::kCacheBadData;
constexpr uint8_t kSortTableCacheKind = 8;

struct Texts {
  const char* allocate;
  const char* openRead;
  const char* badRecord;
  const char* badData;
  const char* badSize;
};
const Texts kChannelTexts{"QreRSST: Allocate data buffer", "QRERSST: LSF FOPEN (READ) FAIL FOR %s.",
                          "QRERSST: LSF FREAD, BAD RECORD FROM %s.", "QRERSST: LSF FREAD, BAD DATA FROM %s.",
                          "QRERSST: LSF FREAD, BAD DATA SIZE FROM %s."};
const Texts kServerTexts{"NYLRSST: Allocate data buffer", "NYLRSST: LSF FOPEN (READ) FAIL FOR %s.",
                         "NYLRSST: LSF FREAD, BAD RECORD FROM %s.", "NYLRSST: LSF FREAD, BAD DATA FROM %s.",
                         "NYLRSST: LSF FREAD, BAD DATA SIZE FROM %s."};

void logWithFile(const char* text, const std::string& file) {
  std::string line = text;
  line.replace(line.find("%s"), 2, file);
  hq::logError(line);
}

// The receiver from the cache entry's one record.
int16_t readEntry(const std::string& file, unsigned char* receiver, const Texts& texts) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (!stream) {
    logWithFile(texts.openRead, file);
    return QRERC_CACHE_IOERROR;
  }
  // Read aside: a bad entry leaves the receiver as it was.
  unsigned char data[kCacheRecord];
  uint16_t length = kCacheRecord;
  const int rc = cacheRecordIO(stream, 0, data, &length);
  std::fclose(stream);
  const char* problem = rc == kCacheBadRecord              ? texts.badRecord
                        : rc == kCacheBadData              ? texts.badData
                        : rc == 0 && length != kCacheRecord ? texts.badSize
                                                           : nullptr;
  if (problem) {
    logWithFile(problem, file);
    return QRERC_CACHE_IOERROR;
  }
  if (rc == 0) std::memcpy(receiver, data, kCacheRecord);
  return static_cast<int16_t>(rc);
}

// Writes the receiver's first record into the entry (through a temporary
// file, so a failed write never leaves half an entry) and saves the control
// file; the code the request ends with.
int16_t writeEntry(const std::string& file, const unsigned char* receiver) {
  markCacheVersion(file.c_str(), "QRERSST -");  // the fill goes on without it
  plat::ReplacingFile out(file);
  std::FILE* stream = out.stream();
  if (!stream) {
    logWithFile("QRERSST: LSF FOPEN (WRITE) FAIL FOR %s.", file);
    return QRERC_CACHE_IOERROR;
  }
  uint16_t length = kCacheRecord;
  int rc = cacheRecordIO(stream, 1, const_cast<unsigned char*>(receiver), &length);
  if (rc == 0 && !out.commit()) rc = kCacheBadData;
  if (rc == kCacheBadRecord) logWithFile("QRERSST: LSF FWRITE ERROR, (RecData) RECORD TO %s.", file);
  if (rc == kCacheBadData) logWithFile("QRERSST: LSF FWRITE ERROR, (RecData) DATA TO %s.", file);
  if (rc != 0) {
    out.discard();
    return rc == QRERC_PROG_ERR ? int16_t{QRERC_PROG_ERR} : int16_t{QRERC_CACHE_IOERROR};
  }
  QreCacheCtlUpdate();
  return 0;
}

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

  std::string entryFile;
  bool fill = false;
  if (flags & kCacheOption) {
    // The cache key: the record as the host knows it, with a 4-byte
    // receiver field before the length.
    unsigned char key[52] = {};
    std::memcpy(key + 4, &record->receiverLength, 4);
    std::memcpy(key + 8, &record->ccsid, 4);
    std::memcpy(key + 12, record->table, kSentFields);
    char path[323] = {};
    uint16_t code = 0;
    const int found = QreCacheExist(server, kSortTableCacheKind, flags, nullptr, key, sizeof key, path, sizeof path, &code);
    if (!found && code != 0) return static_cast<int16_t>(code);
    if (found) {
      entryFile = path;
      fill = ((flags & kRefreshCache) || code == QRERC_CACHE_NF_CREATED) && server && *server;
      if (!fill) return readEntry(entryFile, receiver, texts);
    }
  }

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
  if (rc == 0 && fill) rc = writeEntry(entryFile, receiver);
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
