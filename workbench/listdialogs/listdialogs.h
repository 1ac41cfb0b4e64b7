// listdialogs: the project organizer's dialogs, the name validation they
// share, and the host commands that rename or change a project item.
#pragma once

#include "platform/classlib/istring.h"
#include "workbench/itemhelpers/itemhelpers.h"
#include "platform/win/exports.h"

class IComboBox;

// ---------------------------------------------------------------------------
// Name validation. Each check answers 1 (accepted) or 0 and brings an
// accepted name into its stored form in place.

enum NameType {
  library = 0,
  object = 1,
  objectAttribute = 2,
  member = 3,
  memberType = 4,
  objectLibrary = 5,
  jobDescriptionLibrary = 6,
  jobDescription = 7
};
enum DDSType { recordFormat = 0, field = 1 };
enum PLXType { project = 0, group = 1, partType = 2, part = 3, partList = 4, searchPath = 5 };

PLAT_EXPORT int isValidName(IString& name, const NameType kind);
PLAT_EXPORT int isValidDDSName(IString& name, const DDSType kind);
PLAT_EXPORT int isValidPLXName(IString& name, const PLXType kind);
PLAT_EXPORT int isValidObjtype(IString& type);
PLAT_EXPORT int isValidBatchJob(IString& job);
PLAT_EXPORT int isValidFileFilter(IString& filter);
PLAT_EXPORT int isValidDirectory(IString& name);
PLAT_EXPORT int isValidProjectServer(IString& server);
// 1-based position of the first `pattern` at or after `start` outside
// double quotes; 0 when none.
PLAT_EXPORT unsigned long hostIndexOf(const IString text, const IString pattern, unsigned long start);
PLAT_EXPORT unsigned long hostOccurrencesOf(const IString text, const IString pattern, unsigned long start);
IString& stripTrailingWhiteSpace(IString& name);

// Fills a server box: "<>" and "</PLX>" as the list's flags ask, then every
// name of the list in angle brackets. Answers the number of names.
int fillServerBox(const ServerChoiceList& list, IComboBox* box);

// ---------------------------------------------------------------------------
// Rename and change commands of the properties dialog

// Kinds of project item (the organizer's filter kinds).
enum ItemKind : unsigned char {
  kindQuick = 0, kindLocal = 1, kindLibrary = 2, kindObject = 3, kindMember = 4,
  kindField = 6, kindPlxProject = 7, kindPlxGroup = 8, kindPlxPart = 9, kindPlxPartList = 10
};

// What the properties dialog's fields hold when OK is pressed.
struct PropertyValues {
  IString name;           // name entry; receives the normalised new name
  IString location;       // location entry as the organizer passed it
  IString type;           // type box as shown
  IString attribute;      // attribute box (library type, part language)
  IString text;           // text entry
  bool keepSequenceNumbers = false;  // local copies
  IString parentGroup;    // change-management group
  IString promotionCode;  // change-management group
  IString accessKey;      // change-management part
  IString partList;       // change-management part
};

// Runs one host command for the properties dialog (the project window does
// it when the dialog sends it command 1080) and answers 0 on success, else
// the run's return code (576 when the expected message did not come).
class PLAT_TEST_EXPORT HostCommandRunner {
public:
  virtual ~HostCommandRunner();
  virtual int run(const IString& server, const IString& command,
                  const IString& expectedMessage) = 0;
};

// A text as the host reads it between the apostrophes of a TEXT keyword.
IString quotedHostText(const IString& text);

// The rename and change steps of the properties dialog's OK.
class PLAT_TEST_EXPORT PropertyChanges {
public:
  enum Outcome {
    done = 0,
    missingName,      // the name is empty: the required-value message
    badName,          // the new name is not a valid name of its kind
    badValue,         // another value is not valid where it goes into a command
    moveFailed,       // a local rename failed (message 1168)
    renameFailed,     // "Rename failed. See monitor window messages"
    changeFailed      // "Failed"
  };

  PropertyChanges(ItemKind kind, const IString& serverName, const IString& originalName,
                  ItemAttributes& attributes, HostCommandRunner& runner);

