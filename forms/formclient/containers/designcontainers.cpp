/*
 * Shows a form's file, groups, records and fields as outline objects and details rows, and keeps
 * them in step with the model. expand() creates the children from the model, and contract() leaves
 * a placeholder where there may be something to open. Changes arrive in update(id, data); for a
 * new group, record or field it only posts a message to the page, whose id later comes back
 * through the same method and does the insertion in model order. If the object is closed by then,
 * its children are dropped and the next opening reads the model again. update() without arguments
 * fills a row by replaying change ids.
 */
#include "forms/formclient/containers/designcontainers.h"

#include <string>

#include "forms/formclient/containers/keywordcontainers.h"
#include "forms/formclient/containers/specialcontainers.h"
#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formclient/fieldlayout/kwdtbl.h"
#include "forms/formclient/views/clientpage.h"
#include "forms/formclient/views/detailsviewpage.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/fieldposition.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/typedtext.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"

namespace {

// Only a text that is empty or all blanks is changed, to an empty string; "  AB " keeps its
// leading and trailing blanks.
IString trimmed(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos ? IString() : IString(text);
}

// The data of a node as the extra pointer of a change.
template <class T>
T* extraOf(MNotifier::MNotificationData* data) {
  // The cast is unchecked: the change id alone tells which type the pointer has, so each case must
  // ask for the type its id carries. A null `data` gives null, which lets the argument-less
  // update() methods replay ids without data.
  return static_cast<T*>(data ? data->data : nullptr);
}

// Places a new record's container among the children of `parent`: after the
// previous record's, else before the next record's (or the one after a
// subfile control record that has none), else last.
void placeRecord(AnynodeContainer& parent, IContainerControl* cnr, ND_Record* record, ND_Record* previous,
                 ND_Record* next, ND_Record* afterNext) {
  auto* added = new RecordContainer(record);
  if (AnynodeContainer* before = parent.findContainer(reinterpret_cast<anynode*>(previous))) {
    added->insertAfter(cnr, before, &parent);
  } else if (AnynodeContainer* following = parent.findContainer(reinterpret_cast<anynode*>(next))) {
    // The new record takes the place just before `following`, so it goes after whatever child
    // stands there now. childBefore() returns null when `following` is the first child, and
    // insertAfter() gets that null.
    added->insertAfter(cnr, parent.childBefore(following), &parent);
  } else if (AnynodeContainer* third = next && next->recType == REC_SFLCTL
                                           ? parent.findContainer(reinterpret_cast<anynode*>(afterNext))
                                           : nullptr) {
    // Needed when a subfile and its control record move together. If the file's order becomes
    // subfile, control, R1, the subfile has no record before it and the control has no container
    // yet, so R1's container fixes the place. The control then finds the subfile's container
    // before it.
    added->insertAfter(cnr, parent.childBefore(third), &parent);
  } else {
    added->insert(cnr, &parent);
  }
  // The qualified call runs the base's update() and bypasses RecordContainer's override with its
  // replay of ids.
  added->AnynodeContainer::update();
}

// The file's and its keyword folder's Insert menu: the record items of a
// physical file that has records, else nothing for fields.
void fileInsertMenu(IMenu& menu, bool disableHelp) {
  FileNode file(static_cast<ND_File*>(nullptr));
  // The file type is tested first, so records are counted for a physical file only.
  if (!DDSModel::isPF() || file.numberOfRecords() == 0) {
    menuStep([&] { LumoMenu::disableFields(menu); });
    if (disableHelp) disableItems(menu, {4292});
    return;
  }
  menuStep([&] {
    menu.deleteAllItems();
    ND_Record* first = file.record(0ul);
    // The first record decides whether the field items are offered; a null one counts as a record
    // that can have no fields.
    LumoMenu::setDefaultInsertMenu(menu, first ? RecordNode(first).canHaveFields() : 0);
  });
}

}  // namespace

// Zero for `item` or `after` selects the defaults 4273 and 4311. Nothing happens for other file
// types or when the menu already holds the item, so repeated calls add it once.
void addPhysicalFileMenuItem(IMenu& menu, LumoMenu::menuId item, LumoMenu::menuId after) {
  if (item == 0) item = 4273;
  if (after == 0) after = 4311;
  if (!DDSModel::isPF() || menu.containsItem(item)) return;
  menuStep([&] {
    // The wanted neighbour may be absent from this menu; the item is then added without a given
    // position instead of being left out.
    if (menu.containsItem(after)) menu.addTextAfter(item, RString(item), after);
    else LumoMenu::addItemToMenu(menu, item, 0, 0, 0, 0);
  });
}

// Zero for the submenu selects the default id, and a null record selects the file's first record.
// A record without fields gets no submenu at all.
void addKeyFieldsSubmenu(IMenu& menu, unsigned long submenuId, ND_Record* record) {
  if (!DDSModel::isPF()) return;
  if (submenuId == 0) submenuId = keyFieldsCommand;
  if (!record) record = static_cast<ND_Record*>(QryFirst(DDSModel::filePtr(), NT_RECORD));
  if (!record || !QryFirst(record, NT_FIELD)) return;
  menuStep([&] {
    if (!menu.containsItem(submenuId)) menu.addSubmenu(submenuId, RString::orEmpty(static_cast<unsigned>(submenuId)));
    else menu.setSubmenu(submenuId);
    // Item ids run on from firstKeyFieldItem in field order, so the third field gets
    // firstKeyFieldItem + 2, and an id can be turned back into a field only while that order
    // holds. Fields beyond lastKeyFieldItem are not listed, which keeps the ids inside their
    // range.
    unsigned long item = firstKeyFieldItem;
    for (void* f = QryFirst(record, NT_FIELD); f && item <= lastKeyFieldItem; f = QryNxt(f), ++item) {
      FieldNode field(static_cast<ND_Field*>(f));
      std::string name = field.name().str();
      LumoMenu::addItemToMenu(menu, item, name.data(), static_cast<LumoMenu::menuId>(submenuId), field.isKeyed() ? 1 : 0);
    }
  });
}

// ---- the file ----------------------------------------------------------------------

FileContainer::FileContainer(ND_File* file) : AnynodeContainer(&node), FileViewer(file) {}

FileContainer::~FileContainer() = default;

