// A design whose source is a host member: the designer's frame opens it from
// the stand-in host (through the communication daemon, started on demand and
// stopped by each test), holds the member's lock while it is open, saves the
// edited design back and gives the lock back when the file closes. A member
// that another job holds is refused with the host's message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/hostquery/tests/standinhost.h"
#include "comm/linkconfig/linkconfig.h"
#include "comm/recordlink/recordlink.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/referencefield.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/sourcefile.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"
#include "platform/win/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kServer = "DMNSRV";
constexpr const char* kMember = "<DMNSRV>MYLIB/QDDSSRC(CUSTINQ)";
constexpr const char* kLockKey = "MYLIB/QDDSSRC(CUSTINQ)";

class HostMemberTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_EQ(hosttest::registerDaemonServer(kServer), 0);
    original_ = testsupport::readFile(fs::path(DDS_CORPUS) / "dspf" / "CUSTINQ.dds");
    library_.putMemberText("MYLIB", "QDDSSRC", "CUSTINQ", "DSPF", original_, "250101");
    IApplication::current().setUserResourceLibrary("formmessages");
    frame_ = std::make_unique<LumoWindow>();
    CommonView::setFrame(frame_.get());
  }
  void TearDown() override {
    setMessageBoxAnswer({});
    frame_.reset();
    NylExitProc(kServer);
    HVNC_Shutdown_Server_TCP("localhost");
    hosttest::stopTestDaemon();
  }
  std::vector<std::string> memberTexts() const {
    std::vector<std::string> out;
    if (const auto lines = library_.readMember("MYLIB", "QDDSSRC", "CUSTINQ"))
      for (const auto& l : *lines) out.push_back(l.text);
    return out;
  }

  hosttest::DaemonStop daemonStop_;
  hosttest::StandInHost host_;
  hostsim::HostLibrary& library_ = host_.library;
  std::string original_;
  std::unique_ptr<LumoWindow> frame_;
};

TEST_F(HostMemberTest, AMemberOpensLockedSavesBackAndIsUnlockedOnClose) {
  SourceFilex* source = frame_->openInto(kMember, DDS_DSPF);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->isLocal(), 0);
  EXPECT_EQ(source->isUntitled(), 0);
  EXPECT_EQ(source->isPrefixed(), 0);
  EXPECT_EQ(DDSModel::isDSPF(), 1);
  EXPECT_EQ(library_.lockOwner(kLockKey), "QUSER");
  ND_File* file = DDSModel::PMInfo()->file;
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->hostInfo.alias, kServer);
  ASSERT_NE(QryRcdPtr(file, "CUSTSFL"), nullptr);
  // The load wrote the compiler's events for the member.
  const fs::path events = plat::toLinuxPath(source->qryEventFileName().str());
  EXPECT_TRUE(fs::is_regular_file(events)) << events;

  CommonView::displayFrameMessage(IString("CUSTINQ loaded from DMNSRV."));
  frame_->showDesigner(true);
  const fs::path png = host_.root.path() / "designer-member.png";
  EXPECT_TRUE(saveWindowAsPng(*frame_, png.string().c_str()));
  if (const char* keep = std::getenv("FORMS_PNG_DIR"))
    fs::copy_file(png, fs::path(keep) / png.filename(), fs::copy_options::overwrite_existing);

  // An edit, saved through the frame's save command, replaces the member;
  // the host numbers the new lines.
  SetFilDesc(file, "Customer inquiry", 16);
  DDSModel::incrementChanges();
  EXPECT_EQ(source->hasUnsavedChanges(), 1);
  ASSERT_TRUE(frame_->executeCommand(LumoWindow::cmdSave));
  EXPECT_EQ(source->hasUnsavedChanges(), 0);
  const std::vector<std::string> saved = memberTexts();
  ASSERT_FALSE(saved.empty());
  std::string joined;
  for (const std::string& line : saved) joined += line + "\n";
  EXPECT_NE(joined.find("Customer inquiry"), std::string::npos) << joined;
  EXPECT_NE(joined.find("R CUSTSFL"), std::string::npos) << joined;
  EXPECT_EQ(library_.readMember("MYLIB", "QDDSSRC", "CUSTINQ")->front().sequence, "000100");
  EXPECT_EQ(library_.lockOwner(kLockKey), "QUSER");

  // A second save, after another edit, goes through with the stamp the first
  // put answered.
  SetFilDesc(file, "Customer inquiry 2", 18);
  DDSModel::incrementChanges();
  ASSERT_TRUE(frame_->executeCommand(LumoWindow::cmdSave));
  EXPECT_EQ(source->hasUnsavedChanges(), 0);

  ASSERT_TRUE(frame_->closeFile());
  EXPECT_EQ(library_.lockOwner(kLockKey), "");
  EXPECT_FALSE(fs::exists(events)) << "the member's work folder goes with it";
}