  Outcome apply(PropertyValues& values);

  int nameChanged() const { return nameChanged_; }
  int infoChanged() const { return infoChanged_; }
  const IString& hostCommand() const { return hostCommand_; }
  const IString& expectedMessage() const { return expectedMessage_; }
  // The value refused by badName or badValue, for the message; after
  // moveFailed the old and the new path, a line feed between them.
  const IString& refusedValue() const { return refused_; }

private:
  bool runCommand();
  bool buildRename(const IString& newName, const PropertyValues& values);
  bool buildChange(const IString& newName, const PropertyValues& values, bool textChanged,
                   bool typeChanged, const IString& newText, const IString& newType);
  bool refuse(const IString& value);

  ItemKind kind_;
  IString serverName_;
  IString originalName_;
  ItemAttributes& attributes_;
  HostCommandRunner& runner_;
  int nameChanged_ = 0;
  int infoChanged_ = 0;
  IString hostCommand_;
  IString expectedMessage_;
  IString refused_;
};

// ---------------------------------------------------------------------------
// Dialogs of the project organizer

#include <memory>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "workbench/listdialogs/openhelper.h"
#include "workbench/actionfile/actionfile.h"
#include "workbench/listdialogs/plmids.h"

class IMerrowHelpWindow;
class myInfoArea;
class PLMDialogBase;

// The resource library of the organizer's dialogs (templates, strings).
constexpr const char* kDialogLibrary = "ZOLPLMR";

// Command ids shared by the dialogs.
constexpr unsigned long kCmdOK = 11;
constexpr unsigned long kCmdCancel = 12;
constexpr unsigned long kCmdHelp = 3000;
constexpr unsigned long kCmdBrowse = 3001;
constexpr unsigned long kCmdList = plmtext::kList;
constexpr unsigned long kCmdList2 = plmtext::kAddDialogsList;
constexpr unsigned long kButtonRowId = 3011;
constexpr unsigned long kServerFieldId = 3020;
constexpr unsigned long kClientId = 32776;
// The owner command with which the actions dialog asks the project window
// to fill its list.
constexpr unsigned long kCmdFillSelection = 1361;
// The pop-up menu command that removes a line of the actions dialog.
constexpr unsigned long kCmdRemoveLine = plmtext::kRemoveFromList;

// The least the dialogs need of the organizer's own types: its project
// window (the dialogs' owner), one item of it, one resolved command, and
// the filter object handed to a dialog handler.
class ListWindow : public IFrameWindow {
public:
  using IFrameWindow::IFrameWindow;
};
class projDetailsObject;
class listFilterObject;
class doActionItem : public ByStringLinkedClass {
public:
  explicit doActionItem(const IString& command) : ByStringLinkedClass(command) {}
};
// The organizer's built-in operations.
enum BaseActionType : unsigned char {
  copyLocalFileAction = 0, moveLocalFileAction = 1, renameLocalFileAction = 2,
  removeItems = 3, runItemAction = 4, runProjectAction = 5, showItemProperties = 6
};
using FilterType = unsigned char;

// The handler through which the organizer may refuse a dialog's OK.
class PLAT_EXPORT ProjDialogHandler : public IHandler {
public:
  ProjDialogHandler();
  explicit ProjDialogHandler(listFilterObject* filterObject);
  explicit ProjDialogHandler(PLMDialogBase* dialog);
  ~ProjDialogHandler() override;

  ProjDialogHandler& handleEventsFor(IWindow* window) override;
  ProjDialogHandler& stopHandlingEventsFor(IWindow* window) override;
  virtual ProjDialogHandler& handleEventsFor(PLMDialogBase* dialog);
  virtual ProjDialogHandler& stopHandlingEventsFor(PLMDialogBase* dialog);
  bool dispatchHandlerEvent(IEvent& event) override;
  virtual bool processOK(PLMDialogBase* dialog);

  listFilterObject* filterObject = nullptr;
  PLMDialogBase* dialog = nullptr;
};

