#include "forms/formshell/lumowindow.h"
#include "forms/formshell/aboutpicture.h"
#include "forms/formshell/lumotoolbar.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "base/toolbase.h"
#include "forms/formshell/exportsettings.h"
#include "forms/formshell/basicdialog.h"
#include "forms/formshell/formshell.h"
#include "forms/formshell/loadedfiles.h"
#include "forms/formshell/notifier.h"
#include "forms/formshell/lumoaccelerators.h"
#include "forms/formshell/settingsdialog.h"
#include "forms/formshell/sourcefile.h"
#include "forms/formworkspace/formworkspace.h"
#include "platform/classlib/gui/iapp.h"
#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ifiledlg.h"
#include "platform/classlib/idynamiclinklibrary.h"
#include "platform/classlib/iexception.h"
#include "platform/win/filedata.h"
#include "platform/win/paths.h"

namespace {
constexpr unsigned long kFrameId = 1;
constexpr unsigned long kTitleText = 1;
constexpr unsigned long kSaveQuestionTitle = 28674, kSaveQuestion = 10011;
constexpr unsigned long kNoMessage = 10013, kShownInArea = 10009;
constexpr unsigned long kHelpTable = 8001;
// Told after a load whose source had lines or comments the design does not keep.
constexpr unsigned int kSourceDropped = 24099, kCommentsDropped = 24098;
constexpr unsigned long kClientId = 0x8008;
// The client's command that adds a record to the file.
constexpr unsigned long kNewRecordCommand = 4264;
// The client's command that shows or hides its outline.
constexpr unsigned long kToggleOutline = 3013;
// The client's commands that show its design page's tool bar and palette as set.
constexpr unsigned long kShowToolBar = 4424, kShowPalette = 4425;

// An entry of a library the frame binds by name, once for the process (the
// caller keeps the library loaded); a missing library or entry is reported by
// the loader as `report` says and gives null.
template <typename Entry>
Entry boundEntry(DynamicLinkLibrary& library, const char* name, int report) {
  void (*found)() = nullptr;
  if (!library.isOK() || !library.LoadProc(name, found, report, nullptr, IString(), 0, "ZOLERROR.LOG"))
    return nullptr;
  return reinterpret_cast<Entry>(found);
}

// The client window while the views of a file are not there: an empty
// canvas without a host connection.
class BlankClient : public ICanvas, public LumoFrameClient {
public:
  explicit BlankClient(IWindow* frame) : ICanvas(kClientId, frame) {}
};
constexpr const char* kHelpFiles =
    "ZOLDH400.IDM ZOLDK400.IDM ZOLDT400.IDM ZOLDC400.IDM ZOLSC400.IDM ZOLSR400.IDM ZOLSU400.IDM "
    "ZOLEE400.IDM ZOLZR400.IDM KAPEGUIB.IDM ZOLDMSGS.IDM ZOLSMSGS.IDM HELP.IDM";

IString resourceText(unsigned long id) {
  try {
    return designerResources().loadString(id);
  } catch (const IException&) {
    return IString();
  }
}

// Starts another designer process for the arguments.
void startDesigner(const IString& arguments) { UtilStartProcess("MERROWLUMO ", arguments); }
}  // namespace

struct LumoWindow::Handlers {
  struct Commands : ICommandHandler {
    explicit Commands(LumoWindow& f) : frame(f) {}
    bool command(ICommandEvent& event) override {
      // The client (its focused page first) sees every command before the frame.
      if (auto* client = dynamic_cast<LumoFrameClient*>(frame.clientWindowPtr()))
        if (client->pageToExecuteThis(event.commandId()) != 0) return true;
      return frame.executeCommand(event.commandId());
    }
    bool systemCommand(ICommandEvent& event) override {
      if (event.commandId() != IMessageId::close) return false;
      frame.endFocusedTyping();
      if (!frame.shutdown()) return true;
      IApplication::current().exit(0);
      return false;
    }
    LumoWindow& frame;
  };
  // Brings the frame to the front when another instance asks.
  struct Front : IHandler {
    explicit Front(LumoWindow& f) : frame(f) {}
    bool dispatchHandlerEvent(IEvent& event) override {
      // Another designer's exit request: close, or end at once.
      if (event.eventId() == sourceEditBegins || event.eventId() == sourceEditEnds) {
        frame.sourceEditView(event.eventId() == sourceEditBegins);
        return true;
      }
      // The frame's user messages: an exit request is posted as the close
      // or the immediate end, 1198 selects the outline's first active
      // node, and 1192 to 1195 come back as commands of the same id.
      if (event.eventId() == 1196 || event.eventId() == 1197) {
        frame.postCommand(event.eventId() == 1196 ? cmdExit : cmdFastExit);
        return true;
      }
      if (event.eventId() == 1198) {
        if (auto* client = dynamic_cast<LumoFrameClient*>(frame.clientWindowPtr())) client->selectFirstActiveInTree();
        return true;
      }
      if (event.eventId() >= 1192 && event.eventId() <= 1195) {
        frame.postCommand(event.eventId());
        return true;
      }
      if (event.eventId() == IMessageId::menuSelect) {
        // The focused page hears of it too (the design page ends its typing).
        if (auto* client = dynamic_cast<LumoFrameClient*>(frame.clientWindowPtr()))
          client->passToFocusedPage(event.eventId());
        return false;
      }
      if (event.eventId() == IMessageId::close) {
        // Stays open when the user cancels the save question; otherwise
        // the designer ends with its frame.
        frame.endFocusedTyping();
        if (!frame.shutdown()) return true;
        IApplication::current().exit(0);
        return false;
      }
      if (event.eventId() != LumoLoadedFiles::showFrameEvent) return false;
      // Another instance asked for the file this frame has open: a
      // minimized frame comes back, any other comes to the front.
      frame.show();
      if (frame.isMinimized())
        frame.restore();
      else
        frame.bringToFront();
      frame.setFocus();
      return true;
    }
    LumoWindow& frame;
  };
  // F1 runs the source editor's own F1 action while the source page has the
  // focus; every other key goes on.
  struct Keys : IKeyboardHandler {
    explicit Keys(LumoWindow& f) : frame(f) {}
    bool virtualKeyPress(IKeyboardEvent& event) override {
      if (event.virtualKey() != IKeyboardEvent::F1) return false;
      auto* client = dynamic_cast<LumoFrameClient*>(frame.clientWindowPtr());
      return client && client->runFocusedPageKeyAction("action.f1") != 0;
    }
    LumoWindow& frame;
  };
  struct Menus : IMenuHandler {
    explicit Menus(LumoWindow& f) : frame(f) {}
    bool menuShowing(IMenuEvent& event) override { return frame.menuShowing(event.menuItemId()); }
    LumoWindow& frame;
  };
  // Every resize of the frame is the place it opens at next time.
  struct Resize : IResizeHandler {
    explicit Resize(LumoWindow& f) : frame(f) {}
    bool windowResize(IResizeEvent&) override {
      Settings::setFramePositionSize(frame.rect());
      frame.fitToolBar();
      return false;
    }
    LumoWindow& frame;
  };
  explicit Handlers(LumoWindow& f) : commands(f), front(f), keys(f), menus(f), resize(f) {}
  Commands commands;
  Front front;
  Keys keys;
  Menus menus;
  Resize resize;
};

