/*
 * Fills two pages with a record's help specifications or its keys and keeps their rows in step
 * with the model. Each constructor makes the columns, observes the record through listNode, adds a
 * row per child and ends with finishFilling. A model change enters update, which posts a message
 * to the page; on delivery the base's userMessage either removes the row or calls update again,
 * and that second call inserts the new row.
 */
#include "forms/formclient/details/childpages.h"

#include "forms/formclient/containers/keywordcontainers.h"
#include "forms/formclient/containers/specialcontainers.h"
#include "forms/formmodel/changeids.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"

namespace {

// A row's own insert items, else the page's default.
bool childInsertMenu(IContainerControl& cnr, IMenu& menu) {
  LumoMenu::setDefaultInsertMenu(menu, 1);
  auto* row = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject());
  // The cursor alone is not enough: a row that is cursored but not selected leaves the page
  // default, with 4258 disabled.
  if (row && cnr.isSelected(row)) row->updateInsertMenu(menu);
  else disableItems(menu, {4258});
  return true;
}

}  // namespace

// ---- help specifications ---------------------------------------------------------------

HSpecsDetailPage::HSpecsDetailPage(AnynodeContainer& folderObject, IWindow* parent, IWindow* owner)
    : CommonDetailsViewPage(windowId, parent, owner) {
  // Set before listNode, which ends by building the title from it.
  titleResourceId = 10384;
  listNode(folderObject);
  nameColumn->setHeadingText(RString(10116));
  const unsigned headings[] = {10117, 10118, 10119, 10120, 10121, 10122};
  for (unsigned long i = 0; i < 6; ++i) addTextColumn(i + 1, headings[i]);
  addTrailingColumn();
  RecordNode record(reinterpret_cast<ND_Record*>(currentPNode()));
  // The first null specification ends the list. The rows live until clearRows deletes them in the
  // destructor.
  for (unsigned i = 0; ND_Help* h = record.helpSpecification(i); ++i) (new HSpecContainer(h))->insert(&cnr, nullptr);
  pageHelpId = 28127;
  finishFilling();
}

// The rows go here, while listedNode and the owned columns still exist; the base destructor ends
// both.
HSpecsDetailPage::~HSpecsDetailPage() { clearRows(); }

int HSpecsDetailPage::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  void* extra = data ? data->data : nullptr;
  switch (id) {
    case changeid::kMoved:
      return relist(extra, NT_HELP, changeid::kHelpDeleted, changeid::kHelpBack, data)
                 ? 1
                 : CommonDetailsViewPage::update(id, data);
    case changeid::kHelpBack:
      postChild(insertHelpRow, data);
      return 1;
    case insertHelpRow:
      if (!extra) return CommonDetailsViewPage::update(id, data);
      // The row finds its place from the model's order at delivery, not at the time of the change.
      return insertChildRow(new HSpecContainer(static_cast<ND_Help*>(extra)), id, data);
    case helpPageCommand:
      if (auto* row = dynamic_cast<AnynodeContainer*>(cnr.cursoredObject())) {
        showProperties(row->anyNodePtr()->pnode(), 0);
        if (ClientServices::showPage) ClientServices::showPage(23);
      }
      return 0;
    default:
      return CommonDetailsViewPage::update(id, data);
  }
}

bool HSpecsDetailPage::updateInsertMenu(IMenu& menu) { return childInsertMenu(cnr, menu); }

bool HSpecsDetailPage::makePopUpMenu(IContainerObject* object, IPopUpMenu& menu) {
  if (rowPopUp(object, menu)) return true;
  menuStep([&] {
    LumoMenu::addItemToMenu(menu, 4293, 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(menu, 0);
    addPasteItems(menu, NT_RECORD, true);
  });
  return true;
}

// ---- key fields ------------------------------------------------------------------------

RecordKeysDetailPage::RecordKeysDetailPage(AnynodeContainer& folderObject, IWindow* parent, IWindow* owner)
    : CommonDetailsViewPage(windowId, parent, owner) {
  titleResourceId = 10732;
  nameColumn->setHeadingText(RString(10123));
  const unsigned headings[] = {10124, 10125, 10126};
  for (unsigned long i = 0; i < 3; ++i) addTextColumn(i + 1, headings[i]);
  addTrailingColumn();
  // Must come before the key walk, since currentPNode() is null until a node is listed.
  listNode(folderObject);
  for (void* k = QryFirst(currentPNode(), NT_KEY); k; k = QryNxt(k))
    (new KeyContainer(static_cast<ND_Key*>(k)))->insert(&cnr, nullptr);
  finishFilling();
}

RecordKeysDetailPage::~RecordKeysDetailPage() { clearRows(); }

int RecordKeysDetailPage::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  void* extra = data ? data->data : nullptr;
  switch (id) {
    case changeid::kMoved:
      return relist(extra, NT_KEY, changeid::kKeyDeleted, changeid::kKeyBack, data)
                 ? 1
                 : CommonDetailsViewPage::update(id, data);
    // Fields have no rows here. The base would refit all columns for an added field and post a row
    // removal for a deleted one, so both changes stop at this page.
    case changeid::kFieldBack: case changeid::kFieldDeleted:
      return 1;
    case changeid::kKeyBack:
      postChild(insertKeyRow, data);
      return 1;
    // The base has no case for a deleted key, unlike a deleted help specification, so the page
    // posts the removal itself.
    case changeid::kKeyDeleted:
      postChild(removeKeyRow, data);
      return 1;
    case insertKeyRow:
      if (!extra) return CommonDetailsViewPage::update(id, data);
      return insertChildRow(new KeyContainer(static_cast<ND_Key*>(extra)), id, data);
    default:
      return CommonDetailsViewPage::update(id, data);
  }
}

bool RecordKeysDetailPage::updateInsertMenu(IMenu& menu) { return childInsertMenu(cnr, menu); }

bool RecordKeysDetailPage::makePopUpMenu(IContainerObject* object, IPopUpMenu& menu) {
  if (rowPopUp(object, menu)) return true;
  menuStep([&] {
    auto* record = reinterpret_cast<ND_Record*>(currentPNode());
    // A record without fields has nothing to make a key from, so the submenu and its separator are
    // left out.
    if (RecordNode(record).numberOfFields() > 0) {
      addKeyFieldsSubmenu(menu, 4274, record);
      LumoMenu::addSeparatorToMenu(menu, 0);
    }
    addPasteItems(menu, NT_RECORD, true);
  });
  return true;
}
