// Reading what an open request answers: QreRead (channel path) and NylRead.
#include "comm/hostquery/commands/cmdwindow.h"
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

using hq::kStreamForm;
using hq::kCacheOption;
using hq::kRefreshCache;
using hq::kInfoName;
constexpr std::size_t kListUnitSize = 1024;
constexpr std::size_t kReadLineMax = 4096;
constexpr uint32_t kSizeQuery = 0x400000;
constexpr uint32_t kNoCommandWindow = 0x2000;
using hq::kMessageIdentifier;
using hq::kMessageFirstLevel;
using hq::kMessageSecondLevel;
using hq::kMessageSeverity;

int16_t endMapped(int16_t rc) { return rc == QRERC_GETNONE ? int16_t{QRERC_EOF} : rc; }

// The kinds of open whose answer is read; the others (a put, a record open)
// answer 134 whoever serves them.
bool readableKind(uint8_t opcode) {
  switch (opcode) {
    case kQreOpenMember: case kQreOpenNumbered: case kQreOpenList: case kQreOpenAttributes:
    case kQreFieldQuery: case kQreFileQuery: case kQreOpenSyntax: case kQreOpenCommand: case kQreOpenEditor:
    case kQreOpenPlxList: case kQreOpenNfsKorvelList: case kQreOpenNfsBrennacList:
      return true;
    default:
      return false;
  }
}

