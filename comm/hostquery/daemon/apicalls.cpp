// Published host APIs called as remote programs of a server's remote
// location: numbers travel big-endian, texts in the host's code page.
#include "comm/hostquery/daemon/daemonlink.h"
#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/request.h"

#include "comm/hostquery/request/requestitems.h"
#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "comm/recordlink/recordlink.h"

#include "comm/hostquery/hostapi.h"
#include "platform/win/filedata.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace daemonlink;

namespace {

constexpr uint16_t kPassedAndReturned = 3;
constexpr uint16_t kReturned = 2;

// The parameter descriptor: total length, count, then offset, length and
// usage of each parameter (workstation order).
struct Descriptor {
  std::vector<uint16_t> words{0, 0};
  void add(uint16_t offset, uint16_t length, uint16_t usage) {
    words.insert(words.end(), {offset, length, usage});
    words[0] = static_cast<uint16_t>(offset + length);
  }
};

int runProgram(const char* program, const std::string& location, Descriptor& descriptor, unsigned char* area) {
  unsigned char messages[512] = {};
  const uint16_t status[3] = {140, 0, 0};
  std::memcpy(messages, status, sizeof status);
  return HVNC_Run_Server_Pgm(program, location.c_str(), descriptor.words.data(), area, messages);
}

}  // namespace

namespace daemonlink {

void errorCodeToHost(const void* errorCode, unsigned char* hostForm) {
  std::memcpy(hostForm, errorCode, kErrorCodeSize);
  putBig32(hostForm, word(static_cast<const unsigned char*>(errorCode), 0));
}

void errorCodeFromHost(unsigned char* hostForm, void* errorCode, uint16_t ccsid) {
  const uint32_t available = getBig32(hostForm + 4);
  if (available == 0) return;
  auto* out = static_cast<unsigned char*>(errorCode);
  setWord(hostForm, 0, word(out, 0));
  setWord(hostForm, 4, available);
  HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(hostForm + 8), 7, ccsid);
  HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(hostForm + 16), 100, ccsid);
  std::memcpy(out, hostForm, kErrorCodeSize);
}

}  // namespace daemonlink

extern "C" int16_t QUSRUSAT(const char* server, void* receiver, uint32_t receiverLength, const char* format,
                            const char* qualifiedName, void* errorCode) {
  ActiveServerRecord* record = hq::activeServer(server);
  if (!record) return QRERC_PROG_ERR;
  if (NylConnectXCB(server) != 0) return QRERC_CANCEL;
  const auto ccsid = static_cast<uint16_t>(xcbWord(record->xcb, xcb::kHostCcsid));
  const std::string location = xcbText(record->xcb, xcb::kPartnerName);

  unsigned char area[172] = {};
  putBig32(area + 4, kReceiverSize);
  putBig32(area + 24, receiverLength);
  uint16_t given = 2;
  if (format) {
    ++given;
    std::memcpy(area + 28, format, strnlen(format, 8));
    HVNR_Convert_BPString_To_Ccsid(reinterpret_cast<char*>(area + 28), 8, ccsid);
  }
  if (qualifiedName) {
    ++given;
    std::memcpy(area + 36, qualifiedName, strnlen(qualifiedName, 20));
    HVNR_Convert_BPString_To_Ccsid(reinterpret_cast<char*>(area + 36), 20, ccsid);
  }
  if (errorCode) {
    ++given;
    errorCodeToHost(errorCode, area + 56);
  }
  Descriptor descriptor;
  descriptor.add(0, kReceiverSize, kReturned);
  descriptor.add(24, 4, kPassedAndReturned);
  descriptor.add(28, 8, kPassedAndReturned);
  descriptor.add(36, 20, kPassedAndReturned);
  descriptor.add(56, kErrorCodeSize, kPassedAndReturned);
  descriptor.words[1] = given;
  const int rc = runProgram("*LIBL/QUSRUSAT", location, descriptor, area);
  if (rc == 0 && errorCode) errorCodeFromHost(area + 56, errorCode, ccsid);
  if (rc == 0 && receiver) {
    unsigned char* r = area;
    for (int i = 0; i < 3; ++i) setWord(r, 4 * i, getBig32(r + 4 * i));
    HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(r + 12), 1, ccsid);
    HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(r + 13), 1, ccsid);
    HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(r + 14), 10, ccsid);
    std::memcpy(receiver, r, std::min<std::size_t>(kReceiverSize, receiverLength));
  }
  return static_cast<int16_t>(rc);
}

