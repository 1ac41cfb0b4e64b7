// The private messages of the designer's modules to the main window, its
// help hooks and the two fatal displays that end the designer. Messages
// may also come from other processes: their parameters are numbers, never
// addresses taken on trust; a text travels as a token of this window's.
#include <algorithm>
#include <filesystem>
#include <memory>

#include <QWidget>

#include "base/toolbase.h"
#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/palette.h"
#include "gui/kapedesign/palette/partsframe.h"
#include "gui/kapedesign/partslist/partsdrop.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/pluginhost.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/imsgbox.h"
#include "platform/classlib/iexception.h"
#include "platform/win/install.h"
#include "platform/win/process.h"

namespace {

namespace msg {
constexpr unsigned long kInfoText = winmsg::kInfoText;
constexpr unsigned long kRefreshCatalog = 1125;
constexpr unsigned long kDesignWindowClosed = 1225;
constexpr unsigned long kShowPalette = 1227;
constexpr unsigned long kMayClose = 1229;
constexpr unsigned long kCompanion = 1230;
constexpr unsigned long kFocusCompanion = 1231;
constexpr unsigned long kShowMessage = kMsgShowMainWindowMessage;
constexpr unsigned long kIsTemporary = kMsgIsTemporaryProject;
constexpr unsigned long kFrontDesignWindow = 1324;
constexpr unsigned long kOpenDesignWindow = 1325;
constexpr unsigned long kForgetDrop = 1329;
constexpr unsigned long kShowErrorList = 1575;
constexpr unsigned long kClearErrors = 1576;
}  // namespace msg

constexpr unsigned long kAskCompanion = 1004;
constexpr unsigned long kMinimizeCommand = 0xF020;
constexpr unsigned long kRestoreCommand = 0xF120;
constexpr unsigned long kFatalTitle = kapetext::kGUIDesigner;
constexpr unsigned long kKeysHelpPanel = 35598;
constexpr unsigned long kWindowListHelpPanel = kapeid::mainMenu::kWindowsMenu;
constexpr unsigned long kRecentProjectsHelpPanel = kapeid::mainMenu::kPage;
constexpr unsigned long kTutorialMissing = kapetext::kTutorialNotInstalled;
constexpr const char* kTutorialProgram = "merrowtutr";

class MainWindowMessages : public IHandler {
public:
  explicit MainWindowMessages(MainWindow& window) : window_(window) {}
  bool dispatchHandlerEvent(IEvent& event) override { return window_.handleMessage(event); }

private:
  MainWindow& window_;
};

// The top-level part of the document the number names; null for any other.
PWindow* topLevelPartOf(ODFManager* documents, unsigned long number) {
  GUIDOManager* parts = documents ? documents->getGUIDOMgrObject() : nullptr;
  if (!parts || number == 0) return nullptr;
  for (int more = 0;; more = 1) {
    PWindow* window = parts->getNextMainWindow_E(more);
    if (!window) return nullptr;
    if (reinterpret_cast<std::uintptr_t>(window) == number) return window;
  }
}

// A text of the resource module; empty when it has none of the id (a menu
// item without a help text).
std::string resourceText(unsigned long id) {
  try {
    return IApplication::current().userResourceLibrary().loadString(id).str();
  } catch (const IException&) {
    return "";
  }
}

}  // namespace

std::unique_ptr<IHandler> MainWindow::makeMessageHandler() { return std::make_unique<MainWindowMessages>(*this); }

IString MainWindow::infoText() const { return infoLine->text(); }

unsigned long MainWindow::infoTextToken(const std::string& text) {
  const unsigned long token = ++lastInfoTextToken;
  infoTexts[token] = text;
  return token;
}

