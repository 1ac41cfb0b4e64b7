// MainWindow: the designer's project window and the owner of the open
// project: its build-flow object, design document, lock file and side
// files, the parts list, the menus and the information line, autosave,
// the modules loaded by name and the command interpreter through which
// plug-ins and other designer processes drive it.
#pragma once

#include <cstdint>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/kapedesign/mainids.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/grid/gridsettings.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/istring.h"
#include "platform/win/lockfile.h"
#include "platform/win/sharedmemory.h"

class CatalogWindow;
class CommandPostServer;
class myInfoArea;
class QWidget;
class IEvent;
class IException;
class MgrException;
class IMerrowHelpWindow;
class SpeedBar;
class Nyl_NBFileMgr;
class ProjectTextFiles;
class ResolutionGrid;
class ImportDialog;
class DropFilesEvent;
class StartupProgressWindow;
namespace kapedesign {
class ImportCatalog;
enum class OcxStep;
}
class IDynamicLinkLibrary;
class IHandler;
class IListBox;
class IStaticText;
class ODFManager;
class PartsPalette;
class PluginManager;
class ProjectPartsList;
class PWindow;
class RecentProjectList;
class SaveableWindow;
class SrcEditor;
class WkfIntegrate;

// Command ids of the main window's menus.
namespace cmd {
inline constexpr unsigned long kNewProject = kapeid::mainMenu::kNew;
inline constexpr unsigned long kOpenProject = kapeid::mainMenu::kOpen;
inline constexpr unsigned long kSaveProject = kapeid::mainMenu::kSave;
inline constexpr unsigned long kSaveProjectAs = kapeid::mainMenu::kSaveAs;
inline constexpr unsigned long kNewNonGuiProject = kapeid::mainMenu::kNewNonGUI;
inline constexpr unsigned long kExit = kapeid::mainMenu::kExit;
inline constexpr unsigned long kHidePalette = kapeid::mainMenu::kPartsPaletteHidden;
inline constexpr unsigned long kGrid = kapeid::mainMenu::kGrid;
inline constexpr unsigned long kAutosave = kapeid::mainMenu::kAutosave;
inline constexpr unsigned long kAutosaveOptions = kapeid::mainMenu::kAutosaveOptions;
inline constexpr unsigned long kPersistenceText = kapeid::mainMenu::kSaveAsText;
inline constexpr unsigned long kPersistenceBinary = kapeid::mainMenu::kSaveAsBinary;
inline constexpr unsigned long kUserPreferences = kapeid::mainMenu::kUserPreferences;
inline constexpr unsigned long kProjectInformation = kapeid::mainMenu::kProjectAndProductVersion;
}  // namespace cmd

namespace kapedesign {
// The commands of the part menus the main window dispatches.
bool isPartMenuCommand(unsigned long id);
// Those it carries out itself on the parts, wherever the parts are shown.
bool isMainWindowPartCommand(unsigned long id);
}  // namespace kapedesign

// Private window messages of the main window.
namespace winmsg {
// Adds a frame window to the design (parameter 1: 0 for the default class,
// which also saves a new project afterwards, or the main window's token of
// a class name); parameter 2: 1 to open it.
inline constexpr unsigned long kAddFrameWindow = 1326;
// Shows a text in the information area: parameter 1 a resource text id
// (parameter 2: 0) or a text token of the main window (parameter 2: 1).
inline constexpr unsigned long kInfoText = 1124;
// Told to windows that asked for it when the main window goes.
inline constexpr unsigned long kDesignerClosed = 2023;
}  // namespace winmsg

