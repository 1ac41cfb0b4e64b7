// The document manager: a design document created, saved in the chosen
// form, restored, saved as a copy, and a save that fails leaving the old
// design file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include "gui/partmodel/designfile.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/tests/documentfixtures.h"
#include "gui/partmodel/tests/mgrfailure.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;

using storetest::thrown;

namespace {


class Manager : public ::testing::Test {
protected:
  void TearDown() override {
    ormel::ormelExceptionFree(ormel::ormelGetGlobalEnvironment());
    setObjectType(0);
  }
  std::string dirText() const { return dir.path().string(); }
  std::string file(const char* name) const { return (dir.path() / name).string(); }
  testsupport::TempDir dir;
};

PWindow* addWindow(ODFManager& m, const char* name) {
  ormel::Environment* ev = m.environment();
  PWindow* window = storetest::newPart("KAPESFrameWindow");
  window->_set_s_Name(ev, name);
  m.getGUIDOObject()->addPWindow(ev, window, -1);
  return window;
}

}  // namespace

TEST_F(Manager, NewDocumentIsNamedFromTheCounterAndSavedInTheChosenForm) {
  EXPECT_EQ(getODFMgrObject(0), nullptr);
  {
    ODFManager m(1);
    EXPECT_EQ(getODFMgrObject(7), &m);
    m.createObject_E(dirText().c_str(), nullptr, 1);
    EXPECT_EQ(m.documentFile()->fileName(), "P0000001.ODF");
    EXPECT_TRUE(fs::exists(dir.path() / "ormelplast.id"));
    EXPECT_EQ(m.getPersistenceType(), IOGManager::Binary);
    EXPECT_EQ(plat::readFileBytes(file("P0000001.ODF")).substr(0, 34), "B" + std::string(27, ' ') + "13 ODF");
    EXPECT_EQ(m.getFileVersion_E(), 1u);

    addWindow(m, "ORDERS");
    EXPECT_TRUE(m.isObjectModified_E());
    EXPECT_EQ(m.getGUIDOMgrObject()->getGUIDOObject(), m.getGUIDOObject());
    EXPECT_EQ(thrown([&] { m.makeGUIDOManager_E(nullptr); }), kMgrSecondGUIDOManager);
    m.setPersistenceType(IOGManager::Text);
    m.saveObject_E();
    EXPECT_FALSE(m.isObjectModified_E());
    EXPECT_EQ(plat::readFileBytes(file("P0000001.ODF")).rfind("[MinorVersion]=00050000\r\n[FileVersion]=2\r\n", 0), 0u);

    // The setting of the form with the ID counter file of another folder
    // and of the IOG object stays with this manager.
    EXPECT_EQ(thrown([&] { m.setIOGObject(m.getGUIDOObject()); }), kMgrWrongRootClass);
    EXPECT_NE(m.getODFObject(), nullptr);
  }
  EXPECT_EQ(getODFMgrObject(1), nullptr);

  // Restoring a text file saves it as text again; a second manager can
  // restore it into slot 0.
  ODFManager back(file("P0000001.ODF").c_str(), 0);
  EXPECT_EQ(back.getPersistenceType(), IOGManager::Text);
  EXPECT_EQ(back.getGUIDOObject()->getPWindowCount(back.environment()), 1);
  EXPECT_TRUE(back.getGUIDOObject()->locateName(back.environment(), "ORDERS"));
  EXPECT_EQ(back.getGUIDOMgrObject()->getNumberOfMainWindows_E(), 1);
  back.saveObject_E();
  EXPECT_EQ(plat::readFileBytes(file("P0000001.ODF"))[0], '[');
  back.setPersistenceType(IOGManager::Binary);
  back.saveObject_E();
  EXPECT_EQ(plat::readFileBytes(file("P0000001.ODF"))[0], 'B');
}

