// The message editor window and its entry dialog: the list of message
// boxes and references, their reconciliation with the design's labels, and
// Add, Change, Delete and Save.
#include "gui/kapedesign/texts/messagetexts.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "gui/kapedesign/base/flyover.h"
#include "gui/kapedesign/texts/projecttexts.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/classlib/iresourcelibrary.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/ihelpwin.h"

namespace {

constexpr unsigned long kTextsTitle = 15000, kTextsUnreadable = 14203;
constexpr unsigned long kTextHeading = 14150, kIdHeading = 14151, kKindHeading = 14152, kLabelHeading = 14153,
                        kAddTitle = 14154, kChangeTitle = 14155, kReferenceTitle = 14156, kAliasHeading = 14222;
constexpr unsigned long kAskClose = 14201, kNoFreeNumber = 14204, kAskDelete = 14206, kAskLeave = 14210;
constexpr int kMessageStyles = 6;
constexpr unsigned long kMessageStyleNames[kMessageStyles] = {14105, 14109, 14110, 14111, 14112, 14113};
// Number of buttons in each set, under the same index as its name above. A message stores that
// index as its style, so both tables must keep the same order.
constexpr int kMessageStyleButtons[kMessageStyles] = {3, 1, 2, 2, 2, 3};
constexpr const char* kMessagePrefix = "MSG";

IString messageResource(unsigned long id) { return NylMessageBox::messageText(id); }

// Entries hold CR LF for the edit fields, the text files bare line feeds. The input must have no
// carriage returns yet, or "a\r\n" would become "a\r\r\n".
std::string messageCrlf(const std::string& lines) {
  std::string out;
  for (char c : lines) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The way back from messageCrlf; a carriage return that stands alone is dropped too.
std::string messageWithoutCr(const std::string& lines) {
  std::string out;
  for (char c : lines)
    if (c != '\r') out += c;
  return out;
}

// Strips blanks at both ends but no tabs; a string of blanks gives an empty one, which readFields
// relies on to spot a missing alias.
std::string messageStripped(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The lower bound of 0 keeps the origin of an oversized window on the desktop: 800 wide against
// 1000 would otherwise give -100.
void centreOnDesktop(IWindow& window) {
  const ISize desktop = IWindow::desktopWindow()->size();
  window.moveTo(IPoint(std::max<long>(0, (desktop.width() - window.size().width()) / 2),
                       std::max<long>(0, (desktop.height() - window.size().height()) / 2)));
}

// Falls back on the main window when the owner is null or has no widget. Callers compare the
// answer with kYes, so Cancel counts as No.
int askMessageQuestion(IWindow* owner, unsigned long id) {
  QWidget* box = owner && owner->impl().widget ? owner->impl().widget.data() : NylGlobal::p_MainWin;
  return NylMessageBox(messageResource(kTextsTitle).str(), box).show(id, NylMessageBox::kQuestionWithCancel, 2);
}

// Every text the window shows can be read from the resource module: its
// headings and titles, the kind names and the style names.
bool messageWindowTextsReadable() {
  // The loaded strings are dropped, since what counts is whether a load throws. A new heading
  // numbered outside these two ranges needs a line of its own, as kAliasHeading has.
  try {
    const IResourceLibrary& library = IApplication::current().userResourceLibrary();
    for (unsigned long id = 14100; id <= 14113; ++id) library.loadString(id);
    for (unsigned long id = kTextHeading; id <= kReferenceTitle; ++id) library.loadString(id);
    library.loadString(kAliasHeading);
    return true;
  } catch (const IException&) {
    return false;
  }
}

class MessageWindowCommands : public ICommandHandler {
public:
  explicit MessageWindowCommands(MessageTextWindow& window) : window_(window) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::close) {
      // The frame closes only when nothing unsaved is lost unasked.
      if (window_.mayClose()) window_.hide();
      return true;
    }
    return ICommandHandler::dispatchHandlerEvent(event);
  }

protected:
  bool command(ICommandEvent& event) override {
    const unsigned long id = event.commandId();
    // Lets through the ids from kAdd to kClose, and 2, which MessageTextWindow::command treats
    // like kClose. A new button's id has to lie in that range to arrive.
    if (id < MessageTextWindow::kAdd || id > MessageTextWindow::kClose) {
      if (id != 2) return false;
    }
    window_.command(id);
    return true;
  }

private:
  MessageTextWindow& window_;
};

class MessageListEvents : public IContainerHandler {
public:
  explicit MessageListEvents(MessageTextWindow& window) : window_(window) {}

protected:
  // Enter on a list entry does the same as the Change button; changeMessage itself checks that an
  // entry is selected.
  bool enter(IContainerEvent&) override {
    window_.changeMessage();
    return true;
  }
  bool selectedChanged(IContainerEvent&) override {
    window_.selectionChanged();
    return true;
  }

private:
  MessageTextWindow& window_;
};

class MessageSortButtons : public ISelectHandler {
public:
  explicit MessageSortButtons(MessageTextWindow& window) : window_(window) {}

protected:
  bool selected(IControlEvent& event) override {
    if (event.controlId() != MessageTextWindow::kSortById && event.controlId() != MessageTextWindow::kSortByKind)
      return false;
    // It does not matter which of the two buttons sent the event, as sortList reads the state of
    // the kind button itself.
    window_.sortList();
    return false;
  }

private:
  MessageTextWindow& window_;
};

}  // namespace

