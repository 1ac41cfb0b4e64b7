// Stand-alone design documents, documents read from a part-definition text
// by either manager, the class-name questions and the reset of a main
// window to its saved state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/iguidomanager.h"
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "gui/partmodel/tests/mgrfailure.h"
#include "platform/testsupport/testsupport.h"

namespace fs = std::filesystem;
using storetest::env;
using storetest::thrown;

namespace {

class StandAlone : public ::testing::Test {
protected:
  // The failure record belongs to the shared environment and outlives a test, so it is cleared for
  // the next one.
  void TearDown() override { ormel::ormelExceptionFree(env()); }
  std::string dirText() const { return dir.path().string() + "/"; }
  void write(const char* name, const std::string& text) { std::ofstream(dir.path() / name) << text; }
  testsupport::TempDir dir;
};

}  // namespace

TEST_F(StandAlone, ADocumentOfItsOwnCreatedSavedAndRestored) {
  EXPECT_EQ(thrown([] { IGUIDOManager nothing(static_cast<const char*>(nullptr)); }), kMgrStandAloneNoPath);
  std::string name;
  {
    IGUIDOManager clipboard(dirText().c_str(), nullptr);  // new, unsaved, named from the counter
    EXPECT_EQ(clipboard.getIOGroupType(), 1);
    ASSERT_NE(clipboard.getGUIDOObject(), nullptr);
    // The left edges are 30 and 120, the bottom edges 50 and 10. Saving subtracts the lowest of
    // each, 30 and 10, which gives the 0 and 90, 40 and 0 checked after the restore.
    for (long left : {30, 120}) {
      PWindow* w = clipboard.makePWindow_E("KAPESFrameWindow");
      clipboard.makeIWindow_E(w, nullptr, nullptr, false, true, true, -1, false);
      w->_set_l_Left(env(), left);
      w->_set_l_Bottom(env(), left == 30 ? 50 : 10);
    }
    clipboard.saveObject_E();
    // The manager made up the name itself, so it has to be asked for before the block ends; the
    // restoring manager opens the file by it.
    clipboard.getIOGObjectName_E(name);
    EXPECT_EQ(thrown([&] { clipboard.setIOGObject(nullptr); }), kMgrStandAloneWrongRoot);
  }
  ASSERT_TRUE(fs::exists(dir.path() / name)) << name;
  IGUIDOManager back(dirText().c_str(), name.c_str());
  const auto& windows = back.getGUIDOObject()->windows();
  ASSERT_EQ(windows.size(), 2u);
  // Stored moved together: the lowest edges at 0, the distances kept.
  EXPECT_EQ(windows[0]->_get_l_Left(env()), 0);
  EXPECT_EQ(windows[1]->_get_l_Left(env()), 90);
  EXPECT_EQ(windows[0]->_get_l_Bottom(env()), 40);
  EXPECT_EQ(windows[1]->_get_l_Bottom(env()), 0);
  back.deleteIOGObject();
  EXPECT_EQ(back.getGUIDOObject(), nullptr);
  IGUIDOManager empty;
  EXPECT_EQ(thrown([&] { empty.beforeSave_E(); }), kMgrStandAloneNoDocument);
}

