/*
 * Runs what the details pages have in common: observing the listed node, keeping rows and columns,
 * and filling menus. A model change arrives in update, which answers retitling at once but posts
 * row removals and column fits to the page's own queue. userMessage carries these out later, and
 * hands insertion messages back to the virtual update so that the concrete page can build its own
 * kind of row. The busy flag holds back fit requests while rows are filled or cleared, and the
 * concrete constructor and destructor must bracket that work with finishFilling and clearRows.
 */
#include "forms/formclient/details/commondetailspage.h"

#include <string>

#include "forms/formmodel/changeids.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"

namespace {

// Column positions are posted as nonnegative numbers, so userMessage tells a full fit from a
// single one by the sign.
constexpr long kAllColumns = -1;

}  // namespace

CommonDetailsViewPage::CommonDetailsViewPage(unsigned long id, IWindow* parent, IWindow* owner)
    : LumoDetailsViewPage(id, parent, owner) {
  handleEventsFor(this);
}

CommonDetailsViewPage::~CommonDetailsViewPage() {
  // Event handling stops before listedNode is deleted, because userMessage reads that node through
  // currentPNode().
  stopHandlingEventsFor(this);
  delete listedNode;
}

void CommonDetailsViewPage::listNode(AnynodeContainer& outlineObject) {
  delete listedNode;
  // Cleared before the early return below: an outline object without a node then leaves the page
  // with no listed node instead of a pointer to the deleted one.
  listedNode = nullptr;
  anynode* record = outlineObject.anyNodePtr()->pnode();
  if (!record) return;
  // The node class of the record's kind, observed by this page.
  switch (record->nodeType) {
    case NT_FILE: listedNode = new FileNode(reinterpret_cast<ND_File*>(record), this); break;
    case NT_GROUP: listedNode = new GroupNode(reinterpret_cast<ND_Group*>(record), this); break;
    case NT_RECORD: listedNode = new RecordNode(reinterpret_cast<ND_Record*>(record), this); break;
    case NT_FIELD: listedNode = new FieldNode(reinterpret_cast<ND_Field*>(record), this); break;
    default: listedNode = new AnyNode(record, this); break;
  }
  // Builds the first title by the same path as a later rename, so titleResourceId must be set
  // before listNode is called.
  update(changeid::kNameChanged, nullptr);
}

void CommonDetailsViewPage::finishFilling() {
  // The page window's help is the one its concrete page chose.
  setHelpId(pageHelpId);
  // While busy is nonzero, fitColumn and fitAllColumns post nothing; the one full fit below makes
  // up for requests dropped during the fill.
  busy = 0;
  cnr.setRefreshOn(true);
  fitAllColumnsNow();
}

void CommonDetailsViewPage::clearRows() {
  busy = 1;
  cnr.setRefreshOn(false);
  for (IContainerObject* row : cnr.allObjects()) {
    // An object leaves the container before it is deleted, so the container does not keep a
    // pointer to a freed row. Node rows take themselves out with remove(); other objects are taken
    // out through the container.
    if (auto* c = dynamic_cast<AnynodeContainer*>(row)) c->remove();
    else cnr.removeObject(row);
    delete row;
  }
}

AnynodeContainer* CommonDetailsViewPage::containerItemFor(anynode* record) {
  if (!record) return nullptr;
  // Searches the top level and compares node addresses, so two nodes with the same name are still
  // told apart.
  for (IContainerObject* object : cnr.childrenOf(nullptr))
    if (auto* row = dynamic_cast<AnynodeContainer*>(object); row && row->anyNodePtr()->pnode() == record) return row;
  return nullptr;
}

AnynodeContainer* CommonDetailsViewPage::rowBefore(AnynodeContainer* row) {
  if (!row) return nullptr;
  AnynodeContainer* before = nullptr;
  for (IContainerObject* object : cnr.childrenOf(nullptr)) {
    // With rows A, B, C, the row before C is B; for A nothing has been passed yet and the result
    // is null, the same as for a row that is not in the container.
    if (object == row) return before;
    before = dynamic_cast<AnynodeContainer*>(object);
  }
  return nullptr;
}

