/*
 * Gives the text pages their button row, edit commands and menus, and carries out a document
 * page's work by sending command strings to its editor view. A command is tried against the
 * derived page's own numbers first and falls through to the base class when none fits. Menus are
 * built the other way round: the base fills in the default items, then the derived page adds to
 * them and greys some out. Selection and editability are not stored here but asked of the editor
 * when needed.
 */
#include "forms/formclient/source/editorpage.h"

#include <utility>

#include "forms/formclient/client/frameclient.h"
#include "forms/formclient/containers/room.h"
#include "forms/formclient/design/room.h"
#include "forms/formclient/source/sourceview.h"
#include "forms/formshell/basicdialog.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/lumomenu.h"
#include "forms/formshell/settings.h"
#include "forms/formshell/lumowindow.h"
#include "forms/formshell/strings.h"
#include "platform/classlib/gui/imenu.h"

namespace {

// Commands of the text pages' Edit pull-down.
namespace editcmd {
enum : unsigned long {
  undo = 4208, undoKey = 3006, cut = 4210, copy = 4211, paste = 4212, remove = 4213, duplicate = 4214,
  selectAll = 4216, deselectAll = 4217, findChange = 5472, findNext = 5473, findPrevious = 5474,
  findSelected = 5475, mark = 5476, markLine = 5477, markCharacters = 5478, markRectangle = 5479, unmark = 5480,
  goTo = 5485, goToLine = 5486, quickMark = 5488, jump = 5489, setQuickMark = 5490, filter = 5493,
  filterSelected = 5494
};
}  // namespace editcmd

// The editor commands of the find, mark, go-to and filter items.
struct EditorItem {
  unsigned long id;
  const char* command;
};
// Items whose whole work is one editor command. An id listed here runs in both modes, since the
// lookup in commandToExecute does not test the edit mode; undo is left out because it has
// conditions of its own.
constexpr EditorItem kEditorItems[] = {
    {editcmd::findChange, "QV_FINDCHANGE"}, {editcmd::findNext, "QV_FINDNEXT"},     {editcmd::findPrevious, "QV_FINDPREV"},
    {editcmd::findSelected, "QV_FINDSEL"},  {editcmd::markLine, "QV_MARKLINE"},     {editcmd::markCharacters, "QV_MARKCHAR"},
    {editcmd::markRectangle, "QV_MARKRECT"}, {editcmd::unmark, "QV_UNMARK"},        {editcmd::goToLine, "QV_LINE"},
    {editcmd::quickMark, "QV_QUICKMARK"},   {editcmd::jump, "QV_JUMP"},             {editcmd::setQuickMark, "QV_SETQUICK"},
    {editcmd::filter, "QV_FILTER"},         {editcmd::filterSelected, "QV_FILTERSEL"},
};


// The number of changes of the source page's text, as it answers.
IString sourceChanges() {
  // The count comes from the client's source page, whichever page asks. Outside a designer frame,
  // or while there is no source page, the answer stays empty, which isCountAboveZero reads as 0,
  // so undo is then neither offered nor run.
  FrameClient* client = nullptr;
  if (auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame()))
    client = dynamic_cast<FrameClient*>(frame->clientWindowPtr());
  SourceEditView* source = client ? client->existingSourceView() : nullptr;
  IString answer;
  if (source) source->query("CHANGES", answer);
  return answer;
}

}  // namespace

// Looks at the characters instead of converting them, so a very long number cannot overflow. "0"
// and "000" give 0 and "007" gives 1; an empty answer, "-1" or "12 " gives 0 because something
// other than digits, or nothing, came back.
int isCountAboveZero(const IString& answer) {
  const std::string text = answer.str();
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  return text.find_first_not_of('0') != std::string::npos ? 1 : 0;
}

// ---- EditablePage -----------------------------------------------------------------------------

