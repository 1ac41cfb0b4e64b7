// designedit's scripted sessions, run as a user runs the program on a copy
// of a fixture document in a fresh account: parts made by a drop and by the
// pointer, moved (Ctrl copies), sized by a handle, snapped to the grid, and
// every step undone back to the opening document and redone; the saved
// document is read back with designdoc and compared attribute by attribute.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testsupport/fulloutputs.h"
#include "platform/testsupport/scriptrun.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;
using testsupport::FreshAccount;
using testsupport::ScriptRun;

namespace {

const fs::path kFixtures = fs::path(PARTCANVAS_FIXTURES);

// One part of a dump: its class, depth and attributes.
struct Part {
  std::string className;
  std::size_t depth = 0;
  std::map<std::string, std::string> attributes;
  std::string operator[](const std::string& name) const {
    const auto found = attributes.find(name);
    return found == attributes.end() ? "(none)" : found->second;
  }
};
using Document = std::vector<Part>;

Document parse(const std::string& dump) {
  Document parts;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string::npos) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      parts.push_back({line.substr(indent), indent / 2, {}});
    } else if (!parts.empty()) {
      parts.back().attributes[line.substr(indent, eq - indent)] = line.substr(eq + 1);
    }
  }
  return parts;
}

class Session {
public:
  Session() : account_("designedit") { fs::copy_file(kFixtures / "ORDERS.ODF", file()); }
  fs::path file() const { return account_.work() / "ORDERS.ODF"; }
  const FreshAccount& account() const { return account_; }

  ScriptRun run(const std::string& script, std::vector<std::string> extra = {"--save"}) {
    plat::replaceFile(account_.work() / "edit.txt", script);
    std::vector<std::string> args{"ORDERS.ODF", "Orders", "--script", "edit.txt"};
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::runScript(account_.startOnSmallestScreen(DESIGNEDIT, args), "");
  }
  Document document() const {
    const ScriptRun dump = testsupport::runScript(account_.start(DESIGNDOC, {"dump", "ORDERS.ODF"}), "");
    EXPECT_EQ(dump.status, 0) << dump.err;
    return parse(dump.out);
  }

private:
  FreshAccount account_;
};

const Part* named(const Document& d, const std::string& name) {
  for (const Part& p : d)
    if (p["PartName"] == name) return &p;
  return nullptr;
}

// The last part of the class in the document; null when there is none.
const Part* lastOfClass(const Document& d, const std::string& className) {
  const Part* found = nullptr;
  for (const Part& p : d)
    if (p.className == className) found = &p;
  return found;
}

// The part of `after` named so is the part of `before` with `changed`
// values, every other attribute as it was.
void expectChanged(const Document& before, const Document& after, const std::string& name,
                   const std::map<std::string, std::string>& changed) {
  SCOPED_TRACE(name);
  const Part* was = named(before, name);
  const Part* now = named(after, name);
  ASSERT_TRUE(was && now);
  EXPECT_EQ(now->className, was->className);
  for (const auto& [attribute, value] : was->attributes) {
    const auto to = changed.find(attribute);
    EXPECT_EQ((*now)[attribute], to == changed.end() ? value : to->second) << attribute;
  }
}

void expectNew(const Document& after, const std::string& name, const std::string& className,
               const std::map<std::string, std::string>& values) {
  SCOPED_TRACE(name);
  const Part* now = named(after, name);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->className, className);
  EXPECT_EQ(now->depth, 2u);  // in the client canvas
  for (const auto& [attribute, value] : values) EXPECT_EQ((*now)[attribute], value) << attribute;
}

