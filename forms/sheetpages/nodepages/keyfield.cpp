/*
 * Edits a key field's keywords: descending order, NOALTSEQ and one sign keyword chosen from a
 * list. Two selectors handle the first two, while the page itself runs the sign part, with one
 * component group per sign keyword, of which current is the chosen one. The field's data type
 * decides which signs are listed, and positions maps each sign to its list item. A refresh
 * rebuilds the part the changed keyword belongs to; the user's choices go to the groups through
 * setActive.
 */
#include "forms/sheetpages/nodepages/keyfield.h"

#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/groups.h"
#include "forms/sheetpages/props/keywordswitch.h"
#include "forms/sheetpages/props/pagetexts.h"

namespace {

constexpr unsigned long kSequenceBoxText = 10965, kSignBoxText = 10964, kDescendText = 10999,
                        kAscendText = 11000, kNoAltSeqText = 10963, kKeyHelp = 28238;

struct SignItem {
  tokens token;
  unsigned long text;
  const char* name;
};
// By the order of KeyFieldPage::Sign.
constexpr SignItem kSigns[] = {{TK_PF_ABSVAL, 10041, "ABSVAL"},
                               {TK_PF_DIGIT, 10043, "DIGIT"},
                               {TK_PF_SIGNED, 10040, "SIGNED"},
                               {TK_PF_UNSIGNED, 10966, "UNSIGNED"},
                               {TK_PF_ZONE, 10044, "ZONE"}};

// Which sign keywords a data type offers.
bool offers(KeyFieldPage::Sign s, unsigned type) {
  const bool characterLike = type == FT_CHARACTER || type == FT_ZONED || type == FT_HEXADECIMAL;
  switch (s) {
    case KeyFieldPage::absval:
    case KeyFieldPage::sign:
      return !(type == FT_CHARACTER || type == FT_HEXADECIMAL || (type >= 15 && type <= 17) || type == 19);
    case KeyFieldPage::digit:
    case KeyFieldPage::zone: return characterLike;
    default: return true;
  }
}

// The field's data type code. A database field read from source keeps its
// kind unset and only its data type letter.
unsigned typeCode(FieldNode* node) {
  const unsigned kind = node->fieldType();
  auto* f = reinterpret_cast<ND_Field*>(node->pnode());
  // A kind of FT_CHARACTER or above is taken as it is; a lower one is worked out from the type
  // letter, so 'P' gives packed. With no letter matched, data code 1 gives zoned, 3 packed, and
  // the rest character.
  if (kind >= FT_CHARACTER || !f) return kind;
  switch (f->fieldShiftChar) {
    case 'S': return FT_ZONED;
    case 'P': return FT_PACKED;
    case 'B': return FT_BINARY;
    case 'F': return FT_FLOAT_SINGLE;
    case 'H': return FT_HEXADECIMAL;
    case 'L': return FT_DATE;
    case 'T': return FT_TIME;
    case 'Z': return FT_TIMESTAMP;
    case 'G': return FT_GRAPHIC;
    case 'J': case 'E': case 'O': return FT_DBCS_CAPABLE;
    default: return f->fieldDataCode == 1 ? FT_ZONED : f->fieldDataCode == 3 ? FT_PACKED : FT_CHARACTER;
  }
}

}  // namespace

KeyFieldPage::KeyFieldPage(IWindow* parent, FieldNode* field)
    : PropertyPage(pageId, parent),
      sequenceBox(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kSequenceBoxText)),
      key(std::make_unique<KeyNode>(field->key())),
      signSwitch(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(kSignBoxText)),
      signs(kwWidget::nextWindowId(), this, this, IRectangle(), IComboBox::readOnlyDropDown),
      field(field) {
  addToCell(&sequenceBox, 2, 2, 3, 6);
  auto* down = new kwRadioButton(pageText(kDescendText), TK_PF_DESCEND, this, 3, 4);
  auto* up = new kwRadioButton(pageText(kAscendText), -1, this, 3, 6);
  descend = new kwKeywordSelector(down, up);
  // Both selectors and the sign groups work on the page's own KeyNode, so key must exist before
  // them and outlive them.
  descend->addComponent(new kwKeywordComponentGroup(key.get(), TK_PF_DESCEND));
  noAltSeq = new kwKeywordSelector(new kwCheckBox(pageText(kNoAltSeqText), TK_PF_NOALTSEQ, this, 2, 9, 3));
  noAltSeq->addComponent(new kwKeywordComponentGroup(key.get(), TK_PF_NOALTSEQ));
  addToCell(&signSwitch, 2, 11, 2);
  addToCell(&signs, 4, 11);
  // Stays disabled until fillSigns finds a sign to show or the check box is switched on.
  signs.disable();
  for (int s = 0; s < signCount; ++s) {
    signGroups[s] = new kwKeywordComponentGroup(key.get(), kSigns[s].token);
    signGroups[s]->place();  // active exactly when the key carries the keyword
  }
  // The member starts as zeros, which could be taken for a list position; notFound marks a sign as
  // not listed.
  positions.fill(IBaseListControl::notFound);
  setRowHeight(1, 7);
  setRowHeight(2, 14);
  for (unsigned long r : {3, 8, 12}) setRowHeight(r, 7);
  for (unsigned long c : {1, 2, 5}) setColumnWidth(c, 7);
  helpId_ = kKeyHelp;
  ISelectHandler::handleEventsFor(&signSwitch);
  ISelectHandler::handleEventsFor(&signs);
}

