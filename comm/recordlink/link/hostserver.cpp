#include "comm/recordlink/link/hostserver.h"

#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/recordlink.h"

namespace {

std::string seedBytes(const unsigned char* seed) {
  return seed ? std::string(reinterpret_cast<const char*>(seed), 8) : std::string(8, '\0');
}

// The text cut or padded (with `pad`) to exactly `size` bytes.
std::string exactly(std::string text, std::size_t size, char pad) {
  text.resize(size, pad);
  return text;
}

constexpr U4 kCorrelation = 1;

}  // namespace

void HostServerRequest::compose(unsigned char* buffer, U4& offset) {
  writeNumber(buffer, offset, getLength(), 4);
  writeNumber(buffer, offset, 0, 2);
  writeNumber(buffer, offset, serverId_, 2);
  writeNumber(buffer, offset, 0, 4);
  writeNumber(buffer, offset, kCorrelation, 4);
  writeNumber(buffer, offset, templateLength_ == kWholeBody ? getLength() - kHostHeaderSize : templateLength_, 2);
  writeNumber(buffer, offset, requestId_, 2);
  DsBytesItem(body()).compose(buffer, offset);
}

std::string HostServerRequest::parameter(U2 codePoint, const std::string& data) {
  return bigEndian(static_cast<U4>(data.size() + 6), 4) + bigEndian(codePoint, 2) + data;
}

void HostServerReply::decompose(const DsInput& in, U4& offset) {
  const U4 start = offset;
  const U4 length = readNumber(in, offset, 4);
  if (length < kHostHeaderSize + 4) throwMalformed("a host-server reply has the length " + std::to_string(length));
  const DsInput reply = in.endingAt(start + length, "a host-server reply");
  U4 at = start + kHostHeaderSize;
  primary_ = static_cast<U2>(readNumber(reply, at, 2));
  secondary_ = static_cast<U2>(readNumber(reply, at, 2));
  decomposeBody(reply, start);
  offset = start + length;
}

std::string SignonAttributesRequest::body() const {
  return parameter(kParmClientVersion, bigEndian(1, 4)) + parameter(kParmDataStreamLevel, bigEndian(0, 2)) +
         parameter(kParmSeed, seedBytes(clientSeed_));
}

void SignonAttributesReply::decomposeBody(const DsInput& in, U4 start) {
  if (primary_ != 0) return;
  U4 at = start + 26;
  const U4 firstLength = readNumber(in, at, 2);
  const U4 firstCodePoint = readNumber(in, at, 2);
  const U4 seedAt = start + (firstLength == 14 && firstCodePoint == kParmSeed ? 30 : 48);
  const unsigned char* seed = in.at(seedAt, 8, "the server seed");
  std::copy(seed, seed + 8, serverSeed_.begin());
}

std::string SignonInfoRequest::body() const {
  return std::string(1, '\x01') + parameter(kParmUserId, exactly(userId_, 10, '\x40')) +
         parameter(kParmPassword, exactly(substitute_, 8, '\0'));
}

std::string ChangePasswordRequest::body() const {
  return std::string(1, '\x01') + parameter(kParmUserId, exactly(userId_, 10, '\x40')) +
         parameter(kParmPassword, exactly(oldSubstitute_, 8, '\0')) +
         parameter(kParmProtectedOld, exactly(protectedOld_, 8, '\0')) +
         parameter(kParmProtectedNew, exactly(protectedNew_, 8, '\0'));
}

std::string SeedExchangeRequest::body() const { return seedBytes(clientSeed_); }

void SeedExchangeReply::decomposeBody(const DsInput& in, U4 start) {
  if (primary_ != 0) return;
  const unsigned char* seed = in.at(start + 24, 8, "the server seed");
  std::copy(seed, seed + 8, serverSeed_.begin());
}

std::string CentralAttributesRequest::body() const {
  return bigEndian(0, 2) + bigEndian(0, 2) + bigEndian(DdmGlobal::converter().workstationCcsid(), 4) + bigEndian(1, 4) +
         bigEndian(0, 2) + bigEndian(0, 2) + bigEndian(0, 2);
}

void CentralAttributesReply::decomposeBody(const DsInput& in, U4 start) {
  U4 at = start + 28;
  value_ = readNumber(in, at, 4);
}

std::string StartServerRequest::body() const {
  return std::string("\x01\x01", 2) + parameter(kParmUserId, exactly(userId_, 10, '\x40')) +
         parameter(kParmPassword, exactly(substitute_, 8, '\0'));
}

StartServerReply::Status StartServerReply::status() const {
  if (primary_ == 0) return kSignedOn;
  if (primary_ == 3 && secondary_ == 13) return kPasswordExpired;
  if (primary_ == 2 || primary_ == 3) return kRefused;
  return kOtherFailure;
}

namespace {

// The language of the workstation's code page, as four EBCDIC digits.
std::string languageDigits(U4 codePage) {
  switch (codePage) {
    case 932: return "\xF2\xF9\xF6\xF2";
    case 936: return "\xF2\xF9\xF8\xF9";
    case 949: return "\xF2\xF9\xF8\xF6";
    default: return "\xF2\xF9\xF2\xF4";
  }
}

// A text field converted to the host CCSID over its whole width.
std::string hostText(const std::string& text, std::size_t width, U2 ccsid) {
  std::string field = exactly(text, width, ' ');
  HVNR_Convert_BPString_To_Ccsid(field.data(), static_cast<int>(width), ccsid);
  return field;
}

// A program parameter of the call layout: length, code point, data length,
// usage, then the data (none for an output parameter).
std::string programParameter(U4 dataLength, U2 usage, const std::string& data) {
  return bigEndian(static_cast<U4>(12 + data.size()), 4) + bigEndian(kParmProgramParameter, 2) + bigEndian(dataLength, 4) +
         bigEndian(usage, 2) + data;
}

constexpr U4 kJobInfoReceiverLength = 372;
constexpr U4 kJobCcsidOffset = 336;

}  // namespace

std::string CommandExchangeAttributesRequest::body() const {
  const U4 codePage = DdmGlobal::converter().workstationCodePage();
  return bigEndian(codePage, 4) + languageDigits(codePage) + bigEndian(1, 4) + bigEndian(0, 2);
}

void CommandExchangeAttributesReply::decomposeBody(const DsInput& in, U4 start) {
  U4 at = start + 22;
  hostCcsid_ = readNumber(in, at, 4);
  at = start + 30;
  hostVersion_ = readNumber(in, at, 4);
}

std::string JobInfoRequest::body() const {
  return hostText("QUSRJOBI", 10, ccsid_) + hostText("QSYS", 10, ccsid_) + std::string(1, '\0') + bigEndian(5, 2) +
         programParameter(kJobInfoReceiverLength, 2, std::string()) +
         programParameter(4, 1, bigEndian(kJobInfoReceiverLength, 4)) +
         programParameter(8, 1, hostText("JOBI0400", 8, ccsid_)) + programParameter(26, 1, hostText("*", 26, ccsid_)) +
         programParameter(16, 1, hostText("", 16, ccsid_));
}

void JobInfoReply::decomposeBody(const DsInput& in, U4 start) {
  if (primary_ != 0) return;
  U4 at = start + kJobCcsidOffset;
  jobCcsid_ = readNumber(in, at, 4);
}
