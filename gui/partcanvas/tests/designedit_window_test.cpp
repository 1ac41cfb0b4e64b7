// designedit on the staged program in a fresh account: the settings
// notebook of a part opened by Settings and driven from a script (a page's
// field set, pages turned, OK, Undo, Cancel), its pages drawn with
// --notebook, and Close of the designed window; then the roads under the
// script player: the events submenu of a part, the notebook filled in by
// hand and saved, and Maximize, Restore and Close from the Window menu.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/scriptrun.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::ScriptRun;

namespace {

// OKButton stands at (20, 30), 80 x 30, in the 400 x 300 window; window
// points are from its top left corner.
const char kSelectOk[] = "press 60 45\nrelease 60 45\n";

class DesignWindow : public ::testing::Test {
protected:
  DesignWindow() : account("designedit-window") { fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", file()); }
  fs::path file() const { return account.work() / "ORDERS.ODF"; }
  ScriptRun edit(const std::string& script, std::vector<std::string> extra = {"--save"}) {
    plat::replaceFile(account.work() / "edit.txt", script);
    std::vector<std::string> args{"ORDERS.ODF", "Orders", "--script", "edit.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, args), "");
  }
  // The attributes of the named part in the saved design, "NAME=VALUE" a line.
  std::string partDump(const std::string& name) {
    const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
    EXPECT_EQ(dump.status, 0) << dump.err;
    const std::size_t at = dump.out.find("PartName=" + name + "\n");
    if (at == std::string::npos) return "";
    const std::size_t begin = dump.out.rfind("KAPES", at);
    return dump.out.substr(begin, at - begin);
  }
  std::string bytes() { return plat::readFileBytes(file().string()); }
  // The window's own style word in the design (the first part's), as hex.
  void giveWindowStyles(const std::string& word) {
    std::string text = bytes();
    const std::string key = "[Styles]=";
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    text.replace(at + key.size(), 8, word);
    plat::replaceFile(file(), text);
  }
  // The title bar's boxes in a dump of the window: "KIND TEXT" each.
  static std::vector<std::string> captionBoxes(const std::string& dump, int which) {
    std::vector<std::string> boxes;
    std::istringstream lines(dump);
    std::string line;
    int seen = 0;
    while (std::getline(lines, line)) {
      if (line.find("\"designcaption\"") != std::string::npos) ++seen;
      if (seen != which) continue;
      const std::size_t at = line.find("- element ");
      if (at == std::string::npos || line.find("box \"") == std::string::npos) continue;
      const std::size_t end = line.find('"', line.find('"', at) + 1);
      std::string box = line.substr(at + 10, end + 1 - at - 10);
      box.erase(std::remove(box.begin(), box.end(), '"'), box.end());
      boxes.push_back(box);
    }
    return boxes;
  }

  FreshAccount account;
};

TEST_F(DesignWindow, TheNotebookStoresItsPagesOnOkAndTakesThemBackOnUndoAndCancel) {
  struct Case {
    const char* what;
    std::string lines;
    const char* name;  // the part's name afterwards
    const char* left;
  };
  const Case cases[] = {
      {"OK after two pages", "field 17101 ACCEPT\npage 2\nfield 17343 33\nnotebook ok\n", "ACCEPT", "33"},
      {"Undo of every page, then OK", "field 17101 ACCEPT\npage 2\nfield 17343 33\nnotebook undo\nnotebook ok\n",
       "OKButton", "20"},
      {"Undo of the size page only", "field 17101 ACCEPT\npage 2\nfield 17343 33\nnotebook undo-page\nnotebook ok\n",
       "ACCEPT", "20"},
      {"Cancel", "field 17101 ACCEPT\npage 2\nfield 17343 33\nnotebook cancel\n", "OKButton", "20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", file(), fs::copy_options::overwrite_existing);
    const ScriptRun run = edit(std::string(kSelectOk) + "command Settings\n" + c.lines);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string part = partDump(c.name);
    ASSERT_FALSE(part.empty()) << c.name;
    EXPECT_NE(part.find("Left=" + std::string(c.left) + "\n"), std::string::npos) << part;
    EXPECT_NE(part.find("Bottom=240\n"), std::string::npos) << part;
  }
}

// A part moved with the keys while its notebook is open (Move, Right
// three times, Enter): the size page shows the new place, and OK keeps it;
// the page's Undo takes it back to where the notebook found it.
TEST_F(DesignWindow, TheNotebooksOkKeepsAMoveMadeWhileItWasOpen) {
  struct Case {
    const char* ending;
    const char* left;
  };
  for (const Case& c : {Case{"notebook ok\n", "23"}, Case{"notebook undo-page\nnotebook ok\n", "20"}}) {
    SCOPED_TRACE(c.ending);
    fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", file(), fs::copy_options::overwrite_existing);
    const ScriptRun run = edit(std::string(kSelectOk) + "command Settings\npage 2\n" +
                               "command Move\nkey Right\nkey Right\nkey Right\nkey Return\n" + c.ending);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string part = partDump("OKButton");
    EXPECT_NE(part.find("Left=" + std::string(c.left) + "\n"), std::string::npos) << part;
    EXPECT_NE(part.find("Bottom=240\n"), std::string::npos) << part;
  }
}

TEST_F(DesignWindow, ATextChangedInTheNotebookIsOneUndoEntry) {
  struct Case {
    const char* what;
    const char* after;  // the lines after the notebook closed
    const char* text;   // the part's text in the saved design
    const char* open = "command Settings\n";
  };
  const Case cases[] = {
      {"kept", "", "Go"},
      {"undone", "command Undo\n", "OK"},
      {"undone and redone", "command Undo\ncommand Redo\n", "Go"},
      {"the same text again records nothing", nullptr, "OK"},
      {"opened by Enter, then undone", "command Undo\n", "OK", "key Return\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", file(), fs::copy_options::overwrite_existing);
    const std::string lines = c.after ? std::string("field 17097 Go\nnotebook ok\n") + c.after
                                      : std::string("field 17097 OK\nnotebook ok\ncommand Undo\n");
    const ScriptRun run = edit(std::string(kSelectOk) + c.open + lines);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("There is nothing to undo.") != std::string::npos, c.after == nullptr) << run.err;
    // The button's own lines follow its name.
    const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
    const std::size_t at = dump.out.find("PartName=OKButton\n");
    ASSERT_NE(at, std::string::npos) << dump.out;
    const std::size_t text = dump.out.find(" Text=", at);
    ASSERT_NE(text, std::string::npos) << dump.out;
    EXPECT_EQ(dump.out.substr(text + 6, dump.out.find('\n', text) - text - 6), c.text);
  }
}

TEST_F(DesignWindow, NotebookLinesThatCannotBeCarriedOutEndTheScript) {
  const std::string before = bytes();
  struct Case {
    std::string script;
    const char* says;
  };
  const Case cases[] = {
      {"page 1\n", "no settings notebook is open"},
      {std::string(kSelectOk) + "command Settings\npage 9\n", "page needs the number of a page of the notebook (1 to 7)"},
      {std::string(kSelectOk) + "command Settings\nfield 4711 X\n", "the page has no control 4711"},
      {std::string(kSelectOk) + "command Settings\nnotebook close\n", "notebook needs ok, undo, undo-page or cancel"},
      // A name the part may not take keeps the user on the page (a typed
      // name is taken in upper case, so only the digit in front refuses it).
      {std::string(kSelectOk) + "command Settings\nfield 17101 1Accept\npage 2\n", "the page refused to be left"},
  };
  for (const Case& c : cases) {
    const ScriptRun run = edit(c.script);
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  EXPECT_EQ(bytes(), before);
}

TEST_F(DesignWindow, EachNotebookPageIsDrawnAndTheDesignStaysAsItWas) {
  const std::string before = bytes();
  const fs::path pages = fs::path(PICTURES_DIR) / "designedit-notebook";
  fs::remove_all(pages);
  const ScriptRun run = testsupport::runScript(
      account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders", "--notebook", "OKButton", pages.string()}), "");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(bytes(), before);
  // One line and one picture per page, in the push button's page order.
  const std::vector<std::string> expected = {"01-17210.png General", "02-17340.png Size", "03-17020.png Options",
                                             "04-17035.png Graphic", "05-17200.png Font", "06-17050.png Colour",
                                             "07-19100.png Notes"};
  std::vector<std::string> lines;
  std::istringstream out(run.out);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  EXPECT_EQ(lines, expected);
  for (const std::string& line : expected) {
    const QImage page((pages / line.substr(0, line.find(' '))).c_str());
    EXPECT_GT(page.width(), 300) << line;
    EXPECT_GT(page.height(), 300) << line;
  }

  const ScriptRun missing = testsupport::runScript(
      account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders", "--notebook", "NoSuchPart", pages.string()}), "");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no part named \"NoSuchPart\""), std::string::npos) << missing.err;
  const ScriptRun mixed = testsupport::runScript(
      account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders", "--notebook", "OKButton", pages.string(), "--save"}), "");
  EXPECT_EQ(mixed.status, 2);
  EXPECT_EQ(bytes(), before);
}

TEST_F(DesignWindow, CloseEmptiesTheEditorAndLeavesNothingToShow) {
  const ScriptRun closed = edit(std::string(kSelectOk) + "command Close\nkey Delete\ncommand Select all\n");
  ASSERT_EQ(closed.status, 0) << closed.err;
  // The parts stay in the design; the editor only let its window go.
  EXPECT_FALSE(partDump("OKButton").empty());
  const ScriptRun shot = edit("command Close\n", {"--shot", (account.work() / "closed.png").string()});
  EXPECT_EQ(shot.status, 1);
  EXPECT_NE(shot.err.find("the window was closed"), std::string::npos) << shot.err;
  EXPECT_FALSE(fs::exists(account.work() / "closed.png"));
}

// The classes of the saved design's parts, in order.
std::vector<std::string> classesIn(const std::string& dump) {
  std::vector<std::string> classes;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);)
    if (line.find('=') == std::string::npos && line.find("KAPES") != std::string::npos)
      classes.push_back(line.substr(line.find("KAPES")));
  return classes;
}

TEST_F(DesignWindow, AKeptClassIsMadeWithEachPressUntilLetGo) {
  const ScriptRun run = edit("sticky KAPESPushButton\n"
                             "press 200 150\nrelease 200 150\n"
                             "press 200 220\nrelease 200 220\n"
                             "sticky off\n"
                             "press 300 260\nrelease 300 260\n"
                             "sticky once KAPESEntryField\n"
                             "press 20 200\nrelease 20 200\n"
                             "press 20 250\nrelease 20 250\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  EXPECT_EQ(classesIn(dump.out),
            (std::vector<std::string>{"KAPESFrameWindow", "KAPESCanvas", "KAPESPushButton", "KAPESPushButton",
                                      "KAPESPushButton", "KAPESPushButton", "KAPESEntryField"}));
  EXPECT_EQ(edit("sticky\n").status, 1);
}

TEST_F(DesignWindow, AKeptUserDefinedPartIsPastedWithEachPressButNeverAsAWindowsChild) {
  // The user-defined part: a part file holding the OK button, made by Copy.
  ASSERT_EQ(edit(std::string(kSelectOk) + "command Copy\n").status, 0);
  fs::copy_file(account.home() / ".config/ostrin/CTRL/KAPEGUIB.CLP", account.work() / "OKPART.ODF");
  const ScriptRun run = edit("sticky part OKPART.ODF\n"
                             "press 200 150\nrelease 200 150\n"
                             "press 250 220\nrelease 250 220\n"
                             "sticky window OKPART.ODF\n"
                             "press 300 260\nrelease 300 260\n",
                             {"--save"});
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  EXPECT_EQ(classesIn(dump.out),
            (std::vector<std::string>{"KAPESFrameWindow", "KAPESCanvas", "KAPESPushButton", "KAPESPushButton",
                                      "KAPESPushButton", "KAPESPushButton"}));
  // The copies stand where they were pressed (y up: 300 - 150 - 30 and
  // 300 - 220 - 30), named anew.
  EXPECT_NE(dump.out.find("Left=200\n      Bottom=120\n"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("Left=250\n      Bottom=50\n"), std::string::npos) << dump.out;

  // Dragged from the palette of another program and dropped, the part file
  // is pasted there too.
  const fs::path item = account.work() / "okpart.item";
  plat::replaceFile(item, "process=1\noperation=0\nrenderings=V4R2_CreateUserPart\nname=" +
                              (account.work() / "OKPART.ODF").string() + "\n");
  const ScriptRun dropped = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                                   "drop " + item.string() +
                                                       " on glasspane AT 120 200\nmenu File > Save\nquit\n");
  ASSERT_EQ(dropped.status, 0) << dropped.err;
  const ScriptRun after = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  EXPECT_EQ(classesIn(after.out).size(), 7u) << after.out;
  EXPECT_NE(after.out.find("Left=120\n      Bottom=70\n"), std::string::npos) << after.out;
}

TEST_F(DesignWindow, AKeptPartFileWhosePartsCannotBeMadeSaysSoAndChangesNothing) {
  const ScriptRun run = edit("sticky part NOSUCH.ODF\npress 200 150\nrelease 200 150\n", {"--save"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("The parts of the part file cannot be made on this window."), std::string::npos) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  EXPECT_EQ(classesIn(dump.out),
            (std::vector<std::string>{"KAPESFrameWindow", "KAPESCanvas", "KAPESPushButton", "KAPESPushButton"}));
}

TEST_F(DesignWindow, AKeptDatabaseReferenceMakesItsFieldsAndLabelsWithEachPress) {
  plat::replaceFile(account.work() / "edit.txt", "sticky dbref E01 NAME E01 CITY\npress 30 120\nrelease 30 120\n"
                                                 "press 220 120\nrelease 220 120\n");
  testsupport::ScriptStart start =
      account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders", "--script", "edit.txt", "--save"});
  start.environment.emplace_back("OSTRIN_LIBRARY_PATH", DBREFERENCE);
  const ScriptRun run = testsupport::runScript(start, "");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  // Two presses, each an entry field and a label per field.
  std::vector<std::string> expected{"KAPESFrameWindow", "KAPESCanvas", "KAPESPushButton", "KAPESPushButton"};
  for (int press = 0; press < 2; ++press)
    for (const char* made : {"KAPESEntryField", "KAPESStaticText", "KAPESEntryField", "KAPESStaticText"})
      expected.push_back(made);
  EXPECT_EQ(classesIn(dump.out), expected);
}

// The grid's grey dots show on the client area around the parts, never
// over a part's face.
TEST_F(DesignWindow, TheGridStandsBehindTheParts) {
  const std::string picture = (fs::path(PICTURES_DIR) / "designedit-grid.png").string();
  ASSERT_EQ(edit("grid 10\n", {"--shot", picture}).status, 0);
  const QImage shot(picture.c_str());
  ASSERT_FALSE(shot.isNull());
  const auto dots = [&](QRect area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) n += shot.pixelColor(x, y) == QColor(85, 85, 85);
    return n;
  };
  EXPECT_GT(dots(QRect(150, 100, 100, 100)), 0);
  // Inside the OK button at (20, 30)-(100, 60).
  EXPECT_EQ(dots(QRect(25, 35, 70, 20)), 0);
}

// A database reference dropped from another program: with its library the
// fields and labels are made; without it the designer tells so and goes
// on, the parts made staying.
TEST_F(DesignWindow, ADroppedDatabaseReferenceWithAndWithoutItsLibrary) {
  const fs::path item = account.work() / "dbref.item";
  std::ofstream(item) << "process=1\noperation=0\nrenderings=KAPESEDBREFITEM\nname=E01 NAME E01 CITY\n";
  const std::string drop = "drop " + item.string() + " on glasspane AT 60 120\nwait 300\n";
  const std::string save = "menu File > Save\nquit\n";
  for (const bool library : {true, false}) {
    SCOPED_TRACE(library);
    fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", file(), fs::copy_options::overwrite_existing);
    testsupport::ScriptStart start = account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"});
    start.environment.emplace_back("OSTRIN_LIBRARY_PATH", library ? std::string(DBREFERENCE) : std::string("/nonexistent"));
    const ScriptRun run =
        testsupport::runScript(start, drop + (library ? "" : "expect The part cannot be made\nclick OK\n") + save);
    ASSERT_EQ(run.status, 0) << run.err;
    const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
    EXPECT_EQ(classesIn(dump.out),
              (std::vector<std::string>{"KAPESFrameWindow", "KAPESCanvas", "KAPESPushButton", "KAPESPushButton",
                                        "KAPESEntryField", "KAPESStaticText", "KAPESEntryField", "KAPESStaticText"}));
  }
}

TEST_F(DesignWindow, APartDraggedOntoANotebookPageGoesIntoItAndUndoTakesItBack) {
  const std::string making = "drop KAPESNotebook 205 35\ndrop KAPESNotebookPage 260 150\n"
                             "press 60 45\nmove 200 120\nrelease 330 160\n";
  const std::string picture = (fs::path(PICTURES_DIR) / "designedit-into-page.png").string();
  ASSERT_EQ(edit(making, {"--save", "--shot", picture}).status, 0);
  const ScriptRun moved = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  EXPECT_EQ(classesIn(moved.out),
            (std::vector<std::string>{"KAPESFrameWindow", "KAPESCanvas", "KAPESPushButton", "KAPESNotebook",
                                      "KAPESNotebookPage", "KAPESPushButton"}));
  // The button keeps its name, four levels down (attributes indented by ten).
  EXPECT_NE(moved.out.find("\n          PartName=OKButton\n"), std::string::npos) << moved.out;

  fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", file(), fs::copy_options::overwrite_existing);
  ASSERT_EQ(edit(making + "undo\n").status, 0);
  const std::string back = partDump("OKButton");
  EXPECT_NE(back.find("      Left=20\n"), std::string::npos) << back;
  EXPECT_NE(back.find("      Bottom=240\n"), std::string::npos) << back;
}

// ---- the roads under the script player --------------------------------------------------

// The selection dragged out and dropped again on the window: a move with
// the cursored part's corner where it is let go, beside its siblings or
// onto one (which holds no children: the parent takes it), or into a
// notebook's page (its default child, added with Ctrl+Alt+Insert).
TEST_F(DesignWindow, RoadPartsDroppedOnTheWindowMoveThereOrIntoAPage) {
  struct Case {
    const char* what;
    std::string lines;
    const char* part;
    const char* left;
    const char* bottom;
    std::vector<std::string> classes;
  };
  const std::vector<std::string> kept{"KAPESFrameWindow", "KAPESCanvas", "KAPESPushButton", "KAPESPushButton"};
  const Case cases[] = {
      {"on the window", "click AT 60 45 IN glasspane\ndrag glasspane to glasspane AT 200 150\n", "OKButton", "200",
       "120", kept},
      {"on the other button", "click AT 60 45 IN glasspane\ndrag glasspane to glasspane AT 150 40\n", "OKButton",
       "150", "230", kept},
      {"into a notebook's page",
       "click KAPESNotebook\nclick AT 40 80 IN glasspane\nkey Ctrl+Alt+Insert\n"
       "click AT 160 45 IN glasspane\n"
       "drag glasspane to glasspane AT 100 200\n",
       "CancelButton", nullptr, nullptr,
       {"KAPESFrameWindow", "KAPESCanvas", "KAPESPushButton", "KAPESNotebook", "KAPESNotebookPageCanvas", "KAPESCanvas",
        "KAPESPushButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", file(), fs::copy_options::overwrite_existing);
    const std::string picture =
        (fs::path(PICTURES_DIR) / ("road-designedit-dropmove-" + std::to_string(&c - cases) + ".png")).string();
    const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                                 c.lines + "shot " + picture + "\nmenu File > Save\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
    EXPECT_EQ(classesIn(dump.out), c.classes) << dump.out;
    const std::string part = partDump(c.part);
    ASSERT_FALSE(part.empty()) << dump.out;
    if (c.left) {
      EXPECT_NE(part.find("Left=" + std::string(c.left) + "\n"), std::string::npos) << part;
      EXPECT_NE(part.find("Bottom=" + std::string(c.bottom) + "\n"), std::string::npos) << part;
    }
  }
}

TEST_F(DesignWindow, RoadTheEventsSubmenuListsThePartsEvents) {
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit-events.png").string();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "popup OK\n"
                                               "menu Events\n"
                                               "expect GOTFOCUS\n"
                                               "expect MOUSEMOVE\n"
                                               "expect-not The events of this part cannot be listed.\n"
                                               "shot " + picture + "\n"
                                               "key Escape\n"
                                               "key Escape\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("4076"), std::string::npos) << run.err;
}

TEST_F(DesignWindow, RoadSettingsOfAPartRenameItAndSave) {
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit-settings.png").string();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "click AT 60 45 IN glasspane\n"
                                               "menu Edit > Settings\n"
                                               "expect Push Button Settings\n"
                                               "click OKButton\n"
                                               "key Ctrl+A\n"
                                               "type ACCEPT\n"
                                               "click Size\n"
                                               "expect Bottom:\n"
                                               "shot " + picture + "\n"
                                               "click OK\n"
                                               "expect-not Push Button Settings\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(partDump("ACCEPT").empty());
  EXPECT_TRUE(partDump("OKButton").empty());
}

// The frame window's own notebook: a sizing border forces the title bar,
// which opens the system menu and its buttons; the icon page's box.
TEST_F(DesignWindow, RoadTheFrameStylesOfTheWindowAreSetAndSaved) {
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit-framestyles.png").string();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "click AT 100 9 IN designcaption\n"
                                               "menu Edit > Settings\n"
                                               "expect Frame Window Settings\n"
                                               "click Options\n"
                                               "expect Sizing border\n"
                                               "click Sizing border\n"
                                               "click System menu\n"
                                               "click Minimize button\n"
                                               "shot " + picture + "\n"
                                               "click View\n"
                                               "click Minimized at start\n"
                                               "click OK\n"
                                               "expect-not Frame Window Settings\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string frame = partDump("Orders");
  // Visible, sizing border 0x100, title bar 0x1, system menu 0x2, minimize 0x10.
  EXPECT_NE(frame.find("Styles=80000113\n"), std::string::npos) << frame;
  EXPECT_NE(frame.find("TolqaStyles=0400000B\n"), std::string::npos) << frame;
}

// The window selected by its title, the corners of its frame's border are
// filled black; with a part selected in its place they are the border's
// blue again.
TEST_F(DesignWindow, RoadTheSelectedWindowsFrameMarksItsCorners) {
  const std::string selected = (fs::path(PICTURES_DIR) / "road-designedit-frame-selected.png").string();
  const std::string other = (fs::path(PICTURES_DIR) / "road-designedit-frame-part-selected.png").string();
  const ScriptRun run = testsupport::runScript(account.start(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "click AT 100 9 IN designcaption\n"
                                               "wait 200\n"
                                               "shot " + selected + "\n"
                                               "click AT 60 45 IN glasspane\n"
                                               "wait 200\n"
                                               "shot " + other + "\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The top left corner inside the border's blue: the blue's bounding box
  // starts just inside the outer line, beside the corner.
  const auto corner = [](const std::string& file) {
    const QImage shot(file.c_str());
    EXPECT_FALSE(shot.isNull()) << file;
    int left = shot.width(), top = shot.height();
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (shot.pixelColor(x, y) == QColor(0, 0, 255)) {
          left = std::min(left, x);
          top = std::min(top, y);
        }
    return left < shot.width() ? shot.pixelColor(left + 1, top + 1) : QColor();
  };
  EXPECT_EQ(corner(selected), QColor(0, 0, 0));
  EXPECT_EQ(corner(other), QColor(0, 0, 255));
}

// The title bar draws the boxes the window's styles give: none without a
// system menu; with one and the minimize button, the close box and the
// minimize box beside a greyed maximize box, whose click does nothing.
TEST_F(DesignWindow, RoadTheTitleBarShowsTheBoxesTheStylesGive) {
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit-titleboxes.png").string();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "dump\n"
                                               "click AT 100 9 IN designcaption\n"
                                               "menu Edit > Settings\n"
                                               "expect Frame Window Settings\n"
                                               "click Options\n"
                                               "click Sizing border\n"
                                               "click System menu\n"
                                               "click Minimize button\n"
                                               "click OK\n"
                                               "expect-not Frame Window Settings\n"
                                               "click Maximize\n"
                                               "shot " + picture + "\n"
                                               "dump\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(captionBoxes(run.out, 1), std::vector<std::string>{}) << run.out;
  EXPECT_EQ(captionBoxes(run.out, 2),
            (std::vector<std::string>{"box System menu", "box Minimize", "greyed box Maximize", "box Close"}))
      << run.out;
  // The greyed box left the window as it was.
  const std::string window = partDump("Orders");
  EXPECT_NE(window.find("Width=400\n"), std::string::npos) << window;
}

// The window's icon file, typed on the View page: an icon shows in the
// system-menu box of the title bar, also when the saved design is opened
// again; a picture that is no icon shows nothing.
TEST_F(DesignWindow, RoadTheWindowsIconShowsInItsTitleBarOnlyWhenItIsAnIcon) {
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(QString::fromStdString((account.work() / "sign.ico").string()), "ICO"));
  ASSERT_TRUE(picture.save(QString::fromStdString((account.work() / "sign.bmp").string()), "BMP"));
  const struct {
    const char* file;
    const char* box;
  } cases[] = {{"sign.ico", "icon box System menu"}, {"sign.bmp", "box System menu"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", file(), fs::copy_options::overwrite_existing);
    giveWindowStyles("80000053");
    const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                                 "click AT 100 9 IN designcaption\n"
                                                 "menu Edit > Settings\n"
                                                 "expect Frame Window Settings\n"
                                                 "click View\n"
                                                 "type " + (account.work() / c.file).string() + "\n"
                                                 "click OK\n"
                                                 "expect-not Frame Window Settings\n"
                                                 "dump\n"
                                                 "menu File > Save\n"
                                                 "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_FALSE(captionBoxes(run.out, 1).empty()) << run.out;
    EXPECT_EQ(captionBoxes(run.out, 1).front(), c.box);
    const ScriptRun again = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}), "dump\nquit\n");
    ASSERT_EQ(again.status, 0) << again.err;
    ASSERT_FALSE(captionBoxes(again.out, 1).empty()) << again.out;
    EXPECT_EQ(captionBoxes(again.out, 1).front(), c.box);
  }
}

// OSTRIN_ORMEL_TRACE above 0 has the part model's methods trace what they
// do, each line with the source line it comes from; without it nothing.
TEST_F(DesignWindow, RoadTheMethodTraceIsSwitchedOnFromTheEnvironment) {
  for (const char* level : {"1", "0"}) {
    SCOPED_TRACE(level);
    testsupport::ScriptStart start = account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"});
    start.environment.push_back({"OSTRIN_ORMEL_TRACE", level});
    const ScriptRun run = testsupport::runScript(start, "quit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const bool on = std::string(level) == "1";
    EXPECT_EQ(run.err.find(":\tIn PWindow:_get_s_Name \n") != std::string::npos, on) << run.err.substr(0, 2000);
    EXPECT_EQ(run.err.find(": 1:\tIn "), std::string::npos) << "a real line, not a fixed one";
  }
}

TEST_F(DesignWindow, RoadAPartKeptLoadedIsPlacedTwiceThenLetGo) {
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit-sticky.png").string();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "click Keep loaded\n"
                                               "click KAPESCheckBox\n"
                                               "click AT 200 150 IN glasspane\n"
                                               "click AT 200 220 IN glasspane\n"
                                               "click Keep loaded\n"
                                               "click AT 320 270 IN glasspane\n"
                                               "shot " + picture + "\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  EXPECT_EQ(classesIn(dump.out),
            (std::vector<std::string>{"KAPESFrameWindow", "KAPESCanvas", "KAPESPushButton", "KAPESPushButton",
                                      "KAPESCheckBox", "KAPESCheckBox"}));
}

TEST_F(DesignWindow, RoadTheBoxesOfTheWindowsTitleBar) {
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit-caption.png").string();
  // The 400 pixels wide window's boxes: minimize, maximize and close at
  // the right end of its title bar (title bar, system menu, minimize and
  // maximize buttons).
  giveWindowStyles("80000053");
  const std::string before = bytes();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "click AT 376 9 IN designcaption\n"
                                               "menu Window > Restore\n"
                                               "click AT 360 9 IN designcaption\n"
                                               "expect-not Cancel\n"
                                               "menu Window > Restore\n"
                                               "expect Cancel\n"
                                               "shot " + picture + "\n"
                                               "click AT 392 9 IN designcaption\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(bytes(), before);
}

TEST_F(DesignWindow, RoadTheSystemMenuSizesMaximizesAndRestoresTheWindow) {
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit-systemmenu.png").string();
  // The system-menu box at the left end of the title bar: Size takes the
  // right edge with the first Right and moves it with the next two; then
  // Maximize from the Window menu and Restore from the system menu give
  // the sized window back.
  giveWindowStyles("80000053");
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "click AT 6 9 IN designcaption\n"
                                               "click Size\n"
                                               "key Right\nkey Right\nkey Right\nkey Enter\n"
                                               "shot " + picture + "\n"
                                               "menu Window > Maximize\n"
                                               "click AT 6 9 IN designcaption\n"
                                               "click Restore\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string window = partDump("Orders");
  EXPECT_NE(window.find("Width=402\n"), std::string::npos) << window;
  EXPECT_NE(window.find("Height=300\n"), std::string::npos) << window;
}

TEST_F(DesignWindow, RoadTheWindowSizedWithTheKeysStopsAtItsParts) {
  // The user's profile keeps a designed window no smaller than its parts.
  fs::create_directories(account.home() / ".config" / "ostrin");
  plat::replaceFile(account.home() / ".config" / "ostrin" / "designer.ini", "Restrict Design Window Size=1\n");
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit-keysized.png").string();
  // Right takes the right edge; eight steps of 37 to the left would leave
  // 104 pixels, but Cancel ends at 200.
  std::string script = "menu Window > Size\nkey Right\n";
  for (int i = 0; i < 8; ++i) script += "key Ctrl+PageUp\n";
  script += "key Enter\nshot " + picture + "\nmenu File > Save\nquit\n";
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}), script);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string window = partDump("Orders");
  // The tracking stops one pixel before its smallest size.
  EXPECT_NE(window.find("Width=201\n"), std::string::npos) << window;
  EXPECT_NE(window.find("Height=300\n"), std::string::npos) << window;
}

TEST_F(DesignWindow, RoadDeleteAsksFirstAndNoKeepsThePart) {
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit-delete-question.png").string();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "click AT 60 45 IN glasspane\n"
                                               "key Delete\n"
                                               "expect Delete the selected part?\n"
                                               "shot " + picture + "\n"
                                               "click No\n"
                                               "click AT 160 45 IN glasspane\n"
                                               "click AT 60 45 IN glasspane\n"
                                               "menu Edit > Delete\n"
                                               "click Yes\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The second click selected OK alone: No kept both buttons, Yes took OK.
  EXPECT_TRUE(partDump("OKButton").empty());
  EXPECT_FALSE(partDump("CancelButton").empty());
}

TEST_F(DesignWindow, RoadMaximizeRestoreAndCloseFromTheWindowMenu) {
  const std::string picture = (fs::path(PICTURES_DIR) / "road-designedit-maximized.png").string();
  const std::string before = bytes();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "menu Window > Maximize\n"
                                               "shot " + picture + "\n"
                                               "menu Window > Restore\n"
                                               "menu Window > Close\n");
  // Close ends designedit: it has no other window to edit.
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(bytes(), before);
}

}  // namespace