// ---- the CCSID APIs and the queries on them ------------------------------------------

namespace {

constexpr std::size_t kFeedbackSize = 12;
constexpr std::size_t kElementListSize = 128;
constexpr uint32_t kMaxListEntries = 16;
constexpr uint32_t kFlagUseCache = 0x10;
constexpr uint16_t kElementsGroup = 2, kElementsFunction = 7;

// The feedback (two 16-bit and two 32-bit words, big-endian on the host)
// into the caller's structure in the workstation's order.
void takeFeedback(const unsigned char* host, void* feedback) {
  const uint16_t first = getBig16(host), second = getBig16(host + 2);
  if (feedback) {
    auto* out = static_cast<unsigned char*>(feedback);
    std::memcpy(out, &first, 2);
    std::memcpy(out + 2, &second, 2);
    setWord(out, 4, getBig32(host + 4));
    setWord(out, 8, getBig32(host + 8));
  }
}

// The element count, the fourth value and the list from host form: the
// first count / 2 entries (at most 16) converted word by word.
void takeElements(const unsigned char* host, uint32_t* count, uint32_t* fourth, void* list) {
  const uint32_t n = getBig32(host);
  if (count) *count = n;
  if (fourth) *fourth = getBig32(host + 4);
  if (!list) return;
  unsigned char converted[kElementListSize];
  std::memcpy(converted, host + 8, kElementListSize);
  for (uint32_t entry = 0; entry < std::min(n / 2, kMaxListEntries); ++entry)
    for (int w = 0; w < 2; ++w) setWord(converted, 8 * entry + 4 * w, getBig32(host + 8 + 8 * entry + 4 * w));
  std::memcpy(list, converted, kElementListSize);
}

// The code of a feedback in the workstation's order.
int16_t feedbackCode(const unsigned char* feedback) {
  uint16_t words[2];
  std::memcpy(words, feedback, sizeof words);
  if (words[0] == 0 && words[1] == 0) return 0;
  return static_cast<int16_t>(QRERC_NULL_CCSIDR + 16 * words[0] + words[1]);
}

const ActiveServerRecord* activeOrLogged(const char* server, const char* who) {
  const ActiveServerRecord* record = hq::activeServer(server);
  if (!record) hq::logError(std::string(who) + ":error, server not active " + (server ? server : ""));
  return record;
}

int16_t QTQGESP(const char* server, uint32_t first, uint32_t second, uint32_t* count, uint32_t* fourth, void* list,
                void* feedback) {
  const ActiveServerRecord* record = activeOrLogged(server, "QTQGESP");
  if (!record) return QRERC_PROG_ERR;
  unsigned char area[156] = {};
  putBig32(area, first);
  putBig32(area + 4, second);
  putBig32(area + 8, count ? *count : 0);
  Descriptor descriptor;
  descriptor.add(0, 4, kPassedAndReturned);
  descriptor.add(4, 4, kPassedAndReturned);
  descriptor.add(8, 4, kPassedAndReturned);
  descriptor.add(12, 4, kReturned);
  descriptor.add(16, kElementListSize, kReturned);
  descriptor.add(144, kFeedbackSize, kReturned);
  descriptor.words[1] = 6;
  const std::string location = xcbText(record->xcb, xcb::kPartnerName);
  SetServer(location.c_str());
  if (const int rc = runProgram("*LIBL/QTQGESP", location, descriptor, area)) return static_cast<int16_t>(rc);
  takeFeedback(area + 144, feedback);
  unsigned char elements[8 + kElementListSize];
  std::memcpy(elements, area + 8, 8);
  std::memcpy(elements + 8, area + 16, kElementListSize);
  takeElements(elements, count, fourth, list);
  return 0;
}

}  // namespace

