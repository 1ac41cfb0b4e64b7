// The two extract dialogs of a main window in the test's process: the
// display-file import dialog and the database-reference dialog of the
// module stand-in, disabled while the other extracts or the designer runs
// a long operation, and enabled only when nothing holds them.
#include <gtest/gtest.h>

#include <memory>

#include "gui/kapedesign/import/importdialog.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/tests/testwindow.h"
#include "gui/partcanvas/resources.h"
#include "platform/testsupport/testsupport.h"
#include "platform/win/library.h"

namespace {

class ExtractDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    window.reset(kapedesigntest::startMainWindow());
    ASSERT_NE(window, nullptr);
    window->sendCommand(kapeid::mainMenu::kImportDisplayFile);
    window->sendCommand(kapeid::mainMenu::kDatabaseReferences);
    ASSERT_NE(window->displayImportDialog(), nullptr);
    ASSERT_NE(window->dbReferenceDialog(), nullptr);
  }
  IFrameWindow& import() { return *window->displayImportDialog(); }
  ImportDialog& importDialog() { return *window->displayImportDialog(); }
  IFrameWindow& dbRef() { return *window->dbReferenceDialog(); }

  testsupport::ScopedEnv libraries{"OSTRIN_LIBRARY_PATH", DBREFERENCE_DIR};
  std::unique_ptr<MainWindow> window;
};

TEST_F(ExtractDialogs, TheImportsExtractionDisablesTheOtherDialogUntilTheDesignersOperationEndsToo) {
  window->disableExtractDialogs();
  EXPECT_FALSE(import().isEnabled());
  EXPECT_FALSE(dbRef().isEnabled());
  // The import extracts meanwhile (as its host operations tell the main
  // window) and finishes: the other dialog is still held by the designer.
  importDialog().hostOperationStarted();
  EXPECT_TRUE(importDialog().disabledFromOwnExtract);
  importDialog().hostOperationEnded();
  EXPECT_FALSE(dbRef().isEnabled());
  window->enableExtractDialogs();
  EXPECT_TRUE(dbRef().isEnabled());
  EXPECT_TRUE(import().isEnabled());

  // A second command brings the open dialog forward instead of a new one.
  IFrameWindow* open = &dbRef();
  window->sendCommand(kapeid::mainMenu::kDatabaseReferences);
  EXPECT_EQ(&dbRef(), open);
}

// A long operation of the designer (its modal bracket) holds both dialogs;
// an extraction inside it gives neither back before the bracket ends.
TEST_F(ExtractDialogs, TheDesignersModalBracketHoldsBothDialogs) {
  {
    MainWindow::ModalBracket bracket(*window);
    EXPECT_FALSE(import().isEnabled());
    EXPECT_FALSE(dbRef().isEnabled());
    EXPECT_TRUE(importDialog().disabledFromBuilder);
    importDialog().hostOperationStarted();
    importDialog().hostOperationEnded();
    EXPECT_FALSE(import().isEnabled());
    EXPECT_FALSE(dbRef().isEnabled());
  }
  EXPECT_TRUE(import().isEnabled());
  EXPECT_TRUE(dbRef().isEnabled());
  EXPECT_FALSE(importDialog().disabledFromBuilder);
}

TEST_F(ExtractDialogs, EachFlagHoldsTheImportDialogOnItsOwn) {
  // The database-reference dialog extracts while the designer's operation
  // holds the import dialog: its end leaves the import dialog disabled.
  window->disableExtractDialogs();
  window->disableForExtract(0);
  EXPECT_TRUE(importDialog().disabledFromOtherExtract);
  window->enableForExtract(0);
  EXPECT_FALSE(importDialog().disabledFromOtherExtract);
  EXPECT_FALSE(import().isEnabled());
  window->enableExtractDialogs();
  EXPECT_TRUE(import().isEnabled());

  // The other way round: the designer's operation ends while the database
  // reference dialog still extracts.
  window->disableForExtract(0);
  window->disableExtractDialogs();
  window->enableExtractDialogs();
  EXPECT_FALSE(import().isEnabled());
  window->enableForExtract(0);
  EXPECT_TRUE(import().isEnabled());
}

// The database-reference dialog's own extraction, as its module tells the
// designer, holds the import dialog until it ends.
TEST_F(ExtractDialogs, TheDatabaseReferenceModulesExtractionHoldsTheImportDialog) {
  const plat::ModuleHandle module = plat::loadLibrary(moduleLibraryName("DBRF"));
  using SetFlag = void (*)(IFrameWindow*, int);
  auto ownExtract = reinterpret_cast<SetFlag>(plat::procAddress(module, "disableFromOwnExtract"));
  ASSERT_NE(ownExtract, nullptr);
  ownExtract(&dbRef(), 1);
  EXPECT_TRUE(importDialog().disabledFromOtherExtract);
  EXPECT_FALSE(import().isEnabled());
  ownExtract(&dbRef(), 0);
  EXPECT_FALSE(importDialog().disabledFromOtherExtract);
  EXPECT_TRUE(import().isEnabled());
  plat::freeLibrary(module);
}

TEST(ExtractDialogsClosed, WithNeitherDialogTheOperationsTouchOnlyTheDesignersWindows) {
  std::unique_ptr<MainWindow> window(kapedesigntest::startMainWindow());
  ASSERT_NE(window, nullptr);
  window->disableExtractDialogs();
  window->disableForExtract(1);
  window->enableForExtract(1);
  window->enableExtractDialogs();
  EXPECT_EQ(window->displayImportDialog(), nullptr);
  EXPECT_EQ(window->dbReferenceDialog(), nullptr);
}

}  // namespace

// The import dialog keeps its place for the next one, except when closed
// minimized; the open command restores a minimized dialog.
TEST_F(ExtractDialogs, TheImportDialogKeepsItsPlaceUnlessClosedMinimized) {
  const auto stored = [] { return VProfile().getString(ImportDialog::kPlaceKey, ""); };
  import().moveSizeTo(IRectangle(30, 40, 730, 560));
  import().close();
  IApplication::current().dispatchEventsFor(50);
  EXPECT_EQ(stored(), "30 40 700 520");
  window->sendCommand(kapeid::mainMenu::kImportDisplayFile);
  IFrameWindow* open = &import();
  import().minimize();
  window->sendCommand(kapeid::mainMenu::kImportDisplayFile);
  EXPECT_EQ(&import(), open);
  EXPECT_FALSE(import().isMinimized());
  import().moveSizeTo(IRectangle(10, 10, 610, 510));
  import().minimize();
  import().close();
  IApplication::current().dispatchEventsFor(50);
  EXPECT_EQ(stored(), "30 40 700 520");
}
