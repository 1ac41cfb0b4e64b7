// appcconv: the APPC conversation library the record-access library loads by
// name ("APPCCONV.DLL"): conversations with host transaction programs over
// the CPI-C calls of this machine's APPC support. Every call answers 0 or a
// code: a CPI-C return code, or one of the codes below.
#pragma once

#include <cstdint>
#include "platform/win/exports.h"

namespace appcconv {
// CvccReadConv: data came, and the partner still has the turn.
constexpr int kMoreData = 21;
// CvccReadConv: nothing came; read again.
constexpr int kReadAgain = 12;
// A conversation identifier this library did not give out, or a bad argument.
constexpr int kBadArgument = 24;
// Set_Service_Side_Info before the APPC support was started.
constexpr int kAppcNotStarted = 28;
// A CPI-C failure whose number is one of the codes above is answered as this.
constexpr int kOtherFailure = 20;
// The PC support's library ("APPCCONVPC.DLL") only: the SNA node does not
// run or does not know the partner.
constexpr int kPartnerUnknown = 30;
}  // namespace appcconv

extern "C" {
// Allocates a conversation to the transaction program on the partner, with
// program security when a user ID is given. The third text and the three
// options are taken and not used.
PLAT_EXPORT int CvccInitConv(const char* tpName, const char* partnerName, const char* text3, const char* modeName,
                             int option1, int option2, int option3, const char* userId, const char* password,
                             std::uint32_t* conversationId);
// Reads at most `size` bytes of what the partner sent: 0 when the partner
// gave the turn with it (the reply is complete), kMoreData when more
// follows, kReadAgain when nothing came. `dataReceived` and
// `statusReceived` get the CPI-C values.
PLAT_EXPORT int CvccReadConv(std::uint32_t conversationId, void* buffer, std::uint32_t size, int fill,
                             std::uint32_t* received, std::int32_t* dataReceived, std::int32_t* statusReceived);
// Sends one record of at most 32,767 bytes; send type 1 ends the turn with it.
PLAT_EXPORT int CvccWriteConv(std::uint32_t conversationId, const void* buffer, std::uint32_t length,
                              std::uint8_t sendType, int reserved);
PLAT_EXPORT int CvccTermConv(std::uint32_t conversationId);
PLAT_EXPORT void* CvccGetCpicBuffer(std::uint32_t size);
PLAT_EXPORT void CvccFreeCpicBuffer(void* buffer);
// Longest wait of a read, in milliseconds ($OSTRIN_APPC_WAIT seconds
// instead when set).
PLAT_EXPORT int CvccSetMaxWaitTime(std::uint32_t conversationId, std::uint32_t milliseconds);
// The sense data of the last failed allocation.
PLAT_EXPORT int CvccGetSenseData(std::uint32_t conversationId, std::uint32_t* sense);
PLAT_EXPORT int CvccSetServiceSideInfo(const char* tpName, const char* value);
PLAT_EXPORT int CvccStartAppc();
}
