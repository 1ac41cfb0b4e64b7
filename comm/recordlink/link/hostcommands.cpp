#include "comm/recordlink/link/hostcommands.h"

#include "comm/recordlink/link/converter.h"
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/messagetext.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr U2 kProgramOutputReply = 0x8003;
constexpr U2 kMessageEntryHeader = 13;
constexpr U2 kMessageBufferHeader = 6;
constexpr U4 kLongestMessageText = 512;
constexpr U4 kFixedMessageLength = 41;


U2 word(const U2* list, std::size_t index) { return list[index]; }

void putWord(unsigned char* at, U2 value) { std::memcpy(at, &value, sizeof value); }
U2 getWord(const unsigned char* at) {
  U2 value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

bool sendsBytes(U2 usage) { return usage == 1 || usage == 3; }

// A host text converted to the workstation, kept at `width` bytes.
std::string converted(std::string text, U2 ccsid) {
  const std::size_t width = text.size();
  DdmGlobal::converter().fromHost(text, ccsid);
  text.resize(width, ' ');
  return text;
}

}  // namespace

std::string RunCommandRequest::body() const {
  return std::string(1, '\0') + bigEndian(static_cast<U4>(command_.size() + 6), 4) + bigEndian(0x1101, 2) + command_;
}

CallProgramRequest::CallProgramRequest(const std::string& program, const std::string& library,
                                       const ProgramParameterList* list, const unsigned char* data)
    : HostServerRequest(kRemoteCommandServerId, kWholeBody, 0x1003), program_(program), library_(library), list_(list),
      data_(data) {}

std::string CallProgramRequest::body() const {
  std::string out = program_.substr(0, 10);
  out.resize(10, '\x40');
  std::string library = library_.substr(0, 10);
  library.resize(10, '\x40');
  const U2 count = list_ ? word(list_, 1) : 0;
  out += library + std::string(1, '\0') + bigEndian(count, 2);
  for (U2 k = 0; k < count; ++k) {
    const U2 offset = word(list_, 2 + 3 * k), length = word(list_, 3 + 3 * k), usage = word(list_, 4 + 3 * k);
    const bool withBytes = sendsBytes(usage) && data_;
    out += bigEndian(12u + (withBytes ? length : 0u), 4) + bigEndian(kParmProgramParameter, 2) + bigEndian(length, 4) +
           bigEndian(usage, 2);
    if (withBytes) out.append(reinterpret_cast<const char*>(data_) + offset, length);
  }
  return out;
}

void HostMessagesReply::readMessages(const DsInput& in, U4 start) {
  if (!buffer_) return;
  U4 at = start + 22;
  const U2 count = static_cast<U2>(readNumber(in, at, 2));
  const U2 capacity = getWord(buffer_);
  U4 position = kMessageBufferHeader;
  at = start + 24;
  for (U2 m = 0; m < count; ++m) {
    const U4 messageStart = at;
    U4 cursor = messageStart;
    const U4 messageLength = readNumber(in, cursor, 4);
    if (messageLength < kFixedMessageLength) throwMalformed("a host message has the length " + std::to_string(messageLength));
    const DsInput message = in.endingAt(messageStart + messageLength, "a host message");
    const auto text = [&](U4 offset, U4 length) {
      return std::string(reinterpret_cast<const char*>(message.at(messageStart + offset, length, "a host message")), length);
    };
    const std::string id = text(6, 7);
    const std::string type = text(13, 2);
    U4 field = messageStart + 15;
    const U2 severity = static_cast<U2>(readNumber(message, field, 2));
    field = messageStart + 37;
    const U4 dataLength = readNumber(message, field, 2);
    const U4 textLength = readNumber(message, field, 2);
    const std::string messageText = text(kFixedMessageLength + dataLength, textLength)
                                        .substr(0, kLongestMessageText);
    const U4 t = static_cast<U4>(messageText.size());
    if (position + kMessageEntryHeader + t > capacity) {
      reportError(recordMessage(kMsgHostMessageNotStored));
      return;
    }
    HostMessageBuffer* entry = buffer_ + position;
    const std::string entryText = converted(type, ccsid_) + converted(id, ccsid_) + converted(messageText, ccsid_);
    putWord(entry, static_cast<U2>(kMessageEntryHeader + t));
    putWord(entry + 2, severity);
    std::memcpy(entry + 4, entryText.data(), 9 + t);
    position += kMessageEntryHeader + t;
    at = messageStart + messageLength;
    if (severity != 0) {
      reportError(converted(id, ccsid_) + " " + converted(messageText, ccsid_));
      status_ = kHostMessageStatus;
    }
  }
  putWord(buffer_ + 2, static_cast<U2>(position));
  putWord(buffer_ + 4, count);
}

CallProgramReply::CallProgramReply(ProgramParameterList* list, unsigned char* data, HostMessageBuffer* buffer, U2 ccsid)
    : HostMessagesReply(buffer, ccsid),
      list_(list),
      data_(data),
      dataCapacity_(list ? list[0] : 0),
      parameterCapacity_(list ? list[1] : 0) {}

void CallProgramReply::decomposeBody(const DsInput& in, U4 start) {
  U4 at = start + 18;
  if (readNumber(in, at, 2) != kProgramOutputReply) {
    readMessages(in, start);
    return;
  }
  at = start + 22;
  const U2 count = static_cast<U2>(readNumber(in, at, 2));
  if (count > parameterCapacity_ || !list_ || !data_)
    throwMalformed("the host returned " + std::to_string(count) + " program parameters, the list has room for " +
                   std::to_string(parameterCapacity_));
  at = start + 24;
  U4 stored = 0;
  for (U2 k = 0; k < count; ++k) {
    const U4 entryStart = at;
    U4 cursor = entryStart;
    const U4 entryLength = readNumber(in, cursor, 4);
    cursor = entryStart + 6;
    const U4 dataLength = readNumber(in, cursor, 4);
    const U2 usage = static_cast<U2>(readNumber(in, cursor, 2));
    if (entryLength < 12 + dataLength) throwMalformed("a program parameter is longer than its entry");
    if (stored + dataLength > dataCapacity_)
      throwMalformed("the host returned more program data than the data area holds (" +
                     std::to_string(dataCapacity_) + " bytes)");
    std::memcpy(data_ + stored, in.at(entryStart + 12, dataLength, "a program parameter"), dataLength);
    list_[2 + 3 * k] = static_cast<U2>(stored);
    list_[3 + 3 * k] = static_cast<U2>(dataLength);
    list_[4 + 3 * k] = usage;
    stored += dataLength;
    at = entryStart + entryLength;
  }
  list_[1] = count;
  list_[0] = static_cast<U2>(stored);
}
