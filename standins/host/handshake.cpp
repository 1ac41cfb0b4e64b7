#include "standins/host/hostsim.h"

#include "platform/codepage/codepage.h"

namespace hostsim {
namespace {

// Offsets and widths of the handshake record's fields.
constexpr size_t kServerAt = 0, kServerWidth = 8;
constexpr size_t kTypeAt = 8, kTypeWidth = 3;
constexpr size_t kVersionAt = 11;
constexpr size_t kInteractiveAt = 17;
constexpr size_t kUserAt = 32, kUserWidth = 10;
constexpr size_t kSerialAt = 42, kSerialWidth = 16;
constexpr size_t kCcsidAt = 69;
constexpr size_t kStampAt[3] = {72, 79, 112};
constexpr size_t kJobAt = 119, kJobWidth = 26;
constexpr size_t kHandshakeSize = kJobAt + kJobWidth;

void putText(std::string& record, size_t at, size_t width, const std::string& text, int ccsid,
             const char* field) {
  std::string bytes = codepage::toHost(text, ccsid);
  if (bytes.size() > width)
    throw HostError(std::string(field) + " \"" + text + "\" is longer than " + std::to_string(width) + " bytes");
  bytes.append(width - bytes.size(), codepage::toHost(" ", ccsid)[0]);
  record.replace(at, width, bytes);
}

}  // namespace

std::string encodeHandshake(const Handshake& h, int textCcsid) {
  std::string record(kHandshakeSize, '\0');
  putText(record, kServerAt, kServerWidth, h.server, textCcsid, "server");
  putText(record, kTypeAt, kTypeWidth, h.type, textCcsid, "type");
  if (h.version == 1) {
    record[kVersionAt + 3] = 1;  // the oldest host servers say 00 00 00 01
  } else {
    if (h.version < 0 || h.version > 999) throw HostError("version " + std::to_string(h.version) + " is not VRM");
    record[kVersionAt] = static_cast<char>(h.version / 100);
    record[kVersionAt + 1] = static_cast<char>(h.version / 10 % 10);
    record[kVersionAt + 2] = static_cast<char>(h.version % 10);
  }
  record[kInteractiveAt] = h.interactive ? 1 : 0;
  putText(record, kUserAt, kUserWidth, h.user, textCcsid, "user");
  putText(record, kSerialAt, kSerialWidth, h.serial, textCcsid, "serial");
  record[kCcsidAt] = static_cast<char>((h.ccsid >> 8) & 0xFF);
  record[kCcsidAt + 1] = static_cast<char>(h.ccsid & 0xFF);
  for (int s = 0; s < 3; ++s) {
    const int* v = h.stamps[s];
    std::string& r = record;
    r[kStampAt[s]] = static_cast<char>((v[0] >> 8) & 0xFF);
    r[kStampAt[s] + 1] = static_cast<char>(v[0] & 0xFF);
    for (int i = 1; i < 6; ++i) r[kStampAt[s] + 1 + static_cast<size_t>(i)] = static_cast<char>(v[i] & 0xFF);
  }
  putText(record, kJobAt, kJobWidth, h.job, textCcsid, "job");
  return record;
}

}  // namespace hostsim
