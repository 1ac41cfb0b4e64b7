// Whole-member transfer: a member into a local file and back.
#include "comm/hostquery/request.h"
#include "comm/hostquery/requestitems.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/linkpipe/linkpipe.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kOptionsSent = 0xFFFFFF00;
constexpr uint32_t kOptionByte = 0x60;
constexpr uint32_t kBinary = 0x200;
constexpr uint32_t kWantStamp = 0xC000;
constexpr std::size_t kRequestSize = 4096;
constexpr std::size_t kRecordUnitSize = 4095;
constexpr std::size_t kLineMax = 4096;
constexpr std::size_t kStampOffset = 14;
constexpr unsigned char kStampLengthLimit = 14;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using LocalFile = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

namespace {

int16_t getFile(const char* server, const char* member, char* localName, uint32_t options,
                void* stampField, bool serverPath) {
  if (!member || !localName || !*localName) return QRERC_PARM_MISSING;
  const bool binary = options & kBinary;
  hq::OneShotRequest call(server, "NYLGETFILE", options, serverPath);
  call->cb.opcode = kQreOpenMember;  // its records come in transfer blocks
  if (const int16_t rc = call.prepared()) return rc;
  LocalFile file(std::fopen(localName, "wb"));
  if (!file) return QRERC_LOCAL_OPEN;
  const ServerXcb* connection = hq::connectionOf(&call->cb);

  std::vector<unsigned char> buffer(kRequestSize);
  unsigned char* p = buffer.data();
  p += putMemberHead(p, hqwire::kReadMember, options & kOptionsSent,
                     static_cast<uint8_t>(options & kOptionByte), member, 0, connection);
  p += QrePutHostText(nullptr, p, 0, connection);
  if (int16_t rc = hq::sendMessage(*call, buffer.data(), int(p - buffer.data()), true)) return rc;
  if (int16_t rc = hq::readReply(*call, buffer.data(), kRequestSize)) return rc;
  if ((options & kWantStamp) && stampField) QreCopyPrefixedData(buffer.data() + kStampOffset, stampField);

  // Records, each a marker word and the record, until the marker FF FF.
  bool first = true;
  for (;;) {
    int n = 0;
    if (const int16_t rc = hq::readUnit(*call, buffer.data(), kRecordUnitSize, &n, nullptr))
      return serverPath ? int16_t{QRERC_FLAW} : rc;
    if (n < 2) return QRERC_EOF;
    if (getU2BigEndian(buffer.data()) == hqwire::kEndMarker) break;
    std::string record(reinterpret_cast<const char*>(buffer.data() + 2), std::size_t(n - 2));
    if (!binary) {
      record = fromHostText(record, connection);
      if (!first) record.insert(0, "\n");
    }
    first = false;
    if (!record.empty() && std::fwrite(record.data(), 1, record.size(), file.get()) != record.size()) {
      // Drop the rest of the records so the channel stays in step.
      while (hq::readUnit(*call, buffer.data(), kRecordUnitSize, &n, nullptr) == 0 && n >= 2 &&
             getU2BigEndian(buffer.data()) != hqwire::kEndMarker) {
      }
      return QRERC_LOCAL_ERR;
    }
  }
  if (std::fclose(file.release()) != 0) return QRERC_LOCAL_ERR;
  return 0;
}

int16_t putFile(const char* server, const char* localName, char* member, uint32_t options,
                void* stampField, bool serverPath) {
  const auto* stamp = static_cast<const unsigned char*>(stampField);
  if (stamp && stamp[0] > kStampLengthLimit) return QRERC_LOCK_INFO;
  if (!member || !*member || !localName) return QRERC_PARM_MISSING;
  const bool binary = options & kBinary;
  LocalFile file(std::fopen(localName, "rb"));
  if (!file) return QRERC_LOCAL_OPEN;
  hq::OneShotRequest call(server, "NYLPUTFILE", options, serverPath);
  if (const int16_t rc = call.prepared()) return rc;
  const ServerXcb* connection = hq::connectionOf(&call->cb);

  std::vector<unsigned char> buffer(kRequestSize);
  unsigned char* p = buffer.data();
  p += putMemberHead(p, hqwire::kWriteMember, options & kOptionsSent, 0, member, 0, connection);
  p += QrePutHostText(nullptr, p, 0, connection);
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
  std::vector<char> line(kLineMax + 1);
  for (;;) {
    std::string record;
    if (binary) {
      const std::size_t n = std::fread(line.data(), 1, kLineMax, file.get());
      if (n == 0) break;
      record.assign(line.data(), n);
    } else {
      if (!std::fgets(line.data(), static_cast<int>(line.size()), file.get())) break;
      record = line.data();
      if (!record.empty() && record.back() == '\n') record.pop_back();
      if (!record.empty() && record.back() == '\r') record.pop_back();
      record = toHostText(record, connection);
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
