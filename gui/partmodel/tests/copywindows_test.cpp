// Windows copied from another design document with their help, notebook
// texts and action subroutines, and a failed copy that leaves the design
// and its files as they were.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QWidget>

#include "gui/partmodel/actionmerge.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/nbfilemgr.h"
#include "gui/partmodel/odf/common/mbox.h"
#include "gui/partmodel/txmfile.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "gui/partmodel/tests/mgrfailure.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

using storetest::env;
using storetest::thrown;

namespace {

std::string rpg(const std::string& factor1, const std::string& op, const std::string& factor2 = "",
                const std::string& result = "") {
  std::string line = "     C     " + factor1;
  line.resize(25, ' ');
  line += op;
  line.resize(35, ' ');
  line += factor2;
  if (!result.empty()) {
    line.resize(49, ' ');
    line += result;
  }
  return line + "\n";
}

class CopyWindows : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string d = dir.path().string();
    // The other design: WIN1 with the button PB1, whose PRESS runs PB1+PRESS+WIN1.
    {
      ODFManager other(1);
      other.createObject_E(d.c_str(), "OTHER.ODF", 0);
      GUIDOManager* parts = other.getGUIDOMgrObject();
      PWindow* win = parts->makePWindow_E("KAPESFrameWindow");
      win->_set_s_Name(env(), "WIN1");
      parts->makeIWindow_E(win, nullptr, nullptr, false, true, true, -1, false);
      PWindow* pb = parts->makePWindow_E("KAPESPushButton");
      pb->_set_s_Name(env(), "PB1");
      parts->makeIWindow_E(pb, win, nullptr, false, true, true, -1, false);
      other.getGUIDOObject()->addLink(env(), pb, "PRESS", "PB1+PRESS+WIN1", 0);
      buttonId = std::to_string(pb->_get_ul_ID(env()));
      other.saveObject_E();
    }
    plat::replaceFile(dir.path() / "OTHER.WZN", rpg("PB1", "BEGACT", "PRESS", "WIN1") + rpg("", "ENDACT"));
    plat::replaceFile(dir.path() / "OTHER.wzf", ":h1 res=" + buttonId + ".Help of " + buttonId + ".PB1\n:p.\nPress it.\n");
    plat::replaceFile(dir.path() / "OTHER.txc", "&$%" + buttonId + "\nButton notes\n");

    // This design: a window WIN1 of its own.
    manager.createObject_E(d.c_str(), "SHOP.ODF", 0);
    PWindow* own = manager.getGUIDOMgrObject()->makePWindow_E("KAPESFrameWindow");
    own->_set_s_Name(env(), "WIN1");
    manager.getGUIDOMgrObject()->makeIWindow_E(own, nullptr, nullptr, false, true, true, -1, false);
    manager.saveObject_E();
    plat::replaceFile(dir.path() / "SHOP.WZN", rpg("WIN1", "BEGACT", "OPEN", "WIN1") + rpg("", "ENDACT"));
  }
  void TearDown() override { ormel::ormelExceptionFree(env()); }
  std::string file(const char* name) const { return plat::readFileBytes(dir.path() / name); }
  testsupport::TempDir dir;
  ODFManager manager{0};
  std::string buttonId;
};

}  // namespace

