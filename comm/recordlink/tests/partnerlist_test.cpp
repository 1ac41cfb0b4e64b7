// The APPC partner list against this machine's SNA node stand-in and the
// terminal emulator's configuration stand-in, each found only when its
// folder is on the library (and program) path, as the installed products
// would be. A program with windows, so that failures can be shown.
#include "comm/recordlink/link/conversation.h"
#include "comm/recordlink/link/partnerlist.h"
#include "comm/recordlink/link/protocolmanager.h"
#include "comm/recordlink/recordlink.h"
#include "comm/recordlink/tests/itemtest.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace rltest;

namespace {

class Partners : public LogFixture {
protected:
  void SetUp() override {
    static char name[] = "partnertest";
    static char* argv[] = {name, nullptr};
    IApplication::current().setArgs(1, argv);
    std::filesystem::create_directories(dirs_.configDir());
    setMessageBoxAnswer([this](const IMessageBoxRequest& request) {
      boxes.push_back(static_cast<const std::string&>(request.title) + ": " +
                      static_cast<const std::string&>(request.text));
      return IMessageBox::ok;
    });
  }
  void TearDown() override { setMessageBoxAnswer({}); }

  // The node's configuration ("snanode.conf") or the emulator's.
  void configure(const char* file, const std::string& text) {
    std::ofstream(dirs_.configDir() / file) << text;
  }
  bool nodeRunning() const { return std::filesystem::exists(dirs_.runtimeDir() / "snanode.active"); }
  void startNode() {
    std::filesystem::create_directories(dirs_.runtimeDir());
    std::ofstream(dirs_.runtimeDir() / "snanode.active");
  }

  std::vector<std::string> boxes;
  // The node library and its start program on the paths, the emulator's
  // library not.
  testsupport::ScopedEnv libraries_{"LD_LIBRARY_PATH", SNA_NODE_DIR};
  testsupport::ScopedEnv programs_{"PATH", std::string(SNA_NODE_DIR) + ":/usr/bin:/bin"};
};

TEST_F(Partners, ANodeNotStartedIsStartedAndItsPartnersBecomeSnaServers) {
  // The second name is shorter than the node's 8 characters: it comes back
  // blank-padded and is taken without the blanks.
  configure("snanode.conf", "# partners of the node\nSYSA\nTARSIN01\n");
  DdmGlobal::protocolMgr().setNetworkProtocol("SYSA", "*TCP");
  ASSERT_FALSE(nodeRunning());

  PartnerList list;
  EXPECT_EQ(list.query(true), "SYSA TARSIN01");
  EXPECT_TRUE(nodeRunning());
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(DdmGlobal::protocolMgr().getNetworkType("SYSA"), ServerProtocolManager::kSna);
  EXPECT_EQ(DdmGlobal::protocolMgr().getNetworkType("TARSIN01"), ServerProtocolManager::kSna);

  // Computed once: a changed node is not asked again.
  configure("snanode.conf", "OTHER\n");
  EXPECT_EQ(list.query(true), "SYSA TARSIN01");
}

TEST_F(Partners, AFailedQueryIsLoggedAndShownWithTheNodesCode) {
  struct Case {
    const char* name;
    const char* config;
    bool nodeStarted;
    bool startProgramOnPath;
    const char* logged;  // "" when nothing is logged
    const char* code;    // in the box
  };
  const Case cases[] = {
      {"no partners in three attempts", "", true, true, "", "0"},
      {"the node answers an error", "SYSA\nrc 0x0F01\n", true, true, "Gantry failed with return code 3841", "3841"},
      {"the node cannot be started", "SYSA\n", false, false, "Error when starting Tellweave node", "6912"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dirs_.runtimeDir() / "snanode.active");
    std::filesystem::remove(DdmGlobal::errorLog().fileName());
    if (c.nodeStarted) startNode();
    configure("snanode.conf", c.config);
    testsupport::ScopedEnv programs("PATH", c.startProgramOnPath ? std::string(SNA_NODE_DIR) : "/nonexistent");
    boxes.clear();

    PartnerList quiet;
    EXPECT_EQ(quiet.query(false), "");
    EXPECT_TRUE(boxes.empty());
    if (*c.logged) { EXPECT_NE(logText().find(c.logged), std::string::npos) << logText(); }

    PartnerList shown;
    EXPECT_EQ(shown.query(true), "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("return code " + std::string(c.code) + "."), std::string::npos) << boxes[0];
  }
}

TEST_F(Partners, WithoutTheNodeTheEmulatorsSystemsAreTaken) {
  configure("twvappc.conf", "EMUSYS1\nEMUSYS2\n");
  {
    // Neither library on the path: an empty list, and no log line.
    testsupport::ScopedEnv none("LD_LIBRARY_PATH", "/nonexistent");
    PartnerList list;
    EXPECT_EQ(list.query(true), "");
    EXPECT_EQ(logText().find("QueryConfiguredSystem"), std::string::npos);
  }
  testsupport::ScopedEnv emulator("LD_LIBRARY_PATH", EMULATOR_DIR);
  PartnerList list;
  EXPECT_EQ(list.query(true), "EMUSYS1 EMUSYS2");
  EXPECT_EQ(DdmGlobal::protocolMgr().getNetworkType("EMUSYS2"), ServerProtocolManager::kSna);

  configure("twvappc.conf", "rc 7\n");
  PartnerList failing;
  EXPECT_EQ(failing.query(true), "");
  EXPECT_NE(logText().find("QueryConfiguredSystem failed with return code 7"), std::string::npos) << logText();
  EXPECT_TRUE(boxes.empty());
}

// The only test of this program that uses the process-wide list and the APPC
// library, so that it sees both still unused.
TEST_F(Partners, TheFirstSnaConversationChecksTheNodeForTheWholeProcess) {
  configure("snanode.conf", "SNAHOST\n");
  DdmGlobal::protocolMgr().setNetworkProtocol("NOSUCH", "*SNA");
  Conversation conversation("NOSUCH");
  EXPECT_TRUE(nodeRunning());
  // Beside the node library the PC support's APPC library is taken.
  EXPECT_EQ(Conversation::appcModeName(), "QPCSUPP");

  // A partner the node does not know: the library's code 30 and a box
  // naming the partner.
  EXPECT_EQ(conversation.startAppc("KAPCDDMW", "NOSUCH", "", 2, 0, 3, "USER", "PASS"), 30);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("The APPC partner NOSUCH is not defined"), std::string::npos) << boxes[0];
  // A partner it knows gets past the node to the APPC support (which has no
  // such program here).
  boxes.clear();
  EXPECT_NE(conversation.startAppc("NOPROGRAM", "SNAHOST", "", 2, 0, 3, "USER", "PASS"), 30);
  EXPECT_TRUE(boxes.empty());

  // The list the conversation computed is the process's, whatever the node
  // says later.
  configure("snanode.conf", "OTHER\n");
  EXPECT_EQ(HVNR_getPluList(), "SNAHOST");
  EXPECT_EQ(HVNR_getPluList(), "SNAHOST");
}

}  // namespace
