// The code merge from another project: the backup of the project's files,
// the copy of the other project's windows with their code by the document
// manager, the results window, and then the merged project saved or the
// backup put back.
#include "gui/kapedesign/partslist/merge.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/sidefiles.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/partslist/mergeresults.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/kapedesign/project/autosave.h"
#include "gui/kapedesign/texts/projecttexts.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/nbfilemgr.h"
#include "gui/partmodel/partrename.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/win/sharedmemory.h"

#include <QWidget>

namespace {

// Messages of the resource module.
constexpr unsigned long kCopyFailed = 16230;
constexpr unsigned long kBackupFailed = 16231;
constexpr unsigned long kSaveFirst = 16240;

}  // namespace

namespace kapedesign {

namespace {

std::string mergeLowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

MergeSource mergeSourceOf(const std::string& sourcePath, const std::string& sourceParts) {
  MergeSource source;
  const std::size_t slash = sourcePath.find_last_of("/\\");
  if (slash == std::string::npos) {
    source.directory = sourcePath;
  } else {
    source.directory = sourcePath.substr(0, slash + 1);
    source.stub = sourcePath.substr(slash + 1);
    // Every ".odf" goes, in any letter case.
    for (std::size_t at; (at = mergeLowered(source.stub).find(".odf")) != std::string::npos;) source.stub.erase(at, 4);
  }
  std::istringstream words(sourceParts);
  for (std::string word; words >> word;) {
    const std::size_t dot = word.rfind('.');
    if (!source.partList.empty()) source.partList += ' ';
    source.partList += dot == std::string::npos ? word : word.substr(0, dot);
  }
  return source;
}

bool splitMergeRequest(const std::string& text, std::string& firstName, std::string& secondName) {
  std::istringstream words(text);
  std::string count;
  if (!(words >> count) || count.find_first_not_of("0123456789") != std::string::npos || count.size() > 4)
    return false;
  const unsigned long n = std::stoul(count);
  std::string second;
  for (unsigned long i = 0; i < n; ++i) {
    std::string word;
    if (!(words >> word)) return false;
    second += (i ? " " : "") + word;
  }
  std::string rest;
  std::getline(words, rest);
  const std::size_t start = rest.find_first_not_of(' ');
  const std::size_t end = rest.find_last_not_of(' ');
  firstName = start == std::string::npos ? std::string() : rest.substr(start, end - start + 1);
  secondName = second;
  return true;
}

bool readMergeRequest(const void* block, std::size_t size, std::string& firstName, std::string& secondName) {
  if (block == nullptr || size < 8) return false;
  std::uint32_t header[2];
  std::memcpy(header, block, sizeof header);
  if (header[0] != kMergeRequestMagic || header[1] > size - 8 || header[1] > kMergeRequestRoom) return false;
  return splitMergeRequest(std::string(static_cast<const char*>(block) + 8, header[1]), firstName, secondName);
}

const std::vector<std::string>& mergeFileKinds() {
  static const std::vector<std::string> kinds{".WZN", ".wzf", ".ODF", ".rst", ".txm", ".txc"};
  return kinds;
}

std::string mergeBackupFolder(const std::string& mergeDirectory, const std::string& stub,
                              const std::string& projectFile) {
  return mergeDirectory + "/" + autosaveFolderName(stub, projectFile);
}

namespace {

// The one request that waits for message 1327 without parameters, and
// whether a merge runs (its questions and its results window run the
// events): one merge at a time.
struct HeldMerge {
  bool pending = false;
  bool running = false;
  PWindow* target = nullptr;
  IString firstName, secondName;
};
HeldMerge& heldMerge() {
  static HeldMerge held;
  return held;
}

// The first part of the open design that answers true; null when none does.
template <class Test>
PWindow* findDocumentPart(Test test) {
  try {
    GUIDOManager* parts = getODFMgrObject(0)->getGUIDOMgrObject();
    ormel::Environment* ev = getODFMgrObject(0)->environment();
    for (PWindow* w = parts->getNextMainWindow_E(0); w; w = parts->getNextMainWindow_E(1)) {
      if (test(w, ev)) return w;
      for (PWindow* p = w->getNextDeepPWindow(ev, false, 1); p; p = w->getNextDeepPWindow(ev, true, 1))
        if (test(p, ev)) return p;
    }
  } catch (const MgrException&) {
  }
  return nullptr;
}

// Message 1327: with parameters the request is read and kept, then posted
// again without them; without parameters the kept request is carried out.
class MergeRequestHandler : public IHandler {
public:
  explicit MergeRequestHandler(MainWindow& window) : window_(window) {}

  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != kMergeRequestMessage) return false;
    const unsigned long targetId = event.parameter1().asUnsignedLong();
    const unsigned long sender = event.parameter2().asUnsignedLong();
    HeldMerge& held = heldMerge();
    if (sender != 0) {
      const bool taken = !held.running && !held.pending && takeRequest(targetId, sender);
      if (taken) window_.postEvent(kMergeRequestMessage, 0, 0);
      event.setResult(taken ? 1 : 0);
      return true;
    }
    if (targetId == 0 && held.pending) {
      held.pending = false;
      PWindow* target = held.target;
      const IString first = held.firstName, second = held.secondName;
      held.target = nullptr;
      held.firstName = held.secondName = "";
      // A target part that went while the message waited takes nothing.
      const bool targetLives =
          !target || findDocumentPart([target](PWindow* p, ormel::Environment*) { return p == target; });
      if (targetLives) {
        held.running = true;
        struct Done {
          bool& flag;
          ~Done() { flag = false; }
        } done{held.running};
        window_.mergeFromOtherProject(target, first, second);
      }
    }
    event.setResult(1);
    return true;
  }

private:
  // The request text from the sender's block; a block that is not there or
  // not shaped as a request is no request.
  static bool takeRequest(unsigned long targetId, unsigned long sender) {
    std::optional<plat::SharedMemory> block =
        plat::SharedMemory::open(mergeRequestBlockName(getBuilderKey().str(), sender));
    std::string first, second;
    if (!block || !readMergeRequest(block->data(), block->size(), first, second)) return false;
    PWindow* target = targetId == 0 ? nullptr
                                    : findDocumentPart([targetId](PWindow* p, ormel::Environment* ev) {
                                        return p->_get_ul_ID(ev) == targetId;
                                      });
    return holdMergeRequest(target, first, second);
  }

