// The road of the design editor as a user walks it: the staged designedit
// opened on a design in a fresh account, driven by the script player. A
// part class is picked from the palette and placed with a click, the
// creation undone and redone from the Edit menu, a part selected and
// deleted with the key, and the design saved from the File menu; new menus
// placed come with their first item.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>

#include "platform/testsupport/scriptrun.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::ScriptRun;

namespace {

// The staged designedit on the window Orders of a copy of ORDERS.ODF in the
// fresh account, driven by `script`, its window shot as `picture` before it
// quits; then the design as designdoc dumps it.
ScriptRun editOrders(FreshAccount& account, const std::string& script, const std::string& picture) {
  fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", account.work() / "ORDERS.ODF");
  const std::string shot = (fs::path(PICTURES_DIR) / picture).string();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               script + "shot " + shot + "\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(shot));
  return testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
}

// The staged designedit on ORDERS.ODF's window Orders driven by `script`
// (keys and clicks), then shot as `picture`: the shot and the glass
// pane's place in it (x -1 when the dump names no pane).
struct PaneShot {
  QImage picture;
  int x = -1, y = -1;
};
PaneShot shootPane(FreshAccount& account, const std::string& script, const std::string& picture) {
  fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", account.work() / "ORDERS.ODF");
  const std::string shot = (fs::path(PICTURES_DIR) / picture).string();
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               script + "dump\nshot " + shot + "\nquit\n");
  EXPECT_EQ(run.status, 0) << run.err;
  PaneShot pane;
  int w = 0, h = 0;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (line.find("\"glasspane\"") != std::string::npos)
      std::sscanf(line.c_str() + line.rfind(' ', line.rfind(' ') - 1), " %d,%d %dx%d", &pane.x, &pane.y, &w, &h);
  EXPECT_GE(pane.x, 0) << run.out;
  pane.picture = QImage(QString::fromStdString(shot));
  return pane;
}

}  // namespace

TEST(DesignEditRoad, PlaceAPartFromThePaletteUndoRedoDeleteAndSave) {
  FreshAccount account("designedit-road");
  const ScriptRun dump = editOrders(account,
                                    "expect KAPESPushButton\n"
                                    "click KAPESPushButton\n"
                                    "click AT 200 150 IN glasspane\n"
                                    "menu Edit > Undo\n"
                                    "menu Edit > Redo\n"
                                    "click AT 60 45 IN glasspane\n"
                                    "key Delete\n"
                                    "expect Delete the selected part?\n"
                                    "click Yes\n"
                                    "menu File > Save\n",
                                    "road-designedit.png");
  ASSERT_EQ(dump.status, 0) << dump.err;
  // OK is gone; the new push button stands where it was placed (y up from
  // the canvas's bottom: 300 - 150 - 30).
  EXPECT_EQ(dump.out.find("PartName=OKButton"), std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("PartName=CancelButton"), std::string::npos);
  const std::size_t made = dump.out.find("PartName=PSB000000E");
  ASSERT_NE(made, std::string::npos) << dump.out;
  const std::size_t part = dump.out.rfind("KAPESPushButton", made);
  const std::string attributes = dump.out.substr(part, made - part);
  EXPECT_NE(attributes.find("Left=200\n"), std::string::npos) << attributes;
  EXPECT_NE(attributes.find("Bottom=120\n"), std::string::npos) << attributes;
}

