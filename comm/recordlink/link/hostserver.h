// Items of the host servers' own data stream (sign-on, central and job
// servers): every request and reply begins with a 20-byte header (total
// length, header ID, server ID, instance, correlation ID, template length,
// request or reply ID); replies carry a 4-byte return code at offset 20.
#pragma once

#include "comm/recordlink/items/dsitem.h"

#include <array>
#include <string>
#include "platform/win/exports.h"

constexpr U2 kSignonServerId = 0xE009;
constexpr U2 kCentralServerId = 0xE000;
constexpr U2 kSignonServerPort = 8476;
// The CCSID of the texts the sign-on server exchanges.
constexpr U2 kSignonCcsid = 500;
constexpr U4 kHostHeaderSize = 20;

// Request IDs of the sign-on server.
constexpr U2 kSignonAttributesId = 0x7003;
constexpr U2 kSignonInfoId = 0x7004;
constexpr U2 kChangePasswordId = 0x7005;
constexpr U2 kSignonEndId = 0x7006;
constexpr U2 kSeedExchangeId = 0x7001;

// A request of the host-server data stream: its header, then its body.
class PLAT_TEST_EXPORT HostServerRequest : public DsItem {
public:
  void compose(unsigned char* buffer, U4& offset) override;
  U4 getLength() const override { return kHostHeaderSize + static_cast<U4>(body().size()); }

protected:
  // A template length that is the body's whole length.
  static constexpr U2 kWholeBody = 0xFFFF;
  HostServerRequest(U2 serverId, U2 templateLength, U2 requestId)
      : serverId_(serverId), templateLength_(templateLength), requestId_(requestId) {}
  virtual std::string body() const = 0;
  // A parameter: its 4-byte length, code point and data.
  static std::string parameter(U2 codePoint, const std::string& data);

private:
  U2 serverId_;
  U2 templateLength_;
  U2 requestId_;
};

// A reply: the return code's two halves at offsets 20 and 22.
class PLAT_TEST_EXPORT HostServerReply : public DsItem {
public:
  // Reads the whole reply (the offset ends behind it).
  void decompose(const DsInput& in, U4& offset) override;
  // The primary code; a reply that carries another code answers that one.
  virtual U4 returnCode() const { return primary_; }
  U2 secondaryCode() const { return secondary_; }

protected:
  virtual void decomposeBody(const DsInput&, U4) {}
  U2 primary_ = 0;
  U2 secondary_ = 0;
};

class PLAT_TEST_EXPORT SignonAttributesRequest : public HostServerRequest {
public:
  DsItem* clone() const override { return new SignonAttributesRequest(*this); }
  explicit SignonAttributesRequest(const unsigned char* clientSeed)
      : HostServerRequest(kSignonServerId, 18, kSignonAttributesId), clientSeed_(clientSeed) {}

private:
  std::string body() const override;
  const unsigned char* clientSeed_;
};

class PLAT_TEST_EXPORT SignonAttributesReply : public HostServerReply {
public:
  DsItem* clone() const override { return new SignonAttributesReply(*this); }
  const unsigned char* serverSeed() const { return serverSeed_.data(); }

private:
  void decomposeBody(const DsInput& in, U4 start) override;
  std::array<unsigned char, 8> serverSeed_{};
};

class PLAT_TEST_EXPORT SignonInfoRequest : public HostServerRequest {
public:
  DsItem* clone() const override { return new SignonInfoRequest(*this); }
  // The user ID (10 bytes, EBCDIC, blank-padded) and the 8-byte substitute.
  SignonInfoRequest(const std::string& userId, const std::string& substitute)
      : HostServerRequest(kSignonServerId, 1, kSignonInfoId), userId_(userId), substitute_(substitute) {}

private:
  std::string body() const override;
  std::string userId_;
  std::string substitute_;
};

// The sign-on information and password-change replies: the two codes only.
class SignonInfoReply : public HostServerReply {
public:
  DsItem* clone() const override { return new SignonInfoReply(*this); }
};
using ChangePasswordReply = SignonInfoReply;

class PLAT_TEST_EXPORT ChangePasswordRequest : public HostServerRequest {
public:
  DsItem* clone() const override { return new ChangePasswordRequest(*this); }
  ChangePasswordRequest(const std::string& userId, const std::string& oldSubstitute,
                        const std::string& protectedOld, const std::string& protectedNew)
      : HostServerRequest(kSignonServerId, 1, kChangePasswordId),
        userId_(userId),
        oldSubstitute_(oldSubstitute),
        protectedOld_(protectedOld),
        protectedNew_(protectedNew) {}

private:
  std::string body() const override;
  std::string userId_, oldSubstitute_, protectedOld_, protectedNew_;
};

