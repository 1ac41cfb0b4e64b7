// The main window's menu bar: made from the resource module, its submenus
// brought up to date as they are about to show, the window list, the
// parts-list views and the product information shown once a day.
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/base/recentprojects.h"
#include "gui/kapedesign/buildflow.h"
#include "gui/kapedesign/dialogs/productinfo.h"
#include "gui/kapedesign/dialogs/speedbar.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/iexception.h"
#include "platform/classlib/iresourcelibrary.h"

namespace {

constexpr unsigned long kMenuBarId = kapeid::mainMenu::kPage;
constexpr unsigned long kProjectSubmenu = kapeid::mainMenu::kProjectMenu;
constexpr unsigned long kHostSubmenu = kapeid::mainMenu::kHostMenu;
constexpr unsigned long kSelectedSubmenu = kapeid::mainMenu::kSelectedMenu;
constexpr unsigned long kEditSubmenu = kapeid::mainMenu::kEditMenu;
constexpr unsigned long kOptionsSubmenu = kapeid::mainMenu::kOptionsMenu;
constexpr unsigned long kWindowSubmenu = kapeid::mainMenu::kWindowsMenu;
constexpr unsigned long kFirstWindowItem = 15701;
constexpr unsigned long kLastWindowItem = 15797;
constexpr unsigned long kPartsListViews[] = {kapeid::mainMenu::kPartsListByName, kapeid::mainMenu::kPartsListByClass,
                                             kapeid::mainMenu::kPartsListDetails};
constexpr unsigned long kProductInfoMs = 3000;

// Enables an item where the menu has it.
void enableMenuItem(IMenu& menu, unsigned long id, bool on) {
  if (menu.containsItem(id)) menu.enableItem(id, on);
}

// Commands with their source, and the submenus about to show.
class MainMenuEvents : public ICommandHandler {
public:
  explicit MainMenuEvents(MainWindow& window) : window_(window) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() == IMessageId::initMenuPopup) {
      window_.menuShowing(event.parameter1().asUnsignedLong());
      return false;
    }
    return ICommandHandler::dispatchHandlerEvent(event);
  }

protected:
  bool command(ICommandEvent& event) override {
    window_.command(event.commandId(), event.source() == ICommandEvent::menuSource);
    return true;
  }

private:
  MainWindow& window_;
};

}  // namespace

namespace kapedesign {

const IResourceLibrary& resourceModule() {
  static std::map<std::string, std::unique_ptr<IResourceLibrary>> libraries;
  std::unique_ptr<IResourceLibrary>& library = libraries[getResourceModuleName().str()];
  if (!library) library = std::make_unique<IResourceLibrary>(getResourceModuleName().c_str());
  return *library;
}

plat::MenuTemplate mainMenuTemplate() {
  try {
    return plat::decodeMenu(resourceModule().resource(plat::ResourceType::Menu, kMenuBarId));
  } catch (const std::exception&) {
    return {};
  }
}

void placeDialog(IFrameWindow& dialog, const char* key) {
  const IRectangle desktop = IWindow::desktopRect();
  const IRectangle own = dialog.rect();
  long x = (desktop.width() - own.width()) / 2, y = (desktop.height() - own.height()) / 2;
  long width = own.width(), height = own.height();
  getVProfileObject()->getWindowRectangle(key, x, y, width, height);
  dialog.moveSizeTo(IRectangle(IPoint(x, y), ISize(width, height)));
}

void keepDialogPlace(const IFrameWindow& dialog, const char* key) {
  const IRectangle r = dialog.rect();
  getVProfileObject()->setWindowRectangle(key, r.minX(), r.minY(), r.width(), r.height());
}

}  // namespace kapedesign

void MainWindow::buildMainMenu() {
  menuBar = std::make_unique<IMenuBar>(IResourceId(kMenuBarId, kapedesign::resourceModule()), this);
  recentProjects = std::make_unique<RecentProjectList>();
  rebuildProjectMenu();
  commandHandler = std::make_unique<MainMenuEvents>(*this);
  commandHandler->handleEventsFor(this);
  messageHandler = makeMessageHandler();
  messageHandler->handleEventsFor(this);
}

void MainWindow::rebuildProjectMenu() {
  IMenuBar& m = *menuBar;
  // The project items as the resource gives them, then the recent projects.
  m.deleteAllItems(kProjectSubmenu);
  for (const plat::MenuItemTemplate& top : kapedesign::mainMenuTemplate().items) {
    if (top.id != kProjectSubmenu) continue;
    for (const plat::MenuItemTemplate& item : top.items) {
      if (item.flags & plat::MenuItemTemplate::separator)
        m.addSeparator(kProjectSubmenu);
      else
        m.addText(item.id, item.text.c_str(), kProjectSubmenu);
    }
  }
  recentProjects->addMenuItems(m, kProjectSubmenu);
}

