// The CPI-C calls. Every call answers through return_code and lets nothing
// escape; a conversation that ends (normally or not) leaves the table, so its
// identifier is refused afterwards with CM_PROGRAM_PARAMETER_CHECK.
#include "platform/cpic/appcsupport.h"
#include "platform/cpic/conversation.h"
#include "platform/cpic/cpic.h"
#include "platform/cpic/standin.h"
#include "platform/cpic/wire.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace cpic {
namespace {

// Runs a call, turning anything thrown into a product-specific error.
template <class F>
void guarded(CM_RETURN_CODE* returnCode, F&& call) {
  CM_RETURN_CODE rc;
  try {
    rc = call();
  } catch (...) {
    rc = CM_PRODUCT_SPECIFIC_ERROR;
  }
  if (returnCode) *returnCode = rc;
}

// The CPI-C code for a socket that failed, and the conversation is over.
CM_RETURN_CODE lost(const unsigned char* id, IoResult result) {
  removeConversation(id);
  return result == IoResult::PeerGone ? CM_DEALLOCATED_ABEND : CM_RESOURCE_FAILURE_NO_RETRY;
}

std::string trimmedName(const unsigned char* name, std::size_t size) {
  std::string s(reinterpret_cast<const char*>(name), size);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

CM_RETURN_CODE sendLocked(const unsigned char* id, Conversation& c, std::string_view record) {
  if (c.state != State::Send) return CM_PROGRAM_STATE_CHECK;
  std::uint8_t flags = 0;
  if (c.sendType == CM_SEND_AND_PREP_TO_RECEIVE) flags = kFlagTurn;
  if (c.sendType == CM_SEND_AND_DEALLOCATE) flags = kFlagEnd;
  const IoResult r = writeAll(c.fd, encodeFrame(FrameKind::Data, flags, record));
  if (r != IoResult::Ok) return lost(id, r);
  if (flags == kFlagTurn) c.state = State::Receive;
  if (flags == kFlagEnd) removeConversation(id);
  return CM_OK;
}

std::mutex luLock;
std::string& luName() {
  static auto* name = [] {
    const char* env = std::getenv("OSTRIN_CPIC_LU");
    return new std::string(env && *env ? env : "OSTRIN.LOCAL");
  }();
  return *name;
}

}  // namespace

void setLocalLuName(std::string_view name) {
  std::lock_guard<std::mutex> guard(luLock);
  luName() = std::string(name.substr(0, CM_PLN_SIZE));
}

std::string localLuName() {
  std::lock_guard<std::mutex> guard(luLock);
  return luName();
}

int setWaitLimit(const unsigned char* conversationId, std::chrono::milliseconds limit) {
  auto c = findConversation(conversationId);
  if (!c) return CM_PROGRAM_PARAMETER_CHECK;
  std::lock_guard<std::mutex> guard(c->lock);
  c->waitLimitMs = limit.count() < 0 ? -1 : static_cast<int>(std::min<long long>(limit.count(), 1 << 30));
  return CM_OK;
}

int sendRecord(const unsigned char* conversationId, std::string_view record) {
  CM_RETURN_CODE rc = CM_OK;
  guarded(&rc, [&] {
    auto c = findConversation(conversationId);
    if (!c) return CM_PROGRAM_PARAMETER_CHECK;
    if (record.size() > kMaxFramePayload) return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    return sendLocked(conversationId, *c, record);
  });
  return rc;
}

std::optional<ConversationSecurity> conversationSecurity(const unsigned char* conversationId) {
  auto c = findConversation(conversationId);
  if (!c) return std::nullopt;
  std::lock_guard<std::mutex> guard(c->lock);
  if (c->securityUser.empty()) return std::nullopt;
  return ConversationSecurity{c->securityUser, c->securityPassword};
}

int partnerProcessId(const unsigned char* conversationId) {
  auto c = findConversation(conversationId);
  if (!c) return 0;
  std::lock_guard<std::mutex> guard(c->lock);
  return c->pid;
}

}  // namespace cpic

using namespace cpic;

extern "C" {

void CMACCP(unsigned char* conversation_ID, CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    if (!conversation_ID) return CM_PROGRAM_PARAMETER_CHECK;
    auto c = std::make_shared<Conversation>();
    const int rc = acceptConversation(*c);
    if (rc != CM_OK) return rc;
    const ConversationId id = addConversation(std::move(c));
    std::memcpy(conversation_ID, id.data(), id.size());
    return CM_OK;
  });
}

void CMINIT(unsigned char* conversation_ID, const unsigned char* sym_dest_name,
            CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    if (!conversation_ID || !sym_dest_name) return CM_PROGRAM_PARAMETER_CHECK;
    auto c = std::make_shared<Conversation>();
    c->tpName = trimmedName(sym_dest_name, CM_SDN_SIZE);
    const ConversationId id = addConversation(std::move(c));
    std::memcpy(conversation_ID, id.data(), id.size());
    return CM_OK;
  });
}

