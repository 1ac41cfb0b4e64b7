// The project life cycle: open, new, reopen after a failed open, switch,
// save, save as and the close of the designer, with the lock file that
// keeps a second designer off an open project.
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/base/beans.h"
#include "gui/kapedesign/base/modules.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/resolutiongrid.h"
#include "gui/kapedesign/base/serverdefinitions.h"
#include "gui/kapedesign/base/sidefiles.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/dialogs/speedbar.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/palette.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/kapedesign/projectdialogs.h"
#include "gui/kapedesign/texts/projecttexts.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/pluginhost.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/nbfilemgr.h"
#include "gui/partmodel/parts/pwindow.h"
#include "gui/partmodel/parts/room.h"
#include "platform/win/filedata.h"
#include "platform/win/paths.h"
#include "platform/win/registry.h"

namespace {

// The project-name block holds names shorter than this.
constexpr unsigned kLongestProjectName = 259;
// The registry key of the Java development kit whose machine beans need.
constexpr const char* kJavaKitKey = "SOFTWARE\\JavaSoft\\Java Development Kit\\1.2";
// The folder of a project's built application, where the designer works.
constexpr const char* kRunTimeFolder = "RT_WIN32";
// The designer flag of the window a project starts with.
constexpr unsigned long kMainWindowStyle = 0x8;

// The journal of a save that is putting the project's files in place.
IString saveJournal(const IString& base) { return base + ".$SV"; }

}  // namespace

IString MainWindow::mgrText(const MgrException& e) { return e.text(); }

IString MainWindow::projectBase() const {
  if (!buildFlow) return "";
  return buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectDirectory) + "/" + buildFlow->wkfGetNylFileStub();
}

int MainWindow::isTemporaryProject() const { return !buildFlow || buildFlow->wkfIsItVCRTempProject() ? 1 : 0; }

std::string MainWindow::sourceStamp() {
  if (!buildFlow) return {};
  std::error_code error;
  // The source as the editor names it: in whatever letter case it has.
  const std::filesystem::path source = plat::fileAsNamed((projectBase() + ".WZN").str());
  const auto written = std::filesystem::last_write_time(source, error);
  if (error) return {};
  return std::to_string(written.time_since_epoch().count()) + " " +
         std::to_string(std::filesystem::file_size(source, error));
}

int MainWindow::isProjectModified() {
  // An untitled non-GUI project is all program source, which starts as the
  // template the editor fills in: it has changed once the source was saved
  // into it or edited since.
  const bool untitledSource = isTemporaryProject() && nonGuiMode;
  if (untitledSource && sourceStamp() != untitledSourceStamp) return 1;
  if (projectTextFiles && projectTextFiles->isModified()) return 1;
  if (srcEditor && (untitledSource ? srcEditor->nylChanges() != untitledSourceChanges : srcEditor->nylModified()))
    return 1;
  try {
    return documentManager && documentManager->getODFObject() && documentManager->isObjectModified_E() ? 1 : 0;
  } catch (const MgrException&) {
    return 0;
  }
}

int MainWindow::showProjectBoxError(const IString& text) {
  messageBox->showWithString(text.str(), NylMessageBox::kErrorWithHelp, 1);
  return 0;
}

std::unique_ptr<plat::LockFile> MainWindow::createLockFile(const IString& base) {
  return plat::LockFile::takeExclusive((base + ".$LK").str());
}

int MainWindow::validateNewProject(std::unique_ptr<WkfIntegrate>& project, const IString& name, IString& directory,
                                   IString& stub) {
  // A name the project-name block cannot hold whole is refused.
  if (name.length() > kLongestProjectName) {
    messageBox->show(msgid::kNameTooLong, NylMessageBox::kErrorWithHelp, 1, name.str());
    return 0;
  }
  try {
    project = std::make_unique<WkfIntegrate>(this, name);
  } catch (const IException& e) {
    return showProjectBoxError(IString(e.text(0)) + " (" + IString(e.errorId()) + ")");
  }
  directory = project->wkfGetProjectInfo(WkfIntegrate::kProjectDirectory);
  int valid = 0;
  try {
    valid = project->wkfValidateDirectory(directory);
  } catch (const IException&) {
  }
  if (!valid) {
    messageBox->show(msgid::kBadDirectory, NylMessageBox::kErrorWithHelp, 1, directory.str());
    project.reset();
    return 0;
  }
  try {
    stub = project->wkfGetNylFileStub();
  } catch (const IException& e) {
    project.reset();
    return showProjectBoxError(IString(e.text(0)) + " (" + IString(e.errorId()) + ")");
  }
  return 1;
}

