/*
 * Moves records between a group and the rest of the file through two list boxes and two buttons.
 * refreshPage() fills the lists from the group node's cursor, command() turns a button press into
 * a call of move(), and move() changes the group and both lists together. The list items carry
 * only text, so a record is looked up again by the name at the start of its item. enableButtons()
 * has to follow a change of the lists, because it goes by their counts.
 */
#include "forms/sheetpages/nodepages/groupbasics.h"

#include <algorithm>

#include "forms/formmodel/filenode.h"
#include "forms/sheetpages/kit/converters.h"
#include "forms/sheetpages/kit/handlers.h"
#include "forms/sheetpages/kit/validatekit.h"
#include "forms/sheetpages/kit/widgets.h"
#include "forms/sheetpages/paramguis/nodetext.h"
#include "forms/sheetpages/props/pagetexts.h"
#include "platform/win/trace.h"

namespace {

constexpr unsigned long kNameLabel = 10372, kOutsideLabel = 10373, kInsideLabel = 10374, kHelp = 28043;

// The record an item names: the first word of its text.
ND_Record* recordOf(const IString& itemText) {
  // For "CUST  (Customers)" the name is CUST; without a blank, find() gives npos and substr()
  // takes the whole text. Text that is empty or starts with a blank gives no name, and so null.
  std::string name(itemText.c_str());
  name = name.substr(0, name.find(' '));
  if (name.empty()) return nullptr;
  FileNode file(AnyNode::currentFile());
  return file.record(name.data());
}

int recordKind(ND_Record* r) { return r ? r->recType : -1; }

void addOnce(IListBox& list, const IString& text) {
  if (list.locateText(text) == IBaseListControl::notFound) list.addAsLast(text);
}

// The name has to come first with a blank after it, because recordOf() cuts the text there to find
// the record.
IString itemText(GroupNode::recordsCursor& cursor) {
  IString text = cursor.recordName();
  const IString description = cursor.recordDescription();
  if (description.length()) text = text + "  (" + description + ")";
  return text;
}

}  // namespace

BasicsGroupPage::BasicsGroupPage(IWindow* parent, GroupNode* group)
    : PropertyPage(pageId, parent),
      name(new pngNameComponent(group)),
      outLabel(outLabelId, this, this),
      outList(outListId, this, this),
      setCanvas(setCanvasId, this, this),
      into(intoButtonId, &setCanvas, this),
      outOf(outOfButtonId, &setCanvas, this),
      inLabel(inLabelId, this, this),
      inList(inListId, this, this),
      group(group) {
  plat::traceFlow("BasicsGroupPage::BasicsGroupPage(IWindow*,GroupNode*)");
  auto* label = new kwStaticText(pageText(kNameLabel), this, 2, 2);
  auto* text = new kwTextControl(this, 4, 2, 3);
  name->setGui(new pngTextGui(name, label, text, 10, new kwWidgetEventHandler(nullptr),
                              new kwGroupNameValidation(group), new kwUpperCaseConverter));
  addToCell(&outLabel, 2, 4, 3);
  addToCell(&inLabel, 8, 4);
  addToCell(&setCanvas, 6, 5);
  addToCell(&outList, 2, 5, 3);
  addToCell(&inList, 8, 5);
  setColumnWidth(1, 7);
  setColumnWidth(4, 21);
  setColumnWidth(9, 7);
  setRowHeight(1, 7);
  setRowHeight(5, defaultCellHeight, true);
  setRowHeight(6, 7);
  outLabel.setText(pageText(kOutsideLabel));
  inLabel.setText(pageText(kInsideLabel));
  into.setText(">>");
  outOf.setText("<<");
  // The buttons stand one above the other in the set canvas.
  const long buttonWidth = std::max(40L, into.minimumSize().width());
  // The buttons cover 30 to 58 and 64 to 92, a gap of 6, so the canvas has to be 92 high.
  into.moveSizeTo(IRectangle(IPoint(0, 30), ISize(buttonWidth, 28)));
  outOf.moveSizeTo(IRectangle(IPoint(0, 64), ISize(buttonWidth, 28)));
  setCanvas.setMinimumSize(ISize(buttonWidth, 92));
  outList.setMinimumSize(ISize(150, 110));
  inList.setMinimumSize(ISize(150, 110));
  firstFocus_ = &outList;
  helpId_ = kHelp;
  handleEventsFor(this);
}