// The parent argument is ignored: the file is a top object of the outline. The groups are top
// objects too, so they are not made by expand() but put in here, by replaying a kGroupBack change
// for each one.
void FileContainer::insert(IContainerControl* control, AnynodeContainer*) {
  AnynodeContainer::insert(control, nullptr);
  if (DDSModel::isDSPForPRTF())
    for (unsigned long i = 0; ND_Group* group = node.group(i); ++i) {
      // The notification can live on the stack because update() takes the group pointer out of it
      // and posts only that.
      MNotifier::MNotificationData added(node.pnode(), changeid::kGroupBack, group);
      update(changeid::kGroupBack, &added);
    }
  // contract() has given the file its placeholder already.
}

// The keyword folder goes in before the records and so stands first. A file that is neither
// physical, display nor printer gets its records only.
void FileContainer::expand(IContainerControl* control) {
  if (DDSModel::isDSPForPRTF() || DDSModel::isPF())
    (new FileKeywordContainer(static_cast<ND_File*>(node)))->insert(control, this);
  for (unsigned long i = 0; ND_Record* record = node.record(i); ++i) (new RecordContainer(record))->insert(control, this);
}

// The placeholder is added without looking for children, so even a file without records can be
// opened.
void FileContainer::contract(IContainerControl* control) {
  if (control) addPlaceholder();
}

int FileContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  switch (id) {
    // The numbers leave a gap because iconNumber + 1 is the icon of a node with an error: type 1
    // shows 281, or 282 with an error. An unlisted type keeps the icon it had.
    case 1026:
      switch (DDSModel::ddsType()) {
        case 0: iconNumber = 279; break;
        case 1: iconNumber = 281; break;
        case 2: iconNumber = 283; break;
        case 3: iconNumber = 285; break;
        default: break;
      }
      return AnynodeContainer::update(id, data);
    // A move is shown as a removal followed by an insertion. The removal happens at once, while
    // the insertion is posted and finds its place from the model's new order.
    case changeid::kMoved: {
      auto* moved = extraOf<anynode>(data);
      if (!moved) return 0;
      if (moved->nodeType == NT_GROUP) {
        AnynodeContainer::update(changeid::kGroupDeleted, data);
        update(changeid::kGroupBack, data);
        return 1;
      }
      if (moved->nodeType != NT_RECORD) return 0;
      auto* record = reinterpret_cast<ND_Record*>(moved);
      const unsigned kind = RecordNode(record).recordType();
      // The control record is reported as handled without any work, since moving its subfile takes
      // it along below; doing it here too would insert it twice.
      if (kind == REC_SFLCTL || kind == REC_SFLMSGCTL) return 1;  // moves with its subfile
      std::vector<ND_Record*> moving{record};
      // The control record is expected directly after its subfile in the model, so the next record
      // is taken as the partner. A subfile that is the last record moves alone.
      auto* partner = static_cast<ND_Record*>(QryNxt(record));
      if ((kind == REC_SFL || kind == REC_SFLMSG) && partner) moving.push_back(partner);
      // Both records lose their containers before either is announced again, so no container at an
      // old place can serve as the neighbour that fixes a new one.
      for (ND_Record* r : moving) {
        MNotifier::MNotificationData gone(nullptr, changeid::kRecordDeleted, r);
        AnynodeContainer::update(changeid::kRecordDeleted, &gone);
      }
      for (ND_Record* r : moving) {
        MNotifier::MNotificationData back(node.pnode(), changeid::kRecordBack, r);
        update(changeid::kRecordBack, &back);
      }
      return 1;
    }
    case changeid::kPageLength: case changeid::kPageWidth:
      forwardToDetailsPage(id, data, true);
      return 1;
    // After a verification every object in the control chooses its icon again, as error states may
    // have changed. The three folder kinds are left out because their icon is fixed.
    case changeid::kVerified:
      if (cnr)
        for (IContainerObject* object : cnr->allObjects())
          if (auto* c = dynamic_cast<AnynodeContainer*>(object);
              c && c->ctype() != fileKeywordCtnr && c->ctype() != recordKeywordCtnr && c->ctype() != recordHSpecsCtnr)
            c->update(1026, data);
      // Unlike the page sizes, this goes to the details page whatever its type.
      forwardToDetailsPage(id, data, false);
      return 1;
    case changeid::kGroupBack:
      if (cnr) postToPage(insertGroupMessage, extraOf<void>(data));
      return 1;
    case changeid::kRecordBack:
      if (cnr) postToPage(insertRecordMessage, extraOf<void>(data));
      return 1;
    // These changes are reported as handled without effect, so they do not reach the base's
    // handling.
    case changeid::kKeywordDeleted: case changeid::kIndSetBack: case changeid::kIndSetDeleted:
    case changeid::kIndSetChanged: case changeid::kIndSetRenamed: case changeid::kCurrentIndSet:
      return 1;
    // The page's messages come back through the same switch as the model's changes, so a message
    // id must never equal a change id.
    case insertRecordMessage:
      insertRecord(extraOf<ND_Record>(data));
      return 1;
    case insertGroupMessage:
      insertGroup(extraOf<ND_Group>(data));
      return 1;
    default:
      return AnynodeContainer::update(id, data);
  }
}

void FileContainer::forwardToDetailsPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data, bool sizedOnly) {
  // The details page is the first page of the upper right notebook, told
  // only while it is on top; a page size reaches the pages that show sizes:
  // the fields page and the help specifications page.
  auto* book = dynamic_cast<INotebook*>(ClientServices::rightUpper ? ClientServices::rightUpper() : nullptr);
  // Page 0 is asked for only when the notebook has pages and that page is on top; a details page
  // behind another one is not told.
  if (!book || book->totalPages() == 0 || book->topPage() != 0) return;
  IWindow* window = book->pageWindow(0);
  // The window is seen through two unrelated bases, one for the page type and one for the
  // notification. A window lacking either is skipped, as is a null one, because the casts then
  // give null.
  auto* page = dynamic_cast<CommonLumoPage*>(window);
  auto* observer = dynamic_cast<AnynodeObserver*>(window);
  if (!page || !observer) return;
  if (sizedOnly && page->pageType() != 2 && page->pageType() != 4) return;
  observer->update(id, data);
}

// Runs some time after the change, so the file may have been closed since. In that case, or
// without a record, the children are dropped and the placeholder is put back, and the next
// expand() reads the record from the model.
void FileContainer::insertRecord(ND_Record* record) {
  if (!record || !cnr || !isOpen()) {
    removeChildren();
    if (isTreeShown()) contract(cnr);
    return;
  }
  // Both following records are looked up because a subfile's control record may not have its
  // container yet.
  auto* next = static_cast<ND_Record*>(QryNxt(record));
  placeRecord(*this, cnr, record, static_cast<ND_Record*>(QryPrv(record, node.pnode(), NT_RECORD)), next,
              next ? static_cast<ND_Record*>(QryNxt(next)) : nullptr);
  AnynodeContainer::update();
}

