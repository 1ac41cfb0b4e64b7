// The settings notebook as a user walks it: the staged designedit opened on
// a design in a fresh account, driven by the script player. Settings of a
// push button opens its notebook; a page's own Undo button takes back what
// was stored when the page was left, a page holding a bad value keeps the
// user on it, and the OK key closes the notebook; the design is saved. The
// styles pages of parts placed from the palette and of the window itself
// store their choices with each click; the image's and the graphic push
// button's pages are undone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::ScriptRun;


TEST(NotebookRoad, APagesUndoButtonARefusedPageAndTheOkKey) {
  FreshAccount account("notebook-road");
  fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", account.work() / "ORDERS.ODF");
  const std::string undone = (fs::path(PICTURES_DIR) / "road-notebook-page-undo.png").string();
  const std::string refused = (fs::path(PICTURES_DIR) / "road-notebook-refused.png").string();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               // The push button at (20, 30) chosen, its notebook opened.
                                               "click AT 60 45 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Push Button Settings\n"
                                               "expect Undo page\n"
                                               "expect Help\n"
                                               // A new name, stored when the page is left.
                                               "click OKButton\n"
                                               "key Ctrl+A\n"
                                               "type ACCEPT\n"
                                               "click Size\n"
                                               "click General\n"
                                               "expect ACCEPT\n"
                                               // The page's own Undo: the name it opened with.
                                               "click Undo page\n"
                                               "expect OKButton\n"
                                               "expect-not ACCEPT\n"
                                               "shot " + undone + "\n"
                                               // A width with trailing characters keeps the user on
                                               // the size page.
                                               "click Size\n"
                                               "click 80\n"
                                               "key Ctrl+A\n"
                                               "type 12ab\n"
                                               "click General\n"
                                               "expect Type a whole number in every size and position field.\n"
                                               "shot " + refused + "\n"
                                               "click OK\n"
                                               "expect Bottom:\n"
                                               "click 12ab\n"
                                               "key Ctrl+A\n"
                                               "type 120\n"
                                               // The OK key applies every page and closes.
                                               "key Alt+O\n"
                                               "expect-not Push Button Settings\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The saved design: the button's opening name, its new width.
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out.find("PartName=ACCEPT\n"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("PartName=OKButton\n"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("Width=120\n"), std::string::npos) << dump.out;
  EXPECT_TRUE(fs::exists(undone));
  EXPECT_TRUE(fs::exists(refused));
}

// The check box, radio button and slider of a design of every control and
// the window itself: the check box's three states, the radio button
// selected by a click, the slider without a scale and the window opened
// maximized, each a click on a styles page, are in the saved design.
TEST(NotebookRoad, StylesPagesOfThePartsAndOfTheWindow) {
  FreshAccount account("notebook-styles-road");
  fs::copy_file(fs::path(PARTMODEL_FIXTURES) / "controls.odf", account.work() / "CONTROLS.ODF");
  const auto picture = [](const char* name) { return (fs::path(PICTURES_DIR) / name).string(); };
  const std::string checkBox = picture("road-notebook-checkbox-styles.png");
  const std::string radio = picture("road-notebook-radio-styles.png");
  const std::string slider = picture("road-notebook-slider-scale.png");
  const std::string frame = picture("road-notebook-frame-styles.png");
  // The window is 420 high; a part's top is 420 less its bottom and height.
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"CONTROLS.ODF", "Controls1"}),
                                               "click AT 60 84 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Check Box Settings\n"
                                               "click Options\n"
                                               "click Three states\n"
                                               "shot " + checkBox + "\n"
                                               "click OK\n"
                                               "expect-not Check Box Settings\n"
                                               "click AT 180 84 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Radio Button Settings\n"
                                               "click Options\n"
                                               "click Selected by a click\n"
                                               "shot " + radio + "\n"
                                               "click OK\n"
                                               "expect-not Radio Button Settings\n"
                                               "click AT 80 223 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Slider Settings\n"
                                               "click Scale\n"
                                               "click No scale\n"
                                               "shot " + slider + "\n"
                                               "click OK\n"
                                               "expect-not Slider Settings\n"
                                               "click AT 100 9 IN designcaption\n"
                                               "menu Edit > Settings\n"
                                               "expect Frame Window Settings\n"
                                               "click Frame\n"
                                               "click Maximized\n"
                                               "shot " + frame + "\n"
                                               "click OK\n"
                                               "expect-not Frame Window Settings\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "CONTROLS.ODF"}), "");
  ASSERT_EQ(dump.status, 0) << dump.err;
  // The styles word of the part of that name.
  const auto stylesOf = [&dump](const std::string& name) -> std::string {
    const std::size_t part = dump.out.find("PartName=" + name + "\n");
    if (part == std::string::npos) return "";
    const std::size_t styles = dump.out.rfind("  Styles=", part);
    return styles == std::string::npos ? "" : dump.out.substr(styles + 9, 8);
  };
  EXPECT_EQ(stylesOf("Check1"), "80020004") << "three states";
  EXPECT_EQ(stylesOf("Radio1"), "80030008") << "selected by a click";
  EXPECT_EQ(stylesOf("Slider1"), "80020C01") << "no scale";
  EXPECT_EQ(stylesOf("Controls1"), "80080000") << "opened maximized";
  for (const std::string& shot : {checkBox, radio, slider, frame}) EXPECT_TRUE(fs::exists(shot)) << shot;
}

