// The project window: the tree of the project's filters, the details view
// of the chosen filter's rows and the command monitor, over the class
// library's frame. Host lists and action runs go to one background thread;
// what they produce reaches the widgets on the window's thread only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

#include "workbench/projectdesk/actionlevels.h"
#include "workbench/projectdesk/actionrun.h"
#include "workbench/projectdesk/commandmonitor.h"
#include "workbench/projectdesk/detailscolumns.h"
#include "workbench/projectdesk/hosttree.h"
#include "workbench/projectdesk/instanceguard.h"
#include "workbench/projectdesk/listing.h"
#include "workbench/projectdesk/projectfile.h"
#include "platform/classlib/gui/igraphics.h"
#include "platform/classlib/gui/imenu.h"
#include "workbench/projectdesk/projectreader.h"
#include "workbench/projectdesk/rowoperations.h"

class QTreeWidgetItem;
class IFlyOverHelpHandler;
class IMerrowHelpWindow;
class IToolBar;
class IToolBarButton;

// The tone of a command refused while the window is busy.
constexpr unsigned long kBusyToneHz = 1000, kBusyToneMs = 200;

// Texts of the program's resource library.
constexpr unsigned long kTextTreeTitle = 1189;
constexpr unsigned long kTextNewParts = 1550;
constexpr unsigned long kTextColumnName = 1590;
constexpr unsigned long kTextColumnType = 1591;
constexpr unsigned long kTextColumnDescription = 1592;
constexpr unsigned long kTextColumnChanged = 1593;
constexpr unsigned long kTextMonitor = 1594;
constexpr unsigned long kTextTitle = 1101;
constexpr unsigned long kTextNoProject = 1103;
constexpr unsigned long kTextSavedAs = 1130;
constexpr unsigned long kTextReloaded = 1131;
constexpr unsigned long kTextClosed = 1132;
constexpr unsigned long kTextDeleted = 1133;
constexpr unsigned long kTextCreated = 1135;
constexpr unsigned long kTextNotWritten = 1136;
constexpr unsigned long kTextListingSelected = 1139;
constexpr unsigned long kTextListing = 1155;
constexpr unsigned long kTextNotListed = 1141;
constexpr unsigned long kTextListingRemoved = 1140;
constexpr unsigned long kTextSelected = 1146;
constexpr unsigned long kTextCancelled = 1151;
constexpr unsigned long kTextNoAction = 1156;
constexpr unsigned long kTextNoCommand = 1153;
constexpr unsigned long kTextRunEnded = 1166, kTextRunFailed = 1167;
constexpr unsigned long kTextPrompting = 1157;
constexpr unsigned long kTextFilterTaken = 1158;
constexpr unsigned long kTextFilterNotListable = 1161;
constexpr unsigned long kTextDetailsTitle = 1192;
// Status texts of the workbench message library for host list requests.
constexpr unsigned long kUtilityTextListing = 1309, kUtilityTextListed = 1320, kUtilityTextStopped = 1321;
// Messages of the workbench message library.
constexpr unsigned long kMessageDeleteProject = 1164;
constexpr unsigned long kMessageNotWritable = 110;
constexpr unsigned long kMessageNotDeleted = 1166;
constexpr unsigned long kMessageStyleOk = 0x10000;
constexpr unsigned long kMessageStyleYesNo = 0x80000;
// The project window's frame id and its menu bar.
constexpr unsigned long kProjectWindowId = 1000;
constexpr unsigned long kProjectMenu = 1000;
constexpr unsigned long kFiltersMenu = 1014;
constexpr unsigned long kRowMenu = 1350;
constexpr unsigned long kEmptyAreaMenu = 1351;

