// The list frame: its construction per kind, its commands with their check
// marks and enabling rules, and its settings in the workbench profile.
#include "workbench/errorlist/listwindow.h"


#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "editor/editorcore.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"
#include "workbench/errorlist/dialogs.h"
#include "workbench/errorlist/internal.h"
#include "workbench/errorlist/listids.h"

using namespace errorlist;

namespace {

constexpr unsigned long kFrameId = listid::menuBar::kPage, kMenuId = listid::menuBar::kPage, kContainerId = 2001,
                        kToolBarId = 1070;
constexpr const char* kProfileName = "Application settings";
constexpr const char* kProfileFile = "ZOLCMERROW.INI";

// Tool-bar buttons: id, text and picture (of the tool bitmaps, or of the
// list's own library for the search); a gap before those that start a
// group.
struct ToolButton {
  // Also the command id that the handler receives, and the id by which updateMenuState and
  // setExpandStates find the button.
  unsigned long id;
  unsigned long text;
  // Looked up in the tool bitmaps, except for kPictureSearch, which arrangeToolBar takes from the
  // list's own library.
  unsigned long picture;
  bool newGroup;
};
constexpr ToolButton kToolButtons[] = {
    {1081, listtext::kSearch, listtext::kPictureSearch, true},
    {1071, listtext::kOpenButtonText, 2, false},
    {1080, listtext::kRefresh, 30, false},
    {1072, listtext::kClear, 29, false},
    {1073, listtext::kCopy, 8, true},
    {1075, listtext::kFind, 12, false},
    {1076, listtext::kNext, 28, false},
    {1077, listtext::kCollapse, 38, true},
    {1078, listtext::kExpand, 37, false},
    {1079, listtext::kShell, 27, true},
};

// The library object is made on the first call and then shared by the buttons of both kinds of
// window.
const IResourceLibrary& toolBitmaps() {
  static IResourceLibrary library("ZOLWRC40");
  return library;
}

// These names are the profile sections that loadSettings and saveSettings use. With a changed name
// the constructor would not find the saved section and would apply the defaults.
const char* sectionOf(ListWindowType kind) { return kind == searchResults ? "Multi-File Search" : "Error List"; }

std::string flag(bool on) { return on ? "1" : "0"; }

}  // namespace

// Returns a reference, so a caller can fill or empty the slot as well as read it. There is one
// slot for the search window and one for any other kind; the destructor empties the slot of its
// own window.
ListWindow*& listWindowSlot(ListWindowType kind) {
  static ListWindow* errors = nullptr;
  static ListWindow* search = nullptr;
  return kind == searchResults ? search : errors;
}

