// The main window's construction and destruction, its menus, its close and
// the save question, and the command dispatcher of its menus.
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/base/resourcedialog.h"
#include "gui/kapedesign/dialogs/startprogress.h"
#include "gui/kapedesign/import/importdialog.h"
#include "gui/kapedesign/mainids.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <utility>

#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <QWidget>

#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/base/beans.h"
#include "gui/kapedesign/base/classpath.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/recentprojects.h"
#include "gui/kapedesign/base/resolutiongrid.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/commandpost.h"
#include "gui/kapedesign/dialogs/infoarea.h"
#include "gui/kapedesign/dialogs/speedbar.h"
#include "gui/kapedesign/palette/addtocatalog.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/kapedesign/partslist/merge.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/kapedesign/texts/projecttexts.h"
#include "gui/partcanvas/menumanager.h"
#include "gui/partcanvas/pluginhost.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/nbfilemgr.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"
#include "platform/win/sync.h"

namespace {

constexpr unsigned long kFrameId = kapeid::mainMenu::kPage;
constexpr unsigned long kInfoLineId = 15003;
// The plug-ins' menu and commands.
constexpr unsigned long kFirstPluginCommand = 16820;
constexpr unsigned long kLastPluginCommand = 16919;
// The project-name block holds a file name and its closing NUL.
constexpr std::size_t kProjectNameBlockSize = 260;

// The frame's own events: its close, and the private messages.
class MainWindowEvents : public IHandler {
public:
  explicit MainWindowEvents(MainWindow& window) : window_(window) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    switch (event.eventId()) {
      case IMessageId::close:
        window_.closeRequested();
        return true;
      case winmsg::kAddFrameWindow:
        onAddFrame(event.parameter1().asUnsignedLong(), event.parameter2().asUnsignedLong());
        return true;
      default:
        return false;
    }
  }
  std::function<void(unsigned long, unsigned long)> onAddFrame;

private:
  MainWindow& window_;
};

}  // namespace

