/*
 * Wraps blocking stream sockets in C calls that answer 0 or a tcpconv code. A conversation starts
 * either by connecting out or by listening and then accepting, and both ways give the new socket
 * the same receive wait. Reads and writes then work on the plain descriptor. The closing calls
 * take pointers and set them to -1, so closing the same variable twice does no harm.
 */
#include "platform/tcpconv/tcpconv.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int waitSeconds() {
  if (const char* text = std::getenv("OSTRIN_TCP_WAIT"); text && *text) {
    const int seconds = std::atoi(text);
    // Text that is no number gives 0 and falls back to the default, as 0 itself does; a zero
    // SO_RCVTIMEO would mean waiting without end.
    if (seconds > 0) return seconds;
  }
  return tcpconv::kDefaultWaitSeconds;
}

void setReceiveWait(int fd) {
  timeval wait{};
  wait.tv_sec = waitSeconds();
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  // Small records go out at once instead of waiting to be joined with later ones.
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// Strips blanks only, not tabs; null gives an empty string. For " 80 " the first kept index is 1
// and the last 2, so 2 characters are taken.
std::string trimmed(const char* text) {
  std::string s(text ? text : "");
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void closeIfOpen(int* fd) {
  if (fd && *fd >= 0) {
    ::close(*fd);
    *fd = -1;
  }
}

}  // namespace

extern "C" int CvccInitConvTCP(const char* hostName, int* socketOut, std::uint16_t port) {
  if (!hostName || !socketOut) return tcpconv::kBadArgument;
  *socketOut = -1;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(trimmed(hostName).c_str(), service.c_str(), &hints, &found) != 0 || !found)
    return tcpconv::kHostNotFound;
  int rc = tcpconv::kConnectFailed;
  // A name may resolve to several addresses, IPv6 and IPv4 alike; they are tried in order until
  // one connects.
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      setReceiveWait(fd);
      *socketOut = fd;
      rc = 0;
      break;
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return rc;
}

// May return fewer bytes than asked for, so a caller that needs a whole record must call again. An
// expired wait comes back as kReceiveFailed.
extern "C" int CvccReadConvTCP(int fd, void* buffer, std::uint32_t size, std::uint32_t* count) {
  if (!buffer || !count) return tcpconv::kBadArgument;
  *count = 0;
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, size, 0);
    if (n >= 0) {
      *count = static_cast<std::uint32_t>(n);
      return 0;
    }
    if (errno != EINTR) return tcpconv::kReceiveFailed;
  }
}

extern "C" int CvccWriteConvTCP(int fd, const void* buffer, std::uint32_t length) {
  const char* at = static_cast<const char*>(buffer);
  while (length > 0) {
    // A send may take only part of the data, and the loop goes on with the rest. MSG_NOSIGNAL
    // turns a closed connection into an error instead of a SIGPIPE that could end the process.
    const ssize_t n = ::send(fd, at, length, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return tcpconv::kSendFailed;
    }
    at += n;
    length -= static_cast<std::uint32_t>(n);
  }
  return 0;
}

extern "C" int CvccTermConvTCP(int* fd, int* listenSocket) {
  // Shutting down ends the connection even if another descriptor still refers to it, which closing
  // alone would not.
  if (fd && *fd >= 0) ::shutdown(*fd, SHUT_RDWR);
  closeIfOpen(fd);
  closeIfOpen(listenSocket);
  return 0;
}

extern "C" int CvccCloseSocketTCP(int* fd, int* listenSocket) {
  closeIfOpen(fd);
  closeIfOpen(listenSocket);
  return 0;
}

// malloc(0) may return null; asking for 1 byte leaves null to mean failure.
extern "C" void* CvccGetBufferTCP(std::uint32_t size) { return std::malloc(size ? size : 1); }

extern "C" void CvccFreeBufferTCP(void* buffer) { std::free(buffer); }

extern "C" int CvccReadyToAcceptConvTCP(const char* address, int* listenSocket, const char* port) {
  if (!listenSocket) return tcpconv::kBadArgument;
  *listenSocket = -1;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  const std::string host = trimmed(address);
  // A null or blank address becomes a null host, which with AI_PASSIVE means listening on all
  // local addresses.
  if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), trimmed(port).c_str(), &hints, &found) != 0 || !found)
    return tcpconv::kListenFailed;
  int rc = tcpconv::kListenFailed;
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // Lets the port be bound again while old connections on it are still timing out.
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 4) == 0) {
      *listenSocket = fd;
      rc = 0;
      break;
    }
    ::close(fd);
  }
  ::freeaddrinfo(found);
  return rc;
}

// Blocks until a connection arrives. The listening socket stays open for more, and *fd is written
// only on success.
extern "C" int CvccAcceptConvTCP(int* listenSocket, int* fd) {
  if (!listenSocket || !fd || *listenSocket < 0) return tcpconv::kBadArgument;
  for (;;) {
    const int accepted = ::accept4(*listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (accepted >= 0) {
      setReceiveWait(accepted);
      *fd = accepted;
      return 0;
    }
    if (errno != EINTR) return tcpconv::kAcceptFailed;
  }
}
