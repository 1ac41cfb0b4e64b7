#include "comm/linkpipe/comlayer.h"

#include "platform/cpic/cpic.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr int kConversationAccepted = 2;
constexpr int kTurnReceived = 1;
constexpr int kPartnerStillSending = 2;

struct ConversationState {
  unsigned char kind = 2;
  int result = 0;
  int conversationState = 0;
  int turn = 0;
  char failureText[320] = {};
  char partnerLu[kComNameSize + 1] = {};
  char programName[kComNameSize + 1] = {};
  char modeName[kComNameSize + 1] = {};
  unsigned char conversationId[CM_CID_SIZE + 1] = {};
  int providerRc = 0;
  unsigned char transfer[kComReceiveMax] = {};
};

struct Layer {
  bool initialized = false;
  char modeName[kComNameSize + 1] = "#INTER";
  char programName[kComNameSize + 1] = "LINKPIPEALT";
  char lastFailure[kComFailureTextSize] = {};
  ConversationState* state = nullptr;
};

Layer layer;

void copyName(char (&target)[kComNameSize + 1], const char* source) {
  std::snprintf(target, sizeof target, "%s", source);
}

// Stores a failed call's code and text in the state; answers the result.
int checked(const char* call, CM_RETURN_CODE rc) {
  ConversationState& s = *layer.state;
  s.providerRc = rc;
  if (rc == CM_OK) {
    s.result = 0;
    return 0;
  }
  std::snprintf(s.failureText, sizeof s.failureText, "%s: %s (%d, 0x%X)", call,
                ComReturnCodeName(rc), rc, static_cast<unsigned>(rc));
  s.result = 1;
  return 1;
}

void recordFailure(ComConnection* connection, const char* label) {
  std::snprintf(layer.lastFailure, sizeof layer.lastFailure, "%s: %s", label,
                layer.state->failureText);
  if (connection)
    std::snprintf(connection->failureText, sizeof connection->failureText, "%s", layer.lastFailure);
}

int extractPartner(char* target) {
  unsigned char name[CM_PLN_SIZE + 1] = {};
  CM_INT32 length = 0;
  CM_RETURN_CODE rc = CM_OK;
  CMEPLN(layer.state->conversationId, name, &length, &rc);
  if (checked("CMEPLN", rc)) return 1;
  length = std::clamp<CM_INT32>(length, 0, CM_PLN_SIZE);
  std::memcpy(target, name, static_cast<std::size_t>(length));
  target[length] = '\0';
  return 0;
}

}  // namespace

const char* ComReturnCodeName(int code) {
  switch (code) {
    case CM_OK: return "CM_OK";
    case CM_ALLOCATE_FAILURE_NO_RETRY: return "CM_ALLOCATE_FAILURE_NO_RETRY";
    case CM_ALLOCATE_FAILURE_RETRY: return "CM_ALLOCATE_FAILURE_RETRY";
    case CM_CONVERSATION_TYPE_MISMATCH: return "CM_CONVERSATION_TYPE_MISMATCH";
    case CM_PIP_NOT_SPECIFIED_CORRECTLY: return "CM_PIP_NOT_SPECIFIED_CORRECTLY";
    case CM_SECURITY_NOT_VALID: return "CM_SECURITY_NOT_VALID";
    case CM_SYNC_LVL_NOT_SUPPORTED_LU: return "CM_SYNC_LVL_NOT_SUPPORTED_LU";
    case CM_SYNC_LVL_NOT_SUPPORTED_PGM: return "CM_SYNC_LVL_NOT_SUPPORTED_PGM";
    case CM_TPN_NOT_RECOGNIZED: return "CM_TPN_NOT_RECOGNIZED";
    case CM_TP_NOT_AVAILABLE_NO_RETRY: return "CM_TP_NOT_AVAILABLE_NO_RETRY";
    case CM_TP_NOT_AVAILABLE_RETRY: return "CM_TP_NOT_AVAILABLE_RETRY";
    case CM_DEALLOCATED_ABEND: return "CM_DEALLOCATED_ABEND";
    case CM_DEALLOCATED_NORMAL: return "CM_DEALLOCATED_NORMAL";
    case CM_PARAMETER_ERROR: return "CM_PARAMETER_ERROR";
    case CM_PRODUCT_SPECIFIC_ERROR: return "CM_PRODUCT_SPECIFIC_ERROR";
    case CM_PROGRAM_ERROR_NO_TRUNC: return "CM_PROGRAM_ERROR_NO_TRUNC";
    case CM_PROGRAM_ERROR_PURGING: return "CM_PROGRAM_ERROR_PURGING";
    case CM_PROGRAM_ERROR_TRUNC: return "CM_PROGRAM_ERROR_TRUNC";
    case CM_PROGRAM_PARAMETER_CHECK: return "CM_PROGRAM_PARAMETER_CHECK";
    case CM_PROGRAM_STATE_CHECK: return "CM_PROGRAM_STATE_CHECK";
    case CM_RESOURCE_FAILURE_NO_RETRY: return "CM_RESOURCE_FAILURE_NO_RETRY";
    case CM_RESOURCE_FAILURE_RETRY: return "CM_RESOURCE_FAILURE_RETRY";
    case CM_UNSUCCESSFUL: return "CM_UNSUCCESSFUL";
    case CM_DEALLOCATED_ABEND_SVC: return "CM_DEALLOCATED_ABEND_SVC";
    case CM_DEALLOCATED_ABEND_TIMER: return "CM_DEALLOCATED_ABEND_TIMER";
    case CM_SVC_ERROR_NO_TRUNC: return "CM_SVC_ERROR_NO_TRUNC";
    case CM_SVC_ERROR_PURGING: return "CM_SVC_ERROR_PURGING";
    case CM_SVC_ERROR_TRUNC: return "CM_SVC_ERROR_TRUNC";
    case CM_OPERATION_INCOMPLETE: return "CM_OPERATION_INCOMPLETE";
    case CM_SYSTEM_EVENT: return "CM_SYSTEM_EVENT";
    case CM_OPERATION_NOT_ACCEPTED: return "CM_OPERATION_NOT_ACCEPTED";
    default: return "UNKNOWN RC";
  }
}