// Groups have a place only in the tree of a display or printer file. They stand beside the file
// object, not below it, hence the null parent in both insertions.
void FileContainer::insertGroup(ND_Group* group) {
  if (!DDSModel::isDSPForPRTF() || !group || !cnr || !cnr->isTreeView()) {
    removeChildren();
    return;
  }
  auto* added = new GroupContainer(group);
  AnynodeContainer* after = nullptr;
  // A first group that has others behind it must stand ahead of them, so it goes directly after
  // the file object. With groups G1 and G2, moving G2 to the front gives it the file as neighbour,
  // while G1 would follow G2. A sole group has no order to keep and is simply inserted.
  if (group == node.group(0) && QryNxt(group)) {
    after = findContainer(node.pnode());
  } else if (void* previous = QryPrv(group, node.pnode(), NT_GROUP)) {
    after = findContainer(static_cast<anynode*>(previous));
  }
  if (after) added->insertAfter(cnr, after, nullptr);
  else added->insert(cnr, nullptr);
}

int FileContainer::showKeyword() {
  if (!isTreeShown()) return 0;
  // The folder is a child made by expand(), and findContainer() finds children only in an open
  // container, so the file must be opened before the search.
  if (!cnr->isExpanded(this)) cnr->expand(this);
  AnynodeContainer* folder = findContainer(fileKeywordCtnr);
  if (!folder) return 0;
  cnr->setCursor(folder);
  cnr->setSelected(folder);
  return 1;
}

void FileContainer::makePopUp(IPopUpMenu* popUp) {
  menuStep([&] { LumoMenu::fileObjectPopUp(*popUp); });
}

int FileContainer::updateInsertMenu(IMenu& menu) {
  fileInsertMenu(menu, DDSModel::isDSPF() != 0);
  return 1;
}

int FileContainer::updateSelectedMenu(IMenu& menu) {
  menuStep([&] { LumoMenu::fileObjectSelectedMenu(menu); });
  return 1;
}

int FileContainer::updateEditMenu(IMenu& menu) {
  // All five items are switched off first and the paste item 4212 is switched on again only if the
  // clipboard accepts a file. The reverse order would undo the answer. isPasteValid is an optional
  // hook, so it is tested before each call; without it the item stays off.
  disableItems(menu, {4213, 4214, 4210, 4211, 4212});
  if (ClientServices::isPasteValid && ClientServices::isPasteValid(NT_FILE, nullptr))
    menuStep([&] { menu.enableItem(4212); });
  return 1;
}

// ---- the file's keywords -----------------------------------------------------------

FileKeywordContainer::FileKeywordContainer(ND_File* file) : AnynodeContainer(&node), FileViewer(file) {
  iconNumber = icon;
}

FileKeywordContainer::~FileKeywordContainer() = default;

IString FileKeywordContainer::name() { return RString(nameText); }

void FileKeywordContainer::expand(IContainerControl* control) {
  insertKeywordChildren(*this, control, node.pnode(), false);
}

void FileKeywordContainer::contract(IContainerControl* control) {
  // The folder can be opened only while the file has a keyword; an empty one gets no placeholder.
  if (control && QryFirst(node.pnode(), NT_KEYWORD)) addPlaceholder();
}

// Replays the name and the icon change without data before the base's update(), so the folder has
// its texts when that runs.
void FileKeywordContainer::update() {
  update(changeid::kNameChanged, nullptr);
  update(1026, nullptr);
  AnynodeContainer::update();
}

int FileKeywordContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // A deleted group has no effect on the keyword folder, so the change stops here; everything else
  // goes through the handling shared by the folders, with the keyword table.
  if (id == changeid::kGroupDeleted) return 1;
  return folderUpdate(id, data, keywordChildren);
}

void FileKeywordContainer::makePopUp(IPopUpMenu* popUp) {
  menuStep([&] {
    LumoMenu::addItemToMenu(*popUp, 4311, 0, 0, 0, 0);
    LumoMenu::addItemToMenu(*popUp, 4306, 0, 0, 0, 0);
  });
}

int FileKeywordContainer::updateSelectedMenu(IMenu& menu) {
  menuStep([&] { LumoMenu::fileObjectSelectedMenu(menu); });
  return 1;
}

int FileKeywordContainer::updateInsertMenu(IMenu& menu) {
  // The help item is disabled for every file type here, whereas the file object disables it for
  // display files only.
  fileInsertMenu(menu, true);
  return 1;
}

int FileKeywordContainer::updateEditMenu(IMenu& menu) {
  disableItems(menu, {4213, 4214, 4210, 4211});
  return 1;
}

// ---- groups ------------------------------------------------------------------------

GroupContainer::GroupContainer(ND_Group* group) : AnynodeContainer(&node), GroupViewer(group) {}

GroupContainer::~GroupContainer() = default;

void GroupContainer::expand(IContainerControl* control) {
  for (unsigned long i = 0; ND_Record* record = node.record(i); ++i) (new RecordContainer(record))->insert(control, this);
}

void GroupContainer::contract(IContainerControl* control) {
  // A group without records gets no placeholder and so cannot be opened.
  if (control && !node.isEmpty()) addPlaceholder();
}

int GroupContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  switch (id) {
    case 1026:
      iconNumber = DDSModel::isPRTF() ? 215 : 213;
      return AnynodeContainer::update(id, data);
    // The same data serves both steps, because the id is passed separately and the handlers take
    // only the record pointer from it. Without a control there is nothing to move, yet the change
    // counts as handled.
    case changeid::kMoved:
      if (cnr) {
        AnynodeContainer::update(changeid::kRecordDeleted, data);
        update(changeid::kRecordBack, data);
      }
      return 1;
    case changeid::kRecordBack:
      if (cnr) postToPage(insertRecordMessage, extraOf<void>(data));
      return 1;
    case changeid::kIndSetDeleted:
      // Every entry of the group that refers to the deleted indicator set is cleared, so that none
      // keeps a pointer to it. With null data the loop matches only entries that are null already
      // and changes nothing.
      for (ND_RecLst* entry = node.firstRecord(); entry; entry = static_cast<ND_RecLst*>(QryNxt(entry)))
        if (entry->rlsIndSet == extraOf<ND_IndSet>(data)) entry->rlsIndSet = nullptr;
      return 1;
    case changeid::kIndSetBack: case changeid::kIndSetChanged: case changeid::kIndSetRenamed:
    case changeid::kCurrentIndSet:
      return 1;
    case insertRecordMessage:
      insertRecord(extraOf<ND_Record>(data));
      return 1;
    case changeid::kNameChanged:
      // The group's design page carries its name on its tab.
      if (ClientServices::retitleGroupPage) ClientServices::retitleGroupPage(static_cast<ND_Group*>(node), node.name());
      return AnynodeContainer::update(id, data);
    default:
      return AnynodeContainer::update(id, data);
  }
}