// The fixture: OKButton at (20, 30) and CancelButton at (120, 30), 80 x 30,
// in a 400 x 300 window; window points are from its top left corner.
const char kEditing[] =
    "# a push button dropped from the palette\n"
    "drop KAPESPushButton 200 150\n"
    "# an entry field loaded on the pointer and made with a click\n"
    "load KAPESEntryField\n"
    "press 40 200\n"
    "release 40 200\n"
    "# OK moved by (20, 30)\n"
    "press 60 45\n"
    "move 70 60\n"
    "release 80 75\n"
    "# Cancel copied 100 further down with Ctrl\n"
    "press 160 45\n"
    "move 160 100 ctrl\n"
    "release 160 145 ctrl\n"
    "# the dropped button selected and its lower right handle, inside its\n"
    "# corner at (330, 180), dragged by (20, 10)\n"
    "press 260 165\n"
    "release 260 165\n"
    "press 327 177\n"
    "move 337 182\n"
    "release 347 187\n";

std::string repeated(const char* line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += std::string(line) + "\n";
  return out;
}

}  // namespace

TEST(DesignEditSession, CreateMoveCopyAndSizeThenUndoToTheStartAndRedo) {
  Session s;
  const Document opening = s.document();
  ASSERT_EQ(opening.size(), 4u);

  const ScriptRun edit = s.run(kEditing);
  ASSERT_EQ(edit.status, 0) << edit.err;
  const Document edited = s.document();
  ASSERT_EQ(edited.size(), 7u);
  // Stored rectangles count y up from the parent's bottom (300 high).
  expectChanged(opening, edited, "OKButton", {{"Left", "40"}, {"Bottom", "210"}});
  expectChanged(opening, edited, "CancelButton", {});
  expectChanged(opening, edited, "Orders", {});
  expectChanged(opening, edited, "Client", {});
  expectNew(edited, "PSB000000E", "KAPESPushButton",
            {{"ID", "14"}, {"Left", "200"}, {"Bottom", "110"}, {"Width", "150"}, {"Height", "40"},
             {"Text", "PushButton"}});
  expectNew(edited, "ENT000000F", "KAPESEntryField",
            {{"ID", "15"}, {"Left", "40"}, {"Bottom", "74"}, {"Width", "110"}, {"Height", "26"}});
  // The copy keeps everything of Cancel but its place, ID and name.
  const Part* copy = named(edited, "PSB0000010");
  ASSERT_NE(copy, nullptr);
  for (const auto& [attribute, value] : named(opening, "CancelButton")->attributes) {
    const std::map<std::string, std::string> differs = {
        {"Bottom", "140"}, {"ID", "16"}, {"PartName", "PSB0000010"}};
    const auto to = differs.find(attribute);
    EXPECT_EQ((*copy)[attribute], to == differs.end() ? value : to->second) << attribute;
  }

  // Five steps undone give the opening document; redone, the edited one.
  Session back;
  const ScriptRun undone = back.run(std::string(kEditing) + repeated("undo", 5));
  ASSERT_EQ(undone.status, 0) << undone.err;
  const Document atStart = back.document();
  ASSERT_EQ(atStart.size(), opening.size());
  for (std::size_t i = 0; i < opening.size(); ++i) {
    EXPECT_EQ(atStart[i].className, opening[i].className);
    EXPECT_EQ(atStart[i].attributes, opening[i].attributes) << opening[i]["PartName"];
  }
  Session again;
  const ScriptRun redone = again.run(std::string(kEditing) + repeated("undo", 5) + repeated("redo", 5));
  ASSERT_EQ(redone.status, 0) << redone.err;
  const Document forward = again.document();
  ASSERT_EQ(forward.size(), edited.size());
  for (std::size_t i = 0; i < edited.size(); ++i) EXPECT_EQ(forward[i].attributes, edited[i].attributes) << i;
}