// The command handler of a dialog: OK, Cancel, Browse and the List buttons
// become the dialog's operations.
class PLMDialogCommandHandler : public ICommandHandler {
public:
  explicit PLMDialogCommandHandler(PLMDialogBase* dialog) : dialog_(dialog) {}

protected:
  bool command(ICommandEvent& event) override;

private:
  PLMDialogBase* dialog_;
};

// A row of controls laid out one after another.
class PLMRowCanvas : public IMultiCellCanvas {
public:
  PLMRowCanvas(unsigned long id, PLMDialogBase* dialog, IWindow* parent);
  // Appends a control in the next cell of the row.
  PLMRowCanvas& append(IWindow* control);
  unsigned long nextColumn() const { return next_; }

private:
  unsigned long next_ = 1;
};

// Base of the organizer's modal dialogs: template frame, grid client, the
// button row, command routing, messages and the information line.
class PLAT_EXPORT PLMDialogBase : public IFrameWindow {
public:
  PLMDialogBase(unsigned long dialogId, ListWindow* owner, IFont* font,
                const IString& initialText, unsigned long titleId,
                ProjDialogHandler* dialogHandler);
  ~PLMDialogBase() override;

  bool pressedOK() const { return result_ == kCmdOK; }
  IString& filter() { return filterText_; }
  ListWindow* getOwner() const { return owner_; }
  unsigned long dialogResult() const { return result_; }
  void setDialogResult(unsigned long result) { result_ = result; }
  IWindow* focusControl() const { return focusControl_; }

  bool errorMessage(IControl* control, const unsigned long messageId, const unsigned long style,
                    const IString insert1 = IString(), const IString insert2 = IString());
  bool errorMessage(IControl* control, IString text, const unsigned long style,
                    const IString insert1 = IString(), const IString insert2 = IString());

  virtual void setTitleText(unsigned long stringId);
  virtual FilterType filterType() { return 0; }
  virtual bool handleOK(bool dismiss);
  virtual bool handleCancel();
  virtual bool handleBrowse() { return true; }
  // Runs the host list dialog with the settings a List handler prepared;
  // the chosen name, without a server prefix the server field offers, is
  // then in listSelection() (empty when nothing usable was chosen).
  virtual bool handleList();
  virtual bool handleList2() { return true; }
  virtual bool handleNotice2(IEvent&) { return false; }
  virtual bool handleNotice1(IEvent& event) { return handleNotice2(event); }
  virtual bool handleCommand(ICommandEvent&) { return false; }

  // Closes the dialog with a result.
  void closeWith(unsigned long result);
  // Fills the server field: "<>" unless plxOnly, "</PLX>" when offerPLX,
  // then every host server S as <S> unless plxOnly and <S/PLX> when
  // offerPLX; shows "</PLX>" or "<>". Answers the number of server words.
  int fillServerField(bool offerPLX, bool plxOnly);
  const IString& listSelection() const { return listSelection_; }
  IString& initialText() { return initialText_; }
  IMultiCellCanvas* client() const { return client_; }
  PLMRowCanvas* buttonRow() const { return buttonRow_; }
  IComboBox* serverField() const { return serverField_; }
  myInfoArea& infoArea() { return *infoArea_; }

protected:
  void finishLayout(bool browse, bool list);
  bool missingEntryMessage(IControl* field);
  bool helpMessage(unsigned long messageId, unsigned long helpId, unsigned long style,
                   const IString insert1 = IString(), const IString insert2 = IString());
  void infoMessage(unsigned long stringId, IString insert1 = IString(), IString insert2 = IString(),
                   IString insert3 = IString(), IString insert4 = IString());
  void infoText(const char* text);
  // Takes a leading "<...>" off the pre-fill text and selects the server
  // entry equal to it, when the field has one.
  void takeServerPrefix();
  void setFocusControl(IControl* control);
  // What a List handler prepares for handleList().
  IFileTarsinDialog::Settings* listSettings_ = nullptr;
  // A string of the dialogs' resource library; empty when it is missing.
  static IString dialogString(unsigned long id);