// A group holds its records through list entries, and the order of the entries counts, not the
// order in the file. With file order A, B, C and entries C, A, record A is placed after C. A
// record that has no entry by the time the message arrives leads to the same rebuild as a closed
// group.
void GroupContainer::insertRecord(ND_Record* record) {
  ND_RecLst* entry = record ? node.findRecord(record, 0) : nullptr;
  if (!entry || !cnr || !isOpen()) {
    removeChildren();
    if (isTreeShown()) contract(cnr);
    return;
  }
  auto* previous = static_cast<ND_RecLst*>(QryPrv(entry, node.pnode(), NT_RECLST));
  auto* next = static_cast<ND_RecLst*>(QryNxt(entry));
  auto* afterNext = next ? static_cast<ND_RecLst*>(QryNxt(next)) : nullptr;
  placeRecord(*this, cnr, record, previous ? previous->rlsRecord : nullptr, next ? next->rlsRecord : nullptr,
              afterNext ? afterNext->rlsRecord : nullptr);
}

void GroupContainer::makePopUp(IPopUpMenu* popUp) {
  menuStep([&] { LumoMenu::groupObjectPopUp(*popUp); });
}

int GroupContainer::updateSelectedMenu(IMenu& menu) {
  menuStep([&] { LumoMenu::groupObjectSelectedMenu(menu); });
  return 1;
}

int GroupContainer::updateInsertMenu(IMenu& menu) {
  if (DDSModel::isDSPF()) disableItems(menu, {4268, 4292});
  menuStep([&] { LumoMenu::disableFields(menu); });
  disableItems(menu, {4310});
  return 1;
}

int GroupContainer::updateEditMenu(IMenu& menu) {
  disableItems(menu, {4212});
  if (ClientServices::isPasteValid && ClientServices::isPasteValid(NT_GROUP, nullptr))
    menuStep([&] { menu.enableItem(4212); });
  return 1;
}

// ---- records -----------------------------------------------------------------------

RecordContainer::RecordContainer(ND_Record* record) : AnynodeContainer(&node), RecordViewer(record) {
  iconNumber = icon;
}

RecordContainer::~RecordContainer() = default;

// The order here is a rule that the later insertions rely on: the keyword folder first, then the
// key folder or the help folder, then the fields. The help folder appears only if the record has a
// help specification.
void RecordContainer::expand(IContainerControl* control) {
  auto* record = static_cast<ND_Record*>(node);
  (new RecordKeywordContainer(record))->insert(control, this);
  if (DDSModel::isPForLF()) (new RecordKeyContainer(record))->insert(control, this);
  else if (DDSModel::isDSPForPRTF() && node.helpSpecification(0)) (new RecordHSpecsContainer(record))->insert(control, this);
  // The loop ends at the first null field, not at a hidden one, so fields behind a field that is
  // not showable still appear.
  for (unsigned i = 0; ND_Field* field = node.field(i); ++i)
    if (FieldNode(field).isShowable()) (new FieldContainer(field))->insert(control, this);
}

void RecordContainer::contract(IContainerControl* control) {
  // No check for children is needed, as expand() creates the keyword folder for every record.
  if (control) addPlaceholder();
}

// The pulldown state counts only together with a window: a display record that is a pulldown
// without a window gets 271, with a window 287. A kind without a case, such as REC_SFLMSGCTL,
// keeps its present icon.
void RecordContainer::chooseIcon() {
  const unsigned kind = node.recordType();
  const bool windowed = node.isWindowed(), pulldown = node.isPulldown();
  switch (kind) {
    case REC_RECORD:
      if (DDSModel::isDSPF()) iconNumber = !windowed ? 271 : pulldown ? 287 : 269;
      else if (DDSModel::isPRTF()) iconNumber = node.isRelativePRTF() ? 273 : 299;
      else if (DDSModel::isPForLF()) iconNumber = 275;
      else iconNumber = icon;
      break;
    case REC_SFL: iconNumber = 267; break;
    case REC_SFLCTL: iconNumber = !windowed ? 295 : pulldown ? 287 : 265; break;
    case REC_SFLMSG: iconNumber = 263; break;
    case REC_USRDFN: iconNumber = 259; break;
    case REC_MNUBAR: iconNumber = 257; break;
    default: break;
  }
}

// Only a details view has columns to widen, and only if its owner implements DetailsColumns; in
// the tree the call does nothing.
void RecordContainer::fit(unsigned long column) {
  if (cnr && cnr->isDetailsView())
    if (auto* columns = dynamic_cast<DetailsColumns*>(cnr->owner())) columns->fitColumn(column);
}

IString RecordContainer::colText(unsigned int column) {
  switch (column) {
    case 1: return typeText;
    case 2: return windowText;
    case 3: return dateText;
    case 4: return descriptionText;
    default: return text;
  }
}

void RecordContainer::update() {
  // The type and date texts are made only outside the tree, which has no columns for them. They
  // are set here and by no later change.
  if (!cnr || !cnr->isTreeView()) {
    const unsigned kind = node.recordType();
    // 10033 remains for a kind that matches no branch. For kinds up to REC_USRDFN the text id is
    // 10025 plus the kind, so renumbering those kinds would show wrong type names.
    unsigned id = 10033;
    if (kind == REC_RECORD) id = DDSModel::isPRTF() ? (node.isRelativePRTF() ? 10031 : 10030) : 10025;
    else if (kind <= REC_USRDFN) id = 10025 + kind;
    else if (kind == REC_MNUBAR) id = 10032;
    typeText = RString(id);
    dateText = node.date();
  }
  update(1026, nullptr);
  // The window text is worked out from the node and not from the event, so kWindowCreated also
  // fills the row of a record that has no window.
  update(changeid::kWindowCreated, nullptr);
  update(changeid::kDescriptionChanged, nullptr);
  update(changeid::kNameChanged, nullptr);
  AnynodeContainer::update();
}

int RecordContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  switch (id) {
    case 1026:
      chooseIcon();
      AnynodeContainer::update(id, data);
      return 1;
    case changeid::kMoved:
      if (auto* moved = extraOf<anynode>(data); cnr && moved && moved->nodeType == NT_FIELD) {
        AnynodeContainer::update(changeid::kFieldDeleted, data);
        update(changeid::kFieldBack, data);
        return 1;
      }
      // A move of anything but a field is reported as not handled.
      return 0;
    case changeid::kFieldsSorted:
      // Only an open record has field objects in the wrong order; a closed one reads the sorted
      // fields when it is opened. expand() is called directly because the control already regards
      // the object as open.
      if (cnr && cnr->isTreeView() && isOpen()) {
        removeChildren();
        expand(cnr);
      }
      return 1;
    case changeid::kWindowCreated: case changeid::kWindowDeleted:
      windowText = node.isWindowed() ? RString(node.isPulldown() ? 10036 : 10034) : IString();
      fit(2);
      // Window and pulldown states enter into the icon, so it is chosen again after the text.
      return update(1026, data);
    case changeid::kHelpBack:
      if (cnr) postToPage(insertHelpMessage, extraOf<void>(data));
      return 1;
    case insertHelpMessage:
      // The first help specification brings the record its folder.
      if (cnr && isOpen() && !findContainer(recordHSpecsCtnr) && node.helpSpecification(0))
        (new RecordHSpecsContainer(static_cast<ND_Record*>(node)))->insertAfter(cnr, findContainer(recordKeywordCtnr), this);
      return 1;
    case changeid::kHelpDeleted: case changeid::kKeyBack: case changeid::kKeyDeleted: case changeid::kFieldMoved:
      return 1;
    case changeid::kFieldBack:
      if (cnr) postToPage(insertFieldMessage, extraOf<void>(data));
      return 1;
    case changeid::kDescriptionChanged:
      descriptionText = node.description();
      fit(4);
      refresh();
      return 1;
    // The record's own object shows no keywords, but its kind of icon may depend on them, so only
    // the icon is renewed.
    case changeid::kKeywordBack: case changeid::kKeywordDeleted: case changeid::kKeywordChanged:
      return update(1026, data);
    case insertFieldMessage: {
      // The deferred insertion of a field, in model order.
      auto* field = extraOf<ND_Field>(data);
      if (!field || !cnr || !isOpen()) {
        removeChildren();
        if (isTreeShown()) contract(cnr);
        return 1;
      }
      // The record may have been opened between the post and this message; expand() has then
      // already made the field's container, and a second one would show the field twice.
      if (findContainer(reinterpret_cast<anynode*>(field)) || !FieldNode(field).isShowable()) return 1;
      // Without a field before it, the first field: after the record's folders.
      AnynodeContainer* after = findContainer(recordHSpecsCtnr);
      // The folders are tried from the last one shown to the first, so the field goes after the
      // lowest folder present.
      if (!after) after = findContainer(recordKeyCtnr);
      if (!after) after = findContainer(recordKeywordCtnr);
      // Fields that are not shown have no container, so the search goes back until it meets one
      // that has. With fields A, H (hidden) and a new B, H is passed over and B goes after A.
      for (void* f = QryPrv(field, node.pnode(), NT_FIELD); f; f = QryPrv(f, node.pnode(), NT_FIELD))
        if (AnynodeContainer* c = findContainer(static_cast<anynode*>(f))) {
          after = c;
          break;
        }
      auto* added = new FieldContainer(field);
      added->insertAfter(cnr, after, this);
      added->AnynodeContainer::update();
      AnynodeContainer::update();
      return 1;
    }
    default:
      return AnynodeContainer::update(id, data);
  }
}

int RecordContainer::showKeyword() {
  if (!isTreeShown()) return 0;
  if (!cnr->isExpanded(this)) cnr->expand(this);
  AnynodeContainer* folder = findContainer(recordKeywordCtnr);
  if (!folder) return 0;
  cnr->setCursor(folder);
  cnr->setSelected(folder);
  return 1;
}

bool RecordContainer::ctnrUnderFile() {
  // Without a control the record counts as being under the file, so the callers do not disable
  // item 4268 for it.
  if (!cnr) return true;
  if (!cnr->isTreeView()) {
    // A details page: under the file when it lists the file's records.
    auto* page = dynamic_cast<LumoDetailsViewPage*>(cnr->owner());
    const anynode* listed = page ? page->listedData() : nullptr;
    return listed && listed->nodeType == NT_FILE;
  }
  AnynodeContainer* file = nullptr;
  for (IContainerObject* object : cnr->allObjects()) {
    auto* c = dynamic_cast<AnynodeContainer*>(object);
    if (c && c->ctype() == fileCtnr) {
      file = c;
      break;
    }
  }
  // The same record can also stand under a group; only the object whose direct parent is the file
  // counts.
  return file && cnr->parentOf(this) == file;
}

// The designer's clipboard takes a paste onto the record.
bool RecordContainer::pasteAccepted() {
  return ClientServices::isPasteValid && ClientServices::isPasteValid(NT_RECORD, node.pnode());
}

