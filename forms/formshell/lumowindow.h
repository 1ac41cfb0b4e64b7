// The designer's frame window: one per designer process, holding at most one
// open file. Menus, information area, title and help; the open source file
// (made by the source-access library, bound by name) and the client window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "forms/formworkspace/nodes.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/gui/inotifier.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class AnyNodeSequence;
class ExportList;
class IAccelerator;
class IHTMLHelpWindow;
class IMerrowHelpWindow;
class LumoLoadedFiles;
class LumoToolBar;
class LumoStatusArea;
class SourceFilex;

// Menu resource 8 (no file) or 1 (a file is open) of the designer's resources.
class LumoMenuBar : public IMenuBar {
public:
  LumoMenuBar(unsigned long menuId, IFrameWindow* frame);
};

// What the frame and the shared services ask of the frame's client window.
class PLAT_TEST_EXPORT LumoFrameClient {
public:
  virtual ~LumoFrameClient() = default;
  // 1 while the client holds a connection to a host server, else 0.
  virtual int anyServerActive() { return 0; }
  // Offered every command before the frame runs it: 1 when the client
  // handled it.
  virtual int pageToExecuteThis(unsigned long) { return 0; }
  // Brings the items of the pull-down `submenu` (a menu id) up to date
  // before it opens: 1 when the client handled it.
  virtual int updateMenu(IMenu&, unsigned long /*submenu*/) { return 0; }
  // 1 when the node clipboard can paste a node of the kind onto the target
  // (null: where the kind belongs), else 0.
  virtual int isPasteValid(short /*nodeType*/, anynode* /*target*/) { return 0; }
  // Runs the editor action that the page with the focus binds to the key
  // (as "action.f1"): 1 when the page had one (the key is used), else 0.
  virtual int runFocusedPageKeyAction(const char* /*action*/) { return 0; }
  // A message of the frame that the page with the focus takes as its own
  // (an item of the menu bar being selected).
  virtual void passToFocusedPage(unsigned long /*message*/) {}
  // Shows the design page of the file's first group, made first (with the
  // default group name) when the file has no group.
  virtual void flipToDesignPage() {}
  // Selects the first active node of the outline.
  virtual void selectFirstActiveInTree() {}
  // Tells the pages that the designer's settings changed (the tool-tip
  // options as the code).
  virtual void settingsChanged(unsigned short /*code*/) {}
  // 1 while the client shows its notebooks without the outline (command
  // 3013 switches it), else 0.
  virtual unsigned outlineHidden() { return 0; }
  // 1 while the source edit view edits the source (its edit mode), else 0.
  virtual unsigned sourceEditMode() { return 0; }
  // Brings the source edit view to the front.
  virtual void showSourceEditView() {}
};

// The kinds of selection: a design to open, the name to save it under, the
// database fields of a host file (the chosen names each ended by a blank).
// The kinds of selection: a design to open, the name to save it under, the
// database fields of new reference fields, and the host objects the
// property pages browse for (a referenced file, a referenced field, a
// message file, a database file).
enum selectFileMode {
  openFileMode = 0,
  saveAsFileMode = 1,
  databaseFieldsMode = 2,
  referenceFileMode = 3,
  referenceFieldMode = 4,
  messageFileMode = 5,
  databaseFileMode = 6
};

class PLAT_EXPORT LumoWindow : public IFrameWindow, public IObserver {
public:
  // Command ids of the frame's own commands.
  enum Command : unsigned long {
    cmdNewDisplay = 4185, cmdNewPrinter = 4186, cmdNewPhysical = 4187, cmdOpen = 4188,
    cmdSave = 4189, cmdSaveAs = 4190, cmdCloseFile = 4197, cmdCloseFileKey = 4204,
    cmdEditSource = 4195, cmdEndSourceEdit = 4196,
    cmdExit = 4202, cmdFastExit = 4203, cmdNothing = 4200, cmdAbout = 4414, cmdAboutPicture = 4395, cmdSettings = 4314,
    cmdRecentFirst = 4174, cmdRecentLast = 4183,
    cmdExport = 4191, cmdExportDialog = 4192, cmdExportSelected = 4193, cmdConversionEnd = 4194,
    // The client's list of checkpoints to restore from.
    cmdCheckpointList = 4199
  };
  // The file menu, whose recent-file items the frame adds as it opens.
  static constexpr unsigned long fileSubmenu = 4184;
  // The Tools pull-down and its submenu of the workbench's servers, whose
  // first item is the frame's command 4460.
  static constexpr unsigned long toolsSubmenu = 4376, serversSubmenu = 4385, cmdServersFirst = 4460;
  static constexpr std::size_t recentFiles = 10;
  static constexpr unsigned long noFileMenu = 8, fileMenu = 1;

  LumoWindow();
  ~LumoWindow() override;

  // The help window of the designer's frame (or the one set for tests).
  static IHTMLHelpWindow* ptrToHelp();
  static void setHelp(IHTMLHelpWindow* help);

  IWindow* clientWindowPtr() const { return client_.get(); }
  // Makes the window the frame's client (the frame owns it); null for none.
  void setClientWindow(std::unique_ptr<IWindow> client);
  SourceFilex* getSource() const { return source_; }
  // Stores the pointer; the frame owns the source from then on.
  void setSource(SourceFilex* source) { source_ = source; }
  LumoMenuBar& menuBar() const { return *menuBar_; }
  LumoStatusArea& statusArea() const { return *statusArea_; }
  const ITitle& title() const { return *title_; }