  MainWindow& window_;
};

// The IDs of the top-level parts whose design windows are open, the active
// one last.
std::vector<unsigned long> openDesignWindowIds() {
  std::vector<unsigned long> ids;
  ormel::Environment* ev = getODFMgrObject(0)->environment();
  long active = -1;
  for (SaveableWindow* window : SaveableWindow::allWindows()) {
    PWindow* top = window->topPart();
    if (!top) continue;
    ids.push_back(top->_get_ul_ID(ev));
    IDesedit* editor = window->editor();
    if (editor && editor->sizingFrame() && editor->sizingFrame()->isActiveWindow()) active = top->_get_ul_ID(ev);
  }
  if (active >= 0) ids.push_back(static_cast<unsigned long>(active));
  return ids;
}

// The editor's copies of the program and help source read again from
// their files.
void reloadEditorDocuments(SrcEditor& editor) {
  const std::string source = mergeLowered(editor.sourceFileName().str()), help = mergeLowered(editor.helpFileName().str());
  IString list;
  IQuilletView::quilletQuery("doclist", list);
  std::istringstream numbers(list.str());
  for (std::string number; numbers >> number;) {
    IQuilletView::quilletDoit(("godoc noact docnum " + number).c_str());
    IString name;
    IQuilletView::quilletQuery("name", name);
    const std::string lower = mergeLowered(name.str());
    if (lower != source && lower != help) continue;
    IQuilletView::quilletDoit("find element 1");
    IString elements;
    IQuilletView::quilletQuery("elements", elements);
    IQuilletView::quilletDoit(("delete " + elements.str()).c_str());
    // The file by its own name: the letter case of a name counts here.
    IQuilletView::quilletDoit(("load " + editorOperand(name.str())).c_str());
    IQuilletView::quilletDoit("sshow");
  }
}

}  // namespace

bool holdMergeRequest(PWindow* target, const std::string& firstName, const std::string& secondName) {
  HeldMerge& held = heldMerge();
  if (held.running || held.pending) return false;
  held = {true, false, target, firstName, secondName};
  return true;
}

