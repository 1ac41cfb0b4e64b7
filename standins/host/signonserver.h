// The stand-in host's sign-on server: it listens on the loopback address and
// checks user IDs and passwords that arrive with the password-substitute
// exchange (attributes with seeds, sign-on information, password change,
// end). A wrong password, an unknown user or a malformed request is refused
// as the host refuses it.
#pragma once

#include "standins/host/wire.h"

#include <atomic>
#include <functional>
#include <mutex>
#include "platform/win/exports.h"

namespace hostsim {

class PLAT_TEST_EXPORT SignonServer : public LoopbackServer {
public:
  // Return codes of a refusal: primary, secondary.
  static constexpr std::uint16_t kUnknownUser = 2;
  static constexpr std::uint16_t kUnknownUserDetail = 1;
  static constexpr std::uint16_t kWrongPassword = 3;
  static constexpr std::uint16_t kWrongPasswordDetail = 11;

  // Listens on 127.0.0.1 at `port` (0: a free port). Users and passwords are
  // workstation texts, compared upper-cased; password() answers a user's
  // current password (after changes).
  explicit SignonServer(const std::map<std::string, std::string>& users, std::uint16_t port = 0);
  ~SignonServer() override;

  // Sign-on requests answered so far, accepted or not.
  int signons() const { return signons_; }
  // Called (on the serving thread) with the user and the new password after
  // each accepted password change: the host's other servers learn it so.
  void onPasswordChanged(std::function<void(const std::string&, const std::string&)> fn);

private:
  void converse(int fd) override;

  std::atomic<int> signons_{0};
  std::mutex changedLock_;
  std::function<void(const std::string&, const std::string&)> changed_;
};

}  // namespace hostsim
