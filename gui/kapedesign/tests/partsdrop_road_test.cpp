// Parts dragged from the palette onto the project's parts list, as a user
// does it in the staged designer on a fresh account: a push button dropped
// on the window's item becomes a part of the window (in its client area,
// as the window holds no button itself) and an item below the window's;
// with the design window closed by its close box the drop is made in the
// document and shows when the window opens again; and a click on the
// list's selected item makes its part the design window's again for Delete.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gui/kapedesign/tests/designerstart.h"
#include "platform/testsupport/scriptrun.h"

namespace {

namespace fs = std::filesystem;

// The account's saved design as designdoc dumps it.
std::string savedDesign(const testsupport::FreshAccount& account) {
  const testsupport::ScriptRun dumped =
      testsupport::runScript(account.start(DESIGNDOC, {"dump", (account.work() / "SHOP.ODF").string()}), "");
  EXPECT_EQ(dumped.status, 0) << dumped.err;
  return dumped.out;
}

// The palette's rows in their default order; the push button is the fourteenth.
std::string pickRow(int row) { return "click AT 30 " + std::to_string(10 + 18 * row) + " IN palette\n"; }

TEST(KapedesignPartsDropRoad, APaletteButtonDroppedOnTheWindowsItemIsListedBelowIt) {
  testsupport::FreshAccount account("kapedesign-partsdrop-road");
  const testsupport::ScriptStart start = designerStart(account);
  const std::string shot = (fs::path(PICTURES_DIR) / "kapedesign-partsdrop.png").string();
  const std::string shop = (account.work() / "shop.ivg").string();
  // The new project's window is the list's first item; the button goes on it.
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect Untitled\nwait 3500\nexpect-not PSB000000D\n" + pickRow(13) +
                 "drag palette to partslist AT 10 9\nwait 500\n"
                 // The window's item and its client area's, collapsed, open
                 // on their buttons.
                 "click AT 10 9 IN partslist\nwait 300\nclick AT 30 27 IN partslist\nwait 300\n"
                 "click PSB000000D PushButton\nwait 300\n"
                 "shot " + shot + "\ndump\n"
                 "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
                 "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // The new item lies below the client area's, which lies below the window's.
  EXPECT_NE(run.out.find("- item \"PSB000000D PushButton\" row 0 column 0 level 2 selected"), std::string::npos)
      << run.out;
  // The saved design holds the button.
  const std::string design = savedDesign(account);
  EXPECT_NE(design.find("KAPESPushButton\n"), std::string::npos) << design;
}

// A design window closed with its close box goes: a button dropped on the
// client area's item is made in the document, and the window opened again
// shows it.
TEST(KapedesignPartsDropRoad, ADropWithTheDesignWindowClosedShowsInTheWindowOpenedAgain) {
  testsupport::FreshAccount account("kapedesign-partsdrop-closed");
  const testsupport::ScriptStart start = designerStart(account);
  const std::string closed = (fs::path(PICTURES_DIR) / "kapedesign-partsdrop-closed.png").string();
  const std::string reopened = (fs::path(PICTURES_DIR) / "kapedesign-partsdrop-reopened.png").string();
  const std::string shop = (account.work() / "shop.ivg").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect Untitled\nwait 3500\nexpect FrameWindowCanvas\n"
             // The close box at the caption's right end.
             "click AT 495 9 IN designcaption\nwait 500\nexpect-not PushButton\n"
             // The window's item opened; the button dropped on its client area's.
             "click AT 10 9 IN partslist\nwait 300\n" + pickRow(13) +
             "drag palette to partslist AT 60 27\nwait 500\nclick AT 30 27 IN partslist\nwait 300\n"
             "expect PSB000000D PushButton\nshot " + closed + "\n"
             // A double click on the window's item opens its design window.
             "double WIN000000B FrameWindowCanvas\nwait 800\ndump\nshot " + reopened + "\n"
             "click WIN000000B FrameWindowCanvas\n"
             "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
             "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // The design window made anew shows the button on its client area.
  EXPECT_NE(run.out.find("QWidget \"designframe\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QPushButton \"\" \"PushButton\""), std::string::npos) << run.out;
  const std::string design = savedDesign(account);
  EXPECT_NE(design.find("KAPESPushButton\n"), std::string::npos) << design;
}

// A click on the list's selected item makes its part the design window's
// selection again after the window chose another: Delete takes the button,
// not the client area the window had chosen.
TEST(KapedesignPartsDropRoad, DeleteAfterAClickOnTheSelectedItemTakesThatItemsPart) {
  testsupport::FreshAccount account("kapedesign-partsdrop-reselect");
  const testsupport::ScriptStart start = designerStart(account);
  const std::string shot = (fs::path(PICTURES_DIR) / "kapedesign-reselect.png").string();
  const std::string shop = (account.work() / "shop.ivg").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect Untitled\nwait 3500\n" + pickRow(13) +
                 "drag palette to partslist AT 10 9\nwait 500\n"
                 "click AT 10 9 IN partslist\nwait 300\nclick AT 30 27 IN partslist\nwait 300\n"
                 "click PSB000000D PushButton\nwait 300\n"
                 // The design window chooses its client area.
                 "click AT 300 300 IN glasspane\nwait 300\n"
                 "click PSB000000D PushButton\nwait 300\n"
                 // The information line names the part the window's commands act on;
                 // the main window's Delete asks about the selection.
                 "hover AT 300 40 IN partslist\nexpect Part: PSB000000D\nshot " + shot +
                 "\nmenu Edit > Delete\nexpect Delete the selected parts?\nclick Yes\nwait 500\n"
                 "expect-not PSB000000D PushButton\nexpect CNV000000C\n"
                 "click WIN000000B FrameWindowCanvas\n"
                 "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
                 "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::string design = savedDesign(account);
  EXPECT_EQ(design.find("KAPESPushButton"), std::string::npos) << design;
  EXPECT_NE(design.find("KAPESCanvas"), std::string::npos) << design;
}

// An entry opened (double click) while no design window is open makes its
// part in the part the parts list has selected.
TEST(KapedesignPartsDropRoad, AnEntryOpenedWithNoDesignWindowMakesItsPartInTheListsSelection) {
  testsupport::FreshAccount account("kapedesign-partsdrop-open");
  const std::string shop = (account.work() / "shop.ivg").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3500\n"
      // The close box at the caption's right end; the canvas chosen in the list.
      "click AT 495 9 IN designcaption\nwait 500\n"
      "click AT 10 9 IN partslist\nwait 300\nclick CNV000000C\nwait 300\n"
      // The palette's first entry, the entry field.
      "double AT 30 10 IN palette\nwait 1000\nclick AT 30 27 IN partslist\nwait 300\ndump\n"
      "click WIN000000B FrameWindowCanvas\n"
      "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
          "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  EXPECT_NE(run.out.find("- item \"ENT000000D\" row 0 column 0 level 2"), std::string::npos) << run.out;
  const std::string design = savedDesign(account);
  EXPECT_NE(design.find("KAPESEntryField\n"), std::string::npos) << design;
}