// The page's buttons send their commands to the page.
class EditablePage::Commands : public ICommandHandler {
 public:
  explicit Commands(EditablePage& p) : page(p) {}
  bool command(ICommandEvent& event) override {
    const unsigned long id = event.commandId();
    // Other ids are declined, so that the next handler can have them.
    if (id != refreshId && id != SourceEditView::editCommand && id != SourceEditView::returnCommand &&
        id != refreshCommand)
      return false;
    bool handled = false;
    // The button's own id is turned into refreshCommand before the page sees it. handled stays
    // false unless the page's answer was really assigned.
    guardedHandler([&] { handled = page.commandToExecute(id == refreshId ? refreshCommand : id); });
    return handled;
  }
  EditablePage& page;
};

// The refresh button takes the first cell, so buttons that a derived constructor adds later stand
// to its right. The fly-over handler is made only together with this button, which is why
// applyTooltipOption has to test for both.
EditablePage::EditablePage(unsigned long id, IWindow* parent, IWindow* owner, bool withRefreshButton)
    : UtilityNotebookPage(id, parent, owner), commands(std::make_unique<Commands>(*this)) {
  commands->handleEventsFor(this);
  if (withRefreshButton) {
    refresh = std::make_unique<IPushButton>(refreshId, this, this, IRectangle(), RString::orEmpty(refreshId));
    addToolButton(refresh.get());
    flyOver = std::make_unique<IFlyOverHelpHandler>(100, 100);
    applyTooltipOption(Settings::tooltipOptions());
  }
}

// flyOverActive records whether the handler is attached to the page, so that the same option given
// twice neither attaches nor detaches it a second time. A number other than 0 and 2 works like 1.
void EditablePage::applyTooltipOption(unsigned short option) {
  if (!refresh || !flyOver) return;
  if (option == 0) {
    if (flyOverActive) flyOver->stopHandlingEventsFor(this);
    flyStyle = 0;
    flyOverActive = 0;
    return;
  }
  if (!flyOverActive) flyOver->handleEventsFor(this);
  flyOverActive = 1;
  // The long form adds the text to the status line as well.
  flyStyle = option == 2 ? 1 : 0;
  // The third argument is the status line's text. Option 1 passes 3023 and 0, option 2 passes 3023
  // twice; going from 2 back to 1 therefore has to set the texts again, not just flip the flag.
  flyOver->setHelpText(refresh->handle(), refreshId, flyStyle ? refreshId : 0ul);
  for (const auto& [button, textId] : flyButtons)
    flyOver->setHelpText(button->handle(), textId, flyStyle ? textId : 0ul);
}

// The page keeps a plain pointer and does not own the button, which must stay alive as long as the
// options can change. The pair is remembered even while the help is off, so that
// applyTooltipOption can supply the text when it is turned on.
void EditablePage::addFlyOverButton(IPushButton* button, unsigned long textId) {
  flyButtons.emplace_back(button, textId);
  // An active flag implies that flyOver exists, so the pointer needs no test of its own.
  if (flyOverActive) flyOver->setHelpText(button->handle(), textId, flyStyle ? textId : 0ul);
}

void EditablePage::settingsChanged(unsigned short) { applyTooltipOption(Settings::tooltipOptions()); }

// focusedpage is shared by the pages and would dangle if it still pointed here. The handlers are
// detached in the body because the members that own them are destroyed only after it.
EditablePage::~EditablePage() {
  if (LumoClientWindow::focusedpage == this) LumoClientWindow::focusedpage = nullptr;
  if (flyOver && flyOverActive) flyOver->stopHandlingEventsFor(this);
  commands->stopHandlingEventsFor(this);
}

// toolColumn is the next free column of the first row and grows with each button.
void EditablePage::addToolButton(IWindow* button) {
  addToCell(button, toolColumn, 1);
  ++toolColumn;
}

// Call this after the last addToolButton, because the span is taken from the columns counted so
// far. With three buttons toolColumn is 4: the text covers columns 1 to 4 of row 2, and the empty
// column 4 takes up the spare width, so the buttons keep theirs.
void EditablePage::placeTextWindow(IWindow* window) {
  addToCell(window, 1, 2, toolColumn, 1);
  setColumnWidth(toolColumn > 1 ? toolColumn : 1, 0, true);
  setRowHeight(2, 0, true);
}