extern "C" int16_t QTQGRDC(const char* server, uint32_t first, uint32_t second, uint32_t third, uint32_t* ccsid,
                           void* feedback) {
  const ActiveServerRecord* record = activeOrLogged(server, "QTQGRDC");
  if (!record) return QRERC_PROG_ERR;
  unsigned char area[28] = {};
  putBig32(area, first);
  putBig32(area + 4, second);
  putBig32(area + 8, third);
  Descriptor descriptor;
  descriptor.add(0, 4, kPassedAndReturned);
  descriptor.add(4, 4, kPassedAndReturned);
  descriptor.add(8, 4, kPassedAndReturned);
  descriptor.add(12, 4, kReturned);
  descriptor.add(16, kFeedbackSize, kReturned);
  descriptor.words[1] = 5;
  const std::string location = xcbText(record->xcb, xcb::kPartnerName);
  SetServer(location.c_str());
  if (const int rc = runProgram("*LIBL/QTQGRDC", location, descriptor, area)) return static_cast<int16_t>(rc);
  takeFeedback(area + 16, feedback);
  if (ccsid) *ccsid = getBig32(area + 12);
  return 0;
}

// ---- the local cache of the two queries -----------------------------------------------

namespace {

constexpr uint32_t kFlagRefresh = 0x80;
constexpr uint8_t kCacheRelatedDefault = 9, kCacheElements = 10;
constexpr std::size_t kRelatedRecordSize = 4 + kFeedbackSize;
constexpr std::size_t kElementsRecordSize = 8 + kElementListSize + kFeedbackSize;
using hq::kCacheBadRecord;
using hq::kCacheBadData;

// The texts of one query's logged cache errors ("%s": the entry file).
struct CacheTexts {
  const char* openRead;
  const char* badRecord;
  const char* badData;
  const char* badSize;
  const char* openWrite;   // null: the file name alone
  const char* notWritten;
  const char* dataNotWritten;
};
constexpr CacheTexts kRelatedTexts = {
    "NylGetRelatedDefaultCCSID: LSF FOPEN (READ) FAIL FOR %s.",
    "NylGetRelatedDefaultCCSID: LSF FREAD, BAD RECORD FROM %s.",
    "NylGetRelatedDefaultCCSID: LSF FREAD, BAD DATA FROM %s.",
    "NylGetRelatedDefaultCCSID: LSF FREAD, BAD DATA SIZE FROM %s.",
    "NylGetRelatedDefaultCCSID: LSF FOPEN (WRITE) FAIL FOR %s.",
    "NylGetRelatedDefaultCCSID: LSF FWRITE ERROR, (CHKOUT) RECORD TO %s.",
    "NylGetRelatedDefaultCCSID: LSF FWRITE ERROR, (CHKOUT) DATA TO %s.",
};
constexpr CacheTexts kElementsTexts = {
    "NylGetESCSEPElements: LSF FOPEN (READ) FAIL FOR %s.",
    "NylGetESCSEPElements: LSF FREAD, BAD RECORD FROM %s.",
    "NylGetESCSEPElements: LSF FREAD, BAD DATA FROM %s.",
    "NylGetESCSEPElements: LSF FREAD, BAD DATA SIZE FROM %s.",
    nullptr, nullptr, nullptr,
};

void logCacheError(const char* text, const std::string& file) {
  if (!text) {
    hq::logError(file);
    return;
  }
  std::string line = text;
  line.replace(line.find("%s"), 2, file);
  hq::logError(line);
}

// What the cache says of a query: whether the host is asked, and the code
// the query ends with when it is not.
struct CacheLookup {
  bool used = false;     // flag 0x10 and a usable entry
  bool refresh = false;  // ask the host and write the entry
  int16_t code = 0;      // the cache code (709: just created)
  std::string file;
};

// Looks the entry up; a lookup that fails with a code ends the query
// (`stop`), unless the host is to be asked anyway.
CacheLookup lookUp(const char* server, uint8_t kind, uint32_t flags, const uint32_t key[3], bool& stop) {
  CacheLookup lookup;
  stop = false;
  if (!(flags & kFlagUseCache)) return lookup;
  char path[1024] = {};
  uint16_t code = 0;
  const bool usable = QreCacheExist(server, kind, flags, nullptr, key, 0, path, sizeof path, &code) != 0;
  const bool named = server && *server;
  if (!usable) {
    lookup.code = static_cast<int16_t>(code);
    stop = code != 0 && !((flags & kFlagRefresh) && named);
    return lookup;
  }
  lookup.used = true;
  lookup.file = path;
  lookup.code = static_cast<int16_t>(code);
  lookup.refresh = ((flags & kFlagRefresh) || code == QRERC_CACHE_NF_CREATED) && named;
  return lookup;
}

// Reads the entry's one record of `size` bytes; 0, 291 for an empty entry,
// or 707 (logged) for anything else.
int16_t readEntry(const CacheLookup& lookup, unsigned char* record, std::size_t size, const CacheTexts& texts) {
  std::FILE* file = std::fopen(lookup.file.c_str(), "rb");
  if (!file) {
    logCacheError(texts.openRead, lookup.file);
    return QRERC_CACHE_IOERROR;
  }
  unsigned char buffer[512] = {};
  uint16_t length = sizeof buffer;
  const int rc = cacheRecordIO(file, 0, buffer, &length);
  std::fclose(file);
  const char* problem = nullptr;
  if (rc == QRERC_EOF) return QRERC_OBJ_NF;
  if (rc == kCacheBadRecord) problem = texts.badRecord;
  else if (rc == kCacheBadData) problem = texts.badData;
  else if (rc != 0 || length != size) problem = texts.badSize;
  if (problem) {
    logCacheError(problem, lookup.file);
    return QRERC_CACHE_IOERROR;
  }
  std::memcpy(record, buffer, size);
  return 0;
}

// Writes the entry's record and saves the cache's control file; the code
// the query ends with (`code` unless the write failed).
int16_t writeEntry(const CacheLookup& lookup, const unsigned char* record, std::size_t size, const CacheTexts& texts,
                   int16_t code) {
  markCacheVersion(lookup.file.c_str(), "NYLAPI -");  // the fill goes on without it
  // The entry is replaced whole: a failed write leaves the one before.
  plat::ReplacingFile entry(lookup.file);
  std::FILE* file = entry.stream();
  if (!file) {
    logCacheError(texts.openWrite, lookup.file);
    return QRERC_CACHE_IOERROR;
  }
  std::vector<unsigned char> copy(record, record + size);
  uint16_t length = static_cast<uint16_t>(size);
  const int rc = cacheRecordIO(file, 1, copy.data(), &length);
  if (rc == kCacheBadRecord || (rc == 0 && !entry.commit())) {
    logCacheError(texts.notWritten, lookup.file);
    return QRERC_CACHE_IOERROR;
  }
  if (rc == kCacheBadData) {
    logCacheError(texts.dataNotWritten, lookup.file);
    return QRERC_CACHE_IOERROR;
  }
  if (rc != 0) return QRERC_PROG_ERR;
  QreCacheCtlUpdate();
  return code;
}

}  // namespace