void CMSTPN(const unsigned char* conversation_ID, const unsigned char* TP_name,
            const CM_INT32* TP_name_length, CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    auto c = findConversation(conversation_ID);
    if (!c || !TP_name || !TP_name_length || *TP_name_length < 1 || *TP_name_length > CM_TPN_SIZE)
      return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    if (c->state != State::Initialize) return CM_PROGRAM_STATE_CHECK;
    c->tpName.assign(reinterpret_cast<const char*>(TP_name), static_cast<size_t>(*TP_name_length));
    return CM_OK;
  });
}

void CMSCST(const unsigned char* conversation_ID, const CM_INT32* security_type, CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    auto c = findConversation(conversation_ID);
    if (!c || !security_type || (*security_type != CM_SECURITY_NONE && *security_type != CM_SECURITY_PROGRAM))
      return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    if (c->state != State::Initialize) return CM_PROGRAM_STATE_CHECK;
    c->securityType = *security_type;
    if (c->securityType == CM_SECURITY_NONE) {
      c->securityUser.clear();
      c->securityPassword.clear();
    }
    return CM_OK;
  });
}

namespace {
// Sets one of the two security texts of a conversation of program security.
int setSecurityText(const unsigned char* conversation_ID, const unsigned char* text, const CM_INT32* length,
                    std::string Conversation::*field) {
  auto c = findConversation(conversation_ID);
  if (!c || !text || !length || *length < 0 || *length > CM_SECURITY_TEXT_SIZE) return CM_PROGRAM_PARAMETER_CHECK;
  std::lock_guard<std::mutex> guard(c->lock);
  if (c->state != State::Initialize || c->securityType != CM_SECURITY_PROGRAM) return CM_PROGRAM_STATE_CHECK;
  ((*c).*field).assign(reinterpret_cast<const char*>(text), static_cast<size_t>(*length));
  return CM_OK;
}
}  // namespace

void CMSCSU(const unsigned char* conversation_ID, const unsigned char* user_ID, const CM_INT32* user_ID_length,
            CM_RETURN_CODE* return_code) {
  guarded(return_code,
          [&] { return setSecurityText(conversation_ID, user_ID, user_ID_length, &Conversation::securityUser); });
}

void CMSCSP(const unsigned char* conversation_ID, const unsigned char* password, const CM_INT32* password_length,
            CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    return setSecurityText(conversation_ID, password, password_length, &Conversation::securityPassword);
  });
}

void CMALLC(const unsigned char* conversation_ID, CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    auto c = findConversation(conversation_ID);
    if (!c) return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    if (c->state != State::Initialize) return CM_PROGRAM_STATE_CHECK;
    if (c->tpName.empty()) return CM_PROGRAM_PARAMETER_CHECK;
    const int rc = allocateConversation(*c);
    if (rc == CM_OK) c->state = State::Send;
    return rc;
  });
}

void CMEPLN(const unsigned char* conversation_ID, unsigned char* partner_LU_name,
            CM_INT32* partner_LU_name_length, CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    auto c = findConversation(conversation_ID);
    if (!c || !partner_LU_name || !partner_LU_name_length) return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    const size_t n = std::min<size_t>(c->partnerLu.size(), CM_PLN_SIZE);
    std::memcpy(partner_LU_name, c->partnerLu.data(), n);
    *partner_LU_name_length = static_cast<CM_INT32>(n);
    return CM_OK;
  });
}

void CMECS(const unsigned char* conversation_ID, CM_CONVERSATION_STATE* conversation_state,
           CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    auto c = findConversation(conversation_ID);
    if (!c || !conversation_state) return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    switch (c->state) {
      case State::Initialize: *conversation_state = CM_INITIALIZE_STATE; break;
      case State::Send: *conversation_state = CM_SEND_STATE; break;
      case State::Receive: *conversation_state = CM_RECEIVE_STATE; break;
    }
    return CM_OK;
  });
}

void CMSST(const unsigned char* conversation_ID, const CM_SEND_TYPE* send_type,
           CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    auto c = findConversation(conversation_ID);
    if (!c || !send_type) return CM_PROGRAM_PARAMETER_CHECK;
    // Confirmation needs a sync level above none, which these conversations never have.
    if (*send_type < CM_BUFFER_DATA || *send_type > CM_SEND_AND_DEALLOCATE ||
        *send_type == CM_SEND_AND_CONFIRM)
      return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    c->sendType = *send_type;
    return CM_OK;
  });
}

void CMSEND(const unsigned char* conversation_ID, const unsigned char* buffer,
            const CM_INT32* send_length, CM_REQUEST_TO_SEND_RECEIVED* request_to_send_received,
            CM_RETURN_CODE* return_code) {
  if (request_to_send_received) *request_to_send_received = CM_REQ_TO_SEND_NOT_RECEIVED;
  guarded(return_code, [&] {
    auto c = findConversation(conversation_ID);
    if (!c || !send_length || *send_length < 0 || *send_length > CM_MAX_DATA_LENGTH ||
        (!buffer && *send_length > 0))
      return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    return sendLocked(conversation_ID, *c,
                      std::string_view(reinterpret_cast<const char*>(buffer), static_cast<size_t>(*send_length)));
  });
}

