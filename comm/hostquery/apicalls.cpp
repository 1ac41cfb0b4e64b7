// Published host APIs called as remote programs of a server's remote
// location: numbers travel big-endian, texts in the host's code page.
#include "comm/hostquery/daemonlink.h"
#include "comm/hostquery/request.h"

#include "comm/linkpipe/ipcglobal.h"
#include "comm/recordlink/recordlink.h"
#include "comm/hostquery/requestitems.h"
#include "comm/linkpipe/linkpipe.h"

#include "platform/hostdaemon/hostapi.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace daemonlink;

namespace {

constexpr uint16_t kPassedAndReturned = 3;
constexpr uint16_t kReturned = 2;
constexpr std::size_t kReceiverSize = 24;
constexpr std::size_t kErrorCodeSize = 116;

// The parameter descriptor: total length, count, then offset, length and
// usage of each parameter (workstation order).
struct Descriptor {
  std::vector<uint16_t> words{0, 0};
  void add(uint16_t offset, uint16_t length, uint16_t usage) {
    words.insert(words.end(), {offset, length, usage});
    words[0] = static_cast<uint16_t>(offset + length);
  }
};

int runProgram(const char* program, const std::string& location, Descriptor& descriptor, unsigned char* area) {
  unsigned char messages[512] = {};
  const uint16_t status[3] = {140, 0, 0};
  std::memcpy(messages, status, sizeof status);
  return HVNC_Run_Server_Pgm(program, location.c_str(), descriptor.words.data(), area, messages);
}

}  // namespace

namespace daemonlink {

void errorCodeToHost(const void* errorCode, unsigned char* hostForm) {
  std::memcpy(hostForm, errorCode, kErrorCodeSize);
  putBig32(hostForm, word(static_cast<const unsigned char*>(errorCode), 0));
}

void errorCodeFromHost(unsigned char* hostForm, void* errorCode, uint16_t ccsid) {
  const uint32_t available = getBig32(hostForm + 4);
  if (available == 0) return;
  auto* out = static_cast<unsigned char*>(errorCode);
  setWord(hostForm, 0, word(out, 0));
  setWord(hostForm, 4, available);
  HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(hostForm + 8), 7, ccsid);
  HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(hostForm + 16), 100, ccsid);
  std::memcpy(out, hostForm, kErrorCodeSize);
}

}  // namespace daemonlink

extern "C" int16_t QUSRUSAT(const char* server, void* receiver, uint32_t receiverLength, const char* format,
                            const char* qualifiedName, void* errorCode) {
  ActiveServerRecord* record = hq::activeServer(server);
  if (!record) return QRERC_PROG_ERR;
  if (NylConnectXCB(server) != 0) return QRERC_CANCEL;
  const auto ccsid = static_cast<uint16_t>(xcbWord(record->xcb, xcb::kHostCcsid));
  const std::string location = xcbText(record->xcb, xcb::kPartnerName);

  unsigned char area[172] = {};
  putBig32(area + 4, kReceiverSize);
  putBig32(area + 24, receiverLength);
  uint16_t given = 2;
  if (format) {
    ++given;
    std::memcpy(area + 28, format, strnlen(format, 8));
    HVNR_Convert_BPString_To_Ccsid(reinterpret_cast<char*>(area + 28), 8, ccsid);
  }
  if (qualifiedName) {
    ++given;
    std::memcpy(area + 36, qualifiedName, strnlen(qualifiedName, 20));
    HVNR_Convert_BPString_To_Ccsid(reinterpret_cast<char*>(area + 36), 20, ccsid);
  }
  if (errorCode) {
    ++given;
    errorCodeToHost(errorCode, area + 56);
  }
  Descriptor descriptor;
  descriptor.add(0, kReceiverSize, kReturned);
  descriptor.add(24, 4, kPassedAndReturned);
  descriptor.add(28, 8, kPassedAndReturned);
  descriptor.add(36, 20, kPassedAndReturned);
  descriptor.add(56, kErrorCodeSize, kPassedAndReturned);
  descriptor.words[1] = given;
  const int rc = runProgram("*LIBL/QUSRUSAT", location, descriptor, area);
  if (rc == 0 && errorCode) errorCodeFromHost(area + 56, errorCode, ccsid);
  if (rc == 0 && receiver) {
    unsigned char* r = area;
    for (int i = 0; i < 3; ++i) setWord(r, 4 * i, getBig32(r + 4 * i));
    HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(r + 12), 1, ccsid);
    HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(r + 13), 1, ccsid);
    HVNR_Convert_BPString_From_Ccsid(reinterpret_cast<char*>(r + 14), 10, ccsid);
    std::memcpy(receiver, r, std::min<std::size_t>(kReceiverSize, receiverLength));
  }
  return static_cast<int16_t>(rc);
}