// ---- MessageEntry ----------------------------------------------------------

MessageEntry::MessageEntry(const MessageEntry& other) : IContainerObject(other.iconText()) { *this = other; }

// Of the container object just the icon text is set, and it follows the id. The copy constructor,
// the dialog and changeMessage all pass entries through here, so a field missing from this list
// would silently lose its edits.
MessageEntry& MessageEntry::operator=(const MessageEntry& o) {
  setIconText(o.id);
  id = o.id;
  alias = o.alias;
  kindName = o.kindName;
  label = o.label;
  text = o.text;
  helpText = o.helpText;
  movable = o.movable;
  kind = o.kind;
  style = o.style;
  defaultButton = o.defaultButton;
  helpId = o.helpId;
  state = o.state;
  return *this;
}

// Leaves out the state, which records what saving has to do and is no input of the user. The
// dialog uses this to decide whether leaving needs a question.
bool MessageEntry::sameFields(const MessageEntry& o) const {
  return id == o.id && alias == o.alias && kindName == o.kindName && label == o.label && text == o.text &&
         helpText == o.helpText && movable == o.movable && kind == o.kind && style == o.style &&
         defaultButton == o.defaultButton && helpId == o.helpId;
}

// The index is the column number given in setUpColumns, so the cases must follow the order of the
// headings there.
IString MessageEntry::columnText(unsigned long dataIndex) const {
  switch (dataIndex) {
    case 0:
      return id;
    case 1:
      return alias;
    case 2:
      return kindName;
    case 3:
      return label;
    default:
      return IString(messageWithoutCr(text.str()));
  }
}

// ---- MessageTextWindow -----------------------------------------------------

IString MessageTextWindow::messageId(long number) {
  // Four digits with leading zeros, so 7 gives MSG0007. Up to 9999 the ids have equal length, and
  // comparing them as strings therefore orders them by number.
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04ld", number);
  return IString(kMessagePrefix) + digits;
}

// Kinds 0 to 3 lie in a row from resource 14101 on. An unknown kind gives an empty name, which
// fillList takes as a sign to leave the message out.
IString MessageTextWindow::kindName(int kind) {
  if (kind >= 0 && kind <= 3) return messageResource(14101 + static_cast<unsigned long>(kind));
  return kind == MessageEntry::kReference ? messageResource(14100) : IString();
}

// Kinds 0 and 4 share the letter I, so a letter cannot be turned back into a kind;
// collectReferences uses it as a first filter and then asks stl_.
IString MessageTextWindow::kindLetter(int kind) {
  static const char* const letters[] = {"I", "W", "P", "E", "I"};
  return kind >= 0 && kind <= 4 ? IString(letters[kind]) : IString();
}

IString MessageTextWindow::styleName(int style) {
  return style >= 0 && style < kMessageStyles ? messageResource(kMessageStyleNames[style]) : IString();
}

// An unknown style counts as having one button.
int MessageTextWindow::buttonsOfStyle(int style) { return style >= 0 && style < kMessageStyles ? kMessageStyleButtons[style] : 1; }

MessageTextWindow::MessageTextWindow(IWindow* owner, const IString& workStub, ProjectTextFiles& holder)
    : IFrameWindow(IResourceId(kDialogId), owner, dialogStyle | sizingBorder),
      holder_(holder),
      help_(workStub.str(), ".xxp"),
      texts_(workStub.str(), ".xxt") {
  setObjectName("messagetexts");
  ITitle(this).setTitleText(messageResource(kTextsTitle));
  // Must come before fillList, which reads newRefIds_ and currentRefs_ to recognise references and
  // find their labels.
  reconcileReferences();
  // The handlers and the list are made before the early return below, because the destructor uses
  // them without a check.
  commands_ = std::make_unique<MessageWindowCommands>(*this);
  listEvents_ = std::make_unique<MessageListEvents>(*this);
  selections_ = std::make_unique<MessageSortButtons>(*this);
  // The dialog template marks the list's place with a control. The list takes over its parent and
  // rectangle, and without that control starts on the window with an empty rectangle.
  IWindow* placeholder = windowWithId(kPlaceholder);
  list_ = std::make_unique<IContainerControl>(kList, placeholder ? placeholder->parent() : this, this,
                                              placeholder ? placeholder->rect() : IRectangle());
  list_->setObjectName("messagelist");
  if (placeholder) placeholder->hide();
  for (unsigned long id : {kSortById, kSortByKind})
    if (auto* radio = dynamic_cast<IRadioButton*>(windowWithId(id))) radio->setGroup(1);
  if (auto* help = dynamic_cast<IPushButton*>(windowWithId(kHelp))) help->setHelpButton();
  if (!messageWindowTextsReadable()) {
    // The window stays hidden and empty.
    NylMessageBox(messageResource(kTextsTitle).str(), impl().widget)
        .show(kTextsUnreadable, NylMessageBox::kErrorWithHelp, 1);
    return;
  }
  NylGlobal::setNiceFont(impl().widget);
  resetSortButtons();
  list_->showDetailsView();
  setUpColumns();
  fillList();
  sortList();
  // The kind column as wide as its longest name; the id column and the
  // kind column at least 25 pixels, the kind column at least as wide as the
  // first kind's name.
  list_->fitColumn(2);
  unsigned long kindWidth = 25;
  if (QWidget* shown = list_->impl().widget)
    kindWidth = std::max<unsigned long>(
        kindWidth, static_cast<unsigned long>(shown->fontMetrics().horizontalAdvance(
                       QString::fromStdString(messageResource(14101).str()))));
  list_->setColumnWidth(0, std::max<unsigned long>(list_->columnWidth(0), 25));
  list_->setColumnWidth(2, std::max(list_->columnWidth(2), kindWidth));
  // The handlers listen from here on, so events raised while the list was filled and first sorted
  // do not reach them.
  commands_->handleEventsFor(this);
  listEvents_->handleEventsFor(this);
  selections_->handleEventsFor(this);
  centreOnDesktop(*this);
  list_->show();
  // The designer's help window serves the window: Help and F1 show its panel.
  if (IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(this)) help->addAssociatedWindow(this);
  if (auto* info = dynamic_cast<IStaticText*>(windowWithId(kInfoArea))) {
    flyOver_ = std::make_unique<FlyOverTexts>(*info);
    flyOver_->add(list_.get());
    for (unsigned long id = kSortById; id <= kHelp; ++id) flyOver_->add(windowWithId(id));
  }
  // Set as the last step, so the early return for unreadable texts never gets here.
  valid_ = true;
}

