/*
 * Carries out the part operations on the design document that document_ points to: making,
 * cloning, moving, deleting and looking up parts. The work goes through the part model, which
 * reports trouble in the shared Environment; checkOrmelError after a step turns such a report into
 * an exception with that step's number. setError throws as well, and the lines after a failed test
 * rely on it not returning. A new part gets its ID and name in makePWindow_E and its place in
 * makeIWindow_E, while a clone is made, attached and then filled by recursion over the source's
 * children.
 */
#include "gui/partmodel/guidomanager.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <vector>

namespace {

// A clone nested deeper than a design can be is refused: cloning a part
// into itself would otherwise go on for ever.
constexpr int kMaxCloneDepth = 64;
constexpr unsigned long kClientAreaBit = 0x80;

// Whether a part of that name stands in the window (the part model keeps
// no list of a window's part names yet, so the window is walked).
bool windowHoldsName(PWindow* window, Environment* ev, const std::string& name) {
  if (window == nullptr) return false;
  for (PWindow* p = window->getNextDeepPWindow(ev, false, 1); p; p = window->getNextDeepPWindow(ev, true, 1))
    if (partNameOf(p, ev) == name) return true;
  return false;
}

// Returns the direct children as a copied list, so the callers can attach, clone or move parts
// while they go through it without disturbing a walk in progress.
std::vector<PWindow*> childrenOf(PWindow* part, Environment* ev) {
  std::vector<PWindow*> out;
  for (PWindow* c = part->getNextShallowPWindow(ev, false, 1); c; c = part->getNextShallowPWindow(ev, true, 1))
    out.push_back(c);
  return out;
}

}  // namespace

CloneManipulator::~CloneManipulator() = default;

GUIDOManager::GUIDOManager() = default;

GUIDOManager::GUIDOManager(GUIDO* document, ODF* designFile) : document_(document), designFile_(designFile) {
  if (document_ == nullptr) {
    makeGUIDO_E();
    initializeGUIDO_E();
  }
}

GUIDOManager::~GUIDOManager() = default;

void GUIDOManager::makeGUIDO_E() {
  document_ = static_cast<GUIDO*>(GUIDONewClass(0, 0)->ormelNew(environment()));
  if (document_ == nullptr) setError(MgrErrNum(kMgrNoDocumentMade));
}

void GUIDOManager::initializeGUIDO_E() {
  std::srand(static_cast<unsigned>(std::clock()));  // the random renaming of main windows
  document_->initDefaultAttributes(environment());
  checkOrmelError(MgrErrNum(kMgrDocumentDefaults));
}

// The cast gives null both when no object was made and when the class is not a PWindow class, so
// both cases end in the same error. The part comes back with its ID and name but attached to
// nothing; makeIWindow_E does that.
PWindow* GUIDOManager::makePWindow_E(const char* className) {
  auto* part = dynamic_cast<PWindow*>(makeOrmelObject_E(className));
  if (part == nullptr) setError(kMgrNoObjectMade);
  initializeUniqueAttributes_E(part, true, true);
  return part;
}

void GUIDOManager::initializeUniqueAttributes_E(PWindow* part, bool assignIDs, bool assignName) {
  Environment* ev = environment();
  if (assignIDs) {
    // A part that requires no ID gets an internal one. Otherwise as many new IDs are drawn from
    // the document as the part requires: with 3 required, three are drawn and set in turn, the
    // last one drawn being set last.
    const auto n = static_cast<long>(part->numberOfIDsRequired(ev));
    if (n == 0) part->_set_ul_ID(ev, document_->getInternalPWindowID(ev));
    for (long i = 0; i < n; ++i) part->_set_ul_ID(ev, document_->getNewPWindowID(ev));
  }
  // The name is initialized from the ID, so the IDs have to be set before this step.
  if (assignName) part->initializeName(ev, part->_get_ul_ID(ev));
  checkOrmelError(MgrErrNum(kMgrUniqueAttributes));
}

