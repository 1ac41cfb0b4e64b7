// The main window's commands of its views, options and help, the menu-state
// guard of the commands that do not come from the menu, and its help window.
#include <filesystem>
#include <sstream>

#include "base/toolbase.h"
#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/base/names.h"
#include "gui/kapedesign/dialogs/productinfo.h"
#include "gui/kapedesign/dialogs/reffieldlist.h"
#include "gui/kapedesign/dialogs/speedbar.h"
#include "gui/kapedesign/dialogs/speedbardialog.h"
#include "gui/kapedesign/import/importdialog.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainmenu.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/palette.h"
#include "gui/kapedesign/palette/paletteentry.h"
#include "gui/partcanvas/grid/griddialog.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "platform/classlib/iexception.h"
#include "platform/win/install.h"

namespace {

constexpr unsigned long kNotAvailable = kapetext::kCommandNotAvailableNow;
constexpr unsigned long kNoProductDir = kapetext::kVariableNotSetTemplatesCannotFound;
constexpr unsigned long kHelpTable = kapeid::helpTable::kPage;
// Commands that run only while their menu item is enabled.
constexpr unsigned long kGuardedCommands[] = {
    kapeid::mainMenu::kActionSubroutines,   kapeid::mainMenu::kBuild,     kapeid::mainMenu::kCompile,
    kapeid::mainMenu::kProjectOrganizer,    kapeid::mainMenu::kRun,       15117,
    kapeid::mainMenu::kJavaBuild,           kapeid::mainMenu::kJavaDebug, kapeid::mainMenu::kJavaRun,
    kapeid::mainMenu::kMessagesAndHelpTexts};
constexpr unsigned long kStickyItems[] = {kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded,
                                          kapeid::mainMenu::kPartLoadingDatabaseReferencesStayLoaded,
                                          kapeid::mainMenu::kPartLoadingNothingStaysLoaded};
constexpr unsigned long kPlacementItems[] = {kapeid::mainMenu::kPartLoadingPointAndClick,
                                             kapeid::mainMenu::kPartLoadingDrag,
                                             kapeid::mainMenu::kPartLoadingPointAndClickOnce};
// Information-area commands: the area's style and the stored value.
constexpr struct {
  // The menu command, the style placeInfoArea takes and the value restoreLayout reads back. The
  // two numbers differ: the area at the bottom is style 1 but is stored as 5.
  unsigned long command, style;
  long stored;
} kInfoBarViews[] = {{kapeid::mainMenu::kInformationAreaAtTop, 0, 2},
                     {kapeid::mainMenu::kInformationAreaAtBottom, 1, 5},
                     {kapeid::mainMenu::kInformationAreaHidden, 4, 0}};
// Indexed in runViewCommand by the command id less kTemplatesProgram, so the order here must be
// that of the five template commands and their ids must follow one another.
constexpr const char* kTemplates[] = {"PRGTEM.wzn", "ACTTEM.wzn", "USRTEM.wzn", "HLPTEM.IPF", "HTMTEM.HTM"};

// Checks one item of a group and unchecks the others, where the menu has them.
template <typename Ids>
void checkOneOf(IMenu& menu, const Ids& ids, unsigned long checked) {
  // An id that is not in the group unchecks the whole group.
  for (const unsigned long id : ids)
    if (menu.containsItem(id)) menu.checkItem(id, id == checked);
}

// A missing item reads as unchecked, so the toggling commands below turn their option on when the
// menu lacks the item.
bool isChecked(const IMenu& menu, unsigned long id) { return menu.containsItem(id) && menu.isItemChecked(id); }

}  // namespace

