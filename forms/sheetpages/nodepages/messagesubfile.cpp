/*
 * Shows and edits the message subfile settings of one record. refreshPage() fills the controls
 * from the keywords of the record, its fields and its control record; selected() and edit() write
 * the user's choices back. Two flags keep the directions apart: refreshing makes the handlers
 * ignore the page's own control changes, and updating makes refreshPage() ignore notifications
 * caused by the page's own keyword changes. Keywords are searched for again each time, not kept
 * between calls.
 */
#include "forms/sheetpages/nodepages/messagesubfile.h"

#include <string>

#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/keywordnode.h"
#include "forms/sheetpages/kit/component.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/nodepages/pagetexts.h"

namespace {

constexpr unsigned long kMessageSubfileHelp = 28052;
constexpr par_type kLineKind = static_cast<par_type>(57), kQueueLengthKind = static_cast<par_type>(18);
// Runs parallel to kLengths: the box position is the index into both, so item 2 shows the ILE text
// and writes 276.
constexpr const char* kLengthTexts[3] = {"", "OPM (10 bytes)", "ILE (276 bytes)"};

// The first field of the record that carries the keyword, and the keyword.
ND_Field* fieldWith(RecordNode& record, tokens token, ND_Keyword** keyword) {
  // keyword is written only on a match, so callers start it at null; a caller that needs just the
  // field passes null.
  for (auto* f = static_cast<ND_Field*>(QryFirst(static_cast<ND_Record*>(record), NT_FIELD)); f;
       f = static_cast<ND_Field*>(QryNxt(f)))
    if (ND_Keyword* k = QryKwdForEdit(f, token, 1, nullptr)) {
      if (keyword) *keyword = k;
      return f;
    }
  return nullptr;
}

}  // namespace

MessageSubfilePage::MessageSubfilePage(IWindow* parent, RecordNode* record)
    : NodePage(pageId, parent),
      record(record),
      lineGroup(kwWidget::nextWindowId(), this, this),
      lineLabel(kwWidget::nextWindowId(), &lineGroup, &lineGroup, IRectangle(), pageText(10283)),
      primary(774, &lineGroup, this),
      secondarySize(1212, &lineGroup, this, IRectangle(), pageText(10897)),
      secondary(1213, &lineGroup, this),
      queueHeading(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(10288)),
      keyLabel(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(10284)),
      key(775, this, this),
      queueLabel(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(10285)),
      queue(776, this, this),
      length(881, this, this, IRectangle(), IComboBox::readOnlyDropDown),
      control(777, this, this, IRectangle(), pageText(10286)),
      controlQueueLabel(kwWidget::nextWindowId(), this, this, IRectangle(), pageText(10285)),
      controlQueue(879, this, this),
      controlLength(880, this, this, IRectangle(), IComboBox::readOnlyDropDown) {
  // Both spin buttons start with the wider range; showLines() then sets each to the lines of its
  // display size.
  for (ISpinButton* s : {&primary, &secondary}) s->setRange(1, 27).spinTo(24);
  lineGroup.addToCell(&lineLabel, 1, 1, 6);
  lineGroup.addToCell(&primary, 2, 2);
  lineGroup.addToCell(&secondarySize, 4, 2);
  lineGroup.addToCell(&secondary, 6, 2);
  lineGroup.setColumnWidth(1, 21);
  lineGroup.setColumnWidth(3, 0, true);
  addToCell(&lineGroup, 2, 2, 5);
  addToCell(&queueHeading, 2, 4, 5);
  addToCell(&keyLabel, 3, 6);
  addToCell(&key, 5, 6);
  addToCell(&queueLabel, 3, 8);
  addToCell(&queue, 5, 8);
  addToCell(&length, 6, 8);
  addToCell(&control, 2, 10, 5);
  addToCell(&controlQueueLabel, 3, 12);
  addToCell(&controlQueue, 5, 12);
  addToCell(&controlLength, 6, 12);
  // The field names are shown; the fields themselves are chosen on the
  // record's design.
  for (IEntryField* e : {&key, &queue, &controlQueue}) {
    e->setLimit(10);
    e->setReadOnly(true);
  }
  for (IComboBox* box : {&length, &controlLength}) {
    for (const char* text : kLengthTexts) box->addAsLast(IString(text));
    box->select(0);
  }
  setColumnWidth(1, 7);
  setColumnWidth(2, 14);
  setColumnWidth(6, defaultCellWidth, true);
  setColumnWidth(7, 7);
  setRowHeight(1, 7);
  setRowHeight(13, 7);
  helpId_ = kMessageSubfileHelp;
  for (IWindow* w : std::initializer_list<IWindow*>{&length, &controlLength, &secondarySize, &control})
    ISelectHandler::handleEventsFor(w);
  for (IWindow* w : std::initializer_list<IWindow*>{&primary, &secondary}) IEditHandler::handleEventsFor(w);
}

