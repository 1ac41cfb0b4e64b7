/*
 * Shows a record's keys and help specifications as container objects: a folder for each of the two
 * kinds, and an object for each key or help specification inside it. A folder walks the record's
 * nodes when it expands, and hands later notices to folderUpdate with a table that says how to
 * make a child. The child objects keep their column texts as strings, which colText hands out by
 * number and the notice handlers refill, some of them only while the container shows its details
 * view. A parameterless update() works by sending the object its own notices before it calls the
 * base class. The last part builds the pop-up menus and adjusts the insert, selected and edit
 * menus for each kind.
 */
#include "forms/formclient/containers/specialcontainers.h"

#include <cstdio>
#include <string>

#include "forms/formclient/containers/designcontainers.h"
#include "forms/formclient/containers/keywordcontainers.h"
#include "forms/formclient/views/clientpage.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/indicatornodes.h"
#include "forms/formmodel/formmodel.h"
#include "forms/formshell/formshell.h"

namespace {

// KeyContainer::update sends itself this id for any keyword notice, so that one case redraws the
// key.
constexpr MNotifier::ChangeId kKeyKeywordChanged = changeid::kDescendChanged;

// The factory casts the generic node straight to ND_Key, so this entry must stay paired with
// NT_KEY. Its second argument is not used.
const AnynodeContainer::FolderChildren kKeys{
    NT_KEY, changeid::kKeyBack, changeid::kKeyDeleted, AnynodeContainer::insertKeyMessage,
    [](anynode* key, anynode*) -> AnynodeContainer* { return new KeyContainer(reinterpret_cast<ND_Key*>(key)); }};
const AnynodeContainer::FolderChildren kHelps{
    NT_HELP, changeid::kHelpBack, changeid::kHelpDeleted, AnynodeContainer::insertHelpMessage,
    [](anynode* help, anynode*) -> AnynodeContainer* { return new HSpecContainer(reinterpret_cast<ND_Help*>(help)); },
    true};

// String numbers for RString: no such keyword, a collating sequence that is set aside, and a
// keyword that is present.
constexpr unsigned kNone = 10045, kNotUsed = 10046, kPresent = 10023;

// A null control counts as not showing details, so callers need no test of their own.
bool detailsShown(IContainerControl* cnr) { return cnr && cnr->isDetailsView(); }

// Null when details are hidden or the control's owner is not a DetailsColumns; callers test the
// result before they fit columns.
DetailsColumns* pageOf(IContainerControl* cnr) {
  return detailsShown(cnr) ? dynamic_cast<DetailsColumns*>(cnr->owner()) : nullptr;
}

bool hasKeyword(void* owner, tokens token) { return QryKwdForEdit(owner, token, 1, nullptr) != nullptr; }

// The text of one display size's help area.
std::string areaText(const HelpArea& area, int size) {
  // Four numbers of at most 11 characters and three two-character separators take 50 characters
  // plus the terminator, so 64 is enough.
  char text[64];
  switch (area.areaKind[size]) {
    case HLPARA_RECT: {
      // The order is top, left, bottom, right: top 3, left 5, bottom 10, right 40 reads "3, 5, 10,
      // 40".
      const RECTRC& r = area.areaRect[size];
      std::snprintf(text, sizeof text, "%d, %d, %d, %d", r.top, r.left, r.bottom, r.right);
      return text;
    }
    case HLPARA_RCD: return "*RCD";
    case HLPARA_FLD: {
      // The number follows only when its flag is set, so a zero is not taken for a missing one:
      // "*FLD NAME" or "*FLD NAME 2".
      std::string out = std::string("*FLD ") + area.areaField[size];
      if (area.areaHasNumber[size]) out += " " + std::to_string(area.areaNumber[size]);
      return out;
    }
    case HLPARA_CNST: return "*CNST " + std::to_string(area.areaNumber[size]);
    default: return "*NONE";
  }
}

}  // namespace

// ---- keys ------------------------------------------------------------------------

KeyContainer::KeyContainer(ND_Key* key) : AnynodeContainer(&node), KeyViewer(key) {
  iconNumber = icon;
  // A key without a field leaves keyFieldNode null, so test it before use. keyFileNode below is
  // made in every case, and keyColumns relies on that.
  if (ND_Field* field = node.field()) keyFieldNode = std::make_unique<FieldNode>(field, this, nullptr, 0);
  keyFileNode = std::make_unique<FileNode>(DDSModel::filePtr(), this, nullptr, 0);
}

