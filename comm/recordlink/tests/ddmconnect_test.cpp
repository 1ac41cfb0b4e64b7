// Signing on to the stand-in host's DDM server through the connection
// manager: the remote-command server tells the host's version and job
// CCSID, the DDM server checks the user ID and the password (substitute).
#include "comm/recordlink/items/connectionops.h"
#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/link/messagetext.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/tests/itemtest.h"
#include "comm/recordlink/tests/standinhost.h"
#include "platform/codepage/codepage.h"
#include "standins/host/commandserver.h"
#include "standins/host/ddmserver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>

using namespace rltest;

namespace {

using DdmSignOn = StandInHost;

TEST_F(DdmSignOn, SignsOnAndLearnsTheServersReleaseNameAndJobCcsid) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}});
  logon("usera", "secret");
  DdmConnection& connection = DdmGlobal::connMgr().connection(kServer);
  EXPECT_EQ(connection.releaseLevel(), "V05R04M00");
  EXPECT_EQ(codepage::fromHost(connection.externalName(), 500).substr(0, 8), "QRWTSRVR");
  EXPECT_EQ(connection.hostVersion(), 0x050400u);
  EXPECT_EQ(connection.jobCcsid(), 273);
  // Over TCP/IP too the DDM server's own job is asked, named as the host names it.
  EXPECT_EQ(commands_->lastJobAsked(), "QRWTSRVR  QUSER     123456");
  EXPECT_TRUE(connection.releaseAtLeast(5, 4, 0));
  EXPECT_FALSE(connection.releaseAtLeast(5, 4, 1));
  EXPECT_EQ(ddm_->securityChecks(), 1);
  // The same name finds the same connection; nothing is signed on again.
  EXPECT_EQ(&DdmGlobal::connMgr().connection(kServer), &connection);
  EXPECT_EQ(ddm_->securityChecks(), 1);
  EXPECT_EQ(logText().find("secret"), std::string::npos);
}

TEST(DdmServerJob, TheJobInformationTakesTheServerJobInTheHostsQualifiedForm) {
  struct Case {
    const char* externalName;  // workstation text; sent in CCSID 500
    const char* job;           // the 26 characters the job information gets
  };
  const Case cases[] = {
      {"123456/QUSER/QRWTSRVR", "QRWTSRVR  QUSER     123456"},
      {"QRWTSRVR  QUSER     123456", "QRWTSRVR  QUSER     123456"},  // already in the host form
      {"SHORT", "SHORT                     "},
      {"QRWTSRVR  QUSER     1234567890", "QRWTSRVR  QUSER     123456"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.externalName);
    const std::string job = DdmConnection::qualifiedServerJob(codepage::toHost(c.externalName, 500));
    EXPECT_EQ(codepage::fromHost(job, 500), c.job);
  }
}

TEST_F(DdmSignOn, EachReleaseUsesItsSecurityMechanism) {
  // Before V4R4M0 the password goes plain; from then on only a substitute.
  const U4 versions[] = {0x040300, 0x040400, 0x070100};
  for (const U4 version : versions) {
    SCOPED_TRACE(version);
    startHost({{"USERA", "SECRET"}}, {{"USERA", "SECRET"}}, version);
    logon("usera", "secret");
    EXPECT_EQ(failure(), 0u);
    EXPECT_EQ(ddm_->securityChecks(), 1);
    DdmGlobal::connMgr().deleteAllConnections();
    DdmGlobal::systemMgr().deleteAll();
  }
}