// Attaches a part and has the part model build it, by one of three routes chosen from parent,
// position and addToParent. A part without a parent is put into the document's own list first, and
// makeIWindow is then told not to add it a second time.
void GUIDOManager::makeIWindow_E(PWindow* part, PWindow* parent, QWidget* parentWindow, bool makeLiveWindow,
                                 bool initDefaults, bool addToParent, long position, bool checkImplicitChild,
                                 long passOnFlag) {
  Environment* ev = environment();
  if (addToParent && parent == nullptr) {
    document_->addPWindow(ev, part, position);
    checkOrmelError(MgrErrNum(kMgrAddToDocument));
  }
  (void)parentWindow;
  // Position -1 names no particular place, and a main window has already got its place from
  // addPWindow above, so both take the call without an index.
  if (position == -1 || parent == nullptr) {
    part->makeIWindow(ev, parent, nullptr, makeLiveWindow, initDefaults, addToParent && parent != nullptr,
                      passOnFlag);
    checkOrmelError(MgrErrNum(kMgrBuildWindow));
  } else if (addToParent) {
    part->makeIWindowWithIndex(ev, parent, makeLiveWindow, initDefaults, true, position, passOnFlag);
    checkOrmelError(MgrErrNum(kMgrBuildAtPosition));
  } else {
    // A position makes sense only for a part that is being added: a parent with position 2 and
    // addToParent false ends in error 1015.
    setError(MgrErrNum(kMgrBadPositionWithoutAdd));
  }
  // With passOnFlag 0 no implicit child was asked for, so none is missed. Clones made in the
  // editor pass true for the check but leave the flag at 0, and so skip this test; their children
  // come from the source.
  if (checkImplicitChild && passOnFlag != 0 && part->createsImplictChild(ev) &&
      part->getNextShallowPWindow(ev, false, 0) == nullptr)
    setError(MgrErrNum(kMgrImplicitChildMissing));
}

PWindow* GUIDOManager::clonePWindow_E(PWindow* source, PWindow* newParent, QWidget* parentWindow, CloneType type,
                                      OrmelTree tree, GUIDOManager* target, long position,
                                      CloneManipulator* manipulator) {
  // The mark is set on the target document before the first part arrives. deletePWindow_E reads
  // the same mark and then leaves out the removal of event links.
  if (type == CloneForClipboard && target) target->getGUIDOObject()->_set_b_IGUIDO(environment(), true);
  // newParent is handed over twice: as the parent of the top clone, and as the stop mark that the
  // recursion carries unchanged down to the deepest level.
  PWindow* clone = clonePWindow_I(newParent, source, newParent, parentWindow, type, tree, target, position,
                                  manipulator, 0);
  // Clears one style bit on the top clone after the whole tree is made; the clones below it are
  // not touched. Styles of 0x81 become 0x01.
  if (type == CloneForClipboard && clone)
    clone->_set_ul_TolqaStyles(environment(), clone->_get_ul_TolqaStyles(environment()) & ~kClientAreaBit);
  return clone;
}

// Makes an object of the source's class, copies the attributes, settles the ID, attaches the clone
// and then calls itself for the children. A clone is attached before its children are made, so a
// failure further down leaves the parts finished so far in the document.
PWindow* GUIDOManager::clonePWindow_I(PWindow* stopMark, PWindow* source, PWindow* newParent, QWidget* parentWindow,
                                      CloneType type, OrmelTree tree, GUIDOManager* target, long position,
                                      CloneManipulator* manipulator, int depth) {
  Environment* ev = environment();
  // The target manager, when given, supplies the new IDs and takes clones that have no parent
  // outside the editor case; otherwise this manager does both.
  GUIDOManager* m = target ? target : this;
  if (newParent && !newParent->mayHaveChildren(ev)) setError(MgrErrNum(kMgrCloneParentNoChildren));
  // The top clone has depth 0, so depths 0 to 64 are made and a part at depth 65 is refused.
  if (depth > kMaxCloneDepth) setError(MgrErrNum(kMgrCloneMade));
  auto* clone = dynamic_cast<PWindow*>(makeOrmelObject_E(source->get_s_ClassName(ev)));
  if (clone == nullptr) setError(MgrErrNum(kMgrCloneMade));
  source->copyAttributes(ev, clone, type != CloneInEditor);
  checkOrmelError(MgrErrNum(kMgrCloneMade));
  // The clipboard keeps the source's IDs; every other clone gets new ones.
  if (type == CloneForClipboard) clone->_set_ul_ID(ev, source->_get_ul_ID(ev));
  // No name is initialized, so the clone keeps what copyAttributes gave it. For the clipboard both
  // flags are false, and the call comes down to the error check for the ID set just before.
  m->initializeUniqueAttributes_E(clone, type != CloneForClipboard, false);
  // In the editor the clone goes through makeIWindow_E, without a live window and without defaults
  // that could replace the copied attributes. The other types are just added to the parent or the
  // document.
  if (type == CloneInEditor) {
    makeIWindow_E(clone, newParent, parentWindow, false, false, true, position, true);
  } else {
    if (newParent)
      newParent->addChildPWindow(ev, clone, position);
    else
      m->getGUIDOObject()->addPWindow(ev, clone, position);
    checkOrmelError(MgrErrNum(kMgrCloneAttached));
  }
  if (tree == 0 && source->mayHaveChildren(ev)) {
    for (PWindow* child : childrenOf(source, ev)) {
      // Stops a clone from feeding on itself. When a part is cloned into itself, the new clone is
      // already among the source's children; when it is cloned into one of its own descendants,
      // the stop mark is met on the way down. Going on from either would copy the copies.
      if (child == stopMark || child == clone) break;
      // The children are attached with -1 in the order of the source, so the position given by the
      // caller counts for the top clone alone.
      clonePWindow_I(stopMark, child, clone, nullptr, type, tree, target, -1, manipulator, depth + 1);
    }
  }
  // This comes after the recursion, so the manipulator sees a clone whose children are finished.
  // At a rejection the clone is already attached, and the exception does not detach it.
  if (manipulator && manipulator->updateClone(source, clone) == 0) setError(MgrErrNum(kMgrCloneRejected));
  return clone;
}