extern "C" int16_t NylGetRelatedDefaultCCSID(const char* server, uint32_t first, uint32_t second, uint32_t third,
                                             uint32_t* ccsid, uint32_t flags) {
  if (!ccsid) return QRERC_NULL_CCSIDR;
  if (IsNylServer(server) == 0) return QRERC_TOLQA_COMM_ONLY;
  const uint32_t key[3] = {first, second, third};
  bool stop = false;
  const CacheLookup lookup = lookUp(server, kCacheRelatedDefault, flags, key, stop);
  if (stop) return lookup.code;
  unsigned char record[kRelatedRecordSize] = {};
  if (lookup.used && !lookup.refresh) {
    if (const int16_t rc = readEntry(lookup, record, sizeof record, kRelatedTexts)) {
      *ccsid = 0;
      return rc;
    }
    if (const int16_t code = feedbackCode(record + 4)) return code;
    std::memcpy(ccsid, record, 4);
    return 0;
  }

  const ActiveServerRecord* record0 = hq::activeServer(server);
  if (!record0) return QRERC_PROG_ERR;
  if (const int rc = signon(server)) return static_cast<int16_t>(rc);
  const std::string location = xcbText(record0->xcb, xcb::kPartnerName);
  unsigned char* feedback = record + 4;
  if (const int16_t rc = QTQGRDC(server, first, second, third, ccsid, feedback)) {
    Signoff(location.c_str());
    return rc;
  }
  int16_t code = lookup.code;
  if (const int16_t fed = feedbackCode(feedback)) code = fed;
  if (lookup.refresh) {
    std::memcpy(record, ccsid, 4);
    code = writeEntry(lookup, record, sizeof record, kRelatedTexts, code);
  }
  Signoff(location.c_str());
  return code;
}