// Message and text ids of the resource module.
namespace msgid {
inline constexpr unsigned long kTitle = 15000;
inline constexpr unsigned long kInfoReady = 15005;
inline constexpr unsigned long kSaveChanges = 16100;
inline constexpr unsigned long kSaveUntitled = kapeid::saveNewProjectDialog::kPage;
inline constexpr unsigned long kSaveBeforeBuild = kapeid::saveBeforeBuildDialog::kPage;
inline constexpr unsigned long kSaveNewBeforeBuild = kapeid::saveNewBeforeBuildDialog::kPage;
inline constexpr unsigned long kAutosaveDirFailed = 16210;
inline constexpr unsigned long kAutosaving = 16215;
inline constexpr unsigned long kAutosaved = 16216;
inline constexpr unsigned long kSaved = 16217;
inline constexpr unsigned long kBadDirectory = 16219;
inline constexpr unsigned long kNewDocumentFailed = 16220;
inline constexpr unsigned long kRestoreFailed = 16221;
inline constexpr unsigned long kReopenFailed = 16222;
inline constexpr unsigned long kSaveFailed = 16223;
inline constexpr unsigned long kSourceSaveAsFailed = 16224;
inline constexpr unsigned long kStartFailed = 16227;
inline constexpr unsigned long kCannotRecover = kapetext::kDesignerMetFailureCannotRecoverDesign;
inline constexpr unsigned long kSaveAsFailed = 16229;
inline constexpr unsigned long kRestoreFailedAtStart = 16237;
inline constexpr unsigned long kQueryOpen = 16238;
inline constexpr unsigned long kRecover = 16239;
inline constexpr unsigned long kNeedsJava = 16241;
inline constexpr unsigned long kNameTooLong = 16242;
inline constexpr unsigned long kReplaceServerDefinitions = kapetext::kServerDefinitionsFileThereAlready;
inline constexpr unsigned long kNewProjectName = 23810;
inline constexpr unsigned long kHelpTitle = kapetext::kGUIDesignerHelp;
}  // namespace msgid

// The class of a new frame window when none is named.
inline constexpr const char* kDefaultFrameClass = "KAPESFrameWindowCanvas";

// The text shown when another designer holds a project's lock file.
inline constexpr const char* kProjectLocked = "Project locked.";

class MainWindow : public IFrameWindow, public DoesCommands {
public:
  // ok: 0 when the window was not completed or no project could be opened
  // or made; the caller must not run the loop then, and still deletes it.
  explicit MainWindow(int& ok);
  ~MainWindow() override;

  // The command interpreter.
  int doCommand(IString& target, IString& command, IString& text) override;
  // The command dispatcher of the menus and of the commands sent to the frame.
  void command(unsigned long id);
  // The close hook; the frame never closes by itself.
  void closeRequested();
  int querySaveChanges();
  // The question of a project left for another or for the end: an
  // unchanged project lets the bean centre save its beans first.
  int queryLeaveProject();

  // The project life cycle.
  int openProject(const IString& name, int recovering);
  int reopenCurrentProject();
  int restoreDesignDocument(const IString& documentName);
  int openOrCreateProject(int useDialog, const IString& name, int nonGui);
  int openProjectFromDialog();
  int switchProject(int useDialog, const IString& name, int nonGui);
  int saveProject();
  // The component's executable part definitions STUB.DUV beside the saved
  // design, written by the code library (module code + "CG"); 0 (shown)
  // when they cannot be written.
  int generateDefinitions(const IString& base);
  // Runs the writes of one save of the project with base `base`: the files
  // they write beside it (design, definitions, texts, sources, project
  // file) change together once all were written, or none does when one
  // failed (writes gives 0) or the last step fails (shown). What a killed
  // save left half put in place is finished first.
  int saveTogether(const IString& base, const std::function<int()>& writes);
  // Carries out what a save killed while it put the files of the project
  // with base `base` in place left journaled ("BASE.$SV"); a failure shown.
  void finishInterruptedSave(const IString& base);
  // After a failed save: the project counts as changed again.
  void keepProjectChanged();
  // The OCX parts' storage written with the project (kapedesign::OcxStep);
  // a failure is told with the project's base name: 0.
  int saveOcxStorage(kapedesign::OcxStep step, const IString& base, const IString& directory = IString(),
                     const IString& stub = IString());
  int saveProjectAs(const IString& newName);
  int saveProjectAsFromDialog();
  int copyProjectFiles(const IString& oldBase, const IString& newBase);
  void closeDesignWindows();
  void closeDesigner();
  // The close notice to the windows that asked for it (notifyonclose).
  void tellDesignerClosed();
  void saveLayout();
  // The frame's place, size and state, the views and options, as the last
  // exit left them.
  void restoreLayout();
  int isTemporaryProject() const;
  int isProjectModified();