// The handlers go first, so that emptying the list cannot call back into a window being destroyed.
// The list holds plain pointers to the entries and columns, which are taken out before their
// owners free them.
MessageTextWindow::~MessageTextWindow() {
  flyOver_.reset();
  selections_->stopHandlingEventsFor(this);
  listEvents_->stopHandlingEventsFor(this);
  commands_->stopHandlingEventsFor(this);
  list_->removeAllObjects();
  for (auto& column : columns_) list_->removeColumn(column.get());
}

// A number that texts_ reports as no longer in effect is used again first; 0 is a valid one, a
// negative answer means there is none. The result can exceed 9999, which addMessage checks.
long MessageTextWindow::firstFreeNumber() const {
  const long removed = texts_.getFirstNotEffectiveNum();
  return removed >= 0 ? removed : texts_.getMsgId();
}

// Rebuilds the set of references, each kept as label, one blank and id, such as "LABEL MSG0003".
// The code that splits an element looks for the first blank, so a label must not contain one.
void MessageTextWindow::collectReferences() {
  currentRefs_.clear();
  for (std::string id = texts_.getFirstEffectiveIdx(); !id.empty(); id = texts_.getNextEffectiveIdx(id)) {
    if (texts_.getMsgType(id) != "I") continue;
    // An id for which stl_ raises MsgError is passed over, so that one such message does not end
    // the walk.
    try {
      if (stl_.getMsgType(id) != MessageEntry::kReference) continue;
      currentRefs_.insert(stl_.getLable(id).str() + " " + id);
    } catch (const StlInfo::MsgError&) {
    }
  }
}

// Gives each label used in the design a reference and drops references whose label is gone. This
// changes texts_ and the sets in memory; stl_ follows in saveTexts, which is why the new and
// removed ones are remembered.
void MessageTextWindow::reconcileReferences() {
  const std::set<std::string> used = stl_.getLableSetFromODF();
  collectReferences();
  std::set<std::string> known;
  for (const std::string& element : currentRefs_) known.insert(element.substr(0, element.find(' ')));
  for (const std::string& label : used) {
    if (known.count(label)) continue;
    const IString id = messageId(firstFreeNumber());
    // Saved inside the loop because firstFreeNumber asks texts_: the next label must find this
    // number taken. The text is the label without its first character and the alias is the whole
    // label; an empty label would make substr throw.
    texts_.save(label.substr(1), id.str(), "I", label);
    currentRefs_.insert(label + " " + id.str());
    newRefIds_.insert(id.str());
  }
  // Runs after the additions, so a number freed here is not handed to a new label in the same
  // pass. The iterator moves on by itself for kept elements and through erase for dropped ones.
  for (auto it = currentRefs_.begin(); it != currentRefs_.end();) {
    const std::string label = it->substr(0, it->find(' '));
    if (used.count(label)) {
      ++it;
      continue;
    }
    texts_.remove(it->substr(it->find(' ') + 1));
    removedRefs_.insert(*it);
    it = currentRefs_.erase(it);
  }
}

// The set is ordered by label, so finding an id means a walk through it. An empty result means the
// message is not a known reference.
IString MessageTextWindow::labelOf(const IString& id) const {
  for (const std::string& element : currentRefs_) {
    const std::size_t blank = element.find(' ');
    if (element.substr(blank + 1) == id.str()) return IString(element.substr(0, blank));
  }
  return "";
}

