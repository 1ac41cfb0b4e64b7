/*
 * Runs the edit of a window part's child order on two levels: the list control holds the row order
 * while the dialog is open, and the entries hold the marks next to the parts they write to. fill()
 * builds one entry for each direct child; menu commands, Ctrl+arrow keys and the pop-up menu all
 * end in moveOrToggle(), which acts on the row under the cursor. OK passes through applyOrder(),
 * which numbers the parts from the list's current order. Cancel and a close from the frame pass
 * through restoreMarks(), with ended_ telling run() whether a button has already done this work.
 */
#include "gui/kapedesign/dialogs/taborder.h"

#include <algorithm>

#include "gui/kapedesign/base/iconview.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/parts/pwindow.h"

namespace {

// The order must follow TabOrderEntry::Column, because heading i belongs to column kNameColumn +
// i. The second heading therefore stands over mark B and the fourth over mark A.
constexpr unsigned long kTabOrderHeadings[] = {kapetext::kPart, kapetext::kGroup, kapetext::kType, kapetext::kTabStop,
                                               kapetext::kText};

// The text up to its first line break.
IString firstLine(const char* text) {
  // A null text counts as empty. Without a line break find_first_of gives npos, and substr then
  // keeps the whole text.
  const std::string all = text ? text : "";
  return all.substr(0, all.find_first_of("\r\n"));
}

// Climbs from parent to parent and keeps the last part reached. The climb ends at a null parent or
// at the unattached marker, so a part without a parent is its own top window.
PWindow* topWindowOf(PWindow* part, ormel::Environment* ev) {
  for (PWindow* up = part->get_pPWParentNoExceptions(ev); up && up != unattached<PWindow>();
       up = up->get_pPWParentNoExceptions(ev))
    part = up;
  return part;
}

}  // namespace

// getSetTabGroup reads when its second argument is false; its third picks the mark, true for A and
// false for B. The originals copy markA and markB, which works because those members are declared,
// and so initialized, before them.
TabOrderEntry::TabOrderEntry(PWindow* p, ormel::Environment* ev, const IString& type)
    : IContainerObject(p->_get_s_Name(ev) ? p->_get_s_Name(ev) : ""),
      part(p),
      markA(p->getSetTabGroup(ev, false, true, false)),
      markB(p->getSetTabGroup(ev, false, false, false)),
      originalA(markA),
      originalB(markB),
      name(p->_get_s_Name(ev) ? p->_get_s_Name(ev) : ""),
      typeName(type),
      text(firstLine(p->queryWindowText(ev))) {}

// The data index is the one given to the column at its creation, except for the first column,
// which shows icon and text through iconTextData and takes its text from the container object's
// own name.
IString TabOrderEntry::columnText(unsigned long dataIndex) const {
  switch (dataIndex) {
    case kNameColumn: return name;
    case kMarkBColumn: return markB ? "X" : "";
    case kTypeColumn: return typeName;
    case kMarkAColumn: return markA ? "X" : "";
    case kTextColumn: return text;
    default: return IContainerObject::columnText(dataIndex);
  }
}

// The list must have its columns before fill() adds rows, and its rows before the columns are
// fitted to their texts. The handlers attached here are detached again in the destructor.
TabOrderDialog::TabOrderDialog(IWindow* owner, PWindow* windowPart, ODFManager& manager)
    : IFrameWindow(IResourceId(kDialogId, kapedesign::resourceModule()), owner),
      windowPart_(windowPart),
      manager_(manager),
      ev_(manager.environment()),
      list_(dynamic_cast<IContainerControl*>(windowWithId(kListId))) {
  setObjectName("taborder");
  list_->setObjectName("taborderlist");
  list_->showDetailsView();
  for (unsigned long i = 0; i < std::size(kTabOrderHeadings); ++i) {
    // The part's column shows its name beside the small icon of its class.
    columns_.push_back(
        std::make_unique<IContainerColumn>(i == 0 ? IContainerColumn::iconTextData : TabOrderEntry::kNameColumn + i));
    columns_.back()->setHeadingText(NylMessageBox::messageText(kTabOrderHeadings[i]));
    list_->addColumn(columns_.back().get());
  }
  ICommandHandler::handleEventsFor(this);
  IKeyboardHandler::handleEventsFor(list_);
  IContainerHandler::handleEventsFor(list_);
  long x = rect().minX(), y = rect().minY(), width = rect().width(), height = rect().height();
  // The four values start as the dialog's present place, and the window moves only when a stored
  // rectangle was found under the key.
  if (getVProfileObject()->getWindowRectangle(kRectangleKey, x, y, width, height))
    moveSizeTo(IRectangle(IPoint(x, y), ISize(width, height)));
  fill();
  // The designer's dialog font, before the columns fit their texts.
  NylGlobal::setNiceFont(impl().widget);
  list_->fitAllColumns();
  if (empty_)
    windowWithId(kCancelId)->setFocus();
  else
    list_->setFocus();
}

