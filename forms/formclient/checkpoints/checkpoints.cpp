// Checkpoint texts, the checkpoint list and the checkpoint dialogs.
#include "forms/formclient/checkpoints/checkpoints.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "forms/formmodel/designermessages.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/iexception.h"

namespace {

constexpr unsigned kNoCheckpoints = 24937;
constexpr unsigned kCheckpointUnreadable = 24539;
constexpr unsigned kUserKindText = 11337, kStandardKindText = 11338;
constexpr unsigned kHeadingName = 10237, kHeadingDate = 10080, kHeadingTime = 11332, kHeadingKind = 11339;
// The order matches the create, cancel and help ids that CheckpointNameDialog walks with the same
// index.
constexpr unsigned kButtonTexts[] = {28052, 28240, 28249};

// A text that cannot be loaded comes back empty instead of throwing, so a missing text costs a
// blank label or column entry and not the whole dialog.
IString checkpointText(unsigned id) {
  try {
    return RString(id);
  } catch (const IException&) {
    return IString();
  }
}

// A label as a column heading: without its closing colon.
IString heading(const IString& label) {
  // Colons and blanks are stripped from the end in any mix, so "Name : " becomes "Name"; a colon
  // inside the text stays.
  std::string t = label.str();
  while (!t.empty() && (t.back() == ':' || t.back() == ' ')) t.pop_back();
  return IString(t);
}

}  // namespace

// An empty result is the only sign of failure. The result is cleared before the name is read, so
// the two arguments must be different strings. When stat fails, the errno it leaves is read by
// checkpointItems to learn why.
void fileTimeText(const IString& fileName, IString& result) {
  result = IString();
  struct stat info {};
  if (fileName.length() == 0 || ::stat(fileName.c_str(), &info) != 0) return;
  std::tm local{};
  if (!::localtime_r(&info.st_mtime, &local)) return;
  char buffer[80];
  // tm_year counts from 1900 and tm_mon from 0, so 124, 2, 5, 9 and 7 give "2024/03/05 09:07".
  // checkpointItems splits the text at its single blank, so the format must keep exactly one.
  std::snprintf(buffer, sizeof buffer, "%d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  result = IString(buffer);
}

// Standard checkpoints come first, then the user's. Listing also has a side effect: user
// checkpoints whose files are gone are removed from the source. A null unreadable is allowed;
// checkpoints that cannot be examined are then left out without a report.
std::vector<CheckpointItem> checkpointItems(SourceFilex& source, std::vector<UnreadableCheckpoint>* unreadable) {
  std::vector<CheckpointItem> items;
  std::vector<IString> gone;
  const auto add = [&](const IString& shown, const IString& loadName, const IString& file, int kind, unsigned kindText) {
    IString when;
    // Cleared so that an error left by an earlier call is not taken for the reason this file has
    // no time.
    errno = 0;
    fileTimeText(file, when);
    if (when.length() == 0) {
      // A standard checkpoint without a file time is simply left out, neither reported nor
      // removed.
      if (kind != chkPtUser) return;
      // A user checkpoint whose file is gone is forgotten; one whose file
      // is there but cannot be examined is kept and reported.
      const int why = file.length() ? errno : ENOENT;
      // ENOTDIR means that a part of the path is not a directory, so the file cannot exist there.
      // Other errors, such as EACCES for a directory that may not be searched, do not prove the
      // file gone.
      if (why == 0 || why == ENOENT || why == ENOTDIR) gone.push_back(loadName);
      else if (unreadable) unreadable->push_back({shown, IString(std::strerror(why))});
      return;
    }
    const std::string w = when.str();
    // For "2024/03/05 09:07" the blank is at 10: the first ten characters become the date, those
    // from 11 on the time.
    const size_t blank = w.find(' ');
    CheckpointItem item;
    item.name = shown;
    item.loadName = loadName;
    item.dateText = IString(w.substr(0, blank));
    item.timeText = IString(w.substr(blank + 1));
    item.kindText = checkpointText(kindText);
    item.kindCode = kind;
    items.push_back(item);
  };
  struct Standard {
    IString file;
    unsigned shown;
    int kind;
  };
  // For these the file name also serves as the load name, while a user checkpoint is loaded by its
  // own name and its file is looked up separately.
  const Standard standards[] = {{source.qryInitialLoadChkPtName(), 11331, chkPtFile},
                                {source.qryDesignEditChkPtName(), 11333, chkPtFile},
                                {source.qryEditDesignChkPtName(), 11335, chkPtFile},
                                {source.qryRemoveDSZChkPtName(), 11336, chkPtFile},
                                {source.qryAutomaticChkPtName(), 11341, chkPtAutomatic}};
  for (const Standard& s : standards)
    if (s.file.length()) add(checkpointText(s.shown), s.file, s.file, s.kind, kStandardKindText);
  for (const IString& name : source.qryUserChkPtNames())
    add(name, name, source.qryUserChkPtFile(name), chkPtUser, kUserKindText);
  // Removal waits until the loop over the user's names has ended, so that the names are not
  // changed while they are being walked.
  for (const IString& name : gone) source.removeUserChkPt(name);
  return items;
}

// ---- The name dialog ---------------------------------------------------------

CheckpointNameDialog::CheckpointNameDialog(IWindow* owner, SourceFilex& source)
    : BasicDialog(kDialogId, owner, 11325, 28081), source_(source) {
  setFont(CommonView::defaultFont());
  if (auto* label = control<IStaticText>(1280)) label->setText(checkpointText(kHeadingName));
  if (auto* name = control<IEntryField>(kNameField)) name->setLimit(kNameLimit);
  const unsigned long buttons[] = {kCreate, kCancel, kHelp};
  for (int i = 0; i < 3; ++i)
    if (auto* b = control<IPushButton>(buttons[i])) b->setText(checkpointText(kButtonTexts[i]));
  if (auto* help = control<IPushButton>(kHelp)) help->setHelpButton();
}

CheckpointNameDialog::~CheckpointNameDialog() = default;

bool CheckpointNameDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kCreate: {
      auto* name = control<IEntryField>(kNameField);
      // Without an entry field an empty name is passed on. Create and cancel both dismiss with 0,
      // so the dialog's result does not tell them apart.
      source_.makeUserChkPt(name ? name->text() : IString());
      dismiss(0);
      return true;
    }
    case kCancel: dismiss(0); return true;
    default: return false;
  }
}

