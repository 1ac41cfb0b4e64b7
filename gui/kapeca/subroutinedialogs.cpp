/*
 * Runs two designer dialogs over the subroutines of a project's source: one lists the user
 * subroutines, the other links action subroutines to the events of windows and parts. Handlers on
 * the frame, the client and the lists turn window events into calls of the dialog's functions,
 * which ask the SrcEditor link about the source and the GUIDOManager about the design. The action
 * dialog has two views that share panes and buttons, and showsPartEvents_ decides how a selection
 * is read. Its button states build on one another, so the order of the calls that set them
 * matters. A closing dialog stores its rectangle and has the link delete it once the close event
 * has returned.
 */
#include "gui/kapeca/subroutinedialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>

#include <functional>

#include "gui/kapeca/editorwindow.h"
#include "gui/kapeca/srceditor.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/resources.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/eventlistmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/ihelpwin.h"
#include "platform/classlib/gui/windowimpl.h"

namespace kapeca {

// The command, selection and frame handlers of a dialog, handing what they
// see to the dialog's functions.
class DialogHandlers {
public:
  std::function<void(unsigned long)> command;
  // The commands the dialog takes; unset: all. The others go on unhandled.
  std::function<bool(unsigned long)> takes;
  std::function<void(unsigned long, bool)> select;  // list id, entered
  std::function<void()> closing;
  std::function<void()> activated;
  std::function<void()> resized;  // the client canvas changed its size

  // One select handler serves all the lists, so the dialog tells them apart by the control id
  // passed to `select`. The client is remembered because detach gets only the frame and the lists.
  // Call detach with the same lists while the windows still exist.
  void attach(IFrameWindow& frame, const std::vector<IListBox*>& lists, IWindow* client) {
    client_ = client;
    resizes_.handleEventsFor(client);
    commands_.handleEventsFor(&frame);
    frameEvents_.handleEventsFor(&frame);
    for (IListBox* list : lists) selects_.handleEventsFor(list);
  }
  void detach(IFrameWindow& frame, const std::vector<IListBox*>& lists) {
    if (client_) resizes_.stopHandlingEventsFor(client_);
    commands_.stopHandlingEventsFor(&frame);
    frameEvents_.stopHandlingEventsFor(&frame);
    for (IListBox* list : lists) selects_.stopHandlingEventsFor(list);
  }

private:
  class Commands : public ICommandHandler {
  public:
    explicit Commands(DialogHandlers& owner) : owner_(owner) {}

  protected:
    bool command(ICommandEvent& event) override {
      // Without a command function, or when `takes` refuses the id, the event stays unhandled and
      // can reach other handlers.
      if (!owner_.command || (owner_.takes && !owner_.takes(event.commandId()))) return false;
      owner_.command(event.commandId());
      return true;
    }

  private:
    DialogHandlers& owner_;
  };
  class Selects : public ISelectHandler {
  public:
    explicit Selects(DialogHandlers& owner) : owner_(owner) {}

  protected:
    bool selected(IControlEvent& event) override {
      if (owner_.select) owner_.select(event.controlId(), false);
      // Counts as handled even when no select function is set.
      return true;
    }
    bool enter(IControlEvent& event) override {
      if (owner_.select) owner_.select(event.controlId(), true);
      return true;
    }

  private:
    DialogHandlers& owner_;
  };
  class FrameEvents : public IHandler {
  public:
    explicit FrameEvents(DialogHandlers& owner) : owner_(owner) {}
    bool dispatchHandlerEvent(IEvent& event) override {
      if (event.eventId() == IMessageId::close && owner_.closing) owner_.closing();
      // An activate event whose first number is zero is not passed on, so the lists are not
      // refilled when the frame loses activation.
      if (event.eventId() == IMessageId::activate && event.parameter1().number1() && owner_.activated)
        owner_.activated();
      // The dialog only watches these events: false lets the frame's own close and activate
      // processing go on.
      return false;
    }

  private:
    DialogHandlers& owner_;
  };
  class Resizes : public IResizeHandler {
  public:
    explicit Resizes(DialogHandlers& owner) : owner_(owner) {}

  protected:
    bool windowResize(IResizeEvent&) override {
      if (owner_.resized) owner_.resized();
      return false;
    }

  private:
    DialogHandlers& owner_;
  };
  IWindow* client_ = nullptr;
  // The four handlers hold a reference to this object, so it must stay where it was built: in a
  // copied or moved one they would still call the functions of the old one.
  Resizes resizes_{*this};
  Commands commands_{*this};
  Selects selects_{*this};
  FrameEvents frameEvents_{*this};
};

}  // namespace kapeca

namespace {

using kapeca::DialogHandlers;

constexpr unsigned long kViewText = 15000;
// The designer's message styles: information, and a question whose Yes is 2.
constexpr unsigned long kInformationStyle = 33281;
constexpr unsigned long kQuestionStyle = 33796;
constexpr unsigned long kSelectionFieldId = 20018;
const IString kLinkedMark("* ");
const IString kUnlinkedMark("  ");

IString text(unsigned long id) { return IString(resourceText(id).c_str()); }

// The dialog's first place: 600 by 400 (smaller on a screen narrower than
// 1024 pixels), or where the profile says it was last.
IRectangle startRectangle(const char* key) {
  // The height is scaled by the screen's height over 768, but only when the width is under 1024. A
  // screen of 800 by 600 gives 600 * 800 / 1024 = 468 by 400 * 600 / 768 = 312.
  long width = 600, height = 400;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    if (area.width() < 1024) {
      width = width * area.width() / 1024;
      height = height * area.height() / 768;
    }
  }
  IRectangle rect(0, 0, width, height);
  if (VProfile* profile = getVProfileObject()) {
    const std::string stored = profile->getString(key, "");
    long l = 0, b = 0, r = 0, t = 0;
    // The four numbers are minX, minY, maxX and maxY, in the order storeRectangle writes them. "10
    // 20 610 420" is taken; a missing entry, fewer than four numbers or a rectangle without width
    // or height leaves the default.
    if (std::sscanf(stored.c_str(), "%ld %ld %ld %ld", &l, &b, &r, &t) == 4 && r > l && t > b)
      rect = IRectangle(l, b, r, t);
  }
  return rect;
}