// The rows and columns belong to this object, the list just refers to them. They are taken out of
// the list here, before the member vectors destroy them.
TabOrderDialog::~TabOrderDialog() {
  IContainerHandler::stopHandlingEventsFor(list_);
  IKeyboardHandler::stopHandlingEventsFor(list_);
  ICommandHandler::stopHandlingEventsFor(this);
  list_->removeAllObjects();
  for (auto& column : columns_) list_->removeColumn(column.get());
}

unsigned long TabOrderDialog::run() {
  if (showModally() == kOkId) return kOkId;
  // Closed from its frame: as Cancel.
  if (!ended_) {
    restoreMarks();
    saveRectangle();
  }
  return kCancelId;
}

// getNextShallowPWindow starts a walk with false and continues it with true, so no other walk over
// the same part should come between. Without children the list and OK are disabled, Cancel becomes
// the default button, and empty_ keeps later commands from touching marks or rows.
void TabOrderDialog::fill() {
  PWindow* child = windowPart_ ? windowPart_->getNextShallowPWindow(ev_, false, 0) : nullptr;
  if (!child) {
    list_->disable();
    windowWithId(kOkId)->disable();
    setDefaultButton(windowWithId(kCancelId));
    empty_ = true;
    return;
  }
  for (; child; child = windowPart_->getNextShallowPWindow(ev_, true, 0)) {
    IString type;
    try {
      manager_.getControlNameFromClassName_E(child->get_s_ClassName(ev_), type);
    } catch (const std::exception&) {
      // A class without a known control name is shown under its class name, so the row still
      // appears.
      type = child->get_s_ClassName(ev_);
    }
    entries_.push_back(std::make_unique<TabOrderEntry>(child, ev_, type));
    entries_.back()->setIcon(partClassIcon(&manager_, child, ev_));
    list_->addObject(entries_.back().get());
  }
  list_->setCursor(entries_.front().get());
  list_->setSelected(entries_.front().get());
}

// Asks the list and not entries_, because moveObjectTo changes just the list's order while
// entries_ stays in the order of creation. The cast holds since fill() adds nothing but
// TabOrderEntry objects.
std::vector<TabOrderEntry*> TabOrderDialog::rows() const {
  std::vector<TabOrderEntry*> out;
  for (IContainerObject* object : list_->childrenOf(nullptr)) out.push_back(static_cast<TabOrderEntry*>(object));
  return out;
}

// Writes both marks of one part, B first and then A as applyOrder() does, and marks the part as
// changed. The row's own markA and markB stay as they are.
void TabOrderDialog::writeMarks(TabOrderEntry& row, bool a, bool b) {
  row.part->getSetTabGroup(ev_, true, false, b);
  row.part->getSetTabGroup(ev_, true, true, a);
  row.part->makeObjectDirty(ev_);
}

void TabOrderDialog::moveOrToggle(Action action) {
  auto* row = static_cast<TabOrderEntry*>(list_->cursoredObject());
  if (!row || empty_) return;
  const std::vector<TabOrderEntry*> order = rows();
  // The row's index in the list as shown now. With rows A B C D and the cursor on D it is 3, and
  // up places D after order[1], giving A B D C.
  const auto at = std::find(order.begin(), order.end(), row) - order.begin();
  switch (action) {
    case Action::up:
    case Action::down: {
      if (action == Action::up && at == 0) return;
      if (action == Action::down && at + 1 >= static_cast<long>(order.size())) return;
      // Up: after the row two places before (first for none); down: after its successor.
      TabOrderEntry* after = action == Action::up ? (at >= 2 ? order[at - 2] : nullptr) : order[at + 1];
      list_->moveObjectTo(row, after);
      list_->setCursor(row);
      list_->setSelected(row);
      return;
    }
    case Action::toggleA:
    case Action::toggleB:
      // A part whose type takes no tab stop has no marks to switch, so the user hears a beep and
      // nothing changes.
      if (!row->part->isTabStopType(ev_)) {
        playWarningBeep();
        return;
      }
      if (action == Action::toggleA)
        row->markA = !row->markA;
      else
        row->markB = !row->markB;
      // The third argument picks the mark again, and the fourth is the row's value after the
      // switch. The part is written at once, so restoreMarks() has to undo it on Cancel.
      row->part->getSetTabGroup(ev_, true, action == Action::toggleA,
                                action == Action::toggleA ? row->markA : row->markB);
      row->part->makeObjectDirty(ev_);
      list_->refresh(row);
      return;
  }
}