// Each item brings its own separator, so leaving one out leaves no stray line. `needFields` makes
// item 4276 depend on whether the record can have fields; a printer record with relative positions
// never gets it.
void addRecordDesignItems(IMenu& menu, ND_Record* data, bool needFields) {
  RecordNode record(data);
  if (DDSModel::isDSPForPRTF() && record.rcdType() != REC_SFLMSG && record.rcdType() != REC_SFLMSGCTL) {
    LumoMenu::addItemToMenu(menu, 4261, 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(menu, 0);
  }
  const bool relativePrinter = DDSModel::isPRTF() && QryRecRel(data);
  if ((!needFields || record.canHaveFields()) && DDSModel::isDSPForPRTF() && !relativePrinter) {
    LumoMenu::addItemToMenu(menu, 4276, 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(menu, 0);
  }
}

void RecordContainer::makePopUp(IPopUpMenu* popUp) {
  IMenu& menu = *popUp;
  RecordNode record(static_cast<ND_Record*>(node));
  LumoMenu::recordObjectPopUp(menu, &record, cnr && !cnr->isTreeView());
  // The submenu function returns at once unless the file is physical, so no test is needed here.
  addKeyFieldsSubmenu(menu, 4274, static_cast<ND_Record*>(node));
  if (!ctnrUnderFile() && !DDSModel::isPF()) disableItems(menu, {4268});
}

int RecordContainer::updateInsertMenu(IMenu& menu) {
  menuStep([&] {
    menu.deleteAllItems();
    LumoMenu::setDefaultInsertMenu(menu, node.canHaveFields());
  });
  // The menu must be filled before this call: the adjustment only disables or deletes items, and a
  // rebuild afterwards would bring them back.
  adjustRecordInsertItems(menu, static_cast<ND_Record*>(node));
  if (DDSModel::isPRTF()) disableItems(menu, {4258});
  if (DDSModel::isDSPF()) {
    disableItems(menu, {4258});
    if (!ctnrUnderFile()) disableItems(menu, {4268});
  }
  return 1;
}

int RecordContainer::updateSelectedMenu(IMenu& menu) {
  recordSelectedMenu(menu, static_cast<ND_Record*>(node));
  return 1;
}

void recordSelectedMenu(IMenu& menu, ND_Record* record) {
  menuStep([&] {
    addRecordDesignItems(menu, record, false);
    if (!DDSModel::isPF()) {
      LumoMenu::addItem(menu, 4416, 0, 0);
      LumoMenu::addItem(menu, 4417, 0, 0);
      LumoMenu::addSeparatorToMenu(menu, 0);
    }
    LumoMenu::addItem(menu, 4306, 0, 0);
  });
  // Deleted only after the real items are in, so the menu has an entry throughout.
  deleteItems(menu, {LumoMenu::placeholder});
}

int RecordContainer::updateEditMenu(IMenu& menu) {
  if (DDSModel::isPF()) disableItems(menu, {4214});
  disableItems(menu, {4212});
  if (pasteAccepted()) menuStep([&] { menu.enableItem(4212); });
  return 1;
}

// Takes items away and never enables one, so it has to follow the filling of the menu. A null
// record leaves the menu as it is. A record that can have no fields is treated alike in all file
// types; the finer differences by record kind apply to display files only.
void adjustRecordInsertItems(IMenu& menu, ND_Record* record) {
  if (!record) return;
  RecordNode node(record);
  if (!node.canHaveFields()) {
    LumoMenu::disableFields(menu);
    deleteItems(menu, {4275});
    return;
  }
  if (!DDSModel::isDSPF()) return;
  switch (node.rcdType()) {
    case REC_SFL: disableItems(menu, {4278, 4287, 4288, 4293, 4292}); break;
    case REC_SFLMSG:
      LumoMenu::disableFields(menu);
      disableItems(menu, {4275, 4293, 4292});
      break;
    case REC_SFLMSGCTL: disableItems(menu, {4293, 4292}); break;
    default: break;
  }
}

// ---- physical-file record rows --------------------------------------------------

PFRecordContainer::PFRecordContainer(ND_Record* record) : RecordContainer(record) {}

PFRecordContainer::~PFRecordContainer() = default;

// These rows number their columns differently from the other record rows: the description is
// column 1 here and 4 there. The fit() calls below must use these numbers.
IString PFRecordContainer::colText(unsigned int column) {
  switch (column) {
    case 1: return descriptionText;
    case 2: return formatText;
    default: return text;
  }
}

void PFRecordContainer::update() {
  // Calls RecordContainer's version directly, which chooses the icon but leaves out the column
  // fitting that this class adds for the id.
  RecordContainer::update(1026, nullptr);
  update(changeid::kDescriptionChanged, nullptr);
  update(changeid::kKeywordChanged, nullptr);
  update(changeid::kNameChanged, nullptr);
  AnynodeContainer::update();
}

int PFRecordContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  switch (id) {
    case 1026: {
      const int result = RecordContainer::update(id, data);
      fit(1);
      return result;
    }
    case changeid::kNameChanged: case 1028: case 1029: {
      // TK_PF_FORMAT takes precedence and TK_LF_FORMAT is asked for only when the first is
      // missing. With neither, the column is empty.
      ND_Keyword* format = node.findKeyword(TK_PF_FORMAT);
      if (!format) format = node.findKeyword(TK_LF_FORMAT);
      formatText = format ? KeywordNode(format).parmsAsString() : IString();
      fit(2);
      return RecordContainer::update(id, data);
    }
    case changeid::kDescriptionChanged:
      // The description is the row's first column.
      descriptionText = node.description();
      fit(1);
      refresh();
      return 1;
    case changeid::kGroupBack: case changeid::kGroupDeleted: case changeid::kGroupEntryDeleted:
      return 1;
    default:
      // Goes past RecordContainer straight to the base, so a details row does not react to the
      // field and help changes that matter in the tree.
      return AnynodeContainer::update(id, data);
  }
}

// ---- fields ------------------------------------------------------------------------

FieldContainer::FieldContainer(ND_Field* field) : AnynodeContainer(&node), FieldViewer(field) {
  iconNumber = icon;
}

FieldContainer::~FieldContainer() = default;

IString FieldContainer::name() {
  IString shown = AnynodeContainer::name();
  // An empty name is replaced only for a constant; a named field keeps what the base returns.
  if (shown.length() != 0 || node.isNamed()) return shown;
  // A constant: the text of its DFT keyword, else the keyword that makes it
  // (DATE, TIME, SYSNAME ...).
  auto* first = static_cast<ND_Keyword*>(QryFirst(node.pnode(), NT_KEYWORD));
  if (ND_Keyword* dft = QryKwdForEdit(node.pnode(), TK_DFT, 1, nullptr))
    return IString(textForWindows(KeywordNode(dft).parmsAsString().str(), true));
  return first ? KeywordNode(first).name() : shown;
}

void FieldContainer::expand(IContainerControl* control) {
  // The last argument tells whether the field is a constant. contract() passes the same value to
  // hasListedKeyword(), so the placeholder appears only if this call would list something.
  insertKeywordChildren(*this, control, node.pnode(), !node.isNamed());
}

void FieldContainer::contract(IContainerControl* control) {
  if (control && hasListedKeyword(node.pnode(), !node.isNamed())) addPlaceholder();
}

void FieldContainer::chooseIcon() {
  switch (node.fieldType()) {
    case 0: case 1: iconNumber = 293; break;
    case 2: iconNumber = 291; break;
    case 3: iconNumber = 243; break;
    case 4: iconNumber = 241; break;
    case 5: iconNumber = 239; break;
    case 6: iconNumber = 289; break;
    case 7: iconNumber = 237; break;
    case 15: iconNumber = 247; break;
    case 16: iconNumber = 245; break;
    case 17: iconNumber = 307; break;
    default:
      // The order of the tests decides when several hold: a continued field that also refers to a
      // database field shows 253, not 251.
      iconNumber = node.isContinuedField() ? 253 : node.isDBReferenceField() ? 251
                   : node.isSourceReferenceField() ? 249 : 255;
  }
}

IString FieldContainer::colText(unsigned int column) {
  // The range test protects the array: only positionCol to sampleCol are valid indexes, and any
  // other column shows the name.
  return column >= positionCol && column <= sampleCol ? texts[column] : text;
}

// ---- physical-file rows -------------------------------------------------------------

PFFieldContainer::PFFieldContainer(ND_Field* field)
    : FieldContainer(field), recordObserver(*this, reinterpret_cast<anynode*>(field->fieldRecord), 5) {
  // Key changes are watched on the field's record, in addition to the row's own node, and only
  // these three ids are wanted from it. The constructor reads the record from `field`, which
  // therefore must not be null.
  for (MNotifier::ChangeId id : {changeid::kKeyBack, changeid::kKeyDeleted, changeid::kDescendChanged})
    recordObserver.addEventId(id);
}

PFFieldContainer::~PFFieldContainer() = default;

// Translates the page's column order into the text slots, so column 2 shows texts[lengthCol]. A
// changed column layout must be repeated here.
IString PFFieldContainer::colText(unsigned int column) {
  switch (column) {
    case 1: return texts[keyCol];
    case 2: return texts[lengthCol];
    case 3: return texts[typeCol];
    case 4: return texts[descriptionCol];
    case 5: return texts[aliasCol];
    case 6: return texts[referenceCol];
    case 7: return texts[sampleCol];
    default: return text;
  }
}

void PFFieldContainer::update() {
  for (MNotifier::ChangeId id : {changeid::kNameChanged, changeid::kErrorState, changeid::kDescendChanged,
                                 changeid::kKeywordChanged, changeid::kDescriptionChanged})
    update(id, nullptr);
  // These ids go directly to FieldContainer, whose cases fill the length, type, alias, sample and
  // reference texts. The ids above go through this class because some of them have a case of their
  // own here.
  for (MNotifier::ChangeId id : {MNotifier::ChangeId(1061), MNotifier::ChangeId(1063), changeid::kAliasChanged,
                                 MNotifier::ChangeId(1050), MNotifier::ChangeId(1051)})
    FieldContainer::update(id, nullptr);
  AnynodeContainer::update();
}

int PFFieldContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  int handled = 1;
  switch (id) {
    case 1026: case changeid::kMoved: case changeid::kAliasChanged: case 1050: case 1051: case 1054: case 1061:
    case changeid::kTextChanged: case 1063: case changeid::kKeywordBack: case changeid::kKeywordDeleted:
    case changeid::kKeywordChanged:
      return FieldContainer::update(id, data);
    case changeid::kFieldMoved: case 1058:
      // The id is replaced on the way: FieldContainer would answer the first one with the length
      // and position texts, but a name change passes through to the base.
      return FieldContainer::update(changeid::kNameChanged, data);
    case changeid::kDescriptionChanged:
      setText(descriptionCol, node.description());
      break;
    case changeid::kKeyBack: case changeid::kKeyDeleted: case changeid::kDescendChanged:
      if (cnr && cnr->isDetailsView()) {
        FieldNode fresh(static_cast<ND_Field*>(node));
        // A field without a key shows text 10045, an ascending key 10039 and any other key 10038.
        // This `id` hides the change id inside the block.
        unsigned id = 10045;
        if (ND_Key* key = fresh.key()) id = KeyNode(key).isASC() ? 10039 : 10038;
        setText(keyCol, RString(id));
      }
      break;
    default:
      handled = AnynodeContainer::update(id, data);
  }
  // Any handled change may alter the sample, so it is compared again at the end. The cases that
  // return early leave this to FieldContainer.
  if (handled) checkSample();
  return handled;
}

