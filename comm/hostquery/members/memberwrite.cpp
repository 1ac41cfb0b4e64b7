// Writing member records, ending a put, closing and releasing a request.
#include "comm/hostquery/request/local.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include "comm/linkpipe/linkpipe.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using hq::kStreamForm;
using hq::kStampOffset;
constexpr std::size_t kRecordMax = 4096;
constexpr std::size_t kFinalReplySize = 32;
constexpr std::size_t kDrainUnitSize = 4096;
constexpr char kEndOfFile = 0x1A;

// One record as a write unit: its converted length and bytes. 320 for a
// record too long, 328 when the conversion fails or its result does not fit.
int16_t makeUnit(hq::Request& r, std::string_view record, std::string& unit) {
  if (record.size() > kRecordMax) return QRERC_MAX_REC_LEN;
  int16_t code = 0;
  const std::string host = toHostText(record, hq::connectionOf(&r.cb), &code);
  if (code != 0 || host.size() > kRecordMax) return QRERC_SOFT_XLATE_ERR;
  unit.assign(2, '\0');
  putU2BigEndian(static_cast<uint16_t>(host.size()), unit.data());
  unit += host;
  return 0;
}

// One record sent as a write unit. `now` sends it at once (kind 2, the
// record form on the channel path); else it is held back (kind 1) until the
// close hands the turn to the host.
int16_t sendRecord(hq::Request& r, std::string_view record, bool now = false) {
  std::string unit;
  if (const int16_t rc = makeUnit(r, record, unit); rc != 0) return rc;
  return hq::sendMessage(r, unit.data(), static_cast<int>(unit.size()), now && !r.daemon);
}

// Stream form: complete lines (ended by CR LF) go out as records; the
// unfinished end stays in ioBuffer as the carry for the next call.
int16_t writeStream(hq::Request& r, const char* data, uint16_t length) {
  std::string pending(reinterpret_cast<const char*>(r.io.data()), r.cb.carryLength);
  pending.append(data, length);
  // The carry now belongs to the lines below: sent with the first one, kept
  // as (part of) the new carry, or refused with the line it starts, so that
  // it never reaches the host a second time.
  r.cb.carryLength = 0;
  std::size_t start = 0;
  for (std::size_t crlf; (crlf = pending.find("\r\n", start)) != std::string::npos; start = crlf + 2) {
    // A line too long or that cannot be converted ends the call with its
    // code; the lines before it have been sent, it and the rest are not.
    std::string unit;
    if (const int16_t rc = makeUnit(r, std::string_view(pending).substr(start, crlf - start), unit); rc != 0)
      return rc;
    if (hq::sendMessage(r, unit.data(), static_cast<int>(unit.size()), false) != 0) {
      // Whatever the channel still holds goes out; that send's code is the answer.
      return hq::sendMessage(r, "", 0, true);
    }
  }
  const std::size_t rest = pending.size() - start;
  // A carried line may end with the CR whose LF comes with the next call.
  if (rest > kRecordMax + 1) return QRERC_MAX_REC_LEN;
  std::memcpy(r.io.data(), pending.data() + start, rest);
  r.cb.carryLength = static_cast<uint16_t>(rest);
  return 0;
}

// Reads and drops what the channel still holds; the last read's code.
int16_t drain(IpcChannel* channel) {
  std::vector<unsigned char> unit(kDrainUnitSize);
  for (;;) {
    std::int32_t n = static_cast<std::int32_t>(unit.size());
    std::int32_t reply = 0;
    const int rc = IpcRead(channel, unit.data(), &n, &reply);
    if (rc != IpcRcOk) return static_cast<int16_t>(rc);
    if (n <= 0) return 0;
  }
}

}  // namespace