MessageSubfilePage::~MessageSubfilePage() {
  // The same windows as in the constructor, detached while the member controls still exist.
  for (IWindow* w : std::initializer_list<IWindow*>{&length, &controlLength, &secondarySize, &control})
    ISelectHandler::stopHandlingEventsFor(w);
  for (IWindow* w : std::initializer_list<IWindow*>{&primary, &secondary}) IEditHandler::stopHandlingEventsFor(w);
}

void MessageSubfilePage::showLines() {
  const int wide = record->primaryDisplaySize() ? 1 : 0;
  ND_Keyword* first = record->findKeyword(TK_SFLMSGRCD);
  // The search for the second keyword starts behind the first. A sole keyword leaves second null,
  // and the loop skips it.
  ND_Keyword* second = first && first->next ? record->findKeyword(TK_SFLMSGRCD, first->next) : nullptr;
  for (ND_Keyword* k : {first, second}) {
    if (!k) continue;
    KeywordNode keyword(k);
    const KeywordNode::DisplaySize size = keyword.displaySizeCondition();
    // A keyword for all sizes belongs to the primary line. With wide 0, one conditioned on
    // kSecondSize goes to the secondary line; with wide 1 that one is primary, and kFirstSize is
    // secondary.
    const bool isSecondary = size != KeywordNode::kAllSizes && size != (wide ? KeywordNode::kSecondSize : KeywordNode::kFirstSize);
    ND_Parm* number = keyword.findParameterOfKind(kLineKind);
    if (!number) number = k->firstParm;
    if (number) (isSecondary ? secondary : primary).spinTo(number->parmValue.num16);
    if (isSecondary) secondarySize.select();
  }
  const bool two = record->secondaryDisplaySizeDefined() != 0;
  secondarySize.enable(two);
  secondary.enable(two && secondarySize.isSelected());
  // The larger size has 27 lines and the smaller 24, so the two ranges swap with the primary size.
  primary.setRange(1, wide ? 27 : 24);
  secondary.setRange(1, wide ? 24 : 27);
  secondarySize.setText(pageText(wide ? 11321 : 10897));
}

bool MessageSubfilePage::showQueue(RecordNode& owner, IEntryField& field, IComboBox& box) {
  ND_Keyword* pgmq = nullptr;
  ND_Field* f = fieldWith(owner, TK_SFLPGMQ, &pgmq);
  field.setText(f ? IString(f->fieldName) : IString());
  unsigned long item = 0;
  if (pgmq) {
    // The length as written, whichever kind the source gave it.
    ND_Parm* p = KeywordNode(pgmq).findParameterOfKind(kQueueLengthKind);
    if (!p) p = pgmq->firstParm;
    std::string text = p ? parameterText(p) : std::string();
    // Where a number gives no text, its value is turned into digits: num16 276 gives "276" and so
    // item 2. Any length other than 10 or 276 shows as the empty item 0.
    if (p && text.empty() && !QryParmIsText(p)) text = std::to_string(p->parmValue.num16);
    item = text == "10" ? 1 : text == "276" ? 2 : 0;
  }
  box.select(item);
  return f != nullptr;
}

bool MessageSubfilePage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  if (updating) return true;
  Guard guard(refreshing);
  showLines();
  ND_Field* keyField = fieldWith(*record, TK_SFLMSGKEY, nullptr);
  key.setText(keyField ? IString(keyField->fieldName) : IString());
  showQueue(*record, queue, length);
  control.select(false);
  if (ND_Record* ctl = record->relatedSFLCTL()) {
    RecordNode controlRecord(ctl);
    // The check box follows the return value: it is on when a field of the control record carries
    // SFLPGMQ.
    control.select(showQueue(controlRecord, controlQueue, controlLength));
  }
  controlQueue.enable(control.isSelected());
  controlLength.enable(control.isSelected());
  return true;
}