// The order of construction matters: the settings set check marks and container options, so menu
// bar and container must exist before them, and arrangeToolBar reads the check marks, so it
// follows them.
ListWindow::ListWindow(IWindow* owner, IWindow* extra, ListWindowType kind)
    : IFrameWindow(kFrameId, nullptr, owner, IRectangle(), defaultStyle(), IString()), kind_(kind),
      isSearch_(kind == searchResults ? 1 : 0), extra_(extra), owner_(owner) {
  toolBar_ = std::make_unique<IToolBar>(kToolBarId, this);
  flyOver_ = std::make_unique<IFlyOverHelpHandler>(500, 250);
  infoArea_ = std::make_unique<myInfoArea>(this, kListLibrary, 0);
  handler_ = std::make_unique<ListWindowCommandHandler>(this);
  // A failure leaves help_ null and the window goes on without help; later uses of help_ test for
  // that.
  try {
    help_ = std::make_unique<IMerrowHelpWindow>(this);
  } catch (const IException&) {
  }
  MerrowProfile profile(kProfileName, kProfileFile);
  menuBar_ = std::make_unique<IMenuBar>(IResourceId(kMenuId, listLibrary()), this);
  title_ = std::make_unique<ITitle>(this, listText(text::kTitleErrors));
  containerHolder_ = std::make_unique<listContainer>(kContainerId, this, this, this, nullptr, kind);
  container_ = containerHolder_.get();
  // A missing key makes loadSettings throw halfway, with part of the settings already applied. The
  // defaults then set filter, refresh and insertion anew, and the information line tells the user.
  if (profile.containsApplication(sectionOf(kind))) {
    try {
      loadSettings(profile);
    } catch (const IException&) {
      setDefaultSettings();
      showListText(text::kSettingsDefaulted);
    }
  } else {
    setDefaultSettings();
  }
  arrangeToolBar();
  if (help_) {
    try {
      help_->addLibraries("ZOLZR400.IDM ZOLEE400.IDM HELP.IDM");
    } catch (const IException&) {
      // The window stays usable without these libraries: the user gets a message and four menu
      // items are disabled. help_ itself remains set, so showHelpPanel still tries to show its
      // panels.
      MsgInfo m(MsgInfo::resourceLibrary, kCommonLibrary, "ZOL", msg::kHelpFiles, 0, "errorlist", 861, 2097193,
                "ZOLZR400.IDM ZOLEE400.IDM HELP.IDM");
      m.show(this, IString(), 0, kLogFile);
      for (unsigned long id : {1064ul, 1062ul, 1061ul, 1063ul}) menuBar_->disableItem(id);
    }
  }
  if (kind == searchResults) {
    // Each kind of window deletes the menu items it does not use. That is why code shared by both
    // kinds, such as updateMenuState and saveSettings, asks containsItem before it touches an
    // item.
    for (unsigned long id : {1030ul, 1040ul, 1056ul})
      if (menuBar_->containsItem(id)) menuBar_->deleteItem(id);
    title_->setObjectText(listText(text::kTitleSearch));
    if (help_) {
      try {
        help_->setHelpTable(IResourceId(listid::searchHelp::kPage, listLibrary()));
      } catch (const IException&) {
      }
    }
  } else {
    for (unsigned long id : {1003ul, 1053ul})
      if (menuBar_->containsItem(id)) menuBar_->deleteItem(id);
    // The Options menu of the error list parts its first two entries from
    // each other and from the rest with divider lines.
    constexpr unsigned long kOptions = listid::menuBar::kOptionsMenu;
    if (menuBar_->containsItem(kOptions)) {
      // The second position already counts the first divider. Entries A B C become A, divider, B,
      // C after the insertion at 1, and the insertion at 3 then puts the other divider between B
      // and C.
      for (unsigned long at : {1ul, 3ul}) {
        menuBar_->addTextAt(listContainer::menuDivider, IString(), at, kOptions);
        menuBar_->setItemSeparator(listContainer::menuDivider);
      }
    }
  }
  // Commands are let in only here, because the handler uses container_ and menuBar_ without
  // testing them for null.
  handler_->handleEventsFor(this);
  setClient(container_);
  updateMenuState(false);
  if (!hasIcon()) {
    try {
      setIcon(IResourceId(kind == searchResults ? 4808 : 4802, listLibrary()));
    } catch (const IException&) {
    }
  }
}

// The search is stopped and joined before the parts of the window are taken down. The check marks
// are still needed after that, for the automatic deletion and for saveSettings, so both run while
// the menu bar exists.
ListWindow::~ListWindow() {
  stopSearch(0);
  joinSearch();
  if (flyOverOn_) flyOver_->stopHandlingEventsFor(toolBar_.get());
  handler_->stopHandlingEventsFor(this);
  closeDialogs();
  if (menuBar_->isItemChecked(listid::menuBar::kAutoDeleteEventsFiles)) deleteHistoryFiles();
  // The slot may already hold another window of this kind, which must stay registered.
  if (listWindowSlot(kind_) == this) listWindowSlot(kind_) = nullptr;
  // An exception that left the destructor would end the program, so a failed save just loses the
  // settings of this session.
  try {
    saveSettings();
  } catch (const IException&) {
  }
  // The items are the list's: emptied before the control goes.
  container_->setRefresh(false);
}

void ListWindow::closeWindow() {
  IFrameWindow::closeWindow();
  // Nothing more is to be done when the frame is still visible after the close, or when the
  // application is set not to end with its last window.
  if (isVisible() || !QGuiApplication::quitOnLastWindowClosed()) return;
  // Qt ends the program when its last primary window closes; a hidden frame
  // is not closed, so with the editor's window closed before it nothing
  // would end the program.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Hidden windows, popups, tool tips and windows without WA_QuitOnClose do not keep the program
    // running.
    const Qt::WindowType type = w->windowType();
    if (!w->isVisible() || !w->testAttribute(Qt::WA_QuitOnClose) || type == Qt::Popup || type == Qt::ToolTip)
      continue;
    // A window with a transient parent, such as a dialog, belongs to another window and does not
    // count as a primary one. The first window that passes all these tests ends the method without
    // quitting.
    if (w->windowHandle() && w->windowHandle()->transientParent()) continue;
    return;
  }
  QCoreApplication::quit();
}

void ListWindow::showProductInformation() {
  UtilShowProductLogo(1, handle().asUnsigned(), "V3R1M0");
}

void ListWindow::showHelpPanel(unsigned long panel) {
  if (!help_) return;
  try {
    help_->show(panel);
  } catch (const IException&) {
    // A help library without the panel: the request shows nothing.
  }
}

bool ListWindow::hasOpenDialog() const {
  // runDialog fills a slot just for the time its dialog is up, so a pointer that is not null means
  // an open dialog.
  for (ErrorListDialog* d : dialogs)
    if (d) return true;
  return false;
}