// Makes the help window, then looks for the first folder that holds both help libraries and adds
// them. With no such folder the window stays, without libraries or title.
void MainWindow::buildHelpWindow() {
  help = std::make_unique<IMerrowHelpWindow>(IResourceId(kHelpTable, kapedesign::resourceModule()), this);
  // A plain pointer for the rest of the designer; the window itself stays owned by help, so this
  // must be set again whenever help is replaced.
  NylGlobal::pNylHelp = help.get();
  // The designer's two libraries, when both lie in one folder of "HELP" or
  // in the tool set's help folder.
  const std::string main = getHelpLibraryName().str(), messages = getMessageHelpLibraryName().str();
  std::stringstream folders(NylGlobal::getenv("HELP") + ":" + plat::installDir(plat::InstallDir::Help).string());
  for (std::string folder; std::getline(folders, folder, folder.find(';') != std::string::npos ? ';' : ':');) {
    std::error_code error;
    // An empty HELP leaves an empty first piece, which would otherwise look for the libraries in
    // the current directory. With the error code a folder that cannot be read counts as not found
    // instead of throwing.
    if (folder.empty() || !std::filesystem::exists(std::filesystem::path(folder) / main, error) ||
        !std::filesystem::exists(std::filesystem::path(folder) / messages, error))
      continue;
    try {
      help->addLibraries((main + " " + messages).c_str());
      help->setTitle(NylMessageBox::messageText(msgid::kHelpTitle));
    } catch (const IException&) {
      // The help window works without them.
    }
    // Reached after a failed load too: the first folder with both libraries ends the search,
    // whether or not they could be added.
    break;
  }
}

// Runs a command and notes whether it came from the menu. A guarded command from elsewhere, such
// as a button or a key, is refused with a message unless its menu item is there and enabled; a
// menu choice skips that test.
void MainWindow::command(unsigned long id, int fromMenu) {
  if (!fromMenu && std::find(std::begin(kGuardedCommands), std::end(kGuardedCommands), id) !=
                       std::end(kGuardedCommands)) {
    // The test below reads the enabled state from the menu bar, so the states must be brought up
    // to date first.
    refreshMenuStates();
    if (!menuBar->containsItem(id) || !menuBar->isItemEnabled(id)) {
      messageBox->show(kNotAvailable, NylMessageBox::kErrorWithHelp, 4);
      return;
    }
  }
  // A command may run another one through this method before it returns. Putting the outer value
  // back keeps the first command's origin right for the rest of its run.
  const int outer = commandFromMenu;
  commandFromMenu = fromMenu;
  command(id);
  commandFromMenu = outer;
}