MainWindow::MainWindow(int& ok)
    : IFrameWindow(kFrameId, nullptr, nullptr, IRectangle(),
                   IFrameWindow::defaultStyle() | IFrameWindow::menuBar | IFrameWindow::shellPosition) {
  ok = 1;
  NylGlobal::p_MainWin = ownWidget();
  listenToExtracts(true);
  setObjectName("kapedesign");
  try {
    messageBox = std::make_unique<NylMessageBox>(NylMessageBox::messageText(msgid::kTitle), ownWidget());
  } catch (const std::exception&) {
    ok = 0;
    return;
  }
  buildHelpWindow();
  autosaveTimer = std::make_unique<ITimer>();
  // The initialisation lock, held while the blocks are published and the
  // start project is opened: whoever waits for it finds the designer ready.
  plat::Mutex initLock = plat::Mutex::create((getBuilderKey() + "INIT").str());
  initLock.lock();
  struct Release {
    plat::Mutex& lock;
    ~Release() { lock.unlock(); }
  } release{initLock};

  publishBlocks(ok);
  if (!ok) return;
  try {
    showDailyProductInfo();
    startProgressWindow();
    buildMenus();
    keepProgressAlive();
    connectDesignEditors(true);
    buildClientArea();
    keepProgressAlive();
    buildSpeedBar();
    ITitle(this).setObjectText(NylMessageBox::messageText(msgid::kTitle));
    showInfo(NylMessageBox::messageText(msgid::kInfoReady));
    // The libraries below tell their progress in this information line.
    NylGlobal::setInfoTextReceiver([this](const std::string& text) { showInfo(text); });
    NylGlobal::setPartRenameReceiver(
        [this](PWindow* part, const std::string& oldName) { followPartRename(part, oldName); });
    gridSettings = std::make_unique<GridSettings>(GridSettings::GRID_SCOPE_GLOBAL);
    documentManager = std::make_unique<ODFManager>(0);
    mergeRequests = kapedesign::makeMergeRequestHandler(*this);
    resolutionGrid = std::make_unique<ResolutionGrid>(this, 0, 0);
    rebuildResolutionMenu();
    keepProgressAlive();
    catalog = std::make_unique<CatalogWindow>(this);
    keepProgressAlive();
    palette = &catalog->palette();
    PaletteEntryBase::setTopLevelCreator(
        [this](const std::string& name, bool isClass) { createTopLevelPart(name, isClass); });
    // A part made without a parent goes into the part the main window
    // asks for: the parts list's selection, or the design window's.
    PaletteEntryBase::setRequestingPart([this] { return partsList ? requestingPart(0) : nullptr; });
  } catch (const MgrException&) {
    stopProgressWindow();
    messageBox->show(msgid::kStartFailed, NylMessageBox::kErrorWithHelp, 1);
    ok = 0;
    return;
  } catch (const IException& e) {
    stopProgressWindow();
    messageBox->showWithString(e.text(0), NylMessageBox::kErrorWithHelp, 1);
    ok = 0;
    return;
  } catch (const std::exception&) {
    stopProgressWindow();
    messageBox->show(msgid::kStartFailed, NylMessageBox::kErrorWithHelp, 1);
    ok = 0;
    return;
  }
  NylGlobal::b_SingleNB = profile->isSingleNB();
  NylGlobal::i_SingleNBPosX = profile->getLong(layoutkey::kSingleNotebookX, 0);
  NylGlobal::i_SingleNBPosY = profile->getLong(layoutkey::kSingleNotebookY, 0);
  OmnuiControls::instance()->dialogBackground = profile->isDialogBgndOn() != 0;
  // New canvases take the profile's default part font as it stands then.
  OmnuiControls::instance()->profilePartFont = [](std::string& face, std::string& size, bool& bold, bool& italic) {
    return getVProfileObject()->getPartFont(face, size, bold, italic);
  };

  // The Java class path of the designer's archive and the beans.
  NylGlobal::findJVMInPath();
  if (NylGlobal::b_JVMInPath) {
    kapedesign::extendClassPath(NylGlobal::getenv("TOLQADIR"));
    kapedesign::startBeanCenter(NylGlobal::getenv("TOLQADIR"));
  }

  // The start project: a recovered one, the first argument, one the user
  // chooses, or a new one.
  int recovered = 0;
  keepProgressAlive();
  if (wasTerminatedUnexpectedly()) recovered = recoverFromAutosave(ok);
  IString first = IApplication::current().argc() > 1 ? IApplication::current().argv(1) : IString();
  if (ok && !recovered && IString::lowerCase(first) == "/nongui") {
    first = "";
    nonGuiMode = 1;
  }
  // A start without a project name (or with "/nongui") stays initialising.
  const bool startedEmpty = !recovered && first.empty();
  if (ok && !recovered) {
    if (!openProject(first, 0) && !openProjectFromDialogShowingErrors()) ok = openProject("", 0);
  }

  IString exchange = "commandpost";
  try {
    IDynamicLinkLibrary post("commandpost");
    exchange = post.moduleFileName();
  } catch (const IException&) {
  }
  keepProgressAlive();
  pluginManager = std::make_unique<PluginManager>(this, kFirstPluginCommand, kLastPluginCommand, exchange.str());
  keepProgressAlive();

  if (ok) {
    restoreLayout();
    try {
      commandPost = std::make_unique<CommandPostServer>(getCommandBlockName(), *this, *this);
    } catch (const IException&) {
      // Commands from other processes cannot come; the designer works alone.
    }
    stopProgressWindow();
    show();
    if (!nonGuiMode) catalog->applyPaletteView(CatalogWindow::viewCommand(profile->getPaletteView()), true);
    partsList->window().setFocus();
    acceptDroppedFiles();
    followSessionAndScreens();
  }
  stopProgressWindow();
  started = 1;
  if (!startedEmpty) NylGlobal::_currentlyInitializing = 0;
  if (nonGuiMode) postEvent(IMessageId::command, cmd::kHidePalette);
}