AnynodeContainer::ctnr_type CommonDetailsViewPage::outlineType() {
  if (!listedNode) return AnynodeContainer::anynodeCtnr;
  const unsigned char type = pageType();
  // The listed node alone does not decide, as several pages can list the same record: page type 4
  // gives the help specification kind, 5 the key kind, and a type other than 2, 4 or 5 the keyword
  // kind.
  switch (listedNode->nodeType()) {
    case NT_FILE: return type == 1 ? AnynodeContainer::fileCtnr : AnynodeContainer::fileKeywordCtnr;
    case NT_RECORD:
      return type == 2 ? AnynodeContainer::recordCtnr
             : type == 4 ? AnynodeContainer::recordHSpecsCtnr
             : type == 5 ? AnynodeContainer::recordKeyCtnr
                         : AnynodeContainer::recordKeywordCtnr;
    case NT_FIELD: return AnynodeContainer::fieldCtnr;
    case NT_KEYWORD: return AnynodeContainer::keywordDetailsCtnr;
    case NT_HELP: return AnynodeContainer::hspecDetailsCtnr;
    case NT_KEY: return AnynodeContainer::keyCtnr;
    case NT_GROUP: return AnynodeContainer::groupCtnr;
    default: return AnynodeContainer::anynodeCtnr;
  }
}

void CommonDetailsViewPage::fitColumn(unsigned long position) {
  if (busy) return;
  // A request that cannot be posted is dropped; the column just keeps its width until the next
  // fit.
  try {
    postEvent(fitRequest, IEventData(static_cast<unsigned long>(position)), 0);
  } catch (const IException&) {
  }
}

void CommonDetailsViewPage::fitAllColumns() {
  if (busy) return;
  try {
    postEvent(fitRequest, IEventData(kAllColumns), 0);
  } catch (const IException&) {
  }
}

void CommonDetailsViewPage::insertRow(AnynodeContainer* row) {
  anynode* record = row->anyNodePtr()->pnode();
  AnyNode sibling(record);
  // The place comes from the model: the previous sibling under the listed node is looked up among
  // the rows. Without a previous sibling the lookup gets null and returns null, which asks for the
  // first place.
  AnynodeContainer* after = containerItemFor(sibling.previous(listedNode ? listedNode->pnode() : nullptr));
  row->insertAfter(&cnr, after, nullptr);
}

IContainerColumn* CommonDetailsViewPage::addTextColumn(unsigned long text, unsigned int heading) {
  // The container is given a plain pointer while the page keeps ownership. Holding each column by
  // unique_ptr keeps its address fixed when the vector grows.
  ownedColumns.push_back(std::make_unique<IContainerColumn>(text));
  ownedColumns.back()->setHeadingText(RString(heading));
  cnr.addColumn(ownedColumns.back().get());
  return ownedColumns.back().get();
}

void CommonDetailsViewPage::addTrailingColumn() {
  trailingColumn = new IContainerColumn(AnynodeContainer::trailerColumn);
  cnr.addColumn(trailingColumn);
}

int CommonDetailsViewPage::insertChildRow(AnynodeContainer* row, MNotifier::ChangeId message,
                                          MNotifier::MNotificationData* data) {
  insertRow(row);
  row->AnynodeContainer::update();
  // A new row can only need more room: its cells widen the columns they
  // do not fit, and the other columns keep their width.
  growColumnsForObject(row);
  // The qualified call matters: a virtual one would reach the concrete page's insertion case
  // again, which calls this method, and rows would be added without end.
  return CommonDetailsViewPage::update(message, data);
}

bool CommonDetailsViewPage::relist(void* child, short nodeType, MNotifier::ChangeId removed,
                                   MNotifier::ChangeId added, MNotifier::MNotificationData* data) {
  if (!child || static_cast<anynode*>(child)->nodeType != nodeType) return false;
  // This local lives just for the two calls below. The handlers post the child pointer it carries,
  // not its own address.
  MNotifier::MNotificationData moved(data ? data->node : nullptr, data ? data->change : removed, child);
  // The removal must be queued first. removeRow deletes the first row that shows the node, and
  // with the new row already in place that could be the wrong one.
  update(removed, &moved);
  update(added, &moved);
  return true;
}

void CommonDetailsViewPage::postChild(Message message, MNotifier::MNotificationData* data) {
  postEvent(message, IEventData(static_cast<const void*>(data ? data->data : nullptr)), 0);
}