  // Autosave and recovery.
  void loadAutosaveSettings();
  void storeAutosaveSettings();
  // The autosave options command: the options dialog, its result stored and
  // the timer started or stopped.
  void autosaveOptions();
  void startAutosaveTimer();
  void autosave();
  void setUnexpectedTermination(int flag);
  int wasTerminatedUnexpectedly() const;
  int recoverFromAutosave(int& ok);

  // Modules loaded by name.
  void askForProjectFile(IString& name);
  SrcEditor* sourceEditorLink();
  static int findFileOnPath(const IString& fileName, const IString& variableName);

  // The project's names: project directory + "/" + file stub.
  IString projectBase() const;

  // The menus, the speed bar, the views and the window layout
  // (mainmenu.cpp, maincommands.cpp, layout.cpp).
  // 1 when the submenu about to show is one this window keeps up to date.
  int menuShowing(unsigned long submenu);
  void refreshMenuStates();
  void fillWindowList();
  void setPartsListView(int view);
  void showDailyProductInfo();
  void checkPaletteViewMenuItem();
  // Sends the window a command as the menu would, and returns once it ran.
  void sendCommand(unsigned long id);
  // The dispatcher with the command's source: a command that does not come
  // from the menu runs only while its menu item is enabled.
  void command(unsigned long id, int fromMenu);
  IMenuBar& mainMenu() { return *menuBar; }
  SpeedBar& speedBarWindow() { return *speedBar; }
  IMerrowHelpWindow* helpWindow() { return help.get(); }

  // The private messages, the help hooks and the fatal displays
  // (mainmessages.cpp).
  bool handleMessage(IEvent& event);
  void showFatalMessage(unsigned long messageId);
  void showFatalException(const IException& exception);
  // Message 1124 carries a text as a token of this window's own.
  unsigned long infoTextToken(const std::string& text);
  unsigned long keysHelpRequested();
  void tutorialRequested();
  void helpForItem(unsigned long itemId);
  int companionAgrees();
  // Brings the part's design window forward, or opens it (open 1); nothing
  // for a null part.
  void showDesignWindow(PWindow* part, bool open);
  int isFatalClose() const { return fatalClose; }
  // What the information area shows.
  IString infoText() const;
  // The frame as the window system has it (its state and restored size).
  QWidget* frameWidget() const { return ownWidget(); }
  // Design windows and part requests. A requester says where a part
  // command came from: 0 the menu bar or the interpreter, 1 the parts
  // list's pop-up menu, 2 a design window.
  void selectedParts(std::vector<PWindow*>& parts, int requester);
  PWindow* requestingPart(int requester);
  // 1 to carry out a part command, 0 when it was refused with a message.
  int checkPartCommand(unsigned long id, int fromMenu);
  int forwardToDesignWindow(unsigned long id);
  SaveableWindow* findDesignWindow(PWindow* part);
  void openDesignWindow(PWindow* window);
  void activateDesignWindow(PWindow* part);
  void openDesignWindowByName(const IString& name);
  void activateDesignWindowByName(const IString& name);
  SaveableWindow* createDesignWindow(const std::string& className);
  void resetPart(PWindow* part);
  void applyGridState(int on);
  void enableDesignWindows(int disable);
  // The settings notebooks of every part of the project take input (disable
  // 0) or none (1).
  void enableAllNotebooks(int disable);
  void disableChildren();
  void enableChildren();
  // Swallows the focus of the catalog and the palette while the designer's
  // windows are disabled.
  const QueryFocusChainEater& focusChainEater() const { return focusEater; }
  CatalogWindow* partsCatalog() const { return catalog.get(); }
  PartsPalette* partsPalette() const { return palette; }
  // The catalog, the palette, the design windows, the notebooks and the
  // source editor take no input while a modal dialog of another library
  // is open: from construction to destruction.
  class ModalBracket {
  public:
    explicit ModalBracket(MainWindow& window) : window_(window) { window_.disableChildren(); }
    ~ModalBracket() { window_.enableChildren(); }
    ModalBracket(const ModalBracket&) = delete;
    ModalBracket& operator=(const ModalBracket&) = delete;