TEST_F(CopyWindows, CopiesWindowsWithTheirHelpNotebookTextsAndSubroutines) {
  Nyl_NBFileMgr texts((dir.path() / "SHOP").string());
  ASSERT_EQ(manager.copyPWindowsFromOtherODF_E(dir.path().string(), "OTHER", "", nullptr), 0);
  EXPECT_EQ(getODFMgrObject(1), nullptr);
  GUIDO* doc = manager.getGUIDOObject();
  ASSERT_EQ(doc->getPWindowCount(env()), 2);
  PWindow* copy = doc->getChildPWindowWithIndex(env(), 1);
  const std::string window = copy->_get_s_Name(env());
  ASSERT_NE(window, "WIN1");
  PWindow* button = copy->getNextShallowPWindow(env(), false, 1);
  const std::string newId = std::to_string(button->_get_ul_ID(env()));
  EXPECT_NE(newId, buttonId);

  // The subroutine follows the window's new name into the program source.
  EXPECT_NE(file("SHOP.WZN").find("     C     PB1           BEGACT    PRESS         " + window), std::string::npos)
      << file("SHOP.WZN");
  EXPECT_TRUE(doc->locateActionSubroutine(env(), ("PB1+PRESS+" + window).c_str()));
  EXPECT_NE(file("SHOP.wzf").find(":h1 res=" + buttonId + ".Help of " + newId + ".PB1"), std::string::npos)
      << file("SHOP.wzf");
  EXPECT_EQ(texts.extract(newId, 1), "Button notes");
  const std::string log = file("SHOP.MRG");
  EXPECT_NE(log.find("    WIN1:WIN1                         " + window + ":" + window), std::string::npos) << log;
  EXPECT_NE(log.find("\nAction subroutines\n"), std::string::npos);
  // The sections' headings and column heads are the part model's texts:
  // the windows (7013) and the help (7006), both under 7007 and 7008.
  const IResourceLibrary library("kapectrr");
  const auto text = [&](unsigned long id) { return library.loadString(id).str(); };
  const auto padded = [](std::string s) { return s.size() < 30 ? s + std::string(30 - s.size(), ' ') : s; };
  const std::string heads = "    " + padded(text(7007)) + "    " + text(7008) + "\n\n";
  EXPECT_EQ(log.rfind("\n" + text(7013) + "\n\n" + heads, 0), 0u) << log;
  EXPECT_NE(log.find("\n" + text(7006) + "\n\n" + heads + "    " + padded(buttonId + ".PB1") + "    " + newId + ".PB1\n"),
            std::string::npos)
      << log;
}

// The side files of both projects in another letter case (the other's
// sources, this one's program source and help): the copy reads and writes
// those files and makes none beside them.
TEST_F(CopyWindows, TheProjectsFilesInAnotherLetterCaseAreTheOnesMerged) {
  for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
           {"OTHER.WZN", "other.wzn"}, {"OTHER.wzf", "OTHER.WZF"},
           {"SHOP.WZN", "SHOP.wzn"}})
    std::filesystem::rename(dir.path() / from, dir.path() / to);
  plat::replaceFile(dir.path() / "SHOP.WZF", "kept help\n");
  ASSERT_EQ(manager.copyPWindowsFromOtherODF_E(dir.path().string(), "OTHER", "", nullptr), 0);
  ASSERT_EQ(manager.getGUIDOObject()->getPWindowCount(env()), 2);
  const std::string window = manager.getGUIDOObject()->getChildPWindowWithIndex(env(), 1)->_get_s_Name(env());
  EXPECT_NE(file("SHOP.wzn").find("     C     PB1           BEGACT    PRESS         " + window), std::string::npos)
      << file("SHOP.wzn");
  EXPECT_EQ(file("SHOP.WZF").rfind("kept help\n:h1 res=" + buttonId + ".Help of ", 0), 0u) << file("SHOP.WZF");
  for (const char* twin : {"SHOP.WZN", "SHOP.wzf"}) EXPECT_FALSE(std::filesystem::exists(dir.path() / twin)) << twin;
}

