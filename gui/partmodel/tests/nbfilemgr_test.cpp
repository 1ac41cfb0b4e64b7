// The open project's notebook texts and part help: working and saved
// copies, commits and reverts of a part's subtree, the project's help
// files, and the C entries of the settings pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/nbfilemgr.h"
#include "gui/partmodel/ormelmanager.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;

namespace {

using storetest::env;

template <class T = PWindow>
T* numbered(const char* className, unsigned long id) {
  T* p = storetest::newPart<T>(className);
  p->_set_ul_ID(env(), id);
  return p;
}

std::string taken(char* text) {
  std::string s = text ? text : "(null)";
  std::free(text);
  return s;
}

class NotebookTexts : public ::testing::Test {
protected:
  std::string stub(const char* name = "shop") const { return (dir.path() / name).string(); }
  std::string file(const char* ext) const { return plat::readFileBytes(stub() + ext); }
  testsupport::TempDir dir;
};

}  // namespace

TEST_F(NotebookTexts, OpeningCreatesTheHelpFilesOnce) {
  {
    Nyl_NBFileMgr m(stub());
    EXPECT_EQ(file(".wzf"), "\x1A");
    EXPECT_EQ(file(".ipm"), "\x1A");
    EXPECT_EQ(file(".ipf"), ":userdoc.\n:h1. shop\n:p. shop.\n.im shop.ipm\n.im shop.wzf\n:euserdoc.\x1A");
  }
  plat::replaceFile(stub() + ".ipm", "kept");
  Nyl_NBFileMgr again(stub());
  EXPECT_EQ(file(".ipm"), "kept");
}

// Help files the project already has in another letter case are its own:
// opening reads them and makes no second file beside them.
TEST_F(NotebookTexts, HelpFilesInAnotherLetterCaseAreTheProjectsOwn) {
  const std::string help = ":h1 res=101.OKButton\n:p.\nPress it to order.\n";
  plat::replaceFile(stub() + ".WZF", help);
  plat::replaceFile(stub() + ".IPM", "kept");
  plat::replaceFile(stub() + ".IPF", ":userdoc.\n:euserdoc.\n");
  Nyl_NBFileMgr m(stub());
  EXPECT_NE(m.extract("101", 2).find("Press it to order."), std::string::npos) << m.extract("101", 2);
  for (const char* twin : {".wzf", ".ipm", ".ipf"}) EXPECT_FALSE(fs::exists(stub() + twin)) << twin;
  EXPECT_EQ(file(".WZF"), help);
  EXPECT_EQ(file(".IPM"), "kept");
}

TEST_F(NotebookTexts, EntriesOfTheSettingsPagesGiveEachCallerItsOwnText) {
  EXPECT_EQ(saveNBFiles("x", "1", 1), 0);
  EXPECT_EQ(extractNBFiles("1", 1), nullptr);
  Nyl_NBFileMgr m(stub());
  EXPECT_EQ(saveNBFiles("Order notes", "1234", 1), 1);
  EXPECT_EQ(saveNBFiles("Help for it", "1234", 2), 1);
  EXPECT_EQ(saveNBFiles("refused", "12a", 1), 0);
  char* first = extractNBFiles("1234", 1);
  char* second = extractNBFiles("1234", 2);
  EXPECT_EQ(taken(first), "Order notes");  // still whole after the second call
  EXPECT_EQ(taken(second), "Help for it");
  EXPECT_FALSE(fs::exists(stub() + ".txc"));  // only a save writes it

  m.writeToFileAutosave(stub("autosave"));
  EXPECT_EQ(plat::readFileBytes(stub("autosave") + ".txc"), "&$%1234\nOrder notes\n");
  EXPECT_FALSE(fs::exists(stub() + ".txc"));
  EXPECT_EQ(m.writeToFile(std::string()), 1);
  EXPECT_EQ(file(".txc"), "&$%1234\nOrder notes\n");
}

// The designer's globals hold the manager constructed last; the settings
// pages' entries reach that one, and a manager that goes clears only its own
// registration.
TEST_F(NotebookTexts, TheManagerConstructedLastIsTheRegisteredOne) {
  ASSERT_EQ(NylGlobal::p_HelpTDFile, nullptr);
  auto first = std::make_unique<Nyl_NBFileMgr>(stub("first"));
  EXPECT_EQ(NylGlobal::p_HelpTDFile, first.get());
  {
    Nyl_NBFileMgr second(stub("second"));
    EXPECT_EQ(NylGlobal::p_HelpTDFile, &second);
    EXPECT_EQ(saveNBFiles("Second notes", "7", 1), 1);
    EXPECT_EQ(second.extract("7", 1), "Second notes");
    EXPECT_EQ(first->extract("7", 1), "");
  }
  EXPECT_EQ(NylGlobal::p_HelpTDFile, nullptr);
  EXPECT_EQ(extractNBFiles("7", 1), nullptr);

  Nyl_NBFileMgr third(stub("third"));
  first.reset();
  EXPECT_EQ(NylGlobal::p_HelpTDFile, &third);
  third.changeContext(stub("fourth"));
  EXPECT_EQ(NylGlobal::p_HelpTDFile, &third);
}

TEST_F(NotebookTexts, CommitAndRevertOfAPartsSubtree) {
  Nyl_NBFileMgr m(stub());
  auto* frame = numbered<PContainerWindow>("KAPESFrameWindow", 10);
  PWindow* a = numbered("KAPESEntryField", 11);
  PWindow* b = numbered("KAPESPushButton", 12);
  frame->addChildPWindow(env(), a, -1);
  frame->addChildPWindow(env(), b, -1);
  std::set<std::string> textIds, helpIds;
  Nyl_NBFileMgr::getIds(frame, textIds, helpIds);
  EXPECT_EQ(textIds, (std::set<std::string>{"11", "12"})) << "the parts below, not the frame";
  EXPECT_EQ(helpIds, textIds);

  m.save("committed", "11", 1);
  EXPECT_EQ(m.writeToFile(frame), 1);
  EXPECT_EQ(file(".txc"), "&$%11\ncommitted\n");
  // A notebook text file that cannot be written fails the commit.
  fs::remove(stub() + ".txc");
  fs::create_directory(stub() + ".txc");
  EXPECT_EQ(m.writeToFile(frame), 0);
  fs::remove(stub() + ".txc");
  EXPECT_EQ(m.writeToFile(frame), 1);

  m.save("edited", "11", 1);
  m.save("never committed", "12", 1);
  m.cancel(frame);
  EXPECT_EQ(m.extract("11", 1), "committed");
  EXPECT_EQ(m.extract("12", 1), "");

  m.duplicateTDFileEntry("11", "13");
  m.duplicateTDFileEntry("12", "14");
  EXPECT_EQ(m.extract("13", 1), "committed");
  EXPECT_EQ(m.extract("14", 1), "");
  ormel::ormelFree(frame, env());

  // Save under another name moves the project to the new stub.
  EXPECT_EQ(m.writeToFile(stub("store")), 1);
  EXPECT_EQ(m.stub(), stub("store"));
  EXPECT_TRUE(fs::exists(stub("store") + ".ipf"));
  EXPECT_EQ(m.extract("13", 1), "committed");
}
