// The parts list's items: filled from the design document, kept in step with
// the design editors' hierarchy notices, its views and selection marks, and
// the identifiers and searches through which the interpreter names parts.
#include "gui/kapedesign/partslist/partslist.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "gui/kapedesign/base/iconview.h"
#include "gui/kapedesign/partslist/partsdrop.h"
#include "gui/partcanvas/creationchecks.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/glass/selection.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr unsigned long kPartsListId = 15010;

// The list that takes the design editors' hierarchy notices.
ProjectPartsList* noticeTarget = nullptr;
// The receivers are plain functions without an object, so they reach the list through noticeTarget
// and drop what arrives while there is none.
void receiveHierarchyNotice(QWidget*, unsigned long, const HierarchyChangeMessage& notice) {
  if (!noticeTarget) return;
  noticeTarget->noticeArrived();
  noticeTarget->hierarchyChanged(&notice);
}
void receiveEditorsChanged() {
  if (noticeTarget) noticeTarget->showOpenWindows();
}
void receiveSelection(IGlass* glass, bool selected, bool exclusive) {
  if (noticeTarget && glass)
    if (PartListItem* item = noticeTarget->itemOf(glass->part())) noticeTarget->syncSelection(item, selected, exclusive);
}

}  // namespace

// Null means that no design editor shows the part; showOpenWindows turns this answer into the
// item's in-use mark.
IGlass* PartListItem::glass() const {
  for (IDesedit* editor : IDesedit::xAllDesignEditors())
    if (IGlass* g = editor->glassOf(part_)) return g;
  return nullptr;
}

std::size_t PartListItem::secondTextFrom() const {
  // The label: the text from the second character after the name.
  const std::string text = iconText().str();
  // For "OK Press me" the blank is at 2 and the result is 3. "OK" alone, or "OK " with nothing
  // behind the blank, has no second text.
  const std::size_t blank = text.find(' ');
  return blank == std::string::npos || blank + 1 >= text.size() ? noSecondText : blank + 1;
}

ProjectPartsList::ProjectPartsList(IWindow* mainWindow)
    : IContainerControl(kPartsListId, mainWindow, mainWindow), mainWindow_(mainWindow) {
  setObjectName("partslist");
  showTreeView();
  // The designer's own font; the icons keep the container's size, the
  // style's small icon size.
  NylGlobal::setNiceFont(ownWidget());
  installHandlers();
  partsdrop::enableDrop(*this, mainWindow, ownWidget());
  // Set before the receivers are installed, so that the first notice finds its list. A list
  // created later takes the notices over.
  noticeTarget = this;
  HierarchyChangeMessage::setReceiver(receiveHierarchyNotice);
  SelectionList::setReceiver(receiveSelection);
  IDesedit::setEditorsReceiver(receiveEditorsChanged);
}

ProjectPartsList::~ProjectPartsList() {
  releaseWatchers();
  // A list that is no longer the target leaves the receivers alone, since they serve its
  // successor.
  if (noticeTarget == this) {
    noticeTarget = nullptr;
    HierarchyChangeMessage::setReceiver(nullptr);
    SelectionList::setReceiver(nullptr);
    IDesedit::setEditorsReceiver(nullptr);
  }
  IContainerControl::endEdit();
  removeHandlers();
  // The container holds plain pointers to the items, so it lets go of them before owned_ is
  // destroyed with the members.
  removeAllObjects();
}

// Sets the manager without filling the list; refresh() is the call that does both.
void ProjectPartsList::setManager(GUIDOManager* parts) {
  removeItems();
  parts_ = parts;
}

ormel::Environment* ProjectPartsList::environment() const { return parts_ ? parts_->environment() : nullptr; }

void ProjectPartsList::clear() {
  // The project's parts go with it: nothing here may reach them any more.
  releaseWatchers();
  removeItems();
  // Comes last, because detaching the watchers above needs the environment, which is reached
  // through parts_.
  parts_ = nullptr;
}