void MessageTextWindow::setUpColumns() {
  // The constructor calls this and so does fillList, so a second call must not add the columns
  // again.
  if (!columns_.empty()) return;
  const unsigned long headings[] = {kIdHeading, kAliasHeading, kKindHeading, kLabelHeading, kTextHeading};
  for (unsigned long i = 0; i < 5; ++i) {
    auto column = std::make_unique<IContainerColumn>(i);
    column->setHeadingText(messageResource(headings[i]));
    list_->addColumn(column.get());
    columns_.push_back(std::move(column));
  }
}

// Puts the buttons in the state for an empty list. Clearing both radio buttons also lets
// selectSortByKindForFirst choose again when the next first entry arrives.
void MessageTextWindow::resetSortButtons() {
  for (unsigned long id : {kSortById, kSortByKind}) {
    if (auto* radio = dynamic_cast<IRadioButton*>(windowWithId(id))) radio->deselect();
    if (IWindow* w = windowWithId(id)) w->disable();
  }
  for (unsigned long id : {kChange, kDelete})
    if (IWindow* w = windowWithId(id)) w->disable();
}

void MessageTextWindow::selectSortByKindForFirst() {
  auto* byId = dynamic_cast<IRadioButton*>(windowWithId(kSortById));
  auto* byKind = dynamic_cast<IRadioButton*>(windowWithId(kSortByKind));
  // Acts just when the list has gained its first entry and no order is chosen yet, so a choice
  // made by the user is never overridden.
  if (list_->objectCount() != 1 || !byId || !byKind || byId->isSelected() || byKind->isSelected()) return;
  byKind->enable();
  byId->enable();
  byKind->select();
}

// Builds an entry for each effective id from the text files and stl_. A message that raises
// MsgError is left out of the list, while its text stays in texts_.
void MessageTextWindow::fillList() {
  setUpColumns();
  bool rewritten = false;
  for (std::string id = texts_.getFirstEffectiveIdx(); !id.empty(); id = texts_.getNextEffectiveIdx(id)) {
    auto entry = std::make_unique<MessageEntry>();
    bool rewrite = false;
    try {
      entry->id = id;
      entry->setIconText(id);
      // These ids were made by reconcileReferences and are not in stl_ yet, so the kind is set
      // here rather than asked for. The state makes saveTexts write them.
      if (newRefIds_.count(id)) {
        entry->kind = MessageEntry::kReference;
        entry->state = MessageEntry::changed;
      } else {
        entry->kind = static_cast<int>(stl_.getMsgType(id));
      }
      // Line feeds at the end are cut and those inside kept: "a\nb\n\n" becomes "a\nb" before the
      // carriage returns go in.
      std::string body = texts_.extract(id);
      while (!body.empty() && body.back() == '\n') body.pop_back();
      entry->text = messageCrlf(body);
      entry->kindName = kindName(entry->kind);
      entry->alias = texts_.extractAlias(id);
      // A message without an alias gets its id as alias, and the entry is marked to be written
      // back.
      if (entry->alias.empty()) {
        entry->alias = id;
        rewrite = true;
      }
      // Takes the same way out as a message unknown to stl_.
      if (entry->kindName.empty()) throw StlInfo::MsgError(id);
      if (entry->kind == MessageEntry::kReference) {
        entry->label = labelOf(id);
        entry->style = 1;
      } else {
        entry->movable = stl_.getMsgMovability(id) ? 1 : 0;
        entry->style = stl_.getMsgStyle(id);
        entry->defaultButton = stl_.getDefButton(id);
        // A result that is no number becomes 0, which addMessage and changeMessage read as no help
        // id assigned yet.
        entry->helpId = std::atoi(stl_.getResId(id).c_str());
        entry->helpText = messageCrlf(help_.extract(std::to_string(entry->helpId)));
      }
    } catch (const StlInfo::MsgError&) {
      continue;
    }
    // Comes after the catch, so a message that was left out is not written back half read.
    if (rewrite) {
      entry->state = MessageEntry::changed;
      texts_.save(messageWithoutCr(entry->text.str()), id, kindLetter(entry->kind).str(), entry->alias.str());
      rewritten = true;
    }
    // The list gets the plain pointer and owned_ the ownership; moving the unique_ptr leaves the
    // entry at its address.
    list_->addObject(entry.get());
    owned_.push_back(std::move(entry));
    selectSortByKindForFirst();
  }
  // Added aliases are written at once without waiting for Save, and the project is marked as
  // modified. This also carries out the changes reconcileReferences left for saving.
  if (rewritten) {
    saveTexts();
    holder_.setModified();
  }
}

// The cast holds because the objects put into this list are MessageEntry objects; anything else
// added to it would break the callers.
std::vector<MessageEntry*> MessageTextWindow::entries() const {
  std::vector<MessageEntry*> all;
  for (IContainerObject* object : list_->allObjects()) all.push_back(static_cast<MessageEntry*>(object));
  return all;
}