MainWindow::~MainWindow() {
  NylGlobal::b_IsBuilderClosing = 1;
  infoTimer.reset();
  if (NylGlobal::p_MainWin == ownWidget()) {
    NylGlobal::setInfoTextReceiver({});
    NylGlobal::setPartRenameReceiver({});
  }
  connectDesignEditors(false);
  listenToExtracts(false);
  closeExtractDialogs();
  dbRefModule.reset();
  hostInfoNotebook.reset();
  serverLogonTool.reset();
  hostInfoModule.reset();
  commandPost.reset();
  windowHandleBlock.reset();
  projectNameBlock.reset();
  if (frameHandler) frameHandler->stopHandlingEventsFor(this);
  if (commandHandler) commandHandler->stopHandlingEventsFor(this);
  if (mergeRequests) mergeRequests->stopHandlingEventsFor(this);
  if (dropHandler && partsList) dropHandler->stopHandlingEventsFor(&partsList->window());
  startProgress.reset();
  projectTextFiles.reset();
  closeDesignWindows();
  PaletteEntryBase::setTopLevelCreator(nullptr);
  PaletteEntryBase::setRequestingPart(nullptr);
  palette = nullptr;
  catalog.reset();
  partsList.reset();
  documentManager.reset();
  lockFile.reset();
  buildFlow.reset();
  try {
    WkfUtilities::wkfuDeleteTempProject();
  } catch (const IException&) {
  }
  srcEditor.reset();
  srcEditorModule.reset();
  // A main window that ends without the designer's close tells them here.
  tellDesignerClosed();
  if (NylGlobal::p_MainWin == ownWidget()) NylGlobal::p_MainWin = nullptr;
  if (NylGlobal::pNylHelp == help.get()) NylGlobal::pNylHelp = nullptr;
}

void MainWindow::tellDesignerClosed() {
  // Each window that asked is told once, at once and in the order it asked,
  // while it still exists here or on the message bus; a send that fails
  // (no answer in time) does not stop the others.
  const std::vector<std::uint32_t> handles = std::exchange(closeNotifyHandles, {});
  for (const std::uint32_t handle : handles) {
    const IWindowHandle window(handle);
    if (handle == 0 || !window.isWindow()) continue;
    try {
      window.sendEvent(winmsg::kDesignerClosed, 0, 0);
    } catch (const IException&) {
    }
  }
}

void MainWindow::publishBlocks(int& ok) {
  try {
    windowHandleBlock = plat::SharedMemory::create(getWindowHandleBlockName().str(), 4);
    const std::uint32_t handle = this->handle().asUnsigned();
    std::memcpy(windowHandleBlock->data(), &handle, sizeof handle);
    projectNameBlock = plat::SharedMemory::create(getProjectNameBlockName().str(), kProjectNameBlockSize);
  } catch (const std::exception&) {
    messageBox->show(msgid::kStartFailed, NylMessageBox::kErrorWithHelp, 1);
    ok = 0;
  }
}

void MainWindow::setProjectNameBlock(const IString& name) {
  if (!projectNameBlock || projectNameBlock->size() < kProjectNameBlockSize) return;
  char* block = static_cast<char*>(projectNameBlock->data());
  // Names that do not fit are refused before they get here; nothing is
  // ever written past the block.
  const std::size_t length = std::min<std::size_t>(name.length(), kProjectNameBlockSize - 1);
  std::memset(block, 0, kProjectNameBlockSize);
  std::memcpy(block, name.data(), length);
}

void MainWindow::buildMenus() {
  buildMainMenu();
  auto frameEvents = std::make_unique<MainWindowEvents>(*this);
  // The class travels as a token of this window's own: the message may
  // also come from another process, whose numbers must never be taken
  // for addresses here.
  frameEvents->onAddFrame = [this](unsigned long token, unsigned long isClass) {
    if (token == 0) {
      if (isClass) addFrameWindow("", 1);
      return;
    }
    const auto found = frameClasses.find(token);
    if (found == frameClasses.end()) return;
    const std::string name = found->second;
    frameClasses.erase(found);
    createTopLevelPart(name, isClass != 0);
  };
  frameEvents->handleEventsFor(this);
  frameHandler = std::move(frameEvents);
}

