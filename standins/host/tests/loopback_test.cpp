// The stand-in host's loopback servers under clients that hold connections:
// places freed by finished connections are taken again, a client that stays
// silent or sends a byte at a time is dropped after the read limit, a request
// that comes in pieces within the limit is answered, idle peers that hold
// every place do not keep a new client waiting, and a connection in steady
// use ends at the end of its life.
#include "standins/host/commandserver.h"
#include "standins/host/ddmserver.h"
#include "standins/host/signonserver.h"
#include "standins/host/wire.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int connectTo(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A seed exchange request of the remote-command server (0xE008), answered when the
// server serves the connection.
std::string seedExchange() {
  std::string request = hostsim::bigEndian(28, 4) + hostsim::bigEndian(0, 2) + hostsim::bigEndian(0xE008, 2) +
                        hostsim::bigEndian(0, 4) + hostsim::bigEndian(0, 4) + hostsim::bigEndian(8, 2) +
                        hostsim::bigEndian(0x7001, 2);
  return request + std::string(8, '\x11');
}

// The reply's first n bytes within `limit`; false when they did not come.
bool replied(int fd, std::size_t n, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  std::size_t got = 0;
  char buffer[256];
  while (got < n && Clock::now() < deadline) {
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, 50) <= 0) continue;
    const ssize_t r = ::recv(fd, buffer, std::min(sizeof buffer, n - got), 0);
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return got == n;
}

// True when the peer closed at least n of the connections within `limit`
// (each read to its end).
bool closedCount(const std::vector<int>& fds, std::size_t n, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  std::vector<bool> closed(fds.size(), false);
  std::size_t count = 0;
  char buffer[256];
  while (count < n && Clock::now() < deadline) {
    std::vector<pollfd> waits;
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < fds.size(); ++i)
      if (!closed[i]) {
        waits.push_back({fds[i], POLLIN, 0});
        which.push_back(i);
      }
    if (::poll(waits.data(), waits.size(), 50) <= 0) continue;
    for (std::size_t k = 0; k < waits.size(); ++k) {
      if (!(waits[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t r = ::recv(fds[which[k]], buffer, sizeof buffer, MSG_DONTWAIT);
      if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) {
        closed[which[k]] = true;
        ++count;
      }
    }
  }
  return count >= n;
}

// True when the peer closed the connection within `limit` (reads to its end).
bool closedWithin(int fd, std::chrono::milliseconds limit) { return closedCount({fd}, 1, limit); }

// The attributes request of the sign-on server (0xE009): the client's seed.
std::string signonAttributes() {
  std::string request = hostsim::bigEndian(52, 4) + hostsim::bigEndian(0, 2) + hostsim::bigEndian(0xE009, 2) +
                        hostsim::bigEndian(0, 4) + hostsim::bigEndian(0, 4) + hostsim::bigEndian(0, 2) +
                        hostsim::bigEndian(0x7003, 2);
  request += std::string(22, '\0') + hostsim::bigEndian(0x1103, 2);
  return request + std::string(8, '\x11');
}

// An exchange-attributes command of the record-access server (0x1041), with
// no parameters: its reply runs well past 20 bytes.
std::string attributesExchange() { return std::string("\x00\x0A\xD0\x01\x00\x01\x00\x04\x10\x41", 10); }

// A server of each kind that reads its requests its own way, and a request it
// answers with 20 bytes or more.
struct ServerCase {
  const char* name;
  // shared, so the server goes through its own destructor
  std::function<std::shared_ptr<hostsim::LoopbackServer>()> make;
  std::string (*request)();
};

const ServerCase kServers[] = {
    {"SignOn", [] { return std::make_shared<hostsim::SignonServer>(std::map<std::string, std::string>{{"QUSER", "SECRET"}}); },
     signonAttributes},
    {"RemoteCommand", [] { return std::make_shared<hostsim::CommandServer>(std::map<std::string, std::string>{{"QUSER", "SECRET"}}); },
     seedExchange},
    {"RecordAccess", [] { return std::make_shared<hostsim::DdmServer>(std::map<std::string, std::string>{{"QUSER", "SECRET"}}); },
     attributesExchange},
};

class Loopback : public ::testing::TestWithParam<ServerCase> {
protected:
  void SetUp() override { hostsim::setReadLimit(1s); }
  void TearDown() override {
    hostsim::setReadLimit(10s);
    hostsim::setLifeLimit(5min);
  }
  std::string request() const { return GetParam().request(); }
  std::shared_ptr<hostsim::LoopbackServer> server_ = GetParam().make();
};

TEST_P(Loopback, PlacesOfFinishedConnectionsAreTakenAgain) {
  // Rounds of as many clients as the server serves at once, each round
  // leaving before the next comes: every client of every round is answered
  // at once (well inside the read limit that would drop idle ones).
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<int> clients;
    for (int i = 0; i < 16; ++i) clients.push_back(connectTo(server_->port()));
    for (int fd : clients) {
      ASSERT_GE(fd, 0);
      hostsim::writeAll(fd, request());
    }
    for (int fd : clients) EXPECT_TRUE(replied(fd, 20, 3s)) << "a client was never served";
    // They leave, and the next round comes once the server has ended every
    // one of their connections.
    for (int fd : clients) ::shutdown(fd, SHUT_WR);
    for (int fd : clients) EXPECT_TRUE(closedWithin(fd, 5s)) << "a connection outlived its client";
    for (int fd : clients) ::close(fd);
  }
}

