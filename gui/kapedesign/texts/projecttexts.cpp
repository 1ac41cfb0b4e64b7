// The working-copy protocol of the project's message and help texts: the
// working stub, the copies made when the editor opens and copied back when
// the project is saved.
#include "gui/kapedesign/texts/projecttexts.h"

#include <filesystem>

#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/texts/messagetexts.h"
#include "gui/partcanvas/designutil.h"

namespace {

constexpr unsigned long kCopyBackFailed = 14202;
constexpr unsigned long kCopiesFailed = 14207;

// Removes each file of the stub and extensions that is there; 0 when one
// of them stays.
int removeTextFiles(const IString& stub, const char* first, const char* second) {
  int result = 1;
  for (const char* extension : {first, second}) {
    const std::filesystem::path file((stub + extension).str());
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) continue;
    if (!std::filesystem::remove(file, ec) || ec) result = 0;
  }
  return result;
}

int copyTextFile(const IString& from, const IString& to) {
  return NylGlobal::copyFile(from.str(), to.str(), nullptr, 0, 0, 1) ? 1 : 0;
}

// The working copy from the project's file, unless there is one already or
// the project has none (the editor starts empty then).
int makeWorkingCopy(const IString& work, const IString& project) {
  std::error_code ec;
  if (std::filesystem::exists(work.str(), ec)) return 1;
  if (!std::filesystem::exists(project.str(), ec)) return 1;
  return copyTextFile(project, work);
}

}  // namespace

ProjectTextFiles::ProjectTextFiles(IWindow* owner, const IString& projectStub)
    : workStub_(projectStub), projectStub_(projectStub), owner_(owner) {
  chooseWorkingStub();
}

ProjectTextFiles::~ProjectTextFiles() {
  removeWorkingCopies();
  closeEditor();
}

void ProjectTextFiles::chooseWorkingStub() {
  if (holdWorkingStub()) return;
  const IString start = workStub_;
  for (unsigned long i = 0;; ++i) {
    workStub_ = start + IString(i);
    if (holdWorkingStub()) return;
  }
}

bool ProjectTextFiles::holdWorkingStub() {
  const std::string lock = (workStub_ + ".xxl").str();
  workLock_ = plat::LockFile::takeExclusive(lock);
  // A lock file that cannot be made at all (a folder without write access)
  // protects nothing: the copies alone decide then.
  std::error_code ec;
  if (!workLock_ && std::filesystem::exists(lock, ec)) return false;
  if (removeWorkingCopies()) return true;
  workLock_.reset();
  return false;
}

int ProjectTextFiles::removeWorkingCopies() { return removeTextFiles(workStub_, ".xxp", ".xxt"); }

int ProjectTextFiles::removeProjectFiles(const IString& stub) { return removeTextFiles(stub, ".ipm", ".txm"); }

int ProjectTextFiles::makeMessageCopy() { return makeWorkingCopy(workStub_ + ".xxt", projectStub_ + ".txm"); }

int ProjectTextFiles::makeHelpCopy() { return makeWorkingCopy(workStub_ + ".xxp", projectStub_ + ".ipm"); }

void ProjectTextFiles::closeEditor() {
  delete closedEditor_;
  closedEditor_ = nullptr;
  MessageTextWindow* editor = editor_;
  editor_ = nullptr;
  delete editor;
}

void ProjectTextFiles::forgetEditor() {
  if (!editor_) return;
  delete closedEditor_;
  closedEditor_ = editor_;
  editor_ = nullptr;
}

void ProjectTextFiles::setProject(const IString& newStub, int discardCurrentFiles) {
  if (newStub.empty()) return;
  removeWorkingCopies();
  if (discardCurrentFiles) removeProjectFiles(projectStub_);
  workStub_ = projectStub_ = newStub;
  chooseWorkingStub();
  closeEditor();
  modified_ = 0;
}

int ProjectTextFiles::copyBack(const IString& destinationStub) {
  if (!copyTextFile(workStub_ + ".xxp", destinationStub + ".ipm")) return 0;
  return copyTextFile(workStub_ + ".xxt", destinationStub + ".txm");
}

int ProjectTextFiles::save(const IString& newStub) {
  if (editor_ && editor_->isModified()) editor_->command(MessageTextWindow::kSave);
  const IString target = newStub.empty() ? projectStub_ : newStub;
  if (!modified_) return 1;
  const int result = copyBack(target);
  if (!result) {
    NylMessageBox(NylMessageBox::messageText(15000), NylGlobal::p_MainWin)
        .show(kCopyBackFailed, NylMessageBox::kErrorWithHelp, 1);
    // No half-written pair stays under the new name.
    if (!newStub.empty()) removeProjectFiles(newStub);
    return 0;
  }
  if (!newStub.empty()) {
    removeWorkingCopies();
    workStub_ = projectStub_ = newStub;
    chooseWorkingStub();
    // The open editor works on the old copies, which are gone.
    closeEditor();
  }
  modified_ = 0;
  return 1;
}

void ProjectTextFiles::openEditor() {
  if (!makeHelpCopy() || !makeMessageCopy()) {
    NylMessageBox(NylMessageBox::messageText(15000), NylGlobal::p_MainWin)
        .show(kCopiesFailed, NylMessageBox::kErrorWithHelp, 1);
    return;
  }
  delete closedEditor_;
  closedEditor_ = nullptr;
  if (!editor_) editor_ = new MessageTextWindow(owner_, workStub_, *this);
  if (editor_->isValid()) {
    editor_->showNormal();
    editor_->refreshLayout();
  }
}

bool ProjectTextFiles::isModified() const { return modified_ || (editor_ && editor_->isModified()); }

ProjectTextFiles* MainWindow::textFiles() {
  if (!projectTextFiles && buildFlow) projectTextFiles = std::make_unique<ProjectTextFiles>(this, projectBase());
  return projectTextFiles.get();
}
