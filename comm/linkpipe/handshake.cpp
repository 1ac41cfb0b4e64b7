/*
 * Turns the host's fixed-layout EBCDIC record into a ServerDescription. decodeHandshake works in
 * one pass: numbers come straight from the bytes, high byte first, and text goes through
 * ebcdicToAscii, mostly by way of textField. The record must hold at least 145 bytes (the job name
 * starts at 119 and is 26 wide), because the length passed in is stored but not compared with the
 * offsets.
 */
#include "comm/linkpipe/handshake.h"

#include "platform/codepage/codepage.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Offsets and widths of the handshake record's fields.
constexpr std::size_t kServerNameAt = 0, kServerNameWidth = 8;
constexpr std::size_t kServerTypeAt = 8, kServerTypeWidth = 3;
constexpr std::size_t kVersionAt = 11;
constexpr std::size_t kInteractiveAt = 17;
constexpr std::size_t kUserIdAt = 32, kUserIdWidth = 10;
constexpr std::size_t kSerialAt = 42, kSerialWidth = 16;
constexpr std::size_t kHostCcsidAt = 69;
constexpr std::size_t kStampAt[3] = {72, 79, 112};
constexpr std::size_t kJobNameAt = 119, kJobNameWidth = 26;
constexpr std::size_t kTextFieldMax = 512;

// Level codes do not rise with the version (360 has 10, 370 has 6), so a lookup needs an exact
// match, not the nearest lower entry.
const HostVersion kVersions[] = {
    {1, "V2R1M1", -1},    {230, "V2R3M0", 1}, {310, "V3R1M0", 3},  {311, "UNKNOWN", 0},
    {320, "V3R2M0", 4},   {360, "V3R6M0", 10}, {370, "V3R7M0", 6}, {410, "V4R1M0", 6},
    {420, "V4R2M0", 8},   {430, "V4R3M0", 8}, {440, "V4R4M0", 10}, {450, "V4R5M0", 10},
    {510, "V5R1M0", 12},
};

// A text field: converted, leading blanks skipped, up to the first blank or
// NUL, in upper case, cut to the target's size.
void textField(const unsigned char* record, std::size_t at, std::size_t width, char* target,
               std::size_t targetSize) {
  const std::string ascii = ebcdicToAscii(record + at, std::min(width, kTextFieldMax));
  // A field of blanks alone gives npos here, so the loop is skipped and the target becomes an
  // empty string.
  std::size_t i = ascii.find_first_not_of(' ');
  std::size_t n = 0;
  for (; i != std::string::npos && i < ascii.size() && ascii[i] != ' ' && ascii[i] != '\0' &&
         n + 1 < targetSize;
       ++i)
    target[n++] = static_cast<char>(std::toupper(static_cast<unsigned char>(ascii[i])));
  target[n] = '\0';
}

}  // namespace

const HostVersion* findHostVersion(int version) {
  for (const auto& v : kVersions)
    if (v.version == version) return &v;
  return nullptr;
}

std::string ebcdicToAscii(const unsigned char* bytes, std::size_t length) {
  // NULs stay NULs so that a field's end can still be found.
  std::string out = codepage::fromHost(
      std::string_view(reinterpret_cast<const char*>(bytes), length), codepage::kDefaultHostCcsid);
  // Works by index, so it relies on the conversion giving one character for each byte.
  for (std::size_t i = 0; i < length && i < out.size(); ++i)
    if (bytes[i] == 0) out[i] = '\0';
  return out;
}

int dbcsFlag(int ansiCodePage, int hostCcsid) {
  for (int page : {874, 932, 936, 949, 950})
    if (ansiCodePage == page) return 1;
  for (int ccsid : {933, 935, 937, 5026, 5035, 9030})
    if (hostCcsid == ccsid) return 1;
  return 0;
}

void decodeHandshake(const unsigned char* r, std::size_t length, ServerDescription& d) {
  d.handshakeLength = static_cast<int>(length);
  d.hostCcsid = r[kHostCcsidAt] << 8 | r[kHostCcsidAt + 1];
  d.pcCodePage = codepage::kAnsiCcsid;
  // Reads the two fields set just above, so it must follow them.
  d.dbcs = dbcsFlag(d.pcCodePage, d.hostCcsid);
  d.interactive = r[kInteractiveAt] != 0;
  const unsigned char* v = r + kVersionAt;
  if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 1) {
    d.version = 1;
  } else {
    // Bytes 3, 7, 0 give 370, which is listed; 5, 2, 0 give 520, which is not, so the version
    // becomes 0.
    d.version = v[0] * 100 + v[1] * 10 + v[2];
    if (!findHostVersion(d.version)) d.version = 0;
  }
  textField(r, kServerNameAt, kServerNameWidth, d.serverName, sizeof d.serverName);
  textField(r, kServerTypeAt, kServerTypeWidth, d.serverType, sizeof d.serverType);
  textField(r, kUserIdAt, kUserIdWidth, d.userId, sizeof d.userId);
  textField(r, kSerialAt, kSerialWidth, d.serialNumber, sizeof d.serialNumber);
  // The job name keeps all its characters.
  const std::string job = ebcdicToAscii(r + kJobNameAt, kJobNameWidth);
  std::memset(d.jobName, 0, sizeof d.jobName);
  // At most 26 of the 27 bytes are filled, so the zeroed last one ends the string.
  std::memcpy(d.jobName, job.data(), std::min(job.size(), kJobNameWidth));
  for (int s = 0; s < 3; ++s) {
    const unsigned char* p = r + kStampAt[s];
    d.stamps[s][0] = p[0] << 8 | p[1];
    // The first value takes two bytes, so value i sits at p[i + 1]; the first stamp thus spans
    // bytes 72 to 78.
    for (int i = 1; i < 6; ++i) d.stamps[s][i] = p[i + 1];
  }
}
