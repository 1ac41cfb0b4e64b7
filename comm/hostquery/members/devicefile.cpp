// The device file information request (both paths): the lowest response
// indicator and the buffer size of a display or printer file, kept in the
// local file cache as a value when the caller allows it.
#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kDeviceFileInfo = 8;
constexpr uint16_t kDeviceReplyCapacity = 256;
constexpr uint8_t kDeviceCacheKind = 7;
constexpr std::size_t kFieldSize = 11;

std::string fieldText(const char* field) { return std::string(field, strnlen(field, kFieldSize)); }

bool allDigits(const std::string& text) {
  return !text.empty() && text.size() <= 10 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The answer kept in the cache: "<lowestRespInd> <bufferSize>" in decimal.
int16_t cachedAnswer(const std::string& value, const DFIIN& in, DFIOUT* out, const char* tag) {
  const std::size_t blank = value.find(' ');
  const std::string first = blank == std::string::npos ? value : value.substr(0, blank);
  const std::string second = blank == std::string::npos ? std::string() : value.substr(blank + 1);
  const char* bad = nullptr;
  if (blank == std::string::npos || !allDigits(first) || std::stoul(first) > 0xFFFF) bad = "lowestRespInd";
  else if (!allDigits(second) || std::stoull(second) > 0xFFFFFFFFull) bad = "bufferSize";
  if (bad) {
    hq::logError(std::string(tag) + " - LSF BAD DFIOUT." + bad + " FOR " + fieldText(in.library) + "." +
                 fieldText(in.name) + ".");
    return QRERC_CACHE_ERROR;
  }
  out->lowestRespInd = digitsToU16(first.data(), first.size());
  out->bufferSize = static_cast<uint32_t>(digitsToInt(second.data(), second.size()));
  return 0;
}

int16_t fillEntry(const std::string& entryName, const DFIOUT& out) {
  char value[32];
  const int n = std::snprintf(value, sizeof value, "%u %lu", unsigned(out.lowestRespInd),
                              static_cast<unsigned long>(out.bufferSize));
  char line[400];
  if (const int rc = QreCacheTEUpdate(kDeviceCacheKind, entryName.c_str(), value, static_cast<uint16_t>(n))) {
    std::snprintf(line, sizeof line, "QREDEVICEFILEINFO - LSF QRECACHETEUPDATE() RC = %08lX FOR %s.",
                  static_cast<unsigned long>(rc), entryName.c_str());
    hq::logError(line);
    return QRERC_CACHE_IOERROR;
  }
  if (const int rc = QreCacheCtlUpdate()) {
    std::snprintf(line, sizeof line, "QREDEVICEFILEINFO - LSF QRECACHECTLUPDATE() RC = %08lX FOR %s.",
                  static_cast<unsigned long>(rc), entryName.c_str());
    hq::logError(line);
    return QRERC_CACHE_IOERROR;
  }
  return 0;
}

int16_t deviceFileInfo(const char* server, DFIIN* in, DFIOUT* out, uint32_t options, bool serverPath) {
  if (!in || !out) return QRERC_PARM_MISSING;
  const char* tag = serverPath ? "NYLDEVICEFILEINFO" : "QREDEVICEFILEINFO";
  std::memset(out, 0, sizeof *out);

  const hq::CacheStep cached = hq::cacheStep(server, kDeviceCacheKind, options, nullptr, in);
  if (cached.served) return !cached.found ? cached.code : cachedAnswer(cached.entry.c_str(), *in, out, tag);

  hq::OneShotRequest call(server, "NYLDFINFO ", options, serverPath, hq::kFileRequestLogName);
  if (int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);
  unsigned char buffer[kDeviceReplyCapacity] = {};
  unsigned char* p = buffer;
  p += QrePutU2Pair(p, hqwire::kGroupDatabase, kDeviceFileInfo);
  // The names go in the host code page; the caller's record stays as it was.
  std::memcpy(p, in, sizeof *in);
  char* names = reinterpret_cast<char*>(p);
  if (serverPath) {
    NylXlateToHost(names, kFieldSize, connection);
    NylXlateToHost(names + kFieldSize, kFieldSize, connection);
  } else {
    QreXlateToHost(names, sizeof *in, connection);
  }
  p += sizeof *in;
  if (int16_t rc = hq::sendMessage(*call, buffer, int(p - buffer), true)) return rc;
  int16_t rc = hq::readReply(*call, buffer, kDeviceReplyCapacity);
  const unsigned char* answer = buffer + hqwire::kReplyBody;
  out->lowestRespInd = getU2BigEndian(answer);
  std::memcpy(out->reserved, answer + 2, 2);
  out->bufferSize = getU4BigEndian(answer + 4);
  if (rc == 0 && cached.fill) rc = fillEntry(cached.entry, *out);
  return rc;
}

}  // namespace

extern "C" int16_t QreDeviceFileInfo(const char* server, DFIIN* in, DFIOUT* out, uint32_t options) {
  try {
    return deviceFileInfo(server, in, out, options, false);
  } catch (...) {
    return QRERC_PROG_ERR;
  }
}

extern "C" int16_t NylDeviceFileInfo(const char* server, DFIIN* in, DFIOUT* out, uint32_t options) {
  if (!IsNylServer(server)) return QreDeviceFileInfo(server, in, out, options);
  try {
    return deviceFileInfo(server, in, out, options, true);
  } catch (...) {
    return QRERC_PROG_ERR;
  }
}