// The two texts differ in one record: NAMED.TXT has "N NAMES" before the end and ONE.TXT does not.
// IGUIDOManager reads ONE.TXT and ODFManager reads NAMED.TXT, and each refuses the other text with
// a code of its own.
TEST_F(StandAlone, DocumentsReadFromAPartDefinitionText) {
  const std::string frame = "W KAPESFrameWindow " + storetest::defaults("KAPESFrameWindow");
  write("ONE.TXT", "B 100 0\n" + frame + "X\nE \n");
  write("NAMED.TXT", "B 100 0\n" + frame + "X\nN NAMES\nE\n");

  IGUIDOManager imported;
  // The refusal for an empty file name leaves no document behind, so the same manager can still
  // import afterwards.
  EXPECT_EQ(thrown([&] { imported.createGUIDOFromFile_E(dirText(), "", "", ""); }), kMgrStandAloneNoTextFile);
  imported.createGUIDOFromFile_E(dirText(), "ONE.TXT", dirText(), "IMPORT.ODF");
  EXPECT_EQ(imported.getNumberOfMainWindows_E(), 1);
  EXPECT_EQ(thrown([&] { imported.createGUIDOFromFile_E(dirText(), "ONE.TXT", "", ""); }),
            kMgrStandAloneHasDocument);
  IGUIDOManager withNames;  // the stand-alone form knows no names record
  // The "N" line stands where the end record is expected, hence the code for a missing end.
  EXPECT_EQ(thrown([&] { withNames.createGUIDOFromFile_E(dirText(), "NAMED.TXT", dirText(), "N.ODF"); }),
            kMgrDefinitionNoEnd);
  // The environment keeps the first failure it is given, so the record is emptied before the next
  // failure is provoked.
  ormel::ormelExceptionFree(env());
  IGUIDOManager missing;
  EXPECT_EQ(thrown([&] { missing.createGUIDOFromFile_E(dirText(), "NONE.TXT", dirText(), "M.ODF"); }),
            kMgrDefinitionNotOpened);
  EXPECT_EQ(missing.majorError(), static_cast<unsigned long>(std::ios::failbit)) << "the stream's state";
  ODFManager missingDesign(1);
  EXPECT_EQ(thrown([&] { missingDesign.createODFFromFile_E(dirText(), "NONE.TXT", dirText(), "M2.ODF"); }),
            kMgrDefinitionNotOpened);
  EXPECT_EQ(missingDesign.majorError(), static_cast<unsigned long>(std::ios::failbit));

  ODFManager design(1);
  EXPECT_EQ(thrown([&] { design.createODFFromFile_E(dirText(), "", "", ""); }), kMgrDefinitionNoFile);
  design.createODFFromFile_E(dirText(), "NAMED.TXT", dirText(), "DESIGN.ODF");
  EXPECT_EQ(design.getGUIDOMgrObject()->getNumberOfMainWindows_E(), 1);
  EXPECT_EQ(thrown([&] { design.createODFFromFile_E(dirText(), "NAMED.TXT", "", ""); }),
            kMgrDefinitionHasDocument);
  ODFManager noNames(1);  // the design-file form requires it
  EXPECT_EQ(thrown([&] { noNames.createODFFromFile_E(dirText(), "ONE.TXT", dirText(), "D2.ODF"); }),
            kMgrDefinitionNoNames);
}

TEST_F(StandAlone, ClassNamesAnswerTheirDisplayAndPageNames) {
  ODFManager m(1);
  IString control, page;
  m.getControlNameFromClassName_E("KAPESPushButton", control);
  m.getPageNameFromClassName_E("KAPESPushButton", page);
  EXPECT_EQ(control.str(), "PushButton");
  EXPECT_FALSE(page.str().empty());
  IString other;
  m.getControlNameFromClassName_E("KAPESEntryField", other);
  EXPECT_NE(other.str(), control.str());
  // An unknown class is refused with a code for the question asked, not answered with an empty
  // name.
  EXPECT_EQ(thrown([&] { m.getControlNameFromClassName_E("KAPESNothing", other); }), kMgrControlNameClass);
  ormel::ormelExceptionFree(env());
  EXPECT_EQ(thrown([&] { m.getPageNameFromClassName_E("KAPESNothing", other); }), kMgrPageNameClass);
}