int ComInitialize() {
  if (layer.initialized) return ComRcNotSetUp;
  layer.state = new (std::nothrow) ConversationState();
  if (!layer.state) return ComRcNotSetUp;
  copyName(layer.modeName, "#INTER");
  copyName(layer.programName, "LINKPIPEALT");
  layer.lastFailure[0] = '\0';
  layer.initialized = true;
  return ComRcOk;
}

int ComTerminate() {
  if (!layer.initialized) return ComRcNotSetUp;
  delete layer.state;
  layer.state = nullptr;
  layer.initialized = false;
  return ComRcOk;
}

namespace {
int setUpperName(char (&target)[kComNameSize + 1], const char* name) {
  if (!layer.initialized) return ComRcNotSetUp;
  if (!name) return ComRcBadArgument;
  std::size_t i = 0;
  for (; name[i] && i < kComNameSize; ++i)
    target[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  target[i] = '\0';
  return ComRcOk;
}
}  // namespace

int ComSetModeName(const char* name) { return setUpperName(layer.modeName, name); }
int ComSetProgramName(const char* name) { return setUpperName(layer.programName, name); }

ComConnection* ComOpenConnection(int type, int* rc) {
  int dummy;
  int& result = rc ? *rc : dummy;
  if (!layer.initialized) {
    result = ComRcNotSetUp;
    return nullptr;
  }
  auto* connection = new (std::nothrow) ComConnection();
  if (!connection) {
    result = ComRcNoMemory;
    return nullptr;
  }
  copyName(connection->modeName, layer.modeName);
  copyName(connection->programName, layer.programName);
  connection->receiveWhole = 1;
  if (type != kComOpenAccept) {
    delete connection;
    result = ComRcBadArgument;
    return nullptr;
  }
  ConversationState& s = *layer.state;
  copyName(s.programName, layer.programName);
  copyName(s.modeName, layer.modeName);
  CM_RETURN_CODE cm = CM_OK;
  CMACCP(s.conversationId, &cm);
  if (checked("CMACCP", cm) || extractPartner(s.partnerLu)) {
    recordFailure(nullptr, "ComOpenConnection-ReceiveAllocate");
    delete connection;
    result = ComRcOpenFailed;
    return nullptr;
  }
  s.conversationState = kConversationAccepted;
  connection->openType = kComOpenAccept;
  copyName(connection->localLu, "LUNAME");
  if (extractPartner(connection->partnerLu)) {
    recordFailure(nullptr, "ComOpenConnection-GetAttributes");
    delete connection;
    result = ComRcOpenFailed;
    return nullptr;
  }
  result = ComRcOk;
  return connection;
}

int ComSendData(ComConnection* connection, const void* data, std::int32_t length, int last) {
  if (!layer.initialized) return ComRcNotSetUp;
  if (!connection || length < 0 || (!data && length > 0)) return ComRcBadArgument;
  ConversationState& s = *layer.state;
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::int32_t offset = 0;
  do {
    const std::int32_t piece = std::min(length - offset, kComSendPiece);
    const bool final = offset + piece >= length;
    const CM_SEND_TYPE type = final && last == 1 ? CM_SEND_AND_PREP_TO_RECEIVE : CM_BUFFER_DATA;
    CM_RETURN_CODE cm = CM_OK;
    CMSST(s.conversationId, &type, &cm);
    if (!checked("CMSST", cm)) {
      if (piece > 0) std::memcpy(s.transfer, bytes + offset, static_cast<std::size_t>(piece));
      CM_REQUEST_TO_SEND_RECEIVED rts = 0;
      CMSEND(s.conversationId, s.transfer, &piece, &rts, &cm);
      checked("CMSEND", cm);
    }
    if (s.result) {
      recordFailure(connection, "ComSendData-SendData");
      connection->result = ComRcSendFailed;
      return ComRcSendFailed;
    }
    offset += piece;
  } while (offset < length);
  connection->result = ComRcOk;
  return ComRcOk;
}

int ComReceiveData(ComConnection* connection, void* buffer, std::int32_t* length) {
  if (!layer.initialized) return ComRcNotSetUp;
  if (!connection || !buffer || !length || *length < 0) return ComRcBadArgument;
  ConversationState& s = *layer.state;
  const std::int32_t capacity = *length;
  *length = 0;
  auto* out = static_cast<unsigned char*>(buffer);
  do {
    const CM_INT32 requested = kComReceiveMax;
    CM_DATA_RECEIVED_TYPE dataReceived = CM_NO_DATA_RECEIVED;
    CM_INT32 received = 0;
    CM_STATUS_RECEIVED status = CM_NO_STATUS_RECEIVED;
    CM_REQUEST_TO_SEND_RECEIVED rts = 0;
    CM_RETURN_CODE cm = CM_OK;
    CMRCV(s.conversationId, s.transfer, &requested, &dataReceived, &received, &status, &rts, &cm);
    if (checked("CMRCV", cm)) {
      recordFailure(connection, "ComReceiveData-ReceiveData");
      connection->result = ComRcReceiveFailed;
      return ComRcReceiveFailed;
    }
    if (dataReceived != CM_NO_DATA_RECEIVED && received > 0) {
      const std::int32_t kept = std::min(std::clamp<CM_INT32>(received, 0, kComReceiveMax),
                                         capacity - *length);
      std::memcpy(out + *length, s.transfer, static_cast<std::size_t>(kept));
      *length += kept;
    }
    s.turn = status == CM_SEND_RECEIVED ? kTurnReceived : kPartnerStillSending;
    connection->turnReceived = s.turn == kTurnReceived ? 1 : 0;
  } while (connection->receiveWhole && !connection->turnReceived);
  connection->result = ComRcOk;
  return ComRcOk;
}

int ComSetReceiveWhole(ComConnection* connection, int flag) {
  if (!layer.initialized) return ComRcNotSetUp;
  if (!connection || (flag != 0 && flag != 1)) return ComRcBadArgument;
  connection->receiveWhole = flag;
  return ComRcOk;
}

int ComGetError(ComConnection* connection, char* text) {
  if (!layer.initialized) return ComRcNotSetUp;
  if (!connection || !text) return ComRcBadArgument;
  std::snprintf(text, kComFailureTextSize, "%s", connection->failureText);
  return connection->result;
}

int ComGetLastError(char* text) {
  if (!layer.initialized) return ComRcNotSetUp;
  if (!text) return ComRcBadArgument;
  std::snprintf(text, kComFailureTextSize, "%s", layer.lastFailure);
  return ComRcOk;
}

int ComGetPartnerLU(ComConnection* connection, char* text) {
  if (!layer.initialized) return ComRcNotSetUp;
  if (!connection || !text) return ComRcBadArgument;
  std::snprintf(text, kComNameSize + 1, "%s", connection->partnerLu);
  return ComRcOk;
}

int ComGetLocalLU(ComConnection* connection, char* text) {
  if (!layer.initialized) return ComRcNotSetUp;
  if (!connection || !text) return ComRcBadArgument;
  std::snprintf(text, kComNameSize + 1, "%s", connection->localLu);
  return ComRcOk;
}

int ComCloseConnection(ComConnection* connection, int type) {
  if (!layer.initialized) return ComRcNotSetUp;
  if (!connection) return ComRcBadArgument;
  if (type == kComCloseDeallocate || type == kComCloseDeallocateToo) {
    ConversationState& s = *layer.state;
    const CM_DEALLOCATE_TYPE flush = CM_DEALLOCATE_FLUSH;
    CM_RETURN_CODE cm = CM_OK;
    CMSDT(s.conversationId, &flush, &cm);
    if (!checked("CMSDT", cm)) {
      CMDEAL(s.conversationId, &cm);
      checked("CMDEAL", cm);
    }
  }
  delete connection;
  return ComRcOk;
}
