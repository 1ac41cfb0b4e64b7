/*
 * Keeps the objects shown in a container control in step with the design nodes they stand for.
 * Change notices enter through update(id, data), or through folderUpdate for a folder; names and
 * icons are refreshed at once, while removals and many insertions are first posted to the page
 * that owns the control. How a change is shown depends on whether the container is open: an open
 * one gains or loses the single child, a closed one drops its children and is contracted again.
 * The members cnr and inserted guard nearly all of this, so a container must be placed before
 * changes to its children can show.
 */
#include "forms/formclient/containers/anynodecontainer.h"

#include <string>

#include "forms/formclient/containers/keywordcontainers.h"
#include "forms/formclient/views/clientpage.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/typedtext.h"

AnynodeContainer::AnynodeContainer(AnyNode* node) : nodeObject(node) {}

AnynodeContainer::~AnynodeContainer() = default;

// A folder hangs on the node whose children it gathers, so it shares that node with another
// container. Searches by node and the error icon therefore pass folders over.
bool AnynodeContainer::isFolder(ctnr_type kind) {
  return kind == fileKeywordCtnr || kind == recordKeywordCtnr || kind == recordHSpecsCtnr || kind == recordKeyCtnr;
}

bool AnynodeContainer::isPlaceholder(const IContainerObject* object) {
  return object && !dynamic_cast<const AnynodeContainer*>(object) && object->iconText() == IString(placeholderText);
}

IString AnynodeContainer::columnText(unsigned long dataIndex) const {
  auto* self = const_cast<AnynodeContainer*>(this);
  if (dataIndex == trailerColumn) return trailer;
  return self->colText(static_cast<unsigned int>(dataIndex));
}

IString AnynodeContainer::name() {
  // Shift-out and shift-in show as blanks: each takes a column on the host.
  return IString(textForWindows(nodeObject->name().str(), true));
}

// ---- placement -------------------------------------------------------------------

void AnynodeContainer::place(IContainerControl* control, AnynodeContainer* after, AnynodeContainer* parent, bool last) {
  cnr = control;
  if (cnr->isTreeView()) {
    update(1026, nullptr);
    update(changeid::kNameChanged, nullptr);
  } else {
    update();
  }
  if (last) cnr->addObject(this, parent);
  else cnr->addObjectAfter(this, after, parent);
  // Set only once the control has the object: the refreshes made by the updates above do nothing
  // for a container not yet in, and addPlaceholder works only from here on.
  inserted = 1;
  if (cnr->isTreeView()) contract(cnr);
}

void AnynodeContainer::insert(IContainerControl* control, AnynodeContainer* parent) {
  if (control) place(control, nullptr, parent, true);
}

void AnynodeContainer::insertAfter(IContainerControl* control, AnynodeContainer* after, AnynodeContainer* parent) {
  if (control) place(control, after, parent, false);
}

// Takes the subtree down before the object itself. The object is not deleted; that is left to the
// caller, as removeChildren does for its children.
void AnynodeContainer::remove() {
  if (inserted && cnr) {
    removeChildren();
    cnr->removeObject(this);
  }
  inserted = 0;
}

void AnynodeContainer::removeChildren() {
  if (!inserted || !cnr) return;
  for (;;) {
    // The list is asked for anew on each pass, because the child handled in the pass before has
    // been deleted.
    std::vector<IContainerObject*> children = cnr->childrenOf(this);
    if (children.empty()) break;
    IContainerObject* child = children.front();
    if (auto* real = dynamic_cast<AnynodeContainer*>(child)) {
      real->remove();
    } else {
      cnr->removeObject(child);
    }
    delete child;
  }
}

// The placeholder made here is deleted by removeChildren, like a real child.
void AnynodeContainer::addPlaceholder() {
  if (cnr && inserted) cnr->addObject(new IContainerObject(IString(placeholderText)), this);
}

void AnynodeContainer::refresh() {
  if (cnr && inserted) cnr->refresh(this);
}

// ---- searches --------------------------------------------------------------------

AnynodeContainer* AnynodeContainer::findContainer(ctnr_type kind) {
  if (!cnr || kind == anynodeCtnr || !isOpen()) return nullptr;
  for (IContainerObject* child : cnr->childrenOf(this))
    if (auto* c = dynamic_cast<AnynodeContainer*>(child); c && c->ctype() == kind) return c;
  return nullptr;
}