// False as well when the menu has no such item, so callers need not ask for the kind of window.
bool ListWindow::isShowOnUpdate() const {
  return menuBar_->containsItem(listid::menuBar::kShowOnUpdate) &&
         menuBar_->isItemChecked(listid::menuBar::kShowOnUpdate);
}

IWindow& ListWindow::show(bool visible) {
  // Hiding the frame clears firstShow_, and from then on each showing starts with an empty
  // information line. While firstShow_ is still set, a text such as the constructor's notice about
  // defaulted settings stays readable.
  if (visible && !firstShow_) infoArea_->setInactiveText(IString());
  if (!visible) firstShow_ = 0;
  return IWindow::show(visible);
}

// Dialogs are dismissed and forgotten here, not deleted: those entered by runDialog are local
// variables of the command handler. The result 2 differs from the 1 on which the handler opens the
// chosen events file.
void ListWindow::closeDialogs() {
  for (ErrorListDialog*& d : dialogs) {
    if (!d) continue;
    if (d->isModal()) d->dismiss(2);
    d = nullptr;
  }
}

// Calls the handler directly with a command event made for this id, so the command has run when
// this returns. The result is false for an id the handler does not know.
bool ListWindow::runCommand(unsigned long id) {
  ICommandEvent event(IEvent(this, IMessageId::command, IEventParameter1(id), IEventParameter2(0)));
  return handler_->command(event);
}

// ---------------------------------------------------------------------------
// Enabling rules

void ListWindow::updateMenuState(bool hasItems) {
  // Menu items and tool-bar buttons have separate ids, so the lists below name both. An id that is
  // missing from the menu or from the tool bar is passed over there.
  auto set = [&](unsigned long id, bool on) {
    if (menuBar_->containsItem(id)) menuBar_->enableItem(id, on);
    for (auto& b : buttons_)
      if (b->id() == id) b->enable(on);
  };
  // Depends on the events file and not on hasItems: a loaded file can leave the list without rows,
  // and these commands must still be available then.
  const bool loaded = container_ && container_->isEventsFileLoaded();
  for (unsigned long id : {1007ul, 1005ul, 1080ul, 1072ul}) set(id, loaded);
  for (unsigned long id : {1023ul, 1024ul, 1012ul, 1013ul, 1075ul, 1076ul}) set(id, hasItems);
  listObject* item = container_ ? container_->cursoredObject() : nullptr;
  set(listid::menuBar::kCopy, hasItems && item);
  set(1073, hasItems && item);
  // On a message row collapse is possible and expand is not. On a file row exactly one of them is,
  // according to its present state, and without a cursored row both stay disabled.
  bool collapse = false, expand = false;
  if (hasItems && item) {
    if (!item->isFile()) {
      collapse = true;
    } else {
      const bool expanded = container_->isExpanded(static_cast<listFileObject*>(item));
      collapse = expanded;
      expand = !expanded;
    }
  }
  for (unsigned long id : {1021ul, 1077ul}) set(id, collapse);
  for (unsigned long id : {1022ul, 1078ul}) set(id, expand);
}

// Used right after a collapse or expand command, where the new state is known. With expanded true,
// 1021 and 1077 are enabled and 1022 and 1078 disabled; false gives the reverse.
void ListWindow::setExpandStates(bool expanded) {
  for (unsigned long id : {1021ul, 1077ul}) {
    if (menuBar_->containsItem(id)) menuBar_->enableItem(id, expanded);
    for (auto& b : buttons_)
      if (b->id() == id) b->enable(expanded);
  }
  for (unsigned long id : {1022ul, 1078ul}) {
    if (menuBar_->containsItem(id)) menuBar_->enableItem(id, !expanded);
    for (auto& b : buttons_)
      if (b->id() == id) b->enable(!expanded);
  }
}

void ListWindow::clearList() {
  container_->clear();
  setTitleText(IString());
  infoArea_->setInactiveText(IString());
  // Must follow the clearing of the container, because it asks the container whether an events
  // file is still loaded.
  updateMenuState(false);
}

// ---------------------------------------------------------------------------
// Commands

void ListWindow::toggleSeverity(int index) {
  // The index must be 0 to 4, as it selects both the menu item and the letter. Index 1 stands for
  // item 1032 and "W": if that is checked, the filter "WEST" becomes "EST" and the mark goes.
  const unsigned long item = 1031ul + static_cast<unsigned long>(index);
  const char letter = "IWEST"[index];
  std::string filter = container_->getSeverityFilter();
  if (menuBar_->isItemChecked(item)) {
    const std::size_t at = filter.find(letter);
    if (at != std::string::npos) filter.erase(at, 1);
    menuBar_->uncheckItem(item);
  } else {
    // The order of the letters has no meaning: "WEST" with "I" added becomes "WESTI", and the
    // filter is used by its length and by the letters it contains.
    filter += letter;
    menuBar_->checkItem(item);
  }
  // This call only removes rows. Messages of a severity that was just switched on can return only
  // through a refresh, which the next line makes when refreshing on change is checked.
  container_->setSeverityFilter(IString(filter));
  if (menuBar_->isItemChecked(listid::menuBar::kRefreshWhenChanged)) refreshList();
}