void ProjectPartsList::removeItems() {
  IContainerControl::endEdit();
  removeAllObjects();
  // The items die here, after the container has dropped its pointers to them; popupItem_ would
  // dangle if it were kept.
  owned_.clear();
  popupItem_ = nullptr;
}

void ProjectPartsList::refresh(GUIDOManager& parts) {
  parts_ = &parts;
  // Each refresh may report a fatal failure once more; within one filling the flag holds it to a
  // single message.
  fatalSent_ = false;
  rebuild();
}

void ProjectPartsList::rebuild() {
  // Refreshing is off while the items are replaced, and is turned on again after the open marks
  // are set. The new items start without the old ones' selection marks.
  setRefreshOn(false);
  removeItems();
  try {
    // The catch below covers the walk over the windows; a failure inside one window's subtree is
    // caught in addPart, so the other windows are still added.
    for (PWindow* window : childParts(nullptr)) addPart(window, nullptr);
  } catch (const MgrException&) {
    tell(kPartModelFailed);
  }
  showOpenWindows();
  setRefreshOn(true);
}

void ProjectPartsList::showOpenWindows() {
  for (const auto& item : owned_) setInUse(item.get(), item->glass() != nullptr);
}

// The name comes first, then one blank and the label: name "PB1" with label "OK" gives "PB1 OK".
// itemName and secondTextFrom take the text apart by that blank, so the format must not change
// alone.
IString ProjectPartsList::itemText(PWindow* part) const {
  ormel::Environment* ev = environment();
  const char* name = part->_get_s_Name(ev);
  IString text = name ? name : "";
  if (!part->isDirectEditType(ev)) return text;
  // The label follows the name; an empty one adds nothing.
  const std::string label = part->getExternalText(ev, 0);
  if (!label.empty()) text += " " + IString(label.c_str());
  return text;
}

// The id is read while the part is at hand and kept in the item, which lets findByIds search
// without the part model.
PartListItem* ProjectPartsList::makeItem(PWindow* part) {
  auto item = std::make_unique<PartListItem>(part, part->_get_ul_ID(environment()));
  item->setIconText(itemText(part));
  item->setClassIcon(partClassIcon(parts_, part, environment()));
  if (view_ != kViewC) item->setIcon(item->classIcon());
  // The vector owns the item and the container just points to it. The returned pointer stays good
  // when the vector grows, since the unique_ptr moves and not the item.
  owned_.push_back(std::move(item));
  return owned_.back().get();
}

// A null part asks for the main windows. The first call of each walk starts it (false or 0) and
// the later ones continue it (true or 1). The walk is finished before the caller sees a child, so
// recursion over the result does not nest walks.
std::vector<PWindow*> ProjectPartsList::childParts(PWindow* part) const {
  std::vector<PWindow*> children;
  if (part) {
    ormel::Environment* ev = environment();
    for (PWindow* c = part->getNextShallowPWindow(ev, false, 0); c; c = part->getNextShallowPWindow(ev, true, 0))
      children.push_back(c);
  } else if (parts_) {
    for (int more = 0;; more = 1) {
      PWindow* window = parts_->getNextMainWindow_E(more);
      if (!window) break;
      children.push_back(window);
    }
  }
  return children;
}

void ProjectPartsList::addChildren(PWindow* part, PartListItem* item) {
  for (PWindow* child : childParts(part)) addPart(child, item);
}

// Nothing is thrown to the caller: a failure is reported and the walk goes on with the next
// sibling. The result is null if the item could not be made, and may lack children if the failure
// came later.
PartListItem* ProjectPartsList::addPart(PWindow* part, PartListItem* parent) {
  PartListItem* item = nullptr;
  try {
    item = makeItem(part);
    addObject(item, parent);
    addChildren(part, item);
  } catch (...) {
    failedBeyondRecovery();
  }
  return item;
}