// Writes the marks and the position of each row, then has the window sort its children by those
// positions. The sort must come last, when all children carry their new index; the first row gets
// 0.
void TabOrderDialog::applyOrder() {
  long position = 0;
  for (TabOrderEntry* row : rows()) {
    if (row->part->isTabStopType(ev_)) {
      row->part->getSetTabGroup(ev_, true, false, row->markB);
      row->part->getSetTabGroup(ev_, true, true, row->markA);
    }
    row->part->set_l_TabOrderIndex(ev_, position++);
    row->part->makeObjectDirty(ev_);
  }
  windowPart_->sortWithTabOrderIndex(ev_);
  // The parts list shows the new order of the window's children.
  HierarchyChangeMessage notice;
  // The message names the outermost window as well as the part whose children were sorted, since
  // the two differ when the part is nested in another window.
  notice.windowId = topWindowOf(windowPart_, ev_)->_get_ul_ID(ev_);
  notice.partId = windowPart_->_get_ul_ID(ev_);
  notice.kind = 2;
  HierarchyChangeMessage::sendHCMessage(NylGlobal::p_MainWin, kHierarchyMessage, notice);
}

// Puts back the marks read at opening for the parts that can have them. The row order needs no
// undoing, because it stays in the list until applyOrder().
void TabOrderDialog::restoreMarks() {
  if (empty_) return;
  for (TabOrderEntry* row : rows())
    if (row->part->isTabStopType(ev_)) writeMarks(*row, row->originalA, row->originalB);
}

void TabOrderDialog::saveRectangle() { kapedesign::keepDialogPlace(*this, kRectangleKey); }

bool TabOrderDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kUp: moveOrToggle(Action::up); return true;
    case kDown: moveOrToggle(Action::down); return true;
    case kToggleA: moveOrToggle(Action::toggleA); return true;
    case kToggleB: moveOrToggle(Action::toggleB); return true;
    case kOkId:
      applyOrder();
      saveRectangle();
      // Set before dismiss() so that run() does not restore marks and save the rectangle a second
      // time.
      ended_ = true;
      dismiss(kOkId);
      return true;
    case kCancelId:
    case 2:
      restoreMarks();
      saveRectangle();
      ended_ = true;
      dismiss(kCancelId);
      return true;
    case kHelpId:
      NylGlobal::showHelpPanel(kHelpPanel);
      return true;
    default:
      return false;
  }
}

// Only Ctrl with the up or down key is taken; for other keys false is returned, so the list keeps
// its usual cursor movement.
bool TabOrderDialog::virtualKeyPress(IKeyboardEvent& event) {
  if (!event.isCtrlDown() || (event.virtualKey() != IKeyboardEvent::up && event.virtualKey() != IKeyboardEvent::down))
    return false;
  moveOrToggle(event.virtualKey() == IKeyboardEvent::up ? Action::up : Action::down);
  return true;
}

bool TabOrderDialog::popUpMenuRequest(IContainerEvent& event) {
  if (empty_ || !event.object()) return false;
  // moveOrToggle() works on the cursor's row, so the cursor must move to the clicked row before a
  // menu choice arrives. The menu itself is held in popup_ and outlives this call.
  list_->setCursor(event.object());
  popup_ = std::make_unique<IPopUpMenu>(this);
  popup_->addText(kToggleB, NylMessageBox::messageText(kToggleB));
  popup_->addText(kToggleA, NylMessageBox::messageText(kToggleA));
  popup_->show(list_->popUpPosition(), list_);
  return true;
}
