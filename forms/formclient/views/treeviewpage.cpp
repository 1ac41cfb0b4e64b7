/*
 * Runs the design outline: the container control raises open, close and selection events, which
 * the two nested handlers turn into rebuilt children and an updated properties window. Menu
 * updates and commands start from cursoredContainer(), so they act on an object only when it holds
 * both the cursor and the selection. Work that must wait until the current dispatch is over
 * arrives as posted messages in userMessage, where object pointers are checked against the control
 * before change delivery or deletion. Lookups by node go down from the file's object and open
 * closed branches on the way to records and fields.
 */
#include "forms/formclient/views/treeviewpage.h"

#include <vector>

#include "forms/formclient/containers/anynodecontainer.h"
#include "forms/formmodel/groupnode.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "platform/classlib/gui/imsgbox.h"

namespace {

// Items absent from the menu are skipped, so one list serves menus that hold only some of them.
void disableMenuItems(IMenu& menu, std::initializer_list<unsigned long> items) {
  for (unsigned long item : items)
    if (menu.containsItem(item)) menu.disableItem(item);
}

}  // namespace

// Opening an object replaces its placeholder by its children; closing puts
// the placeholder back.
class LumoTreeViewPage::TreeHandler : public IContainerHandler {
 protected:
  bool treeExpanded(IContainerEvent& event) override { return reshape(event, true); }
  bool treeCollapsed(IContainerEvent& event) override { return reshape(event, false); }

 private:
  // Both directions first drop whatever is below the object, so neither the placeholder nor
  // earlier children can appear twice. Objects of another class and nested calls return false and
  // change nothing.
  bool reshape(IContainerEvent& event, bool open) {
    auto* object = dynamic_cast<AnynodeContainer*>(event.object());
    IContainerControl* cnr = event.container();
    if (!object || !cnr || busy) return false;
    busy = true;
    object->removeChildren();
    if (open) {
      object->expand(cnr);
      // An object that lost every child for a moment closed with them.
      if (!cnr->isExpanded(object) && !cnr->childrenOf(object).empty()) cnr->expand(object);
    } else {
      object->contract(cnr);
    }
    busy = false;
    return true;
  }
  // True while reshape works: an expand event caused by its own cnr->expand is turned away instead
  // of rebuilding the same children again.
  bool busy = false;
};

// The properties window follows the outline's selection.
class LumoTreeViewPage::SelectionHandler : public IContainerHandler {
 protected:
  bool selectedChanged(IContainerEvent& event) override {
    auto* object = dynamic_cast<AnynodeContainer*>(event.object());
    IContainerControl* cnr = event.container();
    // The object losing the selection can be reported too, hence the isSelected test. The result
    // is false so that the event still reaches other handlers.
    if (object && cnr && cnr->isSelected(object)) showProperties(object->anyNodePtr()->pnode(), 0);
    return false;
  }
};

LumoTreeViewPage::LumoTreeViewPage(IWindow* parent, IWindow* owner) : LumoPage(windowId, parent, owner) {
  // An IException during setup is shown to the user and goes no further, so the page object still
  // comes into being.
  try {
    cnr.showTreeView();
    treeHandler = std::make_unique<TreeHandler>();
    selectionHandler = std::make_unique<SelectionHandler>();
    selectionHandler->handleEventsFor(&cnr);
    treeHandler->handleEventsFor(&cnr);
    handleEventsFor(this);
    setHelpId(helpId);
  } catch (const IException& e) {
    IMessageBox(CommonView::frame()).show(IString(e.text()), IMessageBox::okButton);
  }
}

LumoTreeViewPage::~LumoTreeViewPage() {
  // Messages stop first, so none reaches userMessage while the objects it would point to are being
  // deleted.
  stopHandlingEventsFor(this);
  // The objects belong to the outline: the file's tree goes with the page.
  for (IContainerObject* top : cnr.childrenOf(nullptr)) {
    // Each object leaves the control before its delete; otherwise the control would keep a pointer
    // to freed memory.
    if (auto* c = dynamic_cast<AnynodeContainer*>(top)) c->remove();
    else cnr.removeObject(top);
    delete top;
  }
}

AnynodeContainer* LumoTreeViewPage::cursoredContainer() {
  IContainerObject* object = cnr.cursoredObject();
  // Cursor and selection can be on different objects; in that case, and with no cursor at all, the
  // result is null and callers treat it as nothing chosen.
  return object && cnr.isSelected(object) ? dynamic_cast<AnynodeContainer*>(object) : nullptr;
}

AnynodeContainer* LumoTreeViewPage::rootContainer() {
  for (IContainerObject* top : cnr.childrenOf(nullptr))
    if (auto* c = dynamic_cast<AnynodeContainer*>(top); c && c->ctype() == AnynodeContainer::fileCtnr) return c;
  return nullptr;
}