// Both the closing handler and the destructor of a dialog call this, so a dialog that is deleted
// without a close event keeps its place too. Without a profile nothing is stored.
void storeRectangle(const char* key, const IFrameWindow& frame) {
  if (VProfile* profile = getVProfileObject()) {
    const IRectangle r = frame.rect();
    profile->setString(key, std::to_string(r.minX()) + " " + std::to_string(r.minY()) + " " +
                                std::to_string(r.maxX()) + " " + std::to_string(r.maxY()));
  }
}

// Deletes the dialog once the event that closed it has returned.
void deleteLater(std::function<void()> remove) {
  // The queued call runs from the application's event loop. A direct call would destroy the frame
  // and its handlers while their close event is still being dispatched.
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(remove), Qt::QueuedConnection);
}

// Null when there is no document manager. Callers test for it and then show empty lists or report
// no link.
GUIDOManager* dialogManager() {
  ODFManager* manager = getODFMgrObject(0);
  return manager ? manager->getGUIDOMgrObject() : nullptr;
}

// IString positions count from 1, so subString(3) drops the two characters of the mark: "* click"
// becomes "click". An item shorter than a mark is returned as it is.
IString withoutMark(const IString& item) { return item.length() >= 2 ? item.subString(3) : item; }

void enableButton(IPushButton* button, bool enabled) {
  if (button) button->enable(enabled);
}

}  // namespace

// ---------------------------------------------------------------------------
// The list pane

NameListPane::NameListPane(unsigned long id, IWindow* parent, unsigned long headingId)
    : heading_(std::make_unique<IStaticText>(kSelectionFieldId, parent, parent, IRectangle(), text(headingId))),
      selection_(std::make_unique<IStaticText>(kSelectionFieldId, parent, parent)),
      list_(std::make_unique<IListBox>(id, parent, parent)) {}

NameListPane::~NameListPane() = default;

bool NameListPane::hasSelection() const { return list_->selection() != IBaseListControl::notFound; }

// Virtual: the marked panes answer without the mark, and showSelection relies on that to show the
// bare name. Empty when nothing is selected.
IString NameListPane::selectedName() const {
  const unsigned long at = list_->selection();
  return at == IBaseListControl::notFound ? IString() : list_->itemText(at);
}

void NameListPane::selectName(const IString& name) {
  const unsigned long at = list_->locateText(name);
  if (at != IBaseListControl::notFound) list_->select(at);
}

namespace {
// The name an item is sorted by: a marked item's text after its mark.
std::string sortKey(const std::string& text) {
  // "* click" and "  click" both sort as "click", so setting or clearing a mark in place does not
  // disturb the order of the list. Text that starts with neither a star nor a blank is its own
  // key.
  if (!text.empty() && (text[0] == '*' || text[0] == ' ')) return text.size() > 2 ? text.substr(2) : std::string();
  return text;
}
}  // namespace

// Inserted by a binary search on the names, before an item of the same name.
unsigned long NameListPane::addName(const IString& text) {
  // The search needs a list that is already in key order, so a pane filled here must not also get
  // items by addAsLast. Keys compare byte by byte, which puts upper case before lower case.
  // Trailing blanks are cut, and the index of the new item is returned.
  std::string item(text);
  while (!item.empty() && item.back() == ' ') item.pop_back();
  const std::string key = sortKey(item);
  const unsigned long count = list_->count();
  if (count == 0) return list_->add(0, IString(item.c_str()));
  long low = 0, high = static_cast<long>(count) - 1, middle = 0;
  while (low <= high) {
    middle = (low + high) / 2;
    const std::string other = sortKey(std::string(list_->itemText(static_cast<unsigned long>(middle))));
    if (key == other) return list_->add(static_cast<unsigned long>(middle), IString(item.c_str()));
    if (key < other) high = middle - 1;
    else low = middle + 1;
  }
  // The last step tells on which side of `middle` the name belongs. With "a" and "c" in the list,
  // "b" ends at middle 1 with high 0 and goes in at 1, before "c". "d" ends at middle 1 with high
  // still 1 and goes in at 2, after it.
  const long at = high == middle - 1 ? middle : middle + 1;
  return list_->add(static_cast<unsigned long>(at), IString(item.c_str()));
}

// indexOf counts from 1 and gives 0 for no match, so an item matches when it holds the name at any
// position. That is why callers can pass a name without its mark.
unsigned long NameListPane::findItem(const IString& name) const {
  for (unsigned long i = 0; i < list_->count(); ++i)
    if (list_->itemText(i).indexOf(name)) return i;
  return IBaseListControl::notFound;
}

void NameListPane::showSelection() { selection_->setText(selectedName()); }

void NameListPane::show(bool visible) {
  heading_->show(visible);
  selection_->show(visible);
  list_->show(visible);
}

// The selection line is blanked as well, since it would otherwise go on showing a name that is no
// longer in the list.
void NameListPane::clear() {
  list_->removeAll();
  selection_->setText(IString());
}

// The heading and the selection line take 20 units each and the list starts 2 below them. For a
// rectangle whose minY is 5 and maxY is 395, the heading covers 5 to 25, the selection 25 to 45
// and the list 47 to 395.
void NameListPane::place(const IRectangle& rect) {
  const long line = 20;
  heading_->moveSizeTo(IRectangle(rect.minX(), rect.minY(), rect.maxX(), rect.minY() + line));
  selection_->moveSizeTo(IRectangle(rect.minX(), rect.minY() + line, rect.maxX(), rect.minY() + 2 * line));
  list_->moveSizeTo(IRectangle(rect.minX(), rect.minY() + 2 * line + 2, rect.maxX(), rect.maxY()));
}

// A pane whose items carry a two-character mark.
class MarkedListPane : public NameListPane {
public:
  using NameListPane::NameListPane;
  // Only the selected name loses its mark. Code that reads items through list().itemText still
  // gets the mark and has to strip it.
  IString selectedName() const override { return withoutMark(NameListPane::selectedName()); }
};

// The event list selects the first item holding the name.
class EventListPane : public MarkedListPane {
public:
  using MarkedListPane::MarkedListPane;
  void selectName(const IString& name) override {
    const unsigned long at = findItem(name);
    if (at != IBaseListControl::notFound) list().select(at);
  }
};

// ---------------------------------------------------------------------------
// The user subroutine dialog