  private:
    MainWindow& window_;
  };
  // The part's event linked to its action subroutine, which the source
  // editor shows (made when missing); 0 when it cannot be (a name longer
  // than a subroutine's may be is shown and refused).
  int linkPartEvent(PWindow* part, const IString& event);
  // How a clipboard of the main window tells its failures: the message in
  // the main window's message box (the failure's detail left out).
  std::function<void(unsigned long textId, const std::string& detail)> clipboardMessages();
  ProjectPartsList& projectPartsList() { return *partsList; }
  // The code merge from another project (merge.cpp).
  void mergeFromOtherProject(PWindow* target, const IString& sourcePath, const IString& sourceParts);
  int backUpForMerge();
  int copyMergeFiles(const IString& fromBase, const IString& toBase, int reportErrors);
  int restoreAfterMerge();
  void removeMergeDirectory();
  IString mergeBase() const;
  // A part the user renamed (`oldName` its name before): the program
  // source, first saved from the editor, and the event links follow it,
  // and the editor shows the source again (merge.cpp).
  void followPartRename(PWindow* part, const std::string& oldName);
  // The project's message and help texts (projecttexts.cpp).
  ProjectTextFiles* textFiles();
  ResolutionGrid* grid() { return resolutionGrid.get(); }
  // The part menus and part commands (partmenus.cpp): the Selected or Edit
  // submenu of the menu bar filled for the selected parts; a command of
  // those menus or of the parts list's, false for any other id.
  void fillPartSubmenu(unsigned long submenu);
  // The commands and requests the design editors hand to the main window
  // come to this one (on), or nowhere (off).
  void connectDesignEditors(bool on);
  bool runPartMenuCommand(unsigned long id, int requester);
  // The designer's tools, web pages, plug-ins and the resolution grid
  // (toolcommands.cpp); false for any other id.
  bool runToolCommand(unsigned long id);
  // The preferences, the project information and the tab order; files
  // dropped on the parts list (plug-ins registered, projects opened after
  // the question to save a changed one); the start-up progress
  // (maindialogs.cpp).
  bool runDialogCommand(unsigned long id);
  void showTabOrder(PWindow* windowPart);
  void filesDropped(DropFilesEvent& event);
  // The extract dialogs (extractdialogs.cpp). Kind 0: the database-reference
  // dialog extracts, else the import dialog; the designer's own long
  // operations disable and enable both dialogs.
  void disableForExtract(std::uint16_t kind);
  void enableForExtract(std::uint16_t kind);
  void disableExtractDialogs();
  void enableExtractDialogs();
  void closeExtractDialogs();
  // Command 15424: the visible database-reference dialog comes forward,
  // else a new one of module code + "DBRF" for the project's server
  // definitions.
  void openDBRefDialog();
  ImportDialog* displayImportDialog() { return importDialog.get(); }
  // The host tools (hosttools.cpp): the commands of the tools and online
  // books, false for any other id; a tool that publishes its window in
  // "SHAREMEM_" + key brought forward (1 when the block is there); an
  // installed program of the tool set started with its arguments, false
  // (shown) when it is not installed or cannot start.
  bool hostToolsCommand(unsigned long id);
  // Menu item 15799 (the project in the project organizer) is enabled
  // while the open project is not temporary.
  void updateProjectMenuItem();
  // The key of the host information notebook's block, from the project's
  // server definitions path.
  static std::string hostInfoKey(const std::string& serverDefinitions);
  IFrameWindow* hostInformationWindow() { return hostInfoNotebook.get(); }
  IFrameWindow* serverLogonWindow() { return serverLogonTool.get(); }
  int bringToolForward(const std::string& key);
  bool startInstalledTool(const std::string& program, const std::vector<std::string>& arguments);
  void runHelpProgram(const std::string& book);
  IFrameWindow* dbReferenceDialog() { return dbRefDialog.get(); }

private:
  struct NewProject;
  void buildMenus();
  // The menu bar of the resource module and the handlers of the window's
  // commands and private messages.
  void buildMainMenu();
  std::unique_ptr<IHandler> makeMessageHandler();
  // Runs the commands of the views, options and help; false for any other.
  bool runViewCommand(unsigned long id);
  // The build commands: the save before a build, then the build flow's
  // command; false for any other id.
  bool runBuildCommand(unsigned long id);
  void saveBeforeBuild(int code);
  void runBuildFlow(int code);
  void tellSettingNotStored(int stored);
  void buildHelpWindow();
  void buildSpeedBar();
  void placeInfoArea(unsigned long style);
  void runMenuCommand(unsigned long id);
  // The parts leave the project (onto the clipboard when `cut`), their
  // items the parts list, a window its design window.
  void removeParts(const std::vector<PWindow*>& parts, bool cut);
  // The part one place up (-1) or down (1) among its parent's parts.
  void movePartInList(PWindow* part, int step);
  // The resolution submenu offers the sizes the desktop exceeds.
  void rebuildResolutionMenu();
  void checkResolutionMenuItem();
  void acceptDroppedFiles();
  // The session's end asks the save question (a cancel keeps the session);
  // a change of the screens rebuilds the resolution submenu.
  void followSessionAndScreens();
  void startProgressWindow();
  void stopProgressWindow();
  // Lets the progress window move and paint between steps of the start.
  void keepProgressAlive();
  // The project menu, with the recent projects at its end.
  void rebuildProjectMenu();
  void addRecentProject(const IString& name);
  // openProjectFromDialog, a module that cannot be loaded shown as a message.
  int openProjectFromDialogShowingErrors();
  void buildClientArea();
  void connectPartsList();
  void partsListCommand(unsigned long id, int requester);
  void runPartsListCommand(unsigned long id, int requester);
  void publishBlocks(int& ok);
  void setProjectNameBlock(const IString& name);
  int showProjectBoxError(const IString& text);
  void addFrameWindow(const std::string& className, int open);
  // Message 1227: the catalog or the floating palette shown, as the view asks.
  void showPalette();
  // A new window of the project: a frame of the class, or the windows of a
  // part file.
  void createTopLevelPart(const std::string& name, bool isClass);
  // The first parameter of the message that adds a frame window of the class.
  unsigned long frameClassToken(const std::string& className);
  void refreshPartsList();
  // The information line under the parts list.
  void showInfo(const std::string& text);
  // The text for three seconds, then the area's ready text.
  void showPassingInfo(const std::string& text);
  // A part-model failure as a message insert: its number and errors.
  static IString mgrText(const MgrException& e);
  std::unique_ptr<plat::LockFile> createLockFile(const IString& base);
  int validateNewProject(std::unique_ptr<WkfIntegrate>& project, const IString& name, IString& directory,
                         IString& stub);
  // A named project's run-time folder "RT_WIN32" in its directory becomes
  // the current directory; failures are ignored.
  void changeToRunTimeDirectory(const IString& name, const IString& directory);
  // The save question of a resource dialog (16100, 16120, 16130, 16140):
  // 0 save, 1 do not save, 2 build without saving, 3 cancel.
  unsigned long askSaveChanges(unsigned long dialogId);
  std::string runProjectCommand(const std::string& command, IString& text, int& status);
  std::string runSubroutineCommand(const std::string& command, const IString& argument, int& status);
  std::string runPartClassCommand(const std::string& command, const IString& argument, int& status);
  std::string runPartCommand(const std::string& command, const IString& argument, int& status);
  std::string runRegistryCommand(const std::string& command, const IString& argument, int& status);