// Commands of the project window.
namespace deskcmd {
constexpr unsigned long kNew = 1003, kOpen = 1004, kImport = 1005, kSaveAs = 1006, kExport = 1007, kReload = 1009, kDelete = 1010,
                        kOptions = 1011, kClose = 1012, kExit = 1013, kCutFilter = 1015,
                        kCopyFilter = 1016, kPasteFilter = 1017, kCopyRows = 1019, kFind = 1020,
                        kFindNext = 1021, kClearList = 1022, kSelectAll = 1023, kInvert = 1024,
                        kRefreshAll = 1031, kToggleWrap = 1044, kToggleHelp2 = 1045,
                        kActionsEditor = 1046, kToggleConfirm = 1048, kToggleAutoOpen = 1049,
                        kEditor = 1056, kGenerator = 1057, kProjectActions = 1061,
                        kNoProjectAction = 1062, kShowDeferred = 1079, kStop = 1091,
                        kAddLibrary = 1302, kAddObject = 1303, kAddMember = 1304, kAddField = 1305,
                        kAddLocal = 1310, kQuickAdd = 1311, kRemoveFilter = 1312,
                        kChangeFilter = 1313, kSelectListing = 1317, kRemoveListing = 1318,
                        kFindString = 1319, kCopyItems = 1362, kMoveItems = 1363, kDeleteItems = 1364,
                        kRenameItems = 1365, kEditMembers = 1371, kRefreshRows = 1368,
                        kRunProjectAction = 1369, kRunRowAction = 1370, kEntryIdle = 1585,
                        kCollapseItem = 1027, kExpandItem = 1028, kCollapseAll = 1029, kDebugger = 1058,
                        kEditorErrors = 1059, kEditorCode = 1060, kHelpContents = 1063, kHelpSearch = 1066,
                        kHelpBookStart = 1071, kHelpBookFaq = 1072, kHelpBookStarting = 1073,
                        kHelpBookCommands = 1074, kHelpBookDebugger = 1075, kListAgain = 1076,
                        kHelpSearchButton = 1092, kHelpContentsButton = 1094, kListAdd = 1314,
                        kListReplace = 1315, kListJoin = 1316, kStartServer = 2000, kStopServer = 2002,
                        kClearSuppress = 1077, kHostCommandForDialog = 1080,
                        kDialogFont = 1033, kListFont = 1034, kMonitorFont = 1035, kToolBarShown = 1037,
                        kFlyOver = 1038, kViewPictureText = 1040, kViewPicture = 1041, kViewText = 1042,
                        kHelpUsing = 1064, kHelpKeys = 1065, kHelpUsingButton = 1093,
                        kAddPlxProject = 1306, kAddPlxGroup = 1307, kAddPlxParts = 1308, kAddPartList = 1309,
                        kSelectionToDialog = 1361, kItemProperties = 1367, kHostCommandWindow = 1052,
                        kHostCommandButton = 1090, kProductInformation = 1069;
}

// Runs the window's long operations one at a time, in order.
class BackgroundThread {
public:
  BackgroundThread();
  ~BackgroundThread();
  void post(std::function<void()> job);
  bool isBusy() const { return busy_.load(); }
  // Called by the running job as it hands its outcome to the window: from
  // then on the window takes commands again, while the job's own end only
  // releases what it held.
  void handOver();
  // Waits, at most `milliseconds`, until no job is waiting or running.
  bool waitIdle(unsigned long milliseconds);

private:
  void run();
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::atomic<bool> busy_{false};
  bool running_ = false;
  bool ending_ = false;
  std::thread thread_;
};

class ProjectWindow : public ListWindow {
public:
  // The project directory (where the project dialogs look) and the
  // settings directory (the actions and types files); empty: the
  // MERROWPRJDIR and MERROWINIDIR settings.
  explicit ProjectWindow(const IString& projectDirectory = IString(),
                         const IString& settingsDirectory = IString());
  ~ProjectWindow() override;

  // The window's commands (menu items, pop-up menus, posted commands):
  // true when the command was handled.
  bool command(unsigned long id);
  // Runs the command after the current event.
  void postCommand(unsigned long id);

  // Status texts of the program's library with "&1".."&4", of the message
  // library with "%1".."%4"; a message box (true for a "yes" answer to a
  // question); a message shown once the window handles events again.
  void showStatusText(unsigned long id, const IString& i1 = IString(), const IString& i2 = IString(),
                      const IString& i3 = IString(), const IString& i4 = IString());
  void showUtilityStatusText(unsigned long id, const IString& i1 = IString(),
                             const IString& i2 = IString(), const IString& i3 = IString(),
                             const IString& i4 = IString());
  bool showMessage(unsigned long id, unsigned long helpId, unsigned long style,
                   const IString& i1 = IString(), const IString& i2 = IString());
  void postDeferredMessage(unsigned long id, unsigned long helpId, unsigned long style,
                           const IString& i1 = IString(), const IString& i2 = IString());