namespace {
constexpr unsigned long kUserFrame = 20100, kUserList = 20110, kUserRow = 20146, kUserInfoLine = 20147;
constexpr unsigned long kUserAdd = 20141, kUserDelete = 20142, kUserOpen = 20145, kUserClose = 20140,
                        kUserHelp = 20143;
constexpr const char* kNewUserSubroutine = "NEWUSRSUB";
}  // namespace

// The handler functions are set before attach, and the panes and buttons exist before the first
// fill, because fill uses both the list and the button states.
UserSubroutineDialog::UserSubroutineDialog(SrcEditor* editor, IWindow* owner) : editor_(editor) {
  frame_ = std::make_unique<IFrameWindow>(kUserFrame, nullptr, owner, IRectangle(), IFrameWindow::defaultStyle(),
                                          text(20111) + " - " + text(kViewText));
  frame_->setObjectName("userSubroutines");
  client_ = std::make_unique<ICanvas>(kUserFrame + 1, frame_.get(), frame_.get());
  frame_->setClient(client_.get());
  list_ = std::make_unique<NameListPane>(kUserList, client_.get(), 20112);
  list_->list().setObjectName("userSubroutineList");
  buttonRow_ = std::make_unique<ICanvas>(kUserRow, frame_.get(), frame_.get());
  const std::pair<unsigned long, unsigned long> buttons[] = {
      {kUserAdd, 20114}, {kUserDelete, 20115}, {kUserOpen, 20118}, {kUserClose, 20113}, {kUserHelp, 20116}};
  long x = 5;
  for (const auto& [id, label] : buttons) {
    auto b = std::make_unique<IPushButton>(id, buttonRow_.get(), frame_.get(), IRectangle(x, 5, x + 85, 30),
                                           text(label));  // 5 by 5 margins, 5 between buttons
    b->setObjectName(IString(("button" + std::to_string(id)).c_str()));
    buttons_.push_back(std::move(b));
    x += 90;
  }
  // The row is as high as a button, 25, plus the margins of 5 above and below it.
  frame_->addExtension(buttonRow_.get(), IFrameWindow::belowClient, 25 + 10);
  // The information line under the buttons, a blank while it has nothing to say.
  infoLine_ = std::make_unique<IStaticText>(kUserInfoLine, frame_.get(), frame_.get());
  frame_->addExtension(infoLine_.get(), IFrameWindow::belowClient, 20);
  infoArea_ = std::make_unique<VInfoArea>(qobject_cast<QLabel*>(infoLine_->impl().widget), " ");
  std::vector<IWindow*> shown{frame_.get(), &list_->list(), buttonRow_.get()};
  for (auto& b : buttons_) shown.push_back(b.get());
  for (IWindow* w : shown) infoArea_->showMessagesFor(w->impl().widget, 0, 0);
  frame_->moveSizeTo(startRectangle("UserSubroutineDialog"));
  // The designer's help window serves the dialog (F1 and its Help button).
  if (NylGlobal::pNylHelp) NylGlobal::pNylHelp->addAssociatedWindow(frame_.get());
  // Its messages belong to the dialog, which has the designer's font.
  messageBox_ = std::make_unique<NylMessageBox>(std::string(text(20111)), frame_->impl().widget);
  NylGlobal::setNiceFont(frame_->impl().widget);

  handlers_ = std::make_unique<DialogHandlers>();
  handlers_->command = [this](unsigned long id) { command(id); };
  // Any other command id that reaches the frame goes on unhandled. The action dialog sets no such
  // filter and so takes every command.
  handlers_->takes = [](unsigned long id) {
    return id == kUserAdd || id == kUserDelete || id == kUserOpen || id == kUserClose || id == kUserHelp;
  };
  // Entering an item, unlike just selecting it, runs the same path as the Open button, including
  // the test that the subroutine still exists.
  handlers_->select = [this](unsigned long, bool entered) {
    if (entered) command(kUserOpen);
    else selectionChanged();
  };
  handlers_->closing = [this] {
    storeRectangle("UserSubroutineDialog", *frame_);
    SrcEditor* link = editor_;
    // The queued function holds the link and not the dialog, so it uses no member of the dialog
    // when it runs. The link itself must still exist at that moment.
    deleteLater([link] { link->deleteUserSubroutineDialog(); });
  };
  // The source may have been edited while another window was active, so the names are read again
  // at each activation.
  handlers_->activated = [this] { fill(); };
  handlers_->resized = [this] {
    const ISize size = client_->size();
    // The list pane gets its rectangle only here, from the client's size less a margin of 5 on
    // each side.
    list_->place(IRectangle(5, 5, static_cast<long>(size.width()) - 5, static_cast<long>(size.height()) - 5));
  };
  handlers_->attach(*frame_, {&list_->list()}, client_.get());
  fill();
  frame_->show();
  list_->list().setFocus();
}

UserSubroutineDialog::~UserSubroutineDialog() {
  // Detaching comes first, while the frame, the client and the list are all still there and before
  // the handlers are destroyed with the members.
  handlers_->detach(*frame_, {&list_->list()});
  // The link is cleared only when it still points to this dialog, so that another dialog
  // registered there in the meantime is not forgotten.
  if (editor_ && editor_->userDialog() == this) editor_->forgetUserDialog();
  storeRectangle("UserSubroutineDialog", *frame_);
}

void UserSubroutineDialog::takeFocus() {
  frame_->show();
  list_->list().setFocus();
}

void UserSubroutineDialog::setEnabled(bool enabled) { frame_->enable(enabled); }

IPushButton* UserSubroutineDialog::button(unsigned long id) {
  for (auto& b : buttons_)
    if (b->id() == id) return b.get();
  return nullptr;
}

// State 0 enables Delete and Open, and any other value disables both. Callers pass 1 for a name
// the source does not hold and 2 for a list without a usable selection.
void UserSubroutineDialog::setButtonState(int state) {
  enableButton(button(kUserDelete), state == 0);
  enableButton(button(kUserOpen), state == 0);
}