void MainWindow::addRecentProject(const IString& name) {
  // By its full name: one project is one entry however it was named, and the
  // entry opens it from wherever the designer runs later.
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(name.str(), error).lexically_normal();
  if (recentProjects && recentProjects->add(error ? name : IString(full.string()))) rebuildProjectMenu();
}

void MainWindow::buildClientArea() {
  partsList = std::make_unique<ProjectPartsList>(this);
  setClient(&partsList->window());
  connectPartsList();
  infoLine = std::make_unique<DesignerInfoArea>(this, kInfoLineId);
  infoLine->setObjectName("infoarea");
}

void MainWindow::closeRequested() {
  // The save question is the one of a project switch: save, do not save,
  // or stay.
  if (fatalClose || queryLeaveProject()) closeDesigner();
}

void MainWindow::followSessionAndScreens() {
  QObject* owner = ownWidget();
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, owner, [this](QSessionManager& manager) {
    if (!manager.allowsInteraction()) return;
    const int goOn = fatalClose || querySaveChanges();
    manager.release();
    if (!goOn) manager.cancel();
  });
  const auto rebuild = [this] { rebuildResolutionMenu(); };
  const auto followScreen = [owner, rebuild](QScreen* screen) {
    if (screen) QObject::connect(screen, &QScreen::geometryChanged, owner, rebuild);
  };
  for (QScreen* screen : QGuiApplication::screens()) followScreen(screen);
  QObject::connect(qApp, &QGuiApplication::screenAdded, owner, [followScreen, rebuild](QScreen* screen) {
    followScreen(screen);
    rebuild();
  });
  QObject::connect(qApp, &QGuiApplication::screenRemoved, owner, rebuild);
  QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, owner, rebuild);
}

unsigned long MainWindow::askSaveChanges(unsigned long dialogId) {
  // A scripted run without windows answers as its quiet boxes do.
  if (NylMessageBox::quiet()) {
    switch (messageBox->show(dialogId, NylMessageBox::kQuestionWithCancel, 3, projectBase().str())) {
      case NylMessageBox::kYes:
        return 0;
      case NylMessageBox::kNo:
        return dialogId == msgid::kSaveNewBeforeBuild ? 3 : dialogId == msgid::kSaveBeforeBuild ? 2 : 1;
      default:
        return 3;
    }
  }
  ResourceDialog dialog(dialogId, this);
  return dialog.runModal();
}

int MainWindow::queryLeaveProject() {
  if (!isProjectModified()) kapedesign::followBeanProject(kapedesign::BeanStep::Save);
  return querySaveChanges();
}

int MainWindow::querySaveChanges() {
  if (!isProjectModified()) return 1;
  if (isTemporaryProject()) {
    for (;;) {
      const unsigned long answer = askSaveChanges(msgid::kSaveUntitled);
      if (answer == 0) {
        if (saveProjectAsFromDialog()) return 1;
        continue;
      }
      return answer == 1 ? 1 : 0;
    }
  }
  const unsigned long answer = askSaveChanges(msgid::kSaveChanges);
  if (answer == 0) {
    saveProject();
    return 1;
  }
  return answer == 1 ? 1 : 0;
}

int MainWindow::openProjectFromDialogShowingErrors() {
  try {
    return openProjectFromDialog();
  } catch (const IException& e) {
    messageBox->showWithString(e.text(0), NylMessageBox::kErrorWithHelp, 1);
    return 0;
  }
}

void MainWindow::command(unsigned long id) {
  // A module that cannot be loaded is reported by the command that asked.
  try {
    runMenuCommand(id);
  } catch (const IException& e) {
    messageBox->showWithString(e.text(0), NylMessageBox::kErrorWithHelp, 1);
  }
}

