// The frames that carry a conversation over a Unix domain socket. Each frame
// is a kind byte, a flags byte, a 4-byte big-endian payload length and the
// payload.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cpic {

enum class FrameKind : std::uint8_t {
  Attach = 'A',      // allocator -> accepting program: names of the conversation
  Data = 'D',        // one record
  Turn = 'T',        // the sender goes to Receive state: the partner may send
  EndNormal = 'E',   // deallocated normally (after everything sent before it)
  EndAbnormal = 'X', // deallocated abnormally
};

// Flags of a Data frame: what follows the record at once.
constexpr std::uint8_t kFlagTurn = 1;  // send-and-prepare-to-receive
constexpr std::uint8_t kFlagEnd = 2;   // send-and-deallocate

constexpr std::size_t kFrameHeaderSize = 6;
// Longer payloads are refused as a broken stream.
constexpr std::uint32_t kMaxFramePayload = 16u << 20;

struct Frame {
  FrameKind kind = FrameKind::Data;
  std::uint8_t flags = 0;
  std::string payload;
};

std::string encodeFrame(FrameKind kind, std::uint8_t flags, std::string_view payload);

enum class IoResult {
  Ok,
  TimedOut,
  PeerGone,  // the partner's end is closed (it ended or died)
  Failed,    // any other failure, or a malformed stream
};

// Writes all bytes (no SIGPIPE).
IoResult writeAll(int fd, std::string_view bytes);

// Takes the next frame from `inbox` (bytes read before) or from the socket,
// waiting at most waitMs (negative: for ever).
IoResult readFrame(int fd, std::string& inbox, Frame& frame, int waitMs);

// Names carried by an Attach frame, each with a 2-byte big-endian length.
struct AttachNames {
  std::string tpName;
  std::string partnerLu;  // the allocator's LU
  std::string modeName;
  std::string securityUser;      // empty without conversation security
  std::string securityPassword;
};
std::string encodeAttach(const AttachNames& names);
bool decodeAttach(std::string_view payload, AttachNames& names);

}  // namespace cpic