  IString initialText_;
  ListWindow* owner_;
  IFont* font_;
  unsigned long result_ = 0;
  IString filterText_;
  std::unique_ptr<myInfoArea> infoArea_;
  IString listSelection_;
  IComboBox* serverField_ = nullptr;
  PLMRowCanvas* buttonRow_ = nullptr;
  IPushButton* okButton_ = nullptr;
  IPushButton* browseButton_ = nullptr;
  IPushButton* listButton_ = nullptr;
  IPushButton* cancelButton_ = nullptr;
  IPushButton* helpButton_ = nullptr;
  IMultiCellCanvas* client_ = nullptr;
  std::unique_ptr<PLMDialogCommandHandler> commandHandler_;
  ProjDialogHandler* dialogHandler_;
  IWindow* focusControl_ = nullptr;

private:
  bool resourceMessage(unsigned long messageId, unsigned long helpId, unsigned long style,
                       unsigned long line, const IString& insert1, const IString& insert2);
  std::vector<std::unique_ptr<IWindow>> owned_;

protected:
  // The dialog deletes the window with itself, children before parents.
  void own(IWindow* window) { owned_.emplace_back(window); }
};

class selectedContainer;

// One line of the actions dialog: a project item or a resolved command.
class PLAT_EXPORT selectedObject {
public:
  selectedObject(selectedContainer* container, const IString& text, projDetailsObject* item,
                 const IString& detailText1, const IString& detailText2);
  selectedObject(selectedContainer* container, const IString& text, doActionItem* actionItem);
  projDetailsObject* getObjectPtr() const { return item_; }
  doActionItem* getActionItem() const { return actionItem_; }
  const IString& text() const { return text_; }

private:
  friend class selectedContainer;
  selectedContainer* container_;
  projDetailsObject* item_ = nullptr;
  IString detailText1_;
  IString detailText2_;
  IString name_;
  doActionItem* actionItem_ = nullptr;
  IString text_;
};

// The list of the actions dialog: commands (editable in place) for an
// action run, project items with two details otherwise.
class PLAT_EXPORT selectedContainer : public IWindow {
public:
  selectedContainer(unsigned long id, class WBXactionsDialog* dialog, IWindow* parent,
                    BaseActionType action, IFont* font);
  ~selectedContainer() override;

  BaseActionType getActionType() const { return actionType_; }
  bool isTextView() const { return textView_; }
  // The title shown above the list, and the help panel of the list.
  const IString& title() const { return title_; }
  unsigned long helpPanel() const { return helpPanel_; }
  // Appends an object; the container owns it from now on.
  selectedContainer& addObject(selectedObject* object, bool editable = false);
  std::vector<selectedObject*> objects() const;
  // Column headings of the details view; none in the text view.
  std::vector<IString> columnHeadings() const;
  // The pop-up menu on an object (null: on empty space); true when a menu
  // was shown.
  bool popupRequested(selectedObject* object);
  // The pop-up menu's command.
  bool menuCommand(unsigned long commandId);
  // Ends an in-place edit of an object's text as the user's edit does.
  selectedContainer& editObjectText(selectedObject* object, const IString& text);
  selectedObject* popupObject() const { return popupObject_; }

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  selectedObject* popupObject_ = nullptr;
  class WBXactionsDialog* dialog_;
  BaseActionType actionType_;
  bool textView_ = false;
  IString title_;
  unsigned long helpPanel_ = 0;
  friend struct Impl;
  void editEnded(selectedObject* object, const IString& text);
};

// The confirmation list shown before the organizer removes items or runs
// an action's resolved commands.
class PLAT_EXPORT WBXactionsDialog : public PLMDialogBase {
public:
  WBXactionsDialog(ListWindow* owner, IFont* font, const BaseActionType action,
                   const IString& command, const IString& comment,
                   LinkedListOfPtrsToStringKeys* commands);
  ~WBXactionsDialog() override;

