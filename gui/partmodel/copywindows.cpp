// Copying windows from another design document into this one.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include <QWidget>

#include "gui/partmodel/actionmerge.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/indxfile.h"
#include "gui/partmodel/nbfilemgr.h"
#include "gui/partmodel/trumanager.h"
#include "gui/partmodel/txmfile.h"
#include "gui/partmodel/odf/common/mbox.h"
#include "gui/partmodel/odf/common/guido.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"
#include "platform/win/paths.h"

namespace {

constexpr int kCopyFailed = 14308;
constexpr int kCopyDocumentFailed = 14309;

// The texts of the merge log, from the part model's resource library; the
// wording here stands in when the library cannot be read.
enum CopyLogText : unsigned long {
  kLogLabelsKept = 7000,
  kLogLabelsKeptEnd = 7001,
  kLogFiles = 7002,
  kLogFilesPart = 7003,
  kLogFilesFile = 7004,
  kLogFilesEnd = 7005,
  kLogHelp = 7006,
  kLogOldName = 7007,
  kLogNewName = 7008,
  kLogBoxes = 7009,
  kLogBoxesOld = 7010,
  kLogBoxesNew = 7011,
  kLogNotebooks = 7012,
  kLogWindows = 7013,
  kLogNoBox = 7014,
};
constexpr std::pair<CopyLogText, const char*> kLogFallback[] = {
    {kLogLabelsKept, "Message labels the design has already (not copied)"},
    {kLogLabelsKeptEnd, "End of the message labels not copied"},
    {kLogFiles, "Copied parts that name a file"},
    {kLogFilesPart, "Part"},
    {kLogFilesFile, "File"},
    {kLogFilesEnd, "End of the parts that name a file"},
    {kLogHelp, "Help copied"},
    {kLogOldName, "Old name"},
    {kLogNewName, "New name"},
    {kLogBoxes, "Message boxes renumbered"},
    {kLogBoxesOld, "Old number"},
    {kLogBoxesNew, "New number"},
    {kLogNotebooks, "Notebook texts copied"},
    {kLogWindows, "Windows copied"},
    {kLogNoBox, "no message box"},
};

std::string logText(CopyLogText id) {
  try {
    return IResourceLibrary("kapectrr").loadString(id).str();
  } catch (const IException&) {
    for (const auto& [number, text] : kLogFallback)
      if (number == id) return text;
    return {};
  }
}

std::string column(const std::string& left, const std::string& right) {
  std::string l = left;
  if (l.size() < 30) l.resize(30, ' ');
  return "    " + l + "    " + right;
}

// The bytes of a file before the copy, put back when it fails.
struct Snapshot {
  explicit Snapshot(std::string file) : file(std::move(file)) {
    try {
      before = plat::readFileBytes(this->file);
    } catch (const plat::Error&) {
    }
  }
  void restore() const {
    std::error_code ec;
    try {
      if (before)
        plat::replaceFile(file, *before);
      else
        std::filesystem::remove(file, ec);
    } catch (const plat::Error&) {
    }
  }
  std::string file;
  std::optional<std::string> before;
};

// A log section: an empty line, its heading, an empty line and, when given,
// the column heads and an empty line.
std::string section(const std::string& heading, const std::string& left = {}, const std::string& right = {}) {
  std::string text = "\n" + heading + "\n\n";
  if (!left.empty()) text += column(left, right) + "\n\n";
  return text;
}

// The alias of a message copied under `newNumber`: an alias that is empty
// or the old message index becomes the new one.
std::string copiedAlias(const std::string& alias, unsigned long oldNumber, unsigned long newNumber) {
  return alias.empty() || alias == makeMSGIndex(oldNumber) ? makeMSGIndex(newNumber) : alias;
}

// The number of the reference with the label, or -1 (also for no list).
long labelNumber(MRef* refs, Environment* ev, const std::string& label) {
  if (refs == nullptr || refs->getMessageRefCount(ev) == 0) return -1;
  return refs->getIDofMessageLabel(ev, label.c_str());
}

// The other document's message texts of the labels the copied parts use,
// copied under new numbers with a message reference each; a label this
// document has already is listed and not copied. Answers the log section.
std::string copyMessageLabels(TRUManager& merge, MRef* otherRefs, MRef* ownRefs, TxmFile& otherTexts,
                              TxmFile& ownTexts, Environment* ev, std::vector<unsigned short>& made) {
  std::istringstream words(merge.messageReferences());
  std::vector<std::string> labels;
  for (std::string label; words >> label;)
    if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
  long next = merge.nextMessageNumber();
  std::string listed;
  bool copied = false;
  for (const std::string& label : labels) {
    const long otherNumber = labelNumber(otherRefs, ev, label);
    if (otherNumber < 0) continue;
    if (labelNumber(ownRefs, ev, label) >= 0) {
      if (listed.empty()) listed = section(logText(kLogLabelsKept));
      listed += "    " + label + "\n";
      continue;
    }
    const std::string oldIndex = makeMSGIndex(static_cast<unsigned long>(otherNumber));
    const std::string alias =
        copiedAlias(otherTexts.extractAlias(oldIndex), static_cast<unsigned long>(otherNumber),
                    static_cast<unsigned long>(next));
    ownTexts.save(otherTexts.extract(oldIndex), makeMSGIndex(static_cast<unsigned long>(next)), "I", alias);
    ownRefs->makeNewMessageRef(ev, static_cast<unsigned short>(next), label.c_str());
    made.push_back(static_cast<unsigned short>(next));
    ++next;
    copied = true;
  }
  if (copied) ownTexts.writeToFile();
  if (!listed.empty()) listed += "\n" + logText(kLogLabelsKeptEnd) + "\n";
  merge.setNextMessageNumber(next);
  return listed;
}

// The copied parts that name a file.
std::string fileNameSection(TRUManager& merge) {
  std::string text;
  for (const auto& m : merge.partMap()) {
    if (m.fileName.empty()) continue;
    if (text.empty()) text = section(logText(kLogFiles), logText(kLogFilesPart), logText(kLogFilesFile));
    text += column(m.newWindow + ":" + m.newPart, m.fileName) + "\n";
  }
  if (!text.empty()) text += "\n" + logText(kLogFilesEnd) + "\n";
  return text;
}

// The message boxes of the numbers the merge of action subroutines gave
// anew, copied with their texts; answers the log section.
std::string copyRenumberedBoxes(TRUManager& merge, MBox* otherBoxes, MBox* ownBoxes, TxmFile& otherTexts,
                                TxmFile& ownTexts, Environment* ev, std::vector<unsigned short>& made) {
  std::string text;
  for (const auto* pair = merge.messageMapCursor(true); pair; pair = merge.messageMapCursor(false)) {
    const auto oldNumber = static_cast<unsigned long>(pair->first), newNumber = static_cast<unsigned long>(pair->second);
    MBox_MessageBox* box =
        otherBoxes ? otherBoxes->getMessageBoxWithMessageID(ev, static_cast<unsigned short>(oldNumber)) : nullptr;
    if (text.empty()) text = section(logText(kLogBoxes), logText(kLogBoxesOld), logText(kLogBoxesNew));
    text += column(std::to_string(oldNumber), std::to_string(newNumber)) +
            (box ? std::string() : "    " + logText(kLogNoBox)) + "\n";
    if (box == nullptr || ownBoxes == nullptr) continue;
    const std::string oldIndex = makeMSGIndex(oldNumber);
    const std::string alias = copiedAlias(otherTexts.extractAlias(oldIndex), oldNumber, newNumber);
    ownTexts.save(otherTexts.extract(oldIndex), makeMSGIndex(newNumber), "I", alias);
    ownBoxes->makeNewMessageBox(ev, static_cast<unsigned short>(newNumber), 0, box->messageType, box->responseButton,
                                box->moveable, box->defButton, alias.c_str());
    made.push_back(static_cast<unsigned short>(newNumber));
  }
  ownTexts.writeToFile();
  return text;
}

}  // namespace

