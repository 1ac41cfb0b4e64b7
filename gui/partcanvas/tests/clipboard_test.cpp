// The part clipboard over a real design document and clipboard file: where
// the file lives, copy and paste of windows and parts with the refusals,
// the marker that tells designers the file holds parts, and parts made
// beside others.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/tests/guiapplication.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/pastechecks.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;

namespace {

ormel::Environment* env() { return ormel::ormelGetGlobalEnvironment(); }

TEST(ClipboardFile, LivesBelowTheInstallationOrTheConfigurationFolder) {
  // The folder is set aside for the row with an empty installation folder: its expected path is
  // built from this one, so the variable has to point here before the loop asks for any path.
  testsupport::TempDir config("clipconfig");
  testsupport::ScopedEnv configDir("OSTRIN_CONFIG_DIR", config.path().string());
  struct Case {
    const char* code;
    const char* installDir;
    fs::path expected;
    const char* variable;
  };
  // The code is upper-cased and filled up with blanks to four characters before GUIB.CLP is added:
  // "ab" gives "AB", two blanks and GUIB.CLP, while "kape" and "KAPE" name the same file. The
  // variable asked for depends on the code too, again whatever its case.
  const Case cases[] = {
      {"KAPE", "/opt/tolqa", "/opt/tolqa/CTRL/KAPEGUIB.CLP", "TOLQADIR"},
      {"kape", "/opt/tolqa", "/opt/tolqa/CTRL/KAPEGUIB.CLP", "TOLQADIR"},
      {"desi", "", config.path() / "CTRL" / "DESIGUIB.CLP", "VARNODIR"},
      {"ab", "/v", "/v/CTRL/AB  GUIB.CLP", "VARNODIR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ClipBoard::clipboardFilePath(c.code, c.installDir), c.expected);
    EXPECT_EQ(ClipBoard::queryDirVariableName(c.code), c.variable);
  }
}

// Each test gets a fresh project in a temporary folder: one frame window holding a push button and
// an entry field, and a clipboard whose file lies in the same folder. Failures arrive through the
// callback and gather in a list, so a test checks both what came back and what was reported.
class PartClipboard : public ::testing::Test {
protected:
  // The order matters: the project object has to exist before its parts manager is fetched, the
  // frame window before the children placed in it, and the manager before the clipboard that works
  // on it.
  void SetUp() override {
    canvastest::guiApplication();  // the parts' live windows
    project.createObject_E((dir.path() / "SHOP.ODF").string().c_str(), 0);
    parts = project.getGUIDOMgrObject();
    window = parts->makePWindow_E("KAPESFrameWindow");
    parts->makeIWindow_E(window, nullptr, nullptr, false, true, true, -1, false);
    for (const char* cls : {"KAPESPushButton", "KAPESEntryField"}) {
      PWindow* p = parts->makePWindow_E(cls);
      // Index -1 puts a part behind its siblings, so the push button is children[0] and the entry
      // field children[1]; the expected class lists rely on that order.
      parts->makeIWindow_E(p, window, nullptr, false, true, true, -1, false);
      children.push_back(p);
    }
    clipboard = std::make_unique<ClipBoard>(
        *parts, [this](unsigned long id, const std::string& detail) { reported.emplace_back(id, detail); }, "test");
  }
  // This runs before the members are destroyed, so the project and the folder still stand while
  // the clipboard is emptied. The environment is global: an exception left in it by a refused
  // operation would otherwise reach the next test.
  void TearDown() override {
    clipboard->emptyClipBoard();
    ormel::ormelExceptionFree(env());
  }
  // Collects the class names of the children in sibling order. The flag false starts the walk at
  // the first child, true steps on to the next, and null ends it; a part without children gives an
  // empty list.
  std::vector<std::string> classesUnder(PWindow* parent) {
    std::vector<std::string> out;
    for (PWindow* p = parent->getNextShallowPWindow(env(), false, 1); p;
         p = parent->getNextShallowPWindow(env(), true, 1))
      out.push_back(p->get_s_ClassName(env()));
    return out;
  }

  // Declaration order counts: the variable below is set from this folder's path, and since members
  // are destroyed in reverse, the clipboard goes before the project and the variable is restored
  // before the folder goes.
  testsupport::TempDir dir{"clipshop"};
  testsupport::ScopedEnv install{"VARNODIR", dir.path().string()};
  ODFManager project{0};
  GUIDOManager* parts = nullptr;
  PWindow* window = nullptr;
  std::vector<PWindow*> children;
  // Reports pile up over the operations of a test, so a test that checks a later step by itself
  // clears the list first.
  std::vector<std::pair<unsigned long, std::string>> reported;
  std::unique_ptr<ClipBoard> clipboard;
};

TEST_F(PartClipboard, CopiedPartsComeBackUnderAnotherParent) {
  clipboard->copy(children);
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(fs::exists(clipboard->fileName()));
  EXPECT_EQ(fs::path(clipboard->fileName()).parent_path(), dir.path() / "CTRL");
  // No .TMP file may stay beside the clipboard file once the copy is done.
  EXPECT_FALSE(fs::exists(fs::path(clipboard->fileName()).replace_extension(".TMP")));
  // Each entry is a count and a class name, both followed by a blank, so the list ends in a blank
  // as well.
  EXPECT_EQ(clipboard->classList(), "1 KAPESPushButton 1 KAPESEntryField ");

  // Into the canvas of another window: a canvas takes several parts at once.
  PWindow* otherWindow = parts->makePWindow_E("KAPESFrameWindow");
  parts->makeIWindow_E(otherWindow, nullptr, nullptr, false, true, true, -1, false);
  PWindow* other = parts->makePWindow_E("KAPESCanvas");
  parts->makeIWindow_E(other, otherWindow, nullptr, false, true, true, -1, false);
  const std::vector<PWindow*> pasted = clipboard->paste(other, -1);
  EXPECT_TRUE(reported.empty());
  ASSERT_EQ(pasted.size(), 2u);
  EXPECT_EQ(classesUnder(other), (std::vector<std::string>{"KAPESPushButton", "KAPESEntryField"}));
  // A paste makes new parts with IDs of their own; the originals stay where they are.
  EXPECT_NE(pasted[0]->_get_ul_ID(env()), children[0]->_get_ul_ID(env()));
  // The clipboard keeps its parts for a second paste.
  EXPECT_EQ(clipboard->paste(other, 0).size(), 2u);
  EXPECT_EQ(classesUnder(other).size(), 4u);
}

TEST_F(PartClipboard, PasteRefusesPartsWhereTheyCannotGo) {
  // Nothing was copied yet, which is reported; a clipboard filled by a copy of no parts stays
  // silent instead.
  clipboard->paste(window, -1);
  EXPECT_EQ(reported, (std::vector<std::pair<unsigned long, std::string>>{{resid::kClipboardEmpty, ""}}));
  reported.clear();

  // A window into a part, and parts without a target.
  clipboard->copy({window});
  EXPECT_TRUE(clipboard->paste(children[0], -1).empty());
  clipboard->copy(children);
  EXPECT_TRUE(clipboard->paste(nullptr, -1).empty());
  EXPECT_EQ(reported, (std::vector<std::pair<unsigned long, std::string>>{{resid::kClipboardNotHere, ""},
                                                                          {resid::kClipboardNotHere, ""}}));
  // A window to the top level is fine.
  clipboard->copy({window});
  EXPECT_EQ(clipboard->paste(nullptr, -1).size(), 1u);
  // The window from SetUp and the pasted one; the refused pastes before added none.
  EXPECT_EQ(parts->getNumberOfMainWindows_E(), 2);
}

TEST_F(PartClipboard, SeveralPartsArePastedOnlyWhereSeveralMayBeAdded) {
  // The frame window takes one part at a time: two are refused before
  // anything is pasted, one is taken.
  clipboard->copy(children);
  EXPECT_TRUE(clipboard->paste(window, -1).empty());
  EXPECT_EQ(reported, (std::vector<std::pair<unsigned long, std::string>>{{resid::kClipboardNotHere, ""}}));
  // Still the two original children: the refusal comes before the first part is made, so no half
  // of the group is left behind.
  EXPECT_EQ(classesUnder(window).size(), 2u);
  const std::string file = clipboard->fileName();
  const std::string copy = (dir.path() / "TWO.ODF").string();
  // The clipboard file is itself a part file and can be pasted under another name. The same
  // refusal then carries the message for files, not the one for the clipboard.
  fs::copy_file(file, copy);
  reported.clear();
  EXPECT_TRUE(clipboard->pasteFromFile(copy, window, -1, 1).empty());
  EXPECT_EQ(reported, (std::vector<std::pair<unsigned long, std::string>>{{resid::kPasteFileNotHere, ""}}));
  reported.clear();
  // A new copy replaces what the clipboard held, so one part is left to paste and the window goes
  // from two children to three.
  clipboard->copy({children[0]});
  EXPECT_EQ(clipboard->paste(window, -1).size(), 1u);
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(classesUnder(window).size(), 3u);
}

TEST_F(PartClipboard, WhoTakesSeveralPartsAndTheTypeOfAPartTree) {
  struct Case {
    const char* className;
    bool several;
  };
  const Case cases[] = {{"KAPESCanvas", true},       {"KAPESSubfile", true},   {"KAPESFrameWindow", false},
                        {"KAPESPushButton", false},  {"KAPESNotebook", false}, {"KAPESNotebookPage", false}};
  for (const Case& c : cases) {
    PWindow* part = parts->makePWindow_E(c.className);
    EXPECT_EQ(mayMultipleControlsBeAdded(env(), part), c.several) << c.className;
    // The part was never placed in a window, so the test frees it itself.
    ormel::ormelFree(part, env());
  }
  EXPECT_FALSE(mayMultipleControlsBeAdded(env(), nullptr));
  // Every part class makes parts for both kinds of application.
  EXPECT_EQ(partTreeApplicationType(*parts, window), 3ul);
  // No part at all gives the same answer as a tree that fits both kinds.
  EXPECT_EQ(partTreeApplicationType(*parts, nullptr), 3ul);
}

TEST_F(PartClipboard, AnEmptyCopyStillMarksTheClipboard) {
  clipboard->copy({});
  // The marker tells that a copy took place, not that there is something to paste: the class list
  // is empty and the paste gives nothing, without a report.
  EXPECT_EQ(clipboard->containsNylParts(), 1);
  EXPECT_EQ(clipboard->classList(), "");
  EXPECT_TRUE(clipboard->paste(window, -1).empty());
  EXPECT_TRUE(reported.empty());
}

TEST_F(PartClipboard, EmptyingTakesFileAndMarkerTogether) {
  clipboard->copy(children);
  clipboard->emptyClipBoard();
  EXPECT_FALSE(fs::exists(clipboard->fileName()));
  EXPECT_EQ(clipboard->containsNylParts(), 0);
  clipboard->emptyClipBoard();  // no file: no error
  EXPECT_TRUE(reported.empty());
}

TEST_F(PartClipboard, PasteFromAFileReportsOnlyWhenAsked) {
  const std::string missing = (dir.path() / "NONE.ODF").string();
  // The last argument decides whether a failure is reported. The returned list is empty either
  // way, so the caller can't tell a silent failure from a file without parts.
  EXPECT_TRUE(clipboard->pasteFromFile(missing, window, -1, 0).empty());
  EXPECT_TRUE(reported.empty());
  EXPECT_TRUE(clipboard->pasteFromFile(missing, window, -1, 1).empty());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].first, resid::kPasteFileRestoreFailed);
}