TEST_F(CopyWindows, AFailedCopyIsRolledBack) {
  EXPECT_EQ(thrown([&] { manager.copyPWindowsFromOtherODF_E(dir.path().string(), "", "", nullptr); }),
            kMgrCopyNoName);
  const std::string help = "kept help\n";
  plat::replaceFile(dir.path() / "SHOP.wzf", help);
  const std::string source = file("SHOP.WZN");
  ::chmod((dir.path() / "SHOP.WZN").c_str(), 0444);  // the merge cannot replace it
  const int result = manager.copyPWindowsFromOtherODF_E(dir.path().string(), "OTHER", "WIN1.PB1", nullptr);
  ::chmod((dir.path() / "SHOP.WZN").c_str(), 0644);
  EXPECT_EQ(result, 14308);
  EXPECT_EQ(getODFMgrObject(1), nullptr);
  EXPECT_EQ(manager.getGUIDOObject()->getPWindowCount(env()), 1);
  EXPECT_FALSE(manager.getGUIDOObject()->locateActionSubroutine(env(), "PB1+PRESS+WIN1"));
  EXPECT_EQ(file("SHOP.wzf"), help);
  EXPECT_EQ(file("SHOP.WZN"), source);
  EXPECT_EQ(manager.copyPWindowsFromOtherODF_E(dir.path().string(), "OTHER", "NOWIN.X", nullptr), 14308);

  // A merge log that cannot be written fails the copy as well.
  std::filesystem::remove(dir.path() / "SHOP.MRG");
  std::filesystem::create_directory(dir.path() / "SHOP.MRG");
  EXPECT_EQ(manager.copyPWindowsFromOtherODF_E(dir.path().string(), "OTHER", "", nullptr), 14308);
  EXPECT_EQ(manager.getGUIDOObject()->getPWindowCount(env()), 1);
  EXPECT_EQ(file("SHOP.wzf"), help);
  std::filesystem::remove(dir.path() / "SHOP.MRG");
}

// The merge of action subroutines cannot read the other program source:
// its result is told in a message box on the designer's main window, and
// the windows are copied all the same.
TEST_F(CopyWindows, AMergeThatCannotReadTheOtherSourceIsToldAndTheCopyGoesOn) {
  static int argc = 1;
  static char name[] = "documentstore_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
  QWidget mainWindow;
  mainWindow.setWindowTitle("Shop designer");
  NylGlobal::p_MainWin = &mainWindow;
  NylMessageBox::setQuiet(true);
  std::filesystem::remove(dir.path() / "OTHER.WZN");
  const std::string source = file("SHOP.WZN");
  ::testing::internal::CaptureStderr();
  const int result = manager.copyPWindowsFromOtherODF_E(dir.path().string(), "OTHER", "", nullptr);
  const std::string told = ::testing::internal::GetCapturedStderr();
  NylMessageBox::setQuiet(false);
  NylGlobal::p_MainWin = nullptr;
  EXPECT_EQ(result, 0);
  EXPECT_EQ(told, "Shop designer: " + NylMessageBox::messageText(kMergeNoSource) + "\n");
  EXPECT_EQ(manager.getGUIDOObject()->getPWindowCount(env()), 2);
  EXPECT_EQ(file("SHOP.WZN"), source);
}

