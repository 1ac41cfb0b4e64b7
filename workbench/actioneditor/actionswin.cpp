/*
 * Builds and runs the action editor's window, a notebook with one page for each level of action
 * file. A page's file is read through the library's collection into items owned by the page's
 * container; buttons, dragging and dialogs change those items, and saving turns them back into a
 * collection that is written out. Changes are flagged on the page and on the window: the page's
 * flag decides which files are written, the window's whether Save is enabled and whether closing
 * saves. The first page is loaded by a posted command, the others when they are first turned to.
 * Errors are also posted, so their boxes open after the running handler has returned.
 */
#include "workbench/actioneditor/actionswin.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"
#include "workbench/actioneditor/sharedblock.h"
#include "workbench/actioneditor/transfer.h"
#include "workbench/listdialogs/openhelper.h"

namespace {

constexpr const char* kTexts = "ZOLPLMR";
constexpr const char* kMessages = "ZOLUTLRC";
constexpr const char* kCurrentRelease = "V5R1M0";
// The base style of each message built here; askUser adds the caller's buttons to it.
constexpr unsigned long kErrorStyle = 0x200029;
// The numbers belong to two libraries: those named kText are looked up in kTexts, those named kMsg
// in kMessages. The same number can mean different things in the two.
constexpr unsigned long kTextSaved = 1137, kTextFile = 1169, kTextTitle = 1102, kTextAdded = 1143, kTextDeleted = 1144, kTextChanged = 1145, kTextHeading = 1191;
constexpr unsigned long kMsgDiscard = 1165, kTextExportTitle = 1519;
// The help program and the editor's topic in its book.
constexpr const char* kHelpProgram = "merrowhelp";
constexpr const char* kHelpTopic = "MERROWACTS zolgs400.idm";
// The help panel of the window; message 113 when its help cannot be had.
constexpr unsigned long kWindowHelpPanel = 25050, kMsgNoHelp = 113;


// The part of a path after its last separator.
IString lastPart(const IString& path) {
  // Positions in an IString count from 1, and 0 means not found. For "C:\a\b.WAC" the last
  // separator is at 5, so the part from 6 on, "b.WAC", is returned.
  const unsigned at = path.lastIndexOfAnyOf("\\/");
  return at == 0 ? path : path.subString(at + 1);
}

// The settings directory from MERROWINIDIR, ending in a separator.
IString settingsDirectory() {
  char buffer[256] = {};
  UtilGetEnv("MERROWINIDIR", buffer, sizeof buffer);
  IString dir(buffer);
  if (dir.empty()) dir = "C:\\";
  // Drops one semicolon at the end, so "/home/u/ini;" becomes "/home/u/ini/". The last character
  // is at length(), not length() - 1.
  if (dir.length() > 0 && dir[dir.length()] == ';') dir.remove(dir.length());
  const char last = dir.length() ? dir[dir.length()] : '\0';
  // Callers append file names directly, so the separator has to be there. A backslash also counts,
  // which keeps "C:\" as it is.
  if (last != '\\' && last != '/') dir += "/";
  return dir;
}

}  // namespace

void startHelp() {
  // A failed start is reported on stderr alone and the editor goes on; the result is treated as a
  // system error number.
  if (const int rc = UtilStartProcess(IString(kHelpProgram), IString(kHelpTopic)); rc != 0)
    std::fprintf(stderr, "actioneditor: the help program %s could not be started: %s\n", kHelpProgram,
                 std::strerror(rc));
}

// The system's dialog font when a key is missing. (Every face here is an
// outline one, so the vector flag asks for nothing more.)
IFont editorDialogFont(IWindow* window) {
  // The editor's own font is used when the profile gives a face and a size above 0. An exception
  // from the profile, or unusable values, lead to the system's font at the end.
  try {
    MerrowProfile profile("Application settings", "ZOLCMERROW.INI", 0);
    const char* section = "Merrow Project";
    const IString face = profile.elementWithKey("DlgFontFace", section);
    const long size = profile.integerWithKey("DlgFontSize", section);
    const long fixedPitch = profile.integerWithKey("DlgFontNonProp", section);
    // The value is not used, but the key is still asked for, so its absence has the same effect as
    // that of the other keys.
    profile.integerWithKey("DlgFontVector", section);
    if (!face.empty() && size > 0) {
      IFont font(face, static_cast<unsigned long>(size));
      if (fixedPitch != 0) font.setFixed();
      return font;
    }
  } catch (const IException&) {
  }
  return UtilGetGUIDialogFont(window);
}

std::string editorTempDirectory() {
  char buffer[256] = {};
  UtilGetEnv("MERROWTMPDIR", buffer, sizeof buffer);
  // The system's temporary directory stands in when the variable is unset or empty.
  if (buffer[0] == '\0') UtilGetTmpDir(buffer, sizeof buffer);
  return buffer;
}

namespace {

std::string updateLogPath() { return (std::filesystem::path(editorTempDirectory()) / kUpdateLogFile).string(); }

}  // namespace