// Both nodes were given this container, so they go while its other members and bases still exist,
// in the reverse order of their making.
KeyContainer::~KeyContainer() {
  keyFileNode.reset();
  keyFieldNode.reset();
}

IString KeyContainer::colText(unsigned int column) {
  switch (column) {
    case 1: return keySequenceCol;
    case 2: return keySortOptionCol;
    case 3: return keyAltseqCol;
    default: return text;
  }
}

// Works only with a details page; without one the sort and collating texts keep their last values.
void KeyContainer::keyColumns() {
  DetailsColumns* page = pageOf(cnr);
  if (!page) return;
  // The physical file's token is tried first, then the logical file's; the tests on the key below
  // ask for both in the same way.
  ND_Keyword* altseq = keyFileNode->findKeyword(TK_PF_ALTSEQ);
  if (!altseq) altseq = keyFileNode->findKeyword(TK_LF_ALTSEQ);
  keyAltseqCol = altseq ? KeywordNode(altseq).parmsAsString() : RString(kNone);
  // Remembered apart from the column text, because "not used" may replace only a sequence that the
  // file really has. With ALTSEQ on the file, a SIGNED key (10040) ends with string 10046, while a
  // DIGIT key (10043) keeps the ALTSEQ parameters unless it carries NOALTSEQ.
  const bool collated = altseq != nullptr;
  unsigned sort = kNone;
  void* key = node.pnode();
  // The first match wins, so a key with both ABSVAL and SIGNED shows 10041. With none of the four,
  // the column keeps the kNone text.
  if (hasKeyword(key, TK_PF_ABSVAL) || hasKeyword(key, TK_LF_ABSVAL)) sort = 10041;
  else if (hasKeyword(key, TK_PF_SIGNED) || hasKeyword(key, TK_LF_SIGNED)) sort = 10040;
  else if (hasKeyword(key, TK_PF_DIGIT) || hasKeyword(key, TK_LF_DIGIT)) sort = 10043;
  else if (hasKeyword(key, TK_PF_ZONE) || hasKeyword(key, TK_LF_ZONE)) sort = 10044;
  keySortOptionCol = RString(sort);
  // A key sorted by its value, or one that asks for it, leaves the file's
  // collating sequence aside.
  if (collated && (sort == 10041 || sort == 10040 || hasKeyword(key, TK_PF_NOALTSEQ) || hasKeyword(key, TK_LF_NOALTSEQ)))
    keyAltseqCol = RString(kNotUsed);
  // Fitted last, when the sequence text set by the caller and both texts from here are in place.
  page->fitAllColumns();
}

// The error-state notice does the real refill: it sets the icon, the sequence text and, in
// details, the other two columns.
void KeyContainer::update() {
  update(changeid::kNameChanged, nullptr);
  update(changeid::kErrorState, nullptr);
  AnynodeContainer::update();
}

int KeyContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  switch (id) {
    // Both ids rebuild everything that depends on the sort direction. The base class is then told
    // kErrorState, whichever of the two came in.
    case changeid::kErrorState: case kKeyKeywordChanged: {
      const int descending = node.isDEC();
      iconNumber = descending ? descendingIcon : icon;
      keySequenceCol = RString(descending ? 10038 : 10039);
      keyColumns();
      refresh();
      AnynodeContainer::update(changeid::kErrorState, data);
      return 1;
    }
    // Swallowed here: these notices do not reach the base class from a key.
    case changeid::kRecordBack: case changeid::kRecordDeleted: case changeid::kFieldBack:
    case changeid::kFieldDeleted: case changeid::kKeyBack: case changeid::kKeyDeleted:
      return 1;
    case changeid::kKeywordBack: case changeid::kKeywordDeleted: case changeid::kKeywordChanged: {
      // Done before the owner is checked, because a keyword of the file, such as ALTSEQ, also
      // changes what this key shows.
      update(kKeyKeywordChanged, data);
      // Null data gives a null keyword, which ends the notice here. Only a keyword owned by this
      // very key goes on to the base class.
      auto* keyword = static_cast<ND_Keyword*>(data ? data->data : nullptr);
      if (keyword && keyword->kwdOwner == node.pnode()) return AnynodeContainer::update(id, data);
      return 1;
    }
    default:
      return AnynodeContainer::update(id, data);
  }
}

// ---- help specifications ---------------------------------------------------------