int MainWindow::openProject(const IString& name, int recovering) {
  DWaitPointerManager wait;
  std::unique_ptr<WkfIntegrate> project;
  IString directory, stub;
  if (!validateNewProject(project, name, directory, stub)) return 0;
  if (WkfUtilities::wkfuDoesSpecificFileExist(directory, stub + "_ser.jar") && !NylGlobal::b_JVMInPath) {
    std::string text = NylMessageBox::messageText(msgid::kNeedsJava, (directory + "/" + stub).str());
    // Where a Java development kit is registered, the folder that PATH needs.
    try {
      if (const auto key = plat::RegKey::open(plat::RegRoot::LocalMachine, kJavaKitKey))
        if (const auto home = key->queryString("JavaHome"))
          text += "\nPut " + home->substr(0, home->find('\0')) + "/jre/bin/classic in PATH.";
    } catch (const std::exception&) {
    }
    messageBox->showWithString(text, NylMessageBox::kErrorWithHelp, 1);
    return 0;
  }
  const IString base = directory + "/" + stub;
  const IString documentName = base + ".odf";
  // The lock is asked for before anything of the open project is closed,
  // so a refused open leaves that project, its windows and its beans as
  // they were. The project this designer holds is opened again under the
  // lock it has.
  const bool sameProject = !name.empty() && base == projectBase() && lockFile;
  std::unique_ptr<plat::LockFile> newLock;
  if (!name.empty() && !sameProject) {
    newLock = createLockFile(base);
    if (!newLock) {
      messageBox->showWithString(kProjectLocked, NylMessageBox::kErrorWithHelp, 1);
      return 0;
    }
  }
  closeDesignWindows();
  kapedesign::followBeanProject(kapedesign::BeanStep::CloseProject);

  // What a save killed while it put the files in place left is finished
  // before the files are read, once the project is this designer's.
  if (newLock) finishInterruptedSave(base);

  partsList->clear();
  if (srcEditor) srcEditor->nylChangeContext(base);
  documentManager->deleteODFObject();
  // The stored beans are read before the windows build the bean parts.
  kapedesign::followBeanProject(name.empty() ? kapedesign::BeanStep::SetProject : kapedesign::BeanStep::OpenProject,
                                directory.str(), stub.str());
  // A storage that cannot be read leaves the OCX parts without controls.
  kapedesign::followOcxProject(kapedesign::OcxStep::SetProject, directory.str(), stub.str());

  if (name.empty()) {
    try {
      documentManager->createObject_E(documentName.c_str(), 1);
    } catch (const MgrException& e) {
      messageBox->show(msgid::kNewDocumentFailed, NylMessageBox::kErrorWithHelp, 1, mgrText(e).str());
      // The open failed whether or not the earlier project comes back.
      reopenCurrentProject();
      return 0;
    }
    lockFile.reset();
    if (!nonGuiMode) postEvent(winmsg::kAddFrameWindow, 0, 1);
  } else {
    nonGuiMode = project->wkfIsProjectNonGUI();
    if (!restoreDesignDocument(documentName)) {
      reopenCurrentProject();
      return 0;
    }
    if (newLock) lockFile = std::move(newLock);
  }

  buildFlow = std::move(project);
  // A project without server definitions gets them from the template.
  if (const auto failure = kapedesign::writeServerDefinitions(
          base.str(), kapedesign::serverDefinitionsTemplate(NylGlobal::getenv(getProductDirVariableName().c_str())),
          kapedesign::defaultServerOf(*getVProfileObject())))
    messageBox->showWithString(*failure, NylMessageBox::kErrorWithHelp, 1);
  ITitle(this).setObjectText(buildFlow->wkfGetProjectTitle());
  updateProjectMenuItem();
  const bool text = documentManager->getPersistenceType() == IOGManager::Text;
  menuBar->checkItem(cmd::kPersistenceText, text);
  menuBar->checkItem(cmd::kPersistenceBinary, !text);
  setProjectNameBlock(name);
  if (projectTextFiles) projectTextFiles->setProject(base, 0);
  notebookFiles.reset();
  notebookFiles = std::make_unique<Nyl_NBFileMgr>(base.str());
  if (recovering && name == WkfIntegrate::kUntitled) {
    try {
      documentcalls::makeObjectDirty(documentManager->getGUIDOObject(), documentManager->environment());
    } catch (const MgrException&) {
    }
  } else {
    addRecentProject(name);
  }
  // A non-GUI project hides the palette (keeping the user's view), any
  // other shows the stored one; the start applies them itself once the
  // layout is restored.
  if (started) {
    if (nonGuiMode)
      postEvent(IMessageId::command, cmd::kHidePalette);
    else
      checkPaletteViewMenuItem();
  }
  changeToRunTimeDirectory(name, directory);
  if (nonGuiMode)
    if (SrcEditor* editor = sourceEditorLink()) editor->openSourceFile();
  untitledSourceStamp = sourceStamp();
  untitledSourceChanges = srcEditor ? srcEditor->nylChanges() : 0;
  return 1;
}

