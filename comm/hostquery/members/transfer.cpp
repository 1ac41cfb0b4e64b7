// Whole-member transfer: a member into a local file and back.
#include "comm/hostquery/request/eattrs.h"
#include "comm/hostquery/request/request.h"
#include "comm/hostquery/request/requestitems.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"
#include "platform/win/filedata.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using hq::kOptionsSent;
using hq::kOptionByte;
using hq::kStampOffset;
using hq::kStampLengthLimit;
constexpr uint32_t kBinary = 0x200;
constexpr uint32_t kWantStamp = 0xC000;
constexpr std::size_t kRequestSize = 4096;
constexpr std::size_t kRecordUnitSize = 4095;
constexpr std::size_t kTransferLineMax = 4096;
constexpr uint32_t kPacked = 0x100;
// The attributes a get also stores, and the information request that
// delivers them in binary form: size, record length, record format.
constexpr uint32_t kAllAttributes = 0x10000000;
constexpr uint32_t kAttributeInfo = 0x70000008;
constexpr uint16_t kAttributeType = 0xFFFD;
constexpr std::size_t kAttributeTextMax = 49;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using LocalFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

namespace {

// The member's size, record length and record format as attributes of the
// local file; .BLKSIZE and .RECFM are stored empty unless asked for.
void storeAttributes(const char* server, const char* member, const char* localName, uint32_t options,
                     bool serverPath) {
  std::vector<unsigned char> info(kRequestSize, 0);
  const int16_t rc = serverPath ? NylGetFileInfo(server, member, kAttributeInfo, info.data(), kRequestSize)
                                : QreGetFileInfo(server, member, kAttributeInfo, info.data(), kRequestSize);
  if (rc != 0) return;
  uint32_t size = 0, recordLength = 0;
  std::memcpy(&size, info.data(), 4);
  std::memcpy(&recordLength, info.data() + 4, 4);
  const bool all = options & kAllAttributes;
  const std::string blockSize = all ? std::to_string(size) : std::string();
  const std::string length = std::to_string(recordLength);
  const std::string format = all ? std::string(1, static_cast<char>(info[8])) : std::string();
  const char* const names[] = {".BLKSIZE", ".LRECL", ".RECFM", nullptr};
  const void* const values[] = {blockSize.c_str(), length.c_str(), format.c_str()};
  const uint16_t lengths[] = {static_cast<uint16_t>(blockSize.size() + 1), static_cast<uint16_t>(length.size() + 1),
                              static_cast<uint16_t>(format.size() + 1)};
  const uint16_t types[] = {kAttributeType, kAttributeType, kAttributeType};
  if (const int stored = PellixSetEAs(localName, names, values, lengths, types))
    hq::logError("QreGetFile: the attributes of " + std::string(localName) + " were not stored, rc=" +
                 std::to_string(stored));
}

// The records of the member into the local file; `ended` tells that the
// end marker came. The channel (or the daemon's block) is given back on
// return.
int16_t transferMember(const char* server, const char* member, const char* localName, uint32_t options,
                       void* stampField, bool serverPath, bool& ended) {
  const bool binary = options & kBinary;
  const bool packed = (options & kPacked) && !binary;
  hq::OneShotRequest call(server, "NYLGETFILE", options, serverPath, "NylGetFile");
  if (call.made()) call->cb.opcode = kQreOpenMember;  // its records come in transfer blocks
  if (const int16_t rc = call.prepared()) return rc;
  // The local file is replaced whole once the member's end came; a transfer
  // that fails leaves the earlier file as it was.
  plat::ReplacingFile file(localName);
  if (!file.isOpen()) return QRERC_LOCAL_OPEN;
  const ServerXcb* connection = hq::connectionOf(&call->cb);

  std::vector<unsigned char> buffer(kRequestSize);
  std::vector<unsigned char> expanded(kTransferLineMax);
  unsigned char* p = buffer.data();
  p += putMemberHead(p, hqwire::kReadMember, options & kOptionsSent,
                     static_cast<uint8_t>(options & kOptionByte), member, 0, connection);
  // The daemon may drop the server while the member text is converted.
  if (serverPath)
    if (const int16_t lost = hq::daemonConnectionLost(server)) return lost;
  p += QrePutHostText(nullptr, p, 0, connection);
  if (int16_t rc = hq::sendMessage(*call, buffer.data(), int(p - buffer.data()), true)) return rc;
  if (int16_t rc = hq::readReply(*call, buffer.data(), kRequestSize)) return rc;
  if ((options & kWantStamp) && stampField) QreCopyPrefixedData(buffer.data() + kStampOffset, stampField);

  // Records, each a marker word and the record, until the marker FF FF. A
  // record longer than a unit comes in pieces (reply 260): a binary get
  // appends them, a text get keeps the first and answers 388.
  auto write = [&](std::string_view bytes) {
    return bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.stream()) == bytes.size();
  };
  auto drainToEnd = [&] {
    int n = 0;
    std::int32_t reply = 0;
    while (hq::readUnitPiece(*call, buffer.data(), kRecordUnitSize, &n, &reply) == 0 &&
           (reply == IpcReplyMore || (n >= 2 && getU2BigEndian(buffer.data()) != hqwire::kEndMarker))) {
    }
  };
  bool first = true;
  int16_t truncated = 0;
  for (;;) {
    int n = 0;
    std::int32_t reply = 0;
    if (const int16_t rc = hq::readUnitPiece(*call, buffer.data(), kRecordUnitSize, &n, &reply)) {
      if (serverPath) return QRERC_FLAW;
      return truncated && rc == QRERC_GETNONE ? truncated : rc;
    }
    if (n < 2) return truncated ? truncated : int16_t{QRERC_EOF};
    if (getU2BigEndian(buffer.data()) == hqwire::kEndMarker) break;
    std::string record(reinterpret_cast<const char*>(buffer.data() + 2), std::size_t(n - 2));
    if (packed) {
      // A record that expands beyond its buffer keeps what fits.
      const std::size_t whole = unpackRuns(buffer.data() + 2, expanded.data(), std::size_t(n - 2), expanded.size());
      if (whole > expanded.size()) truncated = QRERC_TRUNCATED;
      record.assign(reinterpret_cast<const char*>(expanded.data()), std::min(whole, expanded.size()));
    }
    if (!binary) {
      record = fromHostText(record, connection);
      if (!first) record.insert(0, "\n");
    }
    first = false;
    bool stored = write(record);
    while (stored && reply == IpcReplyMore) {
      if (const int16_t rc = hq::readUnitPiece(*call, buffer.data(), kRecordUnitSize, &n, &reply)) return rc;
      if (binary)
        stored = write(std::string_view(reinterpret_cast<const char*>(buffer.data()), std::size_t(n)));
      else
        truncated = QRERC_TRUNCATED;
    }
    if (!stored) {
      // Drop the rest of the records so the channel stays in step.
      drainToEnd();
      return QRERC_LOCAL_ERR;
    }
  }
  if (!file.commit()) return QRERC_LOCAL_ERR;
  ended = true;
  return truncated;
}

