/*
 * Lists a record's showable fields, one row each, for display and physical files. The shared class
 * maps kinds of text to column positions, fills the page in build and follows field changes; the
 * two concrete classes supply the columns and, through makeRow, the kind of row. Changes to fields
 * are posted first and become rows when the insertion message returns to update. The physical file
 * page also filters out changes that do not concern its rows.
 */
#include "forms/formclient/details/fieldpages.h"

#include "forms/formclient/containers/designcontainers.h"
#include "forms/formclient/containers/keywordcontainers.h"
#include "forms/formmodel/changeids.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"

namespace {

// Marks a kind of text that has no column on the page; positionOfText also returns it for a kind
// beyond the table.
constexpr unsigned long kNotShown = 99;

// The node a move names. A field tells of its own move (1057, 1058) with
// how it moved, a FieldMovedInfo, as its data; a record tells of a child's
// move or place with the child as its data.
void* movedNode(const MNotifier::MNotificationData* data) {
  if (!data || !data->node) return nullptr;
  return data->node->nodeType == NT_FIELD ? data->node : data->data;
}

}  // namespace

FieldsDetailPage::FieldsDetailPage(unsigned long id, IWindow* parent, IWindow* owner)
    : CommonDetailsViewPage(id, parent, owner) {
  // Filled here because build enters just the kinds its page names; the rest must already read as
  // not shown.
  for (unsigned long& p : columnPosition) p = kNotShown;
  titleResourceId = 10379;
  switch (DDSModel::ddsType()) {
    case DDS_PRTF: pageHelpId = 28228; break;
    case DDS_PF: pageHelpId = 28229; break;
    default: pageHelpId = 28227; break;
  }
}

// The rows are not cleared here: each concrete destructor calls clearRows before this one runs.
FieldsDetailPage::~FieldsDetailPage() = default;

// Must be called from a concrete constructor, not from this class's own, because makeRow resolves
// to the concrete page's version only once that constructor's body runs.
void FieldsDetailPage::build(AnynodeContainer& recordObject, unsigned int nameHeading,
                             std::initializer_list<std::pair<unsigned int, unsigned int>> columns) {
  nameColumn->setHeadingText(RString(nameHeading));
  unsigned long position = 1;
  for (const auto& [kind, heading] : columns) {
    addTextColumn(position, heading);
    // Positions follow the order of the list, from 1: on the display file page positionText gets
    // 1, lengthText 2 and sampleText 9.
    columnPosition[kind] = position++;
  }
  addTrailingColumn();
  listNode(recordObject);
  RecordNode listed(reinterpret_cast<ND_Record*>(currentPNode()));
  // The first null field ends the walk. Fields that are not showable are passed over, and the
  // insertion case in update applies the same test, so a later change does not bring them in.
  for (unsigned i = 0; ND_Field* f = listed.field(i); ++i)
    if (FieldNode(f).isShowable()) makeRow(f)->insert(&cnr, nullptr);
  finishFilling();
}

unsigned long FieldsDetailPage::positionOfText(unsigned int kind) {
  return kind < sizeof columnPosition / sizeof columnPosition[0] ? columnPosition[kind] : kNotShown;
}

int FieldsDetailPage::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  void* extra = data ? data->data : nullptr;
  switch (id) {
    case changeid::kMoved: case changeid::kFieldMoved: case 1058:
      // The result is ignored on purpose of the return value below: a move of something other than
      // a field needs no row work and still counts as handled.
      relist(movedNode(data), NT_FIELD, changeid::kFieldDeleted, changeid::kFieldBack, data);
      return 1;
    case changeid::kFieldBack:
      postChild(insertFieldRow, data);
      return 1;
    // Every node row gets the change, and then column 1 alone is refitted, which on the display
    // file page holds the position text.
    case changeid::kPageLength: case changeid::kPageWidth:
      for (IContainerObject* object : cnr.childrenOf(nullptr))
        if (auto* row = dynamic_cast<AnynodeContainer*>(object)) row->update(id, nullptr);
      fitColumn(1);
      return 1;
    case insertFieldRow: {
      auto* field = static_cast<ND_Field*>(extra);
      // A null or unshowable field gets no row, and the message goes to the base with nothing
      // inserted.
      if (!field || !FieldNode(field).isShowable()) return CommonDetailsViewPage::update(id, data);
      return insertChildRow(makeRow(field), id, data);
    }
    default:
      return CommonDetailsViewPage::update(id, data);
  }
}

