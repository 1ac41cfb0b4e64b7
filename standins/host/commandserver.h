// The stand-in host's remote-command server: the seed exchange, the sign-on
// with a password substitute, the attribute exchange (host CCSID and
// version), a handful of host commands (CRTLIB, DLTLIB, SNDMSG, CHGCURLIB (the
// user's current library of hostapis.h), the call of
// the redirector's host program QCNSKSVR) answered with host messages, and program calls (the job information of the server
// job with its CCSID; the host APIs of hostapis.h (user spaces, object
// descriptions); other programs echo their input parameters back). A
// wrong password or a malformed request is refused as the host refuses it.
#pragma once

#include "standins/host/wire.h"

#include <atomic>
#include <set>
#include <vector>
#include "platform/win/exports.h"

namespace hostsim {

class PLAT_TEST_EXPORT CommandServer : public LoopbackServer {
public:
  static constexpr std::uint32_t kDefaultVersion = 0x050400;  // V5R4M0
  static constexpr std::uint16_t kDefaultJobCcsid = 37;

  explicit CommandServer(const std::map<std::string, std::string>& users, std::uint32_t hostVersion = kDefaultVersion,
                         std::uint16_t jobCcsid = kDefaultJobCcsid, std::uint16_t port = 0);
  ~CommandServer() override;

  // Sign-on requests answered so far, accepted or not.
  int signons() const { return signons_; }
  // End requests (the client's goodbye before it closes) received so far.
  int endRequests() const { return endRequests_; }
  // The libraries the commands created, and the last command text run
  // (workstation text).
  std::vector<std::string> libraries() const;
  std::string lastCommand() const;
  // The user's password has expired: a sign-on with it is answered with the
  // expired-password codes until setNewPassword gives a new one.
  void expirePassword(const std::string& user);
  void setNewPassword(const std::string& user, const std::string& password);
  // The CCSID the job information reports for the server job (the job CCSID
  // unless set; 65535 for a job without one of its own, as many hosts have).
  void reportJobCcsid(std::uint16_t ccsid) { reportedJobCcsid_ = ccsid; }
  // The qualified job name the last job information call asked about
  // (workstation text, without trailing blanks).
  std::string lastJobAsked() const;
  // Program calls received so far.
  int programCalls() const { return programCalls_; }
  // A busy host: every program call is answered that many milliseconds late.
  void delayProgramCalls(int milliseconds) { callDelayMs_ = milliseconds; }

private:
  void converse(int fd) override;
  // The reply of a command: its host messages.
  std::string runCommand(const std::string& command, const std::string& user);
  std::string callProgram(const std::string& request, const std::string& user);
  bool isExpired(const std::string& user) const;

  std::uint32_t hostVersion_;
  std::uint16_t jobCcsid_;
  std::atomic<std::uint16_t> reportedJobCcsid_;
  std::atomic<int> signons_{0};
  std::atomic<int> endRequests_{0};
  std::atomic<int> programCalls_{0};
  std::atomic<int> callDelayMs_{0};
  mutable std::mutex stateLock_;
  std::vector<std::string> libraries_;
  std::string lastCommand_;
  std::string lastJobAsked_;
  std::set<std::string> expired_;  // upper-cased user IDs, under stateLock_
};

}  // namespace hostsim
