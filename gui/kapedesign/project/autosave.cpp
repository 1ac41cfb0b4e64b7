// Autosave and recovery: at a fixed interval the open project's files, the
// unsaved design document and the program and help sources as the editor
// holds them are copied into a folder of that project
// under the autosave directory; a mark in the profile says whether the
// designer ended without a save or exit since, and the next start offers
// to copy the files back.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "gui/kapedesign/project/autosave.h"
#include "base/toolbase.h"
#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/sidefiles.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/project/autosaveoptions.h"
#include "gui/kapedesign/texts/projecttexts.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/nbfilemgr.h"
#include "platform/classlib/iexception.h"
#include "platform/win/dirs.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace fs = std::filesystem;

namespace kapedesign {

std::vector<std::string> autosaveCopyList(const std::string& projectFile) {
  if (projectFile == WkfIntegrate::kUntitled)
    return {".ini", ".duv", ".rst", ".wzn", ".wzf", ".ipm", ".txm", ".rc", ".ico", ".bmp", ".lib", ".obj"};
  return {".wzn", ".wzf"};
}

std::vector<std::string> autosaveRecoveryList(const std::string& projectFile) {
  std::vector<std::string> list = autosaveCopyList(projectFile);
  // The design store names its document file in capitals.
  for (const char* extension : {".ipm", ".txm", ".txc", ".ODF"}) list.push_back(extension);
  return list;
}

unsigned long autosaveInterval(const std::string& text) {
  const unsigned long minutes = std::strtoul(text.c_str(), nullptr, 10);
  return minutes < 1 ? 5 : minutes;
}

}  // namespace kapedesign

namespace {
namespace key {
constexpr const char* kState = "Autosave\\State";
constexpr const char* kTime = "Autosave\\Time";
constexpr const char* kLocation = "Autosave\\Location";
constexpr const char* kUnexpected = "Autosave\\Unexpected termination";
constexpr const char* kOldFile = "Autosave\\Old ivg filename";
constexpr const char* kOldStub = "Autosave\\Old stub";
constexpr const char* kOldDirectory = "Autosave\\Old source directory";
constexpr const char* kOldFolder = "Autosave\\Old folder";
}  // namespace key

constexpr unsigned long kMillisecondsPerMinute = 60000;

// Why the folder of one project's autosave cannot take its copies (a link,
// another user's folder, no folder), or "" when it is the user's own, 0700.
std::string refusedAutosaveFolder(const std::string& folder) {
  try {
    plat::privateDirectory(folder);
    return "";
  } catch (const plat::Error& e) {
    return e.what();
  }
}

// While it lives, the files the run writes get no permission beyond the
// user's, and those an earlier run left keep none either.
class PrivateFiles {
public:
  explicit PrivateFiles(const std::string& folder) : before_(::umask(077)) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      struct stat st {};
      if (::lstat(entry.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
        ::chmod(entry.path().c_str(), st.st_mode & 0700);
    }
  }
  ~PrivateFiles() { ::umask(before_); }
  PrivateFiles(const PrivateFiles&) = delete;
  PrivateFiles& operator=(const PrivateFiles&) = delete;

private:
  mode_t before_;
};

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The path the way two names of one file compare: absolute, "." and ".."
// gone, in small letters.
std::string comparable(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return lowered((error ? fs::path(path) : absolute).lexically_normal().string());
}

// The editor's document that is current now holds the program or help
// source of the project at sourceBase: the extension its name gives it
// (".WZN", ".wzf", as the name spells it), else "".
std::string editorSourceExtension(const std::string& sourceBase) {
  const std::string name = SrcEditor::query("name").str();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return "";
  const std::string extension = name.substr(dot);
  const std::string lower = lowered(extension);
  if (lower != ".wzn" && lower != ".wzf") return "";
  return comparable(name.substr(0, dot)) == comparable(sourceBase) ? extension : "";
}

// The current document's lines as the editor holds them, each with its line
// end; the editor's own show lines (messages it put between the lines) are
// no part of the source. Its cursor is put back where it was.
std::string editorDocumentText() {
  const std::string cursorPos = SrcEditor::query("cursorPos").str();
  const std::string element = SrcEditor::query("element").str();
  const long elements = std::strtol(SrcEditor::query("elements").c_str(), nullptr, 10);
  std::string text;
  // Each element by its number: "next" would pass over the lines a view
  // of the document filters out.
  for (long n = 1; n <= elements; ++n) {
    if (SrcEditor::doit("find element " + std::to_string(n)) != 0) break;
    if (SrcEditor::query("show").str() == "ON") continue;
    text += SrcEditor::query("content").str() + "\n";
  }
  SrcEditor::doit("find element " + element);
  SrcEditor::doit("set cursorPos " + cursorPos);
  return text;
}

}  // namespace