// ---- the CCSID APIs and the queries on them ------------------------------------------

namespace {

constexpr std::size_t kFeedbackSize = 12;
constexpr std::size_t kElementListSize = 128;
constexpr uint32_t kMaxListEntries = 16;
constexpr uint32_t kFlagUseCache = 0x10;
constexpr uint16_t kElementsGroup = 2, kElementsFunction = 7;

// The feedback (two 16-bit and two 32-bit words, big-endian on the host)
// into the caller's structure in the workstation's order.
void takeFeedback(const unsigned char* host, void* feedback) {
  const uint16_t first = getBig16(host), second = getBig16(host + 2);
  if (feedback) {
    auto* out = static_cast<unsigned char*>(feedback);
    std::memcpy(out, &first, 2);
    std::memcpy(out + 2, &second, 2);
    setWord(out, 4, getBig32(host + 4));
    setWord(out, 8, getBig32(host + 8));
  }
}

// The element count, the fourth value and the list from host form: the
// first count / 2 entries (at most 16) converted word by word.
void takeElements(const unsigned char* host, uint32_t* count, uint32_t* fourth, void* list) {
  const uint32_t n = getBig32(host);
  if (count) *count = n;
  if (fourth) *fourth = getBig32(host + 4);
  if (!list) return;
  unsigned char converted[kElementListSize];
  std::memcpy(converted, host + 8, kElementListSize);
  for (uint32_t entry = 0; entry < std::min(n / 2, kMaxListEntries); ++entry)
    for (int w = 0; w < 2; ++w) setWord(converted, 8 * entry + 4 * w, getBig32(host + 8 + 8 * entry + 4 * w));
  std::memcpy(list, converted, kElementListSize);
}

// The code of a feedback in the workstation's order.
int16_t feedbackCode(const unsigned char* feedback) {
  uint16_t words[2];
  std::memcpy(words, feedback, sizeof words);
  if (words[0] == 0 && words[1] == 0) return 0;
  return static_cast<int16_t>(QRERC_NULL_CCSIDR + 16 * words[0] + words[1]);
}

const ActiveServerRecord* activeOrLogged(const char* server, const char* who) {
  const ActiveServerRecord* record = hq::activeServer(server);
  if (!record) hq::logError(std::string(who) + ":error, server not active " + (server ? server : ""));
  return record;
}

int16_t QTQGESP(const char* server, uint32_t first, uint32_t second, uint32_t* count, uint32_t* fourth, void* list,
                void* feedback) {
  const ActiveServerRecord* record = activeOrLogged(server, "QTQGESP");
  if (!record) return QRERC_PROG_ERR;
  unsigned char area[156] = {};
  putBig32(area, first);
  putBig32(area + 4, second);
  putBig32(area + 8, count ? *count : 0);
  Descriptor descriptor;
  descriptor.add(0, 4, kPassedAndReturned);
  descriptor.add(4, 4, kPassedAndReturned);
  descriptor.add(8, 4, kPassedAndReturned);
  descriptor.add(12, 4, kReturned);
  descriptor.add(16, kElementListSize, kReturned);
  descriptor.add(144, kFeedbackSize, kReturned);
  descriptor.words[1] = 6;
  const std::string location = xcbText(record->xcb, xcb::kPartnerName);
  SetServer(location.c_str());
  if (const int rc = runProgram("*LIBL/QTQGESP", location, descriptor, area)) return static_cast<int16_t>(rc);
  takeFeedback(area + 144, feedback);
  unsigned char elements[8 + kElementListSize];
  std::memcpy(elements, area + 8, 8);
  std::memcpy(elements + 8, area + 16, kElementListSize);
  takeElements(elements, count, fourth, list);
  return 0;
}

}  // namespace

