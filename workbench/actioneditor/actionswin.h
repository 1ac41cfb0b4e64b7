// The actions editor's window: one notebook page per action level, each
// listing the actions of its actions file, with the dialogs that create and
// change an action; saving writes the changed files back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/toolbase.h"
#include "platform/classlib/gui/icontainer.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "workbench/actionfile/actionfile.h"
#include "workbench/listdialogs/openhelper.h"

class ActionsWindow;
class ActionsPage;

namespace aeid {
constexpr unsigned long kFrame = 1000, kNotebook = 3002, kBand = 2003, kFirstPage = 3004;
constexpr unsigned long kOk = 11, kCancel = 12, kShowError = 1079, kSave = 3006, kImport = 3007, kExport = 3008,
                        kHelp = 3000, kInitialLoad = 3450, kActivate = 0x401;
constexpr unsigned long kNew = 3315, kDelete = 3317, kChange = 3316, kMoveUp = 1291, kMoveDown = 1292;
constexpr unsigned long kHeading = 3301, kContainer = 3302, kButtons = 3011, kDetails = 3308, kDetailsGrid = 3015,
                        kCommandLabel = 3309, kCommand = 3310, kRemote = 3313, kPrompt = 3311, kRefresh = 3312,
                        kCollect = 3314;
constexpr unsigned long kDialog = 3300, kBrowse = 3001, kPromptHost = 3005, kVariables = 3009, kAddType = 3315,
                        kRemoveType = 3317, kEditTypes = 3316, kAvailable = 3320, kChosen = 3321, kNameField = 3305,
                        kCommentField = 3307, kDialogCommand = 3310, kFlagGroup = 3014, kTypeButtons = 3012,
                        kButtonRow = 3011;
// Texts of ZOLPLMR both windows show, and the help library.
constexpr unsigned long kTextCancelled = 1151, kTextHelpTitle = 1104, kTextFirstTab = 1263, kTextOk = 1211;
constexpr const char* kHelpLibrary = "ZOLPLM.IDM";
// The help tables of the actions window and of the import window.
constexpr unsigned long kHelpTable = 6000, kImportHelpTable = 6001;
// Messages of the shared message library.
constexpr unsigned long kMsgRequired = 1153, kMsgDuplicate = 1161, kMsgOneWord = 1162, kMsgBadType = 1163;
}  // namespace aeid

// The name of the block that finds the running editor.
constexpr const char* kActionsInstanceBlock = "/SHAREMEM/MERROWACTS.V37";
constexpr int kLevels = 7;

// The actions file of a level 1..7.
const char* levelFile(int level);
// Text N of the editor's resource library; empty when it has none.
IString editorText(unsigned long id);
// Text N with every "&1" to "&4" replaced by its insert; an empty insert
// leaves its marker.
IString editorText(unsigned long id, const IString (&inserts)[4]);
// Starts the help program on the editor's topic and does not wait for it; a
// start that fails is said on standard error.
void startHelp();
// A dialog of the editor shares the window's help: its Help shows the
// dialog's own panel.
void shareEditorHelp(IFrameWindow* dialog);
// A message of the shared message library shown on the owner with the
// given style bits added to the editor's (the help panel is the message's
// own unless one is given); 1 when a Yes/No question was answered Yes.
int askUser(IWindow* owner, unsigned long message, unsigned long style, const IString& insert1 = IString(),
            const IString& insert2 = IString(), unsigned long helpPanel = 0);
// A message of the shared message library in an error box.
void showEditorError(IWindow* owner, unsigned long message, const IString& insert1 = IString(),
                     const IString& insert2 = IString());
// The dialog font of the workbench settings, else the system's.
IFont editorDialogFont(IWindow* window);
// Makes the notebook at least as wide as all its tabs, so every tab shows
// whole (after its pages and font are set).
void showEveryTab(INotebook& notebook);
// The folder of the editor's temporary files and logs: MERROWTMPDIR, else
// the workbench's temporary folder.
std::string editorTempDirectory();
// Reads a collection and brings a file of an older release up to date
// first (the update's log goes to the temporary folder): 0, or the number
// of the message that tells why it could not be read.
int readCurrentActions(ActionsCollection& actions);
int readCurrentTypes(TypesCollection& types);

// One action on a page.
class ActionItem : public IContainerObject {
public:
  ActionItem(ActionsPage* owner, const IString& name, const IString& command, const IString& comment, int prompt,
             int refresh, int remote, int collect, const IString& types, int shipped, int changed);
  ActionItem(const ActionItem& other);
  // The copy a copy-drag adds: the same owner and values.
  IContainerObject* objectCopy() const override { return new ActionItem(*this); }