// Like addPart, but at a place among siblings: after is the item of the preceding sibling, or null
// when there is none.
PartListItem* ProjectPartsList::insertPart(PWindow* part, PartListItem* after, PartListItem* parent) {
  PartListItem* item = nullptr;
  try {
    item = makeItem(part);
    addObjectAfter(item, after, parent);
    addChildren(part, item);
  } catch (...) {
    failedBeyondRecovery();
  }
  return item;
}

void ProjectPartsList::addMissingParts(PartListItem* parent) {
  if (!parts_) return;
  PWindow* holder = parent ? parent->part() : nullptr;
  // The design editor that shows the parent part makes the new parts' live
  // windows too.
  IGlass* glass = parent ? parent->glass() : nullptr;
  IDesedit* editor = glass ? glass->editor() : nullptr;
  // The walk starts again after each insertion: the part model's walk
  // over the children is not safe against a nested walk.
  for (bool added = true; added;) {
    added = false;
    std::vector<PWindow*> children;
    try {
      children = childParts(holder);
    } catch (const MgrException&) {
      tell(kPartModelFailed);
      return;
    }
    // Follows the last listed sibling. With A and C listed and B new, it stands at A when B is
    // met, so B goes in between.
    PartListItem* last = nullptr;
    for (PWindow* child : children) {
      if (PartListItem* had = itemOf(child)) {
        last = had;
        continue;
      }
      insertPart(child, last, parent);
      makeLiveIn(editor, child);
      added = true;
      break;
    }
  }
}

// A null editor means that no design window shows the parent, so no live window is needed.
void ProjectPartsList::makeLiveIn(IDesedit* editor, PWindow* part) {
  if (!editor) return;
  ormel::Environment* ev = environment();
  try {
    if (!part->get_pIWindow(ev)) {
      PWindow* up = part->get_pPWParentNoExceptions(ev);
      // A part can have no parent or the unattached marker in its place; both are restored without
      // a parent window and with index -1.
      const bool attached = up && up != unattached<PWindow>();
      part->restorePWindow(ev, attached ? part->getIWindowParent(ev, up) : nullptr,
                           attached ? up->getIndexOfPWindow(ev, part) : -1);
      // Qt leaves a child widget hidden when it is added to a parent already visible, so it is
      // shown here; a window of its own is left alone.
      if (QWidget* live = part->get_pIWindow(ev); live && !live->isWindow()) live->show();
    }
    // Made after the live window exists, and also for a part that had one before.
    editor->makeGlassForPWindow(part);
  } catch (const MgrException&) {
    failedBeyondRecovery();
  }
}

// Compares pointers and never looks into the part, so it can also tell whether a remembered part
// is still listed; completePendingDrop relies on that.
PartListItem* ProjectPartsList::itemOf(const PWindow* part) const {
  if (!part) return nullptr;
  for (const auto& item : owned_)
    if (item->part() == part) return item.get();
  return nullptr;
}

std::vector<PartListItem*> ProjectPartsList::items(const PartListItem* parent) const {
  std::vector<PartListItem*> out;
  for (IContainerObject* o : childrenOf(parent)) out.push_back(static_cast<PartListItem*>(o));
  return out;
}

PartListItem* ProjectPartsList::parentItem(const PartListItem* item) const {
  return static_cast<PartListItem*>(parentOf(item));
}

void ProjectPartsList::removeItem(PartListItem* item) {
  if (popupItem_ == item) popupItem_ = nullptr;
  // Collects the whole subtree before removeObject, while the container still knows the children.
  // The loop goes by index because push_back may move the vector: window W yields W, then its
  // child P, then P's child Q.
  std::vector<PartListItem*> doomed{item};
  for (std::size_t i = 0; i < doomed.size(); ++i)
    for (PartListItem* child : items(doomed[i])) doomed.push_back(child);
  removeObject(item);
  // Destroys the items, so none of them may be used below; the pointers in doomed are compared and
  // not followed.
  std::erase_if(owned_, [&](const std::unique_ptr<PartListItem>& p) {
    return std::find(doomed.begin(), doomed.end(), p.get()) != doomed.end();
  });
  if (popupItem_ && std::find(doomed.begin(), doomed.end(), popupItem_) != doomed.end()) popupItem_ = nullptr;
}

