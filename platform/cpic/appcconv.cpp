#include "platform/cpic/appcconv.h"

#include "platform/cpic/cpic.h"
#include "platform/cpic/standin.h"
#ifdef APPCCONV_PC_SUPPORT
#include "platform/cpic/snanode.h"
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

using Cid = std::array<unsigned char, CM_CID_SIZE>;

// The library's state, never destroyed: conversations may still be ended
// from other libraries' exit code.
struct State {
  std::mutex lock;
  std::map<std::uint32_t, Cid> conversations;  // under lock
  std::uint32_t nextId = 1;                     // under lock
  bool appcStarted = false;                     // under lock
  std::map<std::string, std::string> sideInfo;  // under lock
  std::uint32_t lastSense = 0;                  // under lock
};
State& state() {
  static State* s = new State;
  return *s;
}

// Sense data of a refused allocation (security not valid, program unknown).
constexpr std::uint32_t kSenseSecurity = 0x080F6051;
constexpr std::uint32_t kSenseProgramUnknown = 0x10086021;
constexpr std::uint32_t kSenseOther = 0x08570003;

bool findConversation(std::uint32_t id, Cid& cid) {
  const std::lock_guard<std::mutex> hold(state().lock);
  const auto it = state().conversations.find(id);
  if (it == state().conversations.end()) return false;
  cid = it->second;
  return true;
}

void forget(std::uint32_t id) {
  const std::lock_guard<std::mutex> hold(state().lock);
  state().conversations.erase(id);
}

// A CPI-C code that would read as one of this library's own.
int answer(CM_RETURN_CODE rc) {
  return rc == appcconv::kMoreData || rc == appcconv::kReadAgain ? appcconv::kOtherFailure : rc;
}

#ifdef APPCCONV_PC_SUPPORT
// The running SNA node has the partner among its partners (names compared
// without case).
bool partnerKnown(const std::string& partner) {
  try {
    if (!snanode::active()) return false;
    for (const std::string& known : snanode::readConfig().partners)
      if (known.size() == partner.size() &&
          std::equal(known.begin(), known.end(), partner.begin(),
                     [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) ==
                                                 std::toupper(static_cast<unsigned char>(b)); }))
        return true;
  } catch (const std::exception&) {
  }
  return false;
}
#endif

}  // namespace

extern "C" int CvccInitConv(const char* tpName, const char* partnerName, const char*, const char* modeName, int,
                            int, int, const char* userId, const char* password, std::uint32_t* conversationId) {
  if (!tpName || !*tpName || !conversationId) return appcconv::kBadArgument;
  *conversationId = 0;
  const std::string tp = tpName;
  const std::string user = userId ? userId : "", secret = password ? password : "";
  if (tp.size() > CM_TPN_SIZE || user.size() > CM_SECURITY_TEXT_SIZE || secret.size() > CM_SECURITY_TEXT_SIZE)
    return appcconv::kBadArgument;
  (void)modeName;
#ifdef APPCCONV_PC_SUPPORT
  if (!partnerKnown(partnerName ? partnerName : "")) return appcconv::kPartnerUnknown;
#else
  (void)partnerName;
#endif
  Cid cid{};
  CM_RETURN_CODE rc;
  static const unsigned char blankDestination[CM_SDN_SIZE] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  CMINIT(cid.data(), blankDestination, &rc);
  if (rc != CM_OK) return answer(rc);
  const CM_INT32 tpLength = static_cast<CM_INT32>(tp.size());
  CMSTPN(cid.data(), reinterpret_cast<const unsigned char*>(tp.data()), &tpLength, &rc);
  if (rc == CM_OK && !user.empty()) {
    const CM_INT32 type = CM_SECURITY_PROGRAM;
    CMSCST(cid.data(), &type, &rc);
    const CM_INT32 userLength = static_cast<CM_INT32>(user.size()), secretLength = static_cast<CM_INT32>(secret.size());
    if (rc == CM_OK) CMSCSU(cid.data(), reinterpret_cast<const unsigned char*>(user.data()), &userLength, &rc);
    if (rc == CM_OK) CMSCSP(cid.data(), reinterpret_cast<const unsigned char*>(secret.data()), &secretLength, &rc);
  }
  if (rc == CM_OK) CMALLC(cid.data(), &rc);
  const std::lock_guard<std::mutex> hold(state().lock);
  if (rc != CM_OK) {
    state().lastSense = rc == CM_SECURITY_NOT_VALID ? kSenseSecurity
                : rc == CM_TPN_NOT_RECOGNIZED || rc == CM_TP_NOT_AVAILABLE_NO_RETRY ? kSenseProgramUnknown
                                                                                  : kSenseOther;
    CM_RETURN_CODE ignored;
    CMDEAL(cid.data(), &ignored);
    return answer(rc);
  }
  const std::uint32_t id = state().nextId++;
  state().conversations[id] = cid;
  *conversationId = id;
  return 0;
}