// The subfile of the design: its extended selection and the tip of its
// next record button, chosen and typed on its two styles pages, are in the
// saved design.
TEST(NotebookRoad, TheSubfilesSelectionAndATipAreSaved) {
  FreshAccount account("notebook-subfile-road");
  fs::copy_file(fs::path(PARTMODEL_FIXTURES) / "controls.odf", account.work() / "CONTROLS.ODF");
  const std::string selection = (fs::path(PICTURES_DIR) / "road-notebook-subfile-selection.png").string();
  const std::string tips = (fs::path(PICTURES_DIR) / "road-notebook-subfile-tips.png").string();
  // The subfile stands at 340 across, 245 down to 345.
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"CONTROLS.ODF", "Controls1"}),
                                               "click AT 430 300 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Subfile Settings\n"
                                               "click Options\n"
                                               "click Extended\n"
                                               "shot " + selection + "\n"
                                               "click View\n"
                                               "click Next record\n"
                                               "key Tab\n"
                                               "type Forward\n"
                                               "shot " + tips + "\n"
                                               "click OK\n"
                                               "expect-not Subfile Settings\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "CONTROLS.ODF"}), "");
  ASSERT_EQ(dump.status, 0) << dump.err;
  // Extended selection 0x4 in place of single 0x1, the next record button 0x8000.
  EXPECT_NE(dump.out.find("SubfileStyles=0000806C\n"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("NextRecTipText=Forward\n"), std::string::npos) << dump.out;
  EXPECT_TRUE(fs::exists(selection));
  EXPECT_TRUE(fs::exists(tips));
}

