// tcpconv: the TCP/IP conversation library the record-access library loads by
// name ("TCPCONV.DLL"): stream sockets to a host server, and a listening
// socket for connections a host opens back. Every call answers 0 or one of
// the codes below.
#pragma once

#include <cstdint>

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
int CvccInitConvTCP(const char* hostName, int* socket, std::uint16_t port);
// Reads what is there (at most `size` bytes); *count 0 when the partner closed.
int CvccReadConvTCP(int socket, void* buffer, std::uint32_t size, std::uint32_t* count);
int CvccWriteConvTCP(int socket, const void* buffer, std::uint32_t length);
int CvccTermConvTCP(int* socket, int* listenSocket);
int CvccCloseSocketTCP(int* socket, int* listenSocket);
void* CvccGetBufferTCP(std::uint32_t size);
void CvccFreeBufferTCP(void* buffer);
// Listens on the address (blanks around it are ignored) and port texts.
int CvccReadyToAcceptConvTCP(const char* address, int* listenSocket, const char* port);
int CvccAcceptConvTCP(int* listenSocket, int* socket);
}