// OK moved from the keyboard (Alt+F7) with the grid shown and snapping on
// (cells of 10 in a fresh account), the pointer, put on the part's centre
// (60, 45), then moved along a path: the part follows by whole cells, a
// steady drag never takes it back, and Enter leaves it there.
TEST(DesignEditRoad, ASnappedMoveFollowsThePointerByWholeCells) {
  const struct {
    const char* name;
    std::vector<const char*> path;
    const char* left;
    const char* bottom;
  } cases[] = {
      {"right", {"66 45", "67 45", "69 45"}, "Left=30\n", "Bottom=240\n"},
      {"diagonal", {"66 51", "67 52"}, "Left=30\n", "Bottom=230\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = std::string("designedit-snapped-move-") + c.name;
    FreshAccount account(tag);
    std::string script =
        "click AT 60 45 IN glasspane\n"
        "menu View > Grid\n"
        "menu View > Snap to grid\n"
        "key Alt+F7\n";
    for (const char* at : c.path) script += std::string("hover AT ") + at + " IN glasspane\n";
    script += "key Enter\nmenu File > Save\n";
    const ScriptRun dump = editOrders(account, script, "road-" + tag + ".png");
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::size_t name = dump.out.find("PartName=OKButton");
    ASSERT_NE(name, std::string::npos) << dump.out;
    const std::size_t part = dump.out.rfind("KAPESPushButton", name);
    const std::string attributes = dump.out.substr(part, name - part);
    EXPECT_NE(attributes.find(c.left), std::string::npos) << attributes;
    EXPECT_NE(attributes.find(c.bottom), std::string::npos) << attributes;
  }
}

// A menu bar and a pop-up menu placed from the palette come with their first
// menu item, each with the identifier before its own, and are saved so.
TEST(DesignEditRoad, NewMenusComeWithTheirFirstItem) {
  FreshAccount account("designedit-menus");
  const ScriptRun dump = editOrders(account,
                                    "click KAPESMenuBar\n"
                                    "click AT 20 5 IN glasspane\n"
                                    "click KAPESPopUpMenu\n"
                                    "click AT 200 150 IN glasspane\n"
                                    "menu File > Save\n",
                                    "road-designedit-menus.png");
  ASSERT_EQ(dump.status, 0) << dump.err;
  for (const char* menu : {"KAPESMenuBar", "KAPESPopUpMenu"}) {
    const std::size_t at = dump.out.find(std::string(menu) + "\n");
    ASSERT_NE(at, std::string::npos) << menu << "\n" << dump.out;
    const std::size_t item = dump.out.find("KAPESMenuItem\n", at);
    ASSERT_NE(item, std::string::npos) << menu;
    auto idOf = [&](std::size_t from) {
      const std::size_t id = dump.out.find("  ID=", from);
      return std::stoul(dump.out.substr(id + 5, dump.out.find('\n', id) - id - 5));
    };
    EXPECT_EQ(idOf(item), idOf(at) - 1) << menu;
    EXPECT_EQ(dump.out.find(std::string(menu) + "\n", at + 1), std::string::npos) << "one " << menu;
  }
}

TEST(DesignEditRoad, ANotebookIsSelectedWithStripsAroundItThatFollowItsSize) {
  FreshAccount account("designedit-road-strips");
  fs::copy_file(fs::path(PARTCANVAS_FIXTURES) / "ORDERS.ODF", account.work() / "ORDERS.ODF");
  const std::string shot = (fs::path(PICTURES_DIR) / "road-designedit-strips.png").string();
  // Placed at (40, 80), the notebook of 250 x 250 is selected; sized from
  // the keyboard (Alt+F8, the first Right takes the right edge, the next
  // moves it) it is a pixel wider; a click on OK selects that instead.
  const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                               "click KAPESNotebook\n"
                                               "click AT 40 80 IN glasspane\n"
                                               "dump\n"
                                               "hover AT 150 150 IN glasspane\n"
                                               "key Alt+F8\nkey Right\nkey Right\nkey Enter\n"
                                               "shot " + shot + "\n"
                                               "dump\n"
                                               "click AT 60 45 IN glasspane\n"
                                               "dump\n"
                                               "menu File > Save\n"
                                               "quit\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(shot));
  // The strips of each dump, as "X,Y WxH" relative to the glass pane.
  std::vector<std::vector<std::string>> dumps;
  std::istringstream lines(run.out);
  int paneX = 0, paneY = 0;
  for (std::string line; std::getline(lines, line);) {
    // The place ends the line: "X,Y WxH".
    const std::size_t size = line.rfind(' ');
    const std::size_t at = size == std::string::npos || size == 0 ? std::string::npos : line.rfind(' ', size - 1);
    int x = 0, y = 0, w = 0, h = 0;
    if (at == std::string::npos || std::sscanf(line.c_str() + at, " %d,%d %dx%d", &x, &y, &w, &h) != 4) continue;
    if (line.find("\"glasspane\"") != std::string::npos) {
      dumps.emplace_back();
      paneX = x;
      paneY = y;
    } else if (line.find("\"selectionstrip\"") != std::string::npos && !dumps.empty()) {
      dumps.back().push_back(std::to_string(x - paneX) + "," + std::to_string(y - paneY) + " " + std::to_string(w) +
                             "x" + std::to_string(h));
    }
  }
  ASSERT_EQ(dumps.size(), 3u) << run.out;
  EXPECT_EQ(dumps[0], (std::vector<std::string>{"34,74 6x256", "34,330 256x6", "290,80 6x256", "40,74 256x6"}));
  EXPECT_EQ(dumps[1], (std::vector<std::string>{"34,74 6x256", "34,330 257x6", "291,80 6x256", "40,74 257x6"}));
  EXPECT_TRUE(dumps[2].empty()) << dumps[2].size();
  const ScriptRun dump = testsupport::runScript(account.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
  const std::size_t notebook = dump.out.find("KAPESNotebook\n");
  ASSERT_NE(notebook, std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("Width=251\n", notebook), std::string::npos);
}

// A part selected with a click shows its eight handles inside its own
// rectangle, 7 pixels square, and nothing outside it.
TEST(DesignEditRoad, ASelectedPartShowsItsHandlesInsideIt) {
  FreshAccount account("designedit-road-handles");
  const PaneShot pane = shootPane(account, "click AT 60 45 IN glasspane\n", "road-designedit-handles.png");
  ASSERT_GE(pane.x, 0);
  ASSERT_FALSE(pane.picture.isNull());
  const QImage& picture = pane.picture;
  const int paneX = pane.x, paneY = pane.y;
  const auto dark = [&](int x, int y) { return picture.pixelColor(paneX + x, paneY + y).lightness() < 60; };
  // OK stands at (20, 30), 80 x 30: its corners and the middle of each side.
  for (const auto& [x, y] : {std::pair{20, 30}, {26, 36}, {93, 30}, {99, 59}, {20, 53}, {56, 30}, {62, 59},
                             {22, 44}, {97, 44}})
    EXPECT_TRUE(dark(x, y)) << x << "," << y;
  for (const auto& [x, y] : {std::pair{18, 28}, {101, 61}, {18, 44}, {27, 44}, {60, 27}})
    EXPECT_FALSE(dark(x, y)) << x << "," << y;
}

// The cursor moved off the selected part with a key: the part it reaches
// shows its eight handles in the cursor's dotted fill; the selected part
// keeps its own.
TEST(DesignEditRoad, ThePartWithTheCursorShowsItsHandlesInTheCursorStyle) {
  FreshAccount account("designedit-road-cursor");
  const PaneShot pane =
      shootPane(account, "click AT 60 45 IN glasspane\nkey Down\n", "road-designedit-cursor.png");
  ASSERT_GE(pane.x, 0);
  ASSERT_FALSE(pane.picture.isNull());
  const QImage& picture = pane.picture;
  const int paneX = pane.x, paneY = pane.y;
  // Grey points inside a 7 x 7 handle at (x, y) of the pane, its edge aside.
  const auto greyInside = [&](int x, int y) {
    int n = 0;
    for (int dy = 2; dy < 7; ++dy)
      for (int dx = 2; dx < 7; ++dx) n += picture.pixelColor(paneX + x + dx, paneY + y + dy).lightness() < 200;
    return n;
  };
  // Cancel stands at (120, 30), 80 x 30: its corner and middle handles.
  for (const auto& [x, y] : {std::pair{120, 30}, {157, 30}, {193, 30}, {120, 53}, {193, 53}, {193, 42}})
    EXPECT_GE(greyInside(x, y), 8) << x << "," << y;
  // Between its handles the face stays plain; OK keeps its solid handles.
  EXPECT_LT(greyInside(135, 30), 3);
  EXPECT_EQ(greyInside(20, 30), 25);
}

// A message subfile placed from the palette stands across the bottom of the
// window, 50 high; sized from the keyboard (Alt+F8, Up takes its top
// edge, two more move it) it is two higher. Saved and opened
// again, it stands there 52 high.
TEST(DesignEditRoad, AMessageSubfileSizedWithTheKeysIsSavedAndOpensAtItsNewHeight) {
  FreshAccount account("designedit-road-subfile");
  const ScriptRun dump = editOrders(account,
                                    "click KAPESMessageSubfile\n"
                                    "click AT 200 150 IN glasspane\n"
                                    "hover AT 200 275 IN glasspane\n"
                                    "key Alt+F8\nkey Up\nkey Up\nkey Up\nkey Enter\n"
                                    "menu File > Save\n",
                                    "road-designedit-subfile.png");
  ASSERT_EQ(dump.status, 0) << dump.err;
  const std::size_t line = dump.out.find("KAPESMessageSubfile\n");
  ASSERT_NE(line, std::string::npos) << dump.out;
  EXPECT_NE(dump.out.find("Height=52\n", line), std::string::npos) << dump.out.substr(line);

  const std::string shot = (fs::path(PICTURES_DIR) / "road-designedit-subfile-reopened.png").string();
  const ScriptRun reopened = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, {"ORDERS.ODF", "Orders"}),
                                                    "dump\nshot " + shot + "\nquit\n");
  ASSERT_EQ(reopened.status, 0) << reopened.err;
  // The window's frame and the subfile's list box, as "X,Y WxH": the list
  // across the bottom of the 400 x 300 window.
  int frameX = -1, frameY = -1, tableX = -1, tableY = -1, w = 0, h = 0;
  std::istringstream lines(reopened.out);
  for (std::string l; std::getline(lines, l);) {
    const char* place = l.c_str() + l.rfind(' ', l.rfind(' ') - 1);
    if (l.find("\"glasspane\"") != std::string::npos) std::sscanf(place, " %d,%d", &frameX, &frameY);
    if (l.find("QListWidget") != std::string::npos) std::sscanf(place, " %d,%d %dx%d", &tableX, &tableY, &w, &h);
  }
  ASSERT_GE(tableX, 0) << reopened.out;
  EXPECT_EQ(tableX - frameX, 0);
  EXPECT_EQ(tableY - frameY, 300 - 52);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 52);
}
