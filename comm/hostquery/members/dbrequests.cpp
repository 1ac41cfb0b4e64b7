// The requests of the database group: the field query of the open, the
// CCSID check and the edit word.
#include "comm/hostquery/members/dbrequests.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"
#include "comm/hostquery/verifyhost.h"

#include "comm/linkpipe/ipcglobal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kCheckReplySize = 256;
constexpr std::size_t kEditReplySize = 1126;
constexpr std::size_t kEditRequestSize = 270;
constexpr std::size_t kEditTranslated = 259;  // EDIN from its function character on
using hq::kCacheOption;

// Translates `size` bytes in place from the host code page.
void fixedFromHost(unsigned char* field, std::size_t size, const ServerXcb* connection) {
  const std::string text = fromHostText(std::string_view(reinterpret_cast<char*>(field), size), connection);
  std::memcpy(field, text.data(), std::min(size, text.size()));
}

// A NUL-terminated text of at most `capacity` bytes, in place; false when
// the field has no terminator inside its room.
bool terminatedFromHost(unsigned char* field, std::size_t capacity, const ServerXcb* connection) {
  const auto* end = static_cast<unsigned char*>(std::memchr(field, 0, capacity));
  const std::size_t n = end ? std::size_t(end - field) : capacity;
  fixedFromHost(field, n, connection);
  return end != nullptr;
}

void numbersToWorkstation(unsigned char* at, int count) {
  for (int i = 0; i < count; ++i) {
    const uint16_t v = getU2BigEndian(at + 2 * i);
    std::memcpy(at + 2 * i, &v, 2);
  }
}

}  // namespace

namespace hq {

int16_t fieldQuery(Request& request, const QueryRequest& query, unsigned char* data,
                   std::size_t capacity) {
  if (!query.key || !query.result) return QRERC_PARM_MISSING;
  const ServerXcb* connection = connectionOf(&request.cb);
  unsigned char* p = data;
  p += QrePutU2Pair(p, hqwire::kGroupDatabase, hqwire::kFieldQuery);
  const std::string key =
      toHostText(std::string_view(query.key, kFieldKeySize - 1), connection);
  std::memcpy(p, key.data(), std::min(key.size(), kFieldKeySize - 1));
  p[kFieldKeySize - 1] = static_cast<unsigned char>(query.key[kFieldKeyOption]);
  p += kFieldKeySize;
  // The key was translated with the connection's code pages: a daemon that
  // dropped the connection meanwhile answers with its status.
  if (request.daemon)
    if (const int16_t lost = daemonConnectionLost(request.cb.serverName)) return lost;
  if (int16_t rc = sendMessage(request, data, int(p - data), true)) return rc;
  int16_t rc = readReply(request, data, static_cast<uint16_t>(capacity));
  if (rc != 0) return rc;

  auto* result = static_cast<unsigned char*>(query.result);
  std::memcpy(result, data + hqwire::kReplyBody, kFieldResultSize);
  namespace f = fieldresult;
  numbersToWorkstation(result + f::kLength, 3);
  numbersToWorkstation(result + f::kNumbers, 8);
  fixedFromHost(result + f::kAttributes, f::kAttributesSize, connection);
  fixedFromHost(result + f::kHeadings, f::kHeadingsSize, connection);
  bool translated = true;
  for (const auto& [at, room] : {std::pair{f::kLibrary, 21}, {f::kFile, 21}, {f::kRecord, 21},
                                 {f::kText, 51}})
    translated = terminatedFromHost(result + at, std::size_t(room), connection) && translated;
  return translated ? int16_t{0} : int16_t{QRERC_SOFT_XLATE_ERR};
}

}  // namespace hq