// The steps build on one document and depend on their order: a reset before any save, a successful
// one, then the refusals for a window with an unknown id and for a window no longer listed.
TEST_F(StandAlone, AMainWindowResetToItsSavedState) {
  ODFManager m(1);
  m.createObject_E(dirText().c_str(), "SHOP.ODF", 0);
  GUIDOManager& parts = *m.getGUIDOMgrObject();
  auto* win = dynamic_cast<PContainerWindow*>(parts.makePWindow_E("KAPESFrameWindow"));
  parts.makeIWindow_E(win, nullptr, nullptr, false, true, true, -1, false);
  win->_set_s_Text(env(), "Saved");
  parts.addLink_E(win, "OPEN", "WIN+OPEN+WIN");
  // The reset reads the window back from the design file, and before the first save there is
  // nothing to read.
  EXPECT_EQ(thrown([&] { m.resetPWindow_E(win); }), kMgrResetNeverStored);
  EXPECT_EQ(m.getGUIDOObject()->windows()[0], win) << "the document is unchanged";
  m.saveObject_E();
  const std::string savedFile = (dir.path() / "SHOP.ODF").string();
  const std::string before = testsupport::readFile(savedFile);

  // The new text and the added canvas are unsaved changes that the reset must undo; the canvas
  // also serves as a window that is not a main window.
  win->_set_s_Text(env(), "Changed");
  PWindow* added = parts.makePWindow_E("KAPESCanvas");
  parts.makeIWindow_E(added, win, nullptr, false, false, true, -1, false);
  EXPECT_EQ(thrown([&] { m.resetPWindow_E(added); }), kMgrResetNotMainWindow);
  EXPECT_EQ(thrown([&] { m.resetPWindow_E(nullptr); }), kMgrResetNoWindow);
  // The reset puts another object in the window's place, so the id is read first and win is not
  // used after the call; the new window is taken from the document's list.
  const unsigned long id = win->_get_ul_ID(env());
  m.resetPWindow_E(win);
  ASSERT_EQ(m.getGUIDOObject()->windows().size(), 1u);
  auto* reset = dynamic_cast<PContainerWindow*>(m.getGUIDOObject()->windows()[0]);
  EXPECT_STREQ(reset->_get_s_Text(env()), "Saved");
  EXPECT_EQ(reset->_get_ul_ID(env()), id);
  EXPECT_TRUE(reset->children().empty());
  EXPECT_EQ(reset->_get_p_GUIDO(env()), m.getGUIDOObject());
  // The window's own link follows it: the link table holds the new window.
  const std::string name = reset->_get_s_Name(env());
  // Both ends of the link are the window itself, so its name appears twice in the answer; the
  // trailing space is part of the text.
  EXPECT_EQ(parts.getLinkedPartEvents_E("WIN+OPEN+WIN").str(), name + "+" + name + "+OPEN ");
  EXPECT_TRUE(fs::exists(dir.path() / kResetCopyName)) << "the copy stays";
  EXPECT_EQ(testsupport::readFile(savedFile), before) << "the design file is only read";

  // A window the saved file does not hold.
  PWindow* fresh = parts.makePWindow_E("KAPESFrameWindow");
  parts.makeIWindow_E(fresh, nullptr, nullptr, false, true, true, -1, false);
  m.saveObject_E(dirText().c_str());
  // The window is stored first, so that the id alone is what fails: 999999 is set in memory after
  // the save and is not in the file.
  fresh->_set_ul_ID(env(), 999999);
  EXPECT_EQ(thrown([&] { m.resetPWindow_E(fresh); }), kMgrResetNoSuchWindow);

  // A window the document no longer lists: the failure carries the
  // document's own codes, nothing stays pending and the links are kept.
  m.getGUIDOObject()->removePWindow(env(), reset);
  // Caught by hand because the thrown helper gives just the error number, and the major and minor
  // codes are checked as well.
  try {
    m.resetPWindow_E(reset);
    ADD_FAILURE() << "the reset went through";
  } catch (const MgrException& e) {
    EXPECT_EQ(e.errorNumber(), kMgrResetNotReplaced);
    EXPECT_EQ(e.majorError(), kClassCodeGUIDO);
    EXPECT_EQ(e.minorError(), guidoreason::kReplacedNotListed);
  }
  EXPECT_EQ(env()->_major, ormel::NO_EXCEPTION);
  EXPECT_EQ(parts.getLinkedPartEvents_E("WIN+OPEN+WIN").str(), name + "+" + name + "+OPEN ");
  // Lists the window again, so that the document holds it once more when the manager is destroyed.
  m.getGUIDOObject()->addPWindow(env(), reset, -1);
}