bool LumoTreeViewPage::updateEditMenu(IMenu& menu) {
  LumoMenu::setDefaultEditMenu(menu);
  if (AnynodeContainer* c = cursoredContainer()) c->updateEditMenu(menu);
  else disableMenuItems(menu, {viewcmd::remove, viewcmd::cut, viewcmd::copy, viewcmd::paste});
  // Comes last, so these two stay disabled whatever the object did to the menu.
  disableMenuItems(menu, {viewcmd::selectAll, viewcmd::deselectAll});
  return true;
}

bool LumoTreeViewPage::updateViewMenu(IMenu& menu) {
  try {
    LumoMenu::setDefaultViewMenu(menu);
    // The frame's separator between the default items and the outline's own.
    menu.addSeparator();
    LumoMenu::addItem(menu, viewcmd::collapseAll, 0, 0);
  } catch (const IException&) {
  }
  return true;
}

bool LumoTreeViewPage::updateSelectedMenu(IMenu& menu) {
  if (AnynodeContainer* c = cursoredContainer()) c->updateSelectedMenu(menu);
  else if (menu.containsItem(LumoMenu::placeholder)) menu.deleteItem(LumoMenu::placeholder);
  return true;
}

bool LumoTreeViewPage::updateInsertMenu(IMenu& menu) {
  LumoMenu::setDefaultInsertMenu(menu, 1);
  if (AnynodeContainer* c = cursoredContainer()) {
    c->updateInsertMenu(menu);
  } else {
    LumoMenu::disableFields(menu);
    disableMenuItems(menu, {viewcmd::insertHelp});
  }
  return true;
}

bool LumoTreeViewPage::updateToolsMenu(IMenu& menu) {
  AnynodeContainer* c = cursoredContainer();
  return c ? c->updateToolsMenu(menu) : false;
}

// Opening a branch makes its objects anew (closed), so the walk starts over
// after each: the first closed object with something below it opens, until
// none is left.
void LumoTreeViewPage::expandEveryBranch() {
  for (bool opened = true; opened;) {
    opened = false;
    // Objects without children are passed over: trying one that stays closed would keep the walk
    // from ever ending. The break after an expand matters as well, because the list being walked
    // may name objects that the expand replaced.
    for (IContainerObject* object : cnr.allObjects())
      if (!AnynodeContainer::isPlaceholder(object) && !cnr.isExpanded(object) && !cnr.childrenOf(object).empty()) {
        cnr.expand(object);
        opened = true;
        break;
      }
  }
}

// Closing a branch drops the objects below it: from the last object up,
// each is closed after every object below it.
void LumoTreeViewPage::collapseEveryBranch() {
  // The list is taken once, before anything closes. With file, A, A1, B in that order, the walk
  // visits B, A1, A, file; closing A drops A1, whose pointer has already been used for the last
  // time.
  const std::vector<IContainerObject*> objects = cnr.allObjects();
  for (auto at = objects.rbegin(); at != objects.rend(); ++at)
    if (!AnynodeContainer::isPlaceholder(*at) && cnr.isExpanded(*at)) cnr.collapse(*at);
}

bool LumoTreeViewPage::commandToExecute(unsigned long command) {
  switch (command) {
    case viewcmd::paste: {
      WaitPointer wait;
      // The paste hook may be unset; the command then does nothing but still counts as handled.
      if (ClientServices::pasteIntoOutline) ClientServices::pasteIntoOutline(*this);
      return true;
    }
    case viewcmd::expandAll: case viewcmd::collapseAll: {
      WaitPointer wait;
      if (command == viewcmd::expandAll) expandEveryBranch();
      else collapseEveryBranch();
      return true;
    }
    case viewcmd::newGroup: case viewcmd::newGroupToo:
      if (DDSModel::isDSPForPRTF()) {
        WaitPointer wait;
        GroupNode created(nullptr);
      } else {
        refuseCommand();
      }
      return true;
    case viewcmd::moveUp: case viewcmd::moveDown: {
      AnynodeContainer* c = cursoredContainer();
      // The file and the folders keep their places. A missing object also counts as fixed, which
      // keeps the next condition from using a null c.
      const int fixed = !c || c->ctype() == AnynodeContainer::fileCtnr || AnynodeContainer::isFolder(c->ctype());
      if (fixed || (command == viewcmd::moveUp ? c->anyNodePtr()->moveUp() : c->anyNodePtr()->moveDown()) != 1) {
        refuseCommand();
      } else {
        // Posted, not called, so the selection happens after the move has been dispatched. The
        // message carries the node, not the container object, which is looked up afresh.
        postEvent(reselect, IEventData(static_cast<const void*>(c->anyNodePtr()->pnode())), 0);
      }
      return true;
    }
    default:
      return LumoPage::commandToExecute(command);
  }
}

void LumoTreeViewPage::setWorkbookPage(IWindow* page) {
  IWindow* previous = placedPage;
  placedPage = page;
  // The new page is shown before the old one is deleted, so the workbook is not left showing a
  // destroyed window. Passing the page already kept deletes nothing.
  if (ClientServices::showWorkbookPage) ClientServices::showWorkbookPage(page);
  if (previous && previous != page) {
    try {
      delete previous;
    } catch (...) {
    }
  }
}