PWindow* GUIDOManager::clonePWindowCM_E(PWindow* source, PWindow* newParent, GUIDOManager* target,
                                        GUIDO* sourceDocument, TRUManager* merge) {
  return clonePWindowCM_I(newParent, source, newParent, target, sourceDocument, merge, 0);
}

// Differs from the ordinary clone in what it records: the IDs, names, message labels and
// subroutine names that change go into the merge record. The clone is attached before its names
// are read, because its window is found through getTopParent and the document may have changed a
// name to keep it unique.
PWindow* GUIDOManager::clonePWindowCM_I(PWindow* stopMark, PWindow* source, PWindow* newParent,
                                        GUIDOManager* target, GUIDO* sourceDocument, TRUManager* merge, int depth) {
  Environment* ev = environment();
  GUIDO* doc = (target ? target : this)->getGUIDOObject();
  if (newParent && !newParent->mayHaveChildren(ev)) setError(MgrErrNum(kMgrCloneParentNoChildren));
  if (depth > kMaxCloneDepth) setError(MgrErrNum(kMgrMergeCloneMade));
  auto* clone = dynamic_cast<PWindow*>(makeOrmelObject_E(source->get_s_ClassName(ev)));
  if (clone == nullptr) setError(MgrErrNum(kMgrMergeCloneMade));
  source->copyAttributes(ev, clone, true);
  checkOrmelError(MgrErrNum(kMgrMergeCloneMade));
  if (newParent)
    newParent->addChildPWindow(ev, clone, -1);
  else
    doc->addPWindow(ev, clone, -1);
  checkOrmelError(MgrErrNum(kMgrMergeCloneAttached));

  const std::string oldWindow = partNameOf(source->getTopParent(ev), ev);
  const std::string oldPart = partNameOf(source, ev);
  const std::string newWindow = partNameOf(clone->getTopParent(ev), ev);
  const std::string newPart = partNameOf(clone, ev);
  // A part that kept its name still needs a rename entry when its window got another name, because
  // the pair of window and part identifies it.
  if (oldWindow != newWindow || oldPart != newPart) merge->addPartRename(oldWindow, oldPart, newWindow, newPart);
  const unsigned long oldId = source->_get_ul_ID(ev);
  // One ID is drawn whatever the part requires, unlike in initializeUniqueAttributes_E.
  const unsigned long newId = doc->getNewPWindowID(ev);
  clone->_set_ul_ID(ev, newId);
  const char* file = clone->getFileName(ev);
  // Mind the order of the fields: the windows go in as old then new, but the parts as new then
  // old. All four are strings, so the compiler would not notice a swap.
  merge->partMap().push_back({newId, oldId, oldWindow, newWindow, newPart, oldPart, file ? file : ""});

  if (source->isTooltipType(ev)) addMessageRef(source->_get_s_TooltipText(ev), merge);
  const ClassEnum control = source->queryControlType(ev);
  // Entry fields carry a validation message besides the tooltip and window texts, and it is
  // reached through the format entry class.
  if (control == ClassEnum::EntryField || control == ClassEnum::SubfileEntryField)
    if (auto* entry = dynamic_cast<PFormatEntryWindow*>(source))
      addMessageRef(entry->_get_s_ValidationMessage(ev), merge);
  addMessageRef(source->queryWindowText(ev), merge);

  // The two attributes are parallel lists of words: word k of the events belongs to word k of the
  // subroutines. The loop ends with the shorter list, so a word without a partner makes no link.
  const auto events = blankWords(source->_get_s_EventName(ev));
  const auto subroutines = blankWords(source->_get_s_ActionSubroutineName(ev));
  for (std::size_t k = 0; k < events.size() && k < subroutines.size(); ++k) {
    const std::string& s = subroutines[k];
    std::string renamed = s;
    // A subroutine may be linked from several parts. The first link decides its new name, and
    // later ones take that name from the merge record.
    if (const std::string* known = merge->findSubroutineRename(s)) {
      renamed = *known;
    } else {
      std::vector<std::string> pieces;
      std::stringstream in(s);
      for (std::string piece; std::getline(in, piece, '+');) pieces.push_back(piece);
      // A name of three pieces is read as part, middle piece and window. If PB1 of WIN1 arrives in
      // WIN2, PB1+X+WIN1 becomes PB1+X+WIN2, provided the source document knows WIN1 and the new
      // window holds PB1. A name that already fits the clone, or has another number of pieces,
      // stays as it is.
      if (pieces.size() == 3) {
        const std::string &p = pieces[0], &w = pieces[1], &n = pieces[2];
        PWindow* top = clone->getTopParent(ev);
        if (!(n == newWindow && p == newPart) && sourceDocument->locateName(ev, n.c_str()) &&
            (n == p || windowHoldsName(top, ev, p)))
          renamed = newPart + "+" + w + "+" + newWindow;
      }
      // Runs for rebuilt and unchanged names alike. While the receiving document already has the
      // name, DUP0000000, DUP0000001 and so on are tried until one is free.
      for (unsigned long counter = 0; doc->locateActionSubroutine(ev, renamed.c_str()); ++counter) {
        char dup[16];
        std::snprintf(dup, sizeof dup, "DUP%07lu", counter);
        renamed = dup;
      }
      // Recorded even when the name did not change, so the next link to this subroutine takes the
      // same name and skips the collision test.
      merge->addSubroutineRename(s, renamed);
    }
    doc->addLink(ev, clone, events[k].c_str(), renamed.c_str(), 0);
  }
  if (source->mayHaveChildren(ev)) {
    for (PWindow* child : childrenOf(source, ev)) {
      if (child == stopMark || child == clone) break;
      clonePWindowCM_I(stopMark, child, clone, target, sourceDocument, merge, depth + 1);
    }
  }
  return clone;
}

