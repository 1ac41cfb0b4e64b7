// Reading a remote-command reply: its result and its host messages, which go
// to the caller's message buffer and the error log.
#include "comm/recordlink/link/errorlog.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/remote/rocitems.h"

#include <cstring>

namespace {

constexpr U4 kResultMark = 0x30000000;
// The message buffer: size, used and count (workstation order), then entries.
constexpr U2 kBufferHeader = 6;
// An entry: length, severity, type (2), identifier (7), then the text.
constexpr U2 kEntryHeader = 13;
constexpr U2 kEntryPrefix = 4;
constexpr int kSmallestSpace = 15;

U2 field(const void* buffer, std::size_t offset) {
  U2 value;
  std::memcpy(&value, static_cast<const unsigned char*>(buffer) + offset, sizeof value);
  return value;
}

void setField(void* buffer, std::size_t offset, U2 value) {
  std::memcpy(static_cast<unsigned char*>(buffer) + offset, &value, sizeof value);
}

// Converts the characters in place from the CCSID; answers the export's code.
U2 fromHost(std::string& text, U2 ccsid) {
  if (text.empty()) return 0;
  return static_cast<U2>(HVNR_Convert_BPString_From_Ccsid(text.data(), static_cast<int>(text.size()), ccsid));
}

}  // namespace

U2 RocMessageDsItem::formatText(U2 ccsid) {
  idText_ = idItem_.text();
  messageText_ = textItem_.text();
  U2 rc = fromHost(idText_, ccsid);
  if (rc == 0) rc = fromHost(messageText_, ccsid);
  if (rc != 0)
    reportError(recordMessage(kMsgHostMessageNotConverted));
  else
    reportError(idText_ + "  " + messageText_);
  return rc;
}

void RocMessageDsItem::copyToBuffer(U2 ccsid, void* buffer, U2& position) {
  U2 rc = formatText(ccsid);
  if (rc == 0) {
    typeText_ = typeItem_.text();
    rc = fromHost(typeText_, ccsid);
  }
  const U2 size = field(buffer, 0);
  if (field(buffer, 4) == 0) position = kBufferHeader;
  // A buffer that already holds entries but no position to go on from is
  // refused rather than overwritten from its header.
  const int space = static_cast<int>(size) - static_cast<int>(position);
  if (rc != 0 || position < kBufferHeader || space < kSmallestSpace) {
    reportError(recordMessage(kMsgHostMessageNotStored));
    return;
  }
  const U2 textLength = static_cast<U2>(messageText_.size());
  if (field(buffer, 2) == 0) setField(buffer, 2, kBufferHeader);
  setField(buffer, 2, static_cast<U2>(field(buffer, 2) + textLength + kEntryHeader));
  unsigned char* entry = static_cast<unsigned char*>(buffer) + position;
  setField(entry, 2, severity());
  std::string s = typeText_ + idText_ + messageText_;
  s.resize(static_cast<std::size_t>(textLength) + 9, ' ');
  if (textLength + kEntryHeader > space) {
    std::memcpy(entry + kEntryPrefix, s.data(), static_cast<std::size_t>(space - kEntryPrefix));
    setField(entry, 0, static_cast<U2>(space));
    position = static_cast<U2>(size + 1);
  } else {
    std::memcpy(entry + kEntryPrefix, s.data(), s.size());
    setField(entry, 0, static_cast<U2>(textLength + kEntryHeader));
    position = static_cast<U2>(position + textLength + kEntryHeader);
  }
  setField(buffer, 4, static_cast<U2>(field(buffer, 4) + 1));
}

U4 processRemoteCmdReply(RocEnvelopeDsItem& reply, void* messageBuffer, U2 ccsid) {
  DsItem* outer = reply.find(kRocOuterReply);
  if (!outer) return 1;
  DsItem* inner = outer->find(kRocInnerReply);
  if (!inner) return 1;
  auto* result = dynamic_cast<RocResultDsItem*>(inner->find(kRocResult));
  if (!result) return 0;
  const U4 outcome = result->result() | kResultMark;
  auto* list = dynamic_cast<RocMessageListDsItem*>(result->find(kRocMessageList));
  if (!list) return outcome;
  U2 position = 0;
  for (U4 i = 0; i < list->messageCount() && i < list->count(); ++i) {
    auto* message = dynamic_cast<RocMessageDsItem*>(list->at(i));
    if (!message) continue;
    if (messageBuffer)
      message->copyToBuffer(ccsid, messageBuffer, position);
    else
      message->formatText(ccsid);
  }
  return outcome;
}