// Sorts by kind and then id, or by id alone. With MSG0001 of kind 3 and MSG0002 of kind 0, sorting
// by kind puts MSG0002 first.
void MessageTextWindow::sortList() {
  auto* byKind = dynamic_cast<IRadioButton*>(windowWithId(kSortByKind));
  const bool kindFirst = byKind && byKind->isSelected();
  std::vector<MessageEntry*> all = entries();
  std::stable_sort(all.begin(), all.end(), [kindFirst](const MessageEntry* a, const MessageEntry* b) {
    if (kindFirst && a->kind != b->kind) return a->kind < b->kind;
    return a->id.str() < b->id.str();
  });
  // Reordering means removing and adding all objects, so the cursor and the selection are noted
  // before and set again after.
  IContainerObject* cursored = list_->cursoredObject();
  std::vector<IContainerObject*> selected;
  for (MessageEntry* e : all)
    if (list_->isSelected(e)) selected.push_back(e);
  list_->setRefreshOn(false);
  list_->removeAllObjects();
  for (MessageEntry* e : all) list_->addObject(e);
  for (IContainerObject* e : selected) list_->setSelected(e);
  if (cursored) list_->setCursor(cursored);
  list_->setRefreshOn(true);
}

// Any selection enables Change and Delete, then the entry under the cursor refines this. Delete
// stays off for an entry with a label, as reconcileReferences would create the reference again
// while the design uses that label.
void MessageTextWindow::selectionChanged() {
  auto* entry = static_cast<MessageEntry*>(list_->cursoredObject());
  bool any = false;
  for (MessageEntry* e : entries()) any = any || list_->isSelected(e);
  for (unsigned long id : {kChange, kDelete})
    if (IWindow* w = windowWithId(id)) w->enable(any);
  if (entry && list_->isSelected(entry)) {
    for (unsigned long id : {kSortById, kSortByKind, kChange})
      if (IWindow* w = windowWithId(id)) w->enable();
    if (IWindow* w = windowWithId(kDelete)) w->enable(entry->label.empty());
  }
}

void MessageTextWindow::takeEntry(std::unique_ptr<MessageEntry> entry) { current_ = std::move(entry); }

// The entry may be *current_, which takeEntry replaces while the dialog runs. That works because
// showEntry copies it first; do not use the reference after runModal.
void MessageTextWindow::runEntryDialog(const MessageEntry& entry, const IString& title) {
  accepted_ = false;
  MessageEntryDialog dialog(*this, title);
  dialog.showEntry(entry);
  MainWindowEvent::send(MainWindowEvent::kModalDialogStarts);
  dialog.runModal();
  MainWindowEvent::send(MainWindowEvent::kModalDialogEnded);
}

// The entry is selected after sorting, since it should end up as the sole selection. The default
// order has to be chosen before sorting, because sortList reads it from the button.
void MessageTextWindow::addSorted(MessageEntry* entry) {
  list_->addObject(entry);
  selectSortByKindForFirst();
  sortList();
  list_->deselectAll();
  list_->setCursor(entry);
  list_->setSelected(entry);
}

// Nothing reaches texts_ before the dialog is accepted, so a cancelled Add uses up no number.
void MessageTextWindow::addMessage() {
  const long number = firstFreeNumber();
  // Ids have four digits, so 9999 is the last number that can be given.
  if (number > 9999) {
    NylMessageBox(messageResource(kTextsTitle).str(), NylGlobal::p_MainWin).show(kNoFreeNumber, NylMessageBox::kErrorWithHelp, 2);
    return;
  }
  auto fresh = std::make_unique<MessageEntry>();
  fresh->id = messageId(number);
  fresh->setIconText(fresh->id);
  fresh->alias = fresh->id;
  fresh->kindName = kindName(0);
  fresh->state = MessageEntry::added;
  current_ = std::move(fresh);
  runEntryDialog(*current_, " " + messageResource(kAddTitle) + " " + messageResource(kTextHeading));
  // The dialog reports through the owner: OK replaces current_ by the edited entry and sets
  // accepted_, while Cancel leaves accepted_ false.
  if (!accepted_ || !current_) return;
  MessageEntry& e = *current_;
  texts_.save(messageWithoutCr(e.text.str()), e.id.str(), kindLetter(e.kind).str(), e.alias.str());
  if (!e.helpText.empty()) {
    // A help id is drawn when the first help text is saved; an entry that already has one keeps
    // it.
    if (e.helpId == 0) e.helpId = static_cast<int>(stl_.getResId());
    help_.save(messageWithoutCr(e.helpText.str()), e.id.str(), std::to_string(e.helpId));
  }
  // The list gets a copy held by owned_, because current_ is replaced by the next Add or accepted
  // Change.
  auto copy = std::make_unique<MessageEntry>(e);
  MessageEntry* added = copy.get();
  owned_.push_back(std::move(copy));
  addSorted(added);
  modified_ = true;
}