// A null node gives null, so callers may pass the result of a sibling query unchecked. Files and
// groups are looked for in the whole control, even when this container is closed; other nodes only
// among the direct children of an open one.
AnynodeContainer* AnynodeContainer::findContainer(anynode* wanted) {
  if (!cnr || !wanted) return nullptr;
  std::vector<IContainerObject*> searched;
  if (wanted->nodeType == NT_FILE || wanted->nodeType == NT_GROUP) {
    searched = cnr->allObjects();
  } else {
    if (!isOpen()) return nullptr;
    searched = cnr->childrenOf(this);
  }
  for (IContainerObject* object : searched) {
    auto* c = dynamic_cast<AnynodeContainer*>(object);
    if (c && !isFolder(c->ctype()) && c->anyNodePtr()->pnode() == wanted) return c;
  }
  return nullptr;
}

// Null means either that the child comes first or that it was not found. Callers hand the result
// to insertAfter, where null stands for the first place.
AnynodeContainer* AnynodeContainer::childBefore(AnynodeContainer* child) {
  if (!cnr || !child) return nullptr;
  std::vector<IContainerObject*> searched;
  if (child->anyNodePtr()->nodeType() == NT_GROUP) searched = cnr->allObjects();
  else if (isOpen()) searched = cnr->childrenOf(this);
  AnynodeContainer* before = nullptr;
  for (IContainerObject* object : searched) {
    if (isPlaceholder(object)) continue;
    if (object == child) return before;
    before = dynamic_cast<AnynodeContainer*>(object);
  }
  return nullptr;
}

// ---- changes ---------------------------------------------------------------------

void AnynodeContainer::showErrorState() {
  // The error icon must directly follow the normal one in number: with iconNumber 20, a node in
  // error shows 21.
  setIcon(nodeObject->hasError() && !isFolder(ctype()) ? iconNumber + 1 : iconNumber);
  refresh();
}

void AnynodeContainer::showName() {
  text = name();
  setIconText(text);
  refresh();
}

void AnynodeContainer::update() {
  showErrorState();
  showName();
  if (!cnr || !inserted) return;
  if (cnr->isTreeView()) {
    // An expanded container keeps its children; a collapsed one drops them, so none that are out
    // of date wait for the next expansion.
    if (!cnr->isExpanded(this)) {
      removeChildren();
      contract(cnr);
    }
  } else {
    refresh();
  }
}

// Returns 1 for a change dealt with here, even if nothing had to be shown, and 0 for one left to
// others.
int AnynodeContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  void* extra = data ? data->data : nullptr;
  switch (id) {
    case 1026:
      showErrorState();
      return 1;
    case changeid::kNameChanged:
      showName();
      return 1;
    case changeid::kGroupDeleted: case changeid::kRecordDeleted: case changeid::kHelpDeleted:
    case changeid::kFieldDeleted: case changeid::kKeywordDeleted: case changeid::kKeyDeleted:
      removeChild(id, static_cast<anynode*>(extra));
      return 1;
    // Only posts the request; the insertKeywordMessage case below does the insertion.
    case changeid::kKeywordBack: {
      const ctnr_type kind = ctype();
      if ((kind == fieldCtnr || kind == fileKeywordCtnr || kind == recordKeywordCtnr) && isTreeShown())
        postToPage(insertKeywordMessage, extra);
      return 1;
    }
    case insertKeywordMessage: {
      const ctnr_type kind = ctype();
      if (kind != fieldCtnr && kind != fileKeywordCtnr && kind != recordKeywordCtnr) return 0;
      insertKeyword(static_cast<ND_Keyword*>(extra));
      return 1;
    }
    default:
      return 0;
  }
}

void AnynodeContainer::removeChild(MNotifier::ChangeId id, anynode* removed) {
  if (!removed || !isTreeShown()) return;
  // A deleted group is looked for even when this container is closed, since findContainer searches
  // the whole control for groups. The container found is only named to the page in the message and
  // is still in the tree on return.
  if (isOpen() || id == changeid::kGroupDeleted) {
    if (AnynodeContainer* gone = findContainer(removed))
      if (IWindow* page = cnr->owner()) page->postEvent(dropMessage, IEventData(static_cast<const void*>(gone)), 0);
  } else {
    // Closed: only the placeholder has to tell whether children remain.
    removeChildren();
    if (isTreeShown()) contract(cnr);
  }
}