void addMessageRef(const char* text, TRUManager* merge) {
  // An empty text fails the test on its first character, so null and empty are both passed over.
  // The blank added at the end separates the labels in the one string that collects them.
  if (text && text[0] == '^') merge->messageReferences() += std::string(text) + " ";
}

// Moves a part within its parent, within the document's list of main windows (both parents null),
// or from one container to another. The part is given directly, or with byIndex by its place under
// the old parent.
void GUIDOManager::movePWindow_E(PWindow* part, long index, bool byIndex, PWindow* parent, PWindow* newParent,
                                 long newIndex, bool rebuild) {
  Environment* ev = environment();
  if (newParent && !newParent->mayHaveChildren(ev)) setError(MgrErrNum(kMgrMoveNewParentNoChildren));
  if (parent && !parent->mayHaveChildren(ev)) setError(MgrErrNum(kMgrMoveOldParentNoChildren));
  auto* oldContainer = dynamic_cast<PContainerWindow*>(parent);
  if (parent && !oldContainer) setError(MgrErrNum(kMgrMoveOldParentNoChildren));
  if (byIndex) {
    if (oldContainer) {
      const std::vector<PWindow*> children = childrenOf(oldContainer, ev);
      // The range is tested before the list is read: with three children, index 3 or -1 gives null
      // and so error 1172.
      part = index >= 0 && index < static_cast<long>(children.size()) ? children[static_cast<std::size_t>(index)]
                                                                       : nullptr;
      if (part == nullptr) setError(MgrErrNum(kMgrMoveChildAtIndex));
    } else {
      part = document_->getChildPWindowWithIndex(ev, index);
    }
    checkOrmelError(MgrErrNum(kMgrMoveChildAtIndex));
  }
  // A subfile's children are columns of its live control: the live window
  // goes before the move.
  if (parent && parent->metaclassObject() && parent->metaclassObject()->isSubfileType(ev)) {
    part->deleteIWindow(ev);
    checkOrmelError(MgrErrNum(kMgrMoveDropWindow));
  }
  if (newParent == parent) {
    // The move inside one parent works by index, so for a part given directly its present index is
    // looked up first.
    if (!byIndex) {
      index = parent ? parent->getIndexOfPWindow(ev, part) : document_->getIndexOfPWindow(ev, part);
      checkOrmelError(MgrErrNum(kMgrMoveIndexRead));
    }
    if (oldContainer)
      oldContainer->moveChildPWindow(ev, index, newIndex);
    else
      document_->moveChildPWindow(ev, index, newIndex);
    checkOrmelError(MgrErrNum(kMgrMoveInParent));
  } else {
    // A main window moves only inside the document's list, never under a part.
    if (oldContainer == nullptr) setError(MgrErrNum(kMgrMoveToOther));
    if (rebuild) part->deleteIWindow(ev);
    oldContainer->moveChildPWindowToAnother(ev, part, dynamic_cast<PContainerWindow*>(newParent), newIndex);
    checkOrmelError(MgrErrNum(kMgrMoveToOther));
  }
  if (rebuild) {
    // The live window is built again, in the live window of its parent.
    PWindow* holder = part->get_pPWParentNoExceptions(ev);
    // A move to another parent has already dropped the live window if rebuild was asked for; a
    // move inside one parent has not, and does it at this point. The holder was read after the
    // move and is therefore the new parent.
    if (part->isIWindowInstantiated(ev)) part->deleteIWindow(ev);
    part->restorePWindow(ev, holder ? holder->get_pIWindow(ev) : nullptr, -1);
    checkOrmelError(MgrErrNum(kMgrMoveRebuild));
  }
}