void MessageTextWindow::changeMessage() {
  auto* selected = static_cast<MessageEntry*>(list_->cursoredObject());
  // With several entries selected, the one under the cursor is changed, and it must itself be
  // selected.
  if (!selected || !list_->isSelected(selected)) return;
  const IString title =
      " " + messageResource(kChangeTitle) + " " + (selected->label.empty() ? messageResource(kTextHeading) : messageResource(kReferenceTitle));
  runEntryDialog(*selected, title);
  if (!accepted_ || !current_) return;
  MessageEntry& e = *current_;
  texts_.save(messageWithoutCr(e.text.str()), e.id.str(), kindLetter(e.kind).str(), e.alias.str());
  if (!e.helpText.empty()) {
    if (e.helpId == 0) e.helpId = static_cast<int>(stl_.getResId());
    help_.save(messageWithoutCr(e.helpText.str()), e.id.str(), std::to_string(e.helpId));
  }
  // The fields are copied into the existing object, so the pointers in the list and in owned_ stay
  // valid. Label and state are kept aside because the assignment overwrites them. An added entry
  // stays added, as deleteMessage reads that state to decide whether the id goes into
  // removedBoxIds_.
  const unsigned char state = selected->state;
  const IString label = selected->label;
  *selected = e;
  selected->label = label;
  selected->state = state == MessageEntry::added ? MessageEntry::added : MessageEntry::changed;
  list_->refresh(selected);
  sortList();
  modified_ = true;
}

void MessageTextWindow::deleteMessage() {
  auto* selected = static_cast<MessageEntry*>(list_->cursoredObject());
  // References are refused here too, not just by the disabled button.
  if (!selected || !list_->isSelected(selected) || !selected->label.empty()) return;
  if (askMessageQuestion(this, kAskDelete) != NylMessageBox::kYes) return;
  texts_.remove(selected->id.str());
  if (selected->helpId != 0) help_.remove(std::to_string(selected->helpId));
  if (selected->state != MessageEntry::added) removedBoxIds_.insert(selected->id.str());
  // The neighbour must be found before the entry leaves the list. Of A, B and C, deleting B moves
  // the selection to C, and deleting C moves it to B; a sole entry leaves nothing to select.
  std::vector<MessageEntry*> all = entries();
  const auto at = std::find(all.begin(), all.end(), selected);
  MessageEntry* neighbour = nullptr;
  if (at != all.end()) {
    if (std::next(at) != all.end()) neighbour = *std::next(at);
    else if (at != all.begin()) neighbour = *std::prev(at);
  }
  // Taken out of the list before owned_ frees it, since the list keeps a plain pointer. The
  // variable selected must not be followed after the erase below.
  list_->removeObject(selected);
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == selected; }),
               owned_.end());
  if (neighbour) {
    list_->setCursor(neighbour);
    list_->setSelected(neighbour);
  }
  if (list_->objectCount() == 0) resetSortButtons();
  modified_ = true;
}

void MessageTextWindow::saveTexts() {
  texts_.writeToFile();
  help_.writeToFile();
  // Goes before the entries are saved: a new message may have been given the number of a removed
  // reference, and removing later would delete it again.
  for (const std::string& element : removedRefs_) stl_.removeMsgRefObj(element.substr(element.find(' ') + 1));
  removedRefs_.clear();
  for (MessageEntry* e : entries()) {
    if (e->state == MessageEntry::stored) continue;
    // A deleted message's number can be given to a new one. If the stored MSG0003 is deleted and
    // an added message becomes MSG0003, its id must leave this set, or the last loop would remove
    // the message just saved.
    if (e->state == MessageEntry::added) removedBoxIds_.erase(e->id.str());
    if (e->kind == MessageEntry::kReference) {
      const IString label = labelOf(e->id);
      // References are saved with their label, looked up in currentRefs_, and without the style,
      // button and help fields of a message box.
      stl_.saveMsgRef(e->id, label.c_str());
    } else {
      stl_.saveMsgBox(e->id, IString(e->helpId), static_cast<unsigned short>(e->kind),
                      static_cast<unsigned short>(e->style), e->movable, static_cast<unsigned short>(e->defaultButton),
                      e->alias);
    }
  }
  for (const std::string& id : removedBoxIds_) stl_.removeMsgBoxObj(id);
  removedBoxIds_.clear();
}

void MessageTextWindow::command(unsigned long id) {
  switch (id) {
    case kAdd:
      addMessage();
      break;
    case kChange:
      changeMessage();
      break;
    case kDelete:
      deleteMessage();
      break;
    case kSave:
      // Save writes in any case, but marks the project as modified just when something was changed
      // in this window.
      saveTexts();
      if (modified_) holder_.setModified();
      modified_ = false;
      break;
    case kClose:
    case 2:
      if (mayClose()) hide();
      break;
    default:
      break;
  }
}

// More than a question: a yes also makes the holder forget the window, so a caller that gets true
// has to hide it. With unsaved changes, any answer but Yes keeps it open.
bool MessageTextWindow::mayClose() {
  if (modified_ && askMessageQuestion(this, kAskClose) != NylMessageBox::kYes) return false;
  // The holder deletes the window once its events have ended.
  holder_.forgetEditor();
  return true;
}

void MessageTextWindow::showNormal() {
  // Clears just the minimized flag, so a window that was maximized before comes back maximized.
  if (QWidget* widget = ownWidget()) widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
  show();
  setFocus();
}

// The list shrinks by one pixel on each side and goes back, so its size really changes twice and
// it is laid out anew, ending where it was.
void MessageTextWindow::refreshLayout() {
  const IRectangle r = list_->rect();
  list_->moveSizeTo(IRectangle(r.minX() + 1, r.minY() + 1, r.maxX() - 1, r.maxY() - 1));
  list_->moveSizeTo(r);
}