  void addListItems();
  selectedContainer* getSelectedContainer() const { return selectedList_; }
  LinkedListOfPtrsToStringKeys* getCommandList() const { return commandList_; }
  bool handleOK(bool dismiss) override;
  // The list's height in multiples of its own minimum height.
  int listHeightFactor() const { return heightFactor_; }

private:
  BaseActionType actionType_;
  IStaticText* commandLabel_ = nullptr;
  IStaticText* commandText_ = nullptr;
  selectedContainer* selectedList_ = nullptr;
  LinkedListOfPtrsToStringKeys* commandList_;
  int listFilled_ = 0;
  int heightFactor_ = 0;
  std::unique_ptr<IMerrowHelpWindow> help_;
};

// Shows message `messageId` of the organizer's message library over
// `owner` (header "ZOL", style bits 0x200029 added, help panel `helpId`);
// true only for a question (0x80000) answered Yes.
bool showOrganizerMessage(IWindow* owner, unsigned long messageId, unsigned long helpId,
                          unsigned long style, unsigned long line, const IString& insert1,
                          const IString& insert2);

// The properties of one project item on a notebook of one or two pages;
// the rename and change commands of its OK go to the project window.
class PLAT_EXPORT PropertiesDialog : public IFrameWindow, public HostCommandRunner {
public:
  // The project window's command that runs hostCommand() on serverName().
  static constexpr unsigned long kCmdRunHostCommand = 1080;

  PropertiesDialog(ListWindow* owner, IFont* font, projDetailsObject* item, const FilterType kind,
                   const IString& name, const IString& location, const IString& hostSpec,
                   const IString& serverName, const IString partList);
  ~PropertiesDialog() override;

  int initialize(const IString& name, const IString& location, const IString& hostSpec,
                 const IString& serverName, const IString& partList);
  bool pressedOK() const { return result_ == kCmdOK; }
  bool nameWasChanged() const { return nameChanged_ != 0; }
  bool infoWasChanged() const { return kind_ != kindField && infoChanged_ != 0; }
  IString getNewName() const;
  bool applyChanges(bool closeOnSuccess);
  void setInfoText(const char* text);
  // What the information line shows.
  IString infoText() const;

  // What the project window reads and writes while it runs a command.
  const IString& hostCommand() const { return hostCommand_; }
  const IString& serverName() const { return serverName_; }
  const IString& expectedMessage() const { return expectedMessage_; }
  void setCommandFailed(int rc) { commandFailed_ = rc; }

  ItemAttributes* attributes() const { return attributes_.get(); }
  unsigned long dialogResult() const { return result_; }
  void setDialogResult(unsigned long result) { result_ = result; }

  int run(const IString& server, const IString& command, const IString& expected) override;

private:
  struct Controls;
  void buildFirstPage();
  void buildSecondPage();
  void selectOrAppend(IComboBox* box, const IString& text);
  void lock();
  void showWhatTakesNoTyping();

  ListWindow* owner_;
  IFont* font_;
  FilterType kind_;
  IString serverName_;
  IString originalName_;
  IString hostSpec_;
  unsigned long result_ = 0;
  std::unique_ptr<myInfoArea> infoArea_;
  std::unique_ptr<ICommandHandler> commandHandler_;
  std::unique_ptr<ItemAttributes> attributes_;
  int nameChanged_ = 0;
  int infoChanged_ = 0;
  IString hostCommand_;
  IString expectedMessage_;
  int commandFailed_ = 0;
  bool loadFailed_ = false;
  std::unique_ptr<Controls> c_;
  std::vector<std::unique_ptr<IWindow>> owned_;
};

// The options of one open project, owned by the project window; a record
// made anew holds the defaults of a new project.
struct ProjectOptions {
  int32_t SHOWCONTEXT = 1;
  int32_t SHOWDATE = 0;
  int32_t USECACHE = 0;
  uint8_t SHOW = 1;  // 1 CURRENT, 2 CUMULATIVE, 3 ALL
  int32_t REPLACE = 0;
  int32_t BATCHCOMP = 1;
  int32_t BATCHRUN = 0;
  // A new project's local folder holds the user's own files: in the data
  // home. A project written with the settings folder's name keeps it.
  IString LOCALDIR = "%MERROWDATADIR%/local";
  IString BATCHJOB = "*LIBL/QBATCH";  // library "/" name, or "*USRPRF"
  IString SERVER = "<>";              // "<" server ">", or "<>"
  IString OBJECTLIB = "*SRCLIB";
  IString further;
  int32_t REFRESHLIST = 0;
  uint8_t BUILDSCOPE = 0;  // 0 NORMAL, 1 LIMITED, 2 EXTENDED, 3 DIRECT
  IString SEARCHPATH = "*DFT";
};

