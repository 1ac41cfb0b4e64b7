/*
 * Lets the user edit a copy of the speed bar's button list by buttons or by dragging, and hands it
 * to the bar only on OK. SpeedBarRows holds the copy and decides which changes are allowed; the
 * dialog turns selections and drop points into its rows and calls fill after a change to show the
 * result. A drag carries its row as text, which takes checks both while the drag hovers and again
 * when it is dropped. List controls count from 0 and SpeedBarRows from 1, so most index arithmetic
 * here converts between the two.
 */
#include "gui/kapedesign/dialogs/speedbardialog.h"

#include <QListWidget>

#include <algorithm>
#include <sstream>

#include "base/toolbase.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/dialogs/speedbar.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/itextdrag.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/iexception.h"

namespace {

// Matched against the submenu's own id; a match leaves out everything beneath it, nested submenus
// included.
constexpr unsigned long kSkippedSubmenus[] = {kapetext::kOrderPartsTakeFocus, kapetext::kWindowsProject};
// Close, the host import, the resolution frames, another of this class and
// the product version never go on the bar.
constexpr unsigned long kSkippedCommands[] = {15500,
                                              kapetext::kPlugInsCommandsPart,
                                              61536,
                                              kapeid::mainMenu::kResolutionFrameMenu,
                                              kapetext::kAddPartDefaultKind,
                                              kapeid::mainMenu::kProjectAndProductVersion};

// Appends to the caller's vector in menu order. A submenu contributes its contents but never its
// own id, and a command found at two places in the menu is added twice.
void collectCommands(const std::vector<plat::MenuItemTemplate>& items, std::vector<unsigned long>& commands) {
  for (const plat::MenuItemTemplate& item : items) {
    if (item.flags & plat::MenuItemTemplate::separator) continue;
    if (item.flags & plat::MenuItemTemplate::submenu) {
      if (std::find(std::begin(kSkippedSubmenus), std::end(kSkippedSubmenus), item.id) == std::end(kSkippedSubmenus))
        collectCommands(item.items, commands);
      continue;
    }
    if (std::find(std::begin(kSkippedCommands), std::end(kSkippedCommands), item.id) == std::end(kSkippedCommands))
      commands.push_back(item.id);
  }
}

}  // namespace

// The used list is expected in tidy form, without doubled separators or any at the ends.
// SpeedBar::buttonList delivers it that way, and the changes below keep it so.
SpeedBarRows::SpeedBarRows(std::vector<unsigned long> commands, std::vector<unsigned long> used)
    : commands_(std::move(commands)), used_(std::move(used)) {}

std::vector<unsigned long> SpeedBarRows::commandsOfMenu(const plat::MenuTemplate& menu) {
  std::vector<unsigned long> commands;
  collectCommands(menu.items, commands);
  return commands;
}

// The order is that of the menu, so a command taken off the bar returns to its old place. An id on
// the bar that the menu does not contain is not offered again after its removal.
std::vector<unsigned long> SpeedBarRows::available() const {
  std::vector<unsigned long> ids{SpeedBar::kSeparator};
  for (const unsigned long id : commands_)
    if (std::find(used_.begin(), used_.end(), id) == used_.end()) ids.push_back(id);
  return ids;
}

bool SpeedBarRows::isSeparatorRow(unsigned long row) const {
  return row >= 1 && row <= used_.size() && used_[row - 1] == SpeedBar::kSeparator;
}

// Row size + 1 means the end, which is open to commands but not to separators. With {11, 12} a
// separator fits only at row 2, between the two; with {11, separator, 12} it fits nowhere.
bool SpeedBarRows::canInsert(unsigned long id, unsigned long row) const {
  if (used_.empty()) return id != SpeedBar::kSeparator && row == 1;
  if (row < 1 || row > used_.size() + 1) return false;
  if (id != SpeedBar::kSeparator) return true;
  return row >= 2 && row <= used_.size() && !isSeparatorRow(row - 1) && !isSeparatorRow(row);
}