// Rebuilds the list in the order the link gives the names, a text of words parted by blanks. The
// selection is carried over by name because positions may have changed. If the name is gone,
// nothing is selected and state 2 keeps Delete and Open disabled.
void UserSubroutineDialog::fill() {
  const IString kept = list_->selectedName();
  list_->clear();
  setButtonState(2);
  const IString names = editor_->listUserSubroutines();
  for (unsigned i = 1; i <= names.numWords(); ++i) list_->list().addAsLast(names.word(i));
  if (!kept.empty()) list_->selectName(kept);
}

void UserSubroutineDialog::selectionChanged() {
  if (!list_->hasSelection()) return;
  // The list can be older than the source, so the editor is asked before Delete and Open are
  // enabled.
  setButtonState(editor_->userSubroutineExists(list_->selectedName()) ? 0 : 1);
  list_->showSelection();
}

// The selection line is refreshed after the removal, so it does not keep the removed name.
void UserSubroutineDialog::removeItem(const IString& name) {
  const unsigned long at = list_->list().locateText(name);
  if (at != IBaseListControl::notFound) list_->list().remove(at);
  list_->showSelection();
  setButtonState(2);
}

void UserSubroutineDialog::command(unsigned long id) {
  const IString name = list_->selectedName();
  switch (id) {
    case kUserAdd:
      // A new subroutine gets a fixed name, so a second Add is refused with a message as long as
      // the source still holds one of that name.
      if (editor_->userSubroutineExists(kNewUserSubroutine)) {
        messageBox_->showWithString(kapeca::messageText(20120, {}), kInformationStyle, 1);
        return;
      }
      editor_->createOrLocateUserSubroutine(kNewUserSubroutine);
      // The new item is added at the end without being selected, so the current selection and the
      // button states stay as they are.
      list_->list().addAsLast(kNewUserSubroutine);
      return;
    case kUserDelete:
    case kUserOpen:
      if (!list_->hasSelection()) return;
      // Tested again at the moment of the command: a subroutine that has left the source since the
      // list was filled is reported, and its item is dropped from the list.
      if (editor_->userSubroutineExists(name)) {
        if (id == kUserDelete) {
          editor_->deleteUserSubroutine(name);
          removeItem(name);
        } else {
          editor_->locateUserSubroutine(name);
        }
      } else {
        messageBox_->showWithString(kapeca::messageText(20121, {}), kInformationStyle, 1);
        removeItem(name);
      }
      return;
    case kUserClose:
      // Closing through the frame brings the close event, so the button and the frame's own close
      // share the `closing` handler.
      frame_->close();
      return;
    case kUserHelp:
      NylGlobal::showHelpPanel(20100);
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------------------
// The action subroutine dialog

namespace {
constexpr unsigned long kActionFrame = 20000, kActionClient = 20010, kActionButtons = 20012,
                        kPartEventRow = 20013, kSubroutineRow = 20051;
constexpr unsigned long kWindowList = 20015, kPartList = 20016, kEventList = 20017, kSubroutineList = 20019,
                        kLinkedEventList = 20020;
constexpr unsigned long kCreate = 20022, kLink = 20027, kUnlink = 20028, kOpen = 20026, kDelete = 20023,
                        kClose = 20021, kToSubroutines = 20029, kToPartEvents = 20030, kHelp = 20024;

// The manager gives each linked event as one word joined by plus signs. "MAIN+OK+click" becomes
// "MAIN OK click", whose three words are window, part and event.
IString plusToBlanks(IString text) {
  std::string s(text);
  for (char& c : s)
    if (c == '+') c = ' ';
  return IString(s.c_str());
}
}  // namespace

ActionSubroutineDialog::ActionSubroutineDialog(SrcEditor* editor, IWindow* owner) : editor_(editor) {
  frame_ = std::make_unique<IFrameWindow>(kActionFrame, nullptr, owner, IRectangle(), IFrameWindow::defaultStyle(),
                                          text(20031) + " - " + text(kViewText));
  frame_->setObjectName("actionSubroutines");
  client_ = std::make_unique<ICanvas>(kActionClient, frame_.get(), frame_.get());
  frame_->setClient(client_.get());
  windows_ = std::make_unique<NameListPane>(kWindowList, client_.get(), 20032);
  parts_ = std::make_unique<NameListPane>(kPartList, client_.get(), 20033);
  events_ = std::make_unique<EventListPane>(kEventList, client_.get(), 20034);
  subroutines_ = std::make_unique<MarkedListPane>(kSubroutineList, client_.get(), 20035);
  linkedEvents_ = std::make_unique<MarkedListPane>(kLinkedEventList, client_.get(), 20046);
  for (NameListPane* pane : {windows_.get(), parts_.get(), events_.get(), subroutines_.get(), linkedEvents_.get()})
    pane->list().setObjectName(IString(("list" + std::to_string(pane->list().id())).c_str()));
  actionButtons_ = std::make_unique<ICanvas>(kActionButtons, frame_.get(), frame_.get());
  partEventRow_ = std::make_unique<ICanvas>(kPartEventRow, frame_.get(), frame_.get());
  subroutineRow_ = std::make_unique<ICanvas>(kSubroutineRow, frame_.get(), frame_.get());
  auto make = [this](unsigned long id, unsigned long label, ICanvas* row) {
    auto b = std::make_unique<IPushButton>(id, row, frame_.get(), IRectangle(), text(label));
    // Close and Help exist once in each of the two lower rows with the same ids. The "s" keeps the
    // object names apart, as in "button20021" and "button20021s".
    b->setObjectName(IString(("button" + std::to_string(id) + (row == subroutineRow_.get() ? "s" : "")).c_str()));
    buttons_.push_back(std::move(b));
  };
  for (const auto& [id, label] : {std::pair<unsigned long, unsigned long>{kCreate, 20037}, {kLink, 20042},
                                  {kUnlink, 20043}, {kOpen, 20041}, {kDelete, 20038}})
    make(id, label, actionButtons_.get());
  make(kClose, 20036, partEventRow_.get());
  make(kToSubroutines, 20044, partEventRow_.get());
  make(kHelp, 20039, partEventRow_.get());
  make(kClose, 20036, subroutineRow_.get());
  make(kToPartEvents, 20045, subroutineRow_.get());
  make(kHelp, 20039, subroutineRow_.get());
  frame_->addExtension(actionButtons_.get(), IFrameWindow::belowClient, 35);
  frame_->addExtension(partEventRow_.get(), IFrameWindow::belowClient, 35);
  frame_->moveSizeTo(startRectangle("ActionSubroutineDialog"));
  // Owned by the dialog: its messages show over it and keep it waiting.
  messageBox_ = std::make_unique<NylMessageBox>(std::string(text(20031)), frame_->impl().widget);

  handlers_ = std::make_unique<DialogHandlers>();
  handlers_->command = [this](unsigned long id) { command(id); };
  // All five lists share this function; the id says which one was used.
  handlers_->select = [this](unsigned long id, bool entered) {
    if (entered) listEntered(id);
    else listSelected(id);
  };
  handlers_->closing = [this] {
    storeRectangle("ActionSubroutineDialog", *frame_);
    SrcEditor* link = editor_;
    deleteLater([link] { link->deleteActionSubroutineDialog(); });
  };
  handlers_->activated = [this] {
    // The order matters: fillSubroutines puts every item back with the blank mark, and
    // refreshMarks then sets the marks that hold for the view and the selection.
    fillSubroutines();
    refreshMarks();
  };
  handlers_->resized = [this] { layout(); };
  handlers_->attach(*frame_, {&windows_->list(), &parts_->list(), &events_->list(), &subroutines_->list(),
                              &linkedEvents_->list()}, client_.get());
  setButtonState(0);
  refresh();
  showView(true);
  fillSubroutines();
  frame_->show();
}

ActionSubroutineDialog::~ActionSubroutineDialog() {
  handlers_->detach(*frame_, {&windows_->list(), &parts_->list(), &events_->list(), &subroutines_->list(),
                              &linkedEvents_->list()});
  if (editor_ && editor_->actionDialog() == this) editor_->forgetActionDialog();
  storeRectangle("ActionSubroutineDialog", *frame_);
}

void ActionSubroutineDialog::takeFocus() {
  frame_->show();
  subroutines_->list().setFocus();
}

void ActionSubroutineDialog::setEnabled(bool enabled) { frame_->enable(enabled); }

// An id that is none of the other four gives the subroutine list.
NameListPane& ActionSubroutineDialog::pane(unsigned long id) {
  switch (id) {
    case kWindowList: return *windows_;
    case kPartList: return *parts_;
    case kEventList: return *events_;
    case kLinkedEventList: return *linkedEvents_;
    default: return *subroutines_;
  }
}

IPushButton* ActionSubroutineDialog::button(unsigned long id) {
  // The close, switch and help buttons of the row that is shown.
  const bool row = id == kClose || id == kHelp;
  for (auto& b : buttons_)
    if (b->id() == id && (!row || (b->parent() == (showsPartEvents_ ? partEventRow_.get() : subroutineRow_.get()))))
      return b.get();
  return nullptr;
}

// Most states change only some of the buttons, so a full picture takes several calls, and the
// later one wins. 0 turns all off; 1 turns Create, Link and Unlink off; 2 and 3 turn Create off
// and on; 4 is for no selected subroutine; 5 turns Delete and Open on; 6 and 7 stand for linked
// and not linked. After 2 and then 6, Create and Link are off and Unlink is on.
void ActionSubroutineDialog::setButtonState(int state) {
  // Which buttons each state enables (1) or disables (0); -1 leaves a button.
  static const int table[8][5] = {
      // create, delete, open, link, unlink
      {0, 0, 0, 0, 0}, {0, -1, -1, 0, 0}, {0, -1, -1, -1, -1}, {1, -1, -1, -1, -1},
      {-1, 0, 0, 0, 0}, {-1, 1, 1, -1, -1}, {-1, -1, -1, 0, 1}, {-1, -1, -1, 1, 0}};
  // The ids stand in the order of the table's columns; a change to one needs the same change to
  // the other.
  const unsigned long ids[5] = {kCreate, kDelete, kOpen, kLink, kUnlink};
  if (state < 0 || state > 7) return;
  for (int i = 0; i < 5; ++i)
    if (table[state][i] >= 0) enableButton(button(ids[i]), table[state][i] == 1);
}

// Only 20192 is put as a question, so only its callers compare the answer with kYes.
int ActionSubroutineDialog::message(unsigned long id, const std::vector<std::string>& inserts) {
  const bool question = id == 20192;
  return messageBox_->showWithString(kapeca::messageText(id, inserts), question ? kQuestionStyle : kInformationStyle,
                                     question ? 3 : 1);
}

void ActionSubroutineDialog::layout() {
  const ISize size = client_->size();
  const long w = static_cast<long>(size.width()), h = static_cast<long>(size.height());
  if (showsPartEvents_) {
    // The 25 are two outer margins and three gaps of 5. A width of 625 gives columns of 150, at 5,
    // 160, 315 and 470. The last list reaches to w - 5 and so takes up what the division by 4
    // leaves over.
    const long column = (w - 25) / 4;
    windows_->place(IRectangle(5, 5, 5 + column, h - 5));
    parts_->place(IRectangle(10 + column, 5, 10 + 2 * column, h - 5));
    events_->place(IRectangle(15 + 2 * column, 5, 15 + 3 * column, h - 5));
    subroutines_->place(IRectangle(20 + 3 * column, 5, w - 5, h - 5));
  } else {
    const long column = (w - 15) / 2;
    subroutines_->place(IRectangle(5, 5, 5 + column, h - 5));
    linkedEvents_->place(IRectangle(10 + column, 5, w - 5, h - 5));
  }
  auto placeRow = [](ICanvas& row, const std::vector<IPushButton*>& buttons) {
    long x = 5;
    for (IPushButton* b : buttons) {
      b->moveSizeTo(IRectangle(x, 5, x + 85, 30));
      x += 90;
    }
    (void)row;
  };
  // Buttons are sorted into rows by their parent and keep the order in which the constructor made
  // them, which is their order from left to right.
  std::vector<IPushButton*> actions, partRow, subRow;
  for (auto& b : buttons_) {
    if (b->parent() == actionButtons_.get()) actions.push_back(b.get());
    else if (b->parent() == partEventRow_.get()) partRow.push_back(b.get());
    else subRow.push_back(b.get());
  }
  // Create and Link are hidden in this view, so the three remaining buttons are placed without
  // gaps for them.
  if (!showsPartEvents_) actions = {button(kDelete), button(kOpen), button(kUnlink)};
  placeRow(*actionButtons_, actions);
  placeRow(*partEventRow_, partRow);
  placeRow(*subroutineRow_, subRow);
}

void ActionSubroutineDialog::showView(bool partEvents) {
  // Set before anything else: button(), layout() and refreshMarks() all read it to choose the row,
  // the panes and the meaning of the marks.
  showsPartEvents_ = partEvents ? 1 : 0;
  for (NameListPane* pane : {windows_.get(), parts_.get(), events_.get()}) pane->show(partEvents);
  linkedEvents_->show(!partEvents);
  button(kCreate)->show(partEvents);
  button(kLink)->show(partEvents);
  // The two lower rows take turns as the frame's extension. The row going out is removed before
  // the other one is added.
  frame_->removeExtension(partEvents ? subroutineRow_.get() : partEventRow_.get());
  frame_->addExtension(partEvents ? partEventRow_.get() : subroutineRow_.get(), IFrameWindow::belowClient, 35);
  (partEvents ? subroutineRow_ : partEventRow_)->hide();
  (partEvents ? partEventRow_ : subroutineRow_)->show();
  frame_->setDefaultButton(partEvents ? button(kOpen) : button(kToPartEvents));
  frame_->setText(text(partEvents ? 20031 : 20047) + " - " + text(kViewText));
  layout();
  refreshMarks();
  (partEvents ? windows_ : subroutines_)->list().setFocus();
}

void ActionSubroutineDialog::refresh() {
  fillWindows();
  if (!showsPartEvents_) fillLinkedEvents();
}

// Parts and events depend on the chosen window, so their lists and the remembered names are
// emptied along with the windows.
void ActionSubroutineDialog::fillWindows() {
  windows_->clear();
  parts_->clear();
  events_->clear();
  window_ = part_ = event_ = IString();
  clearSubroutineMarks();
  // Must follow clearSubroutineMarks, which can leave Link enabled (state 7). With no event
  // chosen, state 1 turns Create, Link and Unlink off again.
  setButtonState(1);
  GUIDOManager* manager = dialogManager();
  if (!manager) return;
  try {
    Environment* ev = manager->environment();
    // The argument 0 starts the walk over the main windows and 1 continues it. If the manager
    // fails midway, the windows added so far stay in the list.
    for (PWindow* w = manager->getNextMainWindow_E(0); w; w = manager->getNextMainWindow_E(1))
      windows_->addName(IString(w->_get_s_Name(ev)));
  } catch (const MgrException& e) {
    message(20194, {std::to_string(e.errorNumber())});
  }
}

// Relies on window_ being set by the caller. It finds the main window of that name and lists the
// parts below it that have events.
void ActionSubroutineDialog::fillParts() {
  parts_->clear();
  events_->clear();
  part_ = event_ = IString();
  clearSubroutineMarks();
  setButtonState(1);
  GUIDOManager* manager = dialogManager();
  if (!manager) return;
  try {
    Environment* ev = manager->environment();
    for (PWindow* w = manager->getNextMainWindow_E(0); w; w = manager->getNextMainWindow_E(1)) {
      if (IString(w->_get_s_Name(ev)) != window_) continue;
      // The window is listed as a part too, so that its own events can be chosen.
      parts_->addName(window_);
      // The parts that raise events: those whose class has an event list.
      EventListManager lists;
      for (PWindow* p = w->getNextDeepPWindow(ev, false, 1); p; p = w->getNextDeepPWindow(ev, true, 1)) {
        const char* className = p->get_s_ClassName(ev);
        const char* events = lists.getList(className ? className : "");
        // A class without an event list, given as null or as empty text, has nothing to link, so
        // its parts are left out.
        if (events && *events) parts_->addName(IString(p->_get_s_Name(ev)));
      }
      break;
    }
  } catch (const EVLMException& e) {
    message(20194, {std::to_string(e.errorCode()) + " " + std::to_string(e.returnCode())});
  } catch (const MgrException& e) {
    message(20194, {std::to_string(e.errorNumber())});
  }
}

void ActionSubroutineDialog::fillEvents() {
  events_->clear();
  event_ = IString();
  if (showsPartEvents_) clearSubroutineMarks();
  setButtonState(1);
  GUIDOManager* manager = dialogManager();
  if (!manager) return;
  try {
    PWindow* part = manager->getPWindowFromTopParentChildName_E(window_, part_);
    // No part of that name leaves the event list empty and the buttons in state 1.
    if (!part) return;
    EventListManager lists;
    const char* className = part->get_s_ClassName(manager->environment());
    const IString events(lists.getList(className ? className : ""));
    for (unsigned i = 1; i <= events.numWords(); ++i) {
      const IString e = events.word(i);
      // The mark shows whether the event has a subroutine: "* click" when it is linked, "  click"
      // when it is not.
      events_->addName((editor_->getLinkedSubroutine(part, e).empty() ? kUnlinkedMark : kLinkedMark) + e);
    }
  } catch (const EVLMException& e) {
    message(20194, {std::to_string(e.errorCode()) + " " + std::to_string(e.returnCode())});
  } catch (const MgrException& e) {
    message(20194, {std::to_string(e.errorNumber())});
  }
}

// Every item gets the blank mark here; a caller that needs the marks must have them set
// afterwards. State 4 is set before the old selection is looked up, so the buttons stay off when
// that name is gone.
void ActionSubroutineDialog::fillSubroutines() {
  const IString kept = subroutines_->selectedName();
  subroutines_->clear();
  setButtonState(4);
  const IString names = editor_->listActionSubroutines();
  for (unsigned i = 1; i <= names.numWords(); ++i) subroutines_->addName(kUnlinkedMark + names.word(i));
  if (!kept.empty())
    if (const unsigned long at = subroutines_->findItem(kept); at != IBaseListControl::notFound)
      subroutines_->list().select(at);
}

void ActionSubroutineDialog::fillLinkedEvents() {
  const IString kept = linkedEvents_->selectedName();
  linkedEvents_->clear();
  setButtonState(1);
  const IString name = subroutines_->selectedName();
  GUIDOManager* manager = dialogManager();
  // The list shows the links of the selected subroutine, so without one it stays empty.
  if (name.empty() || !manager) return;
  try {
    const IString links = manager->getLinkedPartEvents_E(std::string(name).c_str());
    // "MAIN+OK+click" is shown as "* MAIN OK click". removeLink builds the same text to find the
    // item again, so the two must agree.
    for (unsigned i = 1; i <= links.numWords(); ++i) linkedEvents_->addName(kLinkedMark + plusToBlanks(links.word(i)));
  } catch (const MgrException&) {
  }
  if (!kept.empty())
    if (const unsigned long at = linkedEvents_->findItem(kept); at != IBaseListControl::notFound)
      linkedEvents_->list().select(at);
}

// Gives the chosen event from whichever view is shown. With the part lists, the three names are
// filled in even when the result is false, so callers must test the result. In the other view the
// linked item must have exactly three words; otherwise the arguments are left untouched.
bool ActionSubroutineDialog::partEvent(IString& window, IString& part, IString& event) const {
  if (showsPartEvents_) {
    window = window_;
    part = part_;
    event = event_;
    return windows_->hasSelection() && parts_->hasSelection() && events_->hasSelection();
  }
  const IString item = linkedEvents_->selectedName();
  if (item.numWords() != 3) return false;
  window = item.word(1);
  part = item.word(2);
  event = item.word(3);
  return true;
}

// A missing manager, an unknown part and a manager failure all give an empty name, which callers
// read as "not linked".
IString ActionSubroutineDialog::linkedSubroutine(const IString& window, const IString& part,
                                                 const IString& event) const {
  GUIDOManager* manager = dialogManager();
  if (!manager) return {};
  try {
    PWindow* found = manager->getPWindowFromTopParentChildName_E(window, part);
    return found ? editor_->getLinkedSubroutine(found, event) : IString();
  } catch (const MgrException&) {
    return {};
  }
}

void ActionSubroutineDialog::setMark(NameListPane& pane, const IString& name, bool linked) {
  const unsigned long at = pane.findItem(name);
  if (at == IBaseListControl::notFound) return;
  // The old mark is stripped before the new one goes on, so setting the same mark twice does not
  // lengthen the item.
  pane.list().setItemText(at, (linked ? kLinkedMark : kUnlinkedMark) + withoutMark(pane.list().itemText(at)));
}

// The marks of the subroutines differ in meaning between the views. Beside the part lists a star
// means "linked to the chosen event"; in the subroutine view it means "linked to at least one
// event".
void ActionSubroutineDialog::refreshMarks() {
  GUIDOManager* manager = dialogManager();
  if (showsPartEvents_) {
    if (parts_->hasSelection())
      for (unsigned long i = 0; i < events_->list().count(); ++i) {
        const IString e = withoutMark(events_->list().itemText(i));
        const bool linked = !linkedSubroutine(window_, part_, e).empty();
        events_->list().setItemText(i, (linked ? kLinkedMark : kUnlinkedMark) + e);
      }
    // With an event chosen, this sets the subroutine marks and the buttons anew as well.
    if (events_->hasSelection()) partEventSelected();
    return;
  }
  for (unsigned long i = 0; i < subroutines_->list().count() && manager; ++i) {
    const IString name = withoutMark(subroutines_->list().itemText(i));
    bool linked = false;
    try {
      linked = manager->getLinkedPartEvents_E(std::string(name).c_str()).numWords() > 0;
    } catch (const MgrException&) {
    }
    const IString item = (linked ? kLinkedMark : kUnlinkedMark) + name;
    // Written only when the text differs, so an unchanged item is not set again.
    if (item != subroutines_->list().itemText(i)) subroutines_->list().setItemText(i, item);
  }
  // Also fills the linked events again for the selected subroutine.
  if (subroutines_->list().count() && subroutines_->hasSelection()) subroutineSelected();
}

void ActionSubroutineDialog::partEventSelected() {
  IString window, part, event;
  if (!partEvent(window, part, event)) return;
  // This settles Create alone: off when the source holds a subroutine for this event, on when it
  // does not. The calls below leave that button as it is.
  setButtonState(editor_->actionSubroutineExists(window, part, event) ? 2 : 3);
  const IString linked = linkedSubroutine(window, part, event);
  if (showsPartEvents_) {
    // An event has one linked subroutine at most, so all stars are removed before that one is set.
    // The call also sets state 7 or 4, which stands when the early return below is taken.
    clearSubroutineMarks();
    const unsigned long at = linked.empty() ? IBaseListControl::notFound : subroutines_->findItem(linked);
    if (at == IBaseListControl::notFound) return;
    subroutines_->list().setItemText(at, kLinkedMark + withoutMark(subroutines_->list().itemText(at)));
    // An item that is already selected is handled directly. Otherwise the selection moves to it,
    // and the list's select event is relied on to bring subroutineSelected.
    if (subroutines_->list().selection() == at) subroutineSelected();
    else subroutines_->list().select(at);
    return;
  }
  // In the subroutine view Unlink is offered only when the chosen event is linked to the selected
  // subroutine.
  if (!subroutines_->hasSelection()) setButtonState(4);
  else setButtonState(linked == subroutines_->selectedName() ? 6 : 7);
}

void ActionSubroutineDialog::clearSubroutineMarks() {
  for (unsigned long i = 0; i < subroutines_->list().count(); ++i) {
    const IString item = kUnlinkedMark + withoutMark(subroutines_->list().itemText(i));
    if (item != subroutines_->list().itemText(i)) subroutines_->list().setItemText(i, item);
  }
  // The marks are gone, so the selected subroutine counts as not linked: Link on, Unlink off.
  // Callers that know better set their state after this call.
  setButtonState(subroutines_->hasSelection() ? 7 : 4);
}

void ActionSubroutineDialog::subroutineSelected() {
  setButtonState(5);
  const IString name = subroutines_->selectedName();
  if (showsPartEvents_) {
    IString window, part, event;
    if (partEvent(window, part, event)) setButtonState(linkedSubroutine(window, part, event) == name ? 6 : 7);
    else setButtonState(1);
    return;
  }
  // fillLinkedEvents sets state 1, so Unlink stays off until one of the linked events is chosen,
  // while Delete and Open stay on.
  fillLinkedEvents();
}

void ActionSubroutineDialog::listSelected(unsigned long listId) {
  NameListPane& list = pane(listId);
  list.showSelection();
  switch (listId) {
    case kWindowList:
      // Set before fillParts, which searches for this name and empties the part and event names
      // that belonged to the old window.
      window_ = list.selectedName();
      fillParts();
      return;
    case kPartList:
      // Set before fillEvents, which looks the part up by window_ and part_.
      part_ = list.selectedName();
      fillEvents();
      return;
    case kEventList:
      event_ = list.selectedName();
      partEventSelected();
      return;
    case kSubroutineList:
      subroutineSelected();
      return;
    case kLinkedEventList:
      partEventSelected();
      return;
    default:
      return;
  }
}

void ActionSubroutineDialog::listEntered(unsigned long listId) {
  if (listId == kSubroutineList) {
    command(kOpen);
    return;
  }
  // Entering an event runs Create. The flag keeps a second enter from starting another Create
  // while the first is still running, for example while its message is shown. Entering a window or
  // a part does nothing.
  if ((listId == kEventList || listId == kLinkedEventList) && !commandPending_) {
    commandPending_ = 1;
    command(kCreate);
    commandPending_ = 0;
  }
}

// `name` is the subroutine the link led to, which need not be the selected one: the Link command
// passes the old subroutine here.
void ActionSubroutineDialog::removeLink(const IString& window, const IString& part, const IString& event,
                                        const IString& name) {
  editor_->deleteLink(window, part, event);
  if (showsPartEvents_) {
    setMark(*events_, event, false);
    setMark(*subroutines_, name, false);
  } else {
    const unsigned long at =
        linkedEvents_->list().locateText(kLinkedMark + window + " " + part + " " + event);
    if (at != IBaseListControl::notFound) linkedEvents_->list().remove(at);
    GUIDOManager* manager = dialogManager();
    bool still = false;
    try {
      still = manager && manager->getLinkedPartEvents_E(std::string(name).c_str()).numWords() > 0;
    } catch (const MgrException&) {
    }
    // In this view the star stands for any link, so it is taken off only when the manager reports
    // no other event for the subroutine.
    if (!still) setMark(*subroutines_, name, false);
  }
  setButtonState(7);
}

void ActionSubroutineDialog::command(unsigned long id) {
  IString window, part, event;
  // The event, the name and the selection are read before anything is changed, since the cases
  // below alter the lists and messages can let the dialog be refreshed.
  const bool complete = partEvent(window, part, event);
  const IString name = subroutines_->selectedName();
  const bool selected = subroutines_->hasSelection();
  auto dropItem = [&] {
    const unsigned long at = subroutines_->findItem(name);
    if (at != IBaseListControl::notFound) subroutines_->list().remove(at);
    subroutines_->showSelection();
    // State 4 turns Delete, Open, Link and Unlink off and state 3 turns Create on, so together
    // they leave Create as the only enabled one of the five.
    setButtonState(4);
    setButtonState(3);
  };
  switch (id) {
    case kCreate: {
      if (!complete) return;
      // Create does not go to an existing subroutine: it reports it and leaves source and lists as
      // they are.
      if (editor_->actionSubroutineExists(window, part, event)) {
        message(20190);
        return;
      }
      editor_->createOrLocateActionSubroutine(window, part, event);
      if (showsPartEvents_) setMark(*events_, event, true);
      setButtonState(2);
      setButtonState(6);
      // The name as the source holds it (the macros write it in upper case).
      const unsigned long at = subroutines_->addName(
          kLinkedMark + IString::upperCase(SrcEditor::defaultSubroutineName(window, part, event)));
      // addName returns the sorted position, so the new subroutine is selected wherever it landed.
      subroutines_->list().select(at);
      return;
    }
    case kDelete: {
      if (!selected) return;
      GUIDOManager* manager = dialogManager();
      IString links;
      try {
        if (manager) links = manager->getLinkedPartEvents_E(std::string(name).c_str());
      } catch (const MgrException&) {
      }
      if (links.numWords()) {
        // Any answer but Yes ends the command before a link or the subroutine has been touched.
        if (message(20192) != NylMessageBox::kYes) return;
        for (unsigned i = 1; i <= links.numWords(); ++i) {
          const IString linked = plusToBlanks(links.word(i));
          // The links go before the subroutine itself, so that no event is left pointing to a
          // subroutine that has been deleted.
          if (linked.numWords() == 3) removeLink(linked.word(1), linked.word(2), linked.word(3), name);
        }
      }
      // The item is dropped in both cases: after a deletion, and when the source no longer held
      // the subroutine.
      if (editor_->actionSubroutineExists(name)) editor_->deleteActionSubroutine(name);
      else message(20191);
      dropItem();
      return;
    }
    case kOpen:
      if (!selected) return;
      if (editor_->actionSubroutineExists(name)) {
        editor_->locateActionSubroutine(name);
      } else {
        message(20191);
        dropItem();
      }
      return;
    case kLink: {
      if (!selected || !complete) return;
      const IString old = linkedSubroutine(window, part, event);
      // An event keeps a single link, so an existing one is replaced only after a Yes and is
      // removed before the new one is made.
      if (!old.empty()) {
        if (message(20192) != NylMessageBox::kYes) return;
        removeLink(window, part, event, old);
      }
      editor_->createLink(window, part, event, name);
      if (showsPartEvents_) setMark(*events_, event, true);
      setButtonState(2);
      // Must come after removeLink, which ends in state 7. Now Link is off and Unlink is on.
      setButtonState(6);
      setMark(*subroutines_, name, true);
      // Link has just been disabled, so the focus moves to the button that is now usable. The
      // Unlink command does the same the other way round.
      if (IPushButton* b = button(kUnlink)) b->setFocus();
      return;
    }
    case kUnlink: {
      if (!selected || !complete) return;
      const IString old = linkedSubroutine(window, part, event);
      // An event linked to a different subroutine is refused, so Unlink removes only the link
      // shown by the selection. When no link is found, the command goes on to deleteLink.
      if (!old.empty() && old != name) {
        message(20193);
        return;
      }
      removeLink(window, part, event, name);
      if (IPushButton* b = button(kLink)) b->setFocus();
      return;
    }
    case kToSubroutines:
      showView(false);
      return;
    case kToPartEvents:
      showView(true);
      return;
    case kClose:
      frame_->close();
      return;
    case kHelp:
      NylGlobal::showHelpPanel(20000);
      return;
    default:
      return;
  }
}