void MainWindow::changeToRunTimeDirectory(const IString& name, const IString& directory) {
  // A project with a name works in its run-time folder, where its built
  // application runs and finds its files: the file dialogs start there. A
  // folder that cannot be entered leaves the current one.
  if (name.empty() || !std::filesystem::path(directory.str()).is_absolute()) return;
  std::error_code error;
  std::filesystem::current_path(std::filesystem::path(directory.str()) / kRunTimeFolder, error);
}

int MainWindow::restoreDesignDocument(const IString& documentName) {
  try {
    documentManager->restoreObject_E(documentName.c_str());
    refreshPartsList();
  } catch (const MgrException& e) {
    messageBox->show(started ? msgid::kRestoreFailed : msgid::kRestoreFailedAtStart, NylMessageBox::kErrorWithHelp,
                     1, documentName.str() + ": " + mgrText(e).str());
    return 0;
  }
  return 1;
}

int MainWindow::reopenCurrentProject() {
  DWaitPointerManager wait;
  if (!buildFlow) return 0;
  nonGuiMode = buildFlow->wkfIsProjectNonGUI();
  const IString base = projectBase();
  try {
    documentManager->deleteODFObject();
    documentManager->restoreObject_E((base + ".odf").c_str());
    refreshPartsList();
    if (srcEditor) srcEditor->nylChangeContext(base);
  } catch (const MgrException& e) {
    messageBox->show(msgid::kReopenFailed, NylMessageBox::kErrorWithHelp, 1, mgrText(e).str());
    return 0;
  } catch (const IException&) {
    messageBox->show(msgid::kReopenFailed, NylMessageBox::kErrorWithHelp, 1);
    return 0;
  }
  return 1;
}

void MainWindow::refreshPartsList() {
  try {
    partsList->refresh(*documentManager->getGUIDOMgrObject());
  } catch (const MgrException&) {
    partsList->clear();
  }
}

int MainWindow::openOrCreateProject(int useDialog, const IString& name, int nonGui) {
  if (useDialog) return openProjectFromDialog();
  if (name.empty()) nonGuiMode = nonGui;
  return openProject(name, 0);
}

int MainWindow::openProjectFromDialog() {
  int result = 0;
  for (;;) {
    IString name;
    askForProjectFile(name);
    if (name.empty()) return result;
    result = openProject(name, 0);
    if (result) return result;
  }
}