// ---- MessageEntryDialog ----------------------------------------------------

MessageEntryDialog* MessageEntryDialog::running_ = nullptr;

namespace {

class EntryDialogCommands : public ICommandHandler {
public:
  explicit EntryDialogCommands(MessageEntryDialog& dialog) : dialog_(dialog) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    // Closing the frame counts as Cancel, so the question about changed fields is asked here as
    // well.
    if (event.eventId() == IMessageId::close) {
      dialog_.command(MessageEntryDialog::kCancel);
      return true;
    }
    // The style handler is not attached to the dialog itself but is fed from here. Its selected
    // method returns false, so the event goes on to the command handling.
    if (styles_.dispatchHandlerEvent(event)) return true;
    return ICommandHandler::dispatchHandlerEvent(event);
  }

protected:
  bool command(ICommandEvent& event) override {
    const unsigned long id = event.commandId();
    if (id != MessageEntryDialog::kOk && id != MessageEntryDialog::kCancel && id != 2) return false;
    dialog_.command(id);
    return true;
  }

private:
  // The choice of a button set.
  class StyleChoice : public ISelectHandler {
  public:
    explicit StyleChoice(MessageEntryDialog& dialog) : dialog_(dialog) {}

  protected:
    bool selected(IControlEvent& event) override {
      if (event.controlId() == MessageEntryDialog::kStyle) dialog_.styleChosen();
      return false;
    }

  private:
    MessageEntryDialog& dialog_;
  };
  // Must stay declared before styles_, whose initialiser reads it.
  MessageEntryDialog& dialog_;
  StyleChoice styles_{dialog_};
};

// A blank, or a character of more than one byte, has no place in an alias.
class AliasKeys : public IKeyboardHandler {
protected:
  // Returning true swallows the key. Other characters below 0x80, control characters among them,
  // pass on to the field.
  bool characterKeyPress(IKeyboardEvent& event) override {
    if (event.character() != ' ' && event.character() < 0x80) return false;
    playWarningBeep();
    return true;
  }
};

}  // namespace

MessageEntryDialog::MessageEntryDialog(MessageTextWindow& owner, const IString& viewTitle)
    : IFrameWindow(IResourceId(kDialogId), &owner), owner_(owner) {
  setObjectName("messageentry");
  ITitle(this).setTitleText(messageResource(kTextsTitle), viewTitle);
  if (auto* kinds = dynamic_cast<IComboBox*>(windowWithId(kKind))) {
    kinds->setEntryReadOnly(true);
    // Added in the order of the kinds, so the position in the box is the kind; showEntry and
    // readFields rely on that. References are not offered.
    for (int kind = 0; kind <= 3; ++kind) kinds->addAsLast(MessageTextWindow::kindName(kind));
  }
  if (auto* styles = dynamic_cast<IComboBox*>(windowWithId(kStyle))) {
    styles->setEntryReadOnly(true);
    // Here too the position is the style, which styleChosen hands to buttonsOfStyle.
    for (int style = 0; style < kMessageStyles; ++style) styles->addAsLast(MessageTextWindow::styleName(style));
  }
  for (unsigned long id : {kText, kHelpText})
    if (auto* edit = dynamic_cast<IMultiLineEdit*>(windowWithId(id))) edit->setWordWrap();
  if (auto* alias = dynamic_cast<IEntryField*>(windowWithId(kAlias))) {
    alias->setLimit(10);
    keys_ = std::make_unique<AliasKeys>();
    keys_->handleEventsFor(alias);
  }
  if (auto* help = dynamic_cast<IPushButton*>(windowWithId(14069))) help->setHelpButton();
  commands_ = std::make_unique<EntryDialogCommands>(*this);
  commands_->handleEventsFor(this);
  centreOnDesktop(*this);
  if (auto* info = dynamic_cast<IStaticText*>(windowWithId(kInfoArea))) {
    flyOver_ = std::make_unique<FlyOverTexts>(*info);
    for (unsigned long id : {kKind, kText, kHelpText, kMovable, kStyle, kDefault1, kDefault1 + 1, kDefault1 + 2, kOk,
                             kCancel, 14069UL, kAlias})
      flyOver_->add(windowWithId(id));
  }
}

MessageEntryDialog::~MessageEntryDialog() {
  flyOver_.reset();
  commands_->stopHandlingEventsFor(this);
  // The key handler exists just when the alias field was found, hence the check.
  if (keys_) keys_->stopHandlingEventsFor(windowWithId(kAlias));
}

// Names the dialog as the running one for the length of the modal loop. There is room for one
// dialog, since the end of any run sets the pointer to null.
unsigned long MessageEntryDialog::runModal() {
  running_ = this;
  const unsigned long result = showModally();
  running_ = nullptr;
  return result;
}