TEST_F(PartClipboard, CutTakesThePartsOutOfTheProject) {
  clipboard->cut({children[0]});
  EXPECT_EQ(classesUnder(window), (std::vector<std::string>{"KAPESEntryField"}));
  EXPECT_EQ(clipboard->classList(), "1 KAPESPushButton ");
}

TEST_F(PartClipboard, DuplicatesStandBehindTheLastOriginal) {
  const std::vector<PWindow*> copies = clipboard->duplicate(children);
  ASSERT_EQ(copies.size(), 2u);
  // The copies follow as a group, in the order of their originals, and not each behind its own.
  EXPECT_EQ(classesUnder(window), (std::vector<std::string>{"KAPESPushButton", "KAPESEntryField",
                                                            "KAPESPushButton", "KAPESEntryField"}));
  PWindow* another = clipboard->createAnother(children[0]);
  ASSERT_NE(another, nullptr);
  // A single copy goes directly behind its original: index 1 held the entry field before and now
  // holds the new push button.
  EXPECT_EQ(classesUnder(window)[1], "KAPESPushButton");
}

// Another frame window with a canvas (a new window of the project) comes
// with its canvas, as a new window does.
TEST_F(PartClipboard, AnotherFrameWithACanvasComesWithItsCanvas) {
  PWindow* frame = clipboard->createInstance("KAPESFrameWindowCanvas", nullptr);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(classesUnder(frame), (std::vector<std::string>{"KAPESCanvas"}));
  PWindow* another = clipboard->createAnother(frame);
  ASSERT_NE(another, nullptr);
  EXPECT_STREQ(another->get_s_ClassName(env()), "KAPESFrameWindowCanvas");
  // Exactly one canvas: the one the class implies and the one of the copied frame must not both be
  // made.
  EXPECT_EQ(classesUnder(another), (std::vector<std::string>{"KAPESCanvas"}));
  EXPECT_TRUE(reported.empty());
}