namespace kapedesign {

std::vector<std::string> autosaveEditorSources(const std::string& sourceBase, const std::string& autosaveBase) {
  std::vector<std::string> failures;
  try {
    const EditorQuietScope quiet;
    const std::string current = SrcEditor::query("docnum").str();
    std::istringstream numbers(SrcEditor::query("doclist").str());
    for (std::string number; numbers >> number;) {
      if (SrcEditor::doit("godoc noact docnum " + number) != 0) continue;
      if (SrcEditor::query("NOSAVE").str() != "OFF") continue;
      const std::string extension = editorSourceExtension(sourceBase);
      if (extension.empty()) continue;
      // Written over the copy of the saved file: the unsaved text is what
      // a recovery brings back.
      plat::ReplacingFile file(autosaveBase + extension, plat::ReplacingFile::ReadOnly::replace);
      if (!file.isOpen()) {
        failures.push_back(autosaveBase + extension + ": " + std::strerror(file.error()));
        continue;
      }
      const std::string text = editorDocumentText();
      if (std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size() || !file.commit())
        failures.push_back(autosaveBase + extension + ": " + std::strerror(file.error() ? file.error() : EIO));
    }
    if (!current.empty() && current != "0") SrcEditor::doit("godoc noact docnum " + current);
  } catch (const IException&) {
    // The editor failed: the run goes on without the rest of its documents.
  }
  return failures;
}

}  // namespace kapedesign

void MainWindow::loadAutosaveSettings() {
  autosaveTimer->stop();
  const long state = std::strtol(profile->getString(key::kState, "1").c_str(), nullptr, 10);
  menuBar->checkItem(cmd::kAutosave, state != 0);
  autosaveMinutes = kapedesign::autosaveInterval(profile->getString(key::kTime, "5"));
  autosaveDirectory = profile->getString(key::kLocation, getDefaultAutosaveDirectory().str());
  if (state != 0) startAutosaveTimer();
}

void MainWindow::storeAutosaveSettings() {
  profile->setString(key::kTime, std::to_string(autosaveMinutes));
  profile->setString(key::kLocation, autosaveDirectory.str());
}

void MainWindow::autosaveOptions() {
  unsigned long minutes = autosaveMinutes;
  IString directory = autosaveDirectory;
  bool on = menuBar->isItemChecked(cmd::kAutosave);
  const bool afterFailure = autosaveFailedDirectory != 0;
  autosaveFailedDirectory = 0;
  unsigned long result = 0;
  disable();
  {
    AutosaveOptionsDialog dialog(this, minutes, directory, on, !afterFailure);
    result = dialog.run();
  }
  enable();
  if (result != 1) return;
  autosaveMinutes = minutes;
  autosaveDirectory = directory;
  storeAutosaveSettings();
  if (on != menuBar->isItemChecked(cmd::kAutosave))
    command(cmd::kAutosave);
  else if (on)
    startAutosaveTimer();
}

void MainWindow::startAutosaveTimer() {
  if (autosaveMinutes == 0) return;
  autosaveTimer->stop();
  autosaveTimer->start([this] { autosave(); }, autosaveMinutes * kMillisecondsPerMinute);
}

void MainWindow::setUnexpectedTermination(int flag) { profile->setString(key::kUnexpected, flag ? "1" : "0"); }

int MainWindow::wasTerminatedUnexpectedly() const {
  return std::strtol(profile->getString(key::kUnexpected, "0").c_str(), nullptr, 10) != 0 ? 1 : 0;
}