// The design's source travels without sequence numbers and dates both ways:
// none is read into the design's text, and the host numbers and dates the
// lines of the put itself. So a member the designer saved today, opened and
// saved again unchanged, is the same bytes on the host.
TEST_F(HostMemberTest, AMemberSavedAgainUnchangedIsTheSameBytesOnTheHost) {
  const fs::path member = library_.memberPath("MYLIB", "QDDSSRC", "CUSTINQ");
  std::string saved[2];
  for (std::string& bytes : saved) {
    SourceFilex* source = frame_->openInto(kMember, DDS_DSPF);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->isPrefixed(), 0);
    DDSModel::incrementChanges();
    ASSERT_TRUE(frame_->executeCommand(LumoWindow::cmdSave));
    ASSERT_TRUE(frame_->closeFile());
    bytes = testsupport::readFile(member);
  }
  EXPECT_EQ(saved[1], saved[0]);
  const auto lines = library_.readMember("MYLIB", "QDDSSRC", "CUSTINQ");
  ASSERT_TRUE(lines);
  ASSERT_FALSE(lines->empty());
  EXPECT_EQ(lines->front().sequence, "000100");
  EXPECT_EQ(lines->front().text.rfind("     A", 0), 0u) << lines->front().text;
}

TEST_F(HostMemberTest, AMemberAnotherJobHoldsIsRefusedWithTheHostsMessage) {
  ASSERT_TRUE(library_.lock(kLockKey, "OTHER"));
  const std::vector<std::string> before = memberTexts();
  std::string shown;
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    shown = request.text.str();
    return IMessageBox::cancel;
  });
  EXPECT_EQ(frame_->openInto(kMember, DDS_DSPF), nullptr);
  EXPECT_NE(shown.find("CUSTINQ"), std::string::npos) << shown;
  EXPECT_NE(shown.find("298"), std::string::npos) << shown;
  EXPECT_EQ(frame_->getSource(), nullptr);
  EXPECT_EQ(DDSModel::workspacePtr(), nullptr);
  EXPECT_EQ(library_.lockOwner(kLockKey), "OTHER");
  EXPECT_EQ(memberTexts(), before);

  // Names that are no host names never reach the host.
  for (const char* bad : {"<DMNSRV>MY LIB/QDDSSRC(CUSTINQ)", "<DMNSRV>MYLIB/QDDSSRC(CUST;INQ)",
                          "<DMNSRV>MYLIB/QDDSSRC(AVERYLONGNAME)", "<>MYLIB/QDDSSRC(CUSTINQ)"}) {
    SCOPED_TRACE(bad);
    shown.clear();
    EXPECT_EQ(frame_->openInto(bad, DDS_DSPF), nullptr);
    EXPECT_NE(shown.find("no valid member name"), std::string::npos) << shown;
  }
}

TEST_F(HostMemberTest, AMissingMemberIsReportedAndNothingStaysLocked) {
  std::string shown;
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    shown = request.text.str();
    return IMessageBox::cancel;
  });
  EXPECT_EQ(frame_->openInto("<DMNSRV>MYLIB/QDDSSRC(NOSUCH)", DDS_DSPF), nullptr);
  EXPECT_NE(shown.find("295"), std::string::npos) << shown;
  EXPECT_EQ(library_.lockOwner("MYLIB/QDDSSRC(NOSUCH)"), "");
}