AnynodeContainer* LumoTreeViewPage::containerItemFor(anynode* node) {
  AnynodeContainer* root = rootContainer();
  if (!root || !node) return nullptr;
  // A closed branch holds just its placeholder, so findContainer needs it opened first. A field
  // takes two such steps: the root for its record, then the record for the field.
  auto open = [this](AnynodeContainer* c) {
    if (!cnr.isExpanded(c)) cnr.expand(c);
  };
  switch (node->nodeType) {
    case NT_FILE:
      return root->anyNodePtr()->pnode() == node ? root : nullptr;
    case NT_RECORD:
      open(root);
      return root->findContainer(node);
    case NT_FIELD: {
      open(root);
      auto* record = reinterpret_cast<anynode*>(reinterpret_cast<ND_Field*>(node)->fieldRecord);
      AnynodeContainer* recordContainer = root->findContainer(record);
      if (!recordContainer) return nullptr;
      open(recordContainer);
      return recordContainer->findContainer(node);
    }
    case NT_GROUP:
      return root->findContainer(node);
    default:
      return nullptr;
  }
}

anynode* LumoTreeViewPage::insertionParent() {
  AnynodeContainer* selected = cursoredContainer();
  if (!selected) return nullptr;
  AnyNode* node = selected->anyNodePtr();
  switch (node->nodeType()) {
    // The new node becomes a sibling of the selected one, under the same parent.
    case NT_FIELD: case NT_KEYWORD: case NT_HELP:
      return node->parentNode();
    case NT_GROUP:
      return reinterpret_cast<anynode*>(DDSModel::filePtr());
    default:
      break;
  }
  auto* file = reinterpret_cast<anynode*>(DDSModel::filePtr());
  if (!DDSModel::isDSPForPRTF()) return file;
  AnynodeContainer* fileContainer = containerItemFor(file);
  if (!fileContainer) return nullptr;
  // One node can have several objects in the tree, so the objects are compared, not the nodes. If
  // a record is shown under the file and under the second group, and the latter is selected, the
  // file's lookup gives a different object, group 0 gives no match, and group 1 is returned.
  if (fileContainer->findContainer(node->pnode()) == selected) return file;
  FileNode fileNode;
  // The groups are numbered from 0 and the first null ends the loop.
  for (unsigned long i = 0; ND_Group* group = fileNode.group(i); ++i) {
    AnynodeContainer* groupContainer = containerItemFor(reinterpret_cast<anynode*>(group));
    if (groupContainer && groupContainer->findContainer(node->pnode()) == selected)
      return reinterpret_cast<anynode*>(group);
  }
  return nullptr;
}

bool LumoTreeViewPage::userMessage(IEvent& event) {
  const unsigned long id = event.eventId();
  void* first = event.parameter1().asPointer();
  switch (id) {
    case kMouseActivate:
      // False lets the activation continue to its normal handling.
      setFocusedPage();
      return false;
    case AnynodeContainer::insertRecordMessage: case AnynodeContainer::insertFieldMessage:
    case AnynodeContainer::insertKeywordMessage: case AnynodeContainer::insertHelpMessage:
    case AnynodeContainer::insertGroupMessage: case AnynodeContainer::insertKeyMessage: {
      auto* c = static_cast<AnynodeContainer*>(first);
      // An object dropped meanwhile is no longer in the control.
      if (!c || !cnr.containsObject(c)) return true;
      // The notification lives on the stack, so it is valid only during the update call below.
      MNotifier::MNotificationData data(c->anyNodePtr()->pnode(), static_cast<MNotifier::ChangeId>(id),
                                        event.parameter2().asPointer());
      c->update(static_cast<MNotifier::ChangeId>(id), &data);
      return true;
    }
    case revealKeywords:
      // The node's keywords folder selected, the workbook shows its
      // keywords page: the details tab, its first.
      if (AnynodeContainer* c = containerItemFor(static_cast<anynode*>(first)); c && c->showKeyword())
        if (auto* book = dynamic_cast<INotebook*>(ClientServices::rightUpper ? ClientServices::rightUpper() : nullptr);
            book && book->totalPages() > 0 && book->topPage() != 0)
          book->turnToPage(0);
      return true;
    case drop: {
      auto* c = static_cast<AnynodeContainer*>(first);
      // The pointer is looked up in the control before it is used, so a repeated drop finds the
      // object gone and does not delete it twice.
      if (c && cnr.containsObject(c)) {
        c->remove();
        delete c;
      }
      return true;
    }
    case insertTop:
      // The object is not in the control yet, so there is no containsObject test here, unlike for
      // drop.
      if (auto* c = static_cast<AnynodeContainer*>(first)) c->insert(&cnr, nullptr);
      return true;
    case insertTopAfter:
      if (auto* c = static_cast<AnynodeContainer*>(first))
        c->insertAfter(&cnr, static_cast<AnynodeContainer*>(event.parameter2().asPointer()), nullptr);
      return true;
    case reselect:
      if (first) selectNode(static_cast<anynode*>(first));
      return true;
    default:
      return false;
  }
}