bool SpeedBarRows::canMove(unsigned long from, unsigned long to) const {
  // A row is put before the row at `to`, so both `to == from` and `to == from + 1` would leave it
  // where it is. Moving row 2 to 3, for example, puts it before its present successor.
  if (from < 1 || from > used_.size() || from == to || from + 1 == to) return false;
  return canInsert(used_[from - 1], to);
}

bool SpeedBarRows::insert(unsigned long id, unsigned long row) {
  if (!canInsert(id, row)) return false;
  used_.insert(used_.begin() + static_cast<long>(row - 1), id);
  return true;
}

bool SpeedBarRows::move(unsigned long from, unsigned long to) {
  if (!canMove(from, to)) return false;
  const unsigned long id = used_[from - 1];
  used_.insert(used_.begin() + static_cast<long>(to - 1), id);
  // The row is copied first, so for a while it is there twice. A copy put above the old row pushes
  // that one down by one, hence from + 1. With {11, 12, 13}, moving 3 to 1 gives {13, 11, 12, 13},
  // and row 4 is removed. The removal also tidies separators that the move has left side by side
  // or at an end.
  remove(to < from ? from + 1 : from);
  return true;
}

void SpeedBarRows::remove(unsigned long row) {
  if (row < 1 || row > used_.size()) return;
  used_.erase(used_.begin() + static_cast<long>(row - 1));
  normalise();
}

void SpeedBarRows::normalise() {
  for (unsigned long row = 2; row <= used_.size();) {
    // The later of two neighbouring separators goes and `row` stays, so a longer run shrinks to
    // one. After that each end holds at most one: {separator, 11, separator, separator, 12,
    // separator} becomes {11, separator, 12}.
    if (isSeparatorRow(row) && isSeparatorRow(row - 1))
      used_.erase(used_.begin() + static_cast<long>(row - 1));
    else
      ++row;
  }
  if (!used_.empty() && used_.back() == SpeedBar::kSeparator) used_.pop_back();
  if (!used_.empty() && used_.front() == SpeedBar::kSeparator) used_.erase(used_.begin());
}

// An empty list gives an empty text, which SpeedBar::setButtons replaces by its marker for no
// buttons.
std::string SpeedBarRows::text() const {
  std::string list;
  for (const unsigned long id : used_) list += std::to_string(id) + " ";
  return list;
}

// The drops on the two lists.
class SpeedBarDialog::Drops : public IHandler {
public:
  explicit Drops(SpeedBarDialog& dialog) : dialog_(dialog) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // The parameters hold a point and a text pointer only for this event, so the id is checked
    // before they are read. Other events are passed on with false.
    if (event.eventId() != ITextDragDrop::textDropped || !event.window()) return false;
    const auto* text = static_cast<const IString*>(event.parameter2().asPointer());
    const QPoint at(event.parameter1().number1(), event.parameter1().number2());
    return text && dialog_.dropped(event.window()->id(), text->str(), at);
  }

private:
  SpeedBarDialog& dialog_;
};

SpeedBarDialog::SpeedBarDialog(IWindow* owner, SpeedBar& speedBar)
    : IFrameWindow(IResourceId(kDialogId, kapedesign::resourceModule()), owner),
      speedBar_(speedBar),
      rows_(SpeedBarRows::commandsOfMenu(kapedesign::mainMenuTemplate()), speedBar.buttonList()) {
  setObjectName("speedbardialog");
  ITitle(this, SpeedBar::commandText(15000), SpeedBar::commandText(kDialogId));
  fill();
  ICommandHandler::handleEventsFor(this);
  // A row dragged from either list onto the other.
  drops_ = std::make_unique<Drops>(*this);
  IBaseListControl& available = list(kAvailableId);
  IBaseListControl& used = list(kUsedId);
  available.setObjectName("available");
  used.setObjectName("used");
  // The text is made from the rows and the selection at the time of the call, not from those at
  // construction. An available row travels as its command id, a used row as its row number,
  // because separators share one id and could not be told apart by it. Without a chosen row the
  // text is empty.
  ITextDragDrop::enableDrag(available, [this] {
    const std::vector<unsigned long> ids = rows_.available();
    const unsigned long chosen = list(kAvailableId).selection();
    return chosen < ids.size() ? IString("AvailableButton " + std::to_string(ids[chosen])) : IString();
  });
  ITextDragDrop::enableDrag(used, [this] {
    const unsigned long row = list(kUsedId).selection();
    return row < rows_.used().size() ? IString("UsedButton " + std::to_string(row + 1)) : IString();
  });
  for (IBaseListControl* l : {&available, &used}) {
    ITextDragDrop::enableDrop(*l, ITextDragDrop::Takes::textOnly);
    // The drag shows, while it is over a list, whether a drop there does anything.
    ITextDragDrop::setDropTest(*l, [this, listId = l->id()](const IString& text, const QPoint& at) {
      return takes(listId, text.str(), at).has_value();
    });
    drops_->handleEventsFor(l);
  }
  NylGlobal::setNiceFont(impl().widget);
  const IRectangle desktop = IWindow::desktopRect();
  const IRectangle r = rect();
  moveTo(IPoint((desktop.width() - r.width()) / 2, (desktop.height() - r.height()) / 2));
  // The dialog runs inside the constructor, so the lists, the handlers and the position must be
  // complete before this call.
  showModally();
}