  // The project as a whole.
  void setProjectOpen(bool open);
  bool isProjectOpen() const { return projectOpen_; }
  IString projectFileName() const;
  IString projectName() const;
  const IString& projectDirectory() const { return projectDirectory_; }
  // The project commands without their dialogs: the name is a project
  // name of the project directory.
  bool newProject(const IString& name);
  bool openProjectNamed(const IString& name);
  bool saveProjectAs(const IString& name);
  void reloadProject();
  void closeProject();
  // Asks first; true when the project was deleted.
  bool deleteProject();
  // Copies of the project: a workstation file or, with "<SERVER>" in
  // front, a host member LIB/FILE(MEMBER); true when copied.
  bool exportProject(const IString& chosen, const IString& description);
  bool importProject(const IString& chosen);
  // Writes the project file (the current one when `target` is empty);
  // a failure is shown and the old file kept.
  bool saveProject(const IString& target = IString());

  // Filters of the tree: the new item's index, right after the filter
  // `after` (-1: at the end); a changed or removed item is written to the
  // project file at once.
  int addFilter(const IString& text, FilterType kind, int after, bool listNow);
  bool changeFilter(int index, const IString& text);
  bool removeFilter(int index);
  // The filter of the tree's current item, or of the filter above it.
  int currentFilter() const;
  // The filter that is the tree's current item itself; -1 when the current
  // item is none, a container listed under a filter or a placeholder.
  int selectedFilter() const;
  // Remove and Change of the Filters menu, on the selected filter.
  void removeSelectedFilter();
  void changeSelectedFilter();
  // The check of a filter text the user entered (-1: a new filter).
  FilterCheck checkFilter(int except, const IString& text) const;
  // Whether an item of the tree other than filter `except` (-1: none) has
  // the text, its listed containers included.
  bool hasFilterNamed(const IString& text, int except) const;