FrameClient* EditablePage::frameClient() {
  auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame());
  return frame ? dynamic_cast<FrameClient*>(frame->clientWindowPtr()) : nullptr;
}

// An edit command whose condition fails still answers true: a cut without a selection ends here
// and is not offered to the base class.
bool EditablePage::commandToExecute(unsigned long command) {
  const auto clipboardHasText = [] {
    FrameClient* client = frameClient();
    return client && client->clipBoard().hasText() != 0;
  };
  switch (command) {
    case refreshId: case refreshCommand: {
      WaitPointer wait;
      reload(1);
      return true;
    }
    case editcmd::cut: if (hasSelection() && isEditable()) cut(); return true;
    case editcmd::copy: if (hasSelection()) copy(); return true;
    case editcmd::paste: if (clipboardHasText() && isEditable()) paste(); return true;
    case editcmd::remove: if (hasSelection() && isEditable()) clear(); return true;
    case editcmd::duplicate:
      if (hasSelection() && isEditable()) {
        // Works through the clipboard, so its former content is replaced; the copy must come
        // before the two pastes that use it.
        copy();
        paste();
        paste();
      }
      return true;
    case editcmd::selectAll: selectAll(1); return true;
    case editcmd::deselectAll: selectAll(0); return true;
    default: return CommonLumoPage::commandToExecute(command);
  }
}

bool EditablePage::updateEditMenu(IMenu& menu) {
  LumoMenu::setDefaultEditMenu(menu);
  const int selection = hasSelection(), editable = isEditable();
  // With a selection in read-only text, copy and deselect stay usable while the three changing
  // items are greyed. Without a selection all five are greyed, editable or not.
  if (!selection) disableItems(menu, {editcmd::copy, editcmd::duplicate, editcmd::remove, editcmd::cut, editcmd::deselectAll});
  else if (!editable) disableItems(menu, {editcmd::duplicate, editcmd::remove, editcmd::cut});
  // Starts as false, so paste is greyed unless the step below gets a positive answer from the
  // clipboard.
  bool text = false;
  menuStep([&] {
    FrameClient* client = frameClient();
    text = client && client->clipBoard().hasText() != 0;
  });
  if (!text || !editable) disableItems(menu, {editcmd::paste});
  return true;
}

// ---- RefreshableQuillet -----------------------------------------------------------------------

// The page, or its editor's window, took the focus: the page receives
// commands first and the editor's display is brought up to date; the
// keyboard goes on to the editor's window.
class RefreshableQuillet::FocusWatch : public IFocusHandler {
 public:
  explicit FocusWatch(RefreshableQuillet& page) : page_(page) {}

 protected:
  // The qualified call registers the page without running RefreshableQuillet's own setFocusedPage,
  // which would also move the focus. The answer is false throughout, so other handlers still see
  // the event.
  bool gotFocus(IControlEvent& event) override {
    // The page takes the commands even while it shows no document.
    page_.CommonLumoPage::setFocusedPage();
    if (!page_.view_) return false;
    page_.doit(IString("SSHOW"));
    IQuilletWindow* window = page_.view_->quilletWindow();
    // This handler watches both the page and the editor's client window. When the event comes from
    // the client window the keyboard is already there, and the focus is passed on only in the
    // other cases.
    if (!window || event.window() != window->clientWindow()) page_.focusEditorWindow();
    return false;
  }

 private:
  RefreshableQuillet& page_;
};

// A click of the second button in the page's editor window opens the
// page's pop-up menu there.
class RefreshableQuillet::PopUpWatch : public IMouseHandler {
 public:
  explicit PopUpWatch(RefreshableQuillet& page) : page_(page) {}

 protected:
  // Presses and releases of the second button are both taken, so that they go no further, but the
  // menu opens on the release alone. Other buttons are left to the editor.
  bool mouseClicked(IMouseClickEvent& event) override {
    if (event.mouseButton() != IMouseClickEvent::button2) return false;
    if (event.mouseAction() == IMouseClickEvent::up) page_.makePopUpMenu(event.window(), event.mousePosition());
    return true;
  }

 private:
  RefreshableQuillet& page_;
};