// The three items of a group must have consecutive ids starting at first. Choosing the checked
// item again changes nothing, so a group does not lose its mark. For the insertion group the
// distance from kMarkOnly is also the MessageInsertionOption, so the enumeration must keep the
// order of the menu.
void ListWindow::radio(unsigned long chosen, unsigned long first) {
  if (menuBar_->isItemChecked(chosen)) return;
  for (unsigned long id = first; id < first + 3; ++id) menuBar_->checkItem(id, id == chosen);
  if (first == listid::menuBar::kMarkOnly)
    container_->setChangedMessageInsertion(static_cast<MessageInsertionOption>(chosen - listid::menuBar::kMarkOnly));
}

// The slot is filled while the modal dialog runs, so that the same command given meanwhile finds
// the dialog and moves the focus to it. It must be emptied before returning, because the dialog is
// a local variable of the caller and soon gone.
void ListWindow::runDialog(int slot, ErrorListDialog* dialog) {
  dialogs[slot] = dialog;
  QuilletDialogUp(1);
  dialog->showModally();
  QuilletDialogUp(0);
  dialogs[slot] = nullptr;
}

// Menu items, tool-bar buttons and pop-up items for the same action have different ids and meet in
// one case. True means the id is known, even if nothing could be done, for example without a
// cursored row.
bool ListWindowCommandHandler::command(ICommandEvent& event) {
  ListWindow& w = *frame_;
  listContainer& c = *w.container_;
  IMenuBar& menu = *w.menuBar_;
  const unsigned long id = event.commandId();
  listObject* item = c.cursoredObject();
  // Without a cursored row both casts give null; otherwise a pointer is set only if the row is of
  // that type. The cases below test the one they need.
  auto* message = dynamic_cast<listStringObject*>(item);
  auto* file = dynamic_cast<listFileObject*>(item);
  switch (id) {
    case listid::menuBar::kSearchFiles:
    case 1081:
      if (w.kind() == searchResults) w.openSearchDialog();
      return true;
    case listid::menuBar::kOpenEventsFile:
    case 1071: {
      if (w.dialogs[0]) {
        w.dialogs[0]->setFocus();
        return true;
      }
      OpenEventsFileDialog dialog(&w);
      w.runDialog(0, &dialog);
      // The dialog is still alive here, so its chosen file can be read. Any result but 1 leaves
      // the list as it is.
      if (dialog.result() == 1) w.openEventsFile(dialog.chosenFile());
      return true;
    }
    case listid::menuBar::kClearList:
    case 1072:
    case listtext::kClearList:
      w.clearList();
      return true;
    case listid::menuBar::kDeleteEventsFiles: {
      if (w.dialogs[1]) {
        w.dialogs[1]->setFocus();
        return true;
      }
      DeleteEventsFilesDialog dialog(&w);
      w.runDialog(1, &dialog);
      return true;
    }
    case listid::menuBar::kRefresh:
    case 1080:
    case listtext::kSearchPopUpRefresh:
      w.refreshList();
      return true;
    case listid::menuBar::kClose:
      w.closeWindow();
      return true;
    case listid::menuBar::kCopy:
    case 1073:
    case listtext::kPopUpCopy:
    case listtext::kSearchPopUpCopy:
      // The pop-up and button ids are turned into the menu's id, so the container gets the same id
      // for copying from each of the places.
      c.executeCommand(listid::menuBar::kCopy, w.handle());
      return true;
    case listid::menuBar::kFind:
    case 1075:
    case listtext::kSearchPopUpFind: {
      if (w.dialogs[2]) {
        w.dialogs[2]->setFocus();
        return true;
      }
      ListFindDialog dialog(&w);
      w.runDialog(2, &dialog);
      return true;
    }
    case listid::menuBar::kFindNext:
    case 1076:
    case listtext::kFindNext:
      // findString starts after the cursored row, so repeating this command steps from hit to hit.
      // An empty lastFindString matches any text and so just moves on by one row.
      c.findString(w.lastFindString);
      return true;
    case listid::menuBar::kCollapse:
    case 1077:
    case listtext::kSearchPopUpCollapse:
      c.executeCommand(listid::menuBar::kCollapse, w.handle());
      w.setExpandStates(false);
      return true;
    case listid::menuBar::kExpand:
    case 1078:
    case listtext::kSearchPopUpExpand:
      c.executeCommand(listid::menuBar::kExpand, w.handle());
      w.setExpandStates(true);
      return true;
    case listid::menuBar::kCollapseAll:
    case listtext::kCollapseAll:
      c.expandAllFiles(0);
      return true;
    case listid::menuBar::kExpandAll:
    case listtext::kExpandAll:
      c.expandAllFiles(1);
      return true;
    case listid::menuBar::kInformation:
    case listid::menuBar::kWarnings:
    case listid::menuBar::kErrors:
    case listid::menuBar::kSevereErrors:
    case listid::menuBar::kTerminalErrors:
      // The five ids must be consecutive and in the order I, W, E, S, T, since their distance from
      // the first is the index toggleSeverity expects.
      w.toggleSeverity(static_cast<int>(id - listid::menuBar::kInformation));
      return true;
    case listtext::kInformation:
    case listtext::kWarnings:
    case listtext::kErrors:
    case listtext::kSevereErrors:
    case listtext::kTerminalErrors:
      w.toggleSeverity(static_cast<int>(id - listtext::kInformation));
      return true;
    case listid::menuBar::kRefreshWhenChanged:
    case listtext::kRefreshWhenChanged: {
      // The menu's check mark holds the state, for the pop-up item too; the container is told the
      // new value because it does not read the menu.
      const bool on = !menu.isItemChecked(listid::menuBar::kRefreshWhenChanged);
      menu.checkItem(listid::menuBar::kRefreshWhenChanged, on);
      c.setAutoRefresh(on ? 1 : 0);
      return true;
    }
    case listid::menuBar::kMarkOnly:
    case listid::menuBar::kInsertSelectedMessage:
    case listid::menuBar::kInsertAllMessages:
      w.radio(id, listid::menuBar::kMarkOnly);
      return true;
    case listtext::kMarkOnly:
    case listtext::kInsertSelectedMessage:
    case listtext::kInsertAllMessages:
      // The pop-up ids lie 84 above those of the menu bar. Taking 84 off makes both use the same
      // check marks, the ones saveSettings writes.
      w.radio(id - 84, listid::menuBar::kMarkOnly);
      return true;
    case listid::menuBar::kToolBar:
      // The mark must change first, because arrangeToolBar derives what is shown from it.
      menu.checkItem(listid::menuBar::kToolBar, !menu.isItemChecked(listid::menuBar::kToolBar));
      w.arrangeToolBar();
      return true;
    case listid::menuBar::kFlyOverHelp:
      menu.checkItem(listid::menuBar::kFlyOverHelp, !menu.isItemChecked(listid::menuBar::kFlyOverHelp));
      w.arrangeToolBar();
      return true;
    case listid::menuBar::kButtonsPicturesAndText:
    case listid::menuBar::kButtonsPicturesOnly:
    case listid::menuBar::kButtonsTextOnly:
      w.radio(id, listid::menuBar::kButtonsPicturesAndText);
      w.arrangeToolBar();
      return true;
    case listid::menuBar::kAutoDeleteEventsFiles:
    case listid::menuBar::kSubmitInBatch:
    case listid::menuBar::kShowOnUpdate:
      // Not all of these items exist in both kinds of window, hence the test.
      if (menu.containsItem(id)) menu.checkItem(id, !menu.isItemChecked(id));
      return true;
    case listid::menuBar::kCommandShell:
    case 1079:
      QuilletCommand("MERROW D");
      return true;
    case listid::menuBar::kHelpContents:
      QuilletCommand("MERROW { 1 HELP.IDM HELP_TOP");
      return true;
    case listid::menuBar::kGeneralHelp:
      w.showHelpPanel(w.kind() == searchResults ? kSearchHelpPanel : kErrorsHelpPanel);
      return true;
    case listid::menuBar::kKeysHelp:
      w.showHelpPanel(17027);
      return true;
    case listid::menuBar::kSearchHelp:
      QuilletCommand("MERROW { 1 HELP.IDM SEARCH_TOP");
      return true;
    case 1066:
      return true;
    case listid::menuBar::kProductInformation:
      w.showProductInformation();
      return true;
    case listtext::kMessageHelp:
    case listtext::kInsertIntoSource:
    case listtext::kPopUpOpen:
    case listtext::kSearchPopUpOpen:
      if (item) c.executeCommand(id, w.handle());
      return true;
    case listtext::kPopUpRemove:
      // A message without a file is left alone. The menu state is renewed after the removal,
      // because the list may have lost its last file.
      if (message && message->file()) c.removeStringObject(message, message->file(), 1);
      w.updateMenuState(!c.files().empty());
      return true;
    case listtext::kSearchPopUpRemove:
      if (file) c.removeFileObject(file);
      w.updateMenuState(!c.files().empty());
      return true;
    case 1140:
      return w.runCommand(w.kind() == searchResults ? listid::menuBar::kSearchFiles : listid::menuBar::kSevereErrors);
    case 1145:
      // Passes the removal on by the type of row: one with children goes to the file command,
      // another to the message command. Without a cursored row the latter removes nothing and just
      // renews the menu state.
      return w.runCommand(item && c.hasChildren(item) ? listtext::kSearchPopUpRemove : listtext::kPopUpRemove);
    default:
      return false;
  }
}