TEST_F(DdmSignOn, AWrongPasswordIsRefusedAndNothingIsKept) {
  struct Case {
    const char* name;
    const char* commandPassword;  // what the remote-command server knows
    const char* ddmPassword;      // what the DDM server knows
    int ddmChecks;
  };
  const Case cases[] = {
      {"refused by the remote-command server", "other", "secret", 0},
      {"refused by the DDM server", "secret", "other", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startHost({{"usera", c.commandPassword}}, {{"usera", c.ddmPassword}});
    logon("usera", "secret");
    EXPECT_EQ(failure(), kMsgSecurityCheckFailed);
    EXPECT_EQ(ddm_->securityChecks(), c.ddmChecks);
    // Nothing was kept: the next request signs on from the start.
    EXPECT_EQ(failure(), kMsgSecurityCheckFailed);
    EXPECT_EQ(ddm_->securityChecks(), 2 * c.ddmChecks);
    DdmGlobal::systemMgr().deleteAll();
  }
  EXPECT_EQ(logText().find("secret"), std::string::npos);
}

TEST_F(DdmSignOn, UserIdsArePaddedOrCutToTenUpperCase) {
  struct Case {
    const char* user;
    const char* password;
    const char* sent;  // the user field as the DDM server got it
  };
  const Case cases[] = {
      {"usera", "secret", "USERA     "},
      {"longuser10x", "password10x", "LONGUSER10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    startHost({{"usera", "secret"}, {"longuser10", "password10"}}, {{"usera", "secret"}, {"longuser10", "password10"}});
    logon(c.user, c.password);
    EXPECT_EQ(failure(), 0u);
    EXPECT_EQ(codepage::fromHost(ddm_->lastUserField(), 273), c.sent);
    DdmGlobal::connMgr().deleteAllConnections();
    DdmGlobal::systemMgr().deleteAll();
  }
}

TEST_F(DdmSignOn, ASecurityManagerBelowLevelFiveIsRefused) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}});
  ddm_->setManagerLevel(4);
  logon("usera", "secret");
  EXPECT_EQ(failure(), 500u);
  EXPECT_NE(logText().find("TCP: Error during DDM security manager level checking, RC = 120."), std::string::npos);
  EXPECT_EQ(ddm_->securityChecks(), 0);
}

TEST_F(DdmSignOn, AServerThatDropsTheConnectionMidReplyGivesACommunicationError) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}});
  ddm_->dropMidReply(true);
  logon("usera", "secret");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(failure(), kMsgAttributesFailed);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(DdmSignOn, AnOldReleaseThrowsDownlevel) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}}, 0x050400, "V02R01M00");
  logon("usera", "secret");
  try {
    DdmGlobal::connMgr().connection(kServer);
    ADD_FAILURE() << "no exception";
  } catch (const DdmDownlevelHost& e) {
    EXPECT_EQ(e.errorId(), kMsgDownlevelHost);
    EXPECT_NE(std::string(e.text()).find("V02R01M00"), std::string::npos);
  }
}

TEST_F(DdmSignOn, AnUnreachableDdmServerGivesTheTransportCode) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}});
  logon("usera", "secret");
  testsupport::ScopedEnv nowhere("OSTRIN_DDM_PORT", "1");
  EXPECT_EQ(failure(), 1051u);
}

TEST_F(DdmSignOn, AServerWithoutLogonValuesIsNotContacted) {
  startHost({{"usera", "secret"}}, {{"usera", "secret"}});
  DdmGlobal::protocolMgr().setNetworkProtocol("NOLOGON", "*TCP");
  EXPECT_THROW(DdmGlobal::connMgr().connection("NOLOGON"), HvncCommException);
  EXPECT_EQ(commands_->signons(), 0);
}

// The DDM server ends the connection on a malformed request and on a request
// before the sign-on, without an answer.
TEST(DdmServerStandIn, RefusesMalformedAndUntimelyRequests) {
  hostsim::DdmServer server(std::map<std::string, std::string>{{"usera", "secret"}});
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"wrong magic byte", unhex("00 0A C0 01 00 01 00 04 10 41")},
      {"reply type in a request", unhex("00 0A D0 02 00 01 00 04 10 41")},
      {"command longer than its envelope", unhex("00 0A D0 01 00 01 00 08 10 41")},
      {"parameter past its command", unhex("00 0E D0 01 00 01 00 08 10 41 00 09 11 A2")},
      {"length below a header", unhex("00 03 D0")},
      {"commit before the sign-on", unhex("00 0A D0 01 00 01 00 04 10 5A")},
  };
  int refused = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server.port());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ASSERT_EQ(::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
    char byte = 0;
    // Closed without an answer (reset when bytes of the request were left).
    const ssize_t got = ::recv(fd, &byte, 1, 0);
    EXPECT_TRUE(got == 0 || (got < 0 && errno == ECONNRESET)) << got;
    ::close(fd);
    EXPECT_EQ(server.refusedRequests(), ++refused);
  }
}

}  // namespace