extern "C" int16_t QTQGRDC(const char* server, uint32_t first, uint32_t second, uint32_t third, uint32_t* ccsid,
                           void* feedback) {
  const ActiveServerRecord* record = activeOrLogged(server, "QTQGRDC");
  if (!record) return QRERC_PROG_ERR;
  unsigned char area[28] = {};
  putBig32(area, first);
  putBig32(area + 4, second);
  putBig32(area + 8, third);
  Descriptor descriptor;
  descriptor.add(0, 4, kPassedAndReturned);
  descriptor.add(4, 4, kPassedAndReturned);
  descriptor.add(8, 4, kPassedAndReturned);
  descriptor.add(12, 4, kReturned);
  descriptor.add(16, kFeedbackSize, kReturned);
  descriptor.words[1] = 5;
  const std::string location = xcbText(record->xcb, xcb::kPartnerName);
  SetServer(location.c_str());
  if (const int rc = runProgram("*LIBL/QTQGRDC", location, descriptor, area)) return static_cast<int16_t>(rc);
  takeFeedback(area + 16, feedback);
  if (ccsid) *ccsid = getBig32(area + 12);
  return 0;
}

// The local cache of these answers (flag 0x10) is not kept: every query asks
// the host.
extern "C" int16_t NylGetRelatedDefaultCCSID(const char* server, uint32_t first, uint32_t second, uint32_t third,
                                             uint32_t* ccsid, uint32_t) {
  if (!ccsid) return QRERC_NULL_CCSIDR;
  if (IsNylServer(server) == 0) return QRERC_TOLQA_COMM_ONLY;
  const ActiveServerRecord* record = hq::activeServer(server);
  if (!record) return QRERC_PROG_ERR;
  if (const int rc = signon(server)) return static_cast<int16_t>(rc);
  const std::string location = xcbText(record->xcb, xcb::kPartnerName);
  unsigned char feedback[kFeedbackSize] = {};
  const int16_t rc = QTQGRDC(server, first, second, third, ccsid, feedback);
  Signoff(location.c_str());
  return rc != 0 ? rc : feedbackCode(feedback);
}

extern "C" int16_t NylGetESCSEPElements(const char* server, uint32_t first, uint32_t second, uint32_t* count,
                                        uint32_t* fourth, void* list, uint32_t) {
  if (hq::isLocalServer(server)) return QRERC_INACT;
  const ActiveServerRecord* record = hq::activeServer(server);
  unsigned char feedback[kFeedbackSize] = {};
  if (IsNylServer(server) != 0) {
    if (!record) return QRERC_PROG_ERR;
    if (const int rc = signon(server)) return static_cast<int16_t>(rc);
    if (const int16_t rc = QTQGESP(server, first, second, count, fourth, list, feedback)) {
      Signoff(xcbText(record->xcb, xcb::kPartnerName));
      return rc;
    }
  } else {
    if (!record) return QRERC_PROG_ERR;
    // The channel serves this query from the host level that the object check learnt.
    if (record->xcb.bytes[xcb::kReleaseIndex] < 7) return QRERC_NOT_SUPPORTED;
    IpcChannel* channel = nullptr;
    if (hq::connectServer(server, 0, &channel) != 0 || !channel) return QRERC_COMM_ERR;
    std::vector<unsigned char> buffer(1024, 0);
    putBig16(buffer.data(), kElementsGroup);
    putBig16(buffer.data() + 2, kElementsFunction);
    putBig32(buffer.data() + 4, first);
    putBig32(buffer.data() + 8, second);
    putBig32(buffer.data() + 12, count ? *count : 0);
    if (const int16_t rc = hq::writeMessage(channel, buffer.data(), 16, 2)) {
      IpcClose(channel);
      return rc;
    }
    const int16_t rc = QreReadReplyRc(channel, buffer.data(), uint16_t(buffer.size()));
    IpcClose(channel);
    if (rc != 0) return rc;
    takeElements(buffer.data() + 8, count, fourth, list);
    takeFeedback(buffer.data() + 144, feedback);
  }
  Signoff(xcbText(record->xcb, xcb::kPartnerName));
  return feedbackCode(feedback);
}