TEST_F(Manager, CopyKeepsTheDocumentDirtyAndInItsFolder) {
  ODFManager m(0);
  m.createObject_E(file("ORDER.ODF").c_str(), 1);
  addWindow(m, "MAIN");
  fs::create_directory(dir.path() / "backup");
  m.saveObjectAndKeepItDirty_E(file("backup").c_str());
  EXPECT_TRUE(m.isObjectModified_E());
  EXPECT_EQ(m.documentFile()->directory(), dirText() + "/");
  EXPECT_TRUE(fs::exists(dir.path() / "backup" / "ORDER.ODF"));
  EXPECT_EQ(thrown([&] { m.saveObjectAndKeepItDirty_E(nullptr); }), kMgrCopyWithoutDirectory);

  m.renameODFObject_E("order2");
  m.saveObject_E();
  EXPECT_TRUE(fs::exists(dir.path() / "ORDER2"));
  EXPECT_TRUE(fs::exists(dir.path() / "ORDER.ODF"));  // the old file stays
}

TEST_F(Manager, RestoreRefusesMissingAndOldDocuments) {
  EXPECT_EQ(thrown([&] { ODFManager missing(file("NONE.ODF").c_str(), 1); }), kMgrRestoreFailed);
  EXPECT_EQ(getODFMgrObject(1), nullptr);  // a manager that could not restore is not left in its slot
  ormel::ormelExceptionFree(ormel::ormelGetGlobalEnvironment());
  ODFManager m(0);
  EXPECT_EQ(thrown([&] { m.getGUIDOMgrObject(); }), kMgrNoGUIDOManager);
  EXPECT_EQ(thrown([&] { m.restoreObject_E(file("NONE.ODF").c_str()); }), kMgrRestoreFailed);
  ormel::ormelExceptionFree(m.environment());
  plat::replaceFile(file("OLD.ODF"),
                    "[MinorVersion]=00040000\r\n[FileVersion]=1\r\n  BEGIN_OBJECT=GUIDO\r\n"
                    "    MinorVersion=00060000\r\n    [PWindowID]=9\r\n    [Count]=0\r\n"
                    "      BEGIN_OBJECT=NULL\r\n      END_OBJECT=NULL\r\n      BEGIN_OBJECT=NULL\r\n"
                    "      END_OBJECT=NULL\r\n  END_OBJECT=GUIDO\r\n");
  EXPECT_EQ(thrown([&] { m.restoreObject_E(file("OLD.ODF").c_str()); }), kMgrDocumentTooOld);
}

// A restore of a folder without a file name takes the new name from the
// counter of the current directory; the folder's own counter is untouched.
TEST_F(Manager, ARestoreWithoutAFileNameCountsInTheCurrentDirectory) {
  fs::create_directory(dir.path() / "sub");
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  ODFManager m(0);
  const unsigned long failed = thrown([&] { m.restoreObject_E(file("sub").c_str(), nullptr); });
  fs::current_path(before);
  EXPECT_EQ(failed, kMgrRestoreFailed) << "no such document";
  ormel::ormelExceptionFree(m.environment());
  EXPECT_EQ(m.documentFile()->fileName(), "P0000001.ODF");
  EXPECT_TRUE(fs::exists(dir.path() / "ormelplast.id"));
  EXPECT_FALSE(fs::exists(dir.path() / "sub" / "ormelplast.id"));
}