void MainWindow::runMenuCommand(unsigned long id) {
  switch (id) {
    case cmd::kNewProject:
    case cmd::kOpenProject:
    case cmd::kNewNonGuiProject:
      switchProject(id == cmd::kOpenProject, "", id == cmd::kNewNonGuiProject);
      break;
    case cmd::kSaveProject:
      if (isTemporaryProject())
        postEvent(IMessageId::command, cmd::kSaveProjectAs);
      else
        saveProject();
      break;
    case cmd::kSaveProjectAs:
      saveProjectAsFromDialog();
      break;
    case cmd::kExit:
      closeRequested();
      break;
    case cmd::kGrid: {
      const int on = menuBar->isItemChecked(cmd::kGrid) ? 0 : 1;
      gridSettings->setGridState(on);
      applyGridState(on);
      menuBar->checkItem(cmd::kGrid, on != 0);
      gridSettings->saveSettingsToProfile();
      break;
    }
    case cmd::kAutosave: {
      const bool on = !menuBar->isItemChecked(cmd::kAutosave);
      if (on)
        startAutosaveTimer();
      else
        autosaveTimer->stop();
      menuBar->checkItem(cmd::kAutosave, on);
      profile->setString("Autosave\\State", on ? "1" : "0");
      break;
    }
    case cmd::kAutosaveOptions:
      autosaveOptions();
      break;
    case cmd::kPersistenceText:
    case cmd::kPersistenceBinary:
      if (documentManager)
        documentManager->setPersistenceType(id == cmd::kPersistenceText ? IOGManager::Text : IOGManager::Binary);
      menuBar->checkItem(cmd::kPersistenceText, id == cmd::kPersistenceText);
      menuBar->checkItem(cmd::kPersistenceBinary, id == cmd::kPersistenceBinary);
      break;
    default:
      if (id >= RecentProjectList::kFirstEntryId && id < RecentProjectList::kFirstEntryId + 10) {
        const IString name = recentProjects ? recentProjects->nameForCommand(id) : IString();
        if (!name.empty() && queryLeaveProject()) openProject(name, 0);
      }
      // Hiding the palette for a non-GUI project keeps the user's view.
      if (id >= partsui::kViewInCatalog && id <= partsui::kViewHidden && catalog)
        catalog->applyPaletteView(id, id != partsui::kViewHidden || !nonGuiMode);
      // The part commands, the builds, the dialogs, the views, the
      // options, the tools and the help.
      // A part command from a menu acts where that menu was made; from
      // elsewhere (a key of the main window) on what the menu bar's would.
      if (!runPartMenuCommand(id, commandFromMenu ? MenuManager::lastRequesterType() : MenuManager::kMenuBar) &&
          !runBuildCommand(id) && !runDialogCommand(id) && !runToolCommand(id))
        runViewCommand(id);
      break;
  }
}

unsigned long MainWindow::frameClassToken(const std::string& className) {
  const unsigned long token = ++lastFrameClassToken;
  frameClasses[token] = className;
  return token;
}

void MainWindow::showInfo(const std::string& text) { infoLine->setInactiveText(text); }

void MainWindow::showPassingInfo(const std::string& text) {
  // Told for three seconds, then the area's own text again.
  showInfo(text);
  if (!infoTimer) infoTimer = std::make_unique<ITimer>();
  infoTimer->stop();
  infoTimer->start(
      [this] {
        infoTimer->stop();
        showInfo(NylMessageBox::messageText(msgid::kInfoReady));
      },
      3000);
}

int MainWindow::findFileOnPath(const IString& fileName, const IString& variableName) {
  std::stringstream dirs(NylGlobal::getenv(variableName.c_str()));
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::error_code error;
    if (!dir.empty() && std::filesystem::is_regular_file(std::filesystem::path(dir) / fileName.str(), error))
      return 1;
  }
  return 0;
}