extern "C" int16_t NylGetESCSEPElements(const char* server, uint32_t first, uint32_t second, uint32_t* count,
                                        uint32_t* fourth, void* list, uint32_t flags) {
  if (hq::isLocalServer(server)) return QRERC_INACT;
  const uint32_t key[3] = {first, second, count ? *count : 0};
  bool stop = false;
  const CacheLookup lookup = lookUp(server, kCacheElements, flags, key, stop);
  if (stop) return lookup.code;
  // The record: element count, fourth value, the list, the feedback.
  unsigned char record[kElementsRecordSize] = {};
  unsigned char* feedback = record + 8 + kElementListSize;
  if (lookup.used && !lookup.refresh) {
    const int16_t rc = readEntry(lookup, record, sizeof record, kElementsTexts);
    if (rc != 0) {
      if (count) *count = 0;
      if (fourth) *fourth = 0;
      if (list) std::memset(list, 0, kElementListSize);
      return rc;
    }
    if (const int16_t code = feedbackCode(feedback)) return code;
    if (count) std::memcpy(count, record, 4);
    if (fourth) std::memcpy(fourth, record + 4, 4);
    if (list) std::memcpy(list, record + 8, kElementListSize);
    return 0;
  }

  const ActiveServerRecord* active = hq::activeServer(server);
  uint32_t answeredCount = count ? *count : 0, answeredFourth = 0;
  unsigned char answeredList[kElementListSize] = {};
  if (IsNylServer(server) != 0) {
    if (!active) return QRERC_PROG_ERR;
    if (const int rc = signon(server)) return static_cast<int16_t>(rc);
    if (const int16_t rc = QTQGESP(server, first, second, &answeredCount, &answeredFourth, answeredList, feedback)) {
      Signoff(xcbText(active->xcb, xcb::kPartnerName));
      return rc;
    }
  } else {
    if (!active) return QRERC_PROG_ERR;
    // The channel serves this query from the host level that the object check learnt.
    if (active->xcb.bytes[xcb::kReleaseIndex] < 7) return QRERC_NOT_SUPPORTED;
    IpcChannel* channel = nullptr;
    if (hq::connectServer(server, 0, &channel) != 0 || !channel) return QRERC_COMM_ERR;
    std::vector<unsigned char> buffer(1024, 0);
    putBig16(buffer.data(), kElementsGroup);
    putBig16(buffer.data() + 2, kElementsFunction);
    putBig32(buffer.data() + 4, first);
    putBig32(buffer.data() + 8, second);
    putBig32(buffer.data() + 12, answeredCount);
    if (const int16_t rc = hq::writeMessage(channel, buffer.data(), 16, 2)) {
      IpcClose(channel);
      return rc;
    }
    const int16_t rc = QreReadReplyRc(channel, buffer.data(), uint16_t(buffer.size()));
    IpcClose(channel);
    if (rc != 0) return rc;
    takeElements(buffer.data() + 8, &answeredCount, &answeredFourth, answeredList);
    takeFeedback(buffer.data() + 144, feedback);
  }
  if (count) *count = answeredCount;
  if (fourth) *fourth = answeredFourth;
  if (list) std::memcpy(list, answeredList, kElementListSize);
  int16_t code = lookup.code;
  if (const int16_t fed = feedbackCode(feedback)) code = fed;
  if (lookup.refresh) {
    std::memcpy(record, &answeredCount, 4);
    std::memcpy(record + 4, &answeredFourth, 4);
    std::memcpy(record + 8, answeredList, kElementListSize);
    code = writeEntry(lookup, record, sizeof record, kElementsTexts, code);
  }
  Signoff(xcbText(active->xcb, xcb::kPartnerName));
  return code;
}
