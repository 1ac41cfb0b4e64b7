// tcpconv: the TCP/IP conversation library the record-access library loads by
// name ("TCPCONV.DLL"): stream sockets to a host server, and a listening
// socket for connections a host opens back. Every call answers 0 or one of
// the codes below.
#pragma once

#include <cstdint>
#include "platform/win/exports.h"

namespace tcpconv {
constexpr int kHostNotFound = 1050;      // the host name cannot be resolved
constexpr int kConnectFailed = 1051;     // nobody accepts on the port
constexpr int kSendFailed = 1052;
constexpr int kZeroLength = 1053;        // the partner closed the connection
constexpr int kReceiveFailed = 1054;     // reading failed or timed out
constexpr int kListenFailed = 1055;
constexpr int kAcceptFailed = 1056;
constexpr int kBadArgument = 1057;
// Seconds a read waits for data before it fails ($OSTRIN_TCP_WAIT overrides).
constexpr int kDefaultWaitSeconds = 600;
}  // namespace tcpconv

extern "C" {
PLAT_EXPORT int CvccInitConvTCP(const char* hostName, int* socket, std::uint16_t port);
// Reads what is there (at most `size` bytes); *count 0 when the partner closed.
PLAT_EXPORT int CvccReadConvTCP(int socket, void* buffer, std::uint32_t size, std::uint32_t* count);
PLAT_EXPORT int CvccWriteConvTCP(int socket, const void* buffer, std::uint32_t length);
PLAT_EXPORT int CvccTermConvTCP(int* socket, int* listenSocket);
PLAT_EXPORT int CvccCloseSocketTCP(int* socket, int* listenSocket);
PLAT_EXPORT void* CvccGetBufferTCP(std::uint32_t size);
PLAT_EXPORT void CvccFreeBufferTCP(void* buffer);
// Listens on the address (blanks around it are ignored) and port texts.
PLAT_EXPORT int CvccReadyToAcceptConvTCP(const char* address, int* listenSocket, const char* port);
PLAT_EXPORT int CvccAcceptConvTCP(int* listenSocket, int* socket);
}