int MainWindow::switchProject(int useDialog, const IString& name, int nonGui) {
  if (!queryLeaveProject()) return 0;
  closeDesignWindows();
  return openOrCreateProject(useDialog, name, nonGui);
}

void MainWindow::finishInterruptedSave(const IString& base) {
  if (!plat::ReplacementGroup::finish(saveJournal(base).str()))
    messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1,
                     (saveJournal(base) + ": " + std::strerror(errno)).str());
}

int MainWindow::saveTogether(const IString& base, const std::function<int()>& writes) {
  finishInterruptedSave(base);
  plat::ReplacementGroup group(saveJournal(base).str());
  if (!writes()) return 0;
  if (group.commit()) return 1;
  messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1,
                   (base + ": " + std::strerror(group.error())).str());
  return 0;
}

int MainWindow::saveProject() {
  DWaitPointerManager wait;
  const IString base = projectBase();
  const bool changed = isProjectModified();
  int result = saveTogether(base, [&] {
    int written = 1;
    // A program source the editor could not save makes the save a failed
    // one: the autosave copy stays for a recovery.
    if (srcEditor && !srcEditor->nylSave(1)) {
      messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1, (base + ".wzn").str());
      written = 0;
    }
    if (written && projectTextFiles && !projectTextFiles->save("")) written = 0;
    if (written && notebookFiles && !notebookFiles->writeToFile(std::string())) {
      messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1, (base + ".txc").str());
      written = 0;
    }
    if (written) try {
        documentManager->saveObject_E();
      } catch (const MgrException& e) {
        messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1, mgrText(e).str());
        written = 0;
      }
    return written && generateDefinitions(base);
  });
  if (result) result = saveOcxStorage(kapedesign::OcxStep::Save, base);
  // Nothing of a failed save reached the disk: a changed project stays so.
  if (!result && changed) keepProjectChanged();
  if (NylGlobal::b_JVMInPath && !isTemporaryProject()) {
    kapedesign::followBeanProject(kapedesign::BeanStep::Save);
    kapedesign::copyProjectBeanArchives();
    kapedesign::removeUnusedSerializedBeans(buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectDirectory).str(),
                                            buildFlow->wkfGetNylFileStub().str());
  }
  if (!isTemporaryProject() && result) {
    showPassingInfo(NylMessageBox::messageText(msgid::kSaved));
  }
  if (result) setUnexpectedTermination(0);
  return result;
}

int MainWindow::saveOcxStorage(kapedesign::OcxStep step, const IString& base, const IString& directory,
                               const IString& stub) {
  const std::string failure = kapedesign::followOcxProject(step, directory.str(), stub.str());
  if (failure.empty()) return 1;
  messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1, (base + ".VCX: " + failure.c_str()).str());
  return 0;
}

void MainWindow::keepProjectChanged() {
  if (projectTextFiles) projectTextFiles->setModified();
  try {
    if (documentManager->getODFObject())
      documentcalls::makeObjectDirty(documentManager->getGUIDOObject(), documentManager->environment());
  } catch (const MgrException&) {
  }
}

int MainWindow::generateDefinitions(const IString& base) {
  using GenerateEntry = long (*)(const char*);
  const IString file = base + ".DUV";
  try {
    ModuleEntry<GenerateEntry> entry((getModuleCode() + "CG").str(), "generateExecutableDefinitions");
    if (entry.entry(file.c_str()) == 0) return 1;
  } catch (const IException&) {
    // The code library cannot be loaded: the definitions are not written.
  }
  messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1, file.str());
  return 0;
}

