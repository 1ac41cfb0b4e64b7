// Sending request chains and receiving reply chains on a DDM connection:
// envelopes longer than the transport's largest piece go out in continuation
// segments; continued replies are joined, chained replies gathered.
#pragma once

#include "comm/recordlink/items/ddmchain.h"
#include "comm/recordlink/link/conversation.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/sharedmemory.h"
#include "platform/win/exports.h"

class DdmOpenFile;

// The DDM connection of one server. Codes of send and receive: 0 success,
// kRcMalformedReply, or the conversation library's own.
class PLAT_TEST_EXPORT DdmConnection : public Conversation {
public:
  // The conversation for the server (its protocol from the protocol table).
  explicit DdmConnection(const char* serverName);
  ~DdmConnection() override;

  // Sends the request and, when that worked, receives the reply.
  int exchange(DdmChain& request, DdmChain& reply);
  int send(DdmChain& chain);
  // One envelope longer than the largest piece, in continuation segments.
  int sendSegmented(DsItem& envelope, bool last);
  int receive(DdmChain& reply);
  int receiveContinuation(DssDsItem& envelope);

  // The CCSID of the DDM data stream.
  U2 dataStreamCcsid() override { return kDataStreamCcsid; }
  static constexpr U2 kDataStreamCcsid = 500;
  // The CCSID of the server job: 37 for a server below version 3, else
  // the host's answer at the sign-on (0xFFFF while it has not answered).
  U2 jobCcsid() override;

  // Signs on to the server's DDM server (over TCP/IP or APPC): asks the logon manager
  // for the user ID and password, opens the conversation, exchanges
  // attributes and runs the security flows the host's release calls for; a
  // refused password asks for new values. Throws HvncCommException or
  // DdmDownlevelHost.
  void signOn();

  // The files opened on this connection, in the order they were opened
  // (the record API's per-open state; not owned).
  void addOpenFile(DdmOpenFile* file) { openFiles_.push_back(file); }
  void removeOpenFile(DdmOpenFile* file) { std::erase(openFiles_, file); }
  template <class F>
  void forEachOpenFile(F f) const {
    const std::vector<DdmOpenFile*> files = openFiles_;
    for (DdmOpenFile* file : files) f(*file);
  }

  // Known after the attribute exchange: the release level text
  // ("V05R04M00") and the external name of the server job.
  const std::string& releaseLevel() const { return releaseLevel_; }
  const std::string& externalName() const { return externalName_; }
  // The 26-byte host form (EBCDIC) of the server job's qualified name, as
  // the job information program takes it: an external name of the form
  // number/user/name is laid out by qualifiedJobName; one without the two
  // separators is taken as it is, cut or padded with blanks.
  static std::string qualifiedServerJob(const std::string& externalName);
  U4 hostVersion() const { return hostVersion_; }
  // True when the release level is at least version v, release r,
  // modification m.
  bool releaseAtLeast(int v, int r, int m) const;

  // The DDM server's port ($OSTRIN_DDM_PORT overrides it).
  static U2 ddmPort();

protected:
  // The transport: one piece of at most the largest piece's size out
  // (`last`: the final piece of this turn), and one record in: its 2-byte
  // length (the low 15 bits count the whole record) and the rest, handed to
  // `read` (valid during the call only).
  virtual int sendPiece(const unsigned char* data, U4 length, bool last);
  virtual int receiveRecord(const std::function<void(const DsInput&)>& read);

private:
  // Outcomes of the sign-on steps besides 0 and the transport's codes.
  static constexpr int kRetrySignon = 7;
  static constexpr int kSecurityCheckFailed = 100;
  static constexpr int kAccessSecurityFailed = 110;
  static constexpr int kManagerLevelFailed = 120;
  static constexpr int kPasswordExpired = 130;

  int exchangeServerAttributes();
  // The server job's CCSID from the job information program (0xFFFF when
  // the call fails).
  U2 queryJobCcsid();
  int accessSecurity(const std::string& token, bool encrypted);
  int checkSecurity(const std::string& userId, const std::string& password, bool encrypted);
  // Opens the transport and runs the flows; the outcome code, and in
  // `failedStep` the message of the step that failed.
  int connectOnce(const std::string& userId, const std::string& password, unsigned long& failedStep);
  // The same over APPC: the conversation to the DDM program carries the
  // user ID and password; the attribute exchange follows.
  int connectOnceAppc(const std::string& userId, const std::string& password, unsigned long& failedStep);
  // Defines the side information of the DDM program, once per process.
  void defineSideInformation();
  static constexpr const char* kDdmProgram = "KAPCDDMW";
  [[noreturn]] void failSignOn(int outcome, unsigned long failedStep);

  std::vector<DdmOpenFile*> openFiles_;
  std::string releaseLevel_;
  std::string externalName_;
  std::string serverSeed_;
  U4 hostVersion_ = 0;
  U2 jobCcsid_ = 0xFFFF;

  // The outside redirector program for hosts without a DDM server of their
  // own, and how long its call back is waited for.
  static constexpr const char* kRedirectorProgram = "DERUVIZA";
  static constexpr int kRedirectorWaitSeconds = 30;
  int openThroughRedirector(const std::string& userId, const std::string& password);
  std::unique_ptr<plat::SharedMemory> signonBlock_;

  int sendWhole(DsItem& item, bool last);
  // Reads one record into the item; a malformed one gives kRcMalformedReply.
  int receiveInto(DsItem& item);
};

// The process's DDM connections, one per server name (compared exactly).
class PLAT_TEST_EXPORT DdmConnectionManager {
public:
  // The connection of the server, made and signed on at the first request;
  // when that throws, nothing is kept and the next request tries again.
  // Connections still open when the process ends are ended on its way out.
  DdmConnection& connection(const std::string& serverName);
  // Ends every connection.
  void deleteAllConnections() {
    connections_.clear();
    ++generation_;
  }
  // Counts the times every connection was ended: state kept about a
  // connection (commitment control) is void once it changed.
  unsigned generation() const { return generation_; }

private:
  std::map<std::string, std::unique_ptr<DdmConnection>> connections_;
  unsigned generation_ = 0;
  bool exitRoutineRegistered_ = false;
};

namespace DdmGlobal {
PLAT_TEST_EXPORT DdmConnectionManager& connMgr();
}