// Member records, one record per call.
int16_t readRecord(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  int n = 0;
  if (const int16_t rc = hq::readUnit(r, r.io.data(), r.io.size(), &n, nullptr)) return rc;
  if (n < 2) return QRERC_GETNONE;
  if (getU2BigEndian(r.io.data()) == hqwire::kEndMarker) {
    *length = 0;
    const uint16_t code = n >= 4 ? getU2BigEndian(r.io.data() + 2) : 0;
    if (code == 0) r.copyComplete = true;
    return code == 0 ? int16_t{QRERC_EOF} : static_cast<int16_t>(code);
  }
  bool cut = false;
  if (n > size) {
    n = size + 1;
    cut = true;
  }
  // A conversion that fails is the read's code; the record is delivered all
  // the same, as the code page tables read it.
  int16_t rc = 0;
  const std::string text = fromHostText(
      std::string_view(reinterpret_cast<const char*>(r.io.data() + 2), std::size_t(n - 2)),
      hq::connectionOf(&r.cb), &rc);
  const std::size_t kept = std::min<std::size_t>(text.size(), size);
  std::memcpy(buffer, text.data(), kept);
  *length = static_cast<uint16_t>(kept);
  if (rc == 0 && cut) rc = QRERC_TRUNCATED;
  if (r.cb.fillCache && r.localCopy) {
    // The record goes into the cache copy as a line.
    const std::string line = std::string(buffer, kept) + "\r\n";
    if (hq::writeLocalFile(r.localCopy, line.data(), static_cast<uint16_t>(line.size()), nullptr) != 0) {
      hq::logError(std::string("QREREAD: GET - LSF WRITE FAIL FOR ") + r.cb.localFile + ".");
      if (rc == 0) rc = QRERC_CACHE_IOERROR;
    }
  }
  return rc;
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
  int16_t conversion = 0;  // a failed conversion's code, the call's at its end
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
    int16_t converted = 0;
    std::string line = fromHostText(
        std::string_view(reinterpret_cast<const char*>(io + 2), std::size_t(n - 2)),
        hq::connectionOf(&r.cb), &converted);
    if (converted != 0) conversion = converted;
    if (line.size() > kReadLineMax) line.resize(kReadLineMax);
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
  return rc == 0 ? conversion : rc;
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

// An entry of a change-management or NFS library list.
int16_t readLibraryEntry(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  unsigned char unit[kListUnitSize];
  int n = 0;
  std::int32_t replyType = 0;
  int16_t rc = hq::readUnit(r, unit, sizeof unit, &n, &replyType);
  if (rc == 0 && n < 1) rc = QRERC_GETNONE;
  if (rc == 0)
    rc = hq::unpackListEntry(r.cb.flags, r.cb.infoFlags, unit, std::size_t(n), buffer, size, length,
                             hq::connectionOf(&r.cb));
  if (rc != 0 && !r.daemon && replyType == IpcReplyError) rc = QRERC_GETNONE;
  return rc;
}

// An entry of a list the cache serves.
int16_t readCachedEntry(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  if (!r.cacheFile) {
    hq::logError(std::string("QREREAD: LSF NOT OPENED, (LIST) DATA FILE ") + r.cb.localFile + ".");
    return QRERC_CACHE_IOERROR;
  }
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

// Copies a delivered entry of a list or query into the cache fill; at the
// end of the answer the fill replaces the entry file and the control file is
// saved. `kind` and `record` name the answer and its length field in the
// messages.
int16_t fillCache(hq::Request& r, char* buffer, uint16_t* length, int16_t rc, const char* kind,
                  const char* record) {
  const auto message = [&](const char* what) {
    hq::logError(std::string("QREREAD: LSF FWRITE ERROR, (") + kind + ") " + what + " TO " + r.cb.localFile + ".");
  };
  if (rc == 0) {
    uint16_t n = *length;
    if (const int code = cacheRecordIO(r.cacheFile, 1, buffer, &n)) {
      message(code == 0x1006 ? record : "DATA");
      hq::endCacheFill(r, false);
      return code == QRERC_PROG_ERR ? int16_t{QRERC_PROG_ERR} : int16_t{QRERC_CACHE_IOERROR};
    }
    return 0;
  }
  if ((rc == QRERC_GETNONE || rc == QRERC_EOF) && !hq::endCacheFill(r, true)) message("DATA");
  return rc;
}

// A list in field-data form: one field-description record per read; with
// flag 0x400000, no buffer and size 0 the size of the next record.
int16_t readFieldRecord(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  if ((r.cb.flags & kSizeQuery) && !buffer && size == 0) {
    if (r.daemon) return NylSpacePeek(length, &r.cb);
    return static_cast<int16_t>(IpcPeekSize(r.channel, length));
  }
  if (!buffer) return QRERC_PROG_ERR;
  int n = 0;
  std::int32_t replyType = 0;
  int16_t rc = hq::readUnit(r, buffer, size, &n, &replyType);
  if (rc == 0 && n < 1) rc = QRERC_GETNONE;
  if (rc == 0) {
    *length = static_cast<uint16_t>(n);
    rc = QreConvertFieldRecord(r.cb.flags, reinterpret_cast<unsigned char*>(buffer), static_cast<std::size_t>(n),
                               hq::connectionOf(&r.cb));
  }
  if (rc != 0 && !r.daemon && replyType == IpcReplyError) rc = QRERC_GETNONE;
  return rc;
}

// An answer of a field or file query that the cache serves, one record a read.
int16_t readCachedQuery(hq::Request& r, char* buffer, uint16_t size, uint16_t* length, const char* kindName) {
  if (!r.cacheFile) {
    hq::logError(std::string("QREREAD: LSF NOT OPENED, (") + kindName + ") DATA FILE " + r.cb.localFile + ".");
    return QRERC_CACHE_IOERROR;
  }
  *length = size;
  const int rc = cacheRecordIO(r.cacheFile, 0, buffer, length);
  if (rc == 0x1006 || rc == 0x1007) {
    hq::logError(std::string("QREREAD: LSF FREAD, BAD (") + kindName + (rc == 0x1006 ? ") RECORD FROM " : ") DATA FROM ") +
                 r.cb.localFile + ".");
    return QRERC_CACHE_IOERROR;
  }
  return static_cast<int16_t>(rc);
}

// Further entries of a field query from the host: three numbers, then text.
int16_t readFieldQueryEntry(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  int n = 0;
  if (const int16_t rc = hq::readUnit(r, buffer, size, &n, nullptr)) return rc;
  if (n < 1) return QRERC_GETNONE;
  *length = static_cast<uint16_t>(n);
  for (int at = 0; at + 2 <= std::min(n, 6); at += 2) {
    const uint16_t v = getU2BigEndian(buffer + at);
    std::memcpy(buffer + at, &v, 2);
  }
  if (n <= 6) return 0;
  int16_t converted = 0;
  const std::string text =
      fromHostText(std::string_view(buffer + 6, std::size_t(n - 6)), hq::connectionOf(&r.cb), &converted);
  const std::size_t kept = std::min<std::size_t>(text.size(), std::size_t(size) - 6);
  std::memcpy(buffer + 6, text.data(), kept);
  *length = static_cast<uint16_t>(kept + 6);
  return converted != 0 || kept < text.size() ? int16_t{QRERC_SOFT_XLATE_ERR} : int16_t{0};
}

// Further entries of a file query from the host, converted whole.
int16_t readFileQueryEntry(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  int n = 0;
  if (const int16_t rc = hq::readUnit(r, buffer, size, &n, nullptr)) return rc;
  if (n < 1) return QRERC_GETNONE;
  *length = static_cast<uint16_t>(n);
  QreXlateFromHost(buffer, static_cast<uint16_t>(n), hq::connectionOf(&r.cb));
  return 0;
}

// A further message of the syntax checker: a host text, delivered as a
// NUL-terminated text; the length is the text field's.
int16_t readSyntaxMessage(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  int n = 0;
  if (const int16_t rc = hq::readUnit(r, buffer, size, &n, nullptr)) return rc;
  if (n < 2) return QRERC_GETNONE;
  const std::size_t field = std::min<std::size_t>(getU2BigEndian(buffer), std::size_t(n) - 2);
  std::string text = fromHostText(std::string_view(buffer + 2, field), hq::connectionOf(&r.cb));
  if (text.size() >= size) text.resize(size - 1u);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *length = static_cast<uint16_t>(field);
  return 0;
}

// One message of a command that the command mode of the open sent. Plain
// form: the text; formatted form (the message bits of the flags): the
// identifier, the severity and the texts, one a line.
int16_t readCommandMessage(hq::Request& r, char* buffer, uint16_t size, uint16_t* length) {
  if (r.daemon) {
    const ActiveServerRecord* record = hq::activeServer(r.cb.serverName);
    if (record && xcbWord(record->xcb, xcb::kStatus) == QRERC_CANCEL) return QRERC_EOF;
  }
  if (size < 2) return QRERC_BUFFER_SMALL;
  CmdWindowServer window(r.cb.serverName, "");
  const ServerXcb* connection = hq::connectionOf(&r.cb);
  std::vector<char> unit(size);
  int n = 0;
  int16_t rc = hq::readUnit(r, unit.data(), unit.size(), &n, nullptr);
  if (rc == 0 && n < 1) return QRERC_EOF;
  if (rc == 0) {
    const uint32_t flags = r.cb.flags;
    std::size_t at = 0;
    // The next host text of the unit, cut to `room` - 1 bytes (388).
    auto text = [&](std::size_t room) -> std::string {
      if (at + 2 > std::size_t(n)) return {};
      std::size_t field = getU2BigEndian(unit.data() + at);
      const std::size_t whole = field;
      field = std::min(field, std::size_t(n) - at - 2);
      if (room == 0) field = 0;
      else if (field >= room) {
        field = room - 1;
        rc = QRERC_TRUNCATED;
      }
      std::string t = fromHostText(std::string_view(unit.data() + at + 2, field), connection);
      at += 2 + whole;
      return t.substr(0, strnlen(t.c_str(), t.size()));
    };
    if (!(flags & (kMessageIdentifier | kMessageSecondLevel | kMessageSeverity))) {
      std::string line = text(size);
      const std::size_t rest = at < std::size_t(n) ? std::size_t(n) - at : 0;
      const std::size_t kept = std::min(rest, std::size_t(size) - std::min<std::size_t>(line.size() + 1, size));
      if (line.size() >= size) line.resize(size - 1u);
      std::memcpy(buffer, line.c_str(), line.size() + 1);
      std::memcpy(buffer + line.size() + 1, unit.data() + at, kept);
      *length = static_cast<uint16_t>(line.size() + 1 + kept);
      window.logCmdWindow(line.c_str(), 0, 0);
    } else {
      // The identifier and the severity end with a blank in the command
      // window's line; the caller gets line feeds in their place.
      std::string out;
      std::vector<std::size_t> blanks;
      std::size_t room = size - 1u;
      auto used = [&](std::size_t bytes) { room = bytes >= room ? 0 : room - bytes; };
      if (flags & kMessageIdentifier) {
        const std::size_t before = at;
        out += text(room);
        blanks.push_back(out.size());
        out += ' ';
        used(at - before);
      }
      if ((flags & kMessageSeverity) && rc == 0 && room > 4 && at + 4 <= std::size_t(n)) {
        out += severityText(unit.data() + at);
        blanks.push_back(out.size());
        out += ' ';
        at += 4;
        used(4);
      }
      if ((flags & kMessageFirstLevel) && rc == 0) {
        const std::size_t before = at;
        const std::string message = text(room);
        used(at - before);
        window.logCmdWindow((out + message).c_str(), 0, 0);
        out += message + "\n";
        if (room >= 6) {
          at += 6;
          used(6);
        }
      }
      if ((flags & kMessageSecondLevel) && rc == 0) {
        const std::string second = text(room);
        out += second + "\n";
      }
      if (!out.empty()) out.pop_back();  // the last line has no line feed
      for (const std::size_t at : blanks)
        if (at < out.size()) out[at] = '\n';
      if (out.size() >= size) out.resize(size - 1u);
      std::memcpy(buffer, out.c_str(), out.size() + 1);
      *length = static_cast<uint16_t>(out.size());
    }
  }
  if (!(r.cb.flags & kNoCommandWindow)) window.showCmdWindow();
  return rc;
}

}  // namespace

extern "C" int16_t QreRead(void* handle, void* buffer, uint16_t size, uint16_t* length) {
  hq::Request* r = hq::findRequest(handle);
  if (!r) return QRERC_EOF;
  if (!length) return QRERC_PROG_ERR;
  char* out = static_cast<char*>(buffer);
  if (!buffer && !(r->cb.fieldData && (r->cb.flags & kSizeQuery) && size == 0)) return QRERC_PROG_ERR;
  const uint8_t opcode = r->cb.opcode;
  if (!readableKind(opcode)) return QRERC_BAD_SEQUENCE;
  const bool libraryList = opcode >= kQreOpenPlxList && opcode <= kQreOpenNfsBrennacList;
  const bool list = opcode == kQreOpenList || opcode == kQreOpenAttributes || libraryList;
  // Only an open that left its answer to the cache is read from it; one
  // that never consulted the cache reads from the host.
  if (list && r->cacheServed) return endMapped(readCachedEntry(*r, out, size, length));
  if ((opcode == kQreFieldQuery || opcode == kQreFileQuery) && r->cacheServed)
    return endMapped(readCachedQuery(*r, out, size, length, opcode == kQreFieldQuery ? "FIELD" : "DBF"));
  if (opcode == kQreOpenEditor) return QRERC_NOT_SUPPORTED;  // the editor holds the member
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
      if (r->cb.fieldData) return endMapped(readFieldRecord(*r, out, size, length));
      rc = readListEntry(*r, out, size, length);
      if (r->cb.fillCache && r->cacheFile) rc = fillCache(*r, out, length, rc, "LIST", "RECORD LENGTH");
      break;
    case kQreOpenPlxList:
    case kQreOpenNfsKorvelList:
    case kQreOpenNfsBrennacList:
      rc = readLibraryEntry(*r, out, size, length);
      if (r->cb.fillCache && r->cacheFile) rc = fillCache(*r, out, length, rc, "LIST", "RECORD LENGTH");
      break;
    case kQreFieldQuery:
      rc = readFieldQueryEntry(*r, out, size, length);
      if (r->cb.fillCache && r->cacheFile) rc = fillCache(*r, out, length, rc, "FIELD", "RECORD");
      break;
    case kQreFileQuery:
      rc = readFileQueryEntry(*r, out, size, length);
      if (r->cb.fillCache && r->cacheFile) rc = fillCache(*r, out, length, rc, "DBF", "RECORD");
      break;
    case kQreOpenSyntax:
      rc = readSyntaxMessage(*r, out, size, length);
      break;
    case kQreOpenCommand:
      return readCommandMessage(*r, out, size, length);
    case kQreOpenEditor:
      return QRERC_NOT_SUPPORTED;
    default:
      return QRERC_BAD_SEQUENCE;
  }
  return rc == QRERC_GETNONE ? int16_t{QRERC_EOF} : rc;
}

extern "C" int16_t NylRead(void* handle, void* buffer, uint16_t size, uint16_t* length) {
  hq::Request* r = hq::findRequest(handle);
  if (!r) {
    if (length) *length = 0;
    hq::logError("NylRead: Invalid Host Request Control Block handle");
    return QRERC_CANCEL;
  }
  // A size query of field data may come without a buffer; nothing else.
  if (!length || (!buffer && size != 0)) {
    hq::logError("NylRead: Invalid buffer passed");
    return QRERC_PROG_ERR;
  }
  // A daemon server whose connection is gone answers with the status the
  // daemon left, unless the cache serves the request.
  const uint32_t flags = r->cb.flags;
  const bool fromCache = (flags & kCacheOption) && !(flags & kRefreshCache);
  if (r->daemon && !fromCache) {
    if (const int16_t rc = hq::daemonConnectionLost(r->cb.serverName)) {
      if (length) *length = 0;
      return rc;
    }
  }
  return QreRead(handle, buffer, size, length);
}
