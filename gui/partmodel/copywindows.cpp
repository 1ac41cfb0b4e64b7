// Copying windows from another design document into this one.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "gui/partmodel/actionmerge.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/indxfile.h"
#include "gui/partmodel/nbfilemgr.h"
#include "gui/partmodel/trumanager.h"
#include "platform/win/error.h"
#include "platform/win/filedata.h"

namespace {

constexpr int kCopyFailed = 14308;
constexpr int kCopyDocumentFailed = 14309;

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

}  // namespace

int ODFManager::copyPWindowsFromOtherODF_E(const std::string& otherDirectory, const std::string& otherName,
                                           const std::string& windows, PWindow* target) {
  if (!documentFile_) setError(MgrErrNum(kMgrCopyNoFileRecord));
  if (otherDirectory.empty()) setError(MgrErrNum(kMgrCopyNoDirectory));
  if (otherName.empty()) setError(MgrErrNum(kMgrCopyNoName));

  std::string ownBase = documentFile_->path();
  if (ownBase.size() >= 4 && ownBase.compare(ownBase.size() - 4, 4, ".ODF") == 0) ownBase.resize(ownBase.size() - 4);
  std::string otherDir = otherDirectory;
  if (otherDir.back() != '/' && otherDir.back() != '\\') otherDir += '/';
  const std::string otherBase = otherDir + otherName;

  GUIDO* doc = getGUIDOObject();
  Environment* ev = environment();
  unsigned short highest = 0;
  if (auto* boxes = dynamic_cast<MBox*>(doc->_get_mbox(ev))) highest = boxes->getMaxMessageID(ev);
  if (auto* refs = dynamic_cast<MRef*>(doc->_get_mref(ev))) highest = std::max(highest, refs->getMaxMessageID(ev));
  TRUManager merge(otherBase + ".WZN", ownBase + ".WZN", ownBase + ".MRG", highest + 1, ev);

  // What a failure puts back: the clones leave the design, the side files
  // and the program source get their bytes back.
  const Snapshot help(ownBase + ".wzf"), source(ownBase + ".WZN");
  std::vector<PWindow*> clones;
  std::vector<std::string> notebookIds;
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
    std::string log = "\n" + std::string("Windows copied") + "\n\n" + column("Old name", "New name") + "\n\n";
    for (const auto& m : merge.partMap())
      log += column(m.oldWindow + ":" + m.oldPart, m.newWindow + ":" + m.newPart) + "\n";

    // Help panels of the copied parts, their IDs and names changed.
    HlpFile otherHelp(otherBase, ".wzf");
    std::string appended, helpLog;
    for (const auto& m : merge.partMap()) {
      const std::string oldId = std::to_string(m.oldId), newId = std::to_string(m.newId);
      const std::string text = otherHelp.extract(oldId);
      if (text.empty()) continue;
      if (helpLog.empty()) helpLog = "\nHelp copied\n\n" + column("Old help", "New help") + "\n\n";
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
    try {
      plat::replaceFile(merge.mergeRequest().logFile, log);
    } catch (const plat::Error&) {
    }

    // The action subroutines, which append their own section to the log.
    if (!merge.mergeRequest().selection.empty() &&
        mergeActionSubroutines(merge.mergeRequest()) == kMergeNotWritten)
      setError(MgrErrNum(kMgrCopyMergeFailed));

    // Notebook texts of the copied parts under their new IDs.
    TxcFile otherTexts(otherBase);
    for (const auto& m : merge.partMap()) {
      std::string text = otherTexts.extract(std::to_string(m.oldId));
      if (text.empty()) continue;
      std::string crlf;
      for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      const std::string id = std::to_string(m.newId);
      if (saveNBFiles(crlf.c_str(), id.c_str(), 1)) notebookIds.push_back(id);
    }
    other.reset();
    return 0;
  } catch (const MgrException& e) {
    // Rolled back: the copied windows go, the files get their bytes back.
    other.reset();
    for (PWindow* clone : clones) {
      if (PWindow* parent = clone->get_pPWParentNoExceptions(ev))
        dynamic_cast<PContainerWindow*>(parent)->deleteChild(ev, clone);
      else
        doc->deleteChild(ev, clone);
    }
    if (Nyl_NBFileMgr* texts = Nyl_NBFileMgr::registered())
      for (const std::string& id : notebookIds) texts->save("", id, 1);
    help.restore();
    source.restore();
    resetOrmelException();
    return e.majorError() == 6000 && e.minorError() == 6 ? kCopyDocumentFailed : kCopyFailed;
  }
}