// "<LIBRARY/FILE>MEMBER" names no server: it opens on the workbench's default
// server, and without one the user is told how to name the server.
TEST_F(HostMemberTest, AMemberWithoutAServerOpensOnTheDefaultServer) {
  constexpr const char* kNoServer = "<MYLIB/QDDSSRC>CUSTINQ";
  std::string shown;
  setMessageBoxAnswer([&](const IMessageBoxRequest& request) {
    shown = request.text.str();
    return IMessageBox::cancel;
  });
  ASSERT_EQ(ccSetDefaultServerSetting("<>"), 0);
  EXPECT_EQ(frame_->openInto(kNoServer, DDS_DSPF), nullptr);
  EXPECT_NE(shown.find("no default server is set"), std::string::npos) << shown;
  EXPECT_NE(shown.find("<SERVER>MYLIB/QDDSSRC(CUSTINQ)"), std::string::npos) << shown;
  EXPECT_EQ(library_.lockOwner(kLockKey), "");

  ASSERT_EQ(ccSetDefaultServerSetting("<DMNSRV>"), 0);
  shown.clear();
  SourceFilex* source = frame_->openInto(kNoServer, DDS_DSPF);
  ASSERT_NE(source, nullptr) << shown;
  EXPECT_EQ(source->isLocal(), 0);
  EXPECT_EQ(library_.lockOwner(kLockKey), "QUSER");
  ASSERT_NE(DDSModel::PMInfo()->file, nullptr);
  EXPECT_STREQ(DDSModel::PMInfo()->file->hostInfo.alias, kServer);
  EXPECT_NE(QryRcdPtr(DDSModel::PMInfo()->file, "CUSTSFL"), nullptr);
  // A host file without an alias of its own is named on the default server.
  ND_File* file = DDSModel::PMInfo()->file;
  const uint8_t fromSys = file->fromSys;
  file->fromSys = 2;
  const std::string own = FileNode().name().str();
  EXPECT_EQ(own.rfind("<DMNSRV>", 0), 0u) << own;
  file->hostInfo.alias[0] = '\0';
  EXPECT_EQ(FileNode().name().str(), own);
  std::snprintf(file->hostInfo.alias, sizeof file->hostInfo.alias, "%s", kServer);
  file->fromSys = fromSys;
  ASSERT_TRUE(frame_->closeFile());
  EXPECT_EQ(library_.lockOwner(kLockKey), "");
  ccSetDefaultServerSetting("<>");
}

// The reference fields' list requests on the request layer's source: the
// record formats of a described file (named with its library, or alone on
// the library list) and the fields of one of them, one name a line; a file
// the host does not have fails; without the source every request answers 1.
TEST_F(HostMemberTest, TheRecordAndFieldListsOfAHostFileComeFromTheServer) {
  library_.putMemberText("MYLIB", "QDDSSRC", "REFS", "PF",
                         "     A          R REFR\n"
                         "     A            CUSTNO         7P 0\n"
                         "     A            CUSTNAME      30A\n"
                         "     A            BALANCE        9P 2\n",
                         "250101");
  plat::Library formsource("formsource");
  const auto useLists = formsource.proc<void (*)(const char*)>("LUMO_UseHostLists");
  ASSERT_NE(useLists, nullptr);
  useLists(kServer);
  using Lines = std::vector<std::string>;
  const struct {
    unsigned long request;
    const char* text;
    EXTRC code;
    Lines lines;
  } cases[] = {{kRecordListRequest, "MYLIB/REFS", 0, {"REFR"}},
               {kRecordListRequest, "REFS", 0, {"REFR"}},
               {kFieldListRequest, "MYLIB/REFS RCDNAME(REFR) FLDNAME(*)", 0, {"CUSTNO", "CUSTNAME", "BALANCE"}},
               {kFieldListRequest, "REFS RCDNAME(REFR) FLDNAME(*)", 0, {"CUSTNO", "CUSTNAME", "BALANCE"}},
               {kRecordListRequest, "MYLIB/NOSUCH", 2, {"kept"}}};
  // Asked on the window thread: the daemon's path reaches the host through
  // that thread, which the request's wait keeps serving.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Lines lines{"kept"};
    EXPECT_EQ(runHostListRequest(c.request, c.text, lines, 0), c.code);
    EXPECT_EQ(lines, c.lines);
  }
  useLists("");
  Lines lines;
  EXPECT_EQ(runHostListRequest(kRecordListRequest, "MYLIB/REFS", lines, 0), 1);
  EXPECT_TRUE(lines.empty());
}

}  // namespace