// With the design window open and nothing chosen in it, an entry opened
// makes its part where the design window's cursor is.
TEST(KapedesignPartsDropRoad, AnEntryOpenedWithTheDesignWindowOpenMakesItsPartThere) {
  testsupport::FreshAccount account("kapedesign-partsdrop-openwindow");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account), "expect Untitled\nwait 3500\ndouble AT 30 10 IN palette\nwait 1000\n"
                              "click AT 250 5 IN glasspane\nwait 300\ndump\n"
                              "click WIN000000B FrameWindowCanvas\nmenu Project > Exit\n"
                              "expect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::size_t design = run.out.find("QWidget \"designframe\"");
  ASSERT_NE(design, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QLineEdit", design), std::string::npos) << run.out.substr(design);
}

// The palette's rows counted from its end: the menu bar the seventeenth
// above the last, the menu item the sixteenth, the submenu the fifteenth.
std::string pickRowFromEnd(int up) {
  std::string keys = pickRow(0) + "key End\n";
  for (int i = 0; i < up; ++i) keys += "key Up\n";
  return keys;
}

// A menu bar dropped anywhere stands where the frame puts it, below the
// title; on its item's row of the parts list a submenu goes into the item,
// and a menu item goes before it.
TEST(KapedesignPartsDropRoad, MenusGoWhereTheirKindMay) {
  testsupport::FreshAccount account("kapedesign-partsdrop-menus");
  const std::string shot = (fs::path(PICTURES_DIR) / "kapedesign-partsdrop-menus.png").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3500\n" + pickRowFromEnd(17) + "drag palette to glasspane AT 100 100\nwait 500\n" +
          "click AT 300 300 IN glasspane\nwait 300\ndump\nclick WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\n" + pickRowFromEnd(15) +
          "drag palette to partslist AT 80 63\nwait 500\n" + pickRowFromEnd(16) +
          "drag palette to partslist AT 80 63\nwait 500\n"
          "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\ndump\nshot " + shot + "\n"
          "menu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // The bar lies at the top of the design window's client, not at the drop point.
  const std::size_t bar = run.out.find("QMenuBar \"\" \"\" enabled ");
  const std::size_t pane = run.out.find("QWidget \"glasspane\" \"\" enabled ");
  ASSERT_NE(bar, std::string::npos) << run.out;
  ASSERT_NE(pane, std::string::npos) << run.out;
  const auto yOf = [&](std::size_t at) {
    const std::size_t comma = run.out.find(',', at);
    return std::stoi(run.out.substr(comma + 1));
  };
  EXPECT_LT(yOf(bar) - yOf(pane), 30) << run.out.substr(0, 600);
  // The new item first, then the bar's own, which holds the submenu.
  for (const char* line : {"- item \"MNB000000E\" row 1 column 0 level 1\n",
                           "- item \"MNI0000011 MenuItem\" row 0 column 0 level 2\n",
                           "- item \"MNI000000D MenuItem\" row 1 column 0 level 2\n",
                           "- item \"SBM0000010\" row 0 column 0 level 3\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  EXPECT_EQ(run.out.find("cannot be made"), std::string::npos) << run.out;
}

// Point and click, once: each choice of a palette entry loads the pointer
// for one part; after it nothing stays loaded, and the menu says so.
TEST(KapedesignPartsDropRoad, PointAndClickOnceMakesOnePartForEachChoiceOfAnEntry) {
  testsupport::FreshAccount account("kapedesign-partsdrop-once");
  const std::string loading = "click WIN000000B FrameWindowCanvas\nmenu Options > Part loading\ndump\nkey Escape\nkey Escape\n";
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3500\nclick WIN000000B FrameWindowCanvas\n"
      "menu Options > Part loading > Point and click, once\nwait 300\n" + pickRow(13) +
          "wait 300\nclick AT 40 40 IN glasspane\nwait 500\nclick AT 40 140 IN glasspane\nwait 500\n" + loading +
          pickRow(13) + "wait 300\nclick AT 40 240 IN glasspane\nwait 500\n" + loading +
          "click AT 10 9 IN partslist\nwait 300\nclick AT 30 27 IN partslist\nwait 300\ndump\n"
          "menu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  // Both menus seen after a creation: nothing stays loaded.
  std::size_t checked = 0;
  for (std::size_t at = 0; (at = run.out.find("- menu \"Nothing stays loaded\" checked", at)) != std::string::npos; ++at)
    ++checked;
  EXPECT_EQ(checked, 2u) << run.out;
  EXPECT_EQ(run.out.find("- menu \"Palette parts stay loaded\" checked"), std::string::npos) << run.out;
  // Two buttons: the click without a new choice made none.
  EXPECT_NE(run.out.find("- item \"PSB000000D PushButton\" row 0 column 0 level 2"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("- item \"PSB000000E PushButton\" row 1 column 0 level 2"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("PSB000000F"), std::string::npos) << run.out;
}

// While a palette part stays loaded, a click on the design window's title
// bar is a click at the top of the window: a menu bar loaded is made there.
TEST(KapedesignPartsDropRoad, AClickOnTheTitleMakesTheLoadedPart) {
  testsupport::FreshAccount account("kapedesign-partsdrop-title");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3500\nclick WIN000000B FrameWindowCanvas\n"
      "menu Options > Part loading > Palette parts stay loaded\nwait 300\n" + pickRowFromEnd(17) +
          "wait 300\nclick AT 150 8 IN designcaption\nwait 500\ndump\n"
          "click WIN000000B FrameWindowCanvas\n"
          "menu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  const std::size_t design = run.out.find("QWidget \"designframe\"");
  ASSERT_NE(design, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QMenuBar", design), std::string::npos) << run.out.substr(design);
  EXPECT_EQ(run.out.find("cannot be made"), std::string::npos) << run.out;
}

}  // namespace

// An OCX part dropped on the design window asks for its control with the
// Insert Object dialog; the design window draws the chosen control's
// picture, and the project's save keeps the control in "SHOP.VCX".
TEST(KapedesignPartsDropRoad, ANewOcxPartAsksForItsControlAndTheSaveKeepsIt) {
  testsupport::FreshAccount account("kapedesign-partsdrop-ocx");
  const testsupport::ScriptStart start = designerStart(account);
  const std::string shot = (fs::path(PICTURES_DIR) / "kapedesign-partsdrop-ocx.png").string();
  const std::string shop = (account.work() / "shop.ivg").string();
  const testsupport::ScriptRun run = testsupport::runScript(
      start, "expect Untitled\nwait 3500\n" + pickRow(7) +
                 "drag palette to glasspane AT 40 300\nexpect Insert Object\nclick Plenvo.Gauge\nclick OK\n"
                 "wait 500\nshot " + shot + "\n"
                 "click AT 10 9 IN partslist\nwait 300\nmenu Project > Save\nexpect Save Project As\nkey Ctrl+A\n"
                 "type " + shop + "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  std::ifstream file(account.work() / "SHOP.VCX", std::ios::binary);
  const std::string storage((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(storage.rfind("VCX 2\n[", 0), 0u) << storage;
  EXPECT_NE(storage.find("] Plenvo.Gauge\nValue=0\nCaption=Gauge\n"), std::string::npos) << storage;
}

// A project whose OCX part is stored in "SHOP.VCX", opened again and saved
// under another name: the new project's storage holds the part as well.
TEST(KapedesignPartsDropRoad, SaveAsTakesTheOcxStorageAlong) {
  testsupport::FreshAccount account("kapedesign-partsdrop-ocxsaveas");
  const std::string shop = (account.work() / "shop.ivg").string();
  const testsupport::ScriptRun made = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3500\n" + pickRow(7) +
          "drag palette to glasspane AT 40 300\nexpect Insert Object\nclick Plenvo.Gauge\nclick OK\nwait 500\n"
          "click AT 10 9 IN partslist\nwait 300\nmenu Project > Save\nexpect Save Project As\nkey Ctrl+A\n"
          "type " + shop + "\nkey Enter\nexpect shop.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(made, 0), "") << made.err << made.out;
  const testsupport::ScriptRun copied = testsupport::runScript(
      designerStart(account, "again", {shop}),
      "expect shop.ivg\nwait 3500\nclick AT 10 9 IN partslist\nmenu Project > Save as...\nexpect Save Project As\n"
      "key Ctrl+A\ntype " + (account.work() / "copy.ivg").string() + "\nkey Enter\nexpect copy.ivg\nquit\n");
  ASSERT_EQ(testsupport::scriptProblems(copied, 0), "") << copied.err << copied.out;
  std::ifstream file(account.work() / "COPY.VCX", std::ios::binary);
  const std::string storage((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(storage.find("] Plenvo.Gauge\nValue=0\nCaption=Gauge\n"), std::string::npos) << storage;
}

// A deleted OCX part's stored state goes with it when the project is
// saved; left with "Do not save", "SHOP.VCX" keeps the part the saved
// design still holds.
TEST(KapedesignPartsDropRoad, ADeletedOcxPartsStateGoesOnlyWithTheSave) {
  for (const bool saved : {true, false}) {
    SCOPED_TRACE(saved ? "saved" : "not saved");
    testsupport::FreshAccount account("kapedesign-partsdrop-ocxdelete");
    const std::string shop = (account.work() / "shop.ivg").string();
    const std::string window = "click WIN000000B FrameWindowCanvas\n";
    const testsupport::ScriptRun run = testsupport::runScript(
        designerStart(account),
        "expect Untitled\nwait 3500\n" + pickRow(7) +
            "drag palette to glasspane AT 40 300\nexpect Insert Object\nclick Plenvo.Gauge\nclick OK\nwait 500\n" +
            window + "menu Project > Save\nexpect Save Project As\nkey Ctrl+A\ntype " + shop +
            "\nkey Enter\nexpect shop.ivg\n"
            "click AT 45 305 IN glasspane\nwait 300\nkey Delete\nexpect Delete the selected part?\nclick Yes\nwait 500\n" +
            window +
            (saved ? "menu Project > Save\nexpect The project was saved\nquit\n"
                   : "menu Project > Exit\nexpect The project has changed. Save the changes?\nclick Do not save\n"));
    ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
    std::ifstream file(account.work() / "SHOP.VCX", std::ios::binary);
    const std::string storage((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(storage.rfind("VCX 2\n", 0), 0u) << storage;
    EXPECT_EQ(storage.find("] Plenvo.Gauge\nValue=0\nCaption=Gauge\n") != std::string::npos, !saved) << storage;
    const std::string design = savedDesign(account);
    EXPECT_EQ(design.find("KAPESOCX") != std::string::npos, !saved) << design;
  }
}

// The OCX part's notebook comes with the control's own property pages; its
// Properties page lists what the control its design window holds offers:
// each property's name and type, each method's description.
TEST(KapedesignPartsDropRoad, AnOcxPartsSettingsListTheMembersOfItsControl) {
  testsupport::FreshAccount account("kapedesign-partsdrop-ocxpage");
  const testsupport::ScriptRun run = testsupport::runScript(
      designerStart(account),
      "expect Untitled\nwait 3500\n" + pickRow(7) +
          "drag palette to glasspane AT 40 300\nexpect Insert Object\nclick Plenvo.Gauge\nclick OK\nwait 500\n"
          "click WIN000000B FrameWindowCanvas\nkey Ctrl+*\nwait 300\ndouble OCX000000D\nexpect OCX Settings\n"
          // The control's own property pages come with the notebook.
          "expect Gauge Properties\nclick Cancel\nexpect-not Gauge Properties\nexpect OCX Settings\n"
          "click Properties\nwait 300\ndump\nclick Methods\nwait 300\ndump\nclick Cancel\nexpect-not OCX Settings\n"
          "click WIN000000B FrameWindowCanvas\nmenu Project > Exit\nexpect Save it under a name?\nclick Do not save\n");
  ASSERT_EQ(testsupport::scriptProblems(run, 0), "") << run.err << run.out;
  for (const char* line : {"- item \"Value\\tNumeric\" row 0", "- item \"Caption\\tString\" row 1",
                           "- item \"Long Step( [in] Long amount );\" row 0", "- item \"VOID Reset(  );\" row 1"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}
