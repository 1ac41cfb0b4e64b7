// What the CPI-C stand-in offers beyond the CPI-C calls: for the stand-in
// host and for tests, which play the partner LU on this machine.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include "platform/win/exports.h"

namespace cpic {

// The LU name that conversations allocated by this process carry to their
// partner (what the partner's Extract_Partner_LU_Name answers). Default
// "OSTRIN.LOCAL", or $OSTRIN_CPIC_LU.
PLAT_EXPORT void setLocalLuName(std::string_view name);
std::string localLuName();

// Longest wait of Receive on the conversation; when it passes without
// anything from the partner, Receive answers CM_OPERATION_INCOMPLETE and the
// conversation stays as it was. A negative limit waits for ever (the default).
// Returns a CPI-C return code.
PLAT_EXPORT int setWaitLimit(const unsigned char* conversationId, std::chrono::milliseconds limit);

// Sends one record of any length (a host may send records longer than the
// 32,767 bytes of one Send_Data), with the conversation's send type.
PLAT_EXPORT int sendRecord(const unsigned char* conversationId, std::string_view record);

// The user ID and password the allocator gave with program security, as the
// accepting side (the partner LU that checks them) sees them; nothing for a
// conversation without security.
struct ConversationSecurity {
  std::string user;
  std::string password;
};
PLAT_TEST_EXPORT std::optional<ConversationSecurity> conversationSecurity(const unsigned char* conversationId);

// The process that the APPC support started for an allocated conversation;
// 0 when it started none.
PLAT_EXPORT int partnerProcessId(const unsigned char* conversationId);

// Waits at most `limit` for a process that the APPC support started to end:
// its exit code, or nothing while it still runs (or is unknown).
PLAT_EXPORT std::optional<int> waitPartnerProcess(int pid, std::chrono::milliseconds limit);

}  // namespace cpic