void CMRCV(const unsigned char* conversation_ID, unsigned char* buffer, const CM_INT32* requested_length,
           CM_DATA_RECEIVED_TYPE* data_received, CM_INT32* received_length,
           CM_STATUS_RECEIVED* status_received, CM_REQUEST_TO_SEND_RECEIVED* request_to_send_received,
           CM_RETURN_CODE* return_code) {
  if (data_received) *data_received = CM_NO_DATA_RECEIVED;
  if (received_length) *received_length = 0;
  if (status_received) *status_received = CM_NO_STATUS_RECEIVED;
  if (request_to_send_received) *request_to_send_received = CM_REQ_TO_SEND_NOT_RECEIVED;
  guarded(return_code, [&] {
    auto c = findConversation(conversation_ID);
    if (!c || !requested_length || *requested_length < 0 || *requested_length > CM_MAX_DATA_LENGTH ||
        (!buffer && *requested_length > 0) || !data_received || !received_length || !status_received)
      return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    if (c->state == State::Initialize) return CM_PROGRAM_STATE_CHECK;
    if (c->state == State::Send) {
      // Receiving in Send state gives the partner the turn first.
      const IoResult r = writeAll(c->fd, encodeFrame(FrameKind::Turn, 0, {}));
      if (r != IoResult::Ok) return lost(conversation_ID, r);
      c->state = State::Receive;
    }
    if (!c->haveRecord) {
      if (c->endPending) {
        removeConversation(conversation_ID);
        return CM_DEALLOCATED_NORMAL;
      }
      Frame frame;
      const IoResult r = readFrame(c->fd, c->inbox, frame, c->waitLimitMs);
      if (r == IoResult::TimedOut) return CM_OPERATION_INCOMPLETE;
      if (r != IoResult::Ok) return lost(conversation_ID, r);
      switch (frame.kind) {
        case FrameKind::Data:
          c->record = std::move(frame.payload);
          c->recordOffset = 0;
          c->recordFlags = frame.flags;
          c->haveRecord = true;
          break;
        case FrameKind::Turn:
          *status_received = CM_SEND_RECEIVED;
          c->state = State::Send;
          return CM_OK;
        case FrameKind::EndNormal:
          removeConversation(conversation_ID);
          return CM_DEALLOCATED_NORMAL;
        case FrameKind::EndAbnormal:
          removeConversation(conversation_ID);
          return CM_DEALLOCATED_ABEND;
        case FrameKind::Attach:
          return lost(conversation_ID, IoResult::Failed);
      }
    }
    const size_t left = c->record.size() - c->recordOffset;
    const size_t n = std::min<size_t>(left, static_cast<size_t>(*requested_length));
    if (n > 0) std::memcpy(buffer, c->record.data() + c->recordOffset, n);
    c->recordOffset += n;
    *received_length = static_cast<CM_INT32>(n);
    if (n < left) {
      *data_received = CM_INCOMPLETE_DATA_RECEIVED;
      return CM_OK;
    }
    *data_received = CM_COMPLETE_DATA_RECEIVED;
    c->haveRecord = false;
    c->record.clear();
    if (c->recordFlags & kFlagTurn) {
      *status_received = CM_SEND_RECEIVED;
      c->state = State::Send;
    }
    if (c->recordFlags & kFlagEnd) c->endPending = true;
    return CM_OK;
  });
}

void CMSDT(const unsigned char* conversation_ID, const CM_DEALLOCATE_TYPE* deallocate_type,
           CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    auto c = findConversation(conversation_ID);
    if (!c || !deallocate_type) return CM_PROGRAM_PARAMETER_CHECK;
    if (*deallocate_type < CM_DEALLOCATE_SYNC_LEVEL || *deallocate_type > CM_DEALLOCATE_ABEND ||
        *deallocate_type == CM_DEALLOCATE_CONFIRM)
      return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    c->deallocateType = *deallocate_type;
    return CM_OK;
  });
}

void CMDEAL(const unsigned char* conversation_ID, CM_RETURN_CODE* return_code) {
  guarded(return_code, [&] {
    auto c = findConversation(conversation_ID);
    if (!c) return CM_PROGRAM_PARAMETER_CHECK;
    std::lock_guard<std::mutex> guard(c->lock);
    if (c->state == State::Initialize) {
      removeConversation(conversation_ID);
      return CM_OK;
    }
    if (c->deallocateType == CM_DEALLOCATE_ABEND) {
      writeAll(c->fd, encodeFrame(FrameKind::EndAbnormal, 0, {}));
      removeConversation(conversation_ID);
      return CM_OK;
    }
    // A normal end needs the turn: it follows everything sent before it.
    if (c->state != State::Send) return CM_PROGRAM_STATE_CHECK;
    const IoResult r = writeAll(c->fd, encodeFrame(FrameKind::EndNormal, 0, {}));
    if (r != IoResult::Ok) return lost(conversation_ID, r);
    removeConversation(conversation_ID);
    return CM_OK;
  });
}

}  // extern "C"