std::unique_ptr<IHandler> makeMergeRequestHandler(MainWindow& window) {
  auto handler = std::make_unique<MergeRequestHandler>(window);
  handler->handleEventsFor(&window);
  return handler;
}

}  // namespace kapedesign

IString MainWindow::mergeBase() const {
  if (!buildFlow) return "";
  // The product directory's merge folder; without the variable the
  // designer's data folder, never the root.
  const std::string directory = getDesignerWorkDirectory().str();
  if (directory.empty()) return "";
  const std::string stub = buildFlow->wkfGetNylFileStub().str();
  const std::string projectFile = buildFlow->wkfGetProjectInfo(WkfIntegrate::kProjectFile).str();
  return kapedesign::mergeBackupFolder(directory + "/mergeTmp", stub, projectFile) + "/" + stub;
}

int MainWindow::copyMergeFiles(const IString& fromBase, const IString& toBase, int reportErrors) {
  int result = 1;
  for (const std::string& kind : kapedesign::mergeFileKinds())
    if (!kapedesign::copySideFiles(fromBase.str(), toBase.str(), kind, reportErrors ? messageBox.get() : nullptr))
      result = 0;
  return result;
}

int MainWindow::backUpForMerge() {
  const IString base = projectBase(), backup = mergeBase();
  mergeFilesExisted.clear();
  for (const std::string& kind : kapedesign::mergeFileKinds())
    for (const std::string& own : kapedesign::sideFileExtensions(base.str(), kind)) mergeFilesExisted.push_back(own);
  // What a merge that never ended left there is no backup of this one.
  removeMergeDirectory();
  std::error_code ec;
  if (backup.empty()) ec = std::make_error_code(std::errc::no_such_file_or_directory);
  else std::filesystem::create_directories(std::filesystem::path(backup.str()).parent_path(), ec);
  // A merge that could not be undone is no merge: a failed backup is told
  // and ends it before anything is copied.
  if (ec) {
    messageBox->show(kBackupFailed, NylMessageBox::kErrorWithHelp, 1, ec.message());
    return 0;
  }
  if (!copyMergeFiles(base, backup, 1)) {
    removeMergeDirectory();
    messageBox->show(kBackupFailed, NylMessageBox::kErrorWithHelp, 1, backup.str());
    return 0;
  }
  return 1;
}

int MainWindow::restoreAfterMerge() {
  const IString base = projectBase(), backup = mergeBase();
  copyMergeFiles(backup, base, 1);
  // What the merge made that was not there before goes again.
  for (const std::string& kind : kapedesign::mergeFileKinds())
    for (const std::string& own : kapedesign::sideFileExtensions(base.str(), kind)) {
      if (std::find(mergeFilesExisted.begin(), mergeFilesExisted.end(), own) != mergeFilesExisted.end()) continue;
      std::error_code ec;
      std::filesystem::remove((base + own.c_str()).str(), ec);
    }
  // The design read again from its file; the project keeps its lock.
  closeDesignWindows();
  reopenCurrentProject();
  if (notebookFiles) notebookFiles->changeContext(base.str());
  if (srcEditor) kapedesign::reloadEditorDocuments(*srcEditor);
  removeMergeDirectory();
  return 1;
}

void MainWindow::removeMergeDirectory() {
  const IString backup = mergeBase();
  if (backup.empty()) return;
  std::error_code ec;
  for (const std::string& kind : kapedesign::mergeFileKinds())
    for (const std::string& own : kapedesign::sideFileExtensions(backup.str(), kind))
      std::filesystem::remove((backup + own.c_str()).str(), ec);
  std::filesystem::remove(std::filesystem::path(backup.str()).parent_path(), ec);
}

void MainWindow::followPartRename(PWindow* part, const std::string& oldName) {
  // The parts list shows the new name whether or not a design window
  // shows the part (an open one tells the list as well).
  if (partsList) {
    HierarchyChangeMessage changed;
    changed.kind = ProjectPartsList::kPartChanged;
    partsList->hierarchyChanged(&changed, part);
  }
  SrcEditor* editor = srcEditor.get();
  const IString source = editor ? editor->sourceFileName() : projectBase() + ".WZN";
  // The editor's text is the source: it is saved before the file changes.
  if (editor && editor->isSourceFileOpen() && !editor->nylSave(source)) {
    messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1, source.str());
    return;
  }
  try {
    GUIDOManager* parts = getODFMgrObject(0)->getGUIDOMgrObject();
    if (renamePartInProgram(*parts, part, oldName, source.str()) != kMergeDone)
      messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1, source.str());
  } catch (const MgrException&) {
    messageBox->show(msgid::kSaveFailed, NylMessageBox::kErrorWithHelp, 1, source.str());
  }
  if (editor) {
    kapedesign::reloadEditorDocuments(*editor);
    editor->nylRefresh();
  }
}