// Reads the file and, if it was written by another release, updates it on disk and reads it again.
// Returns 0, or the library's code from whichever read failed. After a 0 the collection holds the
// file in its current form.
int readCurrentActions(ActionsCollection& actions) {
  if (const int rc = actions.readIn()) return rc;
  // Only the first six characters count: "V5R1M0" followed by anything else is still current.
  if (actions.getVersion().subString(1, 6) == kCurrentRelease) return 0;
  // Opened only when an update is due, so reading a current file leaves the last log alone.
  ofstream log(updateLogPath());
  actions.setUpdateLog(&log);
  actions.updateActionFile();
  // The log is a local of this function while the collection lives on with the caller, so the
  // pointer is taken back before the log is gone.
  actions.setUpdateLog(nullptr);
  // What is in memory came from the old file; the second read brings in what the update wrote.
  return actions.readIn();
}

// Does for the types file what readCurrentActions does for an action file. Both logs have the same
// path, so the later update's log replaces the earlier one.
int readCurrentTypes(TypesCollection& types) {
  if (const int rc = types.readIn(0)) return rc;
  if (types.getVersion().subString(1, 6) == kCurrentRelease) return 0;
  ofstream log(updateLogPath());
  types.setUpdateLog(&log);
  types.updateTypeFile();
  types.setUpdateLog(nullptr);
  return types.readIn(0);
}

IString editorText(unsigned long id, const IString (&inserts)[4]) {
  IString result = editorText(id);
  static const char* const markers[] = {"&1", "&2", "&3", "&4"};
  // Insert 1 goes to "&1", and so on up to "&4": "&1 saved" with "A.WAC" gives "A.WAC saved". An
  // empty insert leaves its marker in the text.
  for (int i = 0; i < 4; ++i)
    if (!inserts[i].empty()) result.change(markers[i], inserts[i]);
  return result;
}