HSpecContainer::HSpecContainer(ND_Help* help) : AnynodeContainer(&node), HelpViewer(help) { iconNumber = icon; }

HSpecContainer::~HSpecContainer() = default;

// These numbers must agree with the positions given to setColumn and fitColumn, for instance 2 for
// the indicators and 4 for the exclusion.
IString HSpecContainer::colText(unsigned int column) {
  switch (column) {
    case 1: return hsAreaCol;
    case 2: return hsIndicatorsCol;
    case 3: return hsBodyCol;
    case 4: return hsExcludeCol;
    case 5: return hsTypeCol;
    case 6: return hsExtraCol;
    default: return text;
  }
}

IString HSpecContainer::helpAreaText() {
  HelpArea area;
  QryHlpAraKwds(static_cast<ND_Help*>(node), &area);
  ND_File* file = DDSModel::filePtr();
  // Preset in case the query leaves the entries alone: the first size present, the second absent.
  int sizes[2] = {1, 0};
  QryFilDSZs(file, sizes);
  // The default size's index is 0 or 1, and the other is what remains: main 1 gives other 0.
  const int main = QryFilDftDSZ(file, nullptr) ? 1 : 0, other = 1 - main;
  std::string out = areaText(area, main);
  // The second text needs both an area that is not marked as the only one and a file that has the
  // other size. The result then reads like "*RCD (*NONE)".
  if (!(area.areaFlags & HelpArea::kOneArea) && sizes[other]) out += " (" + areaText(area, other) + ")";
  return IString(out);
}

void HSpecContainer::setColumn(IString& column, const IString& value, unsigned long position) {
  // A text of blanks is stored as empty, so a change from empty to blanks counts as no change.
  const IString shown = value.str().find_first_not_of(' ') == std::string::npos ? IString() : value;
  // Ends early on an equal text, which spares the column fit and the redraw when a notice changes
  // nothing here.
  if (column == shown) return;
  column = shown;
  // With details hidden, the text is still stored and the object refreshed; only the fit is left
  // out.
  if (DetailsColumns* page = pageOf(cnr)) page->fitColumn(position);
  refresh();
}

// Sets the area, indicator and type texts directly, whether or not details are shown, and fits the
// columns once afterwards instead of going through setColumn.
void HSpecContainer::update() {
  hsAreaCol = helpAreaText();
  IndicatorNode* indicators = node.indicators();
  hsIndicatorsCol = indicators ? indicators->asString() : IString();
  if (hsIndicatorsCol.str().find_first_not_of(' ') == std::string::npos) hsIndicatorsCol = IString();
  const hlp_typ type = node.helpType();
  // A type n within the range picks string 10389 + n; a value outside it falls back to 10389
  // itself.
  hsTypeCol = RString(type >= HLP_HLPRCD && type <= HLP_HLPPNLGRP ? 10389 + unsigned(type) : 10389);
  if (DetailsColumns* page = pageOf(cnr))
    for (unsigned long position : {5ul, 6ul, 4ul, 3ul, 2ul, 1ul}) page->fitColumn(position);
  update(changeid::kNameChanged, nullptr);
  update(changeid::kErrorState, nullptr);
  // This notice fills the body and exclusion columns, which are not set above, and does so only in
  // details view.
  update(changeid::kKeywordChanged, nullptr);
  AnynodeContainer::update();
}

int HSpecContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  switch (id) {
    case changeid::kPageLength: case changeid::kPageWidth:
      return 1;
    case changeid::kConditionChanged:
      // While details are hidden the column keeps its old text; a full update() sets it again
      // regardless of the view.
      if (detailsShown(cnr)) {
        IndicatorNode* indicators = node.indicators();
        setColumn(hsIndicatorsCol, indicators ? indicators->asString() : IString(), 2);
      }
      return 1;
    case changeid::kKeywordBack: case changeid::kKeywordDeleted: case changeid::kKeywordChanged: {
      // The name of a help specification shows its area keywords.
      update(changeid::kNameChanged, data);
      // Sent to this object itself, so the indicator column is brought up to date by the case
      // above.
      update(changeid::kConditionChanged, data);
      void* help = node.pnode();
      if (detailsShown(cnr)) {
        setColumn(hsAreaCol, helpAreaText(), 1);
        // These two columns show only that the keyword is there, not its parameters; without it
        // they go blank.
        setColumn(hsBodyCol, hasKeyword(help, TK_HLPBDY) ? RString(kPresent) : IString(), 3);
        setColumn(hsExcludeCol, hasKeyword(help, TK_HLPEXCLD) ? RString(kPresent) : IString(), 4);
      }
      // The keyword notice itself stops here. The base class hears only of the name change sent
      // above, and no check is made of which node owns the keyword.
      return 1;
    }
    default:
      return AnynodeContainer::update(id, data);
  }
}