  // Runs one command as a menu item would; true when handled.
  bool executeCommand(unsigned long id);
  // Opens the named file (kind for a new, untitled one) into this window
  // when none is open; a file already open elsewhere is shown there.
  SourceFilex* openInto(const IString& name, DDS_TYPES kind);
  // Asks whether to save unsaved changes: 1 to go on, 0 when cancelled.
  int fileSaved(int reset, IMessageBox::Response* answer);
  // Closes the open file; false when the user cancelled.
  bool closeFile();
  // Closes the file and the frame's shared entries; false when cancelled.
  bool shutdown();
  // Sends the client's focused page message 16, which ends typing still
  // in progress so that it is in the design before a close asks to save.
  void endFocusedTyping();
  // Takes the files of a conversion run (owned from now on; null or an
  // empty list: none) and opens the first one when no file is open.
  virtual void setExportList(ExportList* list);
  // Posts one of the frame's commands to itself (handled later, in order).
  void postCommand(unsigned long id);
  // The file the user picks (empty when cancelled).
  IString selectFile(selectFileMode mode, IWindow* owner);
  // The name last chosen to open a design (empty before).
  const IString& lastSelectedName() const { return lastSelectedName_; }
  // The frame's file-selection message (a copy of the text; null clears it).
  void setSelectFileMsg(const char* text) { selectFileMsg_ = IString(text ? text : ""); }
  const IString& selectFileMsg() const { return selectFileMsg_; }
  // 1 when the name is a file loaded by a designer (shown when show is 1).
  IWindowHandle isFileLoaded(const IString& name, int show);
  // Shows the frame where the settings placed it last (not in a conversion
  // run), or hides it.
  void showDesigner(bool show);
  // Puts the name first in the recent-file list of the settings; untitled
  // files and empty names stay out.
  void saveFileList(IString name);
  const std::array<IString, recentFiles>& recentFileNames() const { return recent_; }
  // What the frame does as a submenu opens (the file menu's recent files).
  bool menuShowing(unsigned long submenu);
  // The keyboard accelerators active now.
  IAccelerator& accelerators() const { return *accelerators_; }
  // The user messages of the source edit view: it takes over (1190) or
  // gives the design back (1191).
  static constexpr unsigned long sourceEditBegins = 1190, sourceEditEnds = 1191;
  void sourceEditView(bool begins);

  // The tool bar and its buttons.
  LumoToolBar& toolBar() const { return *toolBar_; }
  void enableNewButtons(int enable);
  void enableChkptButton(int enable);
  void enableCompileButton(int enable);
  void enableUndoButton(int enable);
  void enableKeywordButton(int enable);
  void setToolBarButtonGraphic(std::uint8_t which, unsigned long bitmapId);

protected:
  IObserver& dispatchNotificationEvent(const INotificationEvent& event) override;

private:
  struct Handlers;
  bool runCommand(unsigned long id);
  void fileLoaded();
  // Shows a panel of the designer's help; a missing one is told in the
  // information area.
  void showHelpPanel(unsigned long panel);
  // A topic of the tool set's help index "HELP.IDM".
  void showHelpTopic(const char* topic);
  // The export of the open design through the export library (bound by
  // name once); then the conversion run's next step is posted.
  bool exportDesign();
  // The end of one file of a conversion run: the next file of the list, or
  // "all.done" in the export directory and the end of the designer.
  void conversionStep();
  // The settings dialog, and what its changes mean for the open file.
  void runSettings();
  void fileClosedLayout();
  // The client window of an open file: the designer's client when its
  // library loads, else a blank one.
  std::unique_ptr<IWindow> loadClient();
  // The tool bar above the client, or hidden, as the settings say.
  void placeToolBar();
  // The tool bar's rows: as many as its buttons need on the frame's width.
  void fitToolBar();
  bool saveFile(bool ask);
  // True when the file may be saved over: it is not read-only, or the user
  // says it is replaced all the same.
  bool mayReplace(const IString& name);
  void showError(const IException& e);
  void readRecentFiles();
  // Makes the rows of the accelerator sets the active ones.
  void activateAccelerators(unsigned sets, bool withAboutPicture);
  // The sets of the open file's kind (set N alone without a file).
  void activateFileAccelerators();
  // The buttons of a loaded file and its first page (shown when the client
  // is the file's first).
  void showFirstPage(bool firstClient);

  std::unique_ptr<LumoLoadedFiles> loadedFiles_;
  std::unique_ptr<ITitle> title_;
  std::unique_ptr<LumoMenuBar> menuBar_;
  // The menu the bar was made from (noFileMenu or fileMenu).
  unsigned long menuBarId_ = noFileMenu;
  std::unique_ptr<LumoStatusArea> statusArea_;
  std::unique_ptr<LumoToolBar> toolBar_;
  std::unique_ptr<IMerrowHelpWindow> help_;
  std::unique_ptr<IWindow> client_;
  // The outline state of the design's client that went as its design was
  // unloaded, for the client of the design that replaces it.
  std::optional<unsigned> unloadedOutlineHidden_;
  std::unique_ptr<IAccelerator> accelerators_;
  std::unique_ptr<Handlers> handlers_;
  SourceFilex* source_ = nullptr;
  void* focused_ = nullptr;
  DDS_TYPES currentKind_ = DDS_NONE;
  IString lastSelectedName_;
  // Set by command 4395 (no file shown); read by the next command, 4414.
  bool aboutPicture_ = false;
  std::array<IString, recentFiles> recent_;
  bool shuttingDown_ = false;
  IString selectFileMsg_;
  std::unique_ptr<ExportList> exportList_;
};

// Opens a source file object for the name through the source-access library
// "formsource" (bound once per process); null when it is missing.
SourceFilex* openfile(IString name, DDS_TYPES kind);