// Looks in the part model, not in the list, so it finds a part that has no item yet. Equal ids
// name the window itself. Null covers an unknown window, an unknown part and a failing model.
PWindow* ProjectPartsList::partOfIds(unsigned long partId, unsigned long windowId) const {
  if (!parts_) return nullptr;
  ormel::Environment* ev = environment();
  try {
    for (int more = 0;; more = 1) {
      PWindow* window = parts_->getNextMainWindow_E(more);
      if (!window) return nullptr;
      if (window->_get_ul_ID(ev) != windowId) continue;
      if (partId == windowId) return window;
      for (PWindow* p = window->getNextDeepPWindow(ev, false, 0); p; p = window->getNextDeepPWindow(ev, true, 0))
        if (p->_get_ul_ID(ev) == partId) return p;
      return nullptr;
    }
  } catch (const MgrException&) {
    return nullptr;
  }
}

// When the caller passes the part, the notice's ids are not looked up. No notice, or a kind not
// handled here, leads to a full rebuild.
void ProjectPartsList::hierarchyChanged(const HierarchyChangeMessage* notice, PWindow* part) {
  if (!notice) {
    rebuild();
    return;
  }
  ormel::Environment* ev = environment();
  switch (notice->kind) {
    case kPartAdded: {
      PWindow* p = part ? part : partOfIds(notice->partId, notice->windowId);
      // A part already listed is left as it is, so a repeated notice adds no second item.
      if (!p || itemOf(p)) return;
      PWindow* parent = p->get_pPWParentNoExceptions(ev);
      if (parent == unattached<PWindow>()) parent = nullptr;
      PartListItem* parentItem = itemOf(parent);
      // A parent without an item is not listed yet; when it is inserted, addChildren brings this
      // part along.
      if (parent && !parentItem) return;
      PWindow* previous = nullptr;
      // The part model's order decides the place: the sibling just before the part becomes the
      // item to insert after.
      for (PWindow* c : childParts(parent)) {
        if (c == p) break;
        previous = c;
      }
      insertPart(p, itemOf(previous), parentItem);
      if (PartListItem* added = itemOf(p)) setInUse(added, added->glass() != nullptr);
      // A collapsed parent shows that it has children now.
      if (parentItem && !isExpanded(parentItem)) {
        expand(parentItem);
        collapse(parentItem);
      }
      return;
    }
    case kPartRemoved: {
      // Without a part given, the search runs over the items, so it does not depend on the part
      // model still knowing the part.
      PartListItem* item = part ? itemOf(part) : findByIds(notice->partId, notice->windowId);
      if (item) removeItem(item);
      return;
    }
    case kChildrenReordered: {
      setRefreshOn(false);
      // Moving items can change the container's selection; the flag keeps syncSelection from
      // acting on what comes back meanwhile.
      suppressSelectionEcho_ = true;
      IContainerObject* cursored = cursoredObject();
      // The part whose children moved; none: the windows.
      PWindow* p = part ? part : partOfIds(notice->partId, notice->windowId);
      PartListItem* holder = itemOf(p);
      PartListItem* after = nullptr;
      for (PWindow* c : childParts(p)) {
        if (PartListItem* item = itemOf(c)) {
          // Each item goes behind the one moved before it, so the list ends in the model's order:
          // for C, A, B, first C, then A after C, then B after A.
          moveObjectTo(item, after, holder);
          after = item;
        }
      }
      // Gives the cursor back to the item that had it, while the echo is still held off.
      if (cursored && cursoredObject() != cursored) selectItem(static_cast<PartListItem*>(cursored));
      setRefreshOn(true);
      suppressSelectionEcho_ = false;
      return;
    }
    case kLocatePart:
      if (PartListItem* item = part ? itemOf(part) : findByIds(notice->partId, notice->windowId)) reveal(item, true);
      return;
    case kPartChanged:
      refreshItem(part ? itemOf(part) : findByIds(notice->partId, notice->windowId));
      return;
    default:
      rebuild();
  }
}