// ---- The checkpoint list -----------------------------------------------------

// One checkpoint in the list: its name, date, time and kind.
class CheckpointContainer::Row : public IContainerObject {
 public:
  explicit Row(const CheckpointItem& item)
      : IContainerObject(item.name, item.kindCode == chkPtUser ? kUserIcon : kDesignIcon), item_(item) {}
  // The index is the data number the container's constructor gives each column; the name column
  // falls to the default.
  IString columnText(unsigned long index) const override {
    switch (index) {
      case 1: return item_.dateText;
      case 2: return item_.timeText;
      case 3: return item_.kindText;
      default: return iconText();
    }
  }
  const CheckpointItem& item() const { return item_; }

 private:
  // Refers into the container's items_, so the rows must be gone before that vector is changed.
  const CheckpointItem& item_;
};

CheckpointContainer::CheckpointContainer(unsigned long id, IWindow* parent, const IRectangle& rect, SourceFilex& source)
    : IContainerControl(id, parent, parent, rect), source_(source) {
  const unsigned headings[] = {kHeadingName, kHeadingDate, kHeadingTime, kHeadingKind};
  // The widths of a date, a time and a kind; the name column starts at its
  // heading's width and grows with the names.
  const char* const samples[] = {nullptr, "WW/WW/WW", "WW:WW", "MMMMMMM"};
  const IFont shown = font();
  for (unsigned long i = 0; i < 4; ++i) {
    // Columns 1 to 3 carry their own position as data number, which Row::columnText gets back as
    // its index.
    auto column = std::make_unique<IContainerColumn>(i == 0 ? IContainerColumn::iconTextData : i);
    const IString text = heading(checkpointText(headings[i]));
    column->setHeadingText(text);
    addColumn(column.get());
    // The control is given a plain pointer while columns_ keeps ownership, so a column must stay
    // here for as long as it is attached.
    columns_.push_back(std::move(column));
    setColumnWidth(i, i == 0 ? shown.textWidth(text) + kIconRoom : shown.textWidth(IString(samples[i])));
  }
  showDetailsView();
  resetMinimumSize();
  handleEventsFor(this);
}