// ---- the folders -------------------------------------------------------------------

RecordKeyContainer::RecordKeyContainer(ND_Record* record) : AnynodeContainer(&node), RecordViewer(record) {
  iconNumber = icon;
}

RecordKeyContainer::~RecordKeyContainer() = default;

IString RecordKeyContainer::name() { return RString(nameText); }

// Makes a new object for each key in the order of the record's list and inserts it under this
// folder.
void RecordKeyContainer::expand(IContainerControl* control) {
  for (void* k = QryFirst(node.pnode(), NT_KEY); k; k = QryNxt(k))
    (new KeyContainer(static_cast<ND_Key*>(k)))->insert(control, this);
}

// A record without keys gets no placeholder, and a null control is ignored.
void RecordKeyContainer::contract(IContainerControl* control) {
  if (control && QryFirst(node.pnode(), NT_KEY)) addPlaceholder();
}

void RecordKeyContainer::update() {
  update(changeid::kNameChanged, nullptr);
  update(changeid::kErrorState, nullptr);
  AnynodeContainer::update();
}

// All notices go through the shared folder logic; the table alone makes this a folder of keys.
int RecordKeyContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  return folderUpdate(id, data, kKeys);
}

RecordHSpecsContainer::RecordHSpecsContainer(ND_Record* record) : AnynodeContainer(&node), RecordViewer(record) {
  iconNumber = icon;
}

RecordHSpecsContainer::~RecordHSpecsContainer() = default;

IString RecordHSpecsContainer::name() { return RString(nameText); }

void RecordHSpecsContainer::expand(IContainerControl* control) {
  for (void* h = QryFirst(node.pnode(), NT_HELP); h; h = QryNxt(h))
    (new HSpecContainer(static_cast<ND_Help*>(h)))->insert(control, this);
}

// As for the keys, the placeholder depends on the record having at least one help specification at
// this moment.
void RecordHSpecsContainer::contract(IContainerControl* control) {
  if (control && QryFirst(node.pnode(), NT_HELP)) addPlaceholder();
}

void RecordHSpecsContainer::update() {
  setIcon(icon);
  update(changeid::kNameChanged, nullptr);
  update(changeid::kErrorState, nullptr);
  AnynodeContainer::update();
}

int RecordHSpecsContainer::update(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  return folderUpdate(id, data, kHelps);
}

// ---- menus -------------------------------------------------------------------------

namespace {

// The paste check is a hook that may be unset; until it is set, nothing can be pasted.
bool clipboardTakes(short nodeType) {
  return ClientServices::isPasteValid && ClientServices::isPasteValid(nodeType, nullptr);
}

// Disables paste and enables it again when the clipboard takes the kind.
void pasteItem(IMenu& menu, short nodeType) {
  // Disabled first, so the item ends in the right state whatever an earlier selection left behind.
  disableItems(menu, {4212});
  if (clipboardTakes(nodeType)) menuStep([&] { menu.enableItem(4212); });
}

// Cut, copy, paste when the clipboard takes the kind, and delete.
void editItems(IMenu& menu, short nodeType) {
  LumoMenu::addItemToMenu(menu, 4210, 0, 0, 0, 0);
  LumoMenu::addItemToMenu(menu, 4211, 0, 0, 0, 0);
  // A pop-up is built afresh, so paste is left out when it cannot be used, where pasteItem greys
  // an item that already exists.
  if (clipboardTakes(nodeType)) LumoMenu::addItemToMenu(menu, 4212, 0, 0, 0, 0);
  LumoMenu::addSeparatorToMenu(menu, 0);
  LumoMenu::addItemToMenu(menu, 4213, 0, 0, 0, 0);
}

}  // namespace

void KeyContainer::makePopUp(IPopUpMenu* popUp) {
  IMenu& menu = *popUp;
  // The key's parent is taken to be its record, and the submenu is built for that record.
  auto* record = reinterpret_cast<ND_Record*>(node.parentNode());
  addKeyFieldsSubmenu(menu, 4274, record);
  menuStep([&] {
    LumoMenu::addSeparatorToMenu(menu, 0);
    editItems(menu, NT_KEY);
    LumoMenu::addSeparatorToMenu(menu, 0);
    LumoMenu::setDefaultSelectedMenu(menu);
  });
}