  // Rows of the details view.
  int selectAllRows();
  int invertRowSelection();
  int findInItemList(const IString& text);
  // The selected rows as a text table on the clipboard; their number.
  int copySelection();
  std::vector<int> selectedRows() const;
  // The pop-up menu's items (id and text) on row `row` (-1: the empty
  // area), as the menu shows them.
  std::vector<std::pair<unsigned long, std::string>> popupItems(int row);
  // Whether an item of the last popupItems can be chosen: the empty area's
  // clear and refresh need rows.
  bool popupItemEnabled(unsigned long id) const {
    return !(popupOnProject_ && rows_.empty() && (id == deskcmd::kClearList || id == deskcmd::kRefreshAll));
  }
  // A pop-up menu item was chosen (after popupItems).
  bool popupCommand(unsigned long id);
  // Opens the selected rows: their first common action runs on them.
  bool openSelection();
  // The tree's pop-up menu on item `index` (-1: the empty area): its items
  // with whether each is enabled, in the menu's own structure; empty when
  // no menu is shown.
  struct MenuItem {
    unsigned long id;  // 0: a separator
    std::string text;  // as the menu shows it, "&" before the mnemonic
    bool enabled;
    std::vector<MenuItem> items;  // a submenu's items
  };
  std::vector<MenuItem> treePopupItems(int index);
  // The same on an item of the tree named by its path (empty: the empty
  // area); a container listed under a filter cannot be changed or removed.
  std::vector<MenuItem> treePopupItems(const std::vector<int>& path);
  // The text of the tree item framed while its pop-up menu is up ("" when
  // no menu is up or it is the empty area's).
  std::string treePopupFramed() const;
  // A command of the tree's pop-up menu on item `index`.
  void treePopupCommand(int index, unsigned long id);
  void treePopupCommand(const std::vector<int>& path, unsigned long id);
  // Deletes the selected rows' objects (workstation files) after the
  // confirmation, when it is on; the number deleted.
  int deleteItems();
  // The list mode: 1 the chosen filter's items only, 2 the items of every
  // filter chosen, 3 the items of all filters; `save` writes the project.
  void setShowMode(uint8_t mode, bool save);
  // The keys of the listings shown, and the details view's title.
  std::vector<std::string> listingKeys() const;
  IString listingsTitle() const;
  // Opens the selected members in the source editor, each from a working
  // copy of the member, with the events file its last compile left on the
  // host in the editor's error list; the number opened.
  int editSelection();
  // How the window starts the other programs (a test watches them).
  using ProgramStarter = std::function<void(const std::string& program, const std::string& arguments)>;
  void setProgramStarter(ProgramStarter starter) { programStarter_ = std::move(starter); }
  // Copies, moves or renames the selected workstation files, or shows the
  // properties of the selected rows, one dialog per row, until one is
  // cancelled; the number done.
  int itemOperation(BaseActionType operation);
  // The properties dialog of the last properties command (null before).
  PropertiesDialog* propertiesDialog() const { return propertiesDialog_.get(); }
  // Adds the selected rows to an open actions dialog's list; the number.
  int addSelectionToDialog(selectedContainer* target);
  // Lists again every open listing of the row's kind (local files when
  // there is no row) whose container holds the object `newName` (a path,
  // or a member LIB/FILE(MBR)); 1 when one was listed again.
  int refreshObject(const IString& newName, const projDetailsObject* row);
  // Lists the row's own object again and puts what it gives in its place.
  void refreshRow(projDetailsObject* row);
  // Lists every open listing again, in place; the names text of the
  // request ("*" for more than one listing) is shown with the sum.
  void relistAll();
  // Writes the widths of the details view's columns that the user changed.
  void saveColumnWidths();
  // A column of the details view by its number: its width, and a width
  // given as the user's drag gives it.
  int columnWidth(int column) const;
  void dragColumnWidth(int column, int width);
  // Takes every column but the name out of the view (before the column
  // settings change).
  void hideShownColumns();
  // Sorts the rows as a click on the heading at a view position (counted
  // from 0 over the columns in the view) does.
  void sortByColumn(int position);
  // The location and date columns switched on or off (the project's
  // options), the view brought up to date.
  void showContextColumn(bool on);
  void showDateColumn(bool on);
  const DetailsColumns& detailsColumns() const { return columns_; }
  // The window's layout, tool bar options, view flags and fonts in the
  // settings profile: read once when the window is built (the defaults
  // where the profile has none), written when it closes.
  void readSettings();
  void writeSettings();
  void applySettingsDefaults();
  // The tool bar: its buttons in order, wrapped into as many rows (at most
  // 10) as the window's width needs.
  IToolBar& toolBar() { return *toolBar_; }
  IFlyOverHelpHandler& flyOverHelp() { return *flyOver_; }
  void layOutToolBar();
  // The fonts: of the tree, details view and status line; of the dialogs;
  // of the monitor.
  const IFont& listFont() const { return listFont_; }
  IFont* dialogFont() const { return dialogFont_.get(); }
  IFont monitorFont() const;
  void setListFont(const IFont& font);
  void setDialogFont(const IFont& font);
  void setMonitorFont(const IFont& font);
  // How the font commands ask the user for a font (a test answers): true
  // with the chosen font in `font`, which holds the current one.
  using FontChooser = std::function<bool(IFont& font, unsigned long command)>;
  void setFontChooser(FontChooser chooser) { fontChooser_ = std::move(chooser); }
  // The help window's panel shown last (0 before any).
  unsigned long shownHelpPanel() const;
  // The split shares in percent: the tree beside the details view, the
  // monitor below them.
  int splitShare() const { return splitShare_; }
  int monitorShare() const { return monitorShare_; }
  bool confirmActions() const { return confirmActions_; }
  // The project actions submenu's items.
  std::vector<std::pair<unsigned long, std::string>> projectActionItems() const;
  LevelActions& levelActions() { return *levels_; }

  // The command entry bar: the text as typed and the server box's entry.
  void enterCommand(const IString& text, const IString& serverEntry = IString());
  bool runEntry();
  bool recallEntry();
  const CommandHistory& history() const { return history_; }
  bool isEntryRunning() const { return entryRunning_; }

  IMenu& menu();
  // A submenu of the menu bar is about to show: the project actions and
  // the filter commands are brought up to date.
  void submenuShowing(unsigned long id);

  // Claims the project for this window (and registers the window on the
  // message bus); the holder when another instance has it.
  std::optional<InstanceGuard::Holder> claimProject(const IString& path);
  // Reads the project file and shows its filters; the reader's result.
  int16_t openProject(const IString& path);
  const ProjectFilters& filters() const { return filters_; }
  ProjectOptions& options() { return context_.options; }
  ActionContext& context() { return context_; }