void MainWindow::autosave() {
  DWaitPointerManager wait;
  if (!buildFlow || !isProjectModified()) {
    startAutosaveTimer();
    return;
  }
  // The run copies without returning to the event loop: the text shows first.
  showInfo(NylMessageBox::messageText(msgid::kAutosaving));
  infoLine->refresh(IWindow::immediate);
  autosaveTimer->stop();
  const std::string stub = buildFlow->wkfGetNylFileStub().str();
  const std::string projectFile = buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectFile).str();
  const std::string sourceBase = projectBase().str();
  const std::string folder =
      autosaveDirectory.empty() ? "" : autosaveDirectory.str() + "/" + kapedesign::autosaveFolderName(stub, projectFile);
  const std::string autosaveBase = folder + "/" + stub;

  // The folder's name can be guessed: it must be this user's own folder,
  // never a link that someone planted in its place.
  const std::string refused = folder.empty() ? std::string() : refusedAutosaveFolder(folder);
  if (folder.empty() || !refused.empty()) {
    messageBox->show(msgid::kAutosaveDirFailed, NylMessageBox::kErrorWithHelp, 1,
                     refused.empty() ? autosaveDirectory.str() : autosaveDirectory.str() + " (" + refused + ")");
    showInfo("");
    autosaveFailedDirectory = 1;
    // The options come up once this run has returned.
    postEvent(IMessageId::command, cmd::kAutosaveOptions);
    return;
  }

  // The previous autosave of another project of this designer goes; a
  // folder of another project is never touched by this one's runs.
  const std::string previousFolder = profile->getString(key::kOldFolder, "");
  std::error_code removeError;
  if (!lastAutosaveFolder.empty() && lastAutosaveFolder != folder && lastAutosaveFolder == previousFolder)
    fs::remove_all(lastAutosaveFolder, removeError);
  profile->setString(key::kOldFile, projectFile);
  profile->setString(key::kOldStub, stub);
  profile->setString(key::kOldDirectory, buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectDirectory).str());
  profile->setString(key::kOldFolder, folder);
  lastAutosaveFolder = folder;

  // This project's copies of the run before go first: a side file gone
  // from the project since then must not come back on a recovery.
  std::vector<std::string> removal = kapedesign::autosaveRecoveryList(projectFile);
  removal.push_back(".ivg");
  for (const std::string& extension : removal)
    for (const std::string& own : kapedesign::sideFileExtensions(autosaveBase, extension))
      fs::remove(autosaveBase + own, removeError);

  // The copies are the user's alone, from their first byte.
  const PrivateFiles privateFiles(folder);

  for (const std::string& extension : kapedesign::autosaveCopyList(projectFile))
    kapedesign::copySideFiles(sourceBase, autosaveBase, extension, messageBox.get());
  if (!isTemporaryProject())
    NylGlobal::copyFile(projectFile, autosaveBase + ".ivg", messageBox.get(), 0, 0, 1);
  if (projectTextFiles) projectTextFiles->copyBack(autosaveBase);
  if (notebookFiles) notebookFiles->writeToFileAutosave(autosaveBase);
  try {
    documentManager->saveObjectAndKeepItDirty_E(folder.c_str());
  } catch (const MgrException& e) {
    messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1,
                     mgrText(e).str());
  }
  if (srcEditor)
    for (const std::string& failure : kapedesign::autosaveEditorSources(sourceBase, autosaveBase))
      messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1, failure);
  setUnexpectedTermination(1);
  showPassingInfo(NylMessageBox::messageText(msgid::kAutosaved));
  startAutosaveTimer();
}

int MainWindow::recoverFromAutosave(int& ok) {
  // The mark goes once the question has its answer: a designer ended while
  // it shows offers the recovery again at its next start.
  const unsigned long answer = messageBox->show(msgid::kRecover, NylMessageBox::kQuestion, 3, "-");
  setUnexpectedTermination(0);
  if (answer != NylMessageBox::kYes) return 0;
  const std::string oldFile = profile->getString(key::kOldFile, "");
  const std::string oldDirectory = profile->getString(key::kOldDirectory, "");
  const std::string oldStub = profile->getString(key::kOldStub, "");
  const std::string folder = profile->getString(key::kOldFolder, "");
  const std::string autosaveBase = folder + "/" + oldStub;
  const std::string sourceBase = oldDirectory + "/" + oldStub;
  // Nothing comes back from a folder that is not the user's own.
  if (const std::string refused = folder.empty() ? "" : refusedAutosaveFolder(folder); !refused.empty()) {
    messageBox->show(msgid::kAutosaveDirFailed, NylMessageBox::kErrorWithHelp, 1,
                     autosaveDirectory.str() + " (" + refused + ")");
    return 0;
  }
  if (oldFile != WkfIntegrate::kUntitled)
    NylGlobal::copyFile(autosaveBase + ".ivg", oldFile, messageBox.get(), 0, 0, 1);
  std::error_code error;
  fs::create_directories(oldDirectory, error);
  for (const std::string& extension : kapedesign::autosaveRecoveryList(oldFile))
    kapedesign::copySideFiles(autosaveBase, sourceBase, extension, messageBox.get());
  if (!openProject(oldFile == WkfIntegrate::kUntitled ? IString(WkfIntegrate::kUntitled) : IString(oldFile), 1))
    ok = 0;
  return 1;
}