bool CommonDetailsViewPage::rowPopUp(IContainerObject* object, IPopUpMenu& menu) {
  auto* row = dynamic_cast<AnynodeContainer*>(object);
  // A request over empty space or an unselected row gives false, and the caller then adds the
  // page's own items.
  if (!row || !cnr.isSelected(row)) return false;
  row->makePopUp(&menu);
  // The row is the menu's source while the menu is open.
  cnr.setSourceEmphasis(row);
  cnr.setCursor(row);
  return true;
}

void CommonDetailsViewPage::addPasteItems(IMenu& menu, short nodeType, bool separated) {
  if (ClientServices::isPasteValid && ClientServices::isPasteValid(nodeType, currentPNode()))
    LumoMenu::addItemToMenu(menu, 4212, 0, 0, 0, 0);
  LumoMenu::addItemToMenu(menu, 4216, 0, 0, 0, 0);
  if (separated) LumoMenu::addSeparatorToMenu(menu, 0);
  LumoMenu::addItemToMenu(menu, 4306, 0, 0, 0, 0);
}

int CommonDetailsViewPage::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  void* extra = data ? data->data : nullptr;
  switch (id) {
    case changeid::kNameChanged: case changeid::kTextChanged: {
      if (!listedNode) return 0;
      std::string title = RString(static_cast<unsigned>(titleResourceId)).str();
      const std::string name = listedNode->name().str();
      // The search goes on behind the inserted name, so a name that itself contains %1 is not
      // expanded again, which would never end. For "Fields of %1" and the name "A%1", the marker
      // is found at 10 and the next search starts at 13, the end.
      for (size_t at = title.find("%1"); at != std::string::npos; at = title.find("%1", at + name.size()))
        title.replace(at, 2, name);
      setContainerTitle(IString(title));
      fitColumn(0);
      return 1;
    }
    case changeid::kVerified:
      postEvent(refreshErrors, 0, 0);
      return 1;
    // The base adds no row for these; it asks for a fit. Pages that show such children post their
    // own insertion message before the change gets here.
    case changeid::kRecordBack: case changeid::kHelpBack: case changeid::kFieldBack: case changeid::kKeywordBack:
    case changeid::kKeywordChanged: case changeid::kKeyBack:
      fitAllColumns();
      return 1;
    case changeid::kRecordDeleted:
      postEvent(removeRecordRow, IEventData(static_cast<const void*>(extra)), 0);
      return 1;
    case changeid::kHelpDeleted:
      postEvent(removeHelpRow, IEventData(static_cast<const void*>(extra)), 0);
      return 1;
    case changeid::kFieldDeleted:
      postEvent(removeFieldRow, IEventData(static_cast<const void*>(extra)), 0);
      return 1;
    case changeid::kKeywordDeleted:
      postEvent(removeKeywordRow, IEventData(static_cast<const void*>(extra)), 0);
      return 1;
    // The page does not reorder its rows itself but passes the sort on to the upper right pane, if
    // the hook is set and returns one.
    case changeid::kFieldsSorted:
      if (ClientServices::rightUpper)
        if (IWindow* pane = ClientServices::rightUpper()) pane->postEvent(chainSorted, 0, 0);
      return 1;
    case changeid::kIndSetBack: case changeid::kIndSetDeleted: case changeid::kIndSetChanged:
    case changeid::kIndSetRenamed: case changeid::kCurrentIndSet:
      return 1;
    default:
      return 0;
  }
}

void CommonDetailsViewPage::removeRow(anynode* record) {
  AnynodeContainer* row = containerItemFor(record);
  // Looked up before the row is deleted, since rowBefore finds its answer by meeting the row in
  // the container.
  AnynodeContainer* before = rowBefore(row);
  if (row) {
    row->remove();
    delete row;
  }
  // A page without the focus leaves the properties alone. The focused one shows the cursored row,
  // else the row before the removed one, which then gets the cursor, else the listed node.
  if (LumoClientWindow::focusedpage == this) {
    if (auto* cursored = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject())) {
      showProperties(cursored->anyNodePtr()->pnode(), 1);
    } else if (before) {
      cnr.setCursor(before);
      showProperties(before->anyNodePtr()->pnode(), 1);
    } else {
      showProperties(currentPNode(), 1);
    }
  }
  fitColumnNow(0);
}