// Defined here, where the watchers' classes are whole.
RefreshableQuillet::RefreshableQuillet(unsigned long id, IWindow* parent, IWindow* owner, bool withRefreshButton)
    : EditablePage(id, parent, owner, withRefreshButton),
      focusWatch(std::make_unique<FocusWatch>(*this)),
      popUpWatch(std::make_unique<PopUpWatch>(*this)) {
  // The page takes the commands on the focus from the start, before it
  // shows a document.
  focusWatch->handleEventsFor(this);
}

// The watchers refer back to this page and go while it is still whole; the view is closed last. A
// derived page that owns the editor's window has to call dropView before freeing it, since this
// destructor runs after the derived one.
RefreshableQuillet::~RefreshableQuillet() {
  popUp.reset();
  popUpWatch.reset();
  focusWatch.reset();
  view_.reset();
}

bool RefreshableQuillet::makePopUpMenu(IWindow* of, const IPoint& at) {
  // The items are the frame's commands, which it offers to the focused page
  // first; the last pop-up goes when the next one comes.
  IWindow* frame = CommonView::frame();
  // Without a usable frame the commands go to the window that was asked, or to the page itself.
  if (!frame || frame == IWindow::desktopWindow()) frame = of ? of : this;
  // Held in a member so that the menu outlives this call.
  popUp = std::make_unique<IPopUpMenu>(IResourceId(popUpMenuId, designerResources()), frame);
  for (unsigned long id : {editcmd::findChange, editcmd::filter})
    LumoMenu::addItemToMenu(*popUp, static_cast<LumoMenu::menuId>(id), 0, 0, 0, 0);
  popUp->show(at, of ? of : this);
  return true;
}

// A null argument just closes the present view. Focus and mouse events of the text arrive at the
// editor's client window and not at the page, so the watchers are attached there once the new view
// has a window.
void RefreshableQuillet::setView(std::unique_ptr<IQuilletView> next) {
  view_.reset();
  view_ = std::move(next);
  if (IQuilletWindow* window = view_ ? view_->quilletWindow() : nullptr)
    if (IWindow* client = window->clientWindow()) {
      focusWatch->handleEventsFor(client);
      popUpWatch->handleEventsFor(client);
    }
}

// lasterror is read straight after the command, before a later one can replace the result.
int RefreshableQuillet::doitRC(const IString& command) {
  if (!view_) return -1;
  view_->doit(command.str().c_str());
  return view_->lasterror();
}

IString& RefreshableQuillet::query(const char* name, IString& value) {
  if (view_) view_->query(name, value);
  return value;
}

// Without a view this gives an empty string, which the callers below read as "no": no selection
// and not editable.
IString RefreshableQuillet::query(const char* name) {
  IString value;
  return query(name, value);
}

void RefreshableQuillet::cut() {
  doit(IString("QV_CLIPCUT"));
  doit(IString("SSHOW"));
}
void RefreshableQuillet::copy() { doit(IString("QV_CLIPCOPY")); }
void RefreshableQuillet::paste() {
  doit(IString("QV_CLIPPASTE"));
  doit(IString("SSHOW"));
}
void RefreshableQuillet::clear() {
  doit(IString("block delete"));
  doit(IString("SSHOW"));
}
// The old block is cleared in both cases. For 1, a stream mark at the top and another at the
// bottom then enclose the whole text; with 0, or a value other than 1, the clearing is all that
// happens.
void RefreshableQuillet::selectAll(int on) {
  doit(IString("block clear"));
  if (on == 1)
    for (const char* step : {"top", "block mark stream", "bottom", "block mark stream"}) doit(IString(step));
  doit(IString("SSHOW"));
}

// Both switches must read exactly OFF. Either one being ON, or an empty answer, makes the page
// read-only for the menus and commands.
int RefreshableQuillet::isEditable() {
  if (query("readonly").str() != "OFF") return 0;
  return query("browse").str() == "OFF" ? 1 : 0;
}

int RefreshableQuillet::hasSelection() { return isCountAboveZero(query("blocklength")); }