// With window id 0, or an id no window item has, all windows are searched. Equal ids ask for the
// window itself, so the answer is then that window or null, without a walk.
PartListItem* ProjectPartsList::findByIds(unsigned long partId, unsigned long windowId) const {
  PartListItem* window = nullptr;
  if (windowId != 0) {
    for (PartListItem* top : items(nullptr))
      if (top->partId() == windowId) {
        window = top;
        break;
      }
    if (partId == windowId) return window;
  }
  std::vector<PartListItem*> walk = window ? items(window) : items(nullptr);
  // Depth first in the container's order.
  std::reverse(walk.begin(), walk.end());
  while (!walk.empty()) {
    PartListItem* item = walk.back();
    walk.pop_back();
    if (item->partId() == partId) return item;
    std::vector<PartListItem*> children = items(item);
    walk.insert(walk.end(), children.rbegin(), children.rend());
  }
  return nullptr;
}

void ProjectPartsList::reveal(PartListItem* item, bool focus) {
  if (!item) return;
  try {
    // A part inside a window needs the tree: the main window switches to it.
    if (view_ == kViewA && parentItem(item)) {
      // The command lets the main window switch the view itself; if the view is still A
      // afterwards, because nobody took the command, the list switches on its own.
      sendCommand(listcmd::kShowViewB);
      if (view_ == kViewA) showView(kViewB);
    }
    // The ancestors are opened before scrolling, so that the item has a visible row to scroll to.
    for (PartListItem* up = parentItem(item); up; up = parentItem(up)) expand(up);
    scrollToObject(item);
    selectItem(item);
  } catch (const IException&) {
  }
  if (focus) setFocus();
}

// Goes by the items' own marks rather than the container's selection, because an item below a
// collapsed branch can carry the mark alone.
PartListItem* ProjectPartsList::selectedItem() const {
  for (IContainerObject* o : allObjects())
    if (static_cast<PartListItem*>(o)->selectedMark()) return static_cast<PartListItem*>(o);
  return nullptr;
}

// Sets the mark and the container's selection together. With alone, both are cleared on the other
// items first; without it, they stay.
void ProjectPartsList::selectItem(PartListItem* item, bool alone) {
  if (!item) return;
  if (alone) {
    for (const auto& other : owned_) other->setSelectedMark(false);
    deselectAll();
  }
  item->setSelectedMark(true);
  setCursor(item);
  setSelected(item, true);
}

// True if some ancestor is closed, not just the direct parent. A window item or null has no
// ancestor and gives false.
bool ProjectPartsList::isBelowCollapsed(const PartListItem* item) const {
  for (const PartListItem* up = item ? parentItem(item) : nullptr; up; up = parentItem(up))
    if (!isExpanded(up)) return true;
  return false;
}

void ProjectPartsList::syncSelection(PartListItem* item, bool selected, bool exclusive) {
  // The list's own selection of the part in its design window comes back here.
  if (!item || suppressSelectionEcho_) return;
  // Selecting in the container below can come back as a notice; the flag breaks that circle.
  suppressSelectionEcho_ = true;
  try {
    if (!selected) {
      item->setSelectedMark(false);
      // An item below a closed branch has no visible row, so just its mark changes and the
      // container is left alone.
      if (!isBelowCollapsed(item)) setSelected(item, false);
    } else {
      if (exclusive) {
        for (const auto& other : owned_) other->setSelectedMark(false);
        deselectAll();
      }
      item->setSelectedMark(true);
      if (!isBelowCollapsed(item)) setSelected(item, true);
      // Puts the cursor on the nearest visible item, starting at the part's own. With Q inside a
      // closed P in an open window, it lands on P, whose mark and selection are then taken back
      // because Q is the selected part.
      for (PartListItem* up = item; up; up = parentItem(up)) {
        if (isBelowCollapsed(up)) continue;
        setCursor(up);
        if (up != item) {
          up->setSelectedMark(false);
          setSelected(up, false);
        }
        break;
      }
    }
  } catch (const IException&) {
  }
  // Stands behind the catch, so an IException does not leave the selection notices blocked.
  suppressSelectionEcho_ = false;
}