  // Puts the tree cursor on the filter item and lists its rows into the
  // details view (in the background), as openListing without force.
  void showListing(int itemIndex);
  // Lists the filter item's rows into the details view in the background;
  // 1 when the listing was asked for. Nothing (0) for the placeholder of a
  // new filter, while the suppress-show flag holds and `force` is 0, or
  // while the window is busy (it beeps).
  int openListing(int itemIndex, int force);
  // The details view's suppress-show flag: set while a pop-up command of
  // the tree puts the cursor on its item (and by a paste), so that no
  // listing opens until command 1077 clears it.
  void setSuppressShow(int value) { suppressShow_ = value; }
  // Selects details rows by their index.
  void selectRows(const std::vector<int>& rows);
  // Runs the action on the selected rows (in the background).
  // With `confirm` the run list is shown first, to be changed or refused.
  ActionRunner::Request runActionOnSelection(const RunAction& action, bool confirm = false);
  // Runs a typed command on the server ("LOCAL" when none is given), as
  // it stands: the user's own text.
  ActionRunner::Request runCommand(const IString& command, const IString& server);
  void stopRun() { runner_.stopRun(); }
  bool isBusy() const { return background_.isBusy(); }
  // Waits, running the window's events, until the background work is done.
  bool waitIdle(unsigned long milliseconds);

  // The tree's host containers: an item is named by its path of indexes
  // from the top-level filter down. Expanding lists the item's children in
  // the background (false when nothing is listed); the texts of an item's
  // children as the tree shows them.
  bool expandTreeItem(const std::vector<int>& path);
  void collapseTreeItem(const std::vector<int>& path);
  std::vector<std::string> treeChildTexts(const std::vector<int>& path) const;
  // Makes the item the tree's current item, which lists it.
  void chooseTreeItem(const std::vector<int>& path);