LumoMenuBar::LumoMenuBar(unsigned long menuId, IFrameWindow* frame)
    : IMenuBar(IResourceId(menuId, designerResources()), frame) {}

LumoWindow::LumoWindow() : IFrameWindow(kFrameId, nullptr, nullptr, IRectangle(), defaultStyle()) {
  loadedFiles_ = std::make_unique<LumoLoadedFiles>(handle());
  title_ = std::make_unique<ITitle>(this, resourceText(kTitleText));
  menuBar_ = std::make_unique<LumoMenuBar>(noFileMenu, this);
  menuBarId_ = noFileMenu;
  statusArea_ = std::make_unique<LumoStatusArea>(this);
  toolBar_ = std::make_unique<LumoToolBar>(this, 1);
  CommonView::setFrameMessagePtr(statusArea_.get());
  addExtension(statusArea_.get(), belowClient);
  toolBar_->enableButtons(LumoToolBar::fileButtons, 0);
  placeToolBar();
  DDSModel::observeFileloadNotificationsWith(*this);
  CommonView::observeSelectNotificationsWith(*this);
  handlers_ = std::make_unique<Handlers>(*this);
  handlers_->commands.handleEventsFor(this);
  handlers_->front.handleEventsFor(this);
  handlers_->keys.handleEventsFor(this);
  try {
    help_ = std::make_unique<IMerrowHelpWindow>(IResourceId(kHelpTable, designerResources()), this);
  } catch (const IException&) {
    help_ = std::make_unique<IMerrowHelpWindow>(this);
  }
  help_->setTitle(resourceText(kTitleText));
  help_->addLibraries(kHelpFiles);
  setHelp(help_.get());
  sizeTo(ISize(800, 560));
  handlers_->menus.handleEventsFor(this);
  handlers_->resize.handleEventsFor(this);
  activateAccelerators(kSetN, true);
  // The undo stack and the pages tell the designer's frame when there is
  // something to undo; its tool-bar button follows.
  CommonView::setUndoButtonHandler([](int enable) {
    if (auto* frame = dynamic_cast<LumoWindow*>(CommonView::frame())) frame->enableUndoButton(enable);
  });
}

void LumoWindow::activateAccelerators(unsigned sets, bool withAboutPicture) {
  accelerators_.reset();
  accelerators_ = std::make_unique<IAccelerator>(lumoAccelerators(sets, withAboutPicture), this);
}

void LumoWindow::activateFileAccelerators() {
  switch (source_ ? DDSModel::ddsType() : DDS_NONE) {
    case DDS_DSPF: activateAccelerators(kSetN | kSetK | kSetD, false); break;
    case DDS_PRTF: activateAccelerators(kSetN | kSetK | kSetP, false); break;
    case DDS_PF: activateAccelerators(kSetN | kSetK | kSetF, false); break;
    default: activateAccelerators(kSetN, true); break;
  }
}

void LumoWindow::sourceEditView(bool begins) {
  // Tool-bar groups and menu items that the source edit view leaves out.
  toolBar_->enableButtons(LumoToolBar::keywordButton, begins ? 0 : 1);
  toolBar_->enableButtons(LumoToolBar::button3017, begins ? 0 : 1);
  for (unsigned long item : {4326ul, 4256ul}) {
    try {
      menuBar_->enableItem(item, !begins);
    } catch (const IException&) {
      // The menu has no such item.
    }
  }
  if (begins) {
    activateAccelerators(kSetN | kSetE, true);
    return;
  }
  activateFileAccelerators();
  if (!source_) return;
  // The edited source becomes the design. A text the designer cannot read
  // keeps the design as it was; the user is told why and gets the list of
  // checkpoints to choose another.
  try {
    source_->loadCheckpoint(source_->qryEditDesignChkPtName(), 0);
  } catch (const IException& e) {
    IMessageBox(this).show(IString(CommonView::exceptionLines(e)), IMessageBox::okButton | IMessageBox::errorIcon);
    postCommand(cmdCheckpointList);
  }
}