// The project options on three pages; OK writes them into the caller's
// record only when every check passed.
class PLAT_EXPORT OptionsDialog : public IFrameWindow {
public:
  OptionsDialog(ListWindow* owner, IFont* font, ProjectOptions* options,
                LinkedListOfPtrsToStringKeys* listA, LinkedListOfPtrsToStringKeys* listB);
  ~OptionsDialog() override;

  bool pressedOK() const { return result_ == kCmdOK; }
  bool errorMessage(IControl* control, IString text, const unsigned long style,
                    const IString insert1 = IString(), const IString insert2 = IString());
  // The OK step; true when the values were taken.
  bool takeValues(bool close);
  void setDialogResult(unsigned long result) { result_ = result; }
  IString infoText() const;
  INotebook* notebook() const;
  bool handleCommand(unsigned long commandId);

private:
  struct Controls;
  // The host list of job descriptions behind the List button.
  void listJobDescriptions();
  bool missingEntry(IControl* control, unsigned long page);
  void createDirectory(const IString& path);

  IFont* font_;
  ProjectOptions* options_;
  LinkedListOfPtrsToStringKeys* listA_;
  LinkedListOfPtrsToStringKeys* listB_;
  unsigned long result_ = 0;
  std::unique_ptr<myInfoArea> infoArea_;
  std::unique_ptr<ICommandHandler> handler_;
  std::unique_ptr<Controls> c_;
  std::vector<std::unique_ptr<IWindow>> owned_;
};

// Appends `count` blanks (at most 59) to a label's text, to widen it.
void widenLabel(IStaticText* label, unsigned count);

// ---------------------------------------------------------------------------
// Add dialogs: each builds the filter text of one kind of project item. The
// filter argument is empty to add a filter, the filter's text to change one
// (changeMode 1).

// A filter typed as one text behind a server prefix of the user's choice.
class PLAT_EXPORT AddQuickDialog : public PLMDialogBase {
public:
  AddQuickDialog(ListWindow* owner, IFont* font, const IString filter, const int changeMode,
                 ProjDialogHandler* handler);
  ~AddQuickDialog() override;
  bool handleOK(bool dismiss) override;

private:
  IEntryField* text_ = nullptr;
};

// Local files: a workstation directory and a file pattern.
class PLAT_EXPORT AddLocalDialog : public PLMDialogBase {
public:
  AddLocalDialog(ListWindow* owner, IFont* font, const IString filter, const int changeMode,
                 ProjDialogHandler* handler);
  ~AddLocalDialog() override;
  FilterType filterType() override { return 1; }
  bool handleOK(bool dismiss) override;
  bool handleBrowse() override;

private:
  IEntryField* directory_ = nullptr;
  IComboBox* pattern_ = nullptr;
};

// A host library, object, member or record field.
class PLAT_TEST_EXPORT AddHostDialog : public PLMDialogBase {
public:
  ~AddHostDialog() override;
  FilterType filterType() override { return kind_; }
  bool handleOK(bool dismiss) override;
  bool handleList() override;

protected:
  AddHostDialog(FilterType kind, ListWindow* owner, IFont* font, const IString filter,
                const int changeMode, ProjDialogHandler* handler);

private:
  IComboBox* field(unsigned long id) const;
  void preFill(IString text);
  FilterType kind_;
  std::vector<IComboBox*> fields_;
};