bool MainWindow::handleMessage(IEvent& event) {
  const unsigned long p1 = event.parameter1().asUnsignedLong(), p2 = event.parameter2().asUnsignedLong();
  auto takeText = [this](unsigned long token) {
    const auto found = infoTexts.find(token);
    if (found == infoTexts.end()) return std::string();
    std::string text = found->second;
    infoTexts.erase(found);
    return text;
  };
  IEventResult result = 1;
  switch (event.eventId()) {
    case msg::kInfoText:
      showInfo(p2 == 0 ? resourceText(p1) : takeText(p1));
      break;
    case msg::kRefreshCatalog:
      if (started && catalog) catalog->reload();
      break;
    case msg::kShowPalette:
      showPalette();
      break;
    case partsdrop::kCreateDroppedPart:
      partsdrop::completePendingDrop(*partsList);
      break;
    case msg::kForgetDrop:
      partsdrop::forgetPendingDrop();
      break;
    case msg::kDesignWindowClosed: {
      const std::vector<SaveableWindow*> open = SaveableWindow::allWindows();
      const auto found = std::find_if(open.begin(), open.end(), [p1](SaveableWindow* w) {
        return reinterpret_cast<std::uintptr_t>(w) == p1;
      });
      if (p1 != 0 && found != open.end()) SaveableWindow::DeleteDesignEditWindow(*found);
      // The last window gone: the cursored entry's window takes the cursor.
      if (SaveableWindow::allWindows().empty()) {
        auto* item = static_cast<PartListItem*>(partsList->cursoredObject());
        for (PartListItem* up = item; up; up = partsList->parentItem(up)) item = up;
        if (item) partsList->selectItem(item);
      }
      break;
    }
    case msg::kMayClose:
      result = companionAgrees();
      break;
    case msg::kCompanion:
      companionWindow = IWindowHandle(static_cast<IWindowHandle::Value>(p1));
      break;
    case msg::kFocusCompanion:
      if (companionWindow.isValid() && companionWindow.isWindow()) companionWindow.postEvent(IMessageId::activate, 1, 0);
      break;
    case msg::kShowMessage:
      if (p1 == 0) {
        const std::string text = takeText(p2);
        showFatalException(IException(text.empty() ? NylMessageBox::messageText(msgid::kStartFailed).c_str()
                                                    : text.c_str()));
      } else if (p2 == 0) {
        showFatalMessage(p1);
      } else {
        messageBox->show(p1, NylMessageBox::kErrorWithHelp, static_cast<int>(p2));
      }
      break;
    case msg::kIsTemporary:
      result = isTemporaryProject();
      break;
    case msg::kFrontDesignWindow:
    case msg::kOpenDesignWindow:
      showDesignWindow(topLevelPartOf(documentManager.get(), p1), event.eventId() == msg::kOpenDesignWindow);
      break;
    case msg::kShowErrorList:
    case msg::kClearErrors:
      if (SrcEditor* link = sourceEditorLink()) {
        if (event.eventId() == msg::kShowErrorList)
          link->nylShowErrorList();
        else
          link->nylClearErrors();
      }
      break;
    case IMessageId::systemCommand:
      // The source editor and the design windows follow the frame; the
      // frame then changes state. The design windows' pop-up menus hide
      // before the minimize and show again after the restore.
      if (p1 == kMinimizeCommand || p1 == kRestoreCommand) {
        const bool minimize = p1 == kMinimizeCommand;
        if (minimize) SaveableWindow::Minimizing();
        if (srcEditor) minimize ? srcEditor->nylMinimize() : srcEditor->nylRestore();
        for (SaveableWindow* design : SaveableWindow::allWindows())
          if (IDesedit* editor = design->editor(); editor && editor->sizingFrame()->isVisible())
            minimize ? editor->sizingFrame()->showMinimized() : editor->sizingFrame()->showNormal();
        minimize ? ownWidget()->showMinimized() : ownWidget()->showNormal();
        if (!minimize) SaveableWindow::Restoring();
      }
      return false;
    case IMessageId::help:
      // Help for a menu item without a panel of its own.
      if (p2 == 1) helpForItem(p1);
      return false;
    default:
      return false;
  }
  event.setResult(result);
  return true;
}

void MainWindow::showPalette() {
  if (!catalog) return;
  const bool inCatalog = menuBar && menuBar->containsItem(partsui::kViewInCatalog) &&
                         menuBar->isItemChecked(partsui::kViewInCatalog);
  // The palette's own window: its frame when it floats, else its container.
  PartsPalette& palette = catalog->palette();
  IWindow& window = inCatalog ? static_cast<IWindow&>(*catalog)
                    : palette.style() == PartsPalette::kFloating ? static_cast<IWindow&>(palette.frame())
                                                                 : static_cast<IWindow&>(palette.container());
  if (inCatalog || palette.style() != PartsPalette::kHidden) window.show();
  if (!NylGlobal::_currentlyInitializing) window.setFocus();
}

void MainWindow::showDesignWindow(PWindow* part, bool open) {
  if (!part) return;
  if (SaveableWindow* shown = SaveableWindow::windowOf(part)) {
    shown->activate();
    return;
  }
  if (!open) return;
  SaveableWindow* window =
      SaveableWindow::RestoreDesignEditWindow(nullptr, *documentManager->getGUIDOMgrObject(), part, *gridSettings);
  if (window && window->editor()) window->editor()->sizingFrame()->showFrame();
  // A window made in a design window (Create another) is new to the parts
  // list; one it lists already is left as it is.
  HierarchyChangeMessage added;
  added.kind = ProjectPartsList::kPartAdded;
  partsList->hierarchyChanged(&added, part);
}

int MainWindow::companionAgrees() {
  if (!companionWindow.isValid()) return 1;
  if (companionWindow.isWindow() && companionWindow.sendEvent(IMessageId::command, kAskCompanion, 0) == 0) return 0;
  companionWindow = IWindowHandle();
  return 1;
}

void MainWindow::showFatalMessage(unsigned long messageId) {
  showFatalException(IException(NylMessageBox::messageText(messageId).c_str()));
}

void MainWindow::showFatalException(const IException& exception) {
  if (!messageBox) {
    IMessageBox box(this);
    box.setTitle(NylMessageBox::messageText(kFatalTitle));
    box.show(exception.text(0), IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::applicationModal |
                                    IMessageBox::moveable | IMessageBox::defButton1);
  } else {
    messageBox->showWithString(exception.text(0), help ? NylMessageBox::kErrorWithHelp : NylMessageBox::kError, 1);
  }
  fatalClose = 1;
  close();
}

unsigned long MainWindow::keysHelpRequested() {
  if (help && help->hasPanel(kKeysHelpPanel)) help->show(kKeysHelpPanel);
  return kKeysHelpPanel;
}

void MainWindow::tutorialRequested() {
  // Started only where it is installed, by its whole name.
  std::error_code error;
  if (!std::filesystem::is_regular_file(plat::installDir(plat::InstallDir::Bin) / kTutorialProgram, error)) {
    messageBox->show(kTutorialMissing, NylMessageBox::kErrorWithHelp, 1);
    return;
  }
  startInstalledTool(kTutorialProgram, {});
}

void MainWindow::helpForItem(unsigned long itemId) {
  unsigned long panel = 0;
  if (itemId >= 15701 && itemId <= 15798) panel = kWindowListHelpPanel;
  if (itemId >= 15121 && itemId <= 15130) panel = kRecentProjectsHelpPanel;
  if (panel && help && help->hasPanel(panel)) help->show(panel);
  // A plug-in's own menu items have their help with the plug-in.
  PluginManager::PMainPluginManager()->showHelpForPlugin(itemId, ownWidget());
}