SpeedBarDialog::~SpeedBarDialog() {
  // The lists must let go of the handler before drops_ is destroyed with the other members, after
  // this body.
  for (const unsigned long id : {kAvailableId, kUsedId}) drops_->stopHandlingEventsFor(&list(id));
  ICommandHandler::stopHandlingEventsFor(this);
}

std::optional<SpeedBarDialog::Drop> SpeedBarDialog::takes(unsigned long listId, const std::string& text,
                                                          QPoint at) const {
  std::istringstream words(text);
  std::string kind;
  unsigned long number = 0;
  // Text from elsewhere can be dropped here too, so anything but a known word followed by a number
  // is refused.
  if (!(words >> kind >> number)) return std::nullopt;
  const bool available = kind == "AvailableButton", used = kind == "UsedButton";
  if (listId == kUsedId && (available || used)) {
    // The first button goes anywhere on an empty list; on a list with rows
    // only onto a row.
    const unsigned long to = rows_.used().empty() ? 1 : dropRow(at);
    if (to == 0) return std::nullopt;
    if (used) {
      if (!rows_.canMove(number, to)) return std::nullopt;
    } else {
      const std::vector<unsigned long> ids = rows_.available();
      // The id must be one offered now: a command already on the bar is refused, while the
      // separator is always offered.
      if (std::find(ids.begin(), ids.end(), number) == ids.end() || !rows_.canInsert(number, to)) return std::nullopt;
    }
    return Drop{used, number, to};
  }
  if (listId == kAvailableId && used && number >= 1 && number <= rows_.used().size()) return Drop{true, number, 0};
  return std::nullopt;
}

bool SpeedBarDialog::dropped(unsigned long listId, const std::string& text, QPoint at) {
  const std::optional<Drop> drop = takes(listId, text, at);
  if (!drop) return false;
  // Row 0 does not exist in the used list, so it marks the drop on the available list, which takes
  // the button off the bar.
  if (drop->to == 0) {
    rows_.remove(drop->number);
    fill();
    return true;
  }
  if (!drop->fromUsed) return addCommand(drop->number, drop->to);
  rows_.move(drop->number, drop->to);
  fill();
  list(kUsedId).select(drop->to > drop->number ? drop->to - 2 : drop->to - 1);
  return true;
}

unsigned long SpeedBarDialog::dropRow(QPoint at) const {
  auto* view = qobject_cast<QListWidget*>(list(kUsedId).impl().widget.data());
  if (!view) return 0;
  // The rows are laid out in the viewport's coordinates, while the point is relative to the whole
  // list widget.
  const QPoint inView = view->viewport()->mapFrom(view, at);
  const QModelIndex index = view->indexAt(inView);
  if (!index.isValid()) return 0;
  const QRect cell = view->visualRect(index);
  // Counted up from the row's lower edge: above half its height, the new
  // row goes before it.
  const bool upper = cell.bottom() - inView.y() > cell.height() / 2;
  // The model's row counts from 0: for index 2, the third row, the upper half gives 3, before that
  // row, and the lower half gives 4, after it. In a cell 20 high starting at 0, y = 5 leaves 14
  // below it, more than 10, and so lies in the upper half.
  return static_cast<unsigned long>(index.row()) + (upper ? 1 : 2);
}