// Replaces the parameters as a whole: strip first, then add the one length. With 0 the keyword
// stays, but without a parameter. Nothing happens if no field of the record carries SFLPGMQ.
void MessageSubfilePage::setQueueLength(RecordNode& owner, int bytes) {
  ND_Keyword* pgmq = nullptr;
  if (!fieldWith(owner, TK_SFLPGMQ, &pgmq) || !pgmq) return;
  // Held across the notifications below, since refreshPage() returns at once while updating is
  // set.
  Guard guard(updating);
  KeywordNode keyword(pgmq);
  keyword.stripParameters();
  if (bytes) keyword.createParameter(kQueueLengthKind, static_cast<short>(bytes), 0);
  keyword.notifyParent();
  keyword.notifyWithData(changeid::kKeywordChanged, pgmq, 1);
}

bool MessageSubfilePage::selected(IControlEvent& event) {
  if (refreshing) return false;
  IWindow* w = event.controlWindow();
  if (w == &length || w == &controlLength) {
    IComboBox& box = w == &length ? length : controlLength;
    const IEntryField& name = w == &length ? queue : controlQueue;
    const unsigned long item = box.selection();
    // Without a queue field there is no keyword to hold the length; the bound on item also
    // protects the index into kLengths.
    if (!name.text().length() || item == IBaseListControl::notFound || item > 2) return true;
    if (w == &length) {
      setQueueLength(*record, kLengths[item]);
    } else if (ND_Record* ctl = record->relatedSFLCTL()) {
      RecordNode controlRecord(ctl);
      setQueueLength(controlRecord, kLengths[item]);
    }
    return true;
  }
  if (w == &secondarySize) {
    secondary.enable(secondarySize.isSelected());
    return true;
  }
  if (w == &control) {
    if (!control.isSelected()) {
      if (ND_Record* ctl = record->relatedSFLCTL()) {
        RecordNode controlRecord(ctl);
        ND_Keyword* pgmq = nullptr;
        if (ND_Field* f = fieldWith(controlRecord, TK_SFLPGMQ, &pgmq)) {
          Guard guard(updating);
          FieldNode(f).deleteKeyword(pgmq, nullptr);
        }
      }
      // Clearing the length box may raise a select event; refreshing keeps it from being taken as
      // the user's choice.
      Guard guard(refreshing);
      controlQueue.setText("");
      controlLength.select(0);
    }
    controlQueue.enable(control.isSelected());
    controlLength.enable(control.isSelected());
    return true;
  }
  return false;
}

bool MessageSubfilePage::edit(IControlEvent& event) {
  if (refreshing) return false;
  const bool isSecondary = event.controlWindow() == &secondary;
  if (!isSecondary && event.controlWindow() != &primary) return false;
  // The keyword of the edited size: the first, when it serves that size,
  // else the one after it.
  const int wide = record->primaryDisplaySize() ? 1 : 0;
  ND_Keyword* first = record->findKeyword(TK_SFLMSGRCD);
  if (!first) return false;
  KeywordNode firstNode(first);
  const KeywordNode::DisplaySize size = firstNode.displaySizeCondition();
  const KeywordNode::DisplaySize other = wide ? KeywordNode::kFirstSize : KeywordNode::kSecondSize;
  // Example with wide 0, where other is kSecondSize: a first keyword for all sizes serves an edit
  // of the primary line, but an edit of the secondary line moves on to the next TK_SFLMSGRCD. If
  // there is none, nothing is written.
  const bool firstServes = isSecondary ? size == other : size != other;
  ND_Keyword* target = firstServes ? first : first->next ? record->findKeyword(TK_SFLMSGRCD, first->next) : nullptr;
  if (!target) return false;
  Guard guard(updating);
  KeywordNode keyword(target);
  const short line = static_cast<short>((isSecondary ? secondary : primary).value());
  // Falls back to the first parameter just as showLines() does, so the value written is the one
  // that was shown.
  if (ND_Parm* p = keyword.findParameterOfKind(kLineKind))
    keyword.replaceParameter(p, line, 0);
  else
    keyword.replaceParameter(target->firstParm, line, 0);
  keyword.notifyParent();
  keyword.notifyWithData(changeid::kKeywordChanged, target, 1);
  return false;
}