IString editorText(unsigned long id) {
  try {
    // Loaded on the first call and kept. If loading throws, the static stays unmade and the next
    // call tries again; until then each text is empty, which callers can test for.
    static IResourceLibrary library(kTexts);
    return library.loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

void shareEditorHelp(IFrameWindow* dialog) {
  // Without help there is no window to join, and the dialog works without it.
  if (IHTMLHelpWindow* help = IHTMLHelpWindow::helpWindow(dialog)) help->addAssociatedWindow(dialog);
}

// Shows a message and waits for the answer. Without a help panel of its own the message's number
// serves as the panel.
int askUser(IWindow* owner, unsigned long id, unsigned long style, const IString& insert1, const IString& insert2,
            unsigned long helpPanel) {
  MsgInfo message(MsgInfo::resourceLibrary, kMessages, "ZOL", id, 0, "zolact", __LINE__, kErrorStyle | style, insert1,
                  insert2, IString(), IString());
  message.show(owner, "ZOLUTLRC.IDM", helpPanel != 0 ? helpPanel : id, "ZOLERROR.LOG");
  // Gives 1 only when Yes and No were offered and Yes was chosen; a box with other buttons gives 0
  // however it is answered.
  return (style & MsgInfo::buttonsYesNo) != 0 && message.response() == MsgInfo::yes ? 1 : 0;
}

void showEditorError(IWindow* owner, unsigned long id, const IString& insert1, const IString& insert2) {
  askUser(owner, id, 0, insert1, insert2);
}

const char* levelFile(int level) {
  // Local-file actions go to the file the project organizer reads first;
  // the library reads their older name while only that one exists.
  static const char* const files[kLevels] = {kProjectActionsFile,    kLocalActionsFile,   kMemberActionsFile,
                                             kObjectActionsFile,     kPlxProjectActionsFile, kPlxGroupActionsFile,
                                             kPlxPartActionsFile};
  return level >= 1 && level <= kLevels ? files[level - 1] : "";
}

// ---------------------------------------------------------------------------
// Items and their container

ActionItem::ActionItem(ActionsPage* owner, const IString& name, const IString& command, const IString& comment,
                       int prompt, int refresh, int remote, int collect, const IString& types, int shipped,
                       int changed)
    : IContainerObject(name),
      owner(owner),
      command(command),
      comment(comment),
      types(types),
      prompt(prompt),
      refresh(refresh),
      remote(remote),
      collect(collect),
      shipped(shipped),
      changed(changed) {}

// Goes through the main constructor, so the container part is made anew from the name and not
// copied from an object that may already sit in a list.
ActionItem::ActionItem(const ActionItem& other)
    : ActionItem(other.owner, other.name(), other.command, other.comment, other.prompt, other.refresh, other.remote,
                 other.collect, other.types, other.shipped, other.changed) {}

ActionContainer::ActionContainer(unsigned long id, ActionsPage* page, int level)
    : IContainerControl(id, page, page), page_(page), level_(level) {
  showDetailsView();
  enableDragDrop();
  IContainerHandler::handleEventsFor(this);
}

// The handler is taken off first, so that emptying the list cannot call selectedChanged while the
// container is being destroyed.
ActionContainer::~ActionContainer() {
  IContainerHandler::stopHandlingEventsFor(this);
  clearItems();
}

// The cast relies on the list holding nothing but ActionItem objects, which is what this file
// adds. The order is that of the list, which is also the order in which writeFile saves.
std::vector<ActionItem*> ActionContainer::items() const {
  std::vector<ActionItem*> result;
  for (IContainerObject* object : childrenOf(nullptr)) result.push_back(static_cast<ActionItem*>(object));
  return result;
}

void ActionContainer::clearItems() {
  filled_ = 0;
  // The pointers are collected first because the container no longer gives them once it is empty.
  // The items are removed before they are deleted, so the control never refers to a dead one.
  const std::vector<ActionItem*> all = items();
  removeAllObjects();
  for (ActionItem* item : all) delete item;
}

// Replaces the list with the actions of a file and returns how many there are. A file that could
// not be read and one without actions both give 0; the first also posts an error with the file and
// the line.
int ActionContainer::loadFile(const IString& name) {
  if (filled_) clearItems();
  file_ = IString::strip(name);
  // Looks for the dot in the last part only: "/my.dir/acts" becomes "/my.dir/acts.WAC", though its
  // folder has a dot.
  if (!lastPart(file_).includes('.')) file_ += ".WAC";
  ActionsCollection actions(file_);
  if (const int rc = readCurrentActions(actions)) {
    page_->window().reportError(rc, file_, IString(actions.getErrorLine()));
    return 0;
  }
  int count = 0;
  for (ActionsListItem* a = actions.first(); a; a = actions.next()) {
    auto* item = new ActionItem(page_, a->getName(), a->getCommand(), a->getComment(), a->getPrompt(), a->getRefresh(),
                                a->getRemote(), a->getCollect(), a->getTypes(), a->getVantrelShipped(),
                                a->getChanged());
    addObject(item);
    if (++count == 1) {
      // The load shows the first action itself; placing the cursor tells
      // the container nothing, so the user's first choice is not skipped.
      setCursor(item);
      skipNextCursor_ = 0;
      page_->showAction(item);
    }
  }
  filled_ = count > 0;
  return count;
}

// Rebuilds a collection from the items in list order and writes it to the file that was loaded.
// Returns 1, or 0 once an error is posted; the caller clears the page's changed flag only after a
// 1.
int ActionContainer::writeFile() {
  // The library's writer puts the level's header and keys and replaces the
  // file whole, so a failed write leaves the old file as it was.
  ActionsCollection actions(file_);
  for (ActionItem* item : items()) {
    auto* a = new ActionsListItem(item->name());
    a->setCommand(item->command);
    a->setComment(item->comment);
    a->setTypes(item->types);
    a->setPrompt(item->prompt);
    a->setRefresh(item->refresh);
    a->setRemote(item->remote);
    a->setCollect(item->collect);
    a->setVantrelShipped(item->shipped);
    a->setChanged(item->changed);
    actions.getActions()->add(a);
  }
  // Whatever code the writer gives, the user sees the message for a file that cannot be opened.
  if (actions.writeOut() != kActionFileOk) {
    page_->window().reportError(kActionFileCannotOpen, file_);
    return 0;
  }
  return 1;
}

bool ActionContainer::moveItem(ActionItem* item, bool up) {
  std::vector<ActionItem*> all = items();
  const auto at = std::find(all.begin(), all.end(), item);
  if (at == all.end()) return false;
  // The first item cannot go up nor the last down. This also keeps the pointer steps below inside
  // the list.
  if (up ? at == all.begin() : at + 1 == all.end()) return false;
  // The item goes behind the one before its predecessor (first when none),
  // or behind its successor.
  IContainerObject* after = nullptr;
  // In A B C D, moving C up places it behind A, giving A C B D; moving B up passes null, giving B
  // A C D; moving B down places it behind C.
  if (up)
    after = at - 1 == all.begin() ? nullptr : *(at - 2);
  else
    after = *(at + 1);
  // Uses this class's own version, so a move by button marks the page changed just as a move by
  // dragging does.
  if (!moveObjectTo(item, after)) return false;
  setCursor(item);
  return true;
}

bool ActionContainer::moveObjectTo(IContainerObject* object, IContainerObject* after, IContainerObject* parent) {
  // The list is flat: nothing goes below an action.
  if (parent || !IContainerControl::moveObjectTo(object, after)) return false;
  page_->setChanged(1);
  return true;
}

// Copies an action within the flat list and opens it for editing. A copy that the base class
// refuses leaves the page unchanged.
IContainerObject* ActionContainer::copyObject(IContainerObject* object, IContainerObject* after,
                                              IContainerObject* parent) {
  if (parent) return nullptr;
  IContainerObject* copy = IContainerControl::copyObject(object, after);
  if (!copy) return nullptr;
  page_->setChanged(1);
  // Must come before the posted command, because changeAction edits whichever action has the
  // cursor when the command arrives.
  setCursor(copy);
  page_->showAction(static_cast<ActionItem*>(copy));
  // Posted and not called, so the copying can finish before the modal dialog opens.
  page_->postEvent(IMessageId::command, aeid::kChange, 0);
  return copy;
}

bool ActionContainer::selectedChanged(IContainerEvent& event) {
  // Swallows one event when asked to, then works normally again.
  if (skipNextCursor_) {
    skipNextCursor_ = 0;
    return false;
  }
  // The page shows the action that has the cursor now.
  if (IContainerObject* cursored = cursoredObject()) page_->showAction(static_cast<ActionItem*>(cursored));
  return false;
}

bool ActionContainer::enter(IContainerEvent& event) {
  if (event.object()) {
    // Opening an item does the same as the Change button; the cursor is set first because that
    // command works on the item under it.
    setCursor(event.object());
    page_->postEvent(IMessageId::command, aeid::kChange, 0);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Pages

ActionsPage::ActionsPage(ActionsWindow* window, unsigned long id, INotebook* notebook, int level)
    : IMultiCellCanvas(id, notebook, notebook), window_(window), level_(level) {
  heading_ = std::make_unique<IStaticText>(aeid::kHeading, this, this);
  heading_->setText(editorText(kTextHeading));
  container_ = std::make_unique<ActionContainer>(aeid::kContainer, this, level);
  nameColumn_ = std::make_unique<IContainerColumn>();
  container_->addColumn(nameColumn_.get());
  buttons_ = std::make_unique<IMultiCellCanvas>(aeid::kButtons, this, this);
  struct Cell {
    unsigned long id, column, row;
  };
  // Columns and rows that are skipped, such as column 2 and rows 2 and 4, are gaps between the
  // buttons.
  for (const Cell& c : {Cell{aeid::kNew, 1, 1}, Cell{aeid::kDelete, 1, 3}, Cell{aeid::kChange, 1, 5},
                        Cell{aeid::kMoveUp, 3, 3}, Cell{aeid::kMoveDown, 3, 5}}) {
    auto button = std::make_unique<IPushButton>(c.id, buttons_.get(), this, IRectangle(), editorText(c.id));
    buttons_->addToCell(button.get(), c.column, c.row);
    pushButtons_.push_back(std::move(button));
  }
  details_ = std::make_unique<IGroupBox>(aeid::kDetails, this, this, IRectangle(), editorText(aeid::kDetails));
  detailsGrid_ = std::make_unique<IMultiCellCanvas>(aeid::kDetailsGrid, this, this);
  commandLabel_ = std::make_unique<IStaticText>(aeid::kCommandLabel, detailsGrid_.get(), this);
  commandLabel_->setText(editorText(aeid::kCommandLabel));
  command_ = std::make_unique<IMultiLineEdit>(aeid::kCommand, detailsGrid_.get(), this);
  command_->setReadOnly();
  command_->setLimit(1000);
  detailsGrid_->addToCell(commandLabel_.get(), 1, 1, 3, 1);
  detailsGrid_->addToCell(command_.get(), 1, 2, 3, 1);
  detailsGrid_->setRowHeight(2, 60, true);
  detailsGrid_->setColumnWidth(1, 120, true);
  struct Flag {
    unsigned long id, column, row;
    bool shown;
  };
  // Level 2 does not offer remote and prompt, level 1 does not offer refresh and collect. Their
  // boxes are still made, only hidden, because showAction asks flagBox for all four and an id that
  // is not found throws.
  for (const Flag& f : {Flag{aeid::kRemote, 1, 3, level != 2}, Flag{aeid::kPrompt, 3, 3, level != 2},
                        Flag{aeid::kRefresh, 1, 4, level != 1}, Flag{aeid::kCollect, 3, 4, level != 1}}) {
    auto box = std::make_unique<ICheckBox>(f.id, detailsGrid_.get(), this, IRectangle(), editorText(f.id));
    // The boxes only show the action's settings; they are changed in the edit dialog.
    box->disable();
    if (f.shown)
      detailsGrid_->addToCell(box.get(), f.column, f.row);
    else
      box->hide();
    flags_.push_back(std::move(box));
  }
  addToCell(heading_.get(), 2, 2);
  addToCell(container_.get(), 2, 3, 1, 13);
  addToCell(buttons_.get(), 4, 3, 1, 5);
  // The group box frames the details: one cell round their grid, its title
  // in the row above.
  addToCell(details_.get(), 3, 8, 3, 6);
  // The grid takes column 4 and rows 9 to 12, inside the group box's columns 3 to 5 and rows 8 to
  // 13.
  addToCell(detailsGrid_.get(), 4, 9, 1, 4);
  setRowHeight(8, 24, false);
  setColumnWidth(2, 220, true);
  setColumnWidth(4, 300, true);
  // Row 15 is the last of the rows 3 to 15 that the list covers. As it can grow, a taller window
  // lengthens the list and leaves the buttons and details as they are.
  setRowHeight(15, 40, true);
  ICommandHandler::handleEventsFor(this);
  // Puts the page in its empty state. It uses the container, buttons, command field, check boxes
  // and the window's info area, so all of these have to exist by now.
  showAction(nullptr);
}

ActionsPage::~ActionsPage() { ICommandHandler::stopHandlingEventsFor(this); }

IString ActionsPage::fileName() const {
  IString name = window_->settingsDir() + levelFile(level_);
  if (!lastPart(name).includes('.')) name += ".WAC";
  return name;
}

// The type lists that belong to this page's level, or null for level 1, which has none. Callers
// must test for null.
LinkedListOfPtrsToStringKeys* ActionsPage::typeLists() const {
  TypesCollection& types = window_->types();
  switch (level_) {
    case 2: return types.getLocalTypes();
    case 3: return types.getMemberTypes();
    case 4: return types.getObjectTypes();
    case 5: return types.getPlxPrjTypes();
    case 6: return types.getPlxGrpTypes();
    case 7: return types.getPlxPrtTypes();
    default: return nullptr;
  }
}

int ActionsPage::load() {
  const int count = container_->loadFile(fileName());
  if (count != 0) {
    // Set only when something was loaded, so a page whose load gave nothing is tried again the
    // next time it is turned to.
    loaded_ = 1;
    container_->setFocus();
    // The first action has the cursor, so it can move down as soon as there is a second.
    if (count > 1) button(aeid::kMoveDown).enable();
  } else {
    // An empty result also disables New, so nothing can be added to a list that did not load.
    for (unsigned long id : {aeid::kNew, aeid::kDelete, aeid::kChange, aeid::kMoveUp, aeid::kMoveDown})
      button(id).disable();
  }
  return count;
}

int ActionsPage::loadAndFocus() {
  const int count = load();
  container_->setFocus();
  return count;
}

void ActionsPage::setChanged(int flag) {
  changed_ = flag;
  // Only raises the window's flag. One page becoming clean says nothing about the others, so
  // saveAll lowers it after going through them all.
  if (flag) window_->setChanged(1);
}

IPushButton& ActionsPage::button(unsigned long id) {
  for (auto& b : pushButtons_)
    if (b->id() == id) return *b;
  // Ids come from this file's own code, so an unknown one is a mistake in a call and not something
  // the user can cause.
  throw IInvalidParameter("no such button");
}

ICheckBox& ActionsPage::flagBox(unsigned long id) {
  for (auto& b : flags_)
    if (b->id() == id) return *b;
  throw IInvalidParameter("no such check box");
}

// Brings the buttons, details and info area in line with one action, or clears them for null. It
// replaces the info area's text, so a status meant to stay has to be shown afterwards.
void ActionsPage::showAction(ActionItem* item) {
  const std::vector<ActionItem*> all = container_->items();
  button(aeid::kDelete).enable(item != nullptr);
  button(aeid::kChange).enable(item != nullptr);
  // The list is looked at only when there is an item, and so is not empty then; front() and back()
  // of an empty vector would be undefined.
  button(aeid::kMoveUp).enable(item != nullptr && all.front() != item);
  button(aeid::kMoveDown).enable(item != nullptr && all.back() != item);
  command_->setText(item ? item->command : IString());
  flagBox(aeid::kRemote).select(item && level_ != 2 && item->remote);
  flagBox(aeid::kPrompt).select(item && level_ != 2 && item->prompt);
  flagBox(aeid::kRefresh).select(item && level_ != 1 && item->refresh);
  flagBox(aeid::kCollect).select(item && level_ != 1 && item->collect);
  window_->infoArea().setInactiveText(item ? item->comment : IString(" "));
}

bool ActionsPage::command(ICommandEvent& event) { return pageCommand(event.commandId()); }

// Commands that are not the page's own give false, so they can go on to the window.
bool ActionsPage::pageCommand(unsigned long id) {
  switch (id) {
    case aeid::kNew: newAction(); return true;
    case aeid::kChange: changeAction(); return true;
    case aeid::kDelete: deleteAction(); return true;
    case aeid::kMoveUp: moveAction(true); return true;
    case aeid::kMoveDown: moveAction(false); return true;
    default: return false;
  }
}

void ActionsPage::newAction() {
  // A new action starts as remote except on level 2, and with the types "<ALL>" except on level 1.
  // The pointer owns it until it is accepted, so cancelling deletes it.
  auto item = std::make_unique<ActionItem>(this, IString(), IString(), IString(), 0, 0, level_ != 2, 0,
                                           level_ != 1 ? IString("<ALL>") : IString(), 0, 0);
  bool ok = false;
  {
    // The inner block ends the dialog, which refers to the item, before the item is handed to the
    // container.
    ActionEditDialog dialog(this, item.get(), 0);
    dialog.showModally();
    ok = dialog.accepted();
  }
  if (ok) {
    ActionItem* added = item.release();
    // The new action goes right behind the one with the cursor, or to the end when there is none.
    ActionItem* cursored = static_cast<ActionItem*>(container_->cursoredObject());
    if (cursored)
      container_->addObjectAfter(added, cursored);
    else
      container_->addObject(added);
    // The new row is the one selected, in sight.
    container_->deselectAll();
    container_->setSelected(added);
    container_->setCursor(added);
    container_->scrollToObject(added);
    showAction(added);
    window_->showStatus(kTextAdded, added->name());
    setChanged(1);
    button(aeid::kNew).enable();
  } else if (LinkedListOfPtrsToStringKeys* lists = typeLists(); lists && lists->wasChanged()) {
    // Type lists can be changed in the dialog even when the action is cancelled. Only the window
    // is marked then: Save becomes available, while the page's action file needs no writing.
    window_->setChanged(1);
  }
  container_->setFocus();
}

void ActionsPage::changeAction() {
  window_->infoArea().setInactiveText(IString(" "));
  auto* item = static_cast<ActionItem*>(container_->cursoredObject());
  // Reached when the list has no cursor, for instance when it is empty; the command can also
  // arrive posted, after the list has changed.
  if (!item) {
    showAction(nullptr);
    container_->setFocus();
    return;
  }
  // Copied before the dialog runs, because the dialog may give the action another name.
  const IString name = item->name();
  ActionEditDialog dialog(this, item, 1);
  dialog.showModally();
  if (dialog.accepted()) {
    // The dialog changes the item itself, so the list has to draw the row again.
    container_->refresh(item);
    setChanged(1);
    window_->showStatus(kTextChanged, name);
    showAction(item);
  } else if (LinkedListOfPtrsToStringKeys* lists = typeLists(); lists && lists->wasChanged()) {
    window_->setChanged(1);
  }
  container_->setFocus();
}

void ActionsPage::deleteAction() {
  auto* item = static_cast<ActionItem*>(container_->cursoredObject());
  ActionItem* next = nullptr;
  IString deletedName;
  if (item) {
    deletedName = item->name();
    // Picks the action that is selected next. In A B C, deleting B leads to C and deleting C to B;
    // deleting the only action leaves null, which clears the details.
    const std::vector<ActionItem*> all = container_->items();
    const auto at = std::find(all.begin(), all.end(), item);
    if (at + 1 != all.end())
      next = *(at + 1);
    else if (at != all.begin())
      next = *(at - 1);
    // Taken out of the list first; once it is removed the container no longer knows it, and it has
    // to be deleted here.
    container_->removeObject(item);
    delete item;
    if (next) container_->setCursor(next);
    setChanged(1);
  } else {
    window_->infoArea().setInactiveText(IString(" "));
  }
  showAction(next);
  // Comes after showAction, which has just put the neighbour's comment in the info area. The name
  // was copied earlier because the item is gone.
  if (item) window_->showStatus(kTextDeleted, deletedName);
  container_->setFocus();
}

void ActionsPage::moveAction(bool up) {
  auto* item = static_cast<ActionItem*>(container_->cursoredObject());
  // A refused move disables the button that asked for it. After a successful one, showAction sets
  // both move buttons for the new place.
  if (!item || !container_->moveItem(item, up)) {
    button(up ? aeid::kMoveUp : aeid::kMoveDown).disable();
    return;
  }
  showAction(item);
}

// ---------------------------------------------------------------------------
// The window

bool ActivateHandler::dispatchHandlerEvent(IEvent& event) {
  if (event.eventId() != aeid::kActivate) return false;
  window_->setFocus();
  return true;
}

// The order matters. The notebook and info area come first because the pages use them while being
// built, and the check for a running editor comes before the work of help, buttons and pages.
ActionsWindow::ActionsWindow()
    : IFrameWindow(aeid::kFrame, nullptr, nullptr, IRectangle(), defaultStyle(), IString()), activate_(this) {
  notebook_ = std::make_unique<INotebook>(aeid::kNotebook, this, this);
  info_ = std::make_unique<myInfoArea>(this, kTexts, 0);
  band_ = std::make_unique<IMultiCellCanvas>(aeid::kBand, this, this);

  // One editor per workstation: a second start hands over to the first.
  if (void* running = actioneditor::openSharedBlock(kActionsInstanceBlock)) {
    // The block holds the window handle and process id of the editor that runs. Both are copied
    // before the block is released, then thrown to whoever is making the window. A handle of 0
    // names no window, so the start goes on.
    ProcessInfo info{};
    info.words[0] = static_cast<uint32_t*>(running)[0];
    info.words[1] = static_cast<uint32_t*>(running)[1];
    actioneditor::releaseSharedBlock(running);
    if (info.words[0] != 0) throw info;
  }
  block_ = actioneditor::createSharedBlock(kActionsInstanceBlock, 2 * sizeof(uint32_t));
  // Without a block the editor still runs; it just cannot be found by a second start.
  if (block_) {
    static_cast<uint32_t*>(block_)[0] = uint32_t(handle().asUnsigned());
    static_cast<uint32_t*>(block_)[1] = uint32_t(::getpid());
  }
  try {
    static IResourceLibrary library(kTexts);
    setIcon(IResourceId(1, library));
  } catch (const IException&) {
  }
  // The window works without help; the user is told once it runs.
  bool helpReady = false;
  try {
    static IResourceLibrary library(kTexts);
    help_ = std::make_unique<IMerrowHelpWindow>(IResourceId(aeid::kHelpTable, library), this);
  } catch (const IException&) {
    // Without the help table the help window is made plain, so help_ is set for the calls below.
    help_ = std::make_unique<IMerrowHelpWindow>(this);
  }
  try {
    help_->addLibraries(aeid::kHelpLibrary);
    const IString helpTitle = editorText(aeid::kTextHelpTitle);
    help_->setTitle(helpTitle);
    // Help counts as usable only when both its title and the window's own panel are found.
    helpReady = !helpTitle.empty() && help_->hasPanel(kWindowHelpPanel);
  } catch (const IException&) {
  }
  if (!helpReady) reportError(kMsgNoHelp, aeid::kHelpLibrary, "65536");
  title_ = std::make_unique<ITitle>(this, editorText(kTextTitle));

  // Must be set before the first status text, since each page's file name is built from it.
  settingsDir_ = settingsDirectory();
  typesFile_ = settingsDir_ + "ZOLTYPES.WAC";

  band_->setDefaultCell(ISize(3, 3));  // the spacer rows and columns
  struct Button {
    unsigned long id, textId, column;
  };
  // Even columns hold buttons and odd ones are gaps. Column 5 can grow, which keeps Import and
  // Export at the left and pushes the other four to the right.
  for (const Button& b : {Button{aeid::kOk, 1211, 6}, Button{aeid::kSave, 1219, 8}, Button{aeid::kImport, 3007, 2},
                          Button{aeid::kExport, 3008, 4}, Button{aeid::kCancel, 1212, 10},
                          Button{aeid::kHelp, 1213, 12}}) {
    auto button = std::make_unique<IPushButton>(b.id, band_.get(), this, IRectangle(), editorText(b.textId));
    if (b.id == aeid::kHelp) button->setHelpButton();
    band_->addToCell(button.get(), b.column, 2);
    buttons_.push_back(std::move(button));
  }
  // Nothing has changed yet; setChanged enables it.
  button(aeid::kSave).disable();
  band_->setColumnWidth(5, 10, true);
  const IFont font = editorDialogFont(this);
  band_->setFont(font);
  addExtension(band_.get(), belowClient);

  // Level n goes to index n - 1 here, in the page ids and in the tabs; selected() relies on this
  // when it takes the notebook's index for pages_.
  for (int level = 1; level <= kLevels; ++level)
    pages_.push_back(std::make_unique<ActionsPage>(this, aeid::kFirstPage + level - 1, notebook_.get(), level));
  current_ = pages_.front().get();
  showStatus(kTextFile, lastPart(current_->fileName()));
  for (int level = 1; level <= kLevels; ++level)
    notebook_->addLastPage(INotebook::PageSettings{editorText(aeid::kTextFirstTab + level - 1), IString()},
                           pages_[level - 1].get());
  setClient(notebook_.get());
  notebook_->setFont(font);
  // Done after the font is set, because the width the tabs need depends on it.
  showEveryTab(*notebook_);
  info_->setFont(font);
  addExtension(info_.get(), belowClient);

  ICommandHandler::handleEventsFor(this);
  ISelectHandler::handleEventsFor(notebook_.get());
  activate_.handleEventsFor(this);
  // Posted, so the files are read once the constructor is done and commands are being handled.
  postEvent(IMessageId::command, aeid::kInitialLoad, 0);
}

void showEveryTab(INotebook& notebook) {
  // The size for a page of 0 by 0 is what the tabs and frame need by themselves. Its width becomes
  // the minimum; the minimum height stays as it was.
  notebook.setMinimumSize(ISize(notebook.notebookSizeFor(ISize(0, 0)).width(), notebook.minimumSize().height()));
}

ActionsWindow::~ActionsWindow() {
  activate_.stopHandlingEventsFor(this);
  ISelectHandler::stopHandlingEventsFor(notebook_.get());
  ICommandHandler::stopHandlingEventsFor(this);
  // The pages go while the notebook and the other controls they refer to still exist.
  pages_.clear();
  actioneditor::releaseSharedBlock(block_);
}

IPushButton& ActionsWindow::button(unsigned long id) {
  for (auto& b : buttons_)
    if (b->id() == id) return *b;
  throw IInvalidParameter("no such button");
}

void ActionsWindow::showStatus(unsigned long id, const IString& i1, const IString& i2, const IString& i3,
                               const IString& i4, bool highlight) {
  // Only the order matters here: the first insert fills "&1", the second "&2", and so on.
  const IString inserts[4] = {i1, i2, i3, i4};
  if (highlight) {
    info_->setBackgroundColor(IColor(IColor::red));
    info_->setForegroundColor(IColor(IColor::white));
  } else {
    info_->setBackgroundColor(IColor(IColor::paleGray));
    info_->setForegroundColor(IColor(IColor::black));
  }
  info_->setInactiveText(editorText(id, inserts));
}

// Keeps the message and posts a command to show it, so callers deep in a load or save are not held
// up by a modal box. The info area is cleared at once.
int ActionsWindow::reportError(unsigned long message, const IString& i1, const IString& i2) {
  info_->setInactiveText(IString(" "));
  pendingMessage_ = message;
  pending1_ = i1;
  pending2_ = i2;
  postEvent(IMessageId::command, aeid::kShowError, 0);
  return 1;
}

void ActionsWindow::showPendingError() {
  // Noted before the box opens, because the next call does not return until the box is answered.
  shownErrors_.push_back(std::to_string(pendingMessage_) + " " + pending1_.str());
  showEditorError(this, pendingMessage_, pending1_, pending2_);
}

int ActionsWindow::askUser(unsigned long id, unsigned long helpPanel, unsigned long style, const IString& i1,
                           const IString& i2) {
  info_->setInactiveText(IString(" "));
  // The leading colons are needed: this member hides the free function of the same name, which
  // takes its arguments in another order.
  return ::askUser(this, id, style, i1, i2, helpPanel);
}

void ActionsWindow::setChanged(int flag) {
  changed_ = flag;
  button(aeid::kSave).enable(flag != 0);
}

int ActionsWindow::saveTypes() {
  if (const int rc = types_.writeOut()) reportError(rc, typesFile_);
  return 1;
}

// Writes the changed pages in level order, then the types file once if any page's type lists
// changed. It returns 1 when each changed page was written, and also when there was nothing to
// write.
int ActionsWindow::saveAll() {
  int ok = 1, typesChanged = 0, count = 0;
  IString list;
  for (auto& page : pages_) {
    if (page->isChanged()) {
      ok = page->container().writeFile();
      // A page that was never loaded has no file name in its container, so the name is worked out
      // from its level.
      const IString name = lastPart(page->container().file().empty() ? page->fileName() : page->container().file());
      // Builds the status text's list: one file gives "A.WAC", a second makes it "A.WAC + B.WAC".
      list = count == 0 ? name : list + " + " + name;
      ++count;
      // Cleared page by page. After a failure the pages already written are not written again,
      // while the failed one and those behind it stay marked for the next save.
      if (ok) page->setChanged(0);
    }
    if (LinkedListOfPtrsToStringKeys* lists = page->typeLists(); lists && lists->wasChanged()) {
      typesChanged = 1;
      lists->setChanged(0);
    }
    // The first failure ends the loop, and the window's changed flag stays set.
    if (!ok) break;
  }
  if (ok && typesChanged) {
    saveTypes();
    const IString name = lastPart(typesFile_);
    list = count == 0 ? name : list + " + " + name;
  }
  if (ok) {
    setChanged(0);
    if (list.empty())
      info_->setInactiveText(IString(" "));
    else
      showStatus(kTextSaved, list);
  }
  return ok;
}

// Returns the number of types, or 0 when they cannot be read. That failure goes to standard output
// and not to a box, so the editor still opens.
int ActionsWindow::loadTypes() {
  types_.setName(typesFile_);
  const int rc = readCurrentTypes(types_);
  if (rc == 0) return types_.getNbrTypes();
  // The library's code numbers a message of the message library; the
  // editor's own texts of those numbers say other things.
  MsgInfo message(MsgInfo::resourceLibrary, kMessages, "ZOL", static_cast<unsigned long>(rc), 0, "zolact", __LINE__,
                  kErrorStyle, typesFile_, IString(types_.getErrorLine()));
  std::cout << message.text().str() << std::endl;
  return 0;
}

int ActionsWindow::exportActions() {
  static IResourceLibrary library(kTexts);
  actioneditor::startExportLog(std::filesystem::path(editorTempDirectory()));
  IFileTarsinDialog::Settings settings;
  settings.listObjects("*FILE", IString()).setHostOptions().setTitleOptions();
  settings.setSaveAsDialog(editorText(kTextExportTitle), 0).setPattern("*.*");
  std::string selection, description;
  // Cancelling is a normal outcome: the status says so and the result is the same 1.
  if (!chooseSet(settings, selection, &description)) {
    showStatus(aeid::kTextCancelled);
    return 1;
  }
  exportTo(selection, description);
  return 1;
}

bool ActionsWindow::chooseSet(IFileTarsinDialog::Settings& settings, std::string& selection,
                              std::string* description) {
  // The dialog's owner stays off the screen; the window takes no input meanwhile.
  IFrameWindow owner(aeid::kFrame, nullptr, this, IRectangle(-100, -100, -99, -99));
  owner.show();
  // Paired with enable() below, which comes before both returns; without it the window would stay
  // dead to input after a cancel.
  IFrameWindow::disable();
  IFileTarsinDialog dialog(&owner, &settings, IFileTarsinDialog::defaultStyle(), nullptr);
  dialog.setFont(editorDialogFont(this));
  dialog.showModally();
  IFrameWindow::enable();
  // OK with nothing selected is treated like Cancel, so a caller that gets true has a selection
  // that is not empty.
  if (!dialog.pressedOK() || dialog.selection(0).empty()) return false;
  selection = dialog.selection(0).str();
  if (description) *description = dialog.description().str();
  return true;
}

void ActionsWindow::exportTo(const std::string& selection, const std::string& description) {
  info_->setInactiveText(IString(selection.c_str()));
  const auto show = [this](const actioneditor::Status& status) {
    IString inserts[4];
    // A status text has four markers at most, so further inserts are ignored and missing ones stay
    // empty.
    for (std::size_t i = 0; i < status.inserts.size() && i < 4; ++i) inserts[i] = IString(status.inserts[i].c_str());
    showStatus(status.text, inserts[0], inserts[1], inserts[2], inserts[3]);
  };
  const auto progress = [this, &show](const actioneditor::Status& status) {
    show(status);
    // The export runs inside this call and the window handles no events meanwhile, so the info
    // area is redrawn by hand at each step. The final status needs no such redraw.
    info_->refresh();
  };
  show(actioneditor::exportActionSet(selection, description, settingsDir_.str(),
                                     std::filesystem::path(editorTempDirectory()), progress));
}

bool ActionsWindow::command(ICommandEvent& event) {
  switch (event.commandId()) {
    case aeid::kOk:
      if (saveAll()) {
        // Tells closeWindow that the question of saving is settled. If the save fails, neither the
        // flag nor the close happens and the window stays.
        closeDecided_ = true;
        close();
      }
      return true;
    case aeid::kCancel:
      // The question is asked only when there are changes; any answer but Yes keeps the window
      // open.
      if (changed_ && !askUser(kMsgDiscard, 0, MsgInfo::buttonsYesNo)) return false;
      // Without this, closeWindow would save the very changes the user has just agreed to discard.
      closeDecided_ = true;
      close();
      return true;
    case aeid::kShowError: showPendingError(); return false;
    case aeid::kSave: saveAll(); return true;
    case aeid::kImport: importActions(); return true;
    case aeid::kExport: exportActions(); return true;
    case aeid::kInitialLoad:
      current_->loadAndFocus();
      loadTypes();
      return true;
    default: return false;
  }
}

void ActionsWindow::closeWindow() {
  // A file that could not be written keeps the window open: the error box
  // follows, and the changes are still there to save.
  if (!closeDecided_ && changed_ && !saveAll()) return;
  // Reset, so that the decision holds for this one close.
  closeDecided_ = false;
  IFrameWindow::closeWindow();
}

bool ActionsWindow::selected(IControlEvent& event) {
  if (event.controlId() != aeid::kNotebook) return false;
  const unsigned long index = notebook_->topPage();
  // Guards against an index with no page behind it, as when no page is on top.
  if (index >= pages_.size()) return false;
  current_ = pages_[index].get();
  showStatus(kTextFile, current_->fileName());
  // Files are read on the first visit. A page already loaded keeps its unsaved changes when the
  // user turns back to it.
  if (!current_->isLoaded()) current_->loadAndFocus();
  return false;
}