  // What the window shows (for its checks).
  std::vector<std::string> treeTexts() const;
  // The headings of the details view's columns as it shows them, in order.
  std::vector<std::string> shownColumnHeadings() const;
  // Each row's name, type, description and date, whatever the view shows.
  std::vector<std::vector<std::string>> detailRows() const;
  // Each row's texts in the columns of the view, in the view's order.
  std::vector<std::vector<std::string>> viewRows() const;
  // The icon id a tree item shows, and each row's (0: none).
  unsigned long treeIconId(const std::vector<int>& path) const;
  std::vector<unsigned long> rowIconIds() const;
  std::string monitorText() const;
  std::string statusText() const;
  // The details view's title: the keys of its listings in text 1192.
  std::string detailsTitle() const;
  // The feedback of a host list request: begun (the information area
  // highlighted with the request's text, or a text of its own), opened (Stop
  // can be pressed), ended (the count, or the stop text when it was stopped).
  void beginHostRequest(const IString& requestText, const IString& ownText = IString());
  void hostRequestOpened();
  void endHostRequest(const IString& requestText, int count);
  // A listing or relisting the user stopped: it keeps its rows so far and
  // the information area says the request was cancelled.
  void showListingStopped() { showStatusText(kTextCancelled); }
  CommandMonitor& monitor() { return monitor_; }
  ActionRunner& runner() { return runner_; }

protected:
  // Closing the window ends the runs and writes its settings.
  void closeWindow() override;

private:
  struct Widgets;
  friend class ProjectCommandHandler;
  friend class DeskFilterCheckHandler;
  QTreeWidgetItem* treeItemAt(const std::vector<int>& path) const;
  // A tree item for a filter or a host container, with a placeholder child
  // when it can be expanded.
  QTreeWidgetItem* makeTreeItem(const IString& text, FilterType kind, const std::string& host);
  void expandItem(QTreeWidgetItem* item);
  void collapseItem(QTreeWidgetItem* item);
  void fillTreeItem(unsigned long long serial, const TreeChildListing& listing, const std::string& server);
  void fillNewParts(QTreeWidgetItem* item);
  // Puts the details view's columns in the order the column settings give.
  void showShownColumns();
  void buildMenus();
  // The window's keys (accelerator table 1000): on builds the table again
  // and gives it to the window; off takes it away. Off exactly while the
  // command box has the focus, so that its keys are the box's.
  void acceleratorsOn();
  void acceleratorsOff();
  void buildEntryBar();
  void fillServerBox();
  // Puts a history entry's server into the server box and its command into
  // the command box; false when its server is gone and the project names none.
  bool applyHistoryEntry(const IString& entry);
  void fillProjectActions(bool fill);
  void updateItemStates();
  // The states of the commands on the tree's current item.
  void updateTreeStates();
  // A command's menu item and tool bar button, where the window has them.
  void enableCommand(unsigned long id, bool on);

public:
  bool isCommandEnabled(unsigned long id) const;

private:
  // True while a background operation runs: the command is refused with
  // the busy tone.
  bool guarded();
  void clearDetails();
  int listingIndexOf(const IString& filterText) const;
  // The row's place in the details view, -1 when it is not shown.
  int rowIndexOf(const projDetailsObject* row) const;
  // Lists a filter's items in the background, busy or not.
  void queueListing(int itemIndex);
  void queueListingOf(const FilterItem& item, const QTreeWidgetItem* treeItem = nullptr);
  // Takes a filter's listing and its rows out of the details view.
  void removeListing(const IString& filterText);
  // The same as the user's command does it: the view cleared when no
  // listing is left, and the status text telling what was done (1140, or
  // 1141 when the key was not listed).
  void takeOutListing(const IString& key);
  // A row's item in the details view: at the end, or at place `at`.
  void addRowItem(const projDetailsObject& row, int at = -1);
  // Puts the rows a listing of one row's object gave in the row's place
  // (none when the object is gone; a failed listing keeps the row).
  void replaceRow(projDetailsObject* row, std::vector<std::unique_ptr<projDetailsObject>> fresh,
                  const ListingResult& result);
  void readProject(const IString& file, bool asNew);
  bool claimFor(const IString& file);
  IString fileOfName(const IString& name) const;
  bool addFilterWithDialog(unsigned long id);
  // The add or change dialog of a filter kind (mode 0 add, 1 change); null
  // for a kind without one. The text a dialog produced, and its kind.
  std::unique_ptr<PLMDialogBase> filterDialog(FilterType kind, const IString& text, int mode,
                                              ProjDialogHandler* handler);
  IString filterTextOf(PLMDialogBase& dialog, FilterType& kind);
  // The texts of the tree's items but those of filter `except` itself.
  std::vector<IString> takenFilterTexts(int except) const;
  // Whether a Filters command (cut, copy, change, remove, the list and
  // listing commands) is offered on the tree item, in the menu bar and in
  // the tree's pop-up menu alike.
  bool filterCommandOffered(unsigned long id, const QTreeWidgetItem* item) const;
  void runChosenAction(ActionsListItem* action, bool onProject);
  // Tells the user why a chosen action did not run.
  void reportRefusedRun(ActionRunner::Request request, const IString& action, const IString& busyServer);
  void makeWorkingFolders();
  void showDeferredMessage();
  void startProgram(const char* program, const IString& arguments);
  std::vector<projDetailsObject*> selectedRowObjects() const;
  bool confirmRunList(const RunAction& action, std::vector<RunListItem>& list, bool onProject);
  // Runs the list on the background thread with the command entry bar
  // held; the bar is given back (command 1585) when the run ends.
  void startRun(std::shared_ptr<std::vector<RunListItem>> list, const RunAction& action);
  void holdEntryBar();
  void setFlag(unsigned long item, bool on);
  void buildToolBar();
  void setButtonView(unsigned long item);
  bool chooseFont(IFont& font, unsigned long command);
  // The help window with the organizer's libraries; a library that cannot
  // be added is reported once the window runs.
  void openHelp();
  void showHelpPanel(unsigned long panel);
  // A listing filled: no column is sorted any more.
  void clearSortOrder();
  void restoreColumnWidths();
  // Hides and orders the details view's columns by the column settings
  // and the words of the columns in the view.
  void applyColumnView();
  std::vector<int> shownColumnList() const;
  // Whether listings ask for the date: the settings show its column and the
  // project's option is on.
  bool datesWanted() const;
  DetailsColumns columns_;
  // Lists the listings again (their keys, kinds and servers) in the
  // background and puts their rows in the view; `keepOthers` keeps the
  // other listings and leaves the status line as it is.
  // A listing to list again: its key, kind and server, the key of the
  // listing it was opened under, and whether it only stands for its
  // children's listings (it is then made again, not listed).
  struct Relist {
    IString key;
    FilterType kind;
    IString host;
    IString parentKey;
    bool standsForChildren = false;
  };
  static Relist relistOf(const detailsListObject& listing);
  void relistListings(std::vector<Relist> listings, bool keepOthers);
  void runHostCommandForDialog();
  int refreshObjectOf(const IString& newName, FilterType kind, const IString& host);
  SortOrder sort_;
  // What a listing of a tree item gave: its listing first, then those of
  // the children it was listed through, their rows and the outcome.
  struct ListedRows {
    std::vector<std::unique_ptr<detailsListObject>> listings;
    std::vector<std::unique_ptr<projDetailsObject>> rows;
    ListingResult result;
  };
  void showRows(ListedRows listed);
  void showStatus(const IString& text);
  // The information area in highlight colours, or back in its own.
  void highlightStatus(bool on);
  void updateDetailsTitle();
  // The server a listing asks, from the one its item names; false when
  // there is none to ask (the message is shown).
  bool listingServerOf(std::string& server, FilterType kind);
  // Runs fn on the window's thread after the current event.
  void onWindowThread(std::function<void()> fn);
  // The last step of a background job: the window is free again when fn
  // shows the job's outcome.
  void finishJob(std::function<void()> fn);