// A close from the system menu hides the frame (the frame's own way).
bool ListWindowCommandHandler::systemCommand(ICommandEvent& event) {
  (void)event;
  return false;
}

// ---------------------------------------------------------------------------
// Settings

void ListWindow::setDefaultSettings() {
  IMenuBar& m = *menuBar_;
  if (kind_ == compileErrors) {
    m.uncheckItem(listid::menuBar::kInformation);
    for (unsigned long id : {1032ul, 1033ul, 1034ul, 1035ul, 1036ul, 1043ul, 1056ul}) m.checkItem(id);
    m.uncheckItem(listid::menuBar::kMarkOnly);
    m.uncheckItem(listid::menuBar::kInsertSelectedMessage);
    // Must agree with the marks set above, where information is off and the other four severities
    // are on. toggleSeverity decides by the mark whether to add or to take away a letter.
    container_->setSeverityFilter("WEST");
  } else {
    if (m.containsItem(listid::menuBar::kSubmitInBatch)) m.uncheckItem(listid::menuBar::kSubmitInBatch);
    container_->setSeverityFilter("IWEST");
  }
  container_->setAutoRefresh(1);
  container_->setChangedMessageInsertion(insertAll);
  for (unsigned long id : {1046ul, 1047ul, 1050ul, 1052ul}) m.checkItem(id);
  m.uncheckItem(listid::menuBar::kButtonsPicturesAndText);
  m.uncheckItem(listid::menuBar::kButtonsTextOnly);
}