int ODFManager::copyPWindowsFromOtherODF_E(const std::string& otherDirectory, const std::string& otherName,
                                           const std::string& windows, PWindow* target) {
  if (!documentFile_) setError(MgrErrNum(kMgrCopyNoFileRecord));
  if (otherDirectory.empty()) setError(MgrErrNum(kMgrCopyNoDirectory));
  if (otherName.empty()) setError(MgrErrNum(kMgrCopyNoName));

  std::string ownBase = documentFile_->path();
  if (plat::equalsNoCase(plat::extensionOf(ownBase), ".ODF")) ownBase.resize(ownBase.size() - 4);
  std::string otherDir = otherDirectory;
  if (otherDir.back() != '/' && otherDir.back() != '\\') otherDir += '/';
  const std::string otherBase = otherDir + otherName;

  GUIDO* doc = getGUIDOObject();
  Environment* ev = environment();
  unsigned short highest = 0;
  if (auto* boxes = dynamic_cast<MBox*>(doc->_get_mbox(ev))) highest = boxes->getMaxMessageID(ev);
  if (auto* refs = dynamic_cast<MRef*>(doc->_get_mref(ev))) highest = std::max(highest, refs->getMaxMessageID(ev));
  // Both projects' files as they are named, in whatever letter case: a
  // user's file is read and written, never a second one made beside it.
  const auto named = [](const std::string& base, const char* extension) {
    return plat::fileAsNamed(base + extension).string();
  };
  TRUManager merge(named(otherBase, ".WZN"), named(ownBase, ".WZN"), ownBase + ".MRG", highest + 1, ev);

  // What a failure puts back: the clones leave the design, the side files
  // and the program source get their bytes back.
  const Snapshot help(named(ownBase, ".wzf")), source(named(ownBase, ".WZN")), messages(named(ownBase, ".txm"));
  std::vector<PWindow*> clones;
  std::vector<unsigned short> madeRefs, madeBoxes;
  std::unique_ptr<ODFManager> other;
  try {
    other = std::make_unique<ODFManager>(otherDir.c_str(), (otherName + ".ODF").c_str(), 1);
    GUIDOManager* from = other->getGUIDOMgrObject();
    std::vector<PWindow*> sources;
    if (windows.empty()) {
      for (PWindow* w = from->getNextMainWindow_E(0); w; w = from->getNextMainWindow_E(1)) sources.push_back(w);
    } else {
      std::istringstream words(windows);
      for (std::string word; words >> word;) {
        const std::size_t dot = word.find('.');
        const std::string windowName = word.substr(0, dot), partName = dot == std::string::npos ? "" : word.substr(dot + 1);
        PWindow* found = nullptr;
        for (PWindow* w = from->getNextMainWindow_E(0); w && !found; w = from->getNextMainWindow_E(1)) {
          if (windowName != w->_get_s_Name(ev)) continue;
          if (partName.empty() || partName == windowName) found = w;
          for (PWindow* p = w->getNextDeepPWindow(ev, false, 1); p && !found; p = w->getNextDeepPWindow(ev, true, 1))
            if (partName == p->_get_s_Name(ev)) found = p;
        }
        if (found == nullptr) setError(MgrErrNum(kMgrCopyNoSuchWindow));
        sources.push_back(found);
      }
    }
    for (PWindow* w : sources)
      clones.push_back(from->clonePWindowCM_E(w, target, getGUIDOMgrObject(), other->getGUIDOObject(), &merge));

    // The log: every copied part with its old and new names.
    std::string log = section(logText(kLogWindows), logText(kLogOldName), logText(kLogNewName));
    for (const auto& m : merge.partMap())
      log += column(m.oldWindow + ":" + m.oldPart, m.newWindow + ":" + m.newPart) + "\n";

    // Help panels of the copied parts, their IDs and names changed.
    const std::string otherHelpFile = named(otherBase, ".wzf");
    HlpFile otherHelp(plat::withoutExtension(otherHelpFile), plat::extensionOf(otherHelpFile));
    std::string appended, helpLog;
    for (const auto& m : merge.partMap()) {
      const std::string oldId = std::to_string(m.oldId), newId = std::to_string(m.newId);
      const std::string text = otherHelp.extract(oldId);
      if (text.empty()) continue;
      if (helpLog.empty()) helpLog = section(logText(kLogHelp), logText(kLogOldName), logText(kLogNewName));
      helpLog += column(oldId + "." + m.oldPart, newId + "." + m.newPart) + "\n";
      std::string changed = text;
      const std::string from = oldId + "." + m.oldPart, to = newId + "." + m.newPart;
      for (std::size_t at = 0; (at = changed.find(from, at)) != std::string::npos; at += to.size())
        changed.replace(at, from.size(), to);
      appended += changed + "\n";
    }
    if (!appended.empty()) {
      try {
        plat::replaceFile(help.file, help.before.value_or(std::string()) + appended);
      } catch (const plat::Error&) {
        setError(MgrErrNum(kMgrCopyMergeFailed));
      }
    }
    log += helpLog;

    // Message texts of the copied parts' labels, and the parts naming files.
    const std::string otherTextFile = named(otherBase, ".txm");
    TxmFile otherTexts(plat::withoutExtension(otherTextFile), plat::extensionOf(otherTextFile)),
        ownTexts(plat::withoutExtension(messages.file), plat::extensionOf(messages.file));
    log += copyMessageLabels(merge, dynamic_cast<MRef*>(other->getGUIDOObject()->_get_mref(ev)),
                             dynamic_cast<MRef*>(doc->_get_mref(ev)), otherTexts, ownTexts, ev, madeRefs);
    checkOrmelError(MgrErrNum(kMgrCopyMergeFailed));
    log += fileNameSection(merge);
    const long numberBeforeMerge = merge.nextMessageNumber();
    // A log that cannot be written fails the copy: it is the only record of
    // what was renamed.
    try {
      plat::replaceFile(merge.mergeRequest().logFile, log);
    } catch (const plat::Error&) {
      setError(MgrErrNum(kMgrCopyMergeFailed));
    }

    // The action subroutines, which append their own section to the log. A
    // program source that cannot be written fails the copy; any other
    // failure is told by its number on the designer's main window, and the
    // copy goes on.
    if (!merge.mergeRequest().selection.empty()) {
      const int merged = mergeActionSubroutines(merge.mergeRequest());
      if (merged == kMergeNotWritten) setError(MgrErrNum(kMgrCopyMergeFailed));
      if (merged != kMergeDone) {
        QWidget* mainWindow = NylGlobal::p_MainWin;
        NylMessageBox(mainWindow ? mainWindow->windowTitle().toStdString() : std::string(), mainWindow)
            .show(static_cast<unsigned long>(merged), NylMessageBox::kError, 2);
      }
    }

    // The message boxes of the numbers the merge gave anew.
    std::string tail;
    if (merge.nextMessageNumber() != numberBeforeMerge) {
      tail += copyRenumberedBoxes(merge, dynamic_cast<MBox*>(other->getGUIDOObject()->_get_mbox(ev)),
                                  dynamic_cast<MBox*>(doc->_get_mbox(ev)), otherTexts, ownTexts, ev, madeBoxes);
      checkOrmelError(MgrErrNum(kMgrCopyMergeFailed));
    }

    // Notebook texts of the copied parts under their new IDs.
    TxcFile otherNotebooks(otherBase);
    bool notebooksLogged = false;
    for (const auto& m : merge.partMap()) {
      std::string text = otherNotebooks.extract(std::to_string(m.oldId));
      if (text.empty()) continue;
      if (!notebooksLogged) tail += section(logText(kLogNotebooks), logText(kLogOldName), logText(kLogNewName));
      notebooksLogged = true;
      tail += column(m.oldWindow + ":" + m.oldPart, m.newWindow + ":" + m.newPart) + "\n";
      std::string crlf;
      for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      const std::string id = std::to_string(m.newId);
      saveNBFiles(crlf.c_str(), id.c_str(), 1);
    }
    if (!tail.empty()) {
      try {
        std::string written;
        try {
          written = plat::readFileBytes(merge.mergeRequest().logFile);
        } catch (const plat::Error&) {
        }
        plat::replaceFile(merge.mergeRequest().logFile, written + tail);
      } catch (const plat::Error&) {
        setError(MgrErrNum(kMgrCopyMergeFailed));
      }
    }
    other.reset();
    return 0;
  } catch (const MgrException& e) {
    // Rolled back: the copied windows go, the files get their bytes back.
    other.reset();
    for (PWindow* clone : clones) {
      // The notebook texts stored for the copied parts go with them.
      if (Nyl_NBFileMgr* texts = NylGlobal::p_HelpTDFile) {
        texts->remove(clone);
        for (PWindow* p = clone->getNextDeepPWindow(ev, false, 1); p; p = clone->getNextDeepPWindow(ev, true, 1))
          texts->remove(p);
      }
      if (PWindow* parent = clone->get_pPWParentNoExceptions(ev))
        dynamic_cast<PContainerWindow*>(parent)->deleteChild(ev, clone);
      else
        doc->deleteChild(ev, clone);
    }
    if (auto* refs = dynamic_cast<MRef*>(doc->_get_mref(ev)))
      for (unsigned short id : madeRefs) refs->deleteMessageRefWithMessageID(ev, id);
    if (auto* boxes = dynamic_cast<MBox*>(doc->_get_mbox(ev)))
      for (unsigned short id : madeBoxes) boxes->deleteMessageBoxWithMessageID(ev, id);
    help.restore();
    source.restore();
    messages.restore();
    resetOrmelException();
    return e.majorError() == 6000 && e.minorError() == 6 ? kCopyDocumentFailed : kCopyFailed;
  }
}