class PLAT_EXPORT AddLibraryDialog : public AddHostDialog {
public:
  AddLibraryDialog(ListWindow* owner, IFont* font, const IString filter, const int changeMode,
                   ProjDialogHandler* handler);
};
class PLAT_EXPORT AddObjectDialog : public AddHostDialog {
public:
  AddObjectDialog(ListWindow* owner, IFont* font, const IString filter, const int changeMode,
                  ProjDialogHandler* handler);
};
class PLAT_EXPORT AddMemberDialog : public AddHostDialog {
public:
  AddMemberDialog(ListWindow* owner, IFont* font, const IString filter, const int changeMode,
                  ProjDialogHandler* handler);
};
class PLAT_EXPORT AddFieldDialog : public AddHostDialog {
public:
  AddFieldDialog(ListWindow* owner, IFont* font, const IString filter, const int changeMode,
                 ProjDialogHandler* handler);
};

// A project, group, part or part list of the change-management product.
class PLAT_TEST_EXPORT AddChangeManagementDialog : public PLMDialogBase {
public:
  ~AddChangeManagementDialog() override;
  FilterType filterType() override { return kind_; }
  bool handleOK(bool dismiss) override;
  bool handleList() override;
  bool handleList2() override;

protected:
  AddChangeManagementDialog(FilterType kind, ListWindow* owner, IFont* font, const IString filter,
                            const int changeMode, ProjDialogHandler* handler);

private:
  struct Fields;
  void preFill(IString text);
  bool takeField(IControl* control, IString& value);
  void startList(IFileTarsinDialog::Settings& settings);
  FilterType kind_;
  std::unique_ptr<Fields> f_;
};

class PLAT_EXPORT AddProjectDialog : public AddChangeManagementDialog {
public:
  AddProjectDialog(ListWindow* owner, IFont* font, const IString filter, const int changeMode,
                   ProjDialogHandler* handler);
};
class PLAT_EXPORT AddGroupDialog : public AddChangeManagementDialog {
public:
  AddGroupDialog(ListWindow* owner, IFont* font, const IString filter, const int changeMode,
                 ProjDialogHandler* handler);
};
class PLAT_EXPORT AddPartDialog : public AddChangeManagementDialog {
public:
  AddPartDialog(ListWindow* owner, IFont* font, const IString filter, const int changeMode,
                ProjDialogHandler* handler);
};
class PLAT_EXPORT AddPartListDialog : public AddChangeManagementDialog {
public:
  AddPartListDialog(ListWindow* owner, IFont* font, const IString filter, const int changeMode,
                    ProjDialogHandler* handler);
};

// ---------------------------------------------------------------------------
// Copy, move or rename one local file of a project, with its descriptive
// text; the file operation runs in the OK step.
class PLAT_EXPORT localFileDialog : public PLMDialogBase {
public:
  localFileDialog(ListWindow* owner, IFont* font, BaseActionType operation, const IString fullName,
                  const IString text);
  ~localFileDialog() override;
  bool handleOK(bool dismiss) override;
  bool handleBrowse() override;

  IString getNewFullName() const { return filterText_; }
  IString getNewName() const;
  IString getNewText() const;
  IString getNewSubDir() const;

private:
  IString typedDirectory() const;
  BaseActionType operation_;
  IString text_;
  IEntryField* directory_ = nullptr;
  IEntryField* name_ = nullptr;
  IEntryField* textField_ = nullptr;
};

// Names a project file to open, to create, or to save the project as.
class PLAT_EXPORT openNewDialog : public PLMDialogBase {
public:
  openNewDialog(ListWindow* owner, IFont* font, const int newProject, const int saveAs,
                const IString directory, const IString initialName);
  ~openNewDialog() override;
  bool handleOK(bool dismiss) override;
  // The name accepted by OK, without directory and extension.
  IString getName() const { return name_; }

private:
  // The project file of `name` in the directory, when it exists.
  bool projectExists(const IString& name, IString& path) const;
  IString projectDirectory_;
  int newProject_;
  int saveAs_;
  IString name_;
  IComboBox* nameField_ = nullptr;
};

// Asks for the text to search for in the project window.
class PLAT_EXPORT FindDialog : public PLMDialogBase {
public:
  FindDialog(ListWindow* owner, IFont* font, const IString lastSearch);
  ~FindDialog() override;
  bool handleOK(bool dismiss) override;
  IString findString() const { return searchText_; }

private:
  IEntryField* searchField_ = nullptr;
  IString searchText_;
};
