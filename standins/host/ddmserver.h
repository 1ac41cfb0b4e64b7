// The stand-in host's DDM server: it speaks the DDM data stream on the
// loopback address and signs a workstation on as a host of a late release
// does: the attribute exchange (release level, external name, the security
// manager's level), access security with the seed exchange and the security
// check of the user ID and the password substitute (or, with the plain
// mechanism, the password). A wrong password is answered with the security
// check's refusal; a malformed request ends the connection. A host whose
// release level is below V04R02M00 has no DDM server of its own: it is
// reached through the redirector, whose host side signed the user on, so
// its conversations start signed on.
//
// Signed on, it serves record access to the database files a test gives it
// (fixed-length records, kept in memory): open, the three gets (next, by
// relative record number, by key), put, put direct, update, delete, release,
// end of data, close, and commit, rollback and start of commitment control.
// The host part of the file control block (the open's control-block
// parameter) names the file in its first 10 bytes and the library in the
// next 10 (host text, blank-padded); byte 47 holds the input (0x20) and
// output (0x10) bits, byte 56 the blocked bit (0x20). Records travel as
// given, unconverted. A get past the last record answers "End of file"
// with severity 4 and feedback counting no record.
#pragma once

#include <vector>

#include "standins/host/wire.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include "platform/win/exports.h"

namespace hostsim {

class PLAT_TEST_EXPORT DdmServer : public LoopbackServer {
public:
  // Security-check codes of the refusal.
  static constexpr std::uint8_t kCheckPasswordInvalid = 0x0F;
  static constexpr std::uint8_t kCheckUserInvalid = 0x13;
  static constexpr std::uint8_t kCheckPasswordExpired = 0x0E;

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
  // The server job's external name the attribute exchange reports
  // (workstation text; "QRWTSRVR  QUSER     123456" unless set).
  void setExternalName(const std::string& name);
  // Sends only the first half of the attribute reply, then ends the
  // connection (a host that fails in the middle of a reply).
  void dropMidReply(bool drop) { dropMidReply_ = drop; }
  int refusedRequests() const { return refused_; }
  // The user's password has expired: a security check with it is answered
  // with the expired code until setNewPassword gives a new one.
  void expirePassword(const std::string& user);
  void setNewPassword(const std::string& user, const std::string& password);

  // The database files served, by name (upper case): record length, records.
  void addFile(const std::string& name, std::uint16_t recordLength, std::vector<std::string> records,
               bool commitControlled = false);
  std::vector<std::string> records(const std::string& name) const;
  // Records a blocked open gets per block (8); a put of a block takes only
  // this many of its records when it is below the block (0: all).
  void setRecordsPerBlock(std::uint16_t n) { recordsPerBlock_ = n; }
  void setPutLimit(std::uint16_t n) { putLimit_ = n; }
  // The record commands served, by code point, in the order they came.
  std::vector<std::uint16_t> commandsServed() const;
  // Commands submitted through the conversation (as text), in order; a
  // command whose text starts with "FAIL" is refused with severity 8.
  std::vector<std::string> submitted() const;
  // Units of work ended: commits and rollbacks served.
  int commits() const { return commits_; }
  int rollbacks() const { return rollbacks_; }

  struct File {
    std::uint16_t recordLength = 0;
    std::string data;  // the records one after another, each recordLength bytes
    bool commitControlled = false;
    std::size_t count() const { return recordLength ? data.size() / recordLength : 0; }
  };

private:
  void converse(int fd) override;

  std::string releaseLevel_;
  mutable std::mutex externalNameLock_;
  std::string externalName_ = "QRWTSRVR  QUSER     123456";
  std::uint16_t jobCcsid_;
  std::atomic<int> checks_{0};
  std::atomic<int> refused_{0};
  std::atomic<std::uint16_t> managerLevel_{5};
  std::atomic<bool> dropMidReply_{false};
  mutable std::mutex userLock_;
  std::string lastUserField_;
  std::map<std::string, File> files_;  // under userLock_
  std::set<std::string> expired_;      // upper-cased user IDs, under userLock_
  std::vector<std::uint16_t> served_;
  std::vector<std::string> submitted_;
  std::atomic<std::uint16_t> recordsPerBlock_{8};
  std::atomic<std::uint16_t> putLimit_{0};
  std::atomic<int> commits_{0};
  std::atomic<int> rollbacks_{0};
};

}  // namespace hostsim