extern "C" int CvccReadConv(std::uint32_t conversationId, void* buffer, std::uint32_t size, int,
                            std::uint32_t* received, std::int32_t* dataReceived, std::int32_t* statusReceived) {
  if (received) *received = 0;
  Cid cid;
  if (!findConversation(conversationId, cid) || !received || (!buffer && size > 0)) return appcconv::kBadArgument;
  const CM_INT32 requested = static_cast<CM_INT32>(std::min<std::uint32_t>(size, CM_MAX_DATA_LENGTH));
  CM_INT32 data = 0, length = 0, status = 0, rts = 0;
  CM_RETURN_CODE rc;
  CMRCV(cid.data(), static_cast<unsigned char*>(buffer), &requested, &data, &length, &status, &rts, &rc);
  if (dataReceived) *dataReceived = data;
  if (statusReceived) *statusReceived = status;
  if (rc != CM_OK) {
    // The conversation is over on a deallocation or a failure.
    if (rc != CM_OPERATION_INCOMPLETE) forget(conversationId);
    return answer(rc);
  }
  *received = static_cast<std::uint32_t>(length);
  if (status == CM_SEND_RECEIVED) return 0;
  return data == CM_NO_DATA_RECEIVED ? appcconv::kReadAgain : appcconv::kMoreData;
}

extern "C" int CvccWriteConv(std::uint32_t conversationId, const void* buffer, std::uint32_t length,
                             std::uint8_t sendType, int) {
  Cid cid;
  if (!findConversation(conversationId, cid) || (!buffer && length > 0) || length > CM_MAX_DATA_LENGTH)
    return appcconv::kBadArgument;
  const CM_INT32 type = sendType == 1 ? CM_SEND_AND_PREP_TO_RECEIVE : CM_BUFFER_DATA;
  CM_RETURN_CODE rc;
  CMSST(cid.data(), &type, &rc);
  if (rc != CM_OK) return answer(rc);
  const CM_INT32 n = static_cast<CM_INT32>(length);
  CM_INT32 rts = 0;
  CMSEND(cid.data(), static_cast<const unsigned char*>(buffer), &n, &rts, &rc);
  if (rc != CM_OK && rc != CM_PROGRAM_STATE_CHECK && rc != CM_PROGRAM_PARAMETER_CHECK) forget(conversationId);
  return answer(rc);
}

extern "C" int CvccTermConv(std::uint32_t conversationId) {
  Cid cid;
  if (!findConversation(conversationId, cid)) return appcconv::kBadArgument;
  forget(conversationId);
  CM_RETURN_CODE rc;
  CMDEAL(cid.data(), &rc);
  if (rc == CM_PROGRAM_STATE_CHECK) {
    // The partner still has the turn: end without it.
    const CM_INT32 type = CM_DEALLOCATE_ABEND;
    CMSDT(cid.data(), &type, &rc);
    CMDEAL(cid.data(), &rc);
  }
  return answer(rc);
}

extern "C" void* CvccGetCpicBuffer(std::uint32_t size) { return size == 0 ? nullptr : std::calloc(size, 1); }

extern "C" void CvccFreeCpicBuffer(void* buffer) { std::free(buffer); }

extern "C" int CvccSetMaxWaitTime(std::uint32_t conversationId, std::uint32_t milliseconds) {
  Cid cid;
  if (!findConversation(conversationId, cid)) return appcconv::kBadArgument;
  // A shorter wait for a stand-in partner ($OSTRIN_APPC_WAIT seconds).
  if (const char* text = std::getenv("OSTRIN_APPC_WAIT"); text && *text) {
    const long seconds = std::strtol(text, nullptr, 10);
    if (seconds > 0 && seconds < 86400) milliseconds = static_cast<std::uint32_t>(seconds * 1000);
  }
  return answer(cpic::setWaitLimit(cid.data(), std::chrono::milliseconds(milliseconds)));
}

extern "C" int CvccGetSenseData(std::uint32_t, std::uint32_t* sense) {
  if (!sense) return appcconv::kBadArgument;
  const std::lock_guard<std::mutex> hold(state().lock);
  *sense = state().lastSense;
  return 0;
}

extern "C" int CvccSetServiceSideInfo(const char* tpName, const char* value) {
  if (!tpName || !*tpName) return appcconv::kBadArgument;
  const std::lock_guard<std::mutex> hold(state().lock);
  if (!state().appcStarted) return appcconv::kAppcNotStarted;
  state().sideInfo[tpName] = value ? value : "";
  return 0;
}

extern "C" int CvccStartAppc() {
  const std::lock_guard<std::mutex> hold(state().lock);
  state().appcStarted = true;
  return 0;
}
