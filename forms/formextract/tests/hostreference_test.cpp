// Reference fields of a display file resolved against the stand-in host:
// the physical file's source lives in a host library, the design names it
// with REF and REFFLD, and loading the design asks the host through the
// communication daemon.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/linkdialogs/linkdialogs.h"
#include "dds/ddsverify/ddsverify.h"
#include "forms/formextract/formextract.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/testsupport/testsupport.h"
#include "standins/host/commandserver.h"
#include "standins/host/hostprograms.h"
#include "standins/host/signonserver.h"

namespace {

using testsupport::ScopedEnv;
constexpr const char* kServer = "REFSRV";

const char* const kCustomerSource =
    "     A          R CUSREC                    TEXT('Customer record')\n"
    "     A            CUSNO          7S 0       COLHDG('Customer' 'Number')\n"
    "     A                                      EDTCDE(Z)\n"
    "     A            CUSNAM        30          TEXT('Customer''s name')\n"
    "     A            BALANC         9  2       EDTCDE(J $)\n"
    "     A          K CUSNO\n";

const char* const kInquiry =
    "     A                                      REF(APPLIB/CUSTOMER)\n"
    "     A          R CUSSCR\n"
    "     A                                  3  2'Customer'\n"
    "     A            CUSNO     R        B  3 20\n"
    "     A            BALANC    R        O  4 20\n"
    "     A            XNAME     R        B  5 20REFFLD(CUSNAM)\n"
    "     A            WIDER     R   +5   B  6 20REFFLD(CUSNAM)\n";

class HostReference : public ::testing::Test {
 protected:
  void SetUp() override {
    hostsim::HostLibrary library(hostRoot_.path());
    library.putMemberText("APPLIB", "QDDSSRC", "CUSTOMER", "PF", kCustomerSource);
    ASSERT_EQ(hosttest::registerDaemonServer(kServer), 0);
    ASSERT_EQ(NylConnectXCB(kServer), 0);
    ASSERT_EQ(signon(kServer), 0);
  }
  void TearDown() override {
    if (file_) SP_Fre(file_);
    Signoff("localhost");
    NylExitProc(kServer);
    hosttest::stopTestDaemon();
  }

  // Loads the design as the designer does, its host named by the alias.
  ND_File* load(const char* text) {
    const std::string path = (work_.path() / "INQUIRY.dds").string();
    std::ofstream(path) << text;
    unsigned long rc = 0;
    char b1[256], b2[256];
    file_ = SP_Crt(2000000, &rc, b1, b2, 0, 0, nullptr);
    EXPECT_NE(file_, nullptr);
    file_->fileType = 0;
    SetFileType(file_, SRC_DSPF);
    InitFileNd(file_, const_cast<char*>(path.c_str()), const_cast<char*>("/S2"), const_cast<char*>(kServer), 0, 0,
               0, 0);
    ddsFileInfo info;
    info.fileType = 0;
    info.sourceName = IString(path);
    info.listingName = IString((work_.path() / "INQUIRY.lst").string());
    info.eventsName = IString((work_.path() / "INQUIRY.evt").string());
    info.baseName = IString("INQUIRY");
    EXPECT_EQ(lumoDDSVerifier(&info, file_), 0);
    EXPECT_LT(info.highestSeverity, 20);
    closeDDSVerifier();
    return file_;
  }

  hosttest::DaemonStop daemonStop_;
  std::map<std::string, std::string> users_{{"QUSER", "SECRET"}};
  testsupport::TempDir hostRoot_{"refhost"};
  testsupport::TempDir work_{"refwork"};
  ScopedEnv hostRootEnv_{"OSTRIN_HOST_ROOT", hostRoot_.path().string()};
  hostsim::SignonServer signonServer_{users_};
  hostsim::CommandServer commandServer_{users_};
  ScopedEnv signonPort_{"OSTRIN_SIGNON_PORT", std::to_string(signonServer_.port())};
  ScopedEnv commandPort_{"OSTRIN_REMOTE_COMMAND_PORT", std::to_string(commandServer_.port())};
  ScopedEnv replyLimit_{"OSTRIN_DAEMON_WAIT", "20"};
  ND_File* file_ = nullptr;
};

TEST_F(HostReference, ReferencedFieldsTakeTheirDescriptionFromTheHost) {
  load(kInquiry);
  ND_Record* screen = QryRcdPtr(file_, "CUSSCR");
  ASSERT_NE(screen, nullptr);
  struct Case {
    const char* name;
    int32_t length;
    int16_t decimals;
    char type;
    const char* library;
  } cases[] = {
      {"CUSNO", 7, 0, 'S', "APPLIB"},
      {"BALANC", 9, 2, 'P', "APPLIB"},
      {"XNAME", 30, 0, 'A', "APPLIB"},
      {"WIDER", 35, 0, 'A', "APPLIB"},  // "+5" on the referenced length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ND_Field* f = QryFldPtr(screen, c.name);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->fieldRef, nullptr);
    EXPECT_EQ(f->length, c.length);
    EXPECT_EQ(f->decimals, c.decimals);
    EXPECT_EQ(f->fieldRef->refLength, c.length - (std::string(c.name) == "WIDER" ? 5 : 0));
    EXPECT_STREQ(f->fieldRef->refFileName, "CUSTOMER");
    EXPECT_STREQ(f->fieldRef->refRecordName, "CUSREC") << "*FIRST and none take the host's format";
  }
}

}  // namespace
