// A stand-in host on the loopback address (its remote-command and DDM
// servers, reached through the port settings) and a logon entry for it.
#pragma once

#include "comm/recordlink/link/ddmconnection.h"
#include "comm/recordlink/link/exceptions.h"
#include "comm/recordlink/link/hostsystem.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/tests/itemtest.h"
#include "standins/host/commandserver.h"
#include "standins/host/ddmserver.h"

#include <map>
#include <memory>
#include <string>

namespace rltest {

inline constexpr const char* kServer = "127.0.0.1";

class StandInHost : public LogFixture {
protected:
  void startHost(const std::map<std::string, std::string>& commandUsers,
                 const std::map<std::string, std::string>& ddmUsers, U4 version = 0x050400,
                 const std::string& release = "V05R04M00", U2 jobCcsid = 273) {
    forgetSignon();
    // The old settings go back first, so the new ones stay.
    commandPort_.reset();
    ddmPort_.reset();
    commands_ = std::make_unique<hostsim::CommandServer>(commandUsers, version, jobCcsid);
    ddm_ = std::make_unique<hostsim::DdmServer>(ddmUsers, release, jobCcsid);
    commandPort_ = std::make_unique<testsupport::ScopedEnv>("OSTRIN_REMOTE_COMMAND_PORT",
                                                            std::to_string(commands_->port()));
    ddmPort_ = std::make_unique<testsupport::ScopedEnv>("OSTRIN_DDM_PORT", std::to_string(ddm_->port()));
  }
  // The current sign-on is process-wide: none from an earlier test.
  static void forgetSignon() {
    SecurityManager& manager = DdmGlobal::securMgr();
    manager.setCurrUid("");
    manager.setCurrPwd("", "");
  }
  // The logon file holds the user's entry for the server.
  void logon(const char* user, const char* password) {
    forgetSignon();
    DdmGlobal::protocolMgr().setNetworkProtocol(kServer, "*TCP");
    SecurityManager& logonFile = DdmGlobal::securMgr();
    logonFile.resetSetofEntries({SMelement{kServer, user, password, " ", 0}});
    logonFile.saveLogonFile();
  }
  // The error id of the exception the first connection throws, or 0.
  unsigned long failure() {
    try {
      DdmGlobal::connMgr().connection(kServer);
    } catch (const IException& e) {
      return e.errorId();
    }
    return 0;
  }
  ~StandInHost() override {
    DdmGlobal::connMgr().deleteAllConnections();
    DdmGlobal::systemMgr().deleteAll();
  }

  testsupport::ScopedEnv wait_{"OSTRIN_TCP_WAIT", "5"};
  std::unique_ptr<hostsim::CommandServer> commands_;
  std::unique_ptr<hostsim::DdmServer> ddm_;
  std::unique_ptr<testsupport::ScopedEnv> commandPort_, ddmPort_;
};

}  // namespace rltest