  // The project.
  std::unique_ptr<WkfIntegrate> buildFlow;
  std::unique_ptr<ODFManager> documentManager;
  std::unique_ptr<plat::LockFile> lockFile;
  std::unique_ptr<SrcEditor> srcEditor;
  std::unique_ptr<IDynamicLinkLibrary> srcEditorModule;
  int nonGuiMode = 0;
  // The program source's time and size, and the source editor's changes,
  // as an opened project left them.
  std::string untitledSourceStamp;
  long untitledSourceChanges = 0;
  std::string sourceStamp();
  int started = 0;
  // 1 while the command being run came from the menu.
  int commandFromMenu = 1;
  int fatalClose = 0;

  // The windows and tools.
  std::unique_ptr<NylMessageBox> messageBox;
  std::unique_ptr<IMenuBar> menuBar;
  std::unique_ptr<myInfoArea> infoLine;
  std::unique_ptr<SpeedBar> speedBar;
  // The display-file import dialog, one at a time.
  std::unique_ptr<ImportDialog> importDialog;
  // The database-reference dialog and its module, kept until the window goes.
  std::unique_ptr<IDynamicLinkLibrary> dbRefModule;
  std::unique_ptr<IFrameWindow> dbRefDialog;
  // The host information library (module code + "400") and the two tools
  // made from it, kept until the window goes.
  std::unique_ptr<IDynamicLinkLibrary> hostInfoModule;
  std::unique_ptr<IFrameWindow> hostInfoNotebook, serverLogonTool;
  bool setDBRefFlag(const char* entry, int value);
  int dbRefFlag(const char* entry, int missing);
  bool dbRefDialogVisible() const;
  bool importDialogVisible() const;
  void listenToExtracts(bool on);
  std::unique_ptr<IMerrowHelpWindow> help;
  std::unique_ptr<IHandler> messageHandler;
  std::unique_ptr<IHandler> dropHandler;
  std::unique_ptr<StartupProgressWindow> startProgress;
  std::map<unsigned long, std::string> infoTexts;
  unsigned long lastInfoTextToken = 0;
  // A modeless window that must agree before the designer closes.
  IWindowHandle companionWindow;
  std::unique_ptr<ProjectPartsList> partsList;
  // The parts catalog, which owns the parts palette.
  std::unique_ptr<CatalogWindow> catalog;
  // The catalog as the display-file import dialog enters its parts there.
  std::unique_ptr<kapedesign::ImportCatalog> importCatalog;
  PartsPalette* palette = nullptr;
  QueryFocusChainEater focusEater;
  // The designer's long operations that hold the extract dialogs disabled.
  int extractDialogHolds = 0;
  std::unique_ptr<GridSettings> gridSettings;
  std::unique_ptr<RecentProjectList> recentProjects;
  std::unique_ptr<PluginManager> pluginManager;
  std::unique_ptr<CommandPostServer> commandPost;
  std::unique_ptr<IHandler> frameHandler;
  std::unique_ptr<IHandler> commandHandler;
  VProfile* profile = nullptr;
  std::vector<std::uint32_t> closeNotifyHandles;
  std::map<unsigned long, std::string> frameClasses;
  unsigned long lastFrameClassToken = 0;

  // The shared blocks.
  std::optional<plat::SharedMemory> windowHandleBlock;
  std::optional<plat::SharedMemory> projectNameBlock;

  // Autosave.
  std::unique_ptr<ITimer> autosaveTimer;
  // Ends a passing information text ("The project was saved.").
  std::unique_ptr<ITimer> infoTimer;
  unsigned long autosaveMinutes = 5;
  IString autosaveDirectory;
  int autosaveFailedDirectory = 0;
  // The folder this designer's last autosave wrote.
  std::string lastAutosaveFolder;

  // The merge, the project's texts and the resolution grid.
  std::vector<std::string> mergeFilesExisted;
  std::unique_ptr<IHandler> mergeRequests;
  std::unique_ptr<ProjectTextFiles> projectTextFiles;
  std::unique_ptr<ResolutionGrid> resolutionGrid;
  // The notebook texts and part help of the open project.
  std::unique_ptr<Nyl_NBFileMgr> notebookFiles;
};