LumoWindow::~LumoWindow() {
  shutdown();
  // The frame owns its source: one the shutdown kept open (the user chose to
  // keep an unsaved change) goes with the frame, and its node space with it.
  delete source_;
  source_ = nullptr;
  DDSModel::stopObservingFileloadNotificationsWith(*this);
  CommonView::stopObservingSelectNotificationsWith(*this);
  handlers_->commands.stopHandlingEventsFor(this);
  handlers_->front.stopHandlingEventsFor(this);
  handlers_->keys.stopHandlingEventsFor(this);
  handlers_->menus.stopHandlingEventsFor(this);
  handlers_->resize.stopHandlingEventsFor(this);
  accelerators_.reset();
  if (CommonView::frameMessagePtr() == statusArea_.get()) CommonView::setFrameMessagePtr(nullptr);
  if (ptrToHelp() == help_.get()) setHelp(nullptr);
  if (CommonView::frame() == this) {
    CommonView::setFrame(nullptr);
    CommonView::setUndoButtonHandler(nullptr);
  }
  removeExtension(statusArea_.get());
  if (toolBar_) removeExtension(toolBar_.get());
  toolBar_.reset();
  setClient(nullptr);
}

void LumoWindow::placeToolBar() {
  removeExtension(toolBar_.get());
  if (Settings::isFrameToolBarOn()) {
    addExtension(toolBar_.get(), aboveClient);
    toolBar_->show();
  }
  fitToolBar();
}

void LumoWindow::fitToolBar() {
  // The buttons wrap into a second (third) row on a window too narrow for
  // one.
  constexpr unsigned long kMostToolBarRows = 3;
  if (toolBar_) toolBar_->fitRows(long(rect().width()), kMostToolBarRows);
}

void LumoWindow::enableNewButtons(int enable) {
  toolBar_->enableButtons(LumoToolBar::newButtons, enable);
  toolBar_->enableButtons(LumoToolBar::openButton, enable);
}
void LumoWindow::enableChkptButton(int enable) { toolBar_->enableButtons(LumoToolBar::checkpointButton, enable); }
void LumoWindow::enableCompileButton(int enable) { toolBar_->enableButtons(LumoToolBar::compileButton, enable); }
void LumoWindow::enableUndoButton(int enable) { toolBar_->enableButtons(LumoToolBar::undoButton, enable); }
void LumoWindow::enableKeywordButton(int enable) { toolBar_->enableButtons(LumoToolBar::keywordButton, enable); }
void LumoWindow::setToolBarButtonGraphic(std::uint8_t which, unsigned long bitmapId) {
  toolBar_->setButtonGraphic(static_cast<LumoToolBar::toolButtons>(which), bitmapId);
}

void LumoWindow::showDesigner(bool visible) {
  if (visible && Settings::conversionSpecified() == 0) {
    // Placed before it shows: the resize is the stored place again.
    handlers_->resize.stopHandlingEventsFor(this);
    moveSizeTo(Settings::framePositionSize());
    handlers_->resize.handleEventsFor(this);
  }
  show(visible);
  if (visible) setFocus();
}

namespace {
// The recent files live in section "File list" of the designer's profile.
struct FileListSection : MerrowProfile {
  FileListSection() : MerrowProfile("Merrow Designer", "ZOLCMERROW.INI", 0) {
    setDefaultApplicationName("File list");
  }
  static std::string key(std::size_t i) { return "Last open file " + std::to_string(i + 1); }
};
}  // namespace

void LumoWindow::readRecentFiles() {
  FileListSection profile;
  if (!profile.containsKeyName("List maximum")) profile.addOrReplaceElementWithKey("List maximum", 9LL);
  for (std::size_t i = 0; i < recentFiles; ++i)
    if (profile.containsKeyName(FileListSection::key(i).c_str()))
      recent_[i] = profile.elementWithKey(FileListSection::key(i).c_str());
}

void LumoWindow::saveFileList(IString name) {
  readRecentFiles();
  name.strip();
  if (name.str().empty() || isUntitledFile(name)) return;
  const IString pattern = IString::upperCase(name);
  auto matches = [&](const IString& other) { return pattern.isLike(IString::upperCase(other)); };
  if (matches(recent_[0])) return;
  std::array<IString, recentFiles> list;
  std::size_t n = 0;
  list[n++] = name;
  for (const IString& old : recent_)
    if (n < recentFiles && !old.str().empty() && !matches(old)) list[n++] = old;
  const std::array<IString, recentFiles> before = recent_;
  recent_ = list;
  // Each stored entry is written (and the registry saved) only when it
  // changes; an entry that was and stays empty is not made.
  FileListSection profile;
  for (std::size_t i = 0; i < recentFiles; ++i) {
    const std::string key = FileListSection::key(i);
    const bool stored = profile.containsKeyName(key.c_str());
    if (stored ? recent_[i] == before[i] && profile.elementWithKey(key.c_str()) == recent_[i] : recent_[i].str().empty())
      continue;
    profile.addOrReplaceElementWithKey(key.c_str(), recent_[i]);
  }
}

