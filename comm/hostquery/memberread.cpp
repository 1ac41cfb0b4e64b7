// Reading what an open request answers: QreRead (channel path) and NylRead.
#include "comm/hostquery/local.h"
#include "comm/hostquery/request.h"
#include "comm/hostquery/requestitems.h"

#include "comm/linkpipe/linkpipe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint32_t kStreamForm = 0x02;
constexpr uint32_t kInfoName = 0x00100000;
constexpr std::size_t kListUnitSize = 1024;
constexpr std::size_t kLineMax = 4096;

// Member records, one record per call.
int16_t readRecord(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  int n = 0;
  if (const int16_t rc = hq::readUnit(r, r.io.data(), r.io.size(), &n, nullptr)) return rc;
  if (n < 2) return QRERC_GETNONE;
  if (getU2BigEndian(r.io.data()) == hqwire::kEndMarker) {
    *length = 0;
    const uint16_t code = n >= 4 ? getU2BigEndian(r.io.data() + 2) : 0;
    return code == 0 ? int16_t{QRERC_EOF} : static_cast<int16_t>(code);
  }
  bool cut = false;
  if (n > size) {
    n = size + 1;
    cut = true;
  }
  const std::string text = fromHostText(
      std::string_view(reinterpret_cast<const char*>(r.io.data() + 2), std::size_t(n - 2)),
      hq::connectionOf(&r.cb));
  const std::size_t kept = std::min<std::size_t>(text.size(), size);
  std::memcpy(buffer, text.data(), kept);
  *length = static_cast<uint16_t>(kept);
  return cut ? QRERC_TRUNCATED : 0;
}

// Member records as a byte stream of lines ended by CR LF, cut wherever the
// caller's buffer ends; the rest of a line waits in ioBuffer.
int16_t readStream(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  char* out = buffer;
  char* const end = buffer + size;
  unsigned char* io = r.io.data();
  if (r.cb.carryLength) {
    const std::size_t n = std::min<std::size_t>(r.cb.carryLength, size);
    std::memcpy(out, io, n);
    std::memmove(io, io + n, r.cb.carryLength - n);
    r.cb.carryLength = static_cast<uint16_t>(r.cb.carryLength - n);
    out += n;
  }
  int16_t rc = 0;
  while (rc == 0 && out < end && r.cb.carryLength == 0) {
    int n = 0;
    rc = hq::readUnit(r, io, r.io.size(), &n, nullptr);
    if (rc) break;
    if (n < 2) {
      rc = QRERC_GETNONE;
      break;
    }
    if (getU2BigEndian(io) == hqwire::kEndMarker) {
      rc = n >= 4 ? static_cast<int16_t>(getU2BigEndian(io + 2)) : 0;
      r.streamEnded = true;
      break;
    }
    std::string line = fromHostText(
        std::string_view(reinterpret_cast<const char*>(io + 2), std::size_t(n - 2)),
        hq::connectionOf(&r.cb));
    if (line.size() > kLineMax) line.resize(kLineMax);
    line += "\r\n";
    const std::size_t room = static_cast<std::size_t>(end - out);
    const std::size_t now = std::min(room, line.size());
    std::memcpy(out, line.data(), now);
    out += now;
    if (now < line.size()) {
      std::memcpy(io, line.data() + now, line.size() - now);
      r.cb.carryLength = static_cast<uint16_t>(line.size() - now);
    }
  }
  *length = static_cast<uint16_t>(out - buffer);
  if (rc == QRERC_GETNONE && out > buffer) rc = 0;
  return rc;
}

int16_t readListEntry(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  unsigned char unit[kListUnitSize];
  for (;;) {
    int n = 0;
    std::int32_t replyType = 0;
    int16_t rc = hq::readUnit(r, unit, sizeof unit, &n, &replyType);
    if (rc == 0 && n < 1) rc = QRERC_GETNONE;
    if (rc == 0)
      rc = QreUnpackFileInfo(r.cb.flags | kInfoName, unit, buffer, size, length,
                             hq::connectionOf(&r.cb), &r.cb, static_cast<int>(r.cb.plxNamePresent));
    if (rc == QRERC_BAD_TYPE && r.cb.typeFilterActive == 1) continue;
    if (rc != 0 && !r.daemon && replyType == IpcReplyError) rc = QRERC_GETNONE;
    return rc;
  }
}