int MainWindow::menuShowing(unsigned long submenu) {
  IMenuBar& m = *menuBar;
  switch (submenu) {
    case kProjectSubmenu:
      refreshMenuStates();
      return 1;
    case kHostSubmenu:
      for (const unsigned long id : {kapeid::mainMenu::kImportDisplayFile, kapeid::mainMenu::kDatabaseReferences,
                                     kapeid::mainMenu::kHostImportWizard})
        enableMenuItem(m, id, !nonGuiMode);
      return 1;
    case kSelectedSubmenu:
    case kEditSubmenu:
      fillPartSubmenu(submenu);
      return 1;
    case kOptionsSubmenu:
      enableMenuItem(m, kapeid::mainMenu::kPartsPaletteMenu, !nonGuiMode);
      return 1;
    case kWindowSubmenu:
      fillWindowList();
      return 1;
    default:
      return 0;
  }
}

void MainWindow::refreshMenuStates() {
  unsigned long options = 175;
  bool named = false;
  try {
    if (buildFlow) buildFlow->wkfChkOptions(options);
    else options = 0;
    named = !isTemporaryProject();
  } catch (const IException& e) {
    messageBox->showWithString(e.text(0), NylMessageBox::kError, 4);
    options = 0;
    named = false;
  } catch (...) {
    // Any other failure leaves the designer in a state it cannot trust.
    options = 0;
    named = false;
    showFatalMessage(msgid::kCannotRecover);
  }
  IMenuBar& m = *menuBar;
  const struct {
    unsigned long id;
    bool on;
  } items[] = {
      {kapeid::mainMenu::kBuildOptions, named},
      {kapeid::mainMenu::kJavaBuildOptions, named},
      {kapeid::mainMenu::kBuild, (options & 4) != 0},
      {kapeid::mainMenu::kJavaBuild, (options & 4) != 0},
      {kapeid::mainMenu::kCompile, (options & 2) != 0},
      {kapeid::mainMenu::kRun, (options & 1) != 0},
      {kapeid::mainMenu::kJavaRun, (options & 8) != 0},
      {kapeid::mainMenu::kJavaDebug, (options & 128) != 0},
      {kapeid::mainMenu::kShowListing, buildFlow && buildFlow->wkfDoesListingExist()},
      {kapeid::mainMenu::kCommandParameters, named && buildFlow && buildFlow->wkfIsProjectAnApp()},
      {kapeid::mainMenu::kProjectOrganizer, !nonGuiMode},
      {kapeid::mainMenu::kActionSubroutines, !nonGuiMode},
      {kapeid::mainMenu::kMessagesAndHelpTexts, !nonGuiMode},
  };
  for (const auto& item : items) enableMenuItem(m, item.id, item.on);
}

void MainWindow::fillWindowList() {
  IMenuBar& m = *menuBar;
  m.deleteAllItems(kWindowSubmenu);
  GUIDOManager* parts = documentManager ? documentManager->getGUIDOMgrObject() : nullptr;
  if (!parts) return;
  unsigned long n = 0;
  try {
    for (int more = 0; kFirstWindowItem + n <= kLastWindowItem; more = 1) {
      PWindow* window = parts->getNextMainWindow_E(more);
      if (!window) break;
      const char* name = window->_get_s_Name(parts->environment());
      const std::string label = OmnuiControls::getExternalText(parts->environment(), window, 0);
      const unsigned long id = kFirstWindowItem + n;
      m.addTextAt(id, IString(name ? name : "") + " - " + IString(label), n, kWindowSubmenu);
      m.checkItem(id, SaveableWindow::windowOf(window) != nullptr);
      ++n;
    }
  } catch (const std::exception&) {
    // The items made so far stay.
  }
  if (n > 0) m.addSeparator(kWindowSubmenu);
}

void MainWindow::setPartsListView(int view) {
  if (view < 0 || view > 2) return;
  if (partsList) partsList->showView(static_cast<ProjectPartsList::View>(view));
  for (int v = 0; v < 3; ++v) menuBar->checkItem(kPartsListViews[v], v == view);
  profile->setLong(layoutkey::kMainWinView, view);
}

void MainWindow::showDailyProductInfo() {
  profile = getVProfileObject();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string today = std::to_string(local.tm_year + 1900) + " " + std::to_string(local.tm_mon + 1) + " " +
                            std::to_string(local.tm_mday);
  if (profile->getString(layoutkey::kLastProductInfo, "") == today) return;
  profile->setString(layoutkey::kLastProductInfo, today);
  ProductInfoWindow(kProductInfoMs, this);
}
