/*
 * Builds and keeps the record lists of a file or group: a constructor sets up the columns, names
 * the node to list and adds one row per record until the node gives no more. Later changes arrive
 * at `update`, which settles moves itself, passes other ids to `commonRecordChange` and hands what
 * that declines to the base class. Adding a record takes two passes: the change posts a message,
 * and that message comes back through `update` to create the row. The menu methods start from
 * shared item sets and then disable or delete what the selected row or listed node rules out.
 */
#include "forms/formclient/details/recordpages.h"

#include "forms/formclient/containers/designcontainers.h"
#include "forms/formclient/containers/keywordcontainers.h"
#include "forms/formmodel/changeids.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"

namespace {

// Where a new record's row goes: after the row of the record before it in
// the open file; else before the row of the record after it (or of the one
// after that, when the next is a subfile control record without a row);
// else first.
AnynodeContainer* placeAfter(CommonDetailsViewPage& page, ND_Record* record, bool& found) {
  ND_File* file = DDSModel::filePtr();
  found = true;
  if (AnynodeContainer* before = page.containerItemFor(static_cast<anynode*>(QryPrv(record, file, NT_RECORD))))
    return before;
  auto* next = static_cast<ND_Record*>(QryNxt(record));
  for (int tries = 0; next && tries < 2; ++tries) {
    // The caller inserts after a row, so the new row's place ahead of this one is given as the row
    // before it.
    if (AnynodeContainer* row = page.containerItemFor(reinterpret_cast<anynode*>(next))) return page.rowBefore(row);
    if (next->recType != REC_SFLCTL) break;
    next = static_cast<ND_Record*>(QryNxt(next));
  }
  found = false;
  return nullptr;
}

// The changes both records pages answer alike: an added record posts its
// row's insertion, whose message places a row of the page's class; the
// indicator-set changes touch no row. -1 for any other change.
template <class Row>
int commonRecordChange(CommonDetailsViewPage& page, MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  void* extra = data ? data->data : nullptr;
  switch (id) {
    case changeid::kRecordBack:
      // The row does not exist yet when this returns; `placeAfter` looks for its neighbours when
      // the message is handled. Records posted one after another are therefore placed in that
      // order, the second able to find the first.
      page.postEvent(CommonDetailsViewPage::insertRecordRow, IEventData(static_cast<const void*>(extra)), 0);
      return 1;
    case changeid::kIndSetBack: case changeid::kIndSetDeleted: case changeid::kIndSetChanged:
    case changeid::kIndSetRenamed: case changeid::kCurrentIndSet:
      return 1;
    case CommonDetailsViewPage::insertRecordRow:
      // Without a record no row is made, but the base class still gets the message below.
      if (auto* record = static_cast<ND_Record*>(extra)) {
        auto* row = new Row(record);
        bool found = false;
        AnynodeContainer* after = placeAfter(page, record, found);
        row->insertAfter(&page.container(), found ? after : nullptr, nullptr);
        row->AnynodeContainer::update();
        // The columns are fitted after the row's update, so that they are measured against its
        // filled-in texts.
        page.growColumnsForObject(row);
      }
      // The qualified call bypasses the virtual `update`; an unqualified one would come back here
      // through the derived page and recurse without end.
      return page.CommonDetailsViewPage::update(id, data);
    default:
      return -1;
  }
}

}  // namespace

// ---- physical files -------------------------------------------------------------------

PFRecordsDetailPage::PFRecordsDetailPage(AnynodeContainer& fileObject, IWindow* parent, IWindow* owner)
    : CommonDetailsViewPage(windowId, parent, owner) {
  titleResourceId = 10377;
  pageHelpId = 28223;
  nameColumn->setHeadingText(RString(10135));
  addTextColumn(1, 10136);
  addTextColumn(2, 10137);
  addTrailingColumn();
  listNode(fileObject);
  // `listNode` has to come first, because the rows are read from the node that `currentPNode`
  // gives after it.
  FileNode file(reinterpret_cast<ND_File*>(currentPNode()));
  for (unsigned long i = 0; ND_Record* r = file.record(i); ++i) (new PFRecordContainer(r))->insert(&cnr, nullptr);
  finishFilling();
}

// The rows are cleared here, while the container they stand in still exists; the base class is
// destroyed after this body.
PFRecordsDetailPage::~PFRecordsDetailPage() { clearRows(); }

int PFRecordsDetailPage::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  if (id == changeid::kMoved) {
    relist(data ? data->data : nullptr, NT_RECORD, changeid::kRecordDeleted, changeid::kRecordBack, data);
    return 1;
  }
  const int common = commonRecordChange<PFRecordContainer>(*this, id, data);
  // The test is for zero or more because a 0 from the base class, passed on by
  // `commonRecordChange`, is an answer too and must not send the change there a second time.
  return common >= 0 ? common : CommonDetailsViewPage::update(id, data);
}

bool PFRecordsDetailPage::updateInsertMenu(IMenu& menu) {
  LumoMenu::setDefaultInsertMenu(menu, 1);
  auto* row = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject());
  // A row that has the cursor but is not selected counts as no row, and the menu then follows the
  // file's first record.
  if (row && cnr.isSelected(row)) {
    adjustRecordInsertItems(menu, reinterpret_cast<ND_Record*>(row->anyNodePtr()->pnode()));
    return true;
  }
  FileNode file(DDSModel::filePtr());
  ND_Record* first = file.record(0ul);
  // This replaces the default of 1 set above: a file without records gives 0, otherwise the first
  // record tells whether fields can be inserted.
  LumoMenu::setDefaultInsertMenu(menu, first ? RecordNode(first).canHaveFields() : 0);
  return true;
}