// The image's Options page: a bitmap file typed and stored on leaving the
// page, a box clicked, then the page's Undo; the graphic push button's
// Options page undone untouched. The saved design holds both parts as
// they were.
TEST(NotebookRoad, UndoOnTheImageAndGraphicButtonPagesLeavesThePartsAsTheyWere) {
  FreshAccount account("notebook-picture-road");
  fs::copy_file(fs::path(PARTMODEL_FIXTURES) / "controls.odf", account.work() / "CONTROLS.ODF");
  const ScriptRun before = testsupport::runScript(account.start(DESIGNDOC, {"dump", "CONTROLS.ODF"}), "");
  ASSERT_EQ(before.status, 0) << before.err;
  const std::string undone = (fs::path(PICTURES_DIR) / "road-notebook-image-undo.png").string();
  // Image1 is 60 by 40 at (10, 350), Pic1 80 by 36 at (360, 36) of a window 420 high.
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"CONTROLS.ODF", "Controls1"}),
                                               "click AT 40 370 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Image Settings\n"
                                               "click Options\n"
                                               "type logo.bmp\n"
                                               "click Centred\n"
                                               "click General\n"
                                               "click Options\n"
                                               "expect logo.bmp\n"
                                               "click Undo page\n"
                                               "expect-not logo.bmp\n"
                                               "shot " + undone + "\n"
                                               "click OK\n"
                                               "expect-not Image Settings\n"
                                               "click AT 400 54 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Graphic Push Button Settings\n"
                                               "click Options\n"
                                               "click Undo page\n"
                                               "click OK\n"
                                               "expect-not Graphic Push Button Settings\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun after = testsupport::runScript(account.start(DESIGNDOC, {"dump", "CONTROLS.ODF"}), "");
  ASSERT_EQ(after.status, 0) << after.err;
  // The dump's lines of the part of that name, from its class to the next part.
  const auto partOf = [](const std::string& dump, const std::string& name) -> std::string {
    const std::size_t named = dump.find("    PartName=" + name + "\n");
    if (named == std::string::npos) return "";
    const std::size_t start = dump.rfind("\n  KAPES", named), end = dump.find("\n  KAPES", named);
    return dump.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  for (const char* name : {"Image1", "Pic1"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(partOf(before.out, name), "");
    EXPECT_EQ(partOf(after.out, name), partOf(before.out, name));
  }
  EXPECT_TRUE(fs::exists(undone));
}


// The timer's interval past what the run time takes is refused with its
// message and the user stays on the page; 65535 is stored. The calendar's
// Options page names its style bits as the calendar shows them: the month
// and year boxes off and the border on are the saved style word.
TEST(NotebookRoad, TheTimersIntervalKeepsItsRangeAndTheCalendarsOptionsNameItsLook) {
  FreshAccount account("notebook-timer-calendar-road");
  fs::copy_file(fs::path(PARTMODEL_FIXTURES) / "controls.odf", account.work() / "CONTROLS.ODF");
  const std::string refused = (fs::path(PICTURES_DIR) / "road-notebook-timer-interval.png").string();
  const std::string options = (fs::path(PICTURES_DIR) / "road-notebook-calendar-options.png").string();
  const std::string design = (fs::path(PICTURES_DIR) / "road-notebook-calendar-design.png").string();
  // The window is 420 high: the timer stands at (400, 350), the calendar
  // at (200, 350), 90 by 40.
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"CONTROLS.ODF", "Controls1"}),
                                               "click AT 410 360 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Timer Settings\n"
                                               "click Options\n"
                                               "click 500\n"
                                               "key Ctrl+A\n"
                                               "type 70000\n"
                                               "click General\n"
                                               "expect The interval must be a whole number from 100 to 65535.\n"
                                               "shot " + refused + "\n"
                                               "click OK\n"
                                               "expect Interval:\n"
                                               "click 70000\n"
                                               "key Ctrl+A\n"
                                               "type 65535\n"
                                               "click OK\n"
                                               "expect-not Timer Settings\n"
                                               "click AT 245 370 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Calendar Settings\n"
                                               "click Options\n"
                                               "expect Month and year arrows\n"
                                               "click Month and year boxes\n"
                                               "click Border\n"
                                               "shot " + options + "\n"
                                               "click OK\n"
                                               "expect-not Calendar Settings\n"
                                               "shot " + design + "\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "CONTROLS.ODF"}), "");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("Interval=65535\n"), std::string::npos) << dump.out;
  EXPECT_EQ(dump.out.find("Interval=70000\n"), std::string::npos) << dump.out;
  // 0x2804010 without the boxes 0x800000, with the border 0x2000.
  EXPECT_NE(dump.out.find("CalendarStyles=02006010\n"), std::string::npos) << dump.out;
  for (const std::string& shot : {refused, options, design}) EXPECT_TRUE(fs::exists(shot)) << shot;
}