namespace {
// A key's integer, 0 for a value of another form; a missing key throws
// and so ends the load.
long integerOrZero(MerrowProfile& profile, const char* key) {
  // Called for its exception alone. It stands outside the try block so that a missing key reaches
  // the caller, while a value that is no integer is caught below and gives 0.
  profile.elementWithKey(key);
  try {
    return profile.integerWithKey(key);
  } catch (const IException&) {
    return 0;
  }
}
}  // namespace

void ListWindow::loadSettings(MerrowProfile& profile) {
  IMenuBar& m = *menuBar_;
  profile.setDefaultApplicationName(sectionOf(kind_));
  const long left = integerOrZero(profile, "LEFT"), bottom = integerOrZero(profile, "BOTTOM");
  const long right = integerOrZero(profile, "RIGHT"), top = integerOrZero(profile, "TOP");
  // Edges stored in reverse order are accepted: LEFT 500 and RIGHT 100 give a rectangle from 100
  // to 500. Four zeros, as from unreadable values, give an empty one, and the frame then keeps its
  // place.
  const IRectangle r(std::min(left, right), std::min(bottom, top), std::max(left, right), std::max(bottom, top));
  if (r.width() > 0 && r.height() > 0) moveSizeTo(r);
  std::string filter;
  if (kind_ == compileErrors) {
    const IString include = profile.elementWithKey("Include Options");
    // The first five words are the severities and the sixth is refreshing on change. "0 1 1 1 1 1"
    // gives the filter "WEST" with refreshing on; a word that is missing counts as off.
    for (unsigned k = 1; k <= 5; ++k) {
      const bool on = include.word(k) == "1";
      m.checkItem(listid::menuBar::kIncludeMenu + k, on);
      if (on) filter += "IWEST"[k - 1];
    }
    const bool refresh = include.word(6) == "1";
    m.checkItem(listid::menuBar::kRefreshWhenChanged, refresh);
    container_->setAutoRefresh(refresh ? 1 : 0);
    const IString insertion = profile.elementWithKey("Message Insertion Options");
    // The first "1" decides, and with none in the first two words the last option applies. So
    // exactly one item gets the mark, even from a damaged value: "0 0 0" inserts all messages.
    const unsigned long chosen = insertion.word(1) == "1"   ? listid::menuBar::kMarkOnly
                                 : insertion.word(2) == "1" ? listid::menuBar::kInsertSelectedMessage
                                                            : listid::menuBar::kInsertAllMessages;
    for (unsigned long id = listid::menuBar::kMarkOnly; id <= listid::menuBar::kInsertAllMessages; ++id)
      m.checkItem(id, id == chosen);
    container_->setChangedMessageInsertion(static_cast<MessageInsertionOption>(chosen - listid::menuBar::kMarkOnly));
    m.checkItem(listid::menuBar::kShowOnUpdate, integerOrZero(profile, "Show on update") == 1);
  } else {
    filter = "IWEST";
    if (m.containsItem(listid::menuBar::kSubmitInBatch))
      m.checkItem(listid::menuBar::kSubmitInBatch, integerOrZero(profile, "Submit in batch") == 1);
  }
  openedEventsFiles = profile.elementWithKey("Opened files");
  const IString toolBar = profile.elementWithKey("Toolbar Options");
  m.checkItem(listid::menuBar::kToolBar, toolBar.word(1) == "1");
  m.checkItem(listid::menuBar::kFlyOverHelp, toolBar.word(2) == "1");
  // Words 3 to 5 are the view of the buttons. "1 1 0 1 0" means tool bar on, fly-over help on and
  // pictures only.
  const unsigned long view = toolBar.word(3) == "1"   ? listid::menuBar::kButtonsPicturesAndText
                             : toolBar.word(4) == "1" ? listid::menuBar::kButtonsPicturesOnly
                                                      : listid::menuBar::kButtonsTextOnly;
  for (unsigned long id = listid::menuBar::kButtonsPicturesAndText; id <= listid::menuBar::kButtonsTextOnly; ++id)
    m.checkItem(id, id == view);
  m.checkItem(listid::menuBar::kAutoDeleteEventsFiles, integerOrZero(profile, "Auto Delete") == 1);
  // Comes last, so a load that ended early at a missing key has not set a filter; the
  // constructor's defaults do it then.
  container_->setSeverityFilter(IString(filter));
}