bool PFRecordsDetailPage::makePopUpMenu(IContainerObject* object, IPopUpMenu& menu) {
  if (rowPopUp(object, menu)) return true;
  menuBuildTold([&] {
    LumoMenu::addItemToMenu(menu, 4311, 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(menu, 0);
    addPasteItems(menu, NT_FILE, true);
  });
  return true;
}

// ---- display and printer files, and groups ---------------------------------------------

RecordsDetailPage::RecordsDetailPage(unsigned long id, IWindow* parent, IWindow* owner)
    : CommonDetailsViewPage(id, parent, owner) {
  switch (DDSModel::ddsType()) {
    case DDS_PRTF: pageHelpId = 28225; break;
    case DDS_PF: pageHelpId = 28223; break;
    default: pageHelpId = 28224; break;
  }
}

RecordsDetailPage::~RecordsDetailPage() = default;

DSPFRecordsDetailPage::DSPFRecordsDetailPage(AnynodeContainer& fileOrGroupObject, IWindow* parent, IWindow* owner)
    : RecordsDetailPage(windowId, parent, owner) {
  // The node type decides which cast is valid below, so the test must agree with the object that
  // is listed.
  const bool group = fileOrGroupObject.anyNodePtr()->pnode()->nodeType == NT_GROUP;
  titleResourceId = group ? 10378 : 10377;
  nameColumn->setHeadingText(RString(10077));
  const unsigned headings[] = {10078, 10079, 10080, 10081};
  for (unsigned long i = 0; i < 4; ++i) {
    addTextColumn(i + 1, headings[i]);
    // The text columns are numbered from 1, so entry 0 holds 1 and entry 3 holds 4, in place of
    // the initial 99.
    columnPosition[i] = i + 1;
  }
  addTrailingColumn();
  listNode(fileOrGroupObject);
  if (group) {
    GroupNode listed(reinterpret_cast<ND_Group*>(currentPNode()));
    for (unsigned long i = 0; ND_Record* r = listed.record(i); ++i) (new RecordContainer(r))->insert(&cnr, nullptr);
  } else {
    FileNode listed(reinterpret_cast<ND_File*>(currentPNode()));
    for (unsigned long i = 0; ND_Record* r = listed.record(i); ++i) (new RecordContainer(r))->insert(&cnr, nullptr);
  }
  finishFilling();
}

DSPFRecordsDetailPage::~DSPFRecordsDetailPage() { clearRows(); }

int DSPFRecordsDetailPage::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  void* extra = data ? data->data : nullptr;
  switch (id) {
    case changeid::kMoved: {
      if (!extra || static_cast<anynode*>(extra)->nodeType != NT_RECORD) return 1;
      auto* moved = static_cast<ND_Record*>(extra);
      // A control record's own move is answered without work, since its row is moved together with
      // that of its subfile.
      if (moved->recType == REC_SFLCTL || moved->recType == REC_SFLMSGCTL) return 1;
      // The old row goes before the new one is asked for, so the record is not listed twice.
      update(changeid::kRecordDeleted, data);
      if (moved->recType == REC_SFL || moved->recType == REC_SFLMSG) {
        // A subfile moves with its control record, which follows it.
        MNotifier::MNotificationData next(nullptr, id, QryNxt(moved));
        update(changeid::kRecordDeleted, &next);
        // The subfile is added back before its control record, whose row is placed after the
        // subfile's. Moving subfile A with control B behind C thus gives C, A, B.
        update(changeid::kRecordBack, data);
        update(changeid::kRecordBack, &next);
      } else {
        update(changeid::kRecordBack, data);
      }
      return 1;
    }
    case 1042:
      relist(extra, NT_RECORD, changeid::kRecordDeleted, changeid::kRecordBack, data);
      return 1;
    default: {
      const int common = commonRecordChange<RecordContainer>(*this, id, data);
      return common >= 0 ? common : CommonDetailsViewPage::update(id, data);
    }
  }
}

bool DSPFRecordsDetailPage::updateInsertMenu(IMenu& menu) {
  LumoMenu::setDefaultInsertMenu(menu, 1);
  disableItems(menu, {4258});
  // `listedNode` may be null, so it is tested before its type is asked for, here and in the pop-up
  // menu.
  if (listedNode && listedNode->nodeType() == NT_GROUP) disableItems(menu, {4268, 4310});
  auto* row = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject());
  if (row && cnr.isSelected(row)) {
    adjustRecordInsertItems(menu, reinterpret_cast<ND_Record*>(row->anyNodePtr()->pnode()));
  } else {
    LumoMenu::disableFields(menu);
    disableItems(menu, {4292});
  }
  return true;
}

bool DSPFRecordsDetailPage::makePopUpMenu(IContainerObject* object, IPopUpMenu& menu) {
  if (rowPopUp(object, menu)) {
    if (auto* row = dynamic_cast<AnynodeContainer*>(object); row->ctype() == AnynodeContainer::groupCtnr)
      deleteItems(menu, {4268});
    return true;
  }
  menuBuildTold([&] {
    if (DDSModel::isDSPForPRTF()) LumoMenu::designPageInsertRecordMenu(menu, 4263);
    LumoMenu::addItemToMenu(menu, 4311, 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(menu, 0);
    // With no listed node the paste items are those for a file.
    addPasteItems(menu, listedNode ? listedNode->nodeType() : short(NT_FILE), false);
  });
  if (listedNode && listedNode->nodeType() == NT_GROUP) {
    deleteItems(menu, {4268});
    // Takes out again the item added above for every listed node, as a group's menu does not offer
    // it.
    deleteItems(menu, {4311});
  }
  deleteItems(menu, {4275});
  if (DDSModel::isDSPF()) deleteItems(menu, {4293});
  return true;
}
