// Remote actions against the stand-in host over the server path: one host
// command per row, its messages in the command monitor.
#include "workbench/projectdesk/actionrun.h"

#include <gtest/gtest.h>

#include "workbench/projectdesk/tests/deskhost.h"

#include "comm/linkdialogs/linkdialogs.h"
#include "platform/testsupport/testsupport.h"

namespace {

constexpr const char* kRunServer = "DESKSRV";

class HostRun : public DeskHostTest {
protected:
  HostRun() : DeskHostTest(kRunServer) {}
  // rows_ owns the row and the caller gets a plain pointer. It stays valid while later calls grow
  // the vector, since only the owning pointers move, not the rows.
  projDetailsObject* libraryRow(const char* name) {
    rows_.push_back(std::make_unique<projDetailsObject>(&libraries_, IString("<DESKSRV>"), IString(name),
                                                        "*LIB", "", "PROD", ""));
    return rows_.back().get();
  }
  // Returns what runActionList reports. The selection check is an EXPECT because an ASSERT cannot
  // be used in a function that returns a value.
  bool run(const char* command, const std::vector<projDetailsObject*>& rows) {
    RunAction action;
    action.name = "Create";
    action.command = command;
    action.remote = true;
    std::vector<RunListItem> list;
    IString busy;
    EXPECT_EQ(runner_.requestSelection(action, rows, context_, list, busy), ActionRunner::Request::queued);
    return runner_.runActionList(list, action);
  }


  // Declaration order matters: runner_ is built on monitor_, and the rows point to libraries_, so
  // both monitor_ and libraries_ are declared ahead of their users and outlive them.
  CommandMonitor monitor_;
  ActionRunner runner_{monitor_};
  detailsListObject libraries_{"<DESKSRV>*LIBL", kFilterLib, kRunServer};
  std::vector<std::unique_ptr<projDetailsObject>> rows_;
};

TEST_F(HostRun, AnActionOnTwoRowsRunsOnTheHostAndShowsItsMessages) {
  // &N is replaced by each row's name, so the two rows give CRTLIB LIB(DESKA) and CRTLIB
  // LIB(DESKB).
  ASSERT_TRUE(run("CRTLIB LIB(&N)", {libraryRow("DESKA"), libraryRow("DESKB")}));
  EXPECT_TRUE(std::filesystem::is_directory(hostRoot_.path() / "DESKA"));
  EXPECT_TRUE(std::filesystem::is_directory(hostRoot_.path() / "DESKB"));
  const std::vector<std::string> lines = monitor_.lines();
  // Fatal, since the checks below index into the lines.
  ASSERT_GE(lines.size(), 6u) << monitor_.text();
  EXPECT_EQ(lines[0], " ");
  EXPECT_EQ(lines[1], "<DESKSRV> CRTLIB LIB(DESKA)");
  EXPECT_EQ(lines[2], "           ");
  EXPECT_NE(lines[3].find("DESKA"), std::string::npos) << monitor_.text();
  // rfind from position 0 can match only at the start, so this asks for a line that begins with
  // ten blanks and CPC.
  EXPECT_EQ(lines[3].rfind("          CPC", 0), 0u) << monitor_.text();
  EXPECT_EQ(runner_.lastHostRc(), 0);
}

TEST_F(HostRun, AFailingHostCommandEndsTheRun) {
  // This run creates DESKA, so in the next one the first row fails and the row for DESKC must not
  // be reached.
  ASSERT_TRUE(run("CRTLIB LIB(&N)", {libraryRow("DESKA")}));
  EXPECT_FALSE(run("CRTLIB LIB(&N)", {libraryRow("DESKA"), libraryRow("DESKC")}));
  EXPECT_NE(runner_.lastHostRc(), 0);
  EXPECT_FALSE(std::filesystem::exists(hostRoot_.path() / "DESKC")) << monitor_.text();
}

TEST_F(HostRun, ARowNameCannotAddParametersToTheHostCommand) {
  // The row's name closes the parenthesis itself. The command must carry it as one quoted value,
  // LIB('EVIL) TEXT(X'), and the host then refuses it.
  EXPECT_FALSE(run("CRTLIB LIB(&N) TEXT(&X)", {libraryRow("EVIL) TEXT(X")})) << monitor_.text();
  EXPECT_FALSE(std::filesystem::exists(hostRoot_.path() / "EVIL")) << monitor_.text();
  EXPECT_NE(monitor_.text().find("LIB('EVIL) TEXT(X')"), std::string::npos) << monitor_.text();
}

TEST_F(HostRun, AnExpectedMessageThatDoesNotComeIsAFailure) {
  // runHostCommand gives 1 for success and 0 for failure; lastHostRc tells the reason.
  EXPECT_EQ(runner_.runHostCommand("CRTLIB LIB(DESKD)", kRunServer, "CPF9999"), 0);
  EXPECT_EQ(runner_.lastHostRc(), kHostCommandMissingMessage);
  EXPECT_EQ(runner_.runHostCommand("CRTLIB LIB(DESKE)", kRunServer, "CPC2102"), 1);
}

TEST_F(HostRun, ACommandLongerThanTheHostBufferIsRefused) {
  EXPECT_EQ(runner_.runHostCommand(IString(std::string(1600, 'A')), kRunServer, ""), 0);
  EXPECT_EQ(runner_.lastHostRc(), kHostCommandTooLong);
}

}  // namespace

#include "workbench/projectdesk/serverlist.h"

namespace {

TEST_F(HostRun, TheProjectServerIsTheNamedOrTheDefaultServer) {
  const ServerNames servers = ServerNames::current();
  EXPECT_TRUE(servers.contains(kRunServer)) << servers.names.size();
  struct Case {
    const char* option;
    int known;
    const char* server;
    unsigned long message;
  };
  // Empty brackets and a missing closing bracket both fall back to the default server. An unknown
  // name is still handed back, with a message.
  const Case cases[] = {
    {"<DESKSRV>", 1, "DESKSRV", 0},
    {"<NOSUCH>", 0, "NOSUCH", kMessageUnknownServer},
    {"<>", 1, servers.defaultServer.c_str(), 0},
    {"<DESKSRV", 1, servers.defaultServer.c_str(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    ProjectOptions options;
    options.SERVER = c.option;
    IString server;
    // Starts at a value that no case expects, so a message of 0 must have been set by the call.
    unsigned long message = 99;
    EXPECT_EQ(projectServer(options, servers, server, message), c.known);
    EXPECT_EQ(std::string(server), c.server);
    EXPECT_EQ(message, c.message);
  }
  // More servers than the ten names the dialogs' list had room for: every
  // one is known.
  std::vector<std::string> more;
  // Gives XSRV11 to XSRV22; with DESKSRV that makes the 13 names expected below.
  for (int i = 1; i <= 12; ++i) {
    more.push_back("XSRV" + std::to_string(10 + i));
    ASSERT_EQ(hosttest::registerDaemonServer(more.back().c_str()), 0);
  }
  const ServerNames many = ServerNames::current();
  EXPECT_GE(many.names.size(), 13u);
  for (const std::string& name : more) EXPECT_TRUE(many.contains(name)) << name;
  for (const std::string& name : more) NylExitProc(name.c_str());

  ServerNames none;
  ProjectOptions options;
  options.SERVER = "<>";
  IString server;
  unsigned long message = 0;
  EXPECT_EQ(projectServer(options, none, server, message), 0);
  EXPECT_EQ(std::string(server), "CENDRIX");
  EXPECT_EQ(message, kMessageNoServer);
}

}  // namespace