bool LumoWindow::menuShowing(unsigned long submenu) {
  if (auto* client = dynamic_cast<LumoFrameClient*>(client_.get())) {
    try {
      // The pull-downs the page fills start from their own items each time;
      // what the page adds goes into the pull-down, never the bar.
      constexpr unsigned long kRefilled[] = {4205, 4218, 4256, 4326, toolsSubmenu};
      // So is the File pull-down of a file's menu bar: what the rules
      // disabled for an untitled design does not stay after Save as.
      if ((submenu == fileSubmenu && menuBarId_ == fileMenu) ||
          std::find(std::begin(kRefilled), std::end(kRefilled), submenu) != std::end(kRefilled)) {
        menuBar_->deleteAllItems(submenu);
        menuBar_->setSubmenu(submenu, IResourceId(submenu, designerResources()));
      }
      if (submenu == fileSubmenu || menuBar_->containsItem(submenu)) menuBar_->setTopLevel(submenu);
      client->updateMenu(*menuBar_, submenu);
    } catch (const IException&) {
    }
    menuBar_->setTopLevel(0);
  }
  if (submenu == toolsSubmenu) {
    UtilSetServerMenu(*menuBar_, serversSubmenu, cmdServersFirst);
    return true;
  }
  if (submenu != fileSubmenu) return false;
  // Each step on its own: an item the menu lacks is passed over.
  auto attempt = [](auto&& step) {
    try {
      step();
    } catch (const IException&) {
    }
  };
  // Any number of designers run side by side: a new file may always be
  // opened (in a designer of its own when this one holds a file).
  for (unsigned long id : {4257ul, static_cast<unsigned long>(cmdOpen)})
    attempt([&] { menuBar_->enableItem(id, true); });
  attempt([&] { menuBar_->deleteItem(4191); });
  // The source edit view's item: into it (4195) or back from it (4196).
  if (auto* client = dynamic_cast<LumoFrameClient*>(client_.get())) {
    const bool editing = client->sourceEditMode() == 1;
    const unsigned long shown = editing ? cmdEndSourceEdit : cmdEditSource;
    attempt([&] { menuBar_->deleteItem(editing ? cmdEditSource : cmdEndSourceEdit); });
    attempt([&] {
      if (!menuBar_->containsItem(shown)) menuBar_->addTextAfter(shown, resourceText(shown), cmdSaveAs);
    });
  } else {
    attempt([&] { menuBar_->deleteItem(cmdEditSource); });
    attempt([&] { menuBar_->deleteItem(cmdEndSourceEdit); });
  }
  readRecentFiles();
  bool separated = false;
  for (std::size_t i = 0; i < recentFiles; ++i) separated = separated || menuBar_->containsItem(cmdRecentFirst + i);
  for (std::size_t i = 0; i < recentFiles; ++i) {
    const unsigned long id = cmdRecentFirst + i;
    IString name = recent_[i];
    name.strip();
    if (name.str().empty()) {
      attempt([&] { menuBar_->deleteItem(id); });
      continue;
    }
    // The digit is the item's mnemonic; a "~" of the name stays a character.
    std::string shown;
    for (char c : name.str()) shown += c == '~' ? std::string("~~") : std::string(1, c);
    const IString text = IString(("~" + std::to_string(i) + " " + shown).c_str());
    attempt([&] {
      if (menuBar_->containsItem(id)) {
        menuBar_->setItemText(id, text);
      } else {
        if (!separated) menuBar_->addSeparator(fileSubmenu);
        separated = true;
        menuBar_->addText(id, text, fileSubmenu);
      }
      menuBar_->enableItem(id, true);
    });
  }
  return true;
}

IWindowHandle LumoWindow::isFileLoaded(const IString& name, int showIt) {
  // A conversion run opens its files whoever holds them.
  if (Settings::conversionSpecified() != 0 || isUntitledFile(name)) return IWindowHandle();
  const IWindowHandle window = LumoLoadedFiles().windowOfFile(name);
  if (window.isValid() && showIt == 1) LumoLoadedFiles::showFrame(window);
  return window;
}

SourceFilex* openfile(IString name, DDS_TYPES kind) {
  using Factory = SourceFilex* (*)(const IString*, DDS_TYPES);
  static DynamicLinkLibrary library("formsource", 0, nullptr, IString(), 0, "ZOLERROR.LOG");
  static const Factory factory = boundEntry<Factory>(library, "SRCFfile", 0);
  return factory ? factory(&name, kind) : nullptr;
}

SourceFilex* LumoWindow::openInto(const IString& name, DDS_TYPES kind) {
  if (source_) {
    // One file per designer: another one goes to a new designer process.
    if (IString::upperCase(source_->name()) == IString::upperCase(name)) return source_;
    startDesigner(name.str().empty() ? IString("/T ") + DDSModel::ddsTypeName(kind) : name);
    return nullptr;
  }
  if (!name.str().empty() && isFileLoaded(name, 1).isValid()) return nullptr;
  for (;;) {
    CommonView::setPointerToWait(1);
    SourceFilex* source = openfile(name, kind);
    setSource(source);
    try {
      if (source) source->load();
      CommonView::resetPointer();
      return source;
    } catch (const IException& e) {
      delete source;
      setSource(nullptr);
      CommonView::resetPointer();
      if (e.errorId() == kShownInArea) {
        CommonView::displayFrameMessage(resourceText(kShownInArea));
        return nullptr;
      }
      if (e.errorId() == kNoMessage) return nullptr;
      const IString text = CommonView::MessageIdTextFromId(e.errorId()) + ": " + e.text();
      // A conversion run has nobody to ask: the file is passed over.
      if (Settings::conversionSpecified() == 1) {
        AddToCommLog(IString("LUMOERR(conversion): ") + text, 1);
        return nullptr;
      }
      if (IMessageBox(this).show(text, IMessageBox::retryCancelButton | IMessageBox::errorIcon) !=
          IMessageBox::retry)
        return nullptr;
    }
  }
}