  ActionsPage* owner;
  IString name() const { return iconText(); }
  void setName(const IString& name) { setIconText(name); }
  IString command, comment, types;
  int prompt, refresh, remote, collect, shipped, changed;
};

// The list of a page: its items in file order.
class ActionContainer : public IContainerControl, public IContainerHandler {
public:
  ActionContainer(unsigned long id, ActionsPage* page, int level);
  ~ActionContainer() override;

  // Empties the list, then fills it from the file; the number of actions,
  // 0 (after a deferred report) when the file cannot be read.
  int loadFile(const IString& file);
  // Writes the items to the page's file whole; 0 (after a deferred report)
  // when it cannot be written.
  int writeFile();
  void clearItems();
  std::vector<ActionItem*> items() const;
  // Moves the item one place; false at the edge.
  bool moveItem(ActionItem* item, bool up);
  // A move (Move up, Move down or a drag) marks the page changed.
  bool moveObjectTo(IContainerObject* object, IContainerObject* after, IContainerObject* parent = nullptr) override;
  // A copy (a copy-drag) marks the page changed, gets the cursor and opens
  // the change dialog on itself once the page's events run again.
  IContainerObject* copyObject(IContainerObject* object, IContainerObject* after,
                               IContainerObject* parent = nullptr) override;
  const IString& file() const { return file_; }

protected:
  bool selectedChanged(IContainerEvent& event) override;
  bool enter(IContainerEvent& event) override;

private:
  ActionsPage* page_;
  int level_;
  IString file_;
  int filled_ = 0;
  int skipNextCursor_ = 1;
};

class ActionsPage : public IMultiCellCanvas, public ICommandHandler {
public:
  ActionsPage(ActionsWindow* window, unsigned long id, INotebook* notebook, int level);
  ~ActionsPage() override;

  int level() const { return level_; }
  IString fileName() const;
  int load();
  // Loads the page's file and gives the page the focus: its list, the first
  // of its controls that takes it, whether or not the file held actions.
  int loadAndFocus();
  int isLoaded() const { return loaded_; }
  // The next selection of the page reads its file again.
  void clearLoaded() { loaded_ = 0; }
  void setChanged(int flag);
  int isChanged() const { return changed_; }
  LinkedListOfPtrsToStringKeys* typeLists() const;
  void showAction(ActionItem* item);
  bool pageCommand(unsigned long id);

  ActionsWindow& window() const { return *window_; }
  ActionContainer& container() { return *container_; }
  IPushButton& button(unsigned long id);
  IMultiLineEdit& commandField() { return *command_; }
  ICheckBox& flagBox(unsigned long id);

protected:
  bool command(ICommandEvent& event) override;

private:
  void newAction();
  void changeAction();
  void deleteAction();
  void moveAction(bool up);

  ActionsWindow* window_;
  int level_;
  int loaded_ = 0;
  int changed_ = 0;
  std::unique_ptr<IStaticText> heading_;
  // The container shows this column but does not own it; it goes after the
  // container (members are destroyed in reverse order).
  std::unique_ptr<IContainerColumn> nameColumn_;
  std::unique_ptr<ActionContainer> container_;
  std::unique_ptr<IMultiCellCanvas> buttons_;
  std::vector<std::unique_ptr<IPushButton>> pushButtons_;
  std::unique_ptr<IGroupBox> details_;
  std::unique_ptr<IMultiCellCanvas> detailsGrid_;
  std::unique_ptr<IStaticText> commandLabel_;
  std::unique_ptr<IMultiLineEdit> command_;
  std::vector<std::unique_ptr<ICheckBox>> flags_;
};

// Gives the frame the focus on a second start's event.
class ActivateHandler : public IHandler {
public:
  explicit ActivateHandler(IFrameWindow* window) : window_(window) {}
  bool dispatchHandlerEvent(IEvent& event) override;

private:
  IFrameWindow* window_;
};

class ActionsWindow : public IFrameWindow, public ICommandHandler, public ISelectHandler {
public:
  // Another editor runs: its frame's handle (word 0) and its second word.
  struct ProcessInfo {
    uint32_t words[2];
  };

  // Throws ProcessInfo when another editor runs.
  ActionsWindow();
  ~ActionsWindow() override;