int MainWindow::saveProjectAs(const IString& newName) {
  DWaitPointerManager wait;
  std::unique_ptr<WkfIntegrate> project;
  IString directory, stub;
  if (!validateNewProject(project, newName, directory, stub)) return 0;
  const IString newBase = directory + "/" + stub;
  const IString oldBase = projectBase();
  const IString oldStub = buildFlow ? buildFlow->wkfGetNylFileStub() : IString();
  const bool sameProject = newBase == oldBase && lockFile;
  const bool changed = isProjectModified();
  // The target's lock comes first: a project that another designer holds
  // is refused before any of its files changes.
  std::unique_ptr<plat::LockFile> newLock;
  if (!newName.empty() && !sameProject) {
    newLock = createLockFile(newBase);
    if (!newLock) {
      messageBox->showWithString(kProjectLocked, NylMessageBox::kErrorWithHelp, 1);
      return 0;
    }
  }
  // Only texts that moved to the new name go back; the old project's own
  // files are never removed.
  const auto textsBack = [&] {
    if (projectTextFiles && projectTextFiles->projectStub() == newBase && newBase != oldBase)
      projectTextFiles->setProject(oldBase, 1);
  };
  bool renamed = false;
  // Every file under the new name is written before any is put in place: a
  // failure leaves the target folder as it was.
  const int written = saveTogether(newBase, [&] {
    if (!sameProject && !copyProjectFiles(oldBase, newBase)) return 0;
    if (projectTextFiles && !projectTextFiles->save(newBase)) return 0;
    if (srcEditor && !srcEditor->nylSaveAs(newBase)) {
      messageBox->show(msgid::kSourceSaveAsFailed, NylMessageBox::kErrorWithHelp, 1, newBase.str());
      return 0;
    }
    try {
      documentManager->renameODFObject_E((stub + ".odf").c_str());
      renamed = true;
      documentManager->saveObject_E(directory.c_str());
    } catch (const MgrException& e) {
      messageBox->show(msgid::kSaveAsFailed, NylMessageBox::kErrorWithHelp, 1, mgrText(e).str());
      return 0;
    }
    if (notebookFiles && !notebookFiles->writeToFile(newBase.str())) {
      messageBox->show(msgid::kSaveAsFailed, NylMessageBox::kErrorWithHelp, 1, (newBase + ".txc").str());
      return 0;
    }
    if (buildFlow && !isTemporaryProject()) {
      project->wkfSetBuildOptions(buildFlow->wkfGetBuildOptions());
      project->wkfSetBuildOptionsJava(buildFlow->wkfGetBuildOptionsJava());
      project->wkfSetUserTestDir(buildFlow->wkfGetUserTestDir());
      project->wkfSetUserBuildCmd(buildFlow->wkfGetUserBuildCmd());
      project->wkfSetCommandParameters(buildFlow->wkfGetCommandParameters());
    }
    // A non-GUI project stays one under its new name.
    project->wkfSetProjectNonGUI(nonGuiMode ? 1 : 0);
    if (!newName.empty() && !project->wkfSaveProject()) {
      messageBox->show(msgid::kSaveAsFailed, NylMessageBox::kErrorWithHelp, 1, newName.str());
      return 0;
    }
    return generateDefinitions(newBase);
  });
  if (!written) {
    // The designer goes on with the project it had, its changes unsaved.
    textsBack();
    if (renamed && !oldStub.empty()) try {
        documentManager->renameODFObject_E((oldStub + ".odf").c_str());
      } catch (const MgrException&) {
      }
    if (changed) keepProjectChanged();
    return 0;
  }
  kapedesign::followBeanProject(kapedesign::BeanStep::SetProject, directory.str(), stub.str());
  kapedesign::followBeanProject(kapedesign::BeanStep::Save);
  if (NylGlobal::b_JVMInPath) kapedesign::copyProjectBeanArchives();
  saveOcxStorage(kapedesign::OcxStep::SaveAs, newBase, directory, stub);
  buildFlow = std::move(project);
  if (srcEditor) srcEditor->nylRefresh();
  if (newLock) lockFile = std::move(newLock);
  ITitle(this).setObjectText(buildFlow->wkfGetProjectTitle());
  updateProjectMenuItem();
  setProjectNameBlock(newName);
  addRecentProject(newName);
  changeToRunTimeDirectory(newName, directory);
  setUnexpectedTermination(0);
  return 1;
}