TEST_F(CopyWindows, MessagesOfTheCopiedPartsFollowUnderNewNumbers) {
  // The other design: the button's tip and text are message labels, one of
  // which this design has already; the image names a file; the action
  // subroutine shows message 7, which has a message box.
  {
    ODFManager other(dir.path().string().c_str(), "OTHER.ODF", 1);
    GUIDOManager* parts = other.getGUIDOMgrObject();
    PWindow* win = parts->getNextMainWindow_E(0);
    PWindow* pb = win->getNextShallowPWindow(env(), false, 1);
    pb->_set_s_TooltipText(env(), "^HELLO");
    dynamic_cast<PTextWindow*>(pb)->_set_s_Text(env(), "^KEPT");
    PWindow* image = parts->makePWindow_E("KAPESImage");
    parts->makeIWindow_E(image, win, nullptr, false, true, true, -1, false);
    image->setFileName(env(), "logo.bmp");
    parts->makeNewMessageRef_E(5, "^HELLO");
    parts->makeNewMessageRef_E(6, "^KEPT");
    parts->makeNewMessageBox_E(7, 0, 2, 12, 1, 1, "MSG0007");
    other.saveObject_E();
  }
  plat::replaceFile(dir.path() / "OTHER.txm",
                    "MSG\nMSG0005I: GREETING::: Hello there\nMSG0006I: ::: Kept\nMSG0007E: MSG0007::: Sure?\n");
  plat::replaceFile(dir.path() / "OTHER.WZN",
                    rpg("PB1", "BEGACT", "PRESS", "WIN1") + rpg("*MSG0007", "DSPLY") + rpg("", "ENDACT"));
  GUIDOManager* own = manager.getGUIDOMgrObject();
  own->makeNewMessageRef_E(1, "^KEPT");
  plat::replaceFile(dir.path() / "SHOP.txm", "MSG\nMSG0001I: ::: Mine\n");

  ASSERT_EQ(manager.copyPWindowsFromOtherODF_E(dir.path().string(), "OTHER", "", nullptr), 0);
  // ^HELLO is new here: message 2 with its text and alias; ^KEPT is not copied.
  MRef_MessageRef* hello = own->getMessageRefWithMessageID_E(2);
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->label, "^HELLO");
  EXPECT_EQ(own->getMRef()->getMessageRefCount(env()), 2);
  TxmFile texts((dir.path() / "SHOP").string(), ".txm");
  EXPECT_EQ(texts.extract("MSG0002"), "Hello there\n");
  EXPECT_EQ(texts.extractAlias("MSG0002"), "GREETING");
  // Message 7 of the subroutine became 3, with its box and text.
  MBox_MessageBox* box = own->getMessageBoxWithMessageID_E(3);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->messageType, 2u);
  EXPECT_EQ(box->responseButton, 12);
  EXPECT_EQ(box->alias, "MSG0003");
  EXPECT_EQ(texts.extract("MSG0003"), "Sure?");  // the last line of the other file
  EXPECT_NE(file("SHOP.WZN").find("*MSG0003"), std::string::npos) << file("SHOP.WZN");

  const std::string log = file("SHOP.MRG");
  for (const char* line : {"    ^KEPT\n", "    7                                 3\n", "logo.bmp\n",
                           "Notebook texts copied"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  // The sections in their order: labels, files, the merge, boxes, notebooks.
  EXPECT_LT(log.find("^KEPT"), log.find("logo.bmp"));
  EXPECT_LT(log.find("logo.bmp"), log.find("\nAction subroutines\n"));
  EXPECT_LT(log.find("\nAction subroutines\n"), log.find("Message boxes renumbered"));
  EXPECT_LT(log.find("Message boxes renumbered"), log.find("Notebook texts copied"));
}

TEST_F(CopyWindows, AnEntryFieldsValidationMessageFollowsAsAMessageLabel) {
  {
    ODFManager other(dir.path().string().c_str(), "OTHER.ODF", 1);
    GUIDOManager* parts = other.getGUIDOMgrObject();
    PWindow* win = parts->getNextMainWindow_E(0);
    PWindow* entry = parts->makePWindow_E("KAPESEntryField");
    parts->makeIWindow_E(entry, win, nullptr, false, true, true, -1, false);
    dynamic_cast<PFormatEntryWindow*>(entry)->_set_s_ValidationMessage(env(), "^CHECK");
    parts->makeNewMessageRef_E(5, "^CHECK");
    other.saveObject_E();
  }
  plat::replaceFile(dir.path() / "OTHER.txm", "MSG\nMSG0005I: ::: Check it\n");
  ASSERT_EQ(manager.copyPWindowsFromOtherODF_E(dir.path().string(), "OTHER", "", nullptr), 0);
  MRef* refs = manager.getGUIDOMgrObject()->getMRef();
  ASSERT_NE(refs, nullptr);
  EXPECT_EQ(refs->getIDofMessageLabel(env(), "^CHECK"), 1);
  EXPECT_EQ(TxmFile((dir.path() / "SHOP").string(), ".txm").extract("MSG0001"), "Check it");
}