PartListItem* ProjectPartsList::windowItemNamed(const IString& name) const {
  for (PartListItem* top : items(nullptr))
    if (itemName(top) == name) return top;
  return nullptr;
}

// The first word of the text is the name, because itemText puts it there; a null item has an empty
// name.
IString ProjectPartsList::itemName(const PartListItem* item) { return item ? item->iconText().word(1) : IString(); }

void ProjectPartsList::showView(View view) {
  setRefreshOn(false);
  // View A: the windows alone; no branch opens while it is shown.
  if (view == kViewA) {
    suppressSelectionEcho_ = true;
    showIconView();
  } else {
    showTreeView();
  }
  // Set before the icons are chosen below; makeItem reads it as well, so items added later match
  // the view.
  view_ = view;
  // View C finds items by their text alone.
  for (const auto& item : owned_) {
    // The class icon stays in the item, so leaving view C brings it back without asking the part
    // model.
    item->setIcon(view == kViewC ? 0 : item->classIcon());
    IContainerControl::refresh(item.get());
  }
  setRefreshOn(true);
  suppressSelectionEcho_ = false;
}

void ProjectPartsList::expandAll() {
  for (IContainerObject* o : allObjects())
    if (!childrenOf(o).empty()) expand(o);
}

void ProjectPartsList::collapseAll() {
  for (IContainerObject* o : allObjects())
    if (!childrenOf(o).empty()) collapse(o);
}

// The part's monitor while a notebook the list opened is up and no design
// window watches the part: the part's item shows each new name and text, and
// the part is left without a monitor once the notebook closes, so that a
// design window opened later installs its own.
class ProjectPartsList::NotebookWatcher : public IWindowMonitor {
public:
  NotebookWatcher(ProjectPartsList& list, PWindow* part) : list_(list), part_(part) {}
  void nameChanged(PWindow*) override { follow(); }
  void textChanged(const IString&, const IString&) override { follow(); }
  void liveWindowBuilt(PWindow*, QWidget*) override {}
  void liveWindowGoing(PWindow*) override {}
  void settingsNotebookClosed() override {
    follow();
    detach();
  }
  void childChanged(PWindow*, unsigned long) override {}
  void refresh() override {}

  // Replaces whatever monitor the part has, so showSettings calls it just for a part without one.
  void attach() {
    part_->set_pIWindowMonitor(list_.environment(), this);
    attached_ = true;
  }
  // The part, still there while its notebook is, forgets the watcher.
  void detach() {
    // Runs both when the notebook closes and from releaseWatchers; the second call finds nothing
    // to do.
    if (!attached_) return;
    attached_ = false;
    ormel::Environment* ev = list_.environment();
    // A design window may have installed its own monitor since; that one must stay.
    if (part_->get_pIWindowMonitor(ev) == this) part_->set_pIWindowMonitor(ev, nullptr);
  }

private:
  // The item is looked up on each change instead of kept, because a rebuild replaces the items. A
  // part no longer listed gives null, which refreshItem ignores.
  void follow() { list_.refreshItem(list_.itemOf(part_)); }
  ProjectPartsList& list_;
  PWindow* part_;
  bool attached_ = false;
};