// Returns true when the command was dealt with, even if there was nothing to do or a step failed.
// The ranges and tables are tried first, then the single ids; what is left goes to
// hostToolsCommand, whose answer is passed on.
bool MainWindow::runViewCommand(unsigned long id) {
  IMenuBar& m = *menuBar;
  if (CatalogWindow::viewOfCommand(id) >= 0) {
    // Views 0 to 6 are the same range that checkPaletteViewMenuItem accepts from the profile. Just
    // the check marks move here.
    for (int view = 0; view <= 6; ++view) {
      const unsigned long other = CatalogWindow::viewCommand(view);
      if (m.containsItem(other)) m.checkItem(other, other == id);
    }
    return true;
  }
  if (const long view = SpeedBar::viewOfCommand(id); view >= 0) {
    speedBar->setButtonViewOf(static_cast<unsigned long>(view));
    for (unsigned long v = 0; v < SpeedBar::kViews; ++v)
      if (m.containsItem(SpeedBar::commandOfView(v)))
        m.checkItem(SpeedBar::commandOfView(v), static_cast<long>(v) == view);
    return true;
  }
  for (const auto& info : kInfoBarViews) {
    if (info.command != id) continue;
    placeInfoArea(info.style);
    // restoreLayout turns this value back into the command at the next start: 5 sends
    // kInformationAreaAtBottom, which arrives here again, places style 1 and stores 5 once more.
    profile->setLong(layoutkey::kInfoBarView, info.stored);
    for (const auto& other : kInfoBarViews)
      if (m.containsItem(other.command)) m.checkItem(other.command, other.command == id);
    return true;
  }
  // An id in this range without a menu item is not taken here and goes on to the switch.
  if (id >= 15701 && id <= 15797 && m.containsItem(id)) {
    // The window of the name before the first blank: brought forward when
    // its item is checked, else opened.
    const std::string name = m.itemText(id).word(1).str();
    GUIDOManager* parts = documentManager ? documentManager->getGUIDOMgrObject() : nullptr;
    // The first call passes 0 to start the walk over the main windows, later ones 1 to go on from
    // there. Without a parts manager the loop does not run, and the command still counts as done.
    for (int more = 0; parts; more = 1) {
      PWindow* window = parts->getNextMainWindow_E(more);
      if (!window) break;
      const char* windowName = window->_get_s_Name(parts->environment());
      if (windowName && name == windowName) {
        showDesignWindow(window, true);
        break;
      }
    }
    return true;
  }
  switch (id) {
    // Accepted without any action, so that they do not reach hostToolsCommand.
    case 15321:
    case 15322:
      return true;
    case kapeid::mainMenu::kPartsListByName:
    case 16001:
      setPartsListView(0);
      return true;
    case kapeid::mainMenu::kPartsListByClass:
    case 16004:
      setPartsListView(1);
      return true;
    case kapeid::mainMenu::kPartsListDetails:
    case 16005:
      setPartsListView(2);
      return true;
    case kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded:
    case kapeid::mainMenu::kPartLoadingDatabaseReferencesStayLoaded:
    case kapeid::mainMenu::kPartLoadingNothingStaysLoaded:
      // Choosing the current mode again must not drop the part that is loaded, which the lines
      // below would do. The placement commands rely on this test too: they uncheck the item before
      // they post its command.
      if (isChecked(m, id)) return true;
      NylGlobal::str_StickyPartName.clear();
      NylGlobal::setstickyIcon(nullptr);
      checkOneOf(m, kStickyItems, id);
      // Two flags hold three modes: both 0 means nothing stays loaded. restoreLayout asks for the
      // palette flag first.
      profile->setLong(layoutkey::kPaletteSticky, id == kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded);
      profile->setLong(layoutkey::kDBRefSticky, id == kapeid::mainMenu::kPartLoadingDatabaseReferencesStayLoaded);
      NylGlobal::b_IsPaletteStickyOn = id == kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded;
      NylGlobal::b_IsDBRefStickyOn = id == kapeid::mainMenu::kPartLoadingDatabaseReferencesStayLoaded;
      // The sticky buttons show the mode; palette parts load the entry
      // chosen in the palette or the catalog again.
      if (catalog) catalog->setStickyButton(NylGlobal::b_IsPaletteStickyOn != 0);
      if (palette) palette->frame().setStickyButton(NylGlobal::b_IsPaletteStickyOn != 0);
      return true;
    case kapeid::mainMenu::kPartLoadingPointAndClick:
    case kapeid::mainMenu::kPartLoadingDrag:
    case kapeid::mainMenu::kPartLoadingPointAndClickOnce: {
      checkOneOf(m, kPlacementItems, id);
      NylGlobal::str_StickyPartName.clear();
      // Point and click stores 1 and 0, point and click once 1 and 1, dragging 0 and 0.
      // restoreLayout reads the second flag just when the first is set.
      profile->setLong(layoutkey::kPointAndClick, id != kapeid::mainMenu::kPartLoadingDrag);
      profile->setLong(layoutkey::kAutoOff, id == kapeid::mainMenu::kPartLoadingPointAndClickOnce);
      NylGlobal::b_IsPointAndClickOn = id != kapeid::mainMenu::kPartLoadingDrag;
      NylGlobal::b_IsAutoOff = id == kapeid::mainMenu::kPartLoadingPointAndClickOnce;
      // The sticky mode again, so that it follows the new placement.
      unsigned long sticky = kapeid::mainMenu::kPartLoadingPalettePartsStayLoaded;
      // The first checked item in this order wins; with none checked, the palette mode set above
      // is kept.
      for (const unsigned long item : {15344ul, 15343ul, 15342ul})
        if (isChecked(m, item)) {
          sticky = item;
          break;
        }
      // A checked item would make the sticky command return at once, so its mark is taken off
      // first; the command then sets it again.
      if (m.containsItem(sticky)) m.uncheckItem(sticky);
      // Posted rather than called, so the sticky mode is set after this command has finished with
      // the new placement.
      postEvent(IMessageId::command, sticky);
      return true;
    }
    case kapeid::mainMenu::kAskBeforeDiscardingParts: {
      // The menu's check mark is the current state; the profile receives the new one for the next
      // start.
      const bool on = !isChecked(m, kapeid::mainMenu::kAskBeforeDiscardingParts);
      m.checkItem(kapeid::mainMenu::kAskBeforeDiscardingParts, on);
      profile->setLong(layoutkey::kPromptedDiscard, on);
      return true;
    }
    case kapeid::mainMenu::kRestrictDesignWindowSize: {
      const bool on = !isChecked(m, kapeid::mainMenu::kRestrictDesignWindowSize);
      m.checkItem(kapeid::mainMenu::kRestrictDesignWindowSize, on);
      profile->setLong(layoutkey::kRestrictSize, on);
      return true;
    }
    case kapeid::mainMenu::kActionSubroutines:
    case kapeid::mainMenu::kUserSubroutines:
    case kapeid::mainMenu::kOpenProgramSource:
      // The program source in the source editor, once its link can be made;
      // the subroutine dialogs work on the open source, so it opens first.
      if (SrcEditor* link = sourceEditorLink()) {
        // A negative result means the source did not open, so no subroutine dialog follows.
        // Opening the source is all that kOpenProgramSource asks for.
        if (link->openSourceFile() < 0 || id == kapeid::mainMenu::kOpenProgramSource) return true;
        if (id == kapeid::mainMenu::kActionSubroutines)
          link->editActionSubroutines();
        else
          link->editUserSubroutines();
      }
      return true;
    case kapeid::mainMenu::kGridSettings:
      // The cells are limited by the main window's client area.
      if (ModalBracket bracket(*this);
          GridDialogBoxWindow::customize(*gridSettings, ownWidget(), ownWidget()->contentsRect().size()) ==
          GridDialogBoxWindow::kOk) {
        // The bracket declared in the condition lasts to the end of this block. Leaving the dialog
        // other than by OK skips the applying, the check mark and the saving.
        applyGridState(gridSettings->getGridState());
        m.checkItem(cmd::kGrid, gridSettings->getGridState() != 0);
        gridSettings->saveSettingsToProfile();
      }
      return true;
    case kapeid::mainMenu::kCustomiseSpeedBar: {
      // Named so that it lasts until the end of the case; the dialog on the next line is a
      // temporary and is gone before the bracket ends.
      ModalBracket bracket(*this);
      SpeedBarDialog(this, *speedBar);
      return true;
    }
    case kapeid::mainMenu::kReferencedFields:
      ReferencedFieldListDialog(this, documentManager ? documentManager->getGUIDOMgrObject() : nullptr, profile);
      return true;
    case kapeid::mainMenu::kImportDisplayFile:
      // The import dialog: the visible one comes forward, else a new one
      // that enters its parts in the parts catalog.
      if (importDialog && importDialog->isVisible()) {
        importDialog->restore();
        importDialog->show();
        importDialog->setFocus();
      } else {
        // The old dialog holds a plain pointer to importCatalog, so it must be gone before the
        // next line replaces that object.
        importDialog.reset();
        // The main window owns the adapter and the dialog borrows it; without a catalog window the
        // dialog gets a null pointer.
        importCatalog = catalog ? kapedesign::importCatalogOf(*catalog) : nullptr;
        importDialog = std::make_unique<ImportDialog>(this, importCatalog.get());
      }
      return true;
    case kapeid::mainMenu::kTemplatesProgram:
    case kapeid::mainMenu::kTemplatesActionSubroutine:
    case kapeid::mainMenu::kTemplatesUserSubroutine:
    case kapeid::mainMenu::kTemplatesHelpPanel:
    case kapeid::mainMenu::kTemplatesHtmlPage: {
      SrcEditor* link = sourceEditorLink();
      if (!link) return true;
      const std::string dir = NylGlobal::getenv(getProductDirVariableName().c_str());
      // Covers a variable that is set but empty as well; the path would otherwise start at MACROS
      // in the current directory.
      if (dir.empty()) {
        messageBox->show(kNoProductDir, NylMessageBox::kErrorWithHelp, 1, getProductDirVariableName().str());
        return true;
      }
      // For kTemplatesHelpPanel the difference is 3, which picks HLPTEM.IPF and opens it from the
      // MACROS folder of the product directory.
      link->openFile(
          (std::filesystem::path(dir) / "MACROS" / kTemplates[id - kapeid::mainMenu::kTemplatesProgram]).string());
      return true;
    }
    case kapeid::mainMenu::kKeysHelp:
      keysHelpRequested();
      return true;
    case kapeid::mainMenu::kTutorial:
      tutorialRequested();
      return true;
    case kapeid::mainMenu::kProductInformation: {
      ModalBracket bracket(*this);
      ProductInfoWindow(0, this);
      return true;
    }
    default:
      return hostToolsCommand(id);
  }
}
