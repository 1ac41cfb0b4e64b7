// The designer's whole road as a user takes it, headless: a display file
// opened from the stand-in host (through the communication daemon, started
// on demand and stopped by the test), a record and a field added on the
// design page, a keyword set on the field's page of the properties window,
// the design saved back to the host member, the saved member verified, and
// the member opened again with everything in it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "comm/hostquery/hostquery.h"
#include "comm/hostquery/tests/daemonserver.h"
#include "comm/hostquery/tests/standinhost.h"
#include "comm/linkconfig/linkconfig.h"
#include "comm/recordlink/recordlink.h"
#include "dds/ddsverify/tests/verifyrun.h"
#include "forms/formclient/client/room.h"
#include "forms/formclient/design/room.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/sourcefile.h"
#include "forms/formworkspace/formworkspace.h"
#include "forms/sheetpages/kit/gui.h"
#include "forms/sheetpages/props/ccsidcanvas.h"
#include "forms/sheetpages/props/pages.h"
#include "forms/sheetpages/props/referencepages.h"
#include "forms/sheetpages/props/tests/designclick.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iheadless.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kServer = "DMNSRV";
constexpr const char* kMember = "<DMNSRV>MYLIB/QDDSSRC(ORDHDR)";

// The verifier run on a text, in a folder of its own (entered only while
// it runs: the daemon's folders stay where the test's main put them).
struct SourceCheck : DdsVerifyRun {
  void TestBody() override {}
  std::vector<DdsFinding> run(const std::string& text, const std::string& kind = "DSPF") {
    SetUp();
    verify(text, kind);
    std::vector<DdsFinding> found = findings();
    TearDown();
    return found;
  }
};

class DesignerRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(hosttest::registerDaemonServer(kServer), 0);
    library_.putMemberText("MYLIB", "QDDSSRC", "ORDHDR", "DSPF",
                           testsupport::readFile(fs::path(DDS_CORPUS) / "dspf" / "ORDHDR.dds"), "250101");
    IApplication::current().setUserResourceLibrary("formmessages");
    // The client binds the notebook library by name where it is staged.
    setenv("OSTRIN_LIBRARY_PATH", SHEETPAGES_DIR, 1);
    setMessageBoxAnswer([this](const IMessageBoxRequest& box) {
      boxes_.push_back(box.text.str());
      return IMessageBox::ok;
    });
    frame_ = std::make_unique<LumoWindow>();
    CommonView::setFrame(frame_.get());
  }
  void TearDown() override {
    if (PropertiesWindow* w = PropertiesWindow::propWindow()) {
      w->close();
      pump();
    }
    frame_.reset();
    setMessageBoxAnswer({});
    NylExitProc(kServer);
    HVNC_Shutdown_Server_TCP("localhost");
    hosttest::stopTestDaemon();
  }
  static void pump() {
    for (int i = 0; i < 3; ++i) IApplication::current().dispatchEventsFromQueue();
  }
  std::string memberText(const char* member = "ORDHDR") const {
    std::string text;
    if (const auto lines = library_.readMember("MYLIB", "QDDSSRC", member))
      for (const auto& l : *lines) text += l.text + "\n";
    return text;
  }
  FrameClient* openMember() {
    if (!frame_->openInto(kMember, DDS_DSPF)) {
      std::string shown;
      for (const std::string& b : boxes_) shown += b + "\n";
      ADD_FAILURE() << "not opened: " << CommonView::frameMessage().str() << "\n" << shown;
      return nullptr;
    }
    frame_->sizeTo(ISize(1100, 800));
    frame_->show();
    pump();
    return dynamic_cast<FrameClient*>(frame_->clientWindowPtr());
  }
  // The workbook turned to a new group of the record: its design page.
  static DesignPage* designPageOf(FrameClient& client, ND_Record* record) {
    GroupNode group(nullptr);
    group.addRecord(record, 0);
    pump();
    Workbook& book = *client.rightUpper();
    const long tab = book.tabOfGroup(reinterpret_cast<ND_Group*>(group.pnode()));
    if (tab < 0) return nullptr;
    book.turnToPage(static_cast<unsigned long>(tab));
    pump();
    return book.designPage();
  }
  // The member opened from the host and the properties window of one of
  // its fields (null, with a failure, when either is missing).
  PropertiesWindow* propertiesOf(const char* member, DDS_TYPES kind, const char* record, const char* name,
                                 ND_Field*& field) {
    if (!frame_->openInto(member, kind)) {
      ADD_FAILURE() << "not opened: " << CommonView::frameMessage().str();
      return nullptr;
    }
    frame_->sizeTo(ISize(1100, 800));
    frame_->show();
    pump();
    field = QryFldPtr(QryRcdPtr(DDSModel::PMInfo()->file, record), name);
    if (!field) {
      ADD_FAILURE() << "no field " << record << "." << name;
      return nullptr;
    }
    showPropertiesOf(reinterpret_cast<anynode*>(field), 0);
    pump();
    return PropertiesWindow::propWindow();
  }
  void keep(const IWindow& window, const std::string& name) {
    if (const char* dir = std::getenv("FORMS_PNG_DIR")) {
      EXPECT_TRUE(saveWindowAsPng(window, (fs::path(dir) / name).string().c_str()));
    }
  }

  hosttest::DaemonStop daemonStop_;
  hosttest::StandInHost host_;
  hostsim::HostLibrary& library_ = host_.library;
  std::unique_ptr<LumoWindow> frame_;
  std::vector<std::string> boxes_;
};