  void showStatus(unsigned long text, const IString& i1 = IString(), const IString& i2 = IString(),
                  const IString& i3 = IString(), const IString& i4 = IString(), bool highlight = false);
  // Shows the message of ZOLUTLRC once the window's events run again.
  int reportError(unsigned long message, const IString& i1 = IString(), const IString& i2 = IString());
  int saveAll();
  int saveTypes();
  // Import: the selection dialog, the set copied into the temporary folder,
  // the import window, and the merge of what the user took; 1 when the
  // merge ran (even of nothing).
  int importActions();
  // The same from a set already chosen ("<SYSTEM>path").
  int importFrom(const std::string& selection);
  // Export: the selection dialog, then the whole set to the folder or host
  // source file chosen; the end of the road is on the status line.
  int exportActions();
  void exportTo(const std::string& selection, const std::string& description);
  int loadTypes();
  void setChanged(int flag);
  int isChanged() const { return changed_; }
  // A message of the message library on the window, the information area
  // cleared first; 1 when a Yes/No question was answered Yes.
  int askUser(unsigned long message, unsigned long helpPanel, unsigned long style, const IString& i1 = IString(),
              const IString& i2 = IString());

  TypesCollection& types() { return types_; }
  const IString& typesFile() const { return typesFile_; }
  const IString& settingsDir() const { return settingsDir_; }
  ActionsPage& page(int level) { return *pages_.at(level - 1); }
  ActionsPage* currentPage() const { return current_; }
  INotebook& notebook() { return *notebook_; }
  IPushButton& button(unsigned long id);
  myInfoArea& infoArea() { return *info_; }
  const std::vector<std::string>& shownErrors() const { return shownErrors_; }

protected:
  bool command(ICommandEvent& event) override;
  // Closing from the title bar saves what is unsaved first; when that
  // fails the window stays.
  void closeWindow() override;
  bool selected(IControlEvent& event) override;

private:
  void showPendingError();
  // The host and local selection dialog, shown from an owner off the
  // screen while this window takes no input; false when cancelled.
  bool chooseSet(IFileTarsinDialog::Settings& settings, std::string& selection, std::string* description);

  ActivateHandler activate_;
  void* block_ = nullptr;
  unsigned long pendingMessage_ = 0;
  IString pending1_, pending2_;
  TypesCollection types_;
  IString settingsDir_, typesFile_;
  ActionsPage* current_ = nullptr;
  int changed_ = 0;
  bool closeDecided_ = false;
  std::unique_ptr<IMerrowHelpWindow> help_;
  std::unique_ptr<INotebook> notebook_;
  std::unique_ptr<myInfoArea> info_;
  std::unique_ptr<IMultiCellCanvas> band_;
  std::vector<std::unique_ptr<IPushButton>> buttons_;
  std::vector<std::unique_ptr<ActionsPage>> pages_;
  std::unique_ptr<ITitle> title_;
  std::vector<std::string> shownErrors_;
};

// The frame the editor's modal dialogs share: a title, an information line
// below a client grid that holds the dialog's controls, and a row of push
// buttons. Its handlers turn the dialog's commands and control events into
// the operations below, so that a dialog overrides only those of the
// buttons and controls it has.
class EditorDialog : public IFrameWindow, public ICommandHandler, public ISelectHandler, public IEditHandler {
public:
  // A title text of 0 leaves the title empty.
  EditorDialog(unsigned long dialogId, IWindow* owner, ActionsPage* page, unsigned long titleText,
               const IRectangle& rect = IRectangle());
  ~EditorDialog() override;

  // Whether OK ended the dialog: its result is 11 then, 12 after Cancel.
  bool accepted() const { return result() == aeid::kOk; }
  myInfoArea& infoArea() { return *info_; }
  IPushButton& button(unsigned long id);
  // Runs a command as the dialog's buttons do; false when not handled.
  bool dialogCommand(unsigned long id);
  // Text N of the editor's resource library on the information line, every
  // "&1" to "&4" replaced by its insert.
  void showStatus(unsigned long text, const IString (&inserts)[4] = {});

protected:
  ActionsPage* page() const { return page_; }
  IMultiCellCanvas& clientGrid() { return *client_; }
  // A push button with text N in a grid of the dialog; button() finds it.
  IPushButton& addButton(unsigned long id, IMultiCellCanvas& grid, unsigned long textId);
  // After the dialog's own controls: the row of OK (with text okText),
  // Insert (withInsert), Cancel and Help, OK the default button and the
  // focus. The dialog places the row in its client grid.
  IMultiCellCanvas& buildButtonRow(unsigned long okText, bool withInsert);
  // Once the dialog's controls are filled, its handlers take its events;
  // they stop before the dialog's own controls go.
  void handleDialogEvents();
  void stopDialogEvents();

  virtual void setTitleText(unsigned long text);
  // OK and Cancel dismiss the dialog with 11 and 12.
  virtual bool ok();
  virtual bool cancel();
  virtual bool browse() { return false; }        // 3001
  virtual bool insert() { return false; }        // 3010
  virtual bool promptOnHost() { return false; }  // 3005
  virtual bool insertVariable() { return false; }  // 3009
  virtual bool addEntry() { return false; }      // 3315
  virtual bool deleteEntry() { return false; }   // 3317
  virtual bool changeEntry() { return false; }   // 3316
  virtual bool controlSelected(IControlEvent& event) { return false; }
  virtual bool textChanged(IControlEvent& event) { return false; }
  // Any command but OK and Cancel: the operations above by their ids.
  virtual bool otherCommand(unsigned long id);