void RefreshableQuillet::showAndFocus() {
  if (!view_) return;
  doit(IString("SSHOW"));
  focusEditorWindow();
}

// The page is registered before the focus moves, so commands already reach it when the editor's
// window takes the keyboard.
int RefreshableQuillet::setFocusedPage() {
  CommonLumoPage::setFocusedPage();
  showAndFocus();
  return 0;
}

void RefreshableQuillet::focusEditorWindow() {
  // Typing goes to the editor's window.
  if (IQuilletWindow* window = view_ ? view_->quilletWindow() : nullptr)
    if (IWindow* client = window->clientWindow()) client->setFocus();
}

bool RefreshableQuillet::commandToExecute(unsigned long command) {
  if (command == editcmd::undo || command == editcmd::undoKey) {
    FrameClient* client = frameClient();
    // Outside the edit mode undo is declined, not swallowed, so that another taker can have it.
    // Inside it the command counts as handled even when there is no change to undo.
    if (!client || client->editModeState(0) == 0) return false;
    WaitPointer wait;
    if (isCountAboveZero(sourceChanges())) doit(IString("QV_UNDO"));
    doit(IString("SSHOW"));
    return true;
  }
  for (const EditorItem& item : kEditorItems)
    if (item.id == command) {
      doit(IString(item.command));
      doit(IString("SSHOW"));
      return true;
    }
  return EditablePage::commandToExecute(command);
}

bool RefreshableQuillet::updateEditMenu(IMenu& menu) {
  FrameClient* client = frameClient();
  const bool editMode = client && client->editModeState(0) == 1;
  // Has to run before the lines below, because it sets up the default menu that they extend.
  EditablePage::updateEditMenu(menu);
  const int selection = hasSelection();
  menuStep([&] { LumoMenu::addSeparatorToMenu(menu, 0); });
  for (unsigned long id : {editcmd::findChange, editcmd::findNext, editcmd::findPrevious, editcmd::findSelected})
    menuStep([&] { LumoMenu::addItemToMenu(menu, static_cast<LumoMenu::menuId>(id), 0, 0, 0, 0); });
  if (editMode) {
    menuStep([&] { menu.enableItem(editcmd::undo, isCountAboveZero(sourceChanges()) == 1); });
    // The submenu is added before its items, which name it as their parent. It exists in the edit
    // mode only, and so the greying of unmark belongs in this branch too.
    menuStep([&] { menu.addSubmenu(editcmd::mark, RString::orEmpty(editcmd::mark)); });
    for (unsigned long id : {editcmd::markLine, editcmd::markCharacters, editcmd::markRectangle, editcmd::unmark})
      menuStep([&] { LumoMenu::addItemToMenu(menu, static_cast<LumoMenu::menuId>(id), editcmd::mark, 0, 0, 0); });
    if (!selection) menuStep([&] { menu.disableItem(editcmd::unmark); });
  }
  menuStep([&] { menu.addSubmenu(editcmd::goTo, RString::orEmpty(editcmd::goTo)); });
  for (unsigned long id : {editcmd::goToLine, editcmd::quickMark, editcmd::jump})
    menuStep([&] { LumoMenu::addItemToMenu(menu, static_cast<LumoMenu::menuId>(id), editcmd::goTo, 0, 0, 0); });
  menuStep([&] { LumoMenu::addItemToMenu(menu, editcmd::setQuickMark, 0, 0, 0, 0); });
  if (!selection) menuStep([&] { menu.disableItem(editcmd::findSelected); });
  return true;
}

// Adds the two filter items after the default ones; commandToExecute finds their commands in
// kEditorItems.
bool RefreshableQuillet::updateViewMenu(IMenu& menu) {
  menuStep([&] { LumoMenu::setDefaultViewMenu(menu); });
  menuStep([&] { LumoMenu::addSeparatorToMenu(menu, 0); });
  menuStep([&] { LumoMenu::addItemToMenu(menu, editcmd::filter, 0, 0, 0, 0); });
  menuStep([&] { LumoMenu::addItemToMenu(menu, editcmd::filterSelected, 0, 0, 0, 0); });
  return true;
}