TEST_F(DesignerRoadTest, AFileFromTheHostGetsARecordAFieldAndAKeywordAndComesBackWithThem) {
  FrameClient* client = openMember();
  ASSERT_NE(client, nullptr);
  ND_File* file = DDSModel::PMInfo()->file;
  ASSERT_NE(file, nullptr);
  DesignPage* design = designPageOf(*client, QryRcdPtr(file, "HEADER"));
  ASSERT_NE(design, nullptr);

  // A new record on the design page.
  const int before = static_cast<int>(FileNode().numberOfRecords());
  ASSERT_EQ(client->pageToExecuteThis(4264), 1);  // new display record
  pump();
  ASSERT_EQ(static_cast<int>(FileNode().numberOfRecords()), before + 1);
  ND_Record* added = nullptr;
  for (void* r = QryFirst(file, NT_RECORD); r; r = QryNxt(r)) added = static_cast<ND_Record*>(r);
  ASSERT_NE(added, nullptr);
  const std::string recordName = added->recName;

  // A named field at the caret of the new record.
  DesignModel::setCurrentRecord(added);
  design->area().layout();
  design->area().moveCaret(5, 10);
  ASSERT_EQ(client->pageToExecuteThis(4277), 1);  // new named field
  pump();
  ND_Field* made = static_cast<ND_Field*>(QryFirst(added, NT_FIELD));
  ASSERT_NE(made, nullptr);
  const std::string fieldName = made->fieldName;

  // The page's Properties command opens the window on the new field; its
  // colour is set on its Colors page: COLOR(RED).
  EXPECT_EQ(client->pageToExecuteThis(3017), 1);
  pump();
  clickDesignCell(design->area(), 5, 10);  // the window follows the selection
  pump();
  PropertiesWindow* window = PropertiesWindow::propWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->shownRecord(), reinterpret_cast<anynode*>(made));
  window->notebook().turnToPage(pageid::colors);
  pump();
  auto* colors = dynamic_cast<FieldColorPage*>(window->notebook().pageOf(pageid::colors));
  ASSERT_NE(colors, nullptr);
  colors->latch(2);  // red
  pump();
  ASSERT_TRUE(colors->button(KeywordListPage::addId).isEnabled());
  colors->button(KeywordListPage::addId).click();
  pump();
  keep(*window, "road-field-colors.png");

  // Saved to the host: the member holds the record, the field and its
  // colour, and verifies without an error.
  ASSERT_TRUE(frame_->executeCommand(LumoWindow::cmdSave));
  const std::string saved = memberText();
  EXPECT_NE(saved.find("R " + recordName), std::string::npos) << saved;
  EXPECT_NE(saved.find(fieldName), std::string::npos) << saved;
  EXPECT_NE(saved.find("COLOR(RED)"), std::string::npos) << saved;
  for (const DdsFinding& f : SourceCheck().run(saved)) EXPECT_LT(f.severity, 20) << f << "\n" << saved;

  // Opened again from the host: everything is there.
  window->close();
  pump();
  ASSERT_TRUE(frame_->closeFile());
  client = openMember();
  ASSERT_NE(client, nullptr);
  file = DDSModel::PMInfo()->file;
  ND_Record* back = QryRcdPtr(file, recordName.c_str());
  ASSERT_NE(back, nullptr);
  ND_Field* field = QryFldPtr(back, fieldName.c_str());
  ASSERT_NE(field, nullptr);
  ND_Keyword* color = FieldNode(field).findKeyword(TK_COLOR);
  ASSERT_NE(color, nullptr);
  EXPECT_NE(KeywordNode(color).asText().str().find("RED"), std::string::npos);
  keep(*frame_, "road-reopened.png");
}