int16_t getFile(const char* server, const char* member, char* localName, uint32_t options,
                void* stampField, bool serverPath) {
  if (!member || !localName) return QRERC_PARM_MISSING;
  if (!*localName)
    if (const int16_t rc = QreMapRemoteName(server, member, localName)) return rc;
  bool ended = false;
  const int16_t rc = transferMember(server, member, localName, options, stampField, serverPath, ended);
  if (ended) storeAttributes(server, member, localName, options, serverPath);
  return rc;
}

// The attributes text of a put: "RECFM=F LRECL=92 BLKSZ=3" from the local
// file's attributes, a part only when it fits whole; empty when none.
std::string attributesText(const char* localName) {
  std::string text;
  for (const auto& [name, keyword] : {std::pair<const char*, const char*>{".RECFM", "RECFM="},
                                      {".LRECL", "LRECL="},
                                      {".BLKSIZE", "BLKSZ="}}) {
    char value[kAttributeTextMax + 1] = {};
    uint16_t length = sizeof value;
    if (PellixGetEA(localName, name, nullptr, value, &length) != 0) continue;
    const std::string part = (text.empty() ? "" : " ") + std::string(keyword) + value;
    if (text.size() + part.size() <= kAttributeTextMax) text += part;
  }
  return text;
}

int16_t putFile(const char* server, const char* localName, char* member, uint32_t options,
                void* stampField, bool serverPath) {
  // On the server path the failures before the transfer are also left as
  // the server's status.
  auto early = [&](int16_t rc) {
    if (serverPath)
      if (ActiveServerRecord* record = hq::activeServer(server)) setXcbWord(record->xcb, xcb::kStatus, uint32_t(rc));
    return rc;
  };
  const auto* stamp = static_cast<const unsigned char*>(stampField);
  if (stamp && stamp[0] > kStampLengthLimit) return early(QRERC_LOCK_INFO);
  if (!member || !localName) return QRERC_PARM_MISSING;
  if (!*member)
    if (const int16_t rc = QreMapLocalName(server, localName, member)) return early(rc);
  const bool binary = options & kBinary;
  const bool packed = (options & kPacked) && !binary;
  const std::string attributes = attributesText(localName);
  LocalFile file(std::fopen(localName, "rb"));
  if (!file) return QRERC_LOCAL_OPEN;
  hq::OneShotRequest call(server, "NYLPUTFILE", options, serverPath, "NylPutFile");
  if (const int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);

  std::vector<unsigned char> buffer(kRequestSize);
  unsigned char* p = buffer.data();
  p += putMemberHead(p, hqwire::kWriteMember, options & kOptionsSent, 0, member, 0, connection);
  // The daemon may drop the server while the texts are converted.
  auto lost = [&]() -> int16_t { return serverPath ? hq::daemonConnectionLost(server) : int16_t{0}; };
  if (const int16_t rc = lost()) return rc;
  p += QrePutHostText(attributes.empty() ? nullptr : attributes.c_str(), p, 0, connection);
  if (stamp)
    p += QreCopyPrefixedData(stamp, p);
  else
    p += QrePutPrefixedData(nullptr, p, 0);
  const int requestLength = int(p - buffer.data());
  // The channel path sends the request first; the server path last.
  if (!serverPath)
    if (int16_t rc = hq::sendMessage(*call, buffer.data(), requestLength, false)) return rc;

  auto sendUnit = [&](std::string_view record) -> int16_t {
    std::string unit(2, '\0');
    putU2BigEndian(static_cast<uint16_t>(record.size()), unit.data());
    unit += record;
    return hq::sendUpload(*call, unit.data(), int(unit.size()));
  };
  std::vector<char> line(kTransferLineMax + 1);
  for (;;) {
    std::string record;
    if (binary) {
      const std::size_t n = std::fread(line.data(), 1, kTransferLineMax, file.get());
      if (n == 0) break;
      record.assign(line.data(), n);
    } else {
      if (!std::fgets(line.data(), static_cast<int>(line.size()), file.get())) break;
      record = line.data();
      if (!record.empty() && record.back() == '\n') record.pop_back();
      if (!record.empty() && record.back() == '\r') record.pop_back();
      record = toHostText(record, connection);
      if (const int16_t rc = lost()) return rc;
    }
    if (packed) {
      std::vector<unsigned char> packedRecord(2 * record.size() + 2);
      const std::size_t n = packRuns(reinterpret_cast<const unsigned char*>(record.data()), packedRecord.data(),
                                     record.size());
      record.assign(reinterpret_cast<const char*>(packedRecord.data()), n);
    }
    if (const int16_t rc = sendUnit(record)) return rc;
  }
  const bool readError = std::ferror(file.get());
  unsigned char end[2] = {0xFF, 0xFF};
  if (serverPath) {
    if (int16_t rc = hq::sendUpload(*call, end, 2)) return rc;
    ActiveServerRecord* record = hq::activeServer(server);
    if (record) record->xcb.bytes[xcb::kUpload] = 1;
    const int16_t sent = hq::sendMessage(*call, buffer.data(), requestLength, false);
    if (sent) {
      if (record) record->xcb.bytes[xcb::kUpload] = 0;
      return sent;
    }
  } else if (int16_t rc = hq::sendMessage(*call, end, 2, true)) {
    return rc;
  }
  int16_t rc = hq::readReply(*call, buffer.data(), kRequestSize);
  if (serverPath)
    if (ActiveServerRecord* record = hq::activeServer(server)) record->xcb.bytes[xcb::kUpload] = 0;
  if (rc == 0 && readError) rc = QRERC_LOCAL_ERR;
  if (rc == 0 && stampField) QreCopyPrefixedData(buffer.data() + kStampOffset, stampField);
  return rc;
}

}  // namespace

extern "C" int16_t QreGetFile(const char* server, const char* member, char* localName,
                              uint32_t options, void* stampField) {
  return getFile(server, member, localName, options, stampField, false);
}

extern "C" int16_t NylGetFile(const char* server, const char* member, char* localName,
                              uint32_t options, void* stampField) {
  return getFile(server, member, localName, options, stampField, IsNylServer(server) != 0);
}

extern "C" int16_t QrePutFile(const char* server, const char* localName, char* member,
                              uint32_t options, void* stampField) {
  return putFile(server, localName, member, options, stampField, false);
}

extern "C" int16_t NylPutFile(const char* server, const char* localName, char* member,
                              uint32_t options, void* stampField) {
  if (!IsNylServer(server)) return QrePutFile(server, localName, member, options, stampField);
  if (!hq::activeServer(server)) return QRERC_PROG_ERR;
  return putFile(server, localName, member, options, stampField, true);
}