void MessageEntryDialog::showEntry(const MessageEntry& entry) {
  // Two copies are kept: working_ takes up the edits, and unchanged_ serves for the comparison on
  // Cancel and for the stored default button.
  working_ = entry;
  unchanged_ = entry;
  const bool reference = !entry.label.empty();
  if (auto* heading = windowWithId(kHeading))
    heading->setText(reference ? messageResource(kLabelHeading) + ": " + entry.label : messageResource(kIdHeading) + ": " + entry.id);
  if (auto* body = windowWithId(kText)) body->setText(IString(entry.text));
  auto* alias = dynamic_cast<IEntryField*>(windowWithId(kAlias));
  auto* kinds = dynamic_cast<IComboBox*>(windowWithId(kKind));
  auto* styles = dynamic_cast<IComboBox*>(windowWithId(kStyle));
  auto* helpText = windowWithId(kHelpText);
  auto* movable = dynamic_cast<ICheckBox*>(windowWithId(kMovable));
  // Of a reference just the text can be edited. The other fields are cleared and disabled, and
  // readFields skips them for an entry with a label, so the blanks do not overwrite its values.
  if (reference) {
    for (IWindow* w : std::initializer_list<IWindow*>{alias, kinds, styles, helpText, movable, windowWithId(kDefault1),
                                                      windowWithId(kDefault1 + 1), windowWithId(kDefault1 + 2)}) {
      if (!w) continue;
      if (w != kinds && w != styles) w->setText("");
      w->disable();
    }
    if (auto* body = windowWithId(kText)) body->setFocus();
    return;
  }
  if (alias) alias->setText(entry.alias);
  if (helpText) helpText->setText(IString(entry.helpText));
  if (kinds && entry.kind >= 0 && entry.kind <= 3) kinds->select(static_cast<unsigned long>(entry.kind));
  if (styles && entry.style >= 0 && entry.style < kMessageStyles) styles->select(static_cast<unsigned long>(entry.style));
  // Called directly, so the default buttons are set even if selecting the style above raised no
  // event.
  styleChosen();
  if (movable) movable->select(entry.movable != 0);
}

// Enables as many default buttons as the style has and brings back the stored choice when its own
// style is chosen. A message stored with style 0 and default 3 shows button 1 under style 1, which
// has one button, and button 3 again on return to style 0.
void MessageEntryDialog::styleChosen() {
  auto* styles = dynamic_cast<IComboBox*>(windowWithId(kStyle));
  if (!styles) return;
  const unsigned long chosen = styles->selection();
  const int style = chosen == IBaseListControl::notFound ? 0 : static_cast<int>(chosen);
  const int buttons = MessageTextWindow::buttonsOfStyle(style);
  const int wanted = style == unchanged_.style && unchanged_.defaultButton >= 1 && unchanged_.defaultButton <= buttons
                         ? unchanged_.defaultButton
                         : 1;
  for (int i = 0; i < 3; ++i) {
    auto* radio = dynamic_cast<IRadioButton*>(windowWithId(kDefault1 + static_cast<unsigned long>(i)));
    if (!radio) continue;
    radio->enable(i < buttons);
    radio->select(i + 1 == wanted);
  }
}

void MessageEntryDialog::readFields() {
  if (auto* body = windowWithId(kText)) working_.text = body->text();
  // The fields below were blanked for a reference, so they must not be read.
  if (!working_.label.empty()) return;
  if (auto* help = windowWithId(kHelpText)) working_.helpText = help->text();
  if (auto* alias = windowWithId(kAlias)) {
    working_.alias = messageStripped(alias->text().str());
    // A blank alias falls back on the id, the same default fillList and addMessage use.
    if (working_.alias.empty()) working_.alias = working_.id;
  }
  if (auto* kinds = dynamic_cast<IComboBox*>(windowWithId(kKind))) {
    const unsigned long kind = kinds->selection();
    // With nothing selected, the kind and its name keep their earlier values, so the two stay in
    // step.
    if (kind != IBaseListControl::notFound) {
      working_.kind = static_cast<int>(kind);
      working_.kindName = kinds->itemText(kind);
    }
  }
  if (auto* styles = dynamic_cast<IComboBox*>(windowWithId(kStyle))) {
    const unsigned long style = styles->selection();
    if (style != IBaseListControl::notFound) working_.style = static_cast<int>(style);
  }
  // Button 1 is the default when no radio button is selected.
  working_.defaultButton = 1;
  for (int i = 0; i < 3; ++i)
    if (auto* radio = dynamic_cast<IRadioButton*>(windowWithId(kDefault1 + static_cast<unsigned long>(i))))
      if (radio->isSelected()) working_.defaultButton = i + 1;
  if (auto* movable = dynamic_cast<ICheckBox*>(windowWithId(kMovable))) working_.movable = movable->isSelected();
}

void MessageEntryDialog::command(unsigned long id) {
  // Both ways out need the current fields: OK hands them over, Cancel compares them with
  // unchanged_.
  readFields();
  if (id == kOk) {
    // The owner gets its own copy before the dialog is dismissed, because the dialog is a local
    // object of runEntryDialog and ends with it.
    owner_.takeEntry(std::make_unique<MessageEntry>(working_));
    owner_.setAccepted();
    dismiss(kOk);
    return;
  }
  // An untouched entry is left without a question; otherwise any answer but Yes keeps the dialog
  // open.
  if (working_.sameFields(unchanged_) || askMessageQuestion(this, kAskLeave) == NylMessageBox::kYes) dismiss(kCancel);
}