namespace {

// The file dialogs of the workstation's dialog library, bound by name on
// the first selection; null without the library or one of its entries.
struct DialogEntries {
  void* (*settings)(int saveAs, const char* title, const char* fileName, const char* pattern) = nullptr;
  int (*dialog)(IWindow* owner, void* settings, char* name, unsigned nameSize, char* kind, unsigned kindSize) = nullptr;
  unsigned long (*style)() = nullptr;
  // The settings' source types and filter group; a library without them
  // still gives its dialogs.
  void (*sourceTypes)(void* settings, const char* types) = nullptr;
  void (*filterGroup)(void* settings, const char* name, const char* group) = nullptr;
  // The object type a choice lists, and the dialog's help table with its
  // extra style value.
  void (*objectType)(void* settings, const char* type) = nullptr;
  void (*help)(void* settings, unsigned long helpTable, unsigned long extraStyle) = nullptr;
};
const DialogEntries* dialogEntries() {
  static const DialogEntries* bound = [] () -> const DialogEntries* {
    static DialogEntries e;
    try {
      static IDynamicLinkLibrary library("openhelper");
      e.settings = reinterpret_cast<decltype(e.settings)>(library.procAddress("GetDialogSettings"));
      e.dialog = reinterpret_cast<decltype(e.dialog)>(library.procAddress("GetDialog"));
      e.style = reinterpret_cast<decltype(e.style)>(library.procAddress("GetDialogDefaultStyle"));
      try {
        e.sourceTypes = reinterpret_cast<decltype(e.sourceTypes)>(library.procAddress("SetDialogSourceTypes"));
        e.filterGroup = reinterpret_cast<decltype(e.filterGroup)>(library.procAddress("SetDialogFilterGroup"));
        e.objectType = reinterpret_cast<decltype(e.objectType)>(library.procAddress("SetDialogObjectType"));
        e.help = reinterpret_cast<decltype(e.help)>(library.procAddress("SetDialogHelp"));
      } catch (const IException&) {
        // An older library: the dialogs go without them.
      }
    } catch (const IException& x) {
      AddToCommLog(IString("LUMOERR(openhelper): ") + IString(x.text()), 1);
      return nullptr;
    }
    return &e;
  }();
  return bound;
}

// The kind a chosen source type names: a design of that kind, else none.
DDS_TYPES kindOfSourceType(const std::string& type) {
  if (type == "DSPF") return DDS_DSPF;
  if (type == "PRTF") return DDS_PRTF;
  if (type == "LF") return DDS_LF;
  if (type == "PF") return DDS_PF;
  return DDS_NONE;
}

}  // namespace

IString LumoWindow::selectFile(selectFileMode mode, IWindow* owner) {
  // The title of each kind of selection (a design to open, the name to save
  // it under, the files the property pages choose).
  static constexpr unsigned long kTitles[] = {10059, 10060, 10063, 10067, 10062, 10059, 10068};
  const unsigned index = static_cast<unsigned>(mode);
  const IString title = resourceText(kTitles[index < std::size(kTitles) ? index : 0]);
  const IString start = mode == saveAsFileMode && source_ && !source_->isUntitled() ? source_->name() : IString();
  // A design is opened and saved through the dialog library's file dialogs,
  // which name hosts' members too and tell the design's kind; its host
  // browser chooses database fields, and one host object for the pages.
  const bool hostObject = mode >= referenceFileMode && mode <= databaseFileMode;
  if (mode == openFileMode || mode == saveAsFileMode || mode == databaseFieldsMode || hostObject)
    if (const DialogEntries* dialogs = dialogEntries()) {
      const bool host = mode == databaseFieldsMode || hostObject;
      // Each kind of selection keeps settings of its own.
      void* settings = dialogs->settings(static_cast<int>(mode), title.c_str(), start.c_str(),
                                         host ? "" : ddsFilterGroup.c_str());
      // A design opens from the design source types; open and save as
      // share the designs' filter group.
      if (mode == openFileMode && dialogs->sourceTypes) dialogs->sourceTypes(settings, ddsSourceTypes.c_str());
      if (!host && dialogs->filterGroup) dialogs->filterGroup(settings, ddsFilterName.c_str(), ddsFilterGroup.c_str());
      // The property pages' file choices have the designer's help table,
      // the database fields' dialog an extra style; message files and
      // tables are chosen from the objects of their type.
      constexpr unsigned long kFileHelpTable = 8001, kFieldsStyle = 1024;
      if (mode >= databaseFieldsMode && mode <= referenceFieldMode && dialogs->help)
        dialogs->help(settings, kFileHelpTable, mode == databaseFieldsMode ? kFieldsStyle : 0);
      if (dialogs->objectType && (mode == messageFileMode || mode == databaseFileMode))
        dialogs->objectType(settings, mode == messageFileMode ? "*MSGF" : "*TBL");
      char name[4096], kind[16];
      if (!dialogs->dialog(owner ? owner : this, settings, name, sizeof name, kind, sizeof kind)) {
        CommonView::displayFrameMessage(IString());
        return IString();
      }
      if (mode == openFileMode) {
        currentKind_ = kindOfSourceType(kind);
        lastSelectedName_ = IString(name);
      }
      return IString(name);
    }
  // A local file names no database field or host object.
  if (mode == databaseFieldsMode || hostObject) return IString();
  IFileDialog::Settings settings;
  settings.setTitle(title);
  if (start.length()) settings.setFileName(start);
  IFileDialog dialog(IWindow::desktopWindow(), owner ? owner : this, settings);
  if (!dialog.pressedOK()) {
    CommonView::displayFrameMessage(IString());
    return IString();
  }
  if (mode == openFileMode) lastSelectedName_ = dialog.fileName();
  return dialog.fileName();
}

void LumoWindow::showError(const IException& e) {
  IMessageBox(this).show(IString(e.text()), IMessageBox::okButton | IMessageBox::errorIcon);
}

bool LumoWindow::mayReplace(const IString& name) {
  std::string file = IString(name).strip().str();
  if (file.size() >= 7 && IString(file.substr(0, 7)).upperCase().str() == "<LOCAL>") file = file.substr(7);
  if (!plat::readOnlyFile(plat::toLinuxPath(file))) return true;
  // As the editor refuses SAVE over a read-only file until SAVE /F: the user
  // says whether it is replaced; No, the default, keeps the file.
  IMessageBox box(this);
  box.setTitle(IString("Save"));
  return box.show(IString(file) + IString(" is read-only. Replace it?"),
                  IMessageBox::yesNoButton | IMessageBox::defButton2 | IMessageBox::warningIcon) == IMessageBox::yes;
}

