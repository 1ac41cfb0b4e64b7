// The main window's layout: the speed bar and the information area, and
// the place, size, state and view options of the last exit brought back at
// the start, mostly by the commands the user would choose.
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "gui/kapedesign/base/resolutiongrid.h"
#include "gui/kapedesign/dialogs/infoarea.h"
#include "gui/kapedesign/dialogs/speedbar.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/partcanvas/designutil.h"
#include "platform/classlib/gui/icontrols.h"

namespace {

constexpr unsigned long kMinimize = 0xF020;
constexpr unsigned long kBadStoredView = kapetext::kViewStoredSettingsNotKnownDefault;
constexpr unsigned long kRestoringPlugins = kapetext::kPlugInsAreRestoringTheirSettings;
// The menu whose plug-ins restore their state.
constexpr unsigned long kPluginMenu = 16802;
// The commands of the parts-list views A, B and C.
constexpr unsigned long kPartsListViewCommands[] = {
    kapeid::mainMenu::kPartsListByName, kapeid::mainMenu::kPartsListByClass, kapeid::mainMenu::kPartsListDetails};
// Information-area styles: at the top, at the bottom, hidden.
constexpr unsigned long kInfoAtTop = 0, kInfoAtBottom = 1, kInfoHidden = 4;

}  // namespace

void MainWindow::buildSpeedBar() {
  speedBar = std::make_unique<SpeedBar>(this, infoLine.get(), *profile);
  addExtension(speedBar.get(), aboveClient);
}

void MainWindow::placeInfoArea(unsigned long style) {
  removeExtension(infoLine.get());
  infoLine->show(style != kInfoHidden);
  if (style == kInfoHidden) return;
  // Above the client the speed bar comes first, the information area below it.
  if (style == kInfoAtTop) {
    removeExtension(speedBar.get());
    addExtension(speedBar.get(), aboveClient);
  }
  addExtension(infoLine.get(), style == kInfoAtTop ? aboveClient : belowClient);
}

void MainWindow::sendCommand(unsigned long id) { sendEvent(IMessageId::command, id, 0); }

void MainWindow::checkPaletteViewMenuItem() {
  // The profile's default: docked at the left the first time.
  const long view = profile->getPaletteView();
  if (view < 0 || view > 6) {
    messageBox->show(kBadStoredView, NylMessageBox::kErrorWithHelp, 2);
    sendCommand(kapeid::mainMenu::kPartsPaletteFloating);
    return;
  }
  sendCommand(CatalogWindow::viewCommand(static_cast<int>(view)));
}

void MainWindow::restoreLayout() {
  long x = 40, y = 40, width = 640, height = 420;
  profile->getMainWinPos(x, y);
  profile->getMainWinSize(width, height);
  // The corners ordered: a negative size still gives a frame.
  moveSizeTo(IRectangle(std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                        std::max(y, y + height)));
  const long state = profile->getLong(layoutkey::kMainWinState, 0);
  if (state == 1) postEvent(IMessageId::systemCommand, kMinimize, 0);
  if (state == 2) ownWidget()->setWindowState(ownWidget()->windowState() | Qt::WindowMaximized);

  // A fresh account starts with the tree of icons.
  const long view = profile->getLong(layoutkey::kMainWinView, 1);
  if (view < 0 || view > 2) {
    messageBox->show(kBadStoredView, NylMessageBox::kErrorWithHelp, 2);
    sendCommand(kPartsListViewCommands[1]);
  } else {
    sendCommand(kPartsListViewCommands[view]);
  }
  if (profile->getLong(layoutkey::kPaletteSticky, 0))
    sendCommand(kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded);
  else if (profile->getLong(layoutkey::kDBRefSticky, 0))
    sendCommand(kapeid::mainMenu::kPartLoadingDatabaseReferencesStayLoaded);
  else
    sendCommand(kapeid::mainMenu::kPartLoadingNothingStaysLoaded);
  // Parts are dragged from the palette unless the user chose point and click.
  if (profile->getLong(layoutkey::kPointAndClick, 0))
    sendCommand(profile->getLong(layoutkey::kAutoOff, 0) ? kapeid::mainMenu::kPartLoadingPointAndClickOnce
                                                         : kapeid::mainMenu::kPartLoadingPointAndClick);
  else
    sendCommand(kapeid::mainMenu::kPartLoadingDrag);
  checkPaletteViewMenuItem();
  if (const long command = SpeedBar::commandOfView(speedBar->buttonViewOf()); command > 0)
    menuBar->checkItem(static_cast<unsigned long>(command));
  switch (profile->getLong(layoutkey::kInfoBarView, 5)) {
    case 0:
      sendCommand(kapeid::mainMenu::kInformationAreaHidden);
      break;
    case 2:
      sendCommand(kapeid::mainMenu::kInformationAreaAtTop);
      break;
    case 5:
      sendCommand(kapeid::mainMenu::kInformationAreaAtBottom);
      break;
    default:
      messageBox->show(kBadStoredView, NylMessageBox::kErrorWithHelp, 2);
      sendCommand(kapeid::mainMenu::kInformationAreaAtBottom);
      break;
  }
  menuBar->checkItem(cmd::kGrid, gridSettings->getGridState() != 0);
  menuBar->checkItem(kapeid::mainMenu::kRestrictDesignWindowSize, profile->restrictDesignWindowSize() != 0);
  menuBar->checkItem(kapeid::mainMenu::kAskBeforeDiscardingParts,
                     profile->getLong(layoutkey::kPromptedDiscard, 0) != 0);
  loadAutosaveSettings();
  // Told while the plug-ins restore their state; then the area is cleared.
  showInfo(NylMessageBox::messageText(kRestoringPlugins));
  if (pluginManager) pluginManager->retrieveFromProfile(kPluginMenu, 1);
  showInfo("");
  // The screen-size guide of the last run; a missing or unreadable size
  // reads as 0, which leaves it hidden.
  std::istringstream grid(profile->getString(ResolutionGrid::kProfileKey, ""));
  std::string gridWidth, gridHeight;
  grid >> gridWidth >> gridHeight;
  if (resolutionGrid)
    resolutionGrid->show(static_cast<int>(std::strtol(gridWidth.c_str(), nullptr, 10)),
                         static_cast<int>(std::strtol(gridHeight.c_str(), nullptr, 10)));
  rebuildResolutionMenu();
}