void ProjectPartsList::showSettings(PWindow* part, QWidget* owner) {
  ormel::Environment* ev = environment();
  if (!part->get_pIWindowMonitor(ev)) {
    // One watcher per part, kept in the map after its notebook closes and attached again for the
    // next one.
    std::unique_ptr<NotebookWatcher>& watcher = watchers_[part];
    if (!watcher) watcher = std::make_unique<NotebookWatcher>(*this, part);
    // Attached before the notebook opens, so that its first change already reaches the item.
    watcher->attach();
  }
  part->showSettingsNotebook(ev, owner);
}

void ProjectPartsList::releaseWatchers() {
  // The parts hold plain pointers to their watchers, so each one is taken off its part before
  // clear() destroys it.
  for (auto& [part, watcher] : watchers_) watcher->detach();
  watchers_.clear();
}

// Reads the name and label again; the icon and the children are left as they are.
void ProjectPartsList::refreshItem(PartListItem* item) {
  if (!item || !item->part()) return;
  item->setIconText(itemText(item->part()));
  IContainerControl::refresh(item);
}

void ProjectPartsList::tell(unsigned long messageId, int severity) const {
  // An installed receiver replaces the message box and gets the severity unchanged; the box turns
  // 0 into 4.
  if (messages_) {
    messages_(messageId, severity);
    return;
  }
  NylMessageBox(NylMessageBox::messageText(15000), nullptr)
      .show(messageId, NylMessageBox::kErrorWithHelp, severity == 0 ? 4 : severity);
}

void ProjectPartsList::failedBeyondRecovery() {
  // A list that lacks parts of the design cannot be trusted: the main
  // window shows the failure as fatal and ends the designer. The message is
  // posted once, after what the list is doing now.
  if (fatalSent_ || !mainWindow_) return;
  // Set before posting, so that further failures in the same filling, one per broken part at
  // worst, post nothing more.
  fatalSent_ = true;
  mainWindow_->postEvent(kMsgShowMainWindowMessage, kPartModelFailed, 0);
}

void ProjectPartsList::sendCommand(unsigned long id, int requester) const {
  // Without a receiver the command is dropped, which is why reveal() checks the view after sending
  // one.
  if (commands_) commands_(id, requester);
}

// ---- identifiers and searches ---------------------------------------------------------

IString ProjectPartsList::identifierPrefix(const PartListItem* item) const {
  const PartListItem* parent = item ? parentItem(item) : nullptr;
  if (!parent) return IString();
  // Built from the window downwards by recursion: for part 12 in part 7 in window 3 the prefix is
  // "3.7.", and for the window itself it is empty.
  return identifierPrefix(parent) + IString(parent->partId()) + ".";
}

IString ProjectPartsList::itemIdentifier(const PartListItem* item, bool qualified) const {
  if (!item) return IString();
  return (qualified ? identifierPrefix(item) : IString()) + IString(item->partId());
}

// Uses up the caller's text one number at a time. "3.7" gives 3 and leaves "7", then gives 7 and
// leaves nothing, and the item reached is returned. An empty text answers start itself; on a
// failed step the text keeps what followed the unmatched number.
PartListItem* ProjectPartsList::findByIdentifier(IString& text, PartListItem* start) const {
  for (PartListItem* at = start;;) {
    if (text.empty()) return at;
    const unsigned long n = std::strtoul(text.c_str(), nullptr, 10);
    const unsigned dot = text.indexOf('.');
    // IString counts positions from 1, so 0 means that no dot is left and this was the last
    // number.
    text = dot == 0 ? IString() : text.subString(dot + 1);
    PartListItem* found = nullptr;
    for (PartListItem* child : items(at))
      if (child->partId() == n) {
        found = child;
        break;
      }
    if (!found) return nullptr;
    at = found;
  }
}