bool CommonDetailsViewPage::userMessage(IEvent& event) {
  const unsigned long id = event.eventId();
  void* first = event.parameter1().asPointer();
  switch (id) {
    case refreshErrors:
      for (IContainerObject* object : cnr.childrenOf(nullptr))
        if (auto* row = dynamic_cast<AnynodeContainer*>(object)) row->update(1026, nullptr);
      return true;
    case insertRecordRow: case insertHelpRow: case insertFieldRow: case insertKeywordRow: case insertKeyRow: {
      // The message number doubles as the change id, which is how the insertion cases in the
      // concrete pages' update are reached.
      MNotifier::MNotificationData data(currentPNode(), static_cast<MNotifier::ChangeId>(id), first);
      update(static_cast<MNotifier::ChangeId>(id), &data);
      postEvent(redrawOn, 0, 0);
      return true;
    }
    case removeRecordRow: case removeHelpRow: case removeFieldRow: case removeKeywordRow: case removeKeyRow:
      removeRow(static_cast<anynode*>(first));
      return true;
    case fitRequest:
      if (event.parameter1().asLong() < 0) {
        // One full fit serves every request still queued.
        removeUserMessages(this, static_cast<UserMessages>(fitRequest), static_cast<UserMessages>(fitRequest));
        fitAllColumnsNow();
        cnr.setRefreshOn(true);
      } else {
        fitColumnNow(event.parameter1().asUnsignedLong());
      }
      return true;
    case redrawOn:
      cnr.setRefreshOn(true);
      return true;
    case selectRow:
      if (first) selectNode(static_cast<anynode*>(first));
      return true;
    default:
      return false;
  }
}

bool CommonDetailsViewPage::commandToExecute(unsigned long command) {
  if (command != viewcmd::moveUp && command != viewcmd::moveDown) return LumoDetailsViewPage::commandToExecute(command);
  auto* row = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject());
  const int moved = row ? (command == viewcmd::moveUp ? row->anyNodePtr()->moveUp() : row->anyNodePtr()->moveDown()) : 0;
  // The selection is posted so that it comes behind the row removal and insertion the move has
  // queued; selecting now would hit the old row. With no cursored node row, moved is 0 and the
  // command is refused.
  if (moved == 1) postEvent(selectRow, IEventData(static_cast<const void*>(row->anyNodePtr()->pnode())), 0);
  else refuseCommand();
  return true;
}

namespace {

AnynodeContainer* decidingRow(IContainerControl& cnr) {
  IContainerObject* cursored = cnr.cursoredObject();
  // Both conditions are needed: the cursor can stand on an unselected row, and then the page
  // decides the menu, not the row.
  return cursored && cnr.isSelected(cursored) ? dynamic_cast<AnynodeContainer*>(cursored) : nullptr;
}

}  // namespace

bool CommonDetailsViewPage::updateEditMenu(IMenu& menu) {
  LumoMenu::setDefaultEditMenu(menu);
  if (AnynodeContainer* row = decidingRow(cnr)) return row->updateEditMenu(menu);
  // Without a deciding row these items are turned off first, and 4212 comes back below if the
  // clipboard fits the listed node. The try is inside the loop so that one failing item does not
  // keep the rest enabled.
  for (unsigned long item : {4213ul, 4214ul, 4210ul, 4211ul, 4212ul})
    try {
      if (menu.containsItem(item)) menu.disableItem(item);
    } catch (const IException&) {
    }
  if (listedNode && ClientServices::isPasteValid && ClientServices::isPasteValid(listedNode->nodeType(), currentPNode()))
    menu.enableItem(4212);
  return true;
}

bool CommonDetailsViewPage::updateSelectedMenu(IMenu& menu) {
  if (AnynodeContainer* row = decidingRow(cnr)) row->updateSelectedMenu(menu);
  else LumoMenu::setDefaultSelectedMenu(menu);
  return true;
}

bool CommonDetailsViewPage::updateToolsMenu(IMenu& menu) {
  AnynodeContainer* row = decidingRow(cnr);
  // Unlike the edit and selected menus there is no page default here, so false is returned when no
  // row decides.
  return row ? row->updateToolsMenu(menu) : false;
}