TEST_P(Loopback, SilentAndDrippingClientsAreDroppedAndOthersServed) {
  const int silent = connectTo(server_->port());
  const int dripping = connectTo(server_->port());
  ASSERT_GE(silent, 0);
  ASSERT_GE(dripping, 0);
  const std::string request = this->request();
  std::thread drip([&] {
    // A byte every 300 ms: each well inside the limit, the request never within it.
    for (std::size_t i = 0; i < 10 && i < request.size(); ++i) {
      if (::send(dripping, request.data() + i, 1, MSG_NOSIGNAL) != 1) return;
      std::this_thread::sleep_for(300ms);
    }
  });
  const auto started = Clock::now();
  EXPECT_TRUE(closedWithin(silent, 5s));
  EXPECT_TRUE(closedWithin(dripping, 5s));
  EXPECT_LT(Clock::now() - started, 4s);
  drip.join();
  ::close(silent);
  ::close(dripping);

  const int next = connectTo(server_->port());
  ASSERT_GE(next, 0);
  hostsim::writeAll(next, request);
  EXPECT_TRUE(replied(next, 20, 2s));
  ::close(next);
}

TEST_P(Loopback, ARequestInPiecesWithinTheLimitIsAnswered) {
  // Two requests on one connection, each split after its first byte and in
  // its middle, with pauses that add up to more than half the limit.
  const int fd = connectTo(server_->port());
  ASSERT_GE(fd, 0);
  const std::string whole = request();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, 1}, {1, whole.size() / 2},
                                   {whole.size() / 2, whole.size()}}) {
      hostsim::writeAll(fd, whole.substr(from, to - from));
      if (to < whole.size()) std::this_thread::sleep_for(300ms);
    }
    EXPECT_TRUE(replied(fd, 20, 2s));
    // The rest of the reply, so the next round reads only its own.
    char rest[512];
    std::this_thread::sleep_for(100ms);
    while (::recv(fd, rest, sizeof rest, MSG_DONTWAIT) > 0) {
    }
  }
  ::close(fd);
}

// Sends the request and takes the reply whole; false when the server did
// not answer within `limit` (it closed the connection, say).
bool exchange(int fd, const std::string& request, std::chrono::milliseconds limit) {
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) return false;
  if (!replied(fd, 20, limit)) return false;
  char rest[512];
  pollfd wait{fd, POLLIN, 0};
  while (::poll(&wait, 1, 20) > 0 && ::recv(fd, rest, sizeof rest, MSG_DONTWAIT) > 0) {
  }
  return true;
}

// What became of one request: answered, the connection closed by the server, or
// neither within the limit (a slow reply on a loaded machine, not an end).
enum class Outcome { Replied, Closed, Silent };

Outcome exchangeOrEnd(int fd, const std::string& request, std::chrono::milliseconds limit) {
  if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
    return Outcome::Closed;
  const auto deadline = Clock::now() + limit;
  std::size_t got = 0;
  char buffer[512];
  while (got < 20 && Clock::now() < deadline) {
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, 50) <= 0) continue;
    const ssize_t r = ::recv(fd, buffer, sizeof buffer, 0);
    if (r <= 0) return Outcome::Closed;
    got += static_cast<std::size_t>(r);
  }
  if (got < 20) return Outcome::Silent;
  pollfd wait{fd, POLLIN, 0};
  while (::poll(&wait, 1, 20) > 0 && ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
  }
  return Outcome::Replied;
}