IString ProjectPartsList::childIdentifiers(const PartListItem* item, bool qualified) const {
  // A null item stands for the top level, where the windows' ids need no prefix. For part 7 in
  // window 3 with children 12 and 15, the qualified result is "3.7.12 3.7.15".
  const IString prefix = qualified && item ? identifierPrefix(item) + IString(item->partId()) + "." : IString();
  IString result;
  for (PartListItem* child : items(item)) {
    if (!result.empty()) result += " ";
    result += prefix + IString(child->partId());
  }
  return result;
}

namespace {

// The kinds of a search by name; kFoundOnly is the only-match search after
// its first match.
enum SearchKind { kFirstMatch = 0, kAllMatches = 1, kOnlyMatch = 2, kFoundOnly = 3 };

}  // namespace

// Tests the item before its children, depth first. Each identifier found ends in a blank, so
// results can be joined and counted as words. An empty result means no match.
IString ProjectPartsList::searchSubtree(const PartListItem* item, const IString& name, int kind) const {
  IString result;
  if (itemName(item) == name) {
    result = itemIdentifier(item, true) + " ";
    if (kind == kFirstMatch || kind == kFoundOnly) return result;
    // The kind is a local copy: from here on this call and the calls below it stop at the next
    // match, since a second one already settles the only-match search.
    if (kind == kOnlyMatch) kind = kFoundOnly;
  }
  for (PartListItem* child : items(item)) {
    const IString found = searchSubtree(child, name, kind);
    if (found.empty()) continue;
    result += found;
    if (kind == kFirstMatch || kind == kFoundOnly) break;
    if (kind == kOnlyMatch) kind = kFoundOnly;
  }
  return result;
}

IString ProjectPartsList::findPartsByName(IString& name, IString& search) const {
  // Both strings are changed in place, so the caller sees them in upper case afterwards.
  name.upperCase();
  search.upperCase();
  const long v = std::strtol(search.c_str(), nullptr, 10);
  // "1" asks for all matches and "2" for the only one; other texts, "3" included, mean the first
  // match, so kFoundOnly cannot be requested from outside.
  const int kind = v == kAllMatches || v == kOnlyMatch ? static_cast<int>(v) : kFirstMatch;
  // IString's first character is at 1. A search text such as "MAIN" limits the search to that
  // window, while an empty one or "0" searches all windows for the first match.
  const bool namesWindow = kind == kFirstMatch && !search.empty() && search[1] != '0';
  IString result;
  for (PartListItem* top : items(nullptr)) {
    if (namesWindow && itemName(top) != search) continue;
    result += searchSubtree(top, name, kind);
    // The first window of that name settles the search, even if it holds no match.
    if (namesWindow) break;
    if (result.empty()) continue;
    if (kind == kFirstMatch) break;
    // The only match: a second one anywhere answers none.
    if (kind == kOnlyMatch && result.numWords() > 1) return IString();
  }
  return result;
}

// One unsuitable word refuses the whole drop. The class follows the last dot with '+' for blanks,
// because blanks separate the words: "A.B.Push+Button" gives "Push Button".
bool ProjectPartsList::browserItemsAllowed(const PartListItem* target, const IString& words) const {
  PWindow* holder = target ? target->part() : nullptr;
  for (unsigned n = 1; n <= words.numWords(); ++n) {
    const std::string word = words.word(n).str();
    const std::size_t dot = word.rfind('.');
    if (dot == std::string::npos) return false;
    std::string className = word.substr(dot + 1);
    std::replace(className.begin(), className.end(), '+', ' ');
    className = IString::strip(className.c_str()).str();
    if (className.empty()) return false;
    if (holder) {
      // Over an item, the part there must be able to take the class; over the empty area, the
      // class must be a frame window type.
      if (!mayPartOfClassBeAdded(environment(), holder, className)) return false;
    } else {
      try {
        if (!parts_ || !parts_->isControlFrameWindowType_E(nullptr, className.c_str())) return false;
      } catch (const MgrException&) {
        // A failing part model counts as a refusal, so the exception does not reach the drag
        // handling.
        return false;
      }
    }
  }
  return true;
}