extern "C" int16_t QreWrite(void* handle, const void* data, uint16_t length, uint16_t* written) {
  hq::Request* r = hq::findRequest(handle);
  if (!r) return QRERC_BAD_SEQUENCE;
  if (r->cb.opcode == kQreOpenRecord) {
    // The one record of a record open: 22 bytes in the host's code page.
    if (!data || length < kRecordWriteSize) return QRERC_PARM_INVALID;
    if (!r->channel && !r->daemon) return QRERC_PROG_ERR;
    if (r->daemon) std::memcpy(r->cb.program, "NYLWRITE  ", sizeof r->cb.program);
    char unit[kRecordWriteSize];
    std::memcpy(unit, data, sizeof unit);
    QreXlateToHost(unit, sizeof unit, hq::connectionOf(&r->cb));
    if (written) *written = kRecordWriteSize;
    return hq::sendMessage(*r, unit, sizeof unit, true);
  }
  if (r->cb.opcode != kQreOpenPut) return QRERC_BAD_SEQUENCE;
  if (!data && length != 0) return QRERC_PARM_INVALID;
  if (r->cb.serverName[0] == '\0') return hq::writeLocalFile(&r->cb, data, length, written);
  if (!r->channel && !r->daemon) return QRERC_PROG_ERR;
  if (r->daemon) std::memcpy(r->cb.program, "NYLWRITE  ", sizeof r->cb.program);
  if (written) *written = length;
  const char* text = static_cast<const char*>(data);
  if (r->cb.flags & kStreamForm) return writeStream(*r, text, length);
  if (length > kRecordMax) return QRERC_MAX_REC_LEN;
  return sendRecord(*r, std::string_view(text, length), true);
}

extern "C" int16_t NylWrite(void* handle, const void* data, uint16_t length, uint16_t* written) {
  if (!hq::findRequest(handle)) {
    hq::logError("NylWrite: Invalid Host Request Control Block handle");
    return QRERC_CANCEL;
  }
  // Bytes to write must be there, and the count written goes somewhere.
  if (!written || (!data && length != 0)) {
    hq::logError("NylWrite: Invalid buffer passed");
    return QRERC_PROG_ERR;
  }
  return QreWrite(handle, data, length, written);
}

extern "C" int16_t QreClosePut(void* handle, void* stamp) {
  hq::Request* r = hq::findRequest(handle);
  if (!r) return 0;
  if (r->cb.opcode != kQreOpenPut) return QRERC_PARM_INVALID;
  if (r->cb.serverName[0] == '\0') {
    const int16_t rc = hq::closeLocalOutput(&r->cb, stamp);
    hq::endRequest(&r->cb);
    return rc;
  }
  int16_t rc = 0;
  if (r->channel || r->daemon) {
    if (r->daemon) std::memcpy(r->cb.program, "NYLWRITE  ", sizeof r->cb.program);
    if (r->cb.carryLength && r->io[r->cb.carryLength - 1] == kEndOfFile) --r->cb.carryLength;
    if (r->cb.carryLength) {
      std::string last(reinterpret_cast<const char*>(r->io.data()), r->cb.carryLength);
      if (!last.empty() && last.back() == '\r') last.pop_back();
      r->cb.carryLength = 0;
      rc = sendRecord(*r, last);
    }
    if (rc == 0) {
      // The end of the records; the host stores the member then and answers
      // with its result. The daemon path needs it too: its units go with
      // "*NO" and only this end marker has the host store them.
      unsigned char end[2] = {0xFF, 0xFF};
      rc = hq::sendMessage(*r, end, 2, true);
    }
    unsigned char reply[kFinalReplySize] = {};
    if (rc == 0) {
      rc = hq::readReply(*r, reply, sizeof reply);
      if (rc == 0 && stamp) {
        const uint16_t n = getU2BigEndian(reply + kStampOffset);
        if (kStampOffset + 2 + n <= sizeof reply) QreCopyPrefixedData(reply + kStampOffset, stamp);
      }
    }
  }
  hq::endRequest(&r->cb);
  return rc;
}

extern "C" int16_t QreClose(void* handle) {
  hq::Request* r = hq::findRequest(handle);
  if (!r) return 0;
  if (r->cb.opcode == kQreOpenPut) return QreClosePut(handle, nullptr);
  int16_t rc = 0;
  if (r->cb.serverName[0] == '\0') rc = hq::closeLocalRequest(&r->cb);
  if (r->cb.opcode == kQreOpenRecord && (r->channel || r->daemon)) {
    // The host's answer to the record written.
    unsigned char reply[kFinalReplySize] = {};
    rc = hq::readReply(*r, reply, sizeof reply);
  }
  if (r->channel) {
    const int16_t drained = drain(r->channel);
    if (rc == 0) rc = drained;
  }
  hq::endRequest(&r->cb);
  return rc;
}

extern "C" int16_t NylClose(void* handle) {
  if (!handle) return 0;
  if (!hq::findRequest(handle)) {
    hq::logError("NylClose: Invalid Host Request Control Block handle");
    return QRERC_CANCEL;
  }
  return QreClose(handle);
}