  bool command(ICommandEvent& event) final;
  bool selected(IControlEvent& event) final;
  bool edit(IControlEvent& event) final;

private:
  ActionsPage* page_;
  std::unique_ptr<ITitle> title_;
  std::unique_ptr<myInfoArea> info_;
  std::unique_ptr<IMultiCellCanvas> client_, buttonRow_;
  std::vector<std::unique_ptr<IPushButton>> buttons_;
};

// The named type lists of one level: added, changed and deleted here, and
// written back into the level's lists on OK (the types file is written
// when the window saves).
class TypeListDialog : public EditorDialog {
public:
  TypeListDialog(IWindow* owner, ActionsPage* page, LinkedListOfPtrsToStringKeys* lists, int level,
                 const IString& start);
  ~TypeListDialog() override;

  IListBox& lists() { return *lists_; }
  IEntryField& nameField() { return *name_; }
  IMultiLineEdit& typesField() { return *types_; }
  // The list's types once checked for the level; empty, after the message
  // naming the first bad word, when one does not fit.
  static std::string normalisedTypes(int level, const std::string& types, std::string& badWord);

protected:
  bool ok() override;
  bool addEntry() override;
  bool changeEntry() override;
  bool deleteEntry() override;
  bool controlSelected(IControlEvent& event) override;
  bool textChanged(IControlEvent& event) override;

private:
  void listSelected();
  bool validate(bool forChange, IString& fullName, IString& types);
  void stored(const IString& types);

  LinkedListOfPtrsToStringKeys* levelLists_;
  int level_;
  bool filling_ = true, guard_ = false, changed_ = false;
  std::vector<std::pair<IString, IString>> entries_;  // name, types
  std::vector<std::unique_ptr<IStaticText>> labels_;
  std::unique_ptr<IListBox> lists_;
  std::unique_ptr<IEntryField> name_;
  std::unique_ptr<IMultiLineEdit> types_;
};

// The substitution variables of a level, inserted into an action's command.
class VariableDialog : public EditorDialog {
public:
  VariableDialog(IWindow* owner, ActionsPage* page, IMultiLineEdit* command, int level);
  ~VariableDialog() override;

  IListBox& variables() { return *list_; }
  IPushButton& okButton() { return button(aeid::kOk); }

protected:
  bool ok() override;
  bool insert() override;

private:
  IMultiLineEdit* command_;
  std::unique_ptr<IStaticText> label_;
  std::unique_ptr<IListBox> list_;
};

// The dialog that creates (mode 0) or changes (mode 1) an action; on OK
// the item holds the new values, on Cancel it is as it was.
class ActionEditDialog : public EditorDialog {
public:
  ActionEditDialog(ActionsPage* page, ActionItem* item, int mode);
  ~ActionEditDialog() override;

  IEntryField& nameField() { return *name_; }
  IEntryField& commentField() { return *comment_; }
  IMultiLineEdit& commandField() { return *command_; }
  ICheckBox& flagBox(unsigned long id);
  IListBox& availableTypes() { return *available_; }
  IListBox& actionTypes() { return *chosen_; }
  // How the last host prompt ended: 0 prompted, 1001 cancelled, 1002 not
  // run, 1003 failed, 1005 another error, 1006 no host to prompt on; -1
  // before the first.
  int lastPromptStatus() const { return lastPromptStatus_; }

protected:
  bool ok() override;
  bool browse() override;
  bool promptOnHost() override;
  bool insertVariable() override;
  bool addEntry() override;
  bool deleteEntry() override;
  bool changeEntry() override;
  bool controlSelected(IControlEvent& event) override;

private:
  bool valuesTaken();
  void remoteChanged();
  void error(unsigned long message, IWindow& field, const IString& insert = IString());

  ActionItem* item_;
  int level_;
  bool typesApply_;
  int lastPromptStatus_ = -1;
  std::vector<std::unique_ptr<IStaticText>> labels_;
  std::unique_ptr<IEntryField> name_, comment_;
  std::unique_ptr<IMultiLineEdit> command_;
  std::unique_ptr<IMultiCellCanvas> flagGrid_;
  std::vector<std::unique_ptr<ICheckBox>> flags_;
  std::unique_ptr<IListBox> available_, chosen_;
  std::unique_ptr<IMultiCellCanvas> typeButtons_;
};