int KeyContainer::updateInsertMenu(IMenu& menu) {
  // Only files other than physical ones lose the field items; for a physical file the menu stays
  // as it was.
  if (!DDSModel::isPF()) menuStep([&] { LumoMenu::disableFields(menu); });
  return 1;
}

int KeyContainer::updateSelectedMenu(IMenu& menu) {
  menuStep([&] {
    LumoMenu::addItem(menu, 4416, 0, 0);
    LumoMenu::addItem(menu, 4417, 0, 0);
    LumoMenu::addSeparatorToMenu(menu, 0);
    LumoMenu::fileObjectSelectedMenu(menu);
  });
  return 1;
}

int KeyContainer::updateEditMenu(IMenu& menu) {
  // Item 4214 is disabled for a key whatever the clipboard holds, in line with the key's pop-up,
  // which does not offer it.
  disableItems(menu, {4214});
  pasteItem(menu, NT_KEY);
  return 1;
}

void HSpecContainer::makePopUp(IPopUpMenu* popUp) {
  IMenu& menu = *popUp;
  menuStep([&] {
    LumoMenu::addItemToMenu(menu, 4293, 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(menu, 0);
    editItems(menu, NT_HELP);
    // Help specifications offer 4214 after the shared edit items, and updateEditMenu accordingly
    // leaves it alone.
    LumoMenu::addItemToMenu(menu, 4214, 0, 0, 0, 0);
    LumoMenu::addSeparatorToMenu(menu, 0);
    LumoMenu::addItemToMenu(menu, 4306, 0, 0, 0, 0);
    LumoMenu::setDefaultSelectedMenu(menu);
  });
}

int HSpecContainer::updateInsertMenu(IMenu& menu) {
  disableItems(menu, {4258, 4262});
  menuStep([&] { LumoMenu::disableFields(menu); });
  disableItems(menu, {4310});
  return 1;
}

int HSpecContainer::updateSelectedMenu(IMenu& menu) {
  menuStep([&] { LumoMenu::specObjectSelectedMenu(menu); });
  return 1;
}

int HSpecContainer::updateEditMenu(IMenu& menu) {
  pasteItem(menu, NT_HELP);
  return 1;
}

void RecordKeyContainer::makePopUp(IPopUpMenu* popUp) {
  IMenu& menu = *popUp;
  // Added first, so that 4306 is already in the menu when the next call is handed its number.
  menuStep([&] { LumoMenu::addItemToMenu(menu, 4306, 0, 0, 0, 0); });
  addPhysicalFileMenuItem(menu, 4274, 4306);
  addKeyFieldsSubmenu(menu, 4274, static_cast<ND_Record*>(node));
}

int RecordKeyContainer::updateInsertMenu(IMenu&) { return 1; }

int RecordKeyContainer::updateSelectedMenu(IMenu& menu) {
  recordSelectedMenu(menu, static_cast<ND_Record*>(node));
  return 1;
}

int RecordKeyContainer::updateEditMenu(IMenu& menu) {
  // The folder stands for no node of its own to edit, so cut, copy, paste and delete are all
  // disabled without asking the clipboard.
  disableItems(menu, {4213, 4214, 4210, 4211, 4212});
  return 1;
}

void RecordHSpecsContainer::makePopUp(IPopUpMenu* popUp) {
  menuStep([&] {
    LumoMenu::addItemToMenu(*popUp, 4293, 0, 0, 0, 0);
    LumoMenu::addItemToMenu(*popUp, 4306, 0, 0, 0, 0);
  });
}

int RecordHSpecsContainer::updateInsertMenu(IMenu& menu) {
  disableItems(menu, {4258});
  // The remaining insert items depend on the record behind the folder, so the record is passed on.
  adjustRecordInsertItems(menu, static_cast<ND_Record*>(node));
  return 1;
}

int RecordHSpecsContainer::updateSelectedMenu(IMenu& menu) {
  menuStep([&] { LumoMenu::specObjectSelectedMenu(menu); });
  return 1;
}

int RecordHSpecsContainer::updateEditMenu(IMenu& menu) {
  // The same five items as for the key folder: editing applies to the help specifications inside,
  // not to the folder.
  disableItems(menu, {4213, 4214, 4210, 4211, 4212});
  return 1;
}