bool LumoWindow::saveFile(bool askName) {
  if (!source_) return true;
  for (;;) {
    try {
      if (askName || source_->isUntitled()) {
        const IString name = selectFile(saveAsFileMode, nullptr);
        if (name.str().empty() || !mayReplace(name)) return false;
        source_->saveAs(name);
      } else {
        if (source_->isLocal() && !mayReplace(source_->name())) return false;
        source_->save();
      }
      return true;
    } catch (const IException& e) {
      if (IMessageBox(this).show(IString(e.text()),
                                 IMessageBox::retryCancelButton | IMessageBox::errorIcon) !=
          IMessageBox::retry)
        return false;
    }
  }
}

int LumoWindow::fileSaved(int reset, IMessageBox::Response* answer) {
  if (!source_ || source_->hasUnsavedChanges() != 1) return 1;
  if (Settings::quietSave() == 1 && source_->isUntitled() == 0) return saveFile(false) ? 1 : 0;
  IMessageBox box(CommonView::frame());
  box.setTitle(resourceText(kSaveQuestionTitle));
  const IMessageBox::Response response =
      box.show(resourceText(kSaveQuestion), IMessageBox::yesNoCancelButton | IMessageBox::queryIcon);
  if (answer) *answer = response;
  if (response == IMessageBox::cancel) return 0;
  if (response == IMessageBox::no) {
    if (reset == 1) DDSModel::resetChanges();
    return 1;
  }
  return saveFile(false) ? 1 : 0;
}

bool LumoWindow::closeFile() {
  Settings::closeEventLog();
  Settings::setConversionSpecified(0);
  if (!source_ && !client_) return true;
  if (!fileSaved(1, nullptr)) return false;
  unloadedOutlineHidden_.reset();
  CommonView::selectNotify(MNotifier::LostFocus, nullptr);
  focused_ = nullptr;
  CommonView::undoStack.removeAll();
  setClient(nullptr);
  client_.reset();
  SourceFilex* source = source_;
  source_ = nullptr;
  delete source;
  fileClosedLayout();
  return true;
}

void LumoWindow::fileClosedLayout() {
  menuBar_.reset();
  menuBar_ = std::make_unique<LumoMenuBar>(noFileMenu, this);
  menuBarId_ = noFileMenu;
  toolBar_->setLayout(1, 0);
  fitToolBar();
  title_->setTitleText(resourceText(kTitleText));
  statusArea_->messages().removeAll();
  statusArea_->messages().setText(IString());
  CommonView::clearInsertRowColumn();
  refresh();
  // The closed file's node notifiers go with it.
  MNotifier::deleteChained();
}

void LumoWindow::endFocusedTyping() {
  if (auto* client = dynamic_cast<LumoFrameClient*>(clientWindowPtr())) client->passToFocusedPage(16);
}

bool LumoWindow::shutdown() {
  if (shuttingDown_) return true;
  shuttingDown_ = true;
  // Closing the file ends a conversion run; the frame such a run never
  // placed keeps the user's place out of the profile.
  const bool converting = Settings::conversionSpecified() != 0;
  if (!closeFile()) {
    shuttingDown_ = false;
    return false;
  }
  // A frame moved without a resize opens next time where it was left.
  if (!converting) Settings::setFramePositionSize(rect());
  return true;
}

bool LumoWindow::executeCommand(unsigned long id) {
  // 4395 marks the next command for the designer's about picture (only
  // while no file is shown); every other command ends the mark.
  if (id == cmdAboutPicture) {
    if (!client_) aboutPicture_ = true;
    return true;
  }
  const bool handled = runCommand(id);
  aboutPicture_ = false;
  return handled;
}

bool LumoWindow::runCommand(unsigned long id) {
  switch (id) {
    case cmdNewDisplay: case 3026: openInto(IString(), DDS_DSPF); return true;
    case cmdNewPrinter: case 3027: openInto(IString(), DDS_PRTF); return true;
    case cmdNewPhysical: case 3028: openInto(IString(), DDS_PF); return true;
    case cmdOpen: case 3002: {
      const IString name = selectFile(openFileMode, nullptr);
      if (!name.str().empty()) openInto(name, currentKind_);
      return true;
    }
    case cmdSave: case 3003: saveFile(false); return true;
    case cmdSaveAs:
      if (saveFile(true) && source_) {
        // A named file takes checkpoints; a host member may be compiled
        // while a server is active.
        if (source_->isUntitled() == 0) enableChkptButton(1);
        auto* client = dynamic_cast<LumoFrameClient*>(client_.get());
        if (source_->isLocal() == 0 && client && client->anyServerActive() != 0) enableCompileButton(1);
      }
      return true;
    case cmdCloseFile: case cmdCloseFileKey: closeFile(); return true;
    case cmdEditSource: case cmdEndSourceEdit:
      // The source edit view comes to the front, then starts or ends its
      // editing (its own Edit and Return buttons' commands).
      if (auto* client = dynamic_cast<LumoFrameClient*>(client_.get())) {
        client->showSourceEditView();
        postCommand(id == cmdEditSource ? 3024 : 3025);
      }
      return true;
    case cmdNothing: case 3004: return true;
    case cmdRecentFirst: case cmdRecentFirst + 1: case cmdRecentFirst + 2: case cmdRecentFirst + 3:
    case cmdRecentFirst + 4: case cmdRecentFirst + 5: case cmdRecentFirst + 6: case cmdRecentFirst + 7:
    case cmdRecentFirst + 8: case cmdRecentLast: {
      IString name = recent_[id - cmdRecentFirst];
      name.strip();
      if (name.str().empty()) return true;
      const bool here = !source_;
      openInto(name, DDS_NONE);
      if (here && source_) currentKind_ = DDSModel::ddsType();
      return true;
    }
    case cmdSettings: case 3020: runSettings(); return true;
    case cmdExport: case cmdExportDialog: case cmdExportSelected: return exportDesign();
    // The workbench's other programs.
    case 4384: UtilStartProcess("MERROWEDIT /C MERROW D ", ""); return true;
    case 4386: case 4460: UtilStartProcess(SERVERCONSOLE); return true;
    case 4387: UtilStartProcess("MERROWSRV SHUTDOWN", ""); return true;
    case 4388: UtilStartProcess("MERROWFSTR ", ""); return true;
    case 4462: UtilStartProcess(MERROWSRV); return true;
    // Help panels of the designer.
    case cmdAbout:
      try {
        showAboutPicture(this, aboutPicture_);
      } catch (const IException& e) {
        CommonView::displayFrameMessage(IString(e.text()));
      }
      return true;
    case 4406: case 3021: showHelpTopic("SEARCH_TOP"); return true;
    case 4408: showHelpTopic("HELP_TOP"); return true;
    case 4407: showHelpPanel(28124); return true;
    case 4409: showHelpPanel(28005); return true;
    case 4410: showHelpPanel(28001); return true;
    case 4411: showHelpPanel(27800); return true;
    case 4412: case 3022: showHelpPanel(25500); return true;
    case 4413: showHelpPanel(28000); return true;
    case cmdConversionEnd: conversionStep(); return true;
    case cmdExit: case 61536: close(); return true;
    case cmdFastExit:
      if (source_) {
        source_->fastExit();
        std::exit(99);
      }
      close();
      return true;
    default: return false;
  }
}