KeyFieldPage::~KeyFieldPage() {
  ISelectHandler::stopHandlingEventsFor(&signSwitch);
  ISelectHandler::stopHandlingEventsFor(&signs);
  // Deleted in the body, while the key they were built on still exists; members are destroyed
  // after it.
  delete descend;
  delete noAltSeq;
  for (kwKeywordComponentGroup* g : signGroups) delete g;
}

void KeyFieldPage::placeGuis() {
  descend->place();
  noAltSeq->place();
}

// Switches the old group off before the new one on, so two signs are not active together. Null
// leaves no sign chosen.
void KeyFieldPage::makeCurrent(kwKeywordComponentGroup* next) {
  if (next == current) return;
  if (current) current->setActive(0, 0);
  current = next;
  if (current) current->setActive(1, 0);
}

void KeyFieldPage::fillSigns() {
  Guard guard(refreshing);
  signs.removeAll();
  // Must be cleared with the list, since positions shift with the type: for a character field,
  // absval and sign stay notFound and the other three get items.
  positions.fill(IBaseListControl::notFound);
  const unsigned type = typeCode(field);
  for (int s : {absval, digit, sign, unsign, zone})
    if (offers(static_cast<Sign>(s), type))
      positions[s] = signs.addAsLast(kwResourceText(kSigns[s].text, kSigns[s].name));
  kwKeywordComponentGroup* found = nullptr;
  for (int s : {absval, digit, sign, unsign, zone}) {
    // The first sign keyword present on the key decides. The search ends there even if the type
    // does not offer it, and then nothing is selected.
    if (!signGroups[s]->findKeyword(0)) continue;
    if (positions[s] != IBaseListControl::notFound) {
      signs.select(positions[s]);
      found = signGroups[s];
    }
    break;
  }
  // A sign the type does not offer is shown as none; the key keeps it.
  makeCurrent(found);
  signs.enable(current != nullptr);
  signSwitch.select(current != nullptr);
}

int KeyFieldPage::refreshPage(MNotifier::ChangeId id, MNotifier::MNotificationData* data) {
  // Zero means "not known to be one keyword" and refreshes all three parts. A known token
  // refreshes just its own part, so a DESCEND change leaves the sign list alone, and an unrelated
  // keyword refreshes nothing.
  tokens changed = static_cast<tokens>(0);
  if ((id == changeid::kKeywordBack || id == changeid::kKeywordDeleted || id == changeid::kKeywordChanged) && data &&
      data->data) {
    auto* node = static_cast<anynode*>(data->data);
    if (node->nodeType == NT_KEYWORD) changed = KeywordNode(reinterpret_cast<ND_Keyword*>(node)).keywordId();
  }
  auto is = [changed](std::initializer_list<tokens> any) {
    if (!changed) return true;
    for (tokens t : any)
      if (t == changed) return true;
    return false;
  };
  if (is({TK_PF_DESCEND})) descend->refresh(nullptr, 0);
  if (is({TK_PF_NOALTSEQ})) noAltSeq->refresh(nullptr, 0);
  if (is({TK_PF_ABSVAL, TK_PF_DIGIT, TK_PF_SIGNED, TK_PF_UNSIGNED, TK_PF_ZONE})) fillSigns();
  return true;
}

bool KeyFieldPage::selected(IControlEvent& event) {
  if (refreshing) return true;
  if (event.controlWindow() == &signs) {
    const unsigned long chosen = signs.selection();
    // The notFound test matters: signs not offered hold that value too, so an empty selection
    // would otherwise match one of them.
    for (int s = 0; s < signCount; ++s)
      if (positions[s] == chosen && chosen != IBaseListControl::notFound) makeCurrent(signGroups[s]);
    return true;
  }
  if (event.controlWindow() != &signSwitch) return false;
  const bool on = signSwitch.isSelected();
  signs.enable(on);
  if (!on) {
    // This branch leaves current set, so switching the box on again can activate the same sign.
    if (current) current->setActive(0, 0);
    return true;
  }
  if (!current) {
    Guard guard(refreshing);
    // UNSIGNED is the starting choice because it is listed for every type. Current is set
    // directly, as the setActive below serves both this case and a sign kept from before;
    // makeCurrent would return early for the latter.
    current = signGroups[unsign];
    signs.select(positions[unsign]);
  }
  current->setActive(1, 0);
  return true;
}
