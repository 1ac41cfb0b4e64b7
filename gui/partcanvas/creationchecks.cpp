/*
 * Answers whether parts may be made in a target by running a class list through one shared check
 * against a single part. The class check tries the target and then its parent, while the paste
 * check reads the list from the clipboard of the current project and asks the target alone. Both
 * report through the codes of creationcheck, and a refusal leaves the caller's names and target
 * unchanged.
 */
#include "gui/partcanvas/creationchecks.h"

#include <string>
#include <vector>

#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/dbref/dbreflayout.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/room.h"
#include "gui/partmodel/pastechecks.h"

using namespace creationcheck;

GUIDOManager* designProject() {
  if (ODFManager* odf = getODFMgrObject(0)) return odf->getGUIDOMgrObject();
  IDesedit* active = IDesedit::ActiveDesignEditor();
  return active ? &active->manager() : nullptr;
}

int _MayClassesBeCreated(IString& names, PWindow** target, ormel::Environment* ev, int translate) {
  if (!target || !*target) return kNothingToCreate;
  std::vector<std::string> classes;
  if (!parseClassList(classes, names.c_str()) || classes.empty()) return kNothingToCreate;
  if (classes.size() > 1 && !mayMultipleControlsBeAdded(ev, *target)) return kOnePartOnly;
  for (const std::string& cls : classes) {
    bool accepted = false;
    // Kind 0 is the name itself; the further kinds are tried only when asked.
    for (unsigned kind = 0; !accepted; ++kind) {
      // An entry field is tried as itself for kind 0 and under its subfile name for kind 1; kind 2
      // has no translation, which ends the loop.
      if (kind > 0 && !translate) break;
      IString name(cls.c_str());
      if (!translateChildClassName(kind, name)) break;
      accepted = mayPartOfClassBeAdded(ev, *target, name.c_str());
    }
    // One refused class refuses the whole list, and names is still as the caller gave it.
    if (!accepted) return kClassRefused;
  }
  std::string rewritten;
  for (const std::string& cls : classes) rewritten += (rewritten.empty() ? "1 " : " 1 ") + cls;
  names = IString(rewritten.c_str());
  return kMayBeCreated;
}

int MayClassesBeCreated(IString& names, PWindow** target, ormel::Environment* ev, int translate) {
  if (!target || !*target) return kNothingToCreate;
  PWindow* parent = (*target)->get_pPWParentNoExceptions(ev);
  // The unattached value counts as no parent, so it is never asked below.
  if (parent == unattached<PWindow>()) parent = nullptr;
  if (std::string(names.c_str()).find_first_not_of(' ') == std::string::npos) {
    PWindow* answering = (*target)->mayHaveChildren(ev) ? *target : parent;
    return answering && answering->mayHaveChildren(ev) ? kMayBeCreated : kNothingToCreate;
  }
  IString own = names;
  const int code = _MayClassesBeCreated(own, target, ev, translate);
  if (code == kMayBeCreated || !parent) {
    if (code == kMayBeCreated) names = own;
    return code;
  }
  IString theParents = names;
  const int parentCode = _MayClassesBeCreated(theParents, &parent, ev, translate);
  // The parent's refusal replaces the target's: 8 from the target and 3 from the parent give 3.
  if (parentCode != kMayBeCreated) return parentCode;
  *target = parent;
  names = theParents;
  return kMayBeCreated;
}

// The pointer is a copy here, so a move to the parent does not reach the caller; only the code and
// names do.
int MayClassesBeCreated(IString& names, PWindow* target, ormel::Environment* ev, int translate) {
  return MayClassesBeCreated(names, &target, ev, translate);
}

int CanPasteBePerformed(PWindow** target, ormel::Environment* ev, int translate) {
  GUIDOManager* project = designProject();
  if (!project) return kNothingToCreate;
  try {
    // The empty handler drops the clipboard's messages during the check.
    const ClipBoard clipboard(*project, [](unsigned long, const std::string&) {});
    if (!clipboard.containsNylParts()) return kNothingToCreate;
    IString names(clipboard.classList().c_str());
    return _MayClassesBeCreated(names, target, ev, translate);
  } catch (const MgrException& e) {
    NylMessageBox(resourceText(resid::kMessageTitle), NylGlobal::p_MainWin)
        .show(resourceText(resid::kClipboardRestoreFailed) + " " + std::to_string(e.errorNumber()));
    return kNothingToCreate;
  }
}

int CanPasteBePerformed(PWindow* target, ormel::Environment* ev, int translate) {
  return CanPasteBePerformed(&target, ev, translate);
}
