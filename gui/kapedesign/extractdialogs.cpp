// The extract dialogs and their disable flags: while one of the two host
// dialogs (the display-file import and the database-reference dialog of
// module code + "DBRF") extracts, the other one and the designer's windows
// are disabled; while the designer runs a long operation both dialogs are.
// A dialog is enabled again only when none of its three flags is set.
#include <cstdint>

#include "gui/kapedesign/base/modules.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/serverdefinitions.h"
#include "gui/kapedesign/import/importdialog.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"

namespace {

using SetFlag = void (*)(IFrameWindow*, int);
using GetFlag = int (*)(IFrameWindow*);

// The import dialog as the frame window it is.
IFrameWindow& frameOf(ImportDialog& dialog) { return dialog; }

// The main window that hears the import dialog's host operations.
MainWindow* extractListener = nullptr;

// The settings notebook's events of the single-notebook mode go on to the
// main window: 1230 (no notebook current) sent, 1231 (a notebook closed)
// posted.
constexpr unsigned long kNotebookCurrent = 1230;
constexpr unsigned long kNotebookClosed = 1231;

void hearMainWindowEvent(QWidget*, unsigned long event, unsigned long p1, unsigned long p2) {
  if (!extractListener) return;
  if (event == kNotebookCurrent) extractListener->sendEvent(event, p1, p2);
  if (event == kNotebookClosed) extractListener->postEvent(event, p1, p2);
  if (event == ImportDialog::kHostOperationStarted) extractListener->disableForExtract(1);
  if (event == ImportDialog::kHostOperationEnded) extractListener->enableForExtract(1);
  if (event == MainWindowEvent::kDBRefExtractStarts) extractListener->disableForExtract(0);
  if (event == MainWindowEvent::kDBRefExtractEnded) extractListener->enableForExtract(0);
}

}  // namespace

void MainWindow::listenToExtracts(bool on) {
  extractListener = on ? this : (extractListener == this ? nullptr : extractListener);
  MainWindowEvent::setReceiver(extractListener ? hearMainWindowEvent : nullptr);
}

// The database-reference dialog's flags live in its module: each entry is
// bound for the one call. False (nothing called) without the module or the
// entry.
bool MainWindow::setDBRefFlag(const char* entry, int value) {
  if (!dbRefModule || !dbRefDialog) return false;
  try {
    ModuleEntry<SetFlag> bound(*dbRefModule, entry);
    bound.entry(dbRefDialog.get(), value);
    return true;
  } catch (const IException&) {
    return false;
  }
}

int MainWindow::dbRefFlag(const char* entry, int missing) {
  if (!dbRefModule || !dbRefDialog) return missing;
  try {
    ModuleEntry<GetFlag> bound(*dbRefModule, entry);
    return bound.entry(dbRefDialog.get());
  } catch (const IException&) {
    return missing;
  }
}

bool MainWindow::dbRefDialogVisible() const { return dbRefDialog && dbRefDialog->isVisible(); }
bool MainWindow::importDialogVisible() const { return importDialog && importDialog->isVisible(); }

void MainWindow::disableForExtract(std::uint16_t kind) {
  if (kind != 0 && dbRefDialogVisible()) {
    setDBRefFlag("disableFromOtherExtract", 1);
    dbRefDialog->disable();
  } else if (kind == 0 && importDialogVisible()) {
    importDialog->disabledFromOtherExtract = true;
    frameOf(*importDialog).disable();
  }
  disableChildren();
}

void MainWindow::enableForExtract(std::uint16_t kind) {
  if (kind != 0 && dbRefDialogVisible()) {
    // Without the module the dialog comes back as if no flag were set.
    if (!dbRefFlag("IsDisabledFromBuilder", 0)) {
      dbRefDialog->enable();
      dbRefDialog->setFocus();
    }
    setDBRefFlag("disableFromOtherExtract", 0);
  } else if (kind == 0 && importDialogVisible()) {
    if (!importDialog->disabledFromBuilder) {
      frameOf(*importDialog).enable();
      frameOf(*importDialog).setFocus();
    }
    importDialog->disabledFromOtherExtract = false;
  }
  enableChildren();
}

// The designer's long operations nest (an extraction disables the designer's
// windows, and so the dialogs, while a build may hold them already): the
// dialogs are given back when the outermost operation ends.
void MainWindow::disableExtractDialogs() {
  ++extractDialogHolds;
  if (importDialogVisible()) {
    importDialog->disabledFromBuilder = true;
    frameOf(*importDialog).disable();
  }
  if (dbRefDialogVisible()) {
    setDBRefFlag("disableFromBuilder", 1);
    dbRefDialog->disable();
  }
}

void MainWindow::enableExtractDialogs() {
  if (extractDialogHolds > 0 && --extractDialogHolds > 0) return;
  if (importDialogVisible()) {
    importDialog->disabledFromBuilder = false;
    if (!importDialog->disabledFromOwnExtract && !importDialog->disabledFromOtherExtract) {
      frameOf(*importDialog).enable();
      frameOf(*importDialog).setFocus();
    }
  }
  // Without the module the dialog stays disabled.
  if (dbRefDialogVisible() && setDBRefFlag("disableFromBuilder", 0) &&
      !dbRefFlag("IsDisabledFromOtherExtract", 1) && !dbRefFlag("IsDisabledFromOwnExtract", 1)) {
    dbRefDialog->enable();
    dbRefDialog->setFocus();
  }
}

void MainWindow::closeExtractDialogs() {
  for (IFrameWindow* dialog : {dbRefDialog.get(), static_cast<IFrameWindow*>(importDialog.get())}) {
    if (!dialog || !dialog->handle().isValid()) continue;
    dialog->hide();
    dialog->close();
  }
  dbRefDialog.reset();
  importDialog.reset();
}

void MainWindow::openDBRefDialog() {
  if (dbRefDialogVisible()) {
    dbRefDialog->show();
    dbRefDialog->setFocus();
    return;
  }
  dbRefDialog.reset();
  try {
    if (!dbRefModule) dbRefModule = std::make_unique<IDynamicLinkLibrary>((getModuleCode() + "DBRF").c_str());
    ModuleEntry<IFrameWindow* (*)(IWindow*, const char*)> made(*dbRefModule, "newDBRefField");
    dbRefDialog.reset(made.entry(this, kapedesign::serverDefinitionsFile(projectBase().str()).c_str()));
  } catch (const IException& e) {
    messageBox->showWithString(e.text(), NylMessageBox::kErrorWithHelp, 1);
  }
}