// Must write every key that loadSettings reads for this kind of window. One missing key would make
// the next load fail and bring back the defaults.
void ListWindow::saveSettings() {
  IMenuBar& m = *menuBar_;
  MerrowProfile profile(kProfileName, kProfileFile);
  profile.setDefaultApplicationName(sectionOf(kind_));
  // A minimized or maximized frame keeps the place it is restored to.
  const IRectangle r = restoreRect();
  profile.addOrReplaceElementWithKey("LEFT", static_cast<long long>(r.minX()));
  profile.addOrReplaceElementWithKey("BOTTOM", static_cast<long long>(r.minY()));
  profile.addOrReplaceElementWithKey("RIGHT", static_cast<long long>(r.maxX()));
  profile.addOrReplaceElementWithKey("TOP", static_cast<long long>(r.maxY()));
  // An item deleted from the menu counts as unchecked, so asking for it does no harm.
  auto checked = [&](unsigned long id) { return m.containsItem(id) && m.isItemChecked(id); };
  // Gives the three words of a group of consecutive items. If neither of the first two is checked
  // the third is written as chosen, which matches the way loadSettings reads them.
  auto three = [&](unsigned long first) {
    return checked(first) ? std::string("1 0 0") : checked(first + 1) ? std::string("0 1 0") : std::string("0 0 1");
  };
  if (kind_ == compileErrors) {
    std::string include;
    for (unsigned long id = listid::menuBar::kInformation; id <= listid::menuBar::kTerminalErrors; ++id)
      include += flag(checked(id)) + " ";
    include += flag(checked(listid::menuBar::kRefreshWhenChanged));
    profile.addOrReplaceElementWithKey("Include Options", IString(include));
    profile.addOrReplaceElementWithKey("Message Insertion Options", IString(three(listid::menuBar::kMarkOnly)));
    profile.addOrReplaceElementWithKey("Show on update",
                                       static_cast<long long>(checked(listid::menuBar::kShowOnUpdate) ? 1 : 0));
  } else {
    profile.addOrReplaceElementWithKey("Submit in batch",
                                       static_cast<long long>(checked(listid::menuBar::kSubmitInBatch) ? 1 : 0));
  }
  profile.addOrReplaceElementWithKey("Toolbar Options", IString(flag(checked(listid::menuBar::kToolBar)) + " " +
                                                                flag(checked(listid::menuBar::kFlyOverHelp)) + " " +
                                                                three(listid::menuBar::kButtonsPicturesAndText)));
  profile.addOrReplaceElementWithKey("Auto Delete",
                                     static_cast<long long>(checked(listid::menuBar::kAutoDeleteEventsFiles) ? 1 : 0));
  profile.addOrReplaceElementWithKey("Opened files", openedEventsFiles);
}