int MainWindow::saveProjectAsFromDialog() {
  const IString directory =
      buildFlow ? buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectDirectory) : IString();
  // An untitled project lives in the designer's data folder, where nobody
  // would look for it: its dialog starts where the designer works.
  std::error_code error;
  const std::string parent = isTemporaryProject()
                                 ? std::filesystem::current_path(error).string()
                                 : std::filesystem::path(directory.str()).parent_path().string();
  const IString proposed = isTemporaryProject() ? IString() : buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectFile);
  unsigned long result = WfNylDlg::kCancelled;
  IString chosen;
  {
    ModuleEntry<NewWfNylDlgEntry> entry((getModuleCode() + "WDLG").str(), "newWfNylDlg");
    std::unique_ptr<WfNylDlg> dialog(entry.entry(this, 0, nonGuiMode, parent, proposed));
    if (dialog) {
      result = dialog->dismissResult();
      chosen = dialog->fileName();
    }
  }
  if (result == WfNylDlg::kCancelled) return 0;
  return saveProjectAs(chosen);
}

void MainWindow::askForProjectFile(IString& name) {
  ModuleEntry<NewNylOpenEntry> entry((getModuleCode() + "FIND").str(), "newNylOpen");
  IString answer;
  std::unique_ptr<NylOpenResult> result(entry.entry(this, answer));
  name = answer;
}

SrcEditor* MainWindow::sourceEditorLink() {
  if (srcEditor) return srcEditor.get();
  try {
    if (!srcEditorModule) srcEditorModule = std::make_unique<IDynamicLinkLibrary>((getModuleCode() + "CA").c_str());
    if (srcEditorModule && buildFlow) {
      ModuleEntry<decltype(&newSrcEditor)> entry(*srcEditorModule, "newSrcEditor");
      srcEditor.reset(entry.entry(projectBase().c_str()));
    }
  } catch (const IException&) {
    // Without the link the callers skip the editor.
  }
  return srcEditor.get();
}

int MainWindow::copyProjectFiles(const IString& oldBase, const IString& newBase) {
  // Each side file by its extension in any letter case.
  const auto copy = [&](const char* extension) {
    return kapedesign::copySideFiles(oldBase.str(), newBase.str(), extension, messageBox.get());
  };
  for (const char* extension : {".ini", ".duv"})
    if (!copy(extension)) return 0;
  if (!(srcEditor && srcEditor->isSourceFileOpen()) && !copy(".wzn")) return 0;
  // A failed copy of the help source is reported by the copy and does not
  // stop the save.
  if (!(srcEditor && srcEditor->isHelpFileOpen())) copy(".wzf");
  for (const char* extension : {".ipm", ".txm", ".rc", ".ico", ".bmp", ".obj", ".lib"})
    if (!copy(extension)) return 0;
  // Server definitions already under the new name may be another
  // application's: they are replaced only when the user says so, and kept
  // (the project then goes by them) otherwise.
  const std::vector<std::string> theirs = kapedesign::sideFileExtensions(newBase.str(), ".rst");
  if (!theirs.empty() && !kapedesign::sideFileExtensions(oldBase.str(), ".rst").empty() &&
      messageBox->show(msgid::kReplaceServerDefinitions, NylMessageBox::kQuestion, 3, newBase.str() + theirs.front()) !=
          NylMessageBox::kYes)
    return 1;
  return copy(".rst");
}

void MainWindow::closeDesignWindows() {
  for (SaveableWindow* window : SaveableWindow::allWindows()) SaveableWindow::DeleteDesignEditWindow(window);
}