// A restore tells the designer's information area that it reads the parts
// (text 3007 of the part model's resource library), and a document of an
// older release that it refuses (3006), also when the file cannot be read.
TEST_F(Manager, RestoreShowsItsTextsInTheInformationArea) {
  const IResourceLibrary library("kapectrr");
  const std::string reading = library.loadString(kInfoReadingParts).str();
  const std::string older = library.loadString(kInfoOlderRelease).str();
  {
    ODFManager made(0);
    made.createObject_E(file("GOOD.ODF").c_str(), 1);
  }
  plat::replaceFile(file("OLD.ODF"),
                    "[MinorVersion]=00040000\r\n[FileVersion]=1\r\n  BEGIN_OBJECT=GUIDO\r\n"
                    "    MinorVersion=00060000\r\n    [PWindowID]=9\r\n    [Count]=0\r\n"
                    "      BEGIN_OBJECT=NULL\r\n      END_OBJECT=NULL\r\n      BEGIN_OBJECT=NULL\r\n"
                    "      END_OBJECT=NULL\r\n  END_OBJECT=GUIDO\r\n");
  struct Case {
    const char* file;
    int error;
    std::vector<std::string> shown;
  };
  for (const Case& c : {Case{"GOOD.ODF", 0, {reading}}, Case{"OLD.ODF", kMgrDocumentTooOld, {reading, older}},
                        Case{"NONE.ODF", kMgrRestoreFailed, {reading}}}) {
    SCOPED_TRACE(c.file);
    storetest::InfoTextRecorder info;
    ODFManager m(0);
    EXPECT_EQ(thrown([&] { m.restoreObject_E(file(c.file).c_str()); }), c.error);
    ormel::ormelExceptionFree(m.environment());
    EXPECT_EQ(info.shown, c.shown);
  }
}

TEST_F(Manager, AFailedSaveLeavesTheOldFileByteForByte) {
  ODFManager m(0);
  m.createObject_E(dirText().c_str(), "SHOP.ODF", 1);
  PWindow* window = addWindow(m, "SHOP");
  m.saveObject_E();
  const std::string before = plat::readFileBytes(file("SHOP.ODF"));

  // A text too long for the binary form fails the writing of the document.
  window->_set_s_TooltipText(m.environment(), std::string(100000, 'x').c_str());
  EXPECT_EQ(thrown([&] { m.saveObject_E(); }), kMgrStoreFailed);
  EXPECT_EQ(plat::readFileBytes(file("SHOP.ODF")), before);
  ormel::ormelExceptionFree(m.environment());
  window->_set_s_TooltipText(m.environment(), "short");

  // A file that may not be written, and a folder (where the user is held to it).
  ::chmod(file("SHOP.ODF").c_str(), 0444);
  EXPECT_EQ(thrown([&] { m.saveObject_E(); }), kMgrStoreFailed);
  ::chmod(file("SHOP.ODF").c_str(), 0644);
  EXPECT_EQ(plat::readFileBytes(file("SHOP.ODF")), before);
  ormel::ormelExceptionFree(m.environment());
  if (::geteuid() != 0) {
    ::chmod(dirText().c_str(), 0500);
    EXPECT_EQ(thrown([&] { m.saveObject_E(); }), kMgrStoreFailed);
    ::chmod(dirText().c_str(), 0700);
    EXPECT_EQ(plat::readFileBytes(file("SHOP.ODF")), before);
  }
}

TEST_F(Manager, AttributeTextsFollowTheOpenProjectDocument) {
  {
    ODFManager first(0);
    first.createObject_E(dirText().c_str(), "ONE.ODF", 1);
    EXPECT_EQ(getGUIDO(), first.getGUIDOObject());
    ODFManager other(1);  // a second document does not take the project's place
    other.createObject_E(dirText().c_str(), "TWO.ODF", 0);
    EXPECT_EQ(getGUIDO(), first.getGUIDOObject());
  }
  EXPECT_EQ(getGUIDO(), nullptr);  // closed
  ODFManager reopened(file("ONE.ODF").c_str(), 0);
  EXPECT_EQ(getGUIDO(), reopened.getGUIDOObject());
}

TEST_F(Manager, AFailureLeftPendingIsReportedWithItsCodesAndOnlyOnce) {
  setNylException(nullptr, kClassCodePWindow, 4);
  try {
    ODFManager first(1);
    ADD_FAILURE() << "the manager was made over a pending failure";
  } catch (const MgrException& e) {
    EXPECT_EQ(e.errorNumber(), kMgrNoDocumentClass);
    EXPECT_EQ(e.majorError(), kClassCodePWindow);
    EXPECT_EQ(e.minorError(), 4u);
  }
  EXPECT_EQ(pendingNylException(ormel::ormelGetGlobalEnvironment()), nullptr);
  EXPECT_EQ(thrown([] { ODFManager second(1); }), 0) << "the traced failure is not raised again";
}