void LumoWindow::runSettings() {
  DesignerSettingsDialog dialog(this);
  dialog.showModally();
  if (!dialog.confirmed()) return;
  DesignerSettingsChanges changed;
  dialog.changes(changed);
  if (changed.frameToolBar) placeToolBar();
  auto* client = dynamic_cast<LumoFrameClient*>(client_.get());
  if (changed.tooltips) {
    toolBar_->setFlyOverOn(Settings::tooltipOptions() != 0);
    if (Settings::tooltipOptions() != 0) toolBar_->setFlyTexts(Settings::tooltipOptions() != 1);
    if (client) client->settingsChanged(Settings::tooltipOptions());
  }
  CommonView::selectNotify(MNotifier::SettingsChanged, nullptr);
  if (source_) {
    source_->setCacheOptions(0xFFFFFFFFul);
    if (changed.autosaveDelay) source_->setAutosave(Settings::autosaveDelay());
    if (changed.maxCheckpoints) source_->removeExcessUserChkPts();
  }
  // The design page shows or hides its tool bar and palette as now set.
  if (client && changed.toolBar) client->pageToExecuteThis(kShowToolBar);
  if (client && changed.palette) client->pageToExecuteThis(kShowPalette);
}

std::unique_ptr<IWindow> LumoWindow::loadClient() {
  // The designer's client library, bound by name once for the process; a
  // missing one is reported by the loader and the frame shows a blank client.
  using ClientEntry = IWindow* (*)(IWindow*);
  static DynamicLinkLibrary library("formclient", 1, nullptr, IString(), 0, "ZOLERROR.LOG");
  static const ClientEntry entry = boundEntry<ClientEntry>(library, "clientMemFunc", 1);
  if (entry)
    if (IWindow* client = entry(this)) return std::unique_ptr<IWindow>(client);
  return std::make_unique<BlankClient>(this);
}

void LumoWindow::setClientWindow(std::unique_ptr<IWindow> client) {
  setClient(nullptr);
  client_ = std::move(client);
  setClient(client_.get());
}

void LumoWindow::showHelpPanel(unsigned long panel) {
  try {
    help_->show(panel);
  } catch (const IException& e) {
    CommonView::displayFrameMessage(IString(e.text()));
  }
}

void LumoWindow::showHelpTopic(const char* topic) {
  try {
    help_->showTopic(IString("HELP.IDM"), IString(topic));
  } catch (const IException& e) {
    CommonView::displayFrameMessage(IString(e.text()));
  }
}

void LumoWindow::postCommand(unsigned long id) {
  postEvent(IMessageId::command, IEventData(static_cast<unsigned short>(id), 0));
}

void LumoWindow::setExportList(ExportList* list) {
  exportList_.reset(list);
  if (exportList_ && exportList_->isEmpty()) exportList_.reset();
  // Opens the first file of the list that opens (its load starts the export).
  if (exportList_ && !source_) conversionStep();
}

bool LumoWindow::exportDesign() {
  CommonView::setPointerToWait(1);
  if (Settings::isExportAvailable(0) == 1) {
    try {
      Settings::openEventLog();
      // The export library and its entry, bound once for the process; a
      // missing one is reported by the loader and the export does nothing.
      using ExportEntry = int (*)(IString, IString, AnyNodeSequence*);
      static DynamicLinkLibrary library("formjava", 0, nullptr, IString(), 0, "ZOLERROR.LOG");
      static const ExportEntry entry =
          boundEntry<ExportEntry>(library, "jexport__F7IStringT1P15AnyNodeSequence", 0);
      if (entry) {
        IString records = Settings::getRecordsToConvert();
        records.strip();
        // The sequence is freed when the export returns or throws.
        NodeSequencePtr sequence(nullptr, nullptr);
        if (!records.str().empty() && source_) sequence = source_->listToSequence(records);
        entry(IString(defaultExportFactoryClass), IString(defaultExportConverterClass), sequence.get());
      }
      Settings::closeEventLog();
    } catch (const IException&) {
      // The export's own failures end the export, not the designer.
    }
    postCommand(cmdConversionEnd);
  }
  CommonView::resetPointer();
  return true;
}

