#include "forms/sheetpages/helppages/hlpidpage.h"

#include <string>

#include "forms/formmodel/constants.h"
#include "forms/sheetpages/kit/widgets.h"

namespace {
constexpr unsigned long kSpinLabel = 10563, kUsedLabel = 10564, kUsedLabelId = 920, kUsedListId = 921;
constexpr par_type kHelpId = parameterKind(86);
}  // namespace

HLPID_KeywordPage::HLPID_KeywordPage(IWindow* parent, KeywordNode* keyword)
    : SpinKeywordPage(parent, keyword, 3, lowest, highest, 1),
      usedIdsLabel(std::make_unique<IStaticText>(kUsedLabelId, this, this, IRectangle(), kwResourceText(kUsedLabel))),
      usedList(std::make_unique<IListBox>(kUsedListId, this, this, IRectangle(0, 0, 150, 150))) {
  labelId = kSpinLabel;
  parmType = kHelpId;
  setHelpId(28160);
}

void HLPID_KeywordPage::preparePage() {
  if (labelId) label->setText(kwResourceText(labelId));
  if (spin) arrows.stopHandlingEventsFor(spin.get());
  spin = createSpinControl(digits, lowerLimit, upperLimit, initialValue);
  arrows.handleEventsFor(spin.get());
  setSizes({{1, 7}, {3, 7}, {5, 7}}, {{1, 7}, {3, 7}, {11, 7}});
  addToCell(label, 2, 2);
  addToCell(spin.get(), 4, 2);
  addToCell(usedIdsLabel.get(), 2, 4, 3, 1);
  usedList->setMinimumSize(ISize(150, 150));
  addToCell(usedList.get(), 2, 5, 3, 6);
  fillBeyond(5, 11);
  lastValue = 1;
  refreshPage(kShowEveryValue, nullptr);
}

unsigned long HLPID_KeywordPage::checkHelpId(long value) const {
  if (value < lowest || value > highest) return kwpagemsg::kOutOfRange;
  return isIdUsed(static_cast<int>(value)) ? kwpagemsg::kHelpIdUsed : 0;
}

namespace {
// The word and bit of an identifier in the used-id set.
struct IdBit {
  unsigned word = 0;
  uint32_t mask = 0;
};
IdBit bitOf(int id) {
  IdBit bit;
  bitSetPosition(static_cast<unsigned>(id), bit.word, bit.mask);
  return bit;
}
}  // namespace

// The searches test each identifier's bit and give the free bit found back
// as its identifier (0: the identifier is taken or out of range).
int HLPID_KeywordPage::freeIdAt(int id) const {
  if (id < lowest || id > highest) return 0;
  const IdBit bit = bitOf(id);
  return usedIds[bit.word] & bit.mask ? 0 : static_cast<int>(bitPosition(bit.word, bit.mask));
}

int HLPID_KeywordPage::nextFreeId(int from) const {
  for (int step = 0, id = from; step < highest; ++step, id = id >= highest ? lowest : id + 1)
    if (const int free = freeIdAt(id)) return free;
  return from;
}

int HLPID_KeywordPage::previousFreeId(int from) const {
  for (int step = 0, id = from; step < highest; ++step, id = id <= lowest ? highest : id - 1)
    if (const int free = freeIdAt(id)) return free;
  return from;
}

bool HLPID_KeywordPage::isIdUsed(int id) const {
  if (id < lowest || id > highest) return false;
  const IdBit bit = bitOf(id);
  return (usedIds[bit.word] & bit.mask) != 0;
}

void HLPID_KeywordPage::markIdUsed(int id) {
  if (id < lowest || id > highest) return;
  const IdBit bit = bitOf(id);
  usedIds[bit.word] |= bit.mask;
}

// The identifiers of the record's other fields, one line each.
void HLPID_KeywordPage::listUsedIds() {
  usedIds.fill(0);
  usedList->removeAll();
  anynode* field = keyword ? keyword->parentNode() : nullptr;
  if (!field || field->nodeType != NT_FIELD) return;
  void* record = AnyNode(field).parentNode();
  if (!record) return;
  for (void* f = QryFirst(record, NT_FIELD); f; f = QryNxt(f)) {
    ND_Keyword* other = QryKwdForEdit(f, TK_HLPID, 1, nullptr);
    if (!other || other == static_cast<ND_Keyword*>(*keyword) || !other->firstParm) continue;
    const int id = other->firstParm->parmValue.num16;
    markIdUsed(id);
    // A constant has no name: its text tells it.
    auto* holder = static_cast<ND_Field*>(f);
    IString name = FieldNode(holder).name();
    if (!name.length() && FieldNode(holder).fieldType() == 0) name = TextConstantNode(holder).asText();
    usedList->addAsLast(IString(std::to_string(id) + " - " + name.str()));
  }
}

void HLPID_KeywordPage::showCheck(long value) {
  pendingMessageId = checkHelpId(value);
  pendingMessageIsWarning = 0;
  showPending(spin.get(), IString(std::to_string(value)));
}

int HLPID_KeywordPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (refreshing || isOwnChange() || !spin) return 1;
  refreshing = 1;
  listUsedIds();
  loadNumberParameter(spin.get(), parmType, parmRequired, nextFreeId(lowest));
  lastValue = spin->value();
  showCheck(lastValue);
  refreshing = 0;
  return 1;
}

void HLPID_KeywordPage::controlEdited(IWindow* control) {
  // The spin's own step over the used identifiers is checked where it ends.
  if (control != spin.get() || spinDirection) return;
  lastValue = spin->value();
  showCheck(lastValue);
}

bool HLPID_KeywordPage::Arrows::arrowUp(IControlEvent&) {
  page->spinDirection = 1;
  return false;
}

bool HLPID_KeywordPage::Arrows::arrowDown(IControlEvent&) {
  page->spinDirection = 2;
  return false;
}

bool HLPID_KeywordPage::Arrows::spinEnded(IControlEvent&) {
  if (!page->refreshing) page->spinEnded();
  return false;
}

void HLPID_KeywordPage::spinEnded() {
  // The value is one step on already: from it on, the first free one.
  const long value = spin->value();
  const int free = spinDirection == 2 ? previousFreeId(static_cast<int>(value)) : nextFreeId(static_cast<int>(value));
  lastValue = free;
  spin->spinTo(free);
  showCheck(free);
  spinLeft(spin.get(), parmType, Leave::spinEnd, 1, parmRequired);
  spinDirection = 0;
}

void HLPID_KeywordPage::controlLeft(IWindow* control, Leave why) {
  // The spin's end comes from its arrows (above), not from a mouse release.
  if (control != spin.get() || why == Leave::spinEnd) return;
  // What was typed is checked before it can be stored; leaving with a
  // refused one brings the stored one back.
  showCheck(spin->value());
  SpinKeywordPage::controlLeft(control, why);
  if (why == Leave::focusLoss) showCheck(spin->value());
}