// An entry of a list the cache serves.
int16_t readCachedEntry(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  *length = size;
  const int rc = cacheRecordIO(r.cacheFile, 0, buffer, length);
  if (rc == 0x1006 || rc == 0x1007) {
    hq::logError(std::string(rc == 0x1006 ? "QREREAD: LSF FREAD, BAD (LIST) RECORD FROM "
                                          : "QREREAD: LSF FREAD, BAD (LIST) DATA FROM ") +
                 r.cb.localFile + ".");
    return QRERC_CACHE_IOERROR;
  }
  if (rc == 0 && *length < size) buffer[*length] = '\0';
  return static_cast<int16_t>(rc);
}

// Copies a delivered entry into the cache; at the end of the list the filled
// copy replaces the entry file and the control file is saved.
int16_t fillCache(hq::Request& r, char* buffer, uint16_t* length, int16_t rc) {
  if (rc == 0) {
    uint16_t n = *length;
    if (const int code = cacheRecordIO(r.cacheFile, 1, buffer, &n)) {
      hq::logError(std::string("QREREAD: LSF FWRITE ERROR, (LIST) DATA TO ") + r.cb.localFile + ".");
      std::fclose(r.cacheFile);
      r.cacheFile = nullptr;
      std::remove((std::string(r.cb.localFile) + ".fill").c_str());
      return code == QRERC_PROG_ERR ? int16_t{QRERC_PROG_ERR} : int16_t{QRERC_CACHE_IOERROR};
    }
    return 0;
  }
  if (rc == QRERC_GETNONE || rc == QRERC_EOF) {
    const bool closed = std::fclose(r.cacheFile) == 0;
    r.cacheFile = nullptr;
    const std::string filled = std::string(r.cb.localFile) + ".fill";
    if (!closed || std::rename(filled.c_str(), r.cb.localFile) != 0) {
      std::remove(filled.c_str());
      hq::logError(std::string("QREREAD: LSF FWRITE ERROR, (LIST) DATA TO ") + r.cb.localFile + ".");
    } else {
      QreCacheCtlUpdate();
    }
  }
  return rc;
}

}  // namespace

extern "C" int16_t QreRead(void* handle, void* buffer, uint16_t size, uint16_t* length) {
  hq::Request* r = hq::findRequest(handle);
  if (!r) return QRERC_EOF;
  if (!buffer || !length) return QRERC_PROG_ERR;
  char* out = static_cast<char*>(buffer);
  const bool list = r->cb.opcode == kQreOpenList || r->cb.opcode == kQreOpenAttributes;
  if (list && r->cacheFile && !r->cb.fillCache) return readCachedEntry(*r, out, size, length);
  if (r->cb.serverName[0] == '\0')
    return hq::readLocalRecords(&r->cb, out, size, length);
  if (!r->channel && !r->daemon) return QRERC_EOF;
  int16_t rc;
  switch (r->cb.opcode) {
    case kQreOpenMember:
    case kQreOpenNumbered:
      if (r->cb.flags & kStreamForm) {
        if (r->streamEnded && r->cb.carryLength == 0) return QRERC_EOF;
        rc = readStream(*r, out, size, length);
      } else {
        *length = 0;
        rc = readRecord(*r, out, size, length);
      }
      break;
    case kQreOpenList:
    case kQreOpenAttributes:
      rc = readListEntry(*r, out, size, length);
      if (r->cb.fillCache && r->cacheFile) rc = fillCache(*r, out, length, rc);
      break;
    case kQreFieldQuery:
      // The host answers a field query whole with the open.
      return QRERC_EOF;
    case kQreOpenEditor:
      return QRERC_NOT_SUPPORTED;
    default:
      return QRERC_BAD_SEQUENCE;
  }
  return rc == QRERC_GETNONE ? int16_t{QRERC_EOF} : rc;
}

extern "C" int16_t NylRead(void* handle, void* buffer, uint16_t size, uint16_t* length) {
  if (!hq::findRequest(handle)) {
    if (length) *length = 0;
    hq::logError("NylRead: Invalid Host Request Control Block handle");
    return QRERC_CANCEL;
  }
  return QreRead(handle, buffer, size, length);
}