// Rows and columns are detached in the body, while the objects are still alive; rows_ and columns_
// free them only afterwards.
CheckpointContainer::~CheckpointContainer() {
  stopHandlingEventsFor(this);
  removeAllObjects();
  for (const auto& column : columns_) removeColumn(column.get());
}

// The name column grows to at most the width of 38 capital Ms, the icon's room included.
unsigned long CheckpointContainer::nameColumnLimit() const { return font().textWidth(IString(std::string(38, 'M'))); }

// Columns only ever grow. With a column 60 wide, a text of 75 widens it to 75 and one of 50
// changes nothing; with a limit of 300, a text of 400 gives 300.
void CheckpointContainer::widen(unsigned long column, const IString& text, unsigned long limit) {
  // The name column also holds the kind's icon: it keeps the heading's room for it.
  const unsigned long room = column == 0 ? kIconRoom : 0;
  const unsigned long wanted = std::min(font().textWidth(text) + room, limit);
  if (wanted <= columnWidth(column)) return;
  setColumnWidth(column, wanted);
  resetMinimumSize();
}

void CheckpointContainer::resetMinimumSize() {
  unsigned long across = 0;
  for (unsigned long i = 0; i < 4; ++i) across += columnWidth(i);
  // Height for six lines, each three units taller than the font: a character height of 13 gives 6
  // * 16 = 96.
  setMinimumSize(ISize(static_cast<long>(across), 6 * (static_cast<long>(font().maxCharHeight()) + 3)));
}

void CheckpointContainer::fill() {
  std::vector<UnreadableCheckpoint> unreadable;
  // The order matters: the control lets go of the rows, then the rows are freed, and only then is
  // items_ replaced, because each row refers to an element of it.
  removeAllObjects();
  rows_.clear();
  items_ = checkpointItems(source_, &unreadable);
  for (const UnreadableCheckpoint& u : unreadable)
    CommonView::displayFrameMessage(designerMessageText(kCheckpointUnreadable, {u.name.c_str(), u.reason.c_str()}));
  // If some checkpoints exist but could not be examined, their own messages have been shown and
  // the list is not called empty.
  if (items_.empty() && unreadable.empty()) {
    const IString none = checkpointText(kNoCheckpoints);
    // IString positions count from 1, so this drops the first three characters; a text of three or
    // fewer is shown whole.
    CommonView::displayFrameMessage(none.length() > 3 ? none.subString(4) : none);
  }
  const unsigned long noLimit = ~0UL;
  const unsigned long nameLimit = nameColumnLimit();
  for (const CheckpointItem& item : items_) {
    // The row keeps a reference to this element, so items_ must not grow or shrink from here until
    // the next fill.
    rows_.push_back(std::make_unique<Row>(item));
    addObject(rows_.back().get());
    widen(0, item.name, nameLimit);
    // The tree's dates carry four-digit years: those columns grow to them too.
    widen(1, item.dateText, noLimit);
    widen(2, item.timeText, noLimit);
    widen(3, item.kindText, noLimit);
  }
}

// The cursor can rest on a row that is not selected, so both are checked; otherwise the result is
// null. The pointer leads into items_ and holds until the next fill.
const CheckpointItem* CheckpointContainer::chosen() const {
  auto* row = dynamic_cast<Row*>(cursoredObject());
  return row && isSelected(row) ? &row->item() : nullptr;
}

// ---- The list dialog ---------------------------------------------------------