BasicsGroupPage::~BasicsGroupPage() {
  plat::traceFlow("BasicsGroupPage::~BasicsGroupPage()");
  stopHandlingEventsFor(this);
  delete name;
}

void BasicsGroupPage::placeGuis() { name->place(); }

int BasicsGroupPage::refreshPage(MNotifier::ChangeId, MNotifier::MNotificationData*) {
  Guard guard(refreshing);
  name->load(nullptr);
  outList.removeAll();
  inList.removeAll();
  GroupNode::recordsCursor cursor(group, GroupNode::otherRecords);
  for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) outList.addAsLast(itemText(cursor));
  cursor.setType(GroupNode::groupRecords);
  for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) inList.addAsLast(itemText(cursor));
  enableButtons();
  return true;
}

// The counts decide, not the selection: a button can be pressed with nothing selected, and then
// move() changes nothing.
void BasicsGroupPage::enableButtons() {
  into.enable(outList.count() > 0);
  outOf.enable(inList.count() > 0);
}

bool BasicsGroupPage::command(ICommandEvent& event) {
  const unsigned long id = event.commandId();
  if (id != intoButtonId && id != outOfButtonId) return false;
  // A press that arrives while a move is still running counts as handled and starts no second
  // move.
  if (handling) return true;
  Guard guard(handling);
  if (id == intoButtonId)
    move(outList, inList, true);
  else
    move(inList, outList, false);
  enableButtons();
  return true;
}

void BasicsGroupPage::move(IListBox& from, IListBox& to, bool intoGroup) {
  Guard guard(updating);
  unsigned long i = 0;
  // The index advances only past items that are not selected, since removing an item brings the
  // next one to the same index.
  while (i < from.count()) {
    if (!from.isSelected(i)) {
      ++i;
      continue;
    }
    const IString text = from.itemText(i);
    ND_Record* r = recordOf(text);
    if (r) {
      std::string recordName(r->recName);
      // This lookup keeps a record from being added twice, and it gives removeRecord() the group's
      // own entry rather than the file's.
      ND_Record* held = group->record(recordName.data());
      if (intoGroup && !held) group->addRecord(r, 0);
      if (!intoGroup && held) group->removeRecord(held, 0);
    }
    // A subfile record and its control record move together unless the
    // partner is chosen too (then it moves by itself).
    const bool hasNext = i + 1 < from.count();
    // The pair is recognised only when the subfile stands directly before its control record in
    // the list. The higher index is removed first, so that i still names the other item.
    if (recordKind(r) == REC_SFL && hasNext && !from.isSelected(i + 1) &&
        recordKind(recordOf(from.itemText(i + 1))) == REC_SFLCTL) {
      addOnce(to, text);
      addOnce(to, from.itemText(i + 1));
      from.remove(i + 1);
      from.remove(i);
    } else if (recordKind(r) == REC_SFLCTL && i > 0 && !from.isSelected(i - 1) &&
               recordKind(recordOf(from.itemText(i - 1))) == REC_SFL) {
      addOnce(to, from.itemText(i - 1));
      addOnce(to, text);
      from.remove(i);
      from.remove(i - 1);
      // One of the two removed items stood before i. With the pair at 2 and 3, i goes from 3 to 2,
      // where the former item 4 now stands; the test i > 0 keeps the unsigned index from wrapping.
      --i;
    } else {
      addOnce(to, text);
      from.remove(i);
    }
  }
}