// The graph's Options page: the legend and the kind of chart are two
// choices of their own. A legend by group chosen on the pie of the design
// (0x605: pie, a legend by data point, the title above, the border) keeps
// the pie; lines and bars chosen then keep the legend by group.
TEST(NotebookRoad, TheGraphsLegendAndKindAreChosenApart) {
  FreshAccount account("notebook-graph-road");
  fs::copy_file(fs::path(PARTMODEL_FIXTURES) / "controls.odf", account.work() / "CONTROLS.ODF");
  const std::string legend = (fs::path(PICTURES_DIR) / "road-notebook-graph-legend.png").string();
  const ScriptRun run = testsupport::runScript(account.start(DESIGNEDIT, {"CONTROLS.ODF", "Controls1"}),
                                               "click AT 345 370 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Graph Settings\n"
                                               "click Options\n"
                                               "click Group legend only\n"
                                               "shot " + legend + "\n"
                                               "click OK\n"
                                               "expect-not Graph Settings\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "CONTROLS.ODF"}), "");
  ASSERT_EQ(dump.status, 0) << dump.err;
  // The legend by data point 0x4 gives way to the legend by group 0x10.
  EXPECT_NE(dump.out.find("GraphStyles=00000611\n"), std::string::npos) << dump.out;
  const ScriptRun again = testsupport::runScript(account.start(DESIGNEDIT, {"CONTROLS.ODF", "Controls1"}),
                                                 "click AT 345 370 IN glasspane\n"
                                                 "menu Edit > Settings\n"
                                                 "expect Graph Settings\n"
                                                 "click Options\n"
                                                 "click Lines and bars\n"
                                                 "click OK\n"
                                                 "expect-not Graph Settings\n"
                                                 "menu File > Save\n"
                                                 "quit\n");
  ASSERT_EQ(again.status, 0) << again.err;
  const ScriptRun second = testsupport::runScript(account.start(DESIGNDOC, {"dump", "CONTROLS.ODF"}), "");
  ASSERT_EQ(second.status, 0) << second.err;
  // The pie 0x200 gives way to lines and bars 0x140; the legend stays.
  EXPECT_NE(second.out.find("GraphStyles=00000551\n"), std::string::npos) << second.out;
  EXPECT_TRUE(fs::exists(legend));
}

// The entry field's database reference chosen with the reference library's
// chooser, removed (the name the field had comes back), chosen again; the
// saved design holds the last choice and the name its field brought.
TEST(NotebookRoad, ADatabaseReferenceIsChosenRemovedAndChosenAgain) {
  FreshAccount account("notebook-dbref-road");
  fs::copy_file(fs::path(PARTMODEL_FIXTURES) / "controls.odf", account.work() / "CONTROLS.ODF");
  const std::string chosen = (fs::path(PICTURES_DIR) / "road-notebook-reference.png").string();
  testsupport::ScriptStart start = account.startOnSmallestScreen(DESIGNEDIT, {"CONTROLS.ODF", "Controls1"});
  start.environment.emplace_back("OSTRIN_LIBRARY_PATH", DBREFERENCE);
  // The entry field Customer1 is 150 by 24 at (100, 355) of a window 420 high.
  const ScriptRun run = testsupport::runScript(start,
                                               "click AT 170 53 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Entry Field Settings\n"
                                               "click Reference\n"
                                               "click Choose...\n"
                                               "expect Field reference:\n"
                                               "type *SHOP>CUST/CUSTR/CUSTF/CNAME\n"
                                               "click OK\n"
                                               "expect CUSTR\n"
                                               "shot " + chosen + "\n"
                                               "click Remove\n"
                                               "expect-not CUSTR\n"
                                               "click General\n"
                                               "expect Customer1\n"
                                               "click Reference\n"
                                               "click Choose...\n"
                                               "expect Field reference:\n"
                                               "type *SHOP>CUST/CUSTR/CUSTF/CITY\n"
                                               "click Cancel\n"
                                               "expect-not Field reference:\n"
                                               "click Choose...\n"
                                               "type *SHOP>CUST/CUSTR/CUSTF/CITY\n"
                                               "key Enter\n"
                                               "expect CITY\n"
                                               "click OK\n"
                                               "expect-not Entry Field Settings\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "CONTROLS.ODF"}), "");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("DBRefName=*SHOP>CUST/CUSTR/CUSTF/CITY\n"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("PartName=CITY\n"), std::string::npos) << dump.out;
  EXPECT_EQ(dump.out.find("PartName=Customer1\n"), std::string::npos) << dump.out;
  EXPECT_TRUE(fs::exists(chosen));
}

// The entry field's validation page starts on its message: a message the
// part refuses is told, and the user types over it at once (the refused
// text is selected); the saved design holds the message typed last.
TEST(NotebookRoad, TheValidationPageStartsOnItsMessageAndARefusedMessageIsTypedOver) {
  FreshAccount account("notebook-validation-road");
  fs::copy_file(fs::path(PARTMODEL_FIXTURES) / "controls.odf", account.work() / "CONTROLS.ODF");
  const std::string refused = (fs::path(PICTURES_DIR) / "road-notebook-validation-message.png").string();
  // The entry field Customer1 is 150 by 24 at (100, 355) of a window 420 high.
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"CONTROLS.ODF", "Controls1"}),
                                               "click AT 170 53 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Entry Field Settings\n"
                                               "click Validation\n"
                                               "type ^A B\n"
                                               "click General\n"
                                               "expect A text beginning with ^ must be that one character alone.\n"
                                               "shot " + refused + "\n"
                                               "click OK\n"
                                               "expect ^A B\n"
                                               "type CHECK IT\n"
                                               "click OK\n"
                                               "expect-not Entry Field Settings\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "CONTROLS.ODF"}), "");
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("ValidationMsg=CHECK IT\n"), std::string::npos) << dump.out;
  EXPECT_TRUE(fs::exists(refused));
}