void MainWindow::mergeFromOtherProject(PWindow* target, const IString& sourcePath, const IString& sourceParts) {
  const kapedesign::MergeSource source = kapedesign::mergeSourceOf(sourcePath.str(), sourceParts.str());

  // A merge starts from a saved project.
  if (isProjectModified() || isTemporaryProject()) {
    if (messageBox->show(kSaveFirst, NylMessageBox::kQuestionWithCancel, 3) != NylMessageBox::kYes) return;
    if (!(isTemporaryProject() ? saveProjectAsFromDialog() : saveProject())) return;
  }
  DWaitPointerManager wait;
  if (!backUpForMerge()) return;
  const std::vector<unsigned long> openWindows = kapedesign::openDesignWindowIds();

  const IString report = projectBase() + ".MRG";
  // The target's open design window, if any: the parts it shows before the
  // merge stay where they are; only the merged ones are placed.
  PWindow* top = target;
  if (target) {
    ormel::Environment* ev = getODFMgrObject(0)->environment();
    for (PWindow* parent; (parent = top->get_pPWParentNoExceptions(ev)) && parent != unattached<PWindow>();)
      top = parent;
    if (SaveableWindow* window = SaveableWindow::windowOf(top))
      if (IDesedit* editor = window->editor()) editor->keepPartsInPlace();
  }
  try {
    const int failed =
        getODFMgrObject(0)->copyPWindowsFromOtherODF_E(source.directory, source.stub, source.partList,
                                                                   target);
    if (failed != 0) {
      messageBox->show(static_cast<unsigned long>(failed), NylMessageBox::kErrorWithHelp, 1);
      restoreAfterMerge();
      return;
    }
  } catch (const MgrException& e) {
    messageBox->show(kCopyFailed, NylMessageBox::kErrorWithHelp, 1,
                     "failure " + std::to_string(static_cast<unsigned long>(e.errorNumber())) + " (" +
                         IString(e.majorError()).str() + "/" + IString(e.minorError()).str() + ")");
    restoreAfterMerge();
    return;
  }

  if (SrcEditor* editor = srcEditor.get()) kapedesign::reloadEditorDocuments(*editor);
  // The copied parts get their items, and their live windows in an open
  // design window of the target.
  partsList->addMissingParts(target ? partsList->itemOf(target) : nullptr);
  if (SaveableWindow* window = top ? SaveableWindow::windowOf(top) : nullptr) {
    if (IDesedit* editor = window->editor()) editor->adjustSelectedPartsPos();
    window->activate();
  }

  unsigned long result = 0;
  {
    CodeMergeResultsWindow results(report, this);
    MainWindowEvent::send(MainWindowEvent::kModalDialogStarts);
    result = results.showModally();
    MainWindowEvent::send(MainWindowEvent::kModalDialogEnded);
  }

  if (result == 0) {
    restoreAfterMerge();
    GUIDOManager* parts = documentManager->getGUIDOMgrObject();
    ormel::Environment* ev = documentManager->environment();
    for (const unsigned long id : openWindows) {
      for (PWindow* w = parts->getNextMainWindow_E(0); w; w = parts->getNextMainWindow_E(1)) {
        if (w->_get_ul_ID(ev) != id) continue;
        if (SaveableWindow* open = SaveableWindow::windowOf(w)) {
          open->activate();
        } else if (SaveableWindow* made =
                       SaveableWindow::RestoreDesignEditWindow(nullptr, *parts, w, *gridSettings)) {
          if (made->editor()) made->editor()->sizingFrame()->showFrame();
        }
        break;
      }
    }
    return;
  }
  removeMergeDirectory();
  projectTextFiles = std::make_unique<ProjectTextFiles>(this, projectBase());
  saveProject();
}
