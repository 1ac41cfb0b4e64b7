// The editor inside the display-file designer: the designer commands go to
// its frame, help goes through its help window, and the two designer
// verifies run on the design open in it and report in its message area.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "dds/ddsparser/parserstate.h"
#include "dds/ddsparser/tests/parserfixture.h"
#include "forms/formmodel/filenode.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/ihelpwin.h"

using editor::View;
using Lines = std::vector<std::string>;

namespace {

const Lines kDesignerScreen = {
    "     A                                      DSPSIZ(24 80 *DS3)",
    "     A          R SIGNON",
    "     A                                  2 30'Sign On'",
    "     A            USERID        10A  B  8 38",
};

// A keyword whose help panel the designer's help library has.
const Lines kWithColumnHeading = {
    "     A          R SIGNON",
    "     A            USERID        10A  B  8 38",
    "     A                                      COLHDG('User')",
};



struct CommandRecorder : ICommandHandler {
  std::vector<unsigned long> commands;
  bool command(ICommandEvent& event) override {
    commands.push_back(event.commandId());
    return true;
  }
};

class DesignerTest : public ParserTest {
protected:
  void SetUp() override {
    ParserTest::SetUp();
    frame = std::make_unique<IFrameWindow>(IString("Designer"), 4100);
    recorder.handleEventsFor(frame.get());
    CommonView::setFrame(frame.get());
    // The frame's information area, which takes the designer's messages.
    area = std::make_unique<LumoStatusArea>(frame.get());
    CommonView::setFrameMessagePtr(area.get());
    const auto library = dirs.path() / "designer.idm";
    std::ofstream(library) << ".panel 25609 COLHDG\n<p>Column heading.</p>\n"
                           << ".panel 27800 Second\n<p>Second help.</p>\n";
    help = std::make_unique<IHTMLHelpWindow>(frame.get());
    help->addLibraries(library.string().c_str());
    LumoWindow::setHelp(help.get());
  }
  void TearDown() override {
    LumoWindow::setHelp(nullptr);
    CommonView::setFrameMessagePtr(nullptr);
    area.reset();
    CommonView::setFrame(nullptr);
    recorder.stopHandlingEventsFor(frame.get());
    if (design) {
      FileNode::setCurrentFile(nullptr);
      SP_Fre(design);
    }
    Settings::setExpandedListing(1);
    Settings::setCacheOptions(0);
    ParserTest::TearDown();
  }
  // The design open in the designer, with the listing name the designer
  // keeps for it.
  ND_File* openDesign(const std::string& listing) {
    unsigned long rc = 0;
    char b1[256], b2[256];
    design = SP_Crt(1000000, &rc, b1, b2, 0, 0, nullptr);
    EXPECT_NE(design, nullptr);
    char name[] = "LOGON";
    char system[] = "";
    InitFileNd(design, name, system, system, 0, 0, 0, 0);
    design->listingName = static_cast<char*>(ND_Crt(design, static_cast<unsigned short>(listing.size() + 1)));
    std::strcpy(design->listingName, listing.c_str());
    FileNode current(design);  // the designer's node over its file makes it current
    return design;
  }

  std::unique_ptr<IFrameWindow> frame;
  std::unique_ptr<LumoStatusArea> area;
  std::unique_ptr<IHTMLHelpWindow> help;
  CommandRecorder recorder;
  ND_File* design = nullptr;
};

}  // namespace

TEST_F(DesignerTest, DesignerCommandsGoToTheFrameAndHelpToItsHelpWindow) {
  View* v = open(kWithColumnHeading);
  ASSERT_NE(v->doc->plugin, nullptr);
  ed().commandLog.clear();
  EXPECT_EQ(run(v, "Y"), 0);
  EXPECT_EQ(run(v, "yx"), 0);
  EXPECT_EQ(run(v, "YA"), 0);
  EXPECT_EQ(recorder.commands, (std::vector<unsigned long>{4197, 4202, 4197}));

  // Help goes through the designer's help window; the editor is asked nothing.
  EXPECT_EQ(run(v, "LC"), 0);
  EXPECT_EQ(help->shownPanel(), 27800u);
  ed().moveCursor(v, v->doc->textLine(3), 47);
  EXPECT_EQ(run(v, "H", v->doc->textLine(3)), 0);
  EXPECT_EQ(help->shownPanel(), 25609u);
  EXPECT_TRUE(sent("MERROW").empty());

  // Without a registered frame the editor runs on its own.
  CommonView::setFrame(nullptr);
  EXPECT_EQ(run(v, "Y"), 0);
  EXPECT_EQ(recorder.commands.size(), 3u);
  EXPECT_EQ(run(v, "LC"), 0);
  EXPECT_EQ(sent("MERROW"), (std::vector<std::string>{"MERROW { 1 ZOLSC400.IDM 27800"}));
}

TEST_F(DesignerTest, SourceViewVerifyReportsToTheEditorAndTheFrame) {
  View* v = open(kDesignerScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  const auto listing = tmp() / "LOGON.LST";
  ND_File* file = openDesign(listing.string());
  Settings::setExpandedListing(0);
  Settings::setCacheOptions(0x90);

  EXPECT_EQ(run(v, "G"), 1) << v->messageLine;
  std::ifstream events(tmp() / "LOGON.EVT");
  const std::string eventsText((std::istreambuf_iterator<char>(events)), {});
  EXPECT_EQ(v->messageLine, "LOGON verified: no messages.") << eventsText;
  EXPECT_EQ(CommonView::frameMessage().str(), "LOGON verified: no messages.");
  EXPECT_EQ(area->messages().itemText(0).str(), "LOGON verified: no messages.");
  // The designer's settings went to the design's file record.
  EXPECT_TRUE(file->fileFlagsB & FFB_NO_EXPANDED_SOURCE);
  EXPECT_EQ(file->cacheOptions, 0x90u);
  const ddsparser::VerifyRequest& r = *static_cast<ddsparser::DocumentState*>(v->doc->pluginSlot)->verifyRequest;
  EXPECT_EQ(r.listingName.str(), listing.string());
  EXPECT_EQ(r.eventsName.str(), (tmp() / "LOGON.EVT").string());
  EXPECT_EQ(r.cacheOption10, 0x10);
  EXPECT_EQ(r.cacheOption80, 0x80);
  EXPECT_TRUE(std::filesystem::exists(tmp() / "LOGON.EVT"));
  // The source view's verify shows neither the error list nor the listing.
  EXPECT_TRUE(sent("LIST").empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DesignerTest, ReverifyReportsInTheFrameOnly) {
  View* v = open(kDesignerScreen);
  ASSERT_NE(v->doc->plugin, nullptr);
  openDesign((tmp() / "LOGON.LST").string());
  v->messageLine = "before";
  const int rc = run(v, "D");
  EXPECT_EQ(v->messageLine, "before");
  const std::string shown = CommonView::frameMessage().str();
  EXPECT_EQ(shown.rfind("LOGON verified", 0), 0u) << shown << " rc " << rc;
  EXPECT_EQ(rc, 1);
  // The re-verifier stays loaded: a second run needs no new load.
  EXPECT_EQ(run(v, "D"), 1);
}