  IString projectDirectory_;
  IString projectFile_;
  bool projectOpen_ = false;
  bool confirmActions_ = true;
  bool autoOpen_ = true;
  IString findText_;
  IString pendingInserts_[2];
  unsigned long pendingMessage_[3] = {};
  int deferredWaits_ = 0;
  std::unique_ptr<LevelActions> levels_;
  std::vector<ActionsListItem*> projectActionTable_;
  std::vector<ActionsListItem*> popupActions_;
  bool popupOnProject_ = false;
  int suppressShow_ = 0;
  ActionsListItem* chosenAction_ = nullptr;
  std::unique_ptr<ActionsListItem> oneOffAction_;
  CommandHistory history_;
  bool entryRunning_ = false;
  std::unique_ptr<IMenuBar> menuBar_;
  std::unique_ptr<IAccelerator> accelerators_;
  std::unique_ptr<IHandler> commandHandler_;
  std::unique_ptr<IHandler> menuHandler_;
  ProjectFilters filters_;
  ActionContext context_;
  CommandMonitor monitor_;
  ActionRunner runner_{monitor_};
  // The listings the details view shows, in the order they were opened.
  std::vector<std::unique_ptr<detailsListObject>> listings_;
  bool allListed_ = false;
  // Set while a filter added without listing becomes the current item: the
  // information area names it, nothing is listed.
  bool cursorNamesOnly_ = false;
  // Stop for the host lists: set by the Stop command, read between records.
  std::atomic<bool> listStop_{false};
  // Set from the beginning of a host request's display to its end.
  std::atomic<bool> hostRequestShown_{false};
  std::vector<std::unique_ptr<projDetailsObject>> rows_;
  std::unique_ptr<Widgets> w_;
  IString projectName_;
  InstanceGuard guard_;
  std::unique_ptr<IHandler> instanceHandler_;
  unsigned long long treeSerial_ = 0;
  ProgramStarter programStarter_;
  FontChooser fontChooser_;
  std::unique_ptr<IToolBar> toolBar_;
  std::vector<std::unique_ptr<IToolBarButton>> toolButtons_;
  std::unique_ptr<IFlyOverHelpHandler> flyOver_;
  std::unique_ptr<IHandler> resizeHandler_;
  std::unique_ptr<IMerrowHelpWindow> help_;
  IFont listFont_;
  std::unique_ptr<IFont> dialogFont_;
  int splitShare_ = 35;
  int monitorShare_ = 20;
  // The widths the window gave the details view's columns (by view column).
  std::vector<int> givenWidths_;
  // Columns whose width the profile gave: listings do not fit them.
  std::vector<bool> storedWidths_;
  std::unique_ptr<PropertiesDialog> propertiesDialog_;
  // The actions dialog while it is shown (rows can be added to it).
  WBXactionsDialog* openActionsDialog_ = nullptr;
  FilterType propertiesKind_ = kFilterUnk;
  BackgroundThread background_;
};