// A physical file's field from the host: a CCSID in range is then asked of
// the host, which writes one it knows, refuses one it does not, and one it
// does not answer in time is not written either.
// A reference field of a design opened from the host: its referenced field's
// page shows the definition as the host holds it (type, length, text,
// headings and validity checks), not the design's copy.
TEST_F(DesignerRoadTest, AReferencedFieldsDefinitionIsTheHosts) {
  library_.putMemberText("MYLIB", "QDDSSRC", "ORDERS", "PF",
                         "     A          R ORDREC                    TEXT('Order record')\n"
                         "     A            ORDNO          7S 0       COLHDG('Order' 'Number')\n"
                         "     A                                      TEXT('Order number')\n"
                         "     A                                      CHECK(ME)\n"
                         "     A                                      EDTCDE(Z)\n"
                         "     A          K ORDNO\n",
                         "250101");
  library_.putMemberText("MYLIB", "QDDSSRC", "ORDENT", "DSPF",
                         "     A                                      REF(MYLIB/ORDERS)\n"
                         "     A          R ORDSCR\n"
                         "     A                                  2  2'Order'\n"
                         "     A            ORDNO     R        B  3 20\n",
                         "250101");
  ND_Field* number = nullptr;
  PropertiesWindow* window = propertiesOf("<DMNSRV>MYLIB/QDDSSRC(ORDENT)", DDS_DSPF, "ORDSCR", "ORDNO", number);
  ASSERT_NE(window, nullptr);
  window->notebook().turnToPage(pageid::referencedField);
  pump();
  auto* referenced = dynamic_cast<ReferencedFieldPage*>(window->notebook().pageOf(pageid::referencedField));
  ASSERT_NE(referenced, nullptr);
  EXPECT_EQ(referenced->referencedName().text().str(), "ORDNO");
  EXPECT_EQ(referenced->referencedLength().text().str(), "7");
  EXPECT_NE(referenced->referencedType().text().str(), "") << "read from the host";
  EXPECT_EQ(referenced->referencedText().text().str(), "Order number");
  EXPECT_EQ(referenced->referencedEditing().text().str(), "EDTCDE(Z)");
  std::vector<std::string> checks;
  for (unsigned long i = 0; i < referenced->validityChecks().count(); ++i)
    checks.push_back(referenced->validityChecks().itemText(i).str());
  EXPECT_EQ(checks, std::vector<std::string>{"CHECK(ME)"});
  keep(*window, "road-referenced-field.png");
}

TEST_F(DesignerRoadTest, AFieldsCcsidIsCheckedByTheHost) {
  library_.putMemberText("MYLIB", "QDDSSRC", "ORDPF", "PF",
                         testsupport::readFile(fs::path(DDS_CORPUS) / "pf" / "ORDHDR.dds"), "250101");
  ND_Field* status = nullptr;
  PropertiesWindow* window = propertiesOf("<DMNSRV>MYLIB/QDDSSRC(ORDPF)", DDS_PF, "ORDHREC", "OHSTS", status);
  ASSERT_NE(window, nullptr);
  auto* general = dynamic_cast<BasicsFieldPage*>(window->notebook().pageOf(pageid::namedField));
  ASSERT_NE(general, nullptr);
  CcsidGroup* ccsid = general->ccsidCanvas();
  ASSERT_NE(ccsid, nullptr);
  ccsid->box().click();
  pump();
  auto ccsidOf = [&] {
    ND_Keyword* keyword = FieldNode(status).findKeyword(TK_PF_CCSID);
    return keyword ? KeywordNode(keyword).asText().str() : std::string();
  };
  auto type = [&](const char* text) {
    ccsid->value().setText(text);
    ccsid->value().sendEvent(IMessageId::keyDown, IKeyboardEvent::newLine, 0);
    pump();
  };
  type("37");
  EXPECT_EQ(ccsidOf(), "CCSID(37)");
  EXPECT_EQ(window->infoText().length(), 0u) << window->infoText().str();
  type("4242");  // in range, but no CCSID of the host
  EXPECT_EQ(ccsidOf(), "CCSID(37)");
  EXPECT_NE(window->infoText().str().find("4242"), std::string::npos) << window->infoText().str();
  EXPECT_NE(window->infoText().str().find("does not know"), std::string::npos) << window->infoText().str();
  keep(*window, "road-field-ccsid.png");
  // A host that does not answer in time: the value stays unwritten.
  host_.commandServer.delayProgramCalls(1500);
  kwTextParameterGui::heavyTimeoutMs = 300;
  type("500");
  kwTextParameterGui::heavyTimeoutMs = 10000;
  EXPECT_EQ(ccsidOf(), "CCSID(37)");
  EXPECT_NE(window->infoText().str().find("in time"), std::string::npos) << window->infoText().str();
  // The given-up question still runs on the host; the save made meanwhile
  // waits for it (the request layer serves one call at a time) and then goes through.
  host_.commandServer.delayProgramCalls(0);
  ASSERT_TRUE(frame_->executeCommand(LumoWindow::cmdSave));
  const std::string saved = memberText("ORDPF");
  EXPECT_NE(saved.find("CCSID(37)"), std::string::npos) << saved;
  for (const DdsFinding& f : SourceCheck().run(saved, "PF")) EXPECT_LT(f.severity, 20) << f << "\n" << saved;
}

}  // namespace