// A new part comes with the child its class implies: a menu with its first
// item, a notebook page with a canvas with its canvas.
TEST_F(PartClipboard, ANewPartComesWithItsImplicitChild) {
  // The notebook is made first because the page rows below need it as their parent.
  PWindow* notebook = clipboard->createInstance("KAPESNotebook", window);
  ASSERT_NE(notebook, nullptr);
  struct Case {
    const char* className;
    PWindow* parent;
    std::vector<std::string> children;
  };
  const Case cases[] = {
      {"KAPESMenuBar", window, {"KAPESMenuItem"}},
      {"KAPESNotebookPageCanvas", notebook, {"KAPESCanvas"}},
      {"KAPESNotebookPage", notebook, {}},
      {"KAPESPushButton", window, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    PWindow* made = clipboard->createInstance(c.className, c.parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(classesUnder(made), c.children);
  }
  EXPECT_TRUE(reported.empty());
}

// Every operation runs under the wait pointer, its failures reported while
// it shows; none is left behind.
TEST_F(PartClipboard, OperationsRunUnderTheWaitPointer) {
  std::vector<int> depths;
  // The depth is taken at the moment of the report, so it shows whether the wait pointer is still
  // up when the user would be told.
  ClipBoard watched(*parts, [&](unsigned long, const std::string&) { depths.push_back(DWaitPointerManager::depth()); },
                    "test");
  watched.emptyClipBoard();
  EXPECT_TRUE(watched.paste(window, -1).empty());  // nothing on the clipboard
  EXPECT_EQ(watched.createInstance("KAPESNoSuchPart", window), nullptr);
  EXPECT_TRUE(watched.pasteFromFile((dir.path() / "NONE.ODF").string(), window, -1, 1).empty());
  // One entry for each of the three failing calls; emptying reports nothing. A depth of 1 means
  // that one wait pointer is up at each report, with no second one nested in it.
  EXPECT_EQ(depths, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(DWaitPointerManager::depth(), 0);
}

TEST_F(PartClipboard, AnEntryFieldMadeInASubfileBecomesASubfileEntryField) {
  PWindow* subfile = clipboard->createInstance("KAPESSubfile", window);
  ASSERT_NE(subfile, nullptr);
  PWindow* field = clipboard->createInstance("KAPESEntryField", subfile);
  ASSERT_NE(field, nullptr);
  // The parent decides the class: the same request gives a plain entry field in the frame window.
  EXPECT_STREQ(field->get_s_ClassName(env()), "KAPESSubfileEntryField");
  PWindow* plain = clipboard->createInstance("KAPESEntryField", window);
  EXPECT_STREQ(plain->get_s_ClassName(env()), "KAPESEntryField");
  EXPECT_EQ(clipboard->createInstance("KAPESNoSuchPart", window), nullptr);
  // A single report for the unknown class also shows that the three creations before it went
  // through without one.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].first, resid::kClipboardCreateFailed);
}

}  // namespace
