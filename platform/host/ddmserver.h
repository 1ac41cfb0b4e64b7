// The stand-in host's DDM server: it speaks the DDM data stream on the
// loopback address and signs a workstation on as a host of a late release
// does: the attribute exchange (release level, external name, the security
// manager's level), access security with the seed exchange and the security
// check of the user ID and the password substitute (or, with the plain
// mechanism, the password). A wrong password is answered with the security
// check's refusal; a malformed request, or any other command (record access
// is not served yet), ends the connection.
#pragma once

#include "platform/host/wire.h"

#include <atomic>

namespace hostsim {

class DdmServer : public LoopbackServer {
public:
  // Security-check codes of the refusal.
  static constexpr std::uint8_t kCheckPasswordInvalid = 0x0F;
  static constexpr std::uint8_t kCheckUserInvalid = 0x13;

  // `releaseLevel`: the text of the release level ("V05R04M00"); the user
  // IDs and passwords arrive in the job CCSID.
  explicit DdmServer(const std::map<std::string, std::string>& users, std::string releaseLevel = "V05R04M00",
                     std::uint16_t jobCcsid = 37, std::uint16_t port = 0);
  ~DdmServer() override;

  // Security checks answered so far, accepted or not, and connections the
  // server ended for a malformed or untimely request.
  int securityChecks() const { return checks_; }
  // The user ID of the last security check as it arrived (host text).
  std::string lastUserField() const;
  // The security manager's level the attribute exchange reports (5).
  void setManagerLevel(std::uint16_t level) { managerLevel_ = level; }
  // Sends only the first half of the attribute reply, then ends the
  // connection (a host that fails in the middle of a reply).
  void dropMidReply(bool drop) { dropMidReply_ = drop; }
  int refusedRequests() const { return refused_; }

private:
  void converse(int fd) override;

  std::string releaseLevel_;
  std::uint16_t jobCcsid_;
  std::atomic<int> checks_{0};
  std::atomic<int> refused_{0};
  std::atomic<std::uint16_t> managerLevel_{5};
  std::atomic<bool> dropMidReply_{false};
  mutable std::mutex userLock_;
  std::string lastUserField_;
};

}  // namespace hostsim