bool SpeedBarDialog::addCommand(unsigned long id, unsigned long to) {
  const unsigned long row = list(kUsedId).selection();
  // With index 1 selected, which is row 2, the command goes to row 3, right behind it. With no
  // selection it goes to the end, where a separator is refused with a beep.
  const unsigned long at = to                                 ? to
                           : row == IBaseListControl::notFound ? rows_.used().size() + 1
                                                              : row + 2;
  if (!rows_.insert(id, at)) {
    playWarningBeep();
    return false;
  }
  fill();
  list(kUsedId).select(at - 1);
  return true;
}

// Throws when the dialog has no list control with this id, so callers can use the reference
// without a test.
IBaseListControl& SpeedBarDialog::list(unsigned long id) const {
  auto* control = dynamic_cast<IBaseListControl*>(windowWithId(id));
  if (!control) ITHROW(IAccessError("the speed-bar dialog has no list"));
  return *control;
}

void SpeedBarDialog::fill() {
  for (const unsigned long id : {kAvailableId, kUsedId}) {
    IBaseListControl& l = list(id);
    // The selection is kept by position, not by command. After an available command is added to
    // the bar, the same index shows the one that followed it, or the last row if it was at the
    // end.
    const unsigned long selected = l.selection();
    l.removeAll();
    const std::vector<unsigned long> ids = id == kAvailableId ? rows_.available() : rows_.used();
    // Each command with its speed-bar picture beside its label; a
    // separator has none.
    for (const unsigned long command : ids) {
      const std::string label = SpeedBar::commandText(command);
      l.addAsLast(command == SpeedBar::kSeparator ? "--- " + label + " ---" : label);
      if (command != SpeedBar::kSeparator) l.setItemBitmap(l.count() - 1, command);
    }
    if (selected != IBaseListControl::notFound && l.count() > 0) l.select(std::min(selected, l.count() - 1));
  }
}

bool SpeedBarDialog::command(ICommandEvent& event) {
  const unsigned long chosen = list(kAvailableId).selection();
  const unsigned long row = list(kUsedId).selection();
  const unsigned long usedRow = row == IBaseListControl::notFound ? 0 : row + 1;
  switch (event.commandId()) {
    case kAddId: {
      const std::vector<unsigned long> available = rows_.available();
      // fill shows available() in this same order, so the list's index can be used directly on a
      // fresh copy.
      if (chosen < available.size()) addCommand(available[chosen]);
      return true;
    }
    case kRemoveId:
      if (usedRow) rows_.remove(usedRow);
      fill();
      return true;
    case kUpId:
    case kDownId: {
      // Positions mean "before this row", so one step down is usedRow + 2: row 2 moves to 4, past
      // row 3. The first row going up gives 0 and the last going down gives size + 2; both are
      // refused with a beep. Without a selection `to` has no meaning, and usedRow is tested before
      // it is used.
      const unsigned long to = event.commandId() == kUpId ? usedRow - 1 : usedRow + 2;
      if (usedRow && rows_.move(usedRow, to)) {
        fill();
        list(kUsedId).select(event.commandId() == kUpId ? usedRow - 2 : usedRow);
      } else {
        playWarningBeep();
      }
      return true;
    }
    case kOkId: {
      // setButtons takes a reference it may write to, so the text needs a variable of its own.
      std::string text = rows_.text();
      speedBar_.setButtons(text);
      dismiss(kOkId);
      return true;
    }
    case kCancelId:
    case 2:
      dismiss(2);
      return true;
    case kHelpId:
      // The event counts as handled even when there is no help window or it has no panel for this
      // dialog.
      if (IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(this); help && help->hasPanel(kDialogId))
        help->show(kDialogId);
      return true;
    default:
      return false;
  }
}