CheckpointListDialog::CheckpointListDialog(IWindow* owner, SourceFilex& source)
    : BasicDialog(kDialogId, owner, 11327, 28082), source_(source) {
  // The designer's font, set before the list measures its columns with it.
  setFont(CommonView::defaultFont());
  // The list lies below its label, as wide, down to the buttons.
  auto* label = control<IStaticText>(kLabel);
  auto* restore = control<IPushButton>(kRestore);
  IRectangle place(10, 30, 410, 208);
  if (label && restore && client()) {
    const IRectangle above = label->rect(), below = restore->rect();
    place = IRectangle(above.minX(), above.maxY() + 4, above.maxX(), below.minY() - buttonGap_);
    // The margins and button distances are taken from the dialog as first laid out, before any
    // resizing, and layOut keeps them from then on.
    rightMargin_ = client()->size().width() - above.maxX();
    bottomMargin_ = client()->size().height() - below.maxY();
    const unsigned long buttons[] = {kRestore, kCancel, kHelp};
    for (int i = 0; i < 3; ++i)
      if (auto* b = control<IPushButton>(buttons[i])) buttonRight_[i] = client()->size().width() - b->rect().minX();
  }
  list_ = std::make_unique<CheckpointContainer>(kList, client(), place, source);
  if (label) label->setText(checkpointText(11328));
  const unsigned long buttons[] = {kRestore, kCancel, kHelp};
  const unsigned labels[] = {11330, 28240, 28249};
  for (int i = 0; i < 3; ++i)
    if (auto* b = control<IPushButton>(buttons[i])) b->setText(checkpointText(labels[i]));
  if (auto* help = control<IPushButton>(kHelp)) help->setHelpButton();
  // Filling comes before the sizing below, because it widens the columns and so raises the list's
  // minimum size.
  list_->fill();
  list_->show();
  // The dialog grows to show the list's columns whole (and the list's own
  // border around them); the list follows the dialog's size from then on.
  if (IWindow* area = client(); area && restore) {
    const long border = 4;
    const ISize now = area->size(), least = list_->minimumSize() + ISize(border, border);
    const long buttonsHeight = restore->rect().height() + buttonGap_ + bottomMargin_;
    // With the list starting at 10, needing 500 and a right margin of 10, a client area 420 wide
    // grows to 520; one already wider keeps its width.
    const ISize wanted(std::max(now.width(), place.minX() + least.width() + rightMargin_),
                       std::max(now.height(), place.minY() + least.height() + buttonsHeight));
    if (wanted != now) moveSizeToClient(IRectangle(position(), wanted));
    // Called directly because the resize handler is attached only on the next line, and because
    // the size may not have changed at all.
    layOut(area->size());
    resized_.handleEventsFor(area);
  }
}

CheckpointListDialog::~CheckpointListDialog() {
  if (IWindow* area = client()) resized_.stopHandlingEventsFor(area);
}

bool CheckpointListDialog::Resized::windowResize(IResizeEvent& event) {
  // Returning false lets the resize event go on to its other handlers.
  dialog.layOut(event.newSize());
  return false;
}

// The list's top left corner stays put while its right and bottom edges follow the client area.
// Buttons keep their distance from the right edge: one starting at 150 in a width of 420 has
// distance 270, so at width 500 it moves to 230.
void CheckpointListDialog::layOut(const ISize& client) {
  auto* restore = control<IPushButton>(kRestore);
  if (!restore || !list_) return;
  const IRectangle list = list_->rect();
  const long buttonTop = client.height() - bottomMargin_ - restore->rect().height();
  const unsigned long buttons[] = {kRestore, kCancel, kHelp};
  for (int i = 0; i < 3; ++i)
    if (auto* button = control<IPushButton>(buttons[i]))
      button->moveTo(IPoint(client.width() - buttonRight_[i], buttonTop));
  // The lower bounds keep a very small dialog from giving the list a negative width or height.
  list_->moveSizeTo(IRectangle(list.minX(), list.minY(), std::max(list.minX(), client.width() - rightMargin_),
                               std::max(list.minY(), buttonTop - buttonGap_)));
}

bool CheckpointListDialog::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case kRestore:
      // With no row chosen nothing is loaded and the dialog just closes. The item belongs to the
      // list, so it is used before the dialog is dismissed.
      if (const CheckpointItem* item = list_->chosen()) source_.loadCheckpoint(item->loadName, item->kindCode);
      dismiss(0);
      return true;
    case kCancel: dismiss(0); return true;
    default: return false;
  }
}