void GUIDOManager::deletePWindow_E(PWindow* part, PWindow* parent) {
  Environment* ev = environment();
  // The event links of the part and of the parts below it go first (a
  // stand-alone document keeps none). A removal the table refuses leaves
  // the rest to the deletion, which drops whatever entries still name a
  // part it frees.
  if (ev->_major == ormel::NO_EXCEPTION && ormel::ormelIsObj(part) && !document_->_get_b_IGUIDO(ev)) {
    // The part and its descendants are collected before any link is removed, so the removals do
    // not run in the middle of the walk.
    std::vector<PWindow*> tree{part};
    for (PWindow* p = part->getNextDeepPWindow(ev, false, 1); p; p = part->getNextDeepPWindow(ev, true, 1))
      tree.push_back(p);
    for (PWindow* p : tree) {
      const char* events = p->_get_s_EventName(ev);
      if (!events || !*events) continue;
      try {
        removeAllLinks_E(p);
      } catch (const MgrException&) {
        // Clears the reported error. If it stayed, the check after the deletion would report the
        // failed link removal as a failed deletion.
        resetOrmelException();
      }
    }
  }
  if (parent == nullptr) {
    document_->deleteChild(ev, part);
    checkOrmelError(MgrErrNum(kMgrDeleteMainWindow));
    return;
  }
  auto* container = dynamic_cast<PContainerWindow*>(parent);
  if (container == nullptr || !parent->mayHaveChildren(ev)) setError(MgrErrNum(kMgrDeleteParentNoChildren));
  container->deleteChild(ev, part);
  checkOrmelError(MgrErrNum(kMgrDeleteChild));
}

PWindow* GUIDOManager::getNextMainWindow_E(OrmelSequence sequence) {
  return document_->getNextPWindow(environment(), sequence != 0);
}

long GUIDOManager::getNumberOfMainWindows_E() { return document_->getPWindowCount(environment()); }

// The search starts at the parent, so a frame window passed in is not its own answer. The result
// is null when no frame window lies above the part.
PWindow* GUIDOManager::getFrameWindowOfChildPWindow_E(PWindow* part) {
  Environment* ev = environment();
  PWindow* p = part;
  do {
    p = p->get_pPWParent(ev);
    checkOrmelError(MgrErrNum(kMgrFrameOfChild));
  } while (p && p->queryControlType(ev) != ClassEnum::FrameWindow);
  return p;
}

// The index counts within the parent, or within the document's list for a main window, which has
// no parent.
long GUIDOManager::getIndexOfPWindow_E(PWindow* part) {
  Environment* ev = environment();
  PWindow* parent = part->get_pPWParent(ev);
  checkOrmelError(MgrErrNum(kMgrParentOfIndex));
  if (parent == nullptr) {
    const long index = document_->getIndexOfPWindow(ev, part);
    checkOrmelError(MgrErrNum(kMgrIndexInDocument));
    return index;
  }
  const long index = parent->getIndexOfPWindow(ev, part);
  checkOrmelError(MgrErrNum(kMgrIndexInParent));
  return index;
}
