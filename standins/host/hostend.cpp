// The host end of the channel path: frames in, host programs, frames out.
#include "standins/host/hostprograms.h"
#include "standins/host/hostsim.h"

#include <algorithm>
#include <memory>

namespace hostsim {
namespace {

using namespace std::chrono_literals;

// Frames are a 2-byte big-endian length and the data; a frame of 65,535
// bytes or more has the length FF FF and then its length in 4 bytes.
constexpr std::size_t kExtendedMark = 0xFFFF;
constexpr std::size_t kRecordMax = 32760;
// The longest frame of the channel path: one whole message of the request layer.
constexpr std::size_t kFrameMax = 65536;

// Joins frames from the records as they come, across record bounds. A frame
// that declares more than the longest message is refused: add answers false
// and the bytes held are dropped, so the stream starts afresh.
class FrameReader {
public:
  template <class Take>
  bool add(const std::string& bytes, Take take) {
    pending_ += bytes;
    std::size_t at = 0;
    for (;;) {
      const std::size_t left = pending_.size() - at;
      if (left < 2) break;
      std::size_t head = 2;
      std::size_t n = byte(at) << 8 | byte(at + 1);
      if (n == kExtendedMark) {
        if (left < 6) break;
        head = 6;
        n = byte(at + 2) << 24 | byte(at + 3) << 16 | byte(at + 4) << 8 | byte(at + 5);
      }
      if (n > kFrameMax) {
        pending_.clear();
        return false;
      }
      if (left - head < n) break;
      take(pending_.substr(at + head, n));
      at += head + n;
    }
    pending_.erase(0, at);
    return true;
  }

private:
  std::size_t byte(std::size_t at) const { return static_cast<unsigned char>(pending_[at]); }
  std::string pending_;
};

std::string frames(const std::vector<std::string>& units) {
  std::string out;
  for (const std::string& unit : units) {
    const std::size_t n = unit.size();
    if (n >= kExtendedMark) {
      out += "\xFF\xFF";
      for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(n >> shift & 0xFF);
    } else {
      out += static_cast<char>(n >> 8);
      out += static_cast<char>(n & 0xFF);
    }
    out += unit;
  }
  return out;
}

}  // namespace

void serveRequests(HostConversation& conversation, HostLibrary& library, const std::string& user,
                   const std::atomic<bool>* stop, std::chrono::milliseconds idle) {
  auto session = std::make_unique<HostSession>(library, user);
  FrameReader reader;
  auto quiet = std::chrono::steady_clock::now();
  for (;;) {
    if (stop && stop->load()) return;
    const HostConversation::Incoming in = conversation.receive(200ms);
    if (in.kind == HostConversation::Incoming::TimedOut) {
      if (std::chrono::steady_clock::now() - quiet > idle) return;
      continue;
    }
    quiet = std::chrono::steady_clock::now();
    if (in.kind == HostConversation::Incoming::Ended || in.kind == HostConversation::Incoming::Abended)
      return;
    if (in.kind == HostConversation::Incoming::Record &&
        !reader.add(in.data, [&](const std::string& unit) { session->take(unit); })) {
      // A broken stream: the request in progress is dropped with it, and the
      // next client starts on a clean job.
      session = std::make_unique<HostSession>(library, user);
    }
    if (in.kind != HostConversation::Incoming::Turn && !in.turn) continue;
    // The workstation waits: everything due, in records, the turn with the last.
    const std::string bytes = frames(session->endOfTurn());
    std::size_t at = 0;
    do {
      const std::size_t n = std::min(kRecordMax, bytes.size() - at);
      conversation.send(std::string_view(bytes).substr(at, n), at + n >= bytes.size());
      at += n;
    } while (at < bytes.size());
  }
}

}  // namespace hostsim