void FieldContainer::fit(Column column) {
  // A text slot is not a column number, since the shown columns vary by page; positionOfText()
  // translates it. The position text is asked for as 0, the others by their own number.
  if (cnr && cnr->isDetailsView())
    if (auto* columns = dynamic_cast<DetailsColumns*>(cnr->owner()))
      columns->fitColumn(columns->positionOfText(column == positionCol ? 0u : static_cast<unsigned>(column)));
}

void FieldContainer::checkSample() {
  setText(sampleCol, IString(textForWindows(node.sampleText().str(), true)));
}

void FieldContainer::setText(Column column, const IString& value) {
  // The records' code page as the window shows it.
  const IString shown = trimmed(textForWindows(value.str(), true));
  // The comparison uses the converted text, the form in which it is stored. Stopping here spares
  // the fitting and redrawing when nothing changed, which matters because checkSample() runs after
  // nearly every change.
  if (texts[column] == shown) return;
  texts[column] = shown;
  fit(column);
  refresh();
}

void FieldContainer::update() {
  // Each id stands for the column it fills: 1058 the length, 1063 the type, 1060 the shift, 1064
  // the usage and through it the position.
  for (MNotifier::ChangeId id : {changeid::kNameChanged, changeid::kErrorState, MNotifier::ChangeId(1058),
                                 MNotifier::ChangeId(1063), MNotifier::ChangeId(1060), MNotifier::ChangeId(1064),
                                 changeid::kConditionChanged, MNotifier::ChangeId(1050), MNotifier::ChangeId(1051),
                                 changeid::kAliasChanged})
    update(id, nullptr);
  AnynodeContainer::update();
}

int FieldContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  int handled = 1;
  switch (id) {
    case 1026:
      chooseIcon();
      AnynodeContainer::update(id, data);
      break;
    case changeid::kMoved:
      if (auto* moved = extraOf<anynode>(data); moved && moved->nodeType == NT_KEYWORD) {
        // The removal goes to the base directly, so the treatment of a closed field below runs
        // once, with kKeywordBack, and not for both halves of the move.
        if (cnr) AnynodeContainer::update(changeid::kKeywordDeleted, data);
        handled = update(changeid::kKeywordBack, data);
      }
      break;
    case 1032: case 1033: {
      // Usages H, M and P leave the position empty. For a printer file, row 5 and column 12 read
      // "5, 12", or "5, +12" when QryPrtRelGap() reports a relative gap.
      const char usage = node.fieldUsage();
      std::string position;
      auto* f = static_cast<ND_Field*>(node);
      // A printed line is signed (below 1: none of its own, the record's
      // spacing places it); a position read as "+n" shows so. A display
      // field keeps its place as written (inside its window), and a file of
      // two display sizes adds the other size's place when it differs.
      if (usage != 'H' && usage != 'M' && usage != 'P')
        position = DDSModel::isPRTF() ? std::to_string(static_cast<int16_t>(f->row[0])) + ", " +
                                            (QryPrtRelGap(f) ? "+" : "") + std::to_string(static_cast<int16_t>(f->col[0]))
                                      : FieldPosition(f).asString(DDSModel::filePtr()).str();
      setText(positionCol, IString(position));
      break;
    }
    case changeid::kAliasChanged:
      setText(aliasCol, node.aliasAsString());
      break;
    case 1050:
      // The sample text (made again from the field) shows only in the details
      // view; the check after the switch stores it.
      if (cnr && cnr->isDetailsView()) UpdFldTextChain(DDSModel::filePtr(), static_cast<ND_Field*>(node));
      break;
    case 1051:
      if (cnr && cnr->isDetailsView()) {
        UpdFldTextChain(DDSModel::filePtr(), static_cast<ND_Field*>(node));
        // The caller owns the object that reference() returns and deletes it after use; null means
        // that the field has no reference.
        ReferenceNode* reference = node.reference();
        setText(referenceCol, reference ? reference->asString() : IString());
        delete reference;
      }
      break;
    case 1054: case changeid::kFieldMoved: case 1058: case 1061:
      // A constant has no length of its own (the node's would read 0).
      setText(lengthCol, node.isNamed() ? node.lengthAsString() : IString());
      // Only display and printer fields have a position to show, and it is renewed along with the
      // length.
      if (DDSModel::isDSPForPRTF()) update(1032, data);
      break;
    case 1060:
      setText(shiftCol, node.shiftString());
      break;
    case 1063:
      // Database fields keep their type in the data code and letter.
      setText(typeCol, node.fieldTypeName(static_cast<FldTypes>(
                           DDSModel::isPForLF() ? kwdFieldType(static_cast<ND_Field*>(node)) : node.fieldType())));
      if (node.fieldType() == FT_FLOAT_SINGLE || node.fieldType() == FT_FLOAT_DOUBLE)
        setText(shiftCol, RString(node.fieldType() == FT_FLOAT_SINGLE ? 10324 : 10325));
      break;
    case 1064: {
      static const std::string usages = " IOBHMP";
      const char usage = node.fieldUsage();
      const size_t at = usages.find(usage);
      // A field without a usage letter (a constant) leaves the column empty.
      if (usage == '\0')
        setText(usageCol, IString());
      else
        setText(usageCol, at == std::string::npos ? IString(std::string(1, usage)) : RString(10393 + unsigned(at)));
      // The usage decides whether the field has a position at all, so a change from O to H must
      // also empty that column.
      update(1032, data);
      break;
    }
    // Nothing of its own to set, but the break leads to the sample check below.
    case 1067:
      break;
    case changeid::kConditionChanged: {
      ConditionIndicatorNode* indicators = node.indicators();
      setText(indicatorsCol, indicators ? indicators->asString() : IString());
      break;
    }
    case 1062: case changeid::kKeywordChanged:
      return 0;
    case changeid::kKeywordBack: case changeid::kKeywordDeleted:
      // A closed field gets its placeholder anew, because contract() adds one only if a keyword is
      // left to list. Without this, a field that got its first keyword could not be opened. An
      // open field is left to the base's handling.
      if (cnr && !isOpen()) {
        removeChildren();
        if (isTreeShown()) contract(cnr);
      }
      AnynodeContainer::update(id, data);
      return 0;
    default:
      handled = AnynodeContainer::update(id, data);
  }
  if (handled) checkSample();
  return handled;
}

// A field has no keyword folder, its keywords being direct children, so the field itself is
// selected and not opened.
int FieldContainer::showKeyword() {
  if (!isTreeShown()) return 0;
  cnr->setCursor(this);
  cnr->setSelected(this);
  return 1;
}

void FieldContainer::makePopUp(IPopUpMenu* popUp) {
  IMenu& menu = *popUp;
  menuStep([&] {
    LumoMenu::fieldPopUp(menu);
    adjustRecordInsertItems(menu, QryRecFromFld(static_cast<ND_Field*>(node)));
    if (DDSModel::isPF()) {
      // The item must be in the menu before it can be checked, hence this order. The check mark
      // shows that the field is already a key.
      addPhysicalFileMenuItem(menu, 4273, 4306);
      if (FieldNode(static_cast<ND_Field*>(node)).isKeyed()) menu.checkItem(4273);
    }
  });
}

int FieldContainer::updateInsertMenu(IMenu& menu) {
  // Item 4258 stays available for physical and logical files only, and 4262 for physical files
  // only; the record's kind then narrows the choice further.
  if (!DDSModel::isPForLF()) disableItems(menu, {4258});
  if (!DDSModel::isPF()) disableItems(menu, {4262});
  adjustRecordInsertItems(menu, QryRecFromFld(static_cast<ND_Field*>(node)));
  return 1;
}

int FieldContainer::updateSelectedMenu(IMenu& menu) {
  if (DDSModel::isDSPForPRTF()) LumoMenu::addItem(menu, 4235, 0, 0);
  if (DDSModel::isPF()) {
    menuStep([&] {
      LumoMenu::addItem(menu, 4416, 0, 0);
      LumoMenu::addItem(menu, 4417, 0, 0);
      LumoMenu::addSeparatorToMenu(menu, 0);
      // The last argument carries the key state, as the check mark does in the pop-up menu.
      LumoMenu::addItem(menu, 4273, 0, FieldNode(static_cast<ND_Field*>(node)).isKeyed());
      LumoMenu::addItem(menu, 4306, 0, 0);
    });
    deleteItems(menu, {LumoMenu::placeholder});
  } else {
    menuStep([&] { LumoMenu::setDefaultSelectedMenu(menu); });
  }
  return 1;
}

int FieldContainer::updateEditMenu(IMenu& menu) {
  // Paste is off unless the hook exists and accepts a field; the other edit items stay as they
  // are.
  disableItems(menu, {4212});
  if (ClientServices::isPasteValid && ClientServices::isPasteValid(NT_FIELD, nullptr))
    menuStep([&] { menu.enableItem(4212); });
  return 1;
}