class PLAT_TEST_EXPORT SeedExchangeRequest : public HostServerRequest {
public:
  DsItem* clone() const override { return new SeedExchangeRequest(*this); }
  SeedExchangeRequest(const unsigned char* clientSeed, U2 serverId)
      : HostServerRequest(serverId, 8, kSeedExchangeId), clientSeed_(clientSeed) {}

private:
  std::string body() const override;
  const unsigned char* clientSeed_;
};

class SeedExchangeReply : public HostServerReply {
public:
  DsItem* clone() const override { return new SeedExchangeReply(*this); }
  const unsigned char* serverSeed() const { return serverSeed_.data(); }

private:
  void decomposeBody(const DsInput& in, U4 start) override;
  std::array<unsigned char, 8> serverSeed_{};
};

// The header alone, sent without reading a reply (ends a server's session).
class PLAT_TEST_EXPORT HeaderOnlyRequest : public HostServerRequest {
public:
  DsItem* clone() const override { return new HeaderOnlyRequest(*this); }
  HeaderOnlyRequest(U2 serverId, U2 requestId) : HostServerRequest(serverId, 0, requestId) {}

private:
  std::string body() const override { return std::string(); }
};

// The central server's attribute exchange; it carries the workstation CCSID.
class PLAT_TEST_EXPORT CentralAttributesRequest : public HostServerRequest {
public:
  DsItem* clone() const override { return new CentralAttributesRequest(*this); }
  CentralAttributesRequest() : HostServerRequest(kCentralServerId, 18, 0x1301) {}

private:
  std::string body() const override;
};

class PLAT_TEST_EXPORT CentralAttributesReply : public HostServerReply {
public:
  DsItem* clone() const override { return new CentralAttributesReply(*this); }
  // The 32-bit code at offset 28.
  U4 returnCode() const override { return value_; }

private:
  void decomposeBody(const DsInput& in, U4 start) override;
  U4 value_ = 0;
};

// Signs on to a job server (the remote-command server, 0xE008) with the
// user ID (10 EBCDIC bytes) and the password substitute.
constexpr U2 kRemoteCommandServerId = 0xE008;
class PLAT_TEST_EXPORT StartServerRequest : public HostServerRequest {
public:
  DsItem* clone() const override { return new StartServerRequest(*this); }
  StartServerRequest(const std::string& userId, const std::string& substitute, U2 serverId)
      : HostServerRequest(serverId, 32, 0x7002), userId_(userId), substitute_(substitute) {}

private:
  std::string body() const override;
  std::string userId_;
  std::string substitute_;
};

class PLAT_TEST_EXPORT StartServerReply : public HostServerReply {
public:
  DsItem* clone() const override { return new StartServerReply(*this); }
  enum Status : U2 { kSignedOn = 0, kPasswordExpired = 1, kRefused = 2, kOtherFailure = 3 };
  Status status() const;
};

class PLAT_TEST_EXPORT CommandExchangeAttributesRequest : public HostServerRequest {
public:
  DsItem* clone() const override { return new CommandExchangeAttributesRequest(*this); }
  CommandExchangeAttributesRequest() : HostServerRequest(kRemoteCommandServerId, 14, 0x1001) {}

private:
  std::string body() const override;
};

class PLAT_TEST_EXPORT CommandExchangeAttributesReply : public HostServerReply {
public:
  DsItem* clone() const override { return new CommandExchangeAttributesReply(*this); }
  U4 hostCcsid() const { return hostCcsid_; }
  U4 hostVersion() const { return hostVersion_; }

private:
  void decomposeBody(const DsInput& in, U4 start) override;
  U4 hostCcsid_ = 0;
  U4 hostVersion_ = 0;
};

// Asks the job information (format JOBI0400) of the server job; the texts
// go in the given host CCSID.
class PLAT_TEST_EXPORT JobInfoRequest : public HostServerRequest {
public:
  DsItem* clone() const override { return new JobInfoRequest(*this); }
  explicit JobInfoRequest(U2 ccsid) : HostServerRequest(kRemoteCommandServerId, 137, 0x1003), ccsid_(ccsid) {}

private:
  std::string body() const override;
  U2 ccsid_;
};

class PLAT_TEST_EXPORT JobInfoReply : public HostServerReply {
public:
  DsItem* clone() const override { return new JobInfoReply(*this); }
  U4 jobCcsid() const { return jobCcsid_; }

private:
  void decomposeBody(const DsInput& in, U4 start) override;
  U4 jobCcsid_ = 0;
};

// Parameter code points of the sign-on server.
constexpr U2 kParmClientVersion = 0x1101;
constexpr U2 kParmDataStreamLevel = 0x1102;
constexpr U2 kParmSeed = 0x1103;
constexpr U2 kParmUserId = 0x1104;
constexpr U2 kParmPassword = 0x1105;
constexpr U2 kParmProtectedOld = 0x110C;
constexpr U2 kParmProtectedNew = 0x110D;
// A parameter of a program call.
constexpr U2 kParmProgramParameter = 0x1103;