void MainWindow::saveLayout() {
  if (pluginManager) pluginManager->saveToProfile();
  // A minimized or maximized frame keeps its restored place and size.
  const Qt::WindowStates state = ownWidget()->windowState();
  const long stateValue = state & Qt::WindowMinimized ? 1 : state & Qt::WindowMaximized ? 2 : 0;
  profile->setLong(layoutkey::kMainWinState, stateValue);
  const QRect normal = ownWidget()->normalGeometry();
  const IRectangle frame = stateValue != 0 && normal.isValid()
                               ? IRectangle(IPoint(normal.x(), normal.y()), ISize(normal.width(), normal.height()))
                               : rect();
  profile->setMainWinSize(frame.width(), frame.height());
  profile->setMainWinPos(frame.minX(), frame.minY());
  // The floating frames of the catalog and the palette, for the next start.
  if (!nonGuiMode) {
    if (catalog) {
      const IRectangle r = catalog->rect();
      profile->setCatalogSize(r.width(), r.height());
      profile->setCatalogPos(r.minX(), r.minY());
    }
    if (palette) {
      const IRectangle r = palette->frame().rect();
      profile->setPaletteSize(r.width(), r.height());
      profile->setPalettePos(r.minX(), r.minY());
    }
  }
  if (resolutionGrid) {
    profile->setString(ResolutionGrid::kProfileKey,
                       std::to_string(resolutionGrid->width()) + " " + std::to_string(resolutionGrid->height()));
    resolutionGrid.reset();
  }
  profile->setLong(layoutkey::kSingleNotebookX, NylGlobal::i_SingleNBPosX);
  profile->setLong(layoutkey::kSingleNotebookY, NylGlobal::i_SingleNBPosY);
}

void MainWindow::closeDesigner() {
  DWaitPointerManager wait;
  // After a fatal failure the last autosave copy stays offered for a
  // recovery at the next start: the unsaved changes were not saved.
  if (!fatalClose) setUnexpectedTermination(0);
  autosaveTimer->stop();
  saveLayout();
  pluginManager.reset();
  // The main window takes no input while the design windows close and the
  // source editor is asked to quit; an editor that stays keeps the designer.
  disable();
  closeDesignWindows();
  if (srcEditor) {
    if (!srcEditor->nylQuit()) {
      enable();
      return;
    }
    srcEditor.reset();
  }
  hide();
  // The windows that asked are told while the designer still runs.
  tellDesignerClosed();
  IApplication::current().exit();
}

void MainWindow::addFrameWindow(const std::string& className, int open) {
  // The project's first window is marked as its main window.
  const bool firstWindow = partsList->items(nullptr).empty();
  try {
    SaveableWindow* window =
        SaveableWindow::CreateDesignEditWindow(nullptr, *documentManager->getGUIDOMgrObject(), *gridSettings,
                                               className.empty() ? "KAPESFrameWindowCanvas" : className);
    // It could not be made (the editor said why): nothing to list or save.
    if (!window || !window->editor()) {
      NylGlobal::_currentlyInitializing = 0;
      return;
    }
    if (open) window->editor()->sizingFrame()->showFrame();
    if (firstWindow)
      if (PWindow* part = window->editor()->getPWindow()) {
        ormel::Environment* ev = documentManager->environment();
        part->_set_ul_TolqaStyles(ev, part->_get_ul_TolqaStyles(ev) | kMainWindowStyle);
      }
  } catch (const MgrException& e) {
    NylGlobal::_currentlyInitializing = 0;
    messageBox->show(msgid::kNewDocumentFailed, NylMessageBox::kErrorWithHelp, 1, mgrText(e).str());
    return;
  }
  refreshPartsList();
  // The first frame window of a new project: the project is saved with it.
  if (className.empty()) saveProject();
  NylGlobal::_currentlyInitializing = 0;
}

void MainWindow::createTopLevelPart(const std::string& name, bool isClass) {
  if (isClass) {
    addFrameWindow(name, 1);
    return;
  }
  // A part file: its windows are pasted as windows of the project, each
  // then shown in its design window.
  GUIDOManager* parts = documentManager->getGUIDOMgrObject();
  if (!parts) return;
  ClipBoard clipboard(*parts, clipboardMessages());
  const std::vector<PWindow*> made = clipboard.pasteFromFile(name, nullptr, -1, 1);
  if (made.empty()) return;
  refreshPartsList();
  for (PWindow* window : made) openDesignWindow(window);
}