TEST_P(Loopback, IdlePeersHoldingEveryPlaceDoNotDelayANewClient) {
  // Idle peers stay well inside the read limit: only their number holds the
  // places. The first 16 have been served once, the rest never sent a byte.
  hostsim::setReadLimit(10s);
  std::vector<int> idle;
  for (int i = 0; i < 81; ++i) {
    idle.push_back(connectTo(server_->port()));
    ASSERT_GE(idle.back(), 0);
    if (i < 16) {
      EXPECT_TRUE(exchange(idle.back(), request(), 2s)) << i;
    }
  }
  // A new client comes once the server has taken every one of them in (not
  // while the system's queue of connections to accept still holds some): all
  // but the 16 that hold the places have then been shut down to make room.
  EXPECT_TRUE(closedCount(idle, idle.size() - 16, 20s)) << "the idle peers were not all taken in";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const auto started = Clock::now();
    const int fd = connectTo(server_->port());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(exchange(fd, request(), 1s));
    EXPECT_LT(Clock::now() - started, 1s) << "the new client waited for idle peers";
    ::close(fd);
  }
  for (int fd : idle) ::close(fd);
}

TEST_P(Loopback, ConnectionsInSteadyUseEndAtTheEndOfTheirLifeAndLetANewClientIn) {
  // Sixteen clients repeat a valid request, each far inside the read limit.
  // Each repeats on a thread of its own and watches its connection between
  // two requests, so a close by the server is seen when it comes, however
  // slowly the others are answered on a loaded machine.
  constexpr auto kLife = 4s;
  hostsim::setReadLimit(10s);
  hostsim::setLifeLimit(kLife);
  struct Repeater {
    int fd = -1;
    Clock::time_point opened;
    std::optional<Clock::duration> lived;
  };
  std::vector<Repeater> repeaters(16);
  for (Repeater& r : repeaters) {
    // Before the connect: the server may take the connection in, and start
    // its life, before the connect returns here.
    r.opened = Clock::now();
    r.fd = connectTo(server_->port());
    ASSERT_GE(r.fd, 0);
  }
  // Set once a repeater has been answered (or has ended): every place is held then.
  std::atomic<int> settled{0};
  const auto deadline = Clock::now() + kLife + 15s;
  std::vector<std::thread> threads;
  for (Repeater& r : repeaters)
    threads.emplace_back([&, request = request()] {
      bool counted = false;
      auto settle = [&] {
        if (!counted) ++settled;
        counted = true;
      };
      while (Clock::now() < deadline) {
        // Only a close by the server ends a connection; a reply late under load
        // leaves it open (its rest is read in the pause).
        const Outcome outcome = exchangeOrEnd(r.fd, request, 1s);
        if (outcome == Outcome::Replied) settle();
        if (outcome == Outcome::Closed || closedWithin(r.fd, 200ms)) {
          r.lived = Clock::now() - r.opened;
          break;
        }
      }
      settle();
    });
  while (settled < static_cast<int>(repeaters.size()) && Clock::now() < deadline) std::this_thread::sleep_for(10ms);
  {
    // While they hold every place, between two of their requests: admitted
    // well before any of them ends at the end of its life.
    const auto started = Clock::now();
    const int fd = connectTo(server_->port());
    EXPECT_GE(fd, 0);
    const bool served = fd >= 0 && exchange(fd, request(), kLife / 2);
    EXPECT_TRUE(served && Clock::now() - started < kLife / 2) << "the new client waited for the repeating ones";
    if (fd >= 0) ::close(fd);
  }
  for (std::thread& t : threads) t.join();
  int endedAtLife = 0;
  for (const Repeater& r : repeaters) {
    ::close(r.fd);
    ASSERT_TRUE(r.lived) << "a connection in steady use outlived its life";
    EXPECT_LT(*r.lived, kLife + 2s);
    if (*r.lived >= kLife) ++endedAtLife;
  }
  // One of them at most gave its place to the new client before that.
  EXPECT_GE(endedAtLife, 15);
}

INSTANTIATE_TEST_SUITE_P(Servers, Loopback, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<ServerCase>& info) { return std::string(info.param.name); });

}  // namespace