bool FieldsDetailPage::updateInsertMenu(IMenu& menu) {
  LumoMenu::setDefaultInsertMenu(menu, 1);
  // Disabled whatever row is selected; the rows are not asked for insert items of their own on
  // these pages.
  disableItems(menu, {4258, 4262});
  adjustRecordInsertItems(menu, reinterpret_cast<ND_Record*>(currentPNode()));
  return true;
}

bool FieldsDetailPage::makePopUpMenu(IContainerObject* object, IPopUpMenu& menu) {
  if (rowPopUp(object, menu)) return true;
  auto* record = reinterpret_cast<ND_Record*>(currentPNode());
  RecordNode node(record);
  menuStep([&] {
    if (DDSModel::isDSPForPRTF()) {
      // The two message subfile record types are not offered 4261.
      if (node.rcdType() != REC_SFLMSG && node.rcdType() != REC_SFLMSGCTL) {
        LumoMenu::addItemToMenu(menu, 4261, 0, 0, 0, 0);
        LumoMenu::addSeparatorToMenu(menu, 0);
      }
      LumoMenu::addSeparatorToMenu(menu, 0);
    }
    LumoMenu::designPageInsertFieldMenu(menu, 4275);
    deleteItems(menu, {4272});
    LumoMenu::designPageInsertHelpSpecMenu(menu, 4275);
    LumoMenu::addItemToMenu(menu, 4311, 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(menu, 0);
    addPasteItems(menu, NT_RECORD, true);
    adjustRecordInsertItems(menu, record);
  });
  // Key fields are chosen from the record's fields, so a record with none gets no submenu.
  if (node.numberOfFields() > 0) addKeyFieldsSubmenu(menu, 4274, record);
  return true;
}

DSPFFieldsDetailPage::DSPFFieldsDetailPage(AnynodeContainer& recordObject, IWindow* parent, IWindow* owner)
    : FieldsDetailPage(windowId, parent, owner) {
  // Each pair gives a kind of text and its heading resource; the order here is the column order.
  build(recordObject, 10088,
        {{positionText, 10089}, {lengthText, 10092}, {typeText, 10093}, {shiftText, 10094}, {usageText, 10095},
         {referenceText, 10096}, {aliasText, 10097}, {indicatorsText, 10098}, {sampleText, 10099}});
}

DSPFFieldsDetailPage::~DSPFFieldsDetailPage() { clearRows(); }

AnynodeContainer* DSPFFieldsDetailPage::makeRow(ND_Field* field) { return new FieldContainer(field); }

PFFieldsDetailPage::PFFieldsDetailPage(AnynodeContainer& recordObject, IWindow* parent, IWindow* owner)
    : FieldsDetailPage(windowId, parent, owner) {
  build(recordObject, 10127,
        {{keyText, 10128}, {lengthText, 10132}, {typeText, 10131}, {descriptionText, 10129}, {aliasText, 10130},
         {referenceText, 10133}, {sampleText, 10134}});
}

// Called at this level so that the rows are gone before the shared parts of the page are
// destroyed.
PFFieldsDetailPage::~PFFieldsDetailPage() { clearRows(); }

AnynodeContainer* PFFieldsDetailPage::makeRow(ND_Field* field) { return new PFFieldContainer(field); }

int PFFieldsDetailPage::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  switch (id) {
    case changeid::kMoved:
      // A record reports moves of its other children under the same change id, so the child's type
      // is checked; a moved key, for example, is answered with 1 and goes no further.
      return data && data->data && static_cast<anynode*>(data->data)->nodeType == NT_FIELD
                 ? FieldsDetailPage::update(id, data)
                 : 1;
    // Keyword and key changes do not touch the fields of a physical file.
    case changeid::kKeywordBack: case changeid::kKeywordDeleted: case changeid::kKeywordChanged:
    // Passed on, an added keyword or key would refit all columns, and a deleted keyword would post
    // a row removal that finds no row.
    case changeid::kKeyBack: case changeid::kKeyDeleted: case changeid::kDescendChanged:
    case removeKeywordRow: case insertKeywordRow: case 1186: case insertKeyRow: case removeKeyRow:
      return 1;
    default:
      return FieldsDetailPage::update(id, data);
  }
}