TEST(DesignEditSession, DropsAndMovesSnapToTheGridAndKeyboardTrackingStepsByACell) {
  Session s;
  const Document opening = s.document();
  const ScriptRun edit = s.run(
      "grid 10\nsnap on\n"
      "drop KAPESPushButton 203 147\n"
      "# OK moved by (13, 7): its corner (33, 37) goes to (30, 40)\n"
      "press 60 45\nmove 73 52\nrelease 73 52\n"
      "command Move\nkey Right\nkey Return\ncommand Size\nkey Down\nkey Down\nkey Return\n");
  ASSERT_EQ(edit.status, 0) << edit.err;
  const Document edited = s.document();
  // Moved with Right, OK went one cell; sized with Down (the bottom edge,
  // then one step), it is one cell higher.
  expectChanged(opening, edited, "OKButton", {{"Left", "40"}, {"Bottom", "220"}, {"Height", "40"}});
  expectNew(edited, "PSB000000E", "KAPESPushButton", {{"Left", "200"}, {"Bottom", "120"}});
}

// A drag that ends past the window's edge leaves the part inside the
// window's client canvas (400 x 300): stopped at the edge without the grid,
// a cell at a time back inside with it; Ctrl's copy likewise. OK stands at
// (20, 30), 80 x 30, grabbed at (60, 45).
TEST(DesignEditSession, APartDraggedPastTheWindowsEdgeStaysInsideIt) {
  struct Case {
    const char* what;
    const char* script;
    const char* name;  // the part that moved: OK, or the copy
    const char* left;
    const char* bottom;
    const char* picture;
  };
  const Case cases[] = {
      {"right and down, no grid", "press 60 45\nmove 400 300\nrelease 700 600\n", "OKButton", "320", "0",
       "designedit-drag-past-edge.png"},
      {"left and up, no grid", "press 60 45\nrelease -300 -200\n", "OKButton", "0", "270", nullptr},
      // Snapped, the corner (355, 275) goes to the grid at (350, 270); 80
      // wide it would end at 430, so it comes back to 320.
      {"right, grid 10", "grid 10\nsnap on\npress 60 45\nmove 200 200\nrelease 395 290\n", "OKButton", "320",
       "0", "designedit-drag-past-edge-snapped.png"},
      {"copied with Ctrl past the edge", "press 60 45\nmove 200 200 ctrl\nrelease 700 45 ctrl\n", "PSB000000E",
       "320", "240", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    const Document opening = s.document();
    std::vector<std::string> extra{"--save"};
    const fs::path picture = c.picture ? fs::path(PICTURES_DIR) / c.picture : fs::path();
    if (c.picture) extra.insert(extra.end(), {"--shot", picture.string()});
    const ScriptRun edit = s.run(c.script, extra);
    ASSERT_EQ(edit.status, 0) << edit.err;
    const Document edited = s.document();
    const Part* moved = named(edited, c.name);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ((*moved)["Left"], c.left);
    EXPECT_EQ((*moved)["Bottom"], c.bottom);
    EXPECT_EQ((*moved)["Width"], "80");
    if (std::string(c.name) != "OKButton") expectChanged(opening, edited, "OKButton", {});
    if (!c.picture) continue;
    // The selected part shows whole in the window's lower right corner: its
    // handles at its corners (320, 270) and (399, 299).
    const QImage image(QString::fromStdString(picture.string()));
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_TRUE(image.pixelColor(321, 271).lightness() < 60);
    EXPECT_TRUE(image.pixelColor(398, 298).lightness() < 60);
  }
}

// The Move command with Ctrl held on the key that ends it copies the
// selection there and leaves it where it was; without Ctrl it moves.
TEST(DesignEditSession, TheMoveCommandCopiesWhenCtrlEndsIt) {
  struct Case {
    const char* what;
    const char* script;
    const char* okLeft;
    const char* copyLeft;  // null: no copy
  };
  const Case cases[] = {
      {"moved", "press 60 45\nrelease 60 45\ncommand Move\nkey Right\nkey Right\nkey Return\n", "22", nullptr},
      {"copied", "press 60 45\nrelease 60 45\ncommand Move\nkey Right\nkey Right\nkey Return ctrl\n", "20",
       "22"},
      {"copied a cell on", "grid 10\nsnap on\npress 60 45\nrelease 60 45\ncommand Move\nkey Right\nkey Return ctrl\n",
       "20", "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    const ScriptRun edit = s.run(c.script);
    ASSERT_EQ(edit.status, 0) << edit.err;
    const Document edited = s.document();
    EXPECT_EQ((*named(edited, "OKButton"))["Left"], c.okLeft);
    const Part* copy = named(edited, "PSB000000E");
    ASSERT_EQ(copy != nullptr, c.copyLeft != nullptr);
    if (copy) {
      EXPECT_EQ((*copy)["Left"], c.copyLeft);
      EXPECT_EQ((*copy)["Bottom"], "240");
    }
  }
}

TEST(DesignEditSession, DeleteAndItsUndoKeepThePartWithItsIdAndName) {
  Session s;
  const Document opening = s.document();
  const ScriptRun deleted = s.run("press 60 45\nrelease 60 45\nkey Del\n");
  ASSERT_EQ(deleted.status, 0) << deleted.err;
  const Document without = s.document();
  EXPECT_EQ(without.size(), 3u);
  EXPECT_EQ(named(without, "OKButton"), nullptr);

  Session back;
  const ScriptRun undone = back.run("press 60 45\nrelease 60 45\ncommand Delete\ncommand Undo\n");
  ASSERT_EQ(undone.status, 0) << undone.err;
  const Document restored = back.document();
  ASSERT_EQ(restored.size(), opening.size());
  for (std::size_t i = 0; i < opening.size(); ++i) EXPECT_EQ(restored[i].attributes, opening[i].attributes);
}

TEST(DesignEditSession, KeysDuringAHandleDragMoveThePointerEnterEndsAndEscapeCancels) {
  // OK (80 x 30 at (20, 30)) selected, its lower right handle pressed at
  // (96, 56); the keys step the pointer 5 pixels, 23 with Ctrl; the button
  // is let go afterwards, where it was pressed.
  const std::string start = "press 60 45\nrelease 60 45\npress 96 56\n";
  const struct {
    const char* keys;
    std::map<std::string, std::string> changed;
  } cases[] = {
      {"key Right\nkey Down ctrl\nkey Return\n", {{"Width", "85"}, {"Height", "53"}, {"Bottom", "217"}}},
      {"key PgDown shift\nkey Up\nkey Enter\n", {{"Width", "85"}, {"Height", "25"}, {"Bottom", "245"}}},
      {"key Right\nkey Down\nkey Esc\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Session s;
    const Document opening = s.document();
    const ScriptRun run = s.run(start + c.keys + "release 96 56\n");
    ASSERT_EQ(run.status, 0) << run.err;
    expectChanged(opening, s.document(), "OKButton", c.changed);
  }
}

TEST(DesignEditSession, AMessageSubfileSizedByItsTopHandleKeepsItsNewHeightInTheDocument) {
  // The frame places its extension itself; the part's stored height must
  // follow, or the saved document keeps the old one. A new message subfile
  // stands 50 high across the bottom of the 400 x 300 window; its top
  // middle handle is at (200, 253).
  const char kSized[] = "drop KAPESMessageSubfile 200 150\npress 200 253\nmove 200 240\nrelease 200 233\n";
  const struct {
    std::string script;
    const char* height;
  } cases[] = {{kSized, "70"}, {std::string(kSized) + "undo\n", "50"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    Session s;
    const ScriptRun run = s.run(c.script);
    ASSERT_EQ(run.status, 0) << run.err;
    const Document after = s.document();
    const Part* line = lastOfClass(after, "KAPESMessageSubfile");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->depth, 1u);  // on the frame, not in its canvas
    EXPECT_EQ((*line)["Height"], c.height);
    EXPECT_EQ((*line)["Width"], "300");
  }
}

TEST(DesignEditSession, TheWindowIsSizedByItsHandleAndCreateAnotherMakesANewPartOfTheClass) {
  Session s;
  const Document opening = s.document();
  const ScriptRun edit = s.run(
      "command Select window\npress 398 298\nmove 450 330\nrelease 480 340\n"
      "press 60 45\nrelease 60 45\ncommand Create another\n"
      "command Undo\ncommand Redo\n");
  ASSERT_EQ(edit.status, 0) << edit.err;
  const Document edited = s.document();
  // The window keeps its place; the new button is one of the class's
  // defaults, not a copy of OK.
  expectChanged(opening, edited, "Orders", {{"Width", "482"}, {"Height", "342"}});
  const Part* another = named(edited, "PSB000000E");
  ASSERT_NE(another, nullptr);
  EXPECT_EQ(another->className, "KAPESPushButton");
  EXPECT_EQ((*another)["Text"], "PushButton");
  EXPECT_NE((*another)["Text"], (*named(opening, "OKButton"))["Text"]);
}

// A window holds one message subfile: another one is refused.
TEST(DesignEditSession, CreateAnotherRefusesASecondMessageSubfile) {
  Session s;
  const ScriptRun run = s.run("drop KAPESMessageSubfile 200 150\npress 200 275\nrelease 200 275\ncommand Create another\n");
  ASSERT_EQ(run.status, 0) << run.err;
  std::size_t subfiles = 0;
  for (const Part& part : s.document()) subfiles += part.className == "KAPESMessageSubfile";
  EXPECT_EQ(subfiles, 1u) << run.err;
  EXPECT_NE(run.err.find("message subfile already"), std::string::npos) << run.err;
}

TEST(DesignEditSession, TextsAreEditedInPlaceWithinThePartsLengthAndUndone) {
  const std::string longText(300, 'x');
  struct Case {
    std::string script;
    std::string ok, cancel;
  };
  const Case cases[] = {
      {"text 60 45 Accept order\n", "Accept order", "Cancel"},
      // The same text again is no change: one undo takes the first back.
      {"text 60 45 Accept order\ntext 60 45 Accept order\nundo\n", "OK", "Cancel"},
      {"text 60 45 Accept order\ntext 160 45 Stop\nundo\nundo\nredo\n", "Accept order", "Cancel"},
      // The entry takes no more than the part's 255 characters.
      {"text 60 45 " + longText + "\n", std::string(255, 'x'), "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.substr(0, 40));
    Session s;
    const ScriptRun run = s.run(c.script);
    ASSERT_EQ(run.status, 0) << run.err;
    const Document edited = s.document();
    EXPECT_EQ((*named(edited, "OKButton"))["Text"], c.ok);
    EXPECT_EQ((*named(edited, "CancelButton"))["Text"], c.cancel);
  }
  Session s;
  const ScriptRun refused = s.run("text 300 200 Anything\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("edit.txt:1: no text part at that point"), std::string::npos) << refused.err;
}

TEST(DesignEditSession, AScriptThatCannotBeCarriedOutLeavesTheDocumentAsItWas) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"drop KAPESPushButton 200 150\nfrobnicate 1 2\n", "edit.txt:2: no line kind \"frobnicate\""},
      {"press 10\n", "edit.txt:1: press needs X Y"},
      {"drop KAPESMenuItem 200 150\n", "edit.txt:1: the drop was refused (reason 9, help 4247)"},
      {"drop 101 KAPESPushButton 200 150\n", "edit.txt:1: the drop was refused (reason 0, help 4238)"},
      {"command Frobnicate\n", "edit.txt:1: no command \"Frobnicate\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Session s;
    const std::string before = plat::readFileBytes(s.file());
    const ScriptRun run = s.run(c.script);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("designedit: " + std::string(c.message)), std::string::npos) << run.err;
    EXPECT_EQ(plat::readFileBytes(s.file()), before);
  }
  // The bound on one list is told in the resource module's words.
  Session s;
  const ScriptRun run = s.run("drop 101 KAPESPushButton 200 150\n");
  EXPECT_NE(run.err.find("at most 100"), std::string::npos) << run.err;
}

// A picture never goes over a file the run reads: the design or the script,
// by any name or link, for designedit's shot and designdoc's render alike.
TEST(DesignEditSession, APictureOverTheDesignOrTheScriptIsRefused) {
  Session s;
  const fs::path work = s.account().work();
  fs::create_symlink("ORDERS.ODF", work / "linked.png");
  fs::create_hard_link(s.file(), work / "hard.png");
  const std::string before = plat::readFileBytes(s.file());
  for (const char* shot : {"ORDERS.ODF", "./ORDERS.ODF", "linked.png", "hard.png", "edit.txt"}) {
    SCOPED_TRACE(shot);
    const ScriptRun run = s.run("press 60 45\nrelease 60 45\n", {"--shot", shot});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(std::string("designedit: ") + shot + ": is "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("which the run reads; nothing is written"), std::string::npos) << run.err;
    EXPECT_EQ(plat::readFileBytes(work / "edit.txt"), "press 60 45\nrelease 60 45\n");
    const ScriptRun render =
        testsupport::runScript(s.account().start(DESIGNDOC, {"render", "ORDERS.ODF", "Orders", shot}), "");
    if (std::string(shot) != "edit.txt") {
      EXPECT_EQ(render.status, 1);
      EXPECT_NE(render.err.find(std::string("designdoc: ") + shot + ": is "), std::string::npos) << render.err;
    }
    EXPECT_EQ(plat::readFileBytes(s.file()), before);
  }
}

// A save that fails says why and leaves the design as it was: a read-only
// design, a disk that is full.
TEST(DesignEditSession, AFailedSaveSaysWhy) {
  {
    Session s;
    const std::string before = plat::readFileBytes(s.file());
    fs::permissions(s.file(), fs::perms::owner_read | fs::perms::group_read);
    const ScriptRun run = s.run("drop KAPESPushButton 200 150\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the design cannot be saved (failure 1018): cannot write ORDERS.ODF: the file is read-only"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(plat::readFileBytes(s.file()), before);
  }
  FreshAccount account("designedit");
  const fs::path small = account.work() / "small";
  fs::create_directory(small);
  const int rc = testsupport::inSmallFileSystem(small, 256, [&] {
    fs::copy_file(kFixtures / "ORDERS.ODF", small / "ORDERS.ODF");
    plat::replaceFile(account.work() / "edit.txt", "drop KAPESPushButton 200 150\n");
    if (!testsupport::fillFileSystem(small)) return 10;
    const ScriptRun run = testsupport::runScript(
        account.startOnSmallestScreen(DESIGNEDIT, {"small/ORDERS.ODF", "Orders", "--script", "edit.txt", "--save"}), "");
    const bool kept = plat::readFileBytes(small / "ORDERS.ODF") == plat::readFileBytes(kFixtures / "ORDERS.ODF");
    plat::replaceFile(account.work() / "report", std::to_string(run.status) + (kept ? " kept\n" : " changed\n") + run.err);
    return 0;
  });
  if (rc == testsupport::kNoFileSystem) GTEST_SKIP() << "a file system of the test's own needs the superuser";
  ASSERT_EQ(rc, 0);
  const std::string report = plat::readFileBytes(account.work() / "report");
  EXPECT_EQ(report.substr(0, 7), "1 kept\n") << report;
  EXPECT_NE(report.find("the design cannot be saved (failure 1018): cannot write small/ORDERS.ODF: No space left on device"),
            std::string::npos)
      << report;
}

TEST(DesignEditSession, TheCommandLineIsChecked) {
  FreshAccount account("designedit");
  fs::copy_file(kFixtures / "ORDERS.ODF", account.work() / "ORDERS.ODF");
  fs::copy_file(kFixtures / "ORDERS.ODF", account.work() / "orders.odf");
  plat::replaceFile(account.work() / "none.txt", "");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"ORDERS.ODF"}, 2, "designedit: a design file and a window name are needed\nusage: designedit"},
      {{"ORDERS.ODF", "Orders", "--save"}, 2, "designedit: --save and --shot go with --script\n"},
      {{"ORDERS.ODF", "Orders", "--frob"}, 2, "designedit: unknown option --frob"},
      {{"ORDERS.ODF", "Orders", "--script"}, 2, "designedit: --script needs a file"},
      {{"ORDERS.ODF", "Nowhere", "--script", "none.txt"}, 1, "ORDERS.ODF: no window named \"Nowhere\""},
      {{"orders.odf", "Orders", "--script", "none.txt"}, 1, "the design store names its files in capitals"},
      {{"MISSING.ODF", "Orders", "--script", "none.txt"}, 1, "MISSING.ODF: the design cannot be read"},
      {{"ORDERS.ODF", "Orders", "--script", "absent.txt"}, 1, "absent.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ScriptRun run = testsupport::runScript(account.startOnSmallestScreen(DESIGNEDIT, c.args), "");
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

namespace {

QImage shot(Session& s, const std::string& script, const std::string& name) {
  const fs::path picture = fs::path(PICTURES_DIR) / name;
  const ScriptRun run = s.run(script, {"--shot", picture.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  return QImage(QString::fromStdString(picture.string()));
}

bool dark(const QImage& image, int x, int y) { return image.pixelColor(x, y).lightness() < 60; }

}  // namespace

TEST(DesignEditPictures, SelectionFramesTheBandAndTheGrid) {
  Session s;
  // OK (20, 30, 80 x 30) alone: its eight handles lie inside it, 7 x 7 and
  // filled (the left middle one from (20, 41)); nothing outside it.
  const QImage one = shot(s, "press 60 45\nrelease 60 45\n", "designedit-selection-one.png");
  ASSERT_EQ(one.size(), QSize(400, 300));
  for (const QPoint at : {QPoint(20, 30), QPoint(26, 36), QPoint(24, 31), QPoint(24, 44), QPoint(99, 59)})
    EXPECT_TRUE(dark(one, at.x(), at.y())) << at.x() << "," << at.y();
  EXPECT_FALSE(dark(one, 18, 44));
  EXPECT_FALSE(dark(one, 27, 44));
  // Both buttons selected (Shift adds the second): no handles, two rings
  // inside each part, drawn as lines.
  const QImage frames = shot(s, "press 60 45\nrelease 60 45\npress 160 45 ctrl\nrelease 160 45 ctrl\n",
                             "designedit-selection.png");
  for (const int left : {20, 120}) {
    EXPECT_TRUE(dark(frames, left, 44)) << left;
    EXPECT_TRUE(dark(frames, left + 3, 44)) << left;
    EXPECT_FALSE(dark(frames, left + 4, 31)) << left;
    EXPECT_FALSE(dark(frames, left + 4, 44)) << left;
    EXPECT_FALSE(dark(frames, left - 2, 44)) << left;
  }
  EXPECT_FALSE(dark(frames, 60, 80));
  // A press where the lower right handle was moves both instead of sizing.
  const Document before = s.document();
  const ScriptRun sized = s.run("press 60 45\nrelease 60 45\npress 160 45 ctrl\nrelease 160 45 ctrl\n"
                                "press 96 56\nmove 110 70\nrelease 110 70\n",
                                {"--save"});
  ASSERT_EQ(sized.status, 0) << sized.err;
  const Document after = s.document();
  EXPECT_EQ((*named(after, "OKButton"))["Width"], (*named(before, "OKButton"))["Width"]);
  EXPECT_EQ((*named(after, "OKButton"))["Left"], "34");
  // The band while it is drawn, over the grid of the client area.
  const QImage band = shot(s, "grid 20\npress 200 150\nmove 300 250\n", "designedit-band-grid.png");
  // Filled from (200, 150) to (300, 250) in one grey darker than the
  // bright canvas around it (two thirds of its brightness), over the grid.
  const QColor back = band.pixelColor(250, 280);
  const QColor fill = band.pixelColor(250, 200);
  EXPECT_EQ(fill.red(), fill.green());
  EXPECT_EQ(fill.red(), fill.blue());
  EXPECT_NEAR(fill.red(), back.red() * 2 / 3, 2);
  for (const QPoint p : {QPoint(200, 150), QPoint(299, 249), QPoint(220, 160)})
    EXPECT_EQ(band.pixelColor(p), fill) << p.x() << "," << p.y();
  EXPECT_EQ(band.pixelColor(199, 203), back);
  EXPECT_EQ(band.pixelColor(300, 203), back);
  EXPECT_EQ(band.pixelColor(60, 100), QColor(85, 85, 85));
  EXPECT_EQ(band.pixelColor(60, 110), band.pixelColor(61, 111));
}

// A notebook lays its page out itself: sized by its handle, and back by
// Undo, the page keeps the size its window took.
TEST(DesignEditSession, ANotebookSizedOrSizedBackTakesItsPagesNewSizeIntoTheDesign) {
  const std::string sizing = "drop KAPESNotebook 40 80\ndrop KAPESNotebookPage 100 150\nkey Up ctrl\nkey Space\n"
                             "press 165 76\nmove 165 36\nrelease 165 36\n";
  const struct {
    const char* what;
    std::string script;
    const char* notebookHeight;
    const char* pageHeight;
  } cases[] = {{"sized", sizing, "290", "262"}, {"sized back", sizing + "undo\n", "250", "222"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    const ScriptRun run = s.run(c.script);
    ASSERT_EQ(run.status, 0) << run.err;
    const Document after = s.document();
    const Part* notebook = lastOfClass(after, "KAPESNotebook");
    const Part* page = lastOfClass(after, "KAPESNotebookPage");
    ASSERT_TRUE(notebook && page);
    EXPECT_EQ((*notebook)["Height"], c.notebookHeight);
    EXPECT_EQ((*page)["Height"], c.pageHeight);
  }
}

TEST(DesignEditPictures, ANotebooksHandlesStandInStripsAroundItAndSizeIt) {
  Session s;
  // A new notebook of 250 x 250 at (40, 80) is selected; its outer top
  // middle handle (x 163 to 167, y 74 to 79) dragged 20 up makes it 20
  // higher, its bottom where it was.
  const fs::path picture = fs::path(PICTURES_DIR) / "designedit-strips.png";
  const ScriptRun run = s.run("drop KAPESNotebook 40 80\npress 165 76\nmove 165 56\nrelease 165 56\n",
                              {"--save", "--shot", picture.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const Document after = s.document();
  const Part* notebook = lastOfClass(after, "KAPESNotebook");
  ASSERT_NE(notebook, nullptr);
  EXPECT_EQ((*notebook)["Width"], "250");
  EXPECT_EQ((*notebook)["Height"], "270");
  EXPECT_EQ((*notebook)["Left"], "40");
  EXPECT_EQ((*notebook)["Bottom"], "-30");
  // The handles lie outside the notebook (now from y 60): the top left one
  // from (34, 54), the left middle one at x 34 to 38; between them the strip
  // shows the canvas under it, and the notebook's own edge carries no mark.
  const QImage image(QString::fromStdString(picture.string()));
  ASSERT_EQ(image.size(), QSize(400, 300));
  const struct {
    QPoint at;
    bool mark;
  } pixels[] = {{{34, 54}, true},  {{38, 58}, true},   {{36, 62}, false}, {{36, 100}, false},
                {{165, 56}, true}, {{120, 56}, false}, {{41, 120}, false}};
  for (const auto& p : pixels) EXPECT_EQ(dark(image, p.at.x(), p.at.y()), p.mark) << p.at.x() << "," << p.at.y();
}