namespace {

int16_t checkCcsid(const char* server, uint16_t ccsid, uint32_t flags, bool serverPath) {
  // Only the cache option turns the pseudo-server away here; without it the
  // connection's own answer for the name is the result.
  if (hq::isLocalServer(server) && (flags & kCacheOption)) return QRERC_NOT_SUPPORTED;
  hq::OneShotRequest call(server, "VCHCKCCSID", flags, serverPath);
  if (int16_t rc = call.prepared()) return rc;
  std::vector<unsigned char> buffer(kCheckReplySize);
  unsigned char* p = buffer.data();
  p += QrePutU2Pair(p, hqwire::kGroupDatabase, hqwire::kCheckCcsid);
  putU2BigEndian(ccsid, p);
  p += 2;
  if (int16_t rc = hq::sendMessage(*call, buffer.data(), int(p - buffer.data()), true)) return rc;
  return hq::readReply(*call, buffer.data(), kCheckReplySize);
}

constexpr uint8_t kObjectCheckCacheKind = 5, kEditWordCacheKind = 6;

const hq::CachedRecordTexts kEditWordCache{
    "QREEDITWORD: LSF FOPEN (READ) FAIL FOR %s.",   "QREEDITWORD: LSF FREAD, BAD RECORD FROM %s.",
    "QREEDITWORD: LSF FREAD, BAD DATA FROM %s.",    "QREEDITWORD: LSF FREAD, BAD DATA SIZE FROM %s.",
    "QREEDITWORD -",                                "QREEDITWORD: LSF FOPEN (WRITE) FAIL FOR %s.",
    "QREEDITWORD: LSF FWRITE, (EDOUT) RECORD TO %s.", "QREEDITWORD: LSF FWRITE, (EDOUT) DATA TO %s."};
// The object check reads with its path's name and fills with the channel
// path's on both.
const hq::CachedRecordTexts kObjectCheckCache[2] = {
    {"QRECHECKOBJECT: LSF FOPEN (READ) FAIL FOR %s.", "QRECHECKOBJECT: LSF FREAD, BAD RECORD FROM %s.",
     "QRECHECKOBJECT: LSF FREAD, BAD DATA FROM %s.", "QRECHECKOBJECT: LSF FREAD, BAD DATA SIZE FROM %s.",
     "QRECHECKOBJECT -", "QRECHECKOBJECT: LSF FOPEN (WRITE) FAIL FOR %s.",
     "QRECHECKOBJECT: LSF FWRITE ERROR, (CHKOUT) RECORD TO %s.", "QRECHECKOBJECT: LSF FWRITE ERROR, (CHKOUT) DATA TO %s."},
    {"NYLCHECKOBJECT: LSF FOPEN (READ) FAIL FOR %s.", "NYLCHECKOBJECT: LSF FREAD, BAD RECORD FROM %s.",
     "NYLCHECKOBJECT: LSF FREAD, BAD DATA FROM %s.", "NYLCHECKOBJECT: LSF FREAD, BAD DATA SIZE FROM %s.",
     "QRECHECKOBJECT -", "QRECHECKOBJECT: LSF FOPEN (WRITE) FAIL FOR %s.",
     "QRECHECKOBJECT: LSF FWRITE ERROR, (CHKOUT) RECORD TO %s.", "QRECHECKOBJECT: LSF FWRITE ERROR, (CHKOUT) DATA TO %s."}};

int16_t editWord(const char* server, EDIN* in, EDOUT* out, uint32_t options, bool serverPath) {
  if (!in || !out) return QRERC_PARM_MISSING;
  if (hq::isLocalServer(server)) return QRERC_NOT_SUPPORTED;
  const std::size_t answerSize = in->function == '3' ? kEditLongAnswer : kEditShortAnswer;
  const hq::CacheStep cached = hq::cacheStep(server, kEditWordCacheKind, options, nullptr, in);
  if (cached.served)
    return !cached.found ? cached.code : hq::readCachedRecord(cached.entry, out, answerSize, kEditWordCache);
  hq::OneShotRequest call(server, "NYLEDITWRD", options, serverPath, hq::kFileRequestLogName);
  if (int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);
  std::vector<unsigned char> buffer(kEditReplySize);
  unsigned char* p = buffer.data();
  p += QrePutU2Pair(p, hqwire::kGroupDatabase, hqwire::kEditWord);
  putU2BigEndian(in->value, p);
  putU2BigEndian(static_cast<uint16_t>(in->first), p + 2);
  putU2BigEndian(static_cast<uint16_t>(in->second), p + 4);
  const std::string text =
      toHostText(std::string_view(&in->function, kEditTranslated), connection);
  std::memcpy(p + 6, text.data(), std::min(text.size(), kEditTranslated));
  p += sizeof(EDIN);
  static_assert(sizeof(EDIN) + 4 == kEditRequestSize);
  if (int16_t rc = hq::sendMessage(*call, buffer.data(), int(p - buffer.data()), true)) return rc;
  const int16_t rc = hq::readReply(*call, buffer.data(), kEditReplySize);
  if (rc != 0) return rc;
  const bool descriptions = in->function == '3';
  const std::size_t size = descriptions ? kEditLongAnswer : kEditShortAnswer;
  unsigned char* answer = buffer.data() + hqwire::kReplyBody;
  const int16_t first = static_cast<int16_t>(getU2BigEndian(answer));
  std::size_t textSize = 0;
  if (descriptions)
    textSize = first > 0 ? std::size_t(first) * kEditDescriptionSize + kEditAnswerHead : kEditAnswerHead;
  else
    textSize = first > 0 ? std::size_t(first) : 0;
  textSize = std::min(textSize, size - 2);
  fixedFromHost(answer + 2, textSize, connection);
  std::memcpy(out, answer, size);
  out->length = first;
  return cached.fill ? hq::writeCachedRecord(cached.entry, out, size, kEditWordCache) : int16_t{0};
}

}  // namespace

