#include "platform/cpic/wire.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace cpic {
namespace {

void putU32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

std::uint32_t getU32(std::string_view in) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(in[i]);
  return v;
}

bool knownKind(std::uint8_t k) {
  switch (static_cast<FrameKind>(k)) {
    case FrameKind::Attach:
    case FrameKind::Data:
    case FrameKind::Turn:
    case FrameKind::EndNormal:
    case FrameKind::EndAbnormal: return true;
  }
  return false;
}

}  // namespace

std::string encodeFrame(FrameKind kind, std::uint8_t flags, std::string_view payload) {
  std::string out;
  out.reserve(kFrameHeaderSize + payload.size());
  out += static_cast<char>(kind);
  out += static_cast<char>(flags);
  putU32(out, static_cast<std::uint32_t>(payload.size()));
  out.append(payload);
  return out;
}

IoResult writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EPIPE || errno == ECONNRESET ? IoResult::PeerGone : IoResult::Failed;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return IoResult::Ok;
}

IoResult readFrame(int fd, std::string& inbox, Frame& frame, int waitMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs < 0 ? 0 : waitMs);
  for (;;) {
    if (inbox.size() >= kFrameHeaderSize) {
      const auto kind = static_cast<std::uint8_t>(inbox[0]);
      const std::uint32_t length = getU32(std::string_view(inbox).substr(2, 4));
      if (!knownKind(kind) || length > kMaxFramePayload) return IoResult::Failed;
      if (inbox.size() >= kFrameHeaderSize + length) {
        frame.kind = static_cast<FrameKind>(kind);
        frame.flags = static_cast<std::uint8_t>(inbox[1]);
        frame.payload.assign(inbox, kFrameHeaderSize, length);
        inbox.erase(0, kFrameHeaderSize + length);
        return IoResult::Ok;
      }
    }
    int timeout = -1;
    if (waitMs >= 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      timeout = left > 0 ? static_cast<int>(left) : 0;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return IoResult::Failed;
    }
    if (ready == 0) return IoResult::TimedOut;
    char buffer[65536];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return errno == ECONNRESET ? IoResult::PeerGone : IoResult::Failed;
    }
    if (n == 0) return IoResult::PeerGone;
    inbox.append(buffer, static_cast<size_t>(n));
  }
}

std::string encodeAttach(const AttachNames& names) {
  std::string out;
  for (const std::string* s :
       {&names.tpName, &names.partnerLu, &names.modeName, &names.securityUser, &names.securityPassword}) {
    const size_t n = std::min<size_t>(s->size(), 0xFFFF);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(n & 0xFF);
    out.append(*s, 0, n);
  }
  return out;
}

bool decodeAttach(std::string_view payload, AttachNames& names) {
  names.securityUser.clear();
  names.securityPassword.clear();
  for (std::string* s :
       {&names.tpName, &names.partnerLu, &names.modeName, &names.securityUser, &names.securityPassword}) {
    // An attach without conversation security ends after the mode name.
    if (payload.empty() && s == &names.securityUser) return true;
    if (payload.size() < 2) return false;
    const size_t n = (static_cast<unsigned char>(payload[0]) << 8) | static_cast<unsigned char>(payload[1]);
    payload.remove_prefix(2);
    if (payload.size() < n) return false;
    s->assign(payload.substr(0, n));
    payload.remove_prefix(n);
  }
  return payload.empty();
}

}  // namespace cpic