void LumoWindow::conversionStep() {
  if (Settings::conversionSpecified() != 1 || Settings::isExportAvailable(0) != 1) return;
  Settings::closeEventLog();
  // The converted file goes without a save question: a conversion run
  // changes nothing in it.
  CommonView::undoStack.removeAll();
  setClient(nullptr);
  client_.reset();
  delete source_;
  source_ = nullptr;
  // Every file of the list is converted in turn; one that does not open is
  // passed over (the open told why in the log). Each name tells its kind.
  while (exportList_ && !exportList_->isEmpty())
    if (openInto(exportList_->nextFile(), DDS_NONE)) return;
  exportList_.reset();
  const std::string done = plat::toLinuxPath(plat::joinPath(Settings::getExportDirectory().str(), "all.done"));
  try {
    plat::replaceFile(done, " ");
  } catch (const std::exception& e) {
    // The run is over all the same; the log says why its mark is missing.
    AddToCommLog(IString("LUMOERR(conversion): ") + IString(e.what()), 1);
  }
  shutdown();
  postEvent(IMessageId::close);
}

void LumoWindow::fileLoaded() {
  if (!source_) return;
  // In a conversion run the loaded file is exported at once, without views.
  if (Settings::conversionSpecified() == 1 && Settings::isExportAvailable(0) == 1) {
    toolBar_->setLayout(0, 4);
    fitToolBar();
    postCommand(cmdExport);
    return;
  }
  loadedFiles_->setOwnFile(source_->name());
  // A design replaced in this frame (its client went as it was unloaded)
  // keeps its pages' place: the new client is no first one.
  const bool replaced = unloadedOutlineHidden_.has_value();
  const bool firstClient =
      !replaced && (!dynamic_cast<LumoFrameClient*>(client_.get()) || dynamic_cast<BlankClient*>(client_.get()));
  // The new client shows the outline as the one before did.
  auto* before = dynamic_cast<LumoFrameClient*>(client_.get());
  const unsigned outlineHidden = replaced ? *unloadedOutlineHidden_ : before ? before->outlineHidden() : 0;
  unloadedOutlineHidden_.reset();
  // The client before goes first: the new one takes the client-wide state
  // it would clear.
  setClientWindow(nullptr);
  setClientWindow(loadClient());
  title_->setTitleText(source_->name(), resourceText(kTitleText));
  menuBar_.reset();
  menuBar_ = std::make_unique<LumoMenuBar>(fileMenu, this);
  menuBarId_ = fileMenu;
  toolBar_->setLayout(0, 0);
  fitToolBar();
  enableUndoButton(0);
  currentKind_ = DDSModel::ddsType();
  activateFileAccelerators();
  showFirstPage(firstClient);
  if (auto* client = dynamic_cast<LumoFrameClient*>(client_.get()); client && client->outlineHidden() != outlineHidden)
    postCommand(kToggleOutline);
  refresh();
  // The user hears of what the reading of the source left out of the design.
  ND_File* file = DDSModel::filePtr();
  for (const auto& [dropped, text] : {std::pair{QrySourceDropped(file), kSourceDropped},
                                      std::pair{QryGMOCmtsDropped(file), kCommentsDropped}}) {
    if (!dropped) continue;
    const IString message = RString(text).subString(3);
    CommonView::displayFrameMessage(message);
    IMessageBox(this).show(message, IMessageBox::okButton | IMessageBox::warningIcon);
  }
}

void LumoWindow::showFirstPage(bool firstClient) {
  auto* client = dynamic_cast<LumoFrameClient*>(client_.get());
  enableCompileButton(source_->isLocal() == 0 && client && client->anyServerActive() != 0 ? 1 : 0);
  const bool untitled = source_->isUntitled() == 1;
  enableChkptButton(untitled ? 0 : 1);
  if (!firstClient || !client) return;
  // A display or printer file opens on its design page; a file without a
  // group gets one, and making it is no change of the user's.
  if (currentKind_ == DDS_DSPF || (currentKind_ == DDS_PRTF && !untitled)) {
    client->flipToDesignPage();
    DDSModel::resetChanges();
  } else if (currentKind_ == DDS_PRTF) {
    // A new printer file starts with a record, selected in the outline.
    client->pageToExecuteThis(kNewRecordCommand);
    DDSModel::resetChanges();
    client->selectFirstActiveInTree();
  }
}

IObserver& LumoWindow::dispatchNotificationEvent(const INotificationEvent& event) {
  const INotificationId id = event.notificationId();
  if (id == MNotifier::GotFocus || id == MNotifier::PriorityGotFocus)
    focused_ = reinterpret_cast<void*>(event.eventData());
  else if (id == MNotifier::LostFocus || id == MNotifier::ObjectDeleted)
    focused_ = nullptr;
  else if (id == FileLoadNotifier::FileLoaded)
    fileLoaded();
  else if (id == FileLoadNotifier::FileNameChange && source_) {
    // The file is known to the other designers by its new name.
    loadedFiles_->setOwnFile(source_->name());
    title_->setObjectText(source_->name());
  }
  else if (id == FileLoadNotifier::FileUnLoaded) {
    // The file is no longer this frame's: opening it again finds it free.
    loadedFiles_->setOwnFile(IString());
    // The pages let go of the object of the design that is gone.
    if (focused_) {
      focused_ = nullptr;
      CommonView::selectNotify(MNotifier::LostFocus, nullptr);
    }
    activateAccelerators(kSetN, true);
    CommonView::selectNotify(MNotifier::GotFocus, nullptr);
    // The design's client (its outline, lists, pages) holds nodes of the
    // design: it goes now, before they are freed; the design loaded in its
    // place gets a client of its own.
    auto* client = dynamic_cast<LumoFrameClient*>(client_.get());
    if (client && !dynamic_cast<BlankClient*>(client)) {
      unloadedOutlineHidden_ = client->outlineHidden();
      setClientWindow(nullptr);
    }
  }
  return *this;
}