extern "C" int16_t QreCheckCCSID(const char* server, uint16_t ccsid, uint32_t flags) {
  return checkCcsid(server, ccsid, flags, false);
}

extern "C" int16_t NylCheckCCSID(const char* server, uint16_t ccsid, uint32_t flags) {
  if (!IsNylServer(server)) return QreCheckCCSID(server, ccsid, flags);
  return checkCcsid(server, ccsid, flags, true);
}

extern "C" int16_t QreEditWord(const char* server, EDIN* in, EDOUT* out, uint32_t options) {
  return editWord(server, in, out, options, false);
}

extern "C" int16_t NylEditWord(const char* server, EDIN* in, EDOUT* out, uint32_t options) {
  if (!IsNylServer(server)) return QreEditWord(server, in, out, options);
  return editWord(server, in, out, options, true);
}

namespace {

constexpr std::size_t kObjectReplySize = 256;
constexpr std::size_t kOlderAnswerNames = 44;

// The member part of "LIB/FILE(MEMBER)": a double quote switches quoting;
// outside quotes a "/" ends the library part, parentheses before it are an
// error, after it each "(" starts the member part anew and the first ")"
// ends it. False when the name has no usable member part, or when its first
// 10 characters are neither "*" nor a member name the server's naming rules
// accept (quoted names included).
bool memberPartValid(const char* server, const char* name) {
  bool quoted = false, afterSlash = false, inMember = false, closed = false;
  std::string member;
  for (const char* c = name; *c && !closed; ++c) {
    if (*c == '"') {
      quoted = !quoted;
      if (inMember) member += *c;
      continue;
    }
    if (quoted) {
      if (inMember) member += *c;
      continue;
    }
    if (!afterSlash) {
      if (*c == '(' || *c == ')') return false;
      if (*c == '/') afterSlash = true;
      continue;
    }
    if (*c == '(') {
      inMember = true;
      member.clear();
    } else if (*c == ')') {
      if (!inMember) return false;
      closed = true;
    } else if (inMember) {
      member += *c;
    }
  }
  if (!closed || member.empty()) return false;
  member.resize(std::min<std::size_t>(member.size(), 10));
  if (member == "*") return true;
  constexpr int kMemberName = 2;
  short detail = 0;
  return VfyCdxName(server ? server : "", member.c_str(), kMemberName, &detail) == 0;
}

uint16_t swapped16(const unsigned char* p) { return getU2BigEndian(p); }

int16_t checkObject(const char* server, const char* objectName, CHKIN* in, CHKOUT* out, uint32_t options,
                    bool serverPath) {
  if (!objectName || !in || !out) return QRERC_PARM_MISSING;
  if ((in->flags & 3) == 3 && !memberPartValid(server, objectName)) return QRERC_MBR_NF;
  std::memset(out, 0, sizeof *out);
  if (hq::isLocalServer(server)) return QRERC_NOT_SUPPORTED;
  // The library list of the job and every library of it: the host reads
  // "*ALLLIBL" for a member check through the library list.
  std::string name = objectName;
  if (name.rfind("*LIBL/", 0) == 0) name = "*ALLLIBL" + name.substr(5);
  const hq::CachedRecordTexts& texts = kObjectCheckCache[serverPath ? 1 : 0];
  const hq::CacheStep cached = hq::cacheStep(server, kObjectCheckCacheKind, options, objectName, in);
  if (cached.served) {
    if (!cached.found) return cached.code;
    const int16_t rc = hq::readCachedRecord(cached.entry, out, sizeof *out, texts);
    return rc == QRERC_EOF ? int16_t{QRERC_OBJ_NF} : rc;  // an empty entry: the object was not found
  }

  hq::OneShotRequest call(server, "NYLCHKOBJ", options, serverPath, hq::kFileRequestLogName);
  if (int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);
  std::vector<unsigned char> request(16 + 3 * name.size()), reply(kObjectReplySize);
  unsigned char* p = request.data();
  p += QrePutU2Pair(p, hqwire::kGroupDatabase, hqwire::kCheckObject);
  p += QrePutHostText(name.c_str(), p, 0, connection);
  for (uint16_t v : {in->first, in->second, in->flags, in->fourth}) {
    putU2BigEndian(v, p);
    p += 2;
  }
  if (int16_t rc = hq::sendMessage(*call, request.data(), int(p - request.data()), true)) return rc;
  const int16_t rc = hq::readReply(*call, reply.data(), kObjectReplySize);
  if (serverPath && (rc == QRERC_CANCEL || rc == QRERC_PROG_ERR)) return rc;
  const unsigned char* answer = reply.data() + hqwire::kReplyBody;
  out->bits = getU4BigEndian(answer);
  const ActiveServerRecord* r = hq::activeServer(server);
  const bool older = !serverPath && r && std::strstr(r->type, "400") && r->xcb.bytes[xcb::kLevelCode] < 3;
  if (older) {
    // An older host answers the value, the four names and the two numbers.
    const std::string names =
        fromHostText(std::string_view(reinterpret_cast<const char*>(answer + 4), kOlderAnswerNames), connection);
    std::memcpy(out->names, names.data(), std::min(names.size(), kOlderAnswerNames));
    out->first = swapped16(answer + 4 + kOlderAnswerNames);
    out->second = swapped16(answer + 6 + kOlderAnswerNames);
    return rc == 0 && cached.fill ? hq::writeCachedRecord(cached.entry, out, sizeof *out, texts) : rc;
  }
  for (int i = 0; i < 4; ++i) {
    const std::string field =
        fromHostText(std::string_view(reinterpret_cast<const char*>(answer + 4 + 11 * i), 11), connection);
    std::memcpy(out->names[i], field.data(), std::min<std::size_t>(field.size(), 11));
  }
  const std::string text =
      fromHostText(std::string_view(reinterpret_cast<const char*>(answer + 48), sizeof out->text), connection);
  std::memcpy(out->text, text.data(), std::min(text.size(), sizeof out->text));
  out->first = swapped16(answer + 180);
  out->second = swapped16(answer + 182);
  return rc == 0 && cached.fill ? hq::writeCachedRecord(cached.entry, out, sizeof *out, texts) : rc;
}

}  // namespace

extern "C" int16_t QreCheckObject(const char* server, const char* objectName, CHKIN* in, CHKOUT* out,
                                  uint32_t options) {
  return checkObject(server, objectName, in, out, options, false);
}

extern "C" int16_t NylCheckObject(const char* server, const char* objectName, CHKIN* in, CHKOUT* out,
                                  uint32_t options) {
  if (!hq::isLocalServer(server) && !IsNylServer(server))
    return QreCheckObject(server, objectName, in, out, options);
  return checkObject(server, objectName, in, out, options, true);
}