void AnynodeContainer::insertKeyword(ND_Keyword* keyword) {
  if (!keyword || !cnr || !isKeywordVisible(static_cast<tokens>(keyword->token)) || !isTreeShown()) return;
  if (!isOpen()) {
    removeChildren();
    if (isTreeShown()) contract(cnr);
    return;
  }
  // A field's children are rebuilt as a whole by expanding it again, instead of placing the one
  // keyword.
  if (ctype() == fieldCtnr) {
    removeChildren();
    expand(cnr);
    return;
  }
  if (!findContainer(reinterpret_cast<anynode*>(keyword))) {
    // After the container of the keyword before it, else before the
    // container of the keyword after it, else first.
    AnynodeContainer* position = nullptr;
    // Stays false when the keyword before has no container, for instance because it is not a
    // visible one. With keywords A, B, C, where B is new and A is not shown, C is found next and B
    // goes in front of it.
    bool placed = false;
    for (void* k = QryFirst(keyword->kwdOwner, NT_KEYWORD); k; k = QryNxt(k))
      if (QryNxt(k) == keyword) {
        if ((position = findContainer(static_cast<anynode*>(k)))) placed = true;
        break;
      }
    if (!placed)
      if (AnynodeContainer* following = findContainer(static_cast<anynode*>(QryNxt(keyword))))
        position = childBefore(following);
    auto* added = new KeywordContainer(keyword, anyNodePtr()->pnode());
    added->insertAfter(cnr, position, this);
    // The qualified call reaches the update() of this class, whatever a derived class declares
    // under that name.
    added->AnynodeContainer::update();
  }
  AnynodeContainer::update();
}

void AnynodeContainer::postToPage(unsigned long message, const void* parameter2) {
  if (!cnr) return;
  if (IWindow* page = cnr->owner()) page->postEvent(message, IEventData(static_cast<const void*>(this)), IEventData(parameter2));
}

// Deletes the design node logically, not this container. Folders and other kinds not listed refuse
// the command.
void AnynodeContainer::deleteNode() {
  switch (ctype()) {
    case keywordCtnr: case fieldCtnr: case recordCtnr: case groupCtnr: case hspecCtnr: case keyCtnr:
      nodeObject->logicallyDelete(nodeObject->parentNode(), 0);
      break;
    default:
      refuseCommand();
  }
}

void AnynodeContainer::rebuildPlaceholder() {
  removeChildren();
  if (isTreeShown()) contract(cnr);
}

int AnynodeContainer::folderUpdate(MNotifier::ChangeId id, MNotifier::MNotificationData* data,
                                   const FolderChildren& children) {
  auto* child = static_cast<anynode*>(data ? data->data : nullptr);
  if (id == changeid::kErrorState) {
    setIcon(iconNumber);
    refresh();
    return 0;
  }
  // A move is played as a removal followed by an addition, so the child is placed anew by its
  // present neighbours. Children of another type are ignored.
  if (id == changeid::kMoved) {
    if (child && child->nodeType == children.type) {
      if (cnr) AnynodeContainer::update(children.removed, data);
      update(children.added, data);
    }
    return 1;
  }
  // Without an insert message the folder never inserts a single child: when closed it is rebuilt,
  // and the base class handles the rest.
  if (children.insertMessage == 0) {
    if ((id == children.added || id == children.removed) && cnr && !isOpen()) rebuildPlaceholder();
    return AnynodeContainer::update(id, data);
  }
  if (id == children.added) {
    if (cnr) postToPage(children.insertMessage, child);
    return 1;
  }
  if (id == children.insertMessage) {
    if (!child || !cnr) {
      if (children.helpOrder) rebuildPlaceholder();
      return 1;
    }
    if (!isOpen()) {
      rebuildPlaceholder();
    } else if (!findContainer(child)) {
      anynode* owner = anyNodePtr()->pnode();
      auto* previous = static_cast<anynode*>(QryPrv(child, owner, static_cast<short>(children.type)));
      AnynodeContainer* following =
          children.helpOrder ? nullptr : findContainer(static_cast<anynode*>(QryNxt(child)));
      AnynodeContainer* added = children.make(child, owner);
      // The place is sought in order: after the previous sibling, first if in help order with no
      // previous one, before the following sibling, else last. In help order the following sibling
      // is not consulted, so a child whose previous sibling has no container goes last.
      if (AnynodeContainer* after = findContainer(previous))
        added->insertAfter(cnr, after, this);
      else if (children.helpOrder && !previous)
        added->insertAfter(cnr, nullptr, this);
      else if (following)
        added->insertAfter(cnr, childBefore(following), this);
      else
        added->insert(cnr, this);
      added->AnynodeContainer::update();
      AnynodeContainer::update();
    }
    return 1;
  }
  return AnynodeContainer::update(id, data);
}