void ListWindow::arrangeToolBar() {
  // The buttons are made on the first call only. Later calls, after a change of the options, just
  // adapt the view, the tool bar and the fly-over help to the check marks.
  if (buttons_.empty()) {
    for (const ToolButton& b : kToolButtons) {
      if (b.id == 1081 && kind_ != searchResults) continue;
      auto button = std::make_unique<IToolBarButton>(b.id, toolBar_.get(), this, 0);
      button->setText(listText(b.text));
      try {
        button->setBitmap(b.picture == listtext::kPictureSearch ? IResourceId(b.picture, listLibrary())
                                                                : IResourceId(b.picture, toolBitmaps()));
      } catch (const IException&) {
        // Without the picture the button shows its text.
      }
      flyOver_->setHelpText(button->handle(), listText(b.text), listText(b.text));
      // The first button gets no gap before it, whichever one that is: the search button is left
      // out of the error list.
      toolBar_->addAsLast(button.get(), b.newGroup && !buttons_.empty());
      // The move hands over ownership but leaves the button at its address, so the pointer given
      // to the tool bar stays valid. It must come after the last use of button.
      buttons_.push_back(std::move(button));
    }
  }
  IMenuBar& m = *menuBar_;
  toolBar_->setButtonView(m.isItemChecked(listid::menuBar::kButtonsPicturesAndText) ? IToolBar::pictureAndText
                          : m.isItemChecked(listid::menuBar::kButtonsPicturesOnly)  ? IToolBar::pictureOnly
                                                                                    : IToolBar::textOnly);
  const bool shown = m.isItemChecked(listid::menuBar::kToolBar);
  // toolBarShown_ still holds the state of the previous call here, so the tool bar is added or
  // removed only when the mark has changed.
  if (shown && !toolBarShown_) {
    addExtension(toolBar_.get(), aboveClient);
    toolBar_->show();
  } else if (!shown && toolBarShown_) {
    removeExtension(toolBar_.get());
    toolBar_->hide();
  }
  // Covers a tool bar that should have been on view since an earlier call but is not visible; it
  // is added once more.
  if (shown && toolBarShown_ && !toolBar_->isVisible()) addExtension(toolBar_.get(), aboveClient);
  toolBarShown_ = shown;
  const bool flyOver = m.isItemChecked(listid::menuBar::kFlyOverHelp);
  // The handler is attached and detached only on a change, so it is not attached twice. The
  // destructor relies on flyOverOn_ to know whether it must still be detached.
  if (flyOver && !flyOverOn_) flyOver_->handleEventsFor(toolBar_.get());
  if (!flyOver && flyOverOn_) flyOver_->stopHandlingEventsFor(toolBar_.get());
  flyOverOn_ = flyOver;
}

// ---------------------------------------------------------------------------
// Texts and message boxes

void ListWindow::showListText(unsigned long id, IString p1, IString p2, IString p3, IString p4) {
  const IString inserts[4] = {p1, p2, p3, p4};
  // The 1 removes the marker "%1" when its insert is empty; an empty insert for "%2" to "%4"
  // leaves its marker in the text.
  infoArea_->setInactiveText(replaceMarkers(listText(id), inserts, 1));
}

void ListWindow::showCommonText(unsigned long id, IString p1, IString p2, IString p3, IString p4) {
  const IString inserts[4] = {p1, p2, p3, p4};
  infoArea_->setInactiveText(replaceMarkers(commonText(id), inserts, 1));
}

// Writes to the information line of the dialog and not of the frame. The 0 keeps the marker of
// every empty insert, "%1" included.
void ListWindow::showListTextKeepMarker(ErrorListDialog& dialog, unsigned long id, IString p1, IString p2,
                                        IString p3, IString p4) {
  const IString inserts[4] = {p1, p2, p3, p4};
  dialog.infoArea()->setInactiveText(replaceMarkers(listText(id), inserts, 0));
}

// The box appears over the given window, or over the frame if that is null, and a helpId of 0
// shows it without a help library. The focus then goes to the frame. The result is 0 whatever the
// user answers.
int ListWindow::messageBox(unsigned long messageId, unsigned long helpId, const IString& p1, const IString& p2,
                           IWindow* over) {
  infoArea_->setInactiveText(IString());
  MsgInfo m(MsgInfo::resourceLibrary, kCommonLibrary, "ZOL", messageId, 0, "errorlist", 1141, kErrorBoxStyle, p1,
            p2);
  m.show(over ? over : this, helpId ? IString("ZOLUTLRC.IDM") : IString(), helpId, kLogFile);
  setFocus();
  return 0;
}

// While the container ignores marks, the mark is just noted for a later reset and no message is
// touched. Otherwise the messages of that line are marked, with 0 for a changed line.
void ListWindow::changedLine(const IString& file, const IString& line, const IString& markId) {
  if (container_->ignoringMarks())
    container_->addMarkToFileToReset(markId);
  else
    container_->indicateChangedErrors(file, line, markId, 0);
}

// Works as changedLine does, but passes 1 to tell the container that the line is gone.
void ListWindow::deletedLine(const IString& file, const IString& line, const IString& markId) {
  if (container_->ignoringMarks())
    container_->addMarkToFileToReset(markId);
  else
    container_->indicateChangedErrors(file, line, markId, 1);
}
