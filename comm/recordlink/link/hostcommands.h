// Host commands and program calls on the remote-command server: the run-
// command and program-call requests, and their replies, which bring back the
// host's messages into the caller's message buffer and, for a program call,
// the output parameters into the caller's data area.
#pragma once

#include "comm/recordlink/link/hostserver.h"
#include "platform/win/exports.h"

// The caller's parameter list: word 0 the data area's length, word 1 the
// number of parameters n, then per parameter offset, length and usage
// (1 and 3 send the bytes; others send the length alone). Workstation order.
using ProgramParameterList = U2;
// The caller's message buffer: capacity, bytes used, count, then entries of
// length (13 + text), severity, type (2), id (7) and text.
using HostMessageBuffer = unsigned char;

// The status of a reply that carried a message of non-zero severity.
constexpr U4 kHostMessageStatus = 805306376;

class PLAT_TEST_EXPORT RunCommandRequest : public HostServerRequest {
public:
  // The command text, already in the job CCSID (up to its zero byte).
  explicit RunCommandRequest(const std::string& command)
      : HostServerRequest(kRemoteCommandServerId, kWholeBody, 0x1002), command_(command) {}

private:
  std::string body() const override;
  std::string command_;
};

// The messages of a run-command or program-call reply.
class PLAT_TEST_EXPORT HostMessagesReply : public HostServerReply {
public:
  HostMessagesReply(HostMessageBuffer* buffer, U2 ccsid) : buffer_(buffer), ccsid_(ccsid) {}
  // 0, or 805306376 when the host sent a message with a severity.
  virtual U4 status() const { return status_; }

protected:
  void readMessages(const DsInput& in, U4 start);
  HostMessageBuffer* buffer_;
  U2 ccsid_;
  U4 status_ = 0;
};

class PLAT_TEST_EXPORT RunCommandReply : public HostMessagesReply {
public:
  using HostMessagesReply::HostMessagesReply;

private:
  void decomposeBody(const DsInput& in, U4 start) override { readMessages(in, start); }
};

class PLAT_TEST_EXPORT CallProgramRequest : public HostServerRequest {
public:
  // Program and library: 10 bytes each, blank-padded, in the job CCSID.
  CallProgramRequest(const std::string& program, const std::string& library, const ProgramParameterList* list,
                     const unsigned char* data);

private:
  std::string body() const override;
  std::string program_;
  std::string library_;
  const ProgramParameterList* list_;
  const unsigned char* data_;
};

class PLAT_TEST_EXPORT CallProgramReply : public HostMessagesReply {
public:
  // Output parameters are stored only within the data area's length and the
  // number of parameters the list declares; more is refused.
  CallProgramReply(ProgramParameterList* list, unsigned char* data, HostMessageBuffer* buffer, U2 ccsid);

private:
  void decomposeBody(const DsInput& in, U4 start) override;
  ProgramParameterList* list_;
  unsigned char* data_;
  U2 dataCapacity_;
  U2 parameterCapacity_;
};
