/*
 * Opens help windows on a frame and checks which panel libraries they take in, where the combined
 * copy is kept and what a message box receives from them. The fixture points HELP and MERROWINIDIR
 * into a temporary tree and writes two small libraries there, so a lookup by bare name finds known
 * bytes. The tests then add libraries by a blank-separated list and look at the panels or at the
 * combined file. Environment settings come before the window, because a new window already has its
 * combined file name and its first panels.
 */
#include "base/toolbase.h"

#include <gtest/gtest.h>

#include <string>

#include "base/tests/testdirs.h"
#include "platform/classlib/gui/iheadless.h"

namespace {

class HelpWindowTest : public ToolbaseTest {
protected:
  HelpWindowTest() : frame("Workbench", 1) {
    // The folder has to exist before write() runs: an ofstream creates no directories, and a
    // failed open would go unnoticed here.
    std::filesystem::create_directories(helpDir());
    set("HELP", helpDir().string());
    set("MERROWINIDIR", (dir.path() / "ini").string());
    write("mine.idm", ".panel 500 Mine\n<p>My panel.</p>\n");
    write("empty.idm", "");
  }
  // An installed answer may hold references to a test's local variables, so it is taken away
  // before the next test can open a box.
  ~HelpWindowTest() override { setMessageBoxAnswer(nullptr); }
  std::filesystem::path helpDir() const { return dir.path() / "help"; }
  void write(const char* name, const std::string& content) {
    std::ofstream(helpDir() / name, std::ios::binary) << content;
  }
  IFrameWindow frame;
};

TEST_F(HelpWindowTest, SearchPathAddsTheSettingsHelpFolderOnce) {
  const std::string ini = (dir.path() / "ini").string();
  // rfind with position 0 is a starts-with test: the help folder comes first, then the HELP folder
  // below the settings directory.
  EXPECT_EQ(helpSearchPath().str().rfind(helpDir().string() + ";" + ini + "/HELP;", 0), 0u)
      << helpSearchPath().str();
  set("HELP", "  " + ini + "/HELP  ");
  EXPECT_EQ(helpSearchPath().str().rfind(ini + "/HELP;", 0), 0u) << helpSearchPath().str();
  // The first entry starts with ini at position 0, so searching from ini.size() finds a second
  // entry only. None may be there, although HELP was given with blanks around it.
  EXPECT_EQ(helpSearchPath().str().find(ini, ini.size()), std::string::npos);
}

TEST_F(HelpWindowTest, LibrariesAreGatheredIntoOneCombinedFile) {
  IMerrowHelpWindow help(&frame);
  const std::string combined = help.combinedLibraryFile().str();
  ASSERT_FALSE(combined.empty());
  EXPECT_EQ(combined.rfind((tmpDir() / "TMP").string(), 0), 0u) << combined;
  // The workbench's own library is in every window.
  EXPECT_TRUE(help.hasPanel(100));
  // The baseline for the byte comparisons below; it already holds the library that brought panel
  // 100.
  const std::string before = readFile(combined);

  // A library that is not found changes neither the file nor the set of panels, and it raises no
  // error.
  help.addLibraries("  nowhere.idm  ");
  EXPECT_EQ(readFile(combined), before);
  EXPECT_FALSE(help.addedLibraries());  // the window says what it took

  // The upper-case name finds mine.idm on disk, and the blank separates two names.
  help.addLibraries("MINE.IDM empty.idm");
  EXPECT_TRUE(help.addedLibraries());
  EXPECT_TRUE(help.hasPanel(500));
  // One line feed follows each library: mine.idm gives its own bytes plus one, and the empty file
  // gives the line feed alone.
  EXPECT_EQ(readFile(combined), before + ".panel 500 Mine\n<p>My panel.</p>\n\n" + "\n");
  EXPECT_TRUE(help.hasPanel(100));
}

// A temporary folder with a blank in its name holds the combined file as
// well: the window reads it as one library.
TEST_F(HelpWindowTest, ACombinedFileInAFolderWithABlankIsOneLibrary) {
  const std::filesystem::path spaced = dir.path() / "tmp with \"blank\"";
  std::filesystem::create_directories(spaced);
  set("MERROWTMPDIR", spaced.string());
  IMerrowHelpWindow help(&frame);
  ASSERT_EQ(help.combinedLibraryFile().str().rfind(spaced.string(), 0), 0u) << help.combinedLibraryFile().str();
  EXPECT_TRUE(help.hasPanel(100));
  // Adding has to work on the same oddly named path that was read at the start.
  help.addLibraries("MINE.IDM");
  EXPECT_TRUE(help.hasPanel(500));
}

TEST_F(HelpWindowTest, HelpTableWindowShowsTheFramesPanel) {
  IResourceLibrary lib("TBTESTRC");
  IMerrowHelpWindow help(IResourceId(8001, lib), &frame);
  EXPECT_FALSE(help.combinedLibraryFile().str().empty());
  EXPECT_TRUE(help.hasPanel(100));  // the workbench's own library
  help.addLibraries("mine.idm");
  // The help table 8001 links the frame to panel 500, which mine.idm supplies.
  EXPECT_EQ(help.helpPanelFor(frame), 500u);
  help.showActiveHelp();
  EXPECT_EQ(help.shownPanel(), 500u);
  // A help table that cannot be loaded makes the constructor throw, so no half-built window is
  // left.
  EXPECT_THROW(IMerrowHelpWindow(IResourceId(8002, lib), &frame), IAccessError);
}

TEST_F(HelpWindowTest, BlankListMakesTheNameButNoFileAndTheFileGoesWithTheWindow) {
  set("OSTRIN_HOME", (dir.path() / "no-install").string());  // no merrowhelp.idm anywhere
  std::string combined;
  {
    IMerrowHelpWindow help(&frame);
    // The name is settled at construction, but the file appears only once a library has something
    // to put in it.
    combined = help.combinedLibraryFile().str();
    EXPECT_FALSE(combined.empty());
    help.addLibraries("   ");
    EXPECT_FALSE(std::filesystem::exists(combined));
    help.addLibraries("mine.idm");
    EXPECT_TRUE(std::filesystem::exists(combined));
  }
  EXPECT_FALSE(std::filesystem::exists(combined));
}

TEST_F(HelpWindowTest, HelpViewerIsInitialisedByTheFirstLiveWindow) {
  const std::filesystem::path log = dir.path() / "viewer.log";
  set("TB_HELPVIEWER_LOG", log.string());
  set("LD_LIBRARY_PATH", TB_HELPVIEWER_DIR);
  const std::string config = (dir.path() / "ini" / "HELP" / "help.cfg").string() + " 40 0\n";
  {
    // The second window lives alongside the first and adds no log line. The third starts from a
    // count of zero and does, as does the one with its own file, so four windows give three lines.
    IMerrowHelpWindow first(&frame);
    IMerrowHelpWindow second(&frame);
    EXPECT_EQ(IMerrowHelpInstance::liveInstances(), 2);
  }
  EXPECT_EQ(IMerrowHelpInstance::liveInstances(), 0);
  { IMerrowHelpWindow third(&frame); }
  char file[] = "special.cfg";
  { IMerrowHelpWindow own(file, &frame); }
  EXPECT_EQ(readFile(log), config + config + "special.cfg 40 0\n");
}

TEST_F(HelpWindowTest, MessageBoxGetsHelpFromTheOwnersWindow) {
  IMessageBoxRequest seen;
  setMessageBoxAnswer([&](const IMessageBoxRequest& r) {
    seen = r;
    return IMessageBox::ok;
  });
  frame.show();
  MsgInfo msg("EXC", 5, "", 0, 0x200000 | MsgInfo::styleDialog | MsgInfo::headerId, "E Help me.");
  EXPECT_EQ(msg.show(&frame, "mine.idm", 500), 1);
  // The window belonging to the owner makes the button possible; the panel number passed to show()
  // arrives unchanged in the request.
  EXPECT_TRUE(seen.hasHelpButton);
  EXPECT_EQ(seen.helpId, 500u);

  // Without the help style the box carries no panel.
  MsgInfo plain("EXC", 5, "", 0, MsgInfo::styleDialog, "E Help me.");
  plain.show(&frame, "mine.idm", 500);
  EXPECT_EQ(seen.helpId, 0u);

  // Owned by the desktop the box gets no help either.
  EXPECT_EQ(msg.show(IWindow::desktopWindow(), "mine.idm", 500), 1);
  EXPECT_EQ(seen.helpId, 0u);
}

}  // namespace
