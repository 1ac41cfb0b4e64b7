// The main window's design windows and part requests: which parts a command
// acts on (by where it came from), the check that refuses a part command
// with nothing to act on, the hand-over of a command to the design window
// that shows the selected part, opening, activating, creating and resetting
// design windows, the grid for all of them, and the commands of the parts
// list's menus and keys.
#include <QMenu>
#include <QWidget>

#include <algorithm>

#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/palette/palette.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/menumanager.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/odf/common/guido.h"
#include "gui/partmodel/parts/pwindow.h"

namespace {

// Messages of a refused part command.
constexpr unsigned long kNothingSelected = kapetext::kCommandNotAvailableNow;
constexpr unsigned long kCreateAnotherRefused = 4106;
constexpr unsigned long kDuplicateRefused = 4105;
constexpr unsigned long kResetFailed = 16234;
constexpr unsigned long kSubroutineNameTooLong = 16245;

// The part a parts-list item shows, or null.
PWindow* partOf(const PartListItem* item) { return item ? item->part() : nullptr; }

// Whether a menu made for the parts holds the command enabled.
bool menuAllows(unsigned long menuId, const std::vector<PWindow*>& parts, unsigned long command) {
  std::unique_ptr<QMenu> menu(MenuManager::loadMenu(menuId, nullptr));
  if (!menu) return false;
  if (menuId == menuid::kEditMenu) {
    if (parts.size() == 1)
      MenuManager::provideEditMenu(parts.front(), MenuManager::kMenuBar, *menu);
    else
      MenuManager::provideEditMenu(parts, MenuManager::kMenuBar, *menu);
  } else if (parts.size() == 1) {
    MenuManager::provideSelectedMenu(parts.front(), MenuManager::kMenuBar, *menu);
  } else {
    MenuManager::provideSelectedMenu(parts, MenuManager::kMenuBar, *menu);
  }
  const QAction* item = MenuManager::findItem(*menu, command);
  return item && item->isEnabled();
}

}  // namespace

void MainWindow::selectedParts(std::vector<PWindow*>& parts, int requester) {
  IDesedit* active = IDesedit::ActiveDesignEditor();
  switch (requester) {
    case 0: {
      PartListItem* item = partsList->selectedItem();
      if (active && item && item->glass())
        active->selectedControlPWindowList(parts);
      else if (item)
        parts.push_back(item->part());
      break;
    }
    case 1:
      if (PWindow* part = partOf(partsList->popupItem())) parts.push_back(part);
      break;
    case 2:
      if (active) active->partsToActOn(parts);
      break;
    default:
      break;
  }
}

PWindow* MainWindow::requestingPart(int requester) {
  IDesedit* active = IDesedit::ActiveDesignEditor();
  switch (requester) {
    case 0: {
      PartListItem* item = partsList->selectedItem();
      if (active && item && item->glass()) {
        std::vector<PWindow*> selected;
        active->selectedControlPWindowList(selected);
        if (selected.empty()) return nullptr;
        if (selected.size() == 1) return selected.front();
        PWindow* cursored = active->pcursoredPWindow();
        return std::find(selected.begin(), selected.end(), cursored) != selected.end() ? cursored : nullptr;
      }
      return partOf(item);
    }
    case 1:
      return partOf(partsList->popupItem());
    case 2:
      return active ? active->pcursoredPWindow() : nullptr;
    default:
      return nullptr;
  }
}

int MainWindow::checkPartCommand(unsigned long id, int fromMenu) {
  if (fromMenu) return 1;
  std::vector<PWindow*> parts;
  selectedParts(parts, 0);
  if (!parts.empty() &&
      (menuAllows(menuid::kEditMenu, parts, id) || menuAllows(menuid::kPartMenu, parts, id)))
    return 1;
  const unsigned long text = id == editcmd::kCreateAnother ? kCreateAnotherRefused
                             : id == editcmd::kDuplicate  ? kDuplicateRefused
                                                          : kNothingSelected;
  messageBox->show(text, NylMessageBox::kErrorWithHelp, 4);
  return 0;
}

int MainWindow::forwardToDesignWindow(unsigned long id) {
  PartListItem* item = partsList->selectedItem();
  IGlass* glass = item ? item->glass() : nullptr;
  if (!glass) return 0;
  IDesedit* editor = glass->editor();
  if (!editor || !editor->sizingFrame()) return 0;
  setcommandWasFromBuilder(1);
  editor->command(id);
  setcommandWasFromBuilder(0);
  return 1;
}

SaveableWindow* MainWindow::findDesignWindow(PWindow* part) {
  for (SaveableWindow* window : SaveableWindow::allWindows())
    if (IDesedit* editor = window->editor(); editor && editor->getPWindow() == part) return window;
  return nullptr;
}

void MainWindow::openDesignWindow(PWindow* window) {
  if (!window || !documentManager->getODFObject()) return;
  DWaitPointerManager wait;
  SaveableWindow* opened = findDesignWindow(window);
  if (!opened)
    opened = SaveableWindow::RestoreDesignEditWindow(nullptr, *documentManager->getGUIDOMgrObject(), window,
                                                     *gridSettings);
  if (opened && opened->editor()) opened->editor()->sizingFrame()->showFrame();
}

void MainWindow::activateDesignWindow(PWindow* part) {
  if (SaveableWindow* window = findDesignWindow(part))
    if (IDesedit* editor = window->editor()) editor->setActive(1);
}

void MainWindow::openDesignWindowByName(const IString& name) {
  if (PartListItem* item = partsList->windowItemNamed(name)) openDesignWindow(item->part());
}

void MainWindow::activateDesignWindowByName(const IString& name) {
  if (PartListItem* item = partsList->windowItemNamed(name)) activateDesignWindow(item->part());
}

SaveableWindow* MainWindow::createDesignWindow(const std::string& className) {
  DWaitPointerManager wait;
  return SaveableWindow::CreateDesignEditWindow(nullptr, *documentManager->getGUIDOMgrObject(), *gridSettings,
                                                className.empty() ? kDefaultFrameClass : className);
}

void MainWindow::resetPart(PWindow* part) {
  if (!part) return;
  DWaitPointerManager wait;
  GUIDOManager& parts = *documentManager->getGUIDOMgrObject();
  SaveableWindow* open = findDesignWindow(part);
  if (open) SaveableWindow::DeleteDesignEditWindow(open);
  HierarchyChangeMessage removed;
  removed.kind = ProjectPartsList::kPartRemoved;
  if (srcEditor) srcEditor->nylRefresh();
  partsList->hierarchyChanged(&removed, part);
  PWindow* reset = nullptr;
  try {
    // The reset window takes the old one's place among the windows.
    const long index = parts.getIndexOfPWindow_E(part);
    documentManager->resetPWindow_E(part);
    for (long n = 0;; ++n) {
      PWindow* window = parts.getNextMainWindow_E(n == 0 ? 0 : 1);
      if (!window || n == index) {
        reset = window;
        break;
      }
    }
  } catch (const MgrException& e) {
    messageBox->show(kResetFailed, NylMessageBox::kErrorWithHelp, 4, std::to_string(e.errorNumber()));
    return;
  }
  if (!reset) return;
  if (open) {
    openDesignWindow(reset);
  } else {
    HierarchyChangeMessage added;
    added.kind = ProjectPartsList::kPartAdded;
    if (srcEditor) srcEditor->nylRefresh();
    partsList->hierarchyChanged(&added, reset);
  }
}

// The design windows share the main window's grid settings: each draws its
// grid again at once.
void MainWindow::applyGridState(int on) {
  for (SaveableWindow* window : SaveableWindow::allWindows())
    if (IDesedit* editor = window->editor()) editor->setGridOn(on);
}

void MainWindow::enableDesignWindows(int disable) {
  for (SaveableWindow* window : SaveableWindow::allWindows())
    if (IDesedit* editor = window->editor()) disable ? editor->disableFrame() : editor->enableFrame();
}

void MainWindow::enableAllNotebooks(int disable) {
  if (!partsList || !documentManager) return;
  ormel::Environment* ev = documentManager->environment();
  for (PartListItem* item : partsList->items(nullptr))
    if (PWindow* part = item->part()) {
      if (disable)
        part->enableNotebook(ev, 0, 0, 0);
      else
        part->enableNotebook(ev, 1, 1, 0);
    }
}

// The catalog and the palette are top-level windows: disabled, they still
// take the focus of a click unless the focus-chain eater swallows it.
void MainWindow::disableChildren() {
  if (catalog) {
    catalog->disable();
    focusEater.handleEventsFor(catalog->frameWidget());
  }
  if (palette) {
    palette->disableFrame();
    focusEater.handleEventsFor(palette->container().containerWidget());
  }
  enableDesignWindows(1);
  enableAllNotebooks(1);
  if (srcEditor) srcEditor->nylDisable();
  disableExtractDialogs();
}

void MainWindow::enableChildren() {
  if (catalog) {
    focusEater.stopHandlingEventsFor(catalog->frameWidget());
    catalog->enable();
  }
  if (palette) {
    focusEater.stopHandlingEventsFor(palette->container().containerWidget());
    palette->enableFrame();
  }
  enableDesignWindows(0);
  enableAllNotebooks(0);
  if (srcEditor) srcEditor->nylEnable();
  enableExtractDialogs();
}

std::function<void(unsigned long, const std::string&)> MainWindow::clipboardMessages() {
  return [this](unsigned long text, const std::string&) { messageBox->show(text, NylMessageBox::kErrorWithHelp, 4); };
}

int MainWindow::linkPartEvent(PWindow* part, const IString& event) {
  if (!part) return 0;
  // A subroutine the link cannot name is never written into the source.
  const IString linked = srcEditor ? srcEditor->getLinkedSubroutine(part, event) : IString();
  const IString name = linked.empty() ? SrcEditor::defaultSubroutineName(part, event) : linked;
  if (name.length() > kMaxSubroutineName) {
    messageBox->show(kSubroutineNameTooLong, NylMessageBox::kErrorWithHelp, 2, name.str());
    return 0;
  }
  SrcEditor* editor = sourceEditorLink();
  if (!editor) return 0;
  editor->createOrLocateActionSubroutine(part, event);
  // A subroutine that was there already, unlinked: the event takes it.
  if (editor->getLinkedSubroutine(part, event).empty())
    documentManager->getGUIDOMgrObject()->addLink_E(
        part, event.c_str(), IString::upperCase(SrcEditor::defaultSubroutineName(part, event)).c_str());
  return 1;
}

void MainWindow::connectPartsList() {
  partsList->setCommandReceiver([this](unsigned long id, int requester) { partsListCommand(id, requester); });
  partsList->setInfoSink([this](const std::string& text) { showInfo(text); });
  // A fatal failure goes the main window's fatal way once the list's work is done.
  partsList->setMessageSink([this](unsigned long id, int severity) {
    if (severity == 0)
      postEvent(kMsgShowMainWindowMessage, id, 0);
    else
      messageBox->show(id, NylMessageBox::kErrorWithHelp, severity);
  });
  partsList->setTopLevelCreator(
      [this](const std::string& name, bool paletteClass) { createTopLevelPart(name, paletteClass); });
  // A part added or removed in a design window: the source editor's action
  // dialog lists the parts anew, when the editor link exists.
  partsList->setNoticeListener([this] {
    if (srcEditor) srcEditor->nylRefresh();
  });
}

void MainWindow::partsListCommand(unsigned long id, int requester) {
  try {
    runPartsListCommand(id, requester);
  } catch (const MgrException& e) {
    messageBox->show(kPartModelFailed, NylMessageBox::kErrorWithHelp, 4, std::to_string(e.errorNumber()));
  }
}

void MainWindow::runPartsListCommand(unsigned long id, int requester) {
  switch (id) {
    // The list's views as the View menu's: its check marks and the profile
    // follow.
    case listcmd::kShowViewA:
      setPartsListView(0);
      return;
    case listcmd::kShowViewB:
      setPartsListView(1);
      return;
    case listcmd::kShowViewC:
      setPartsListView(2);
      return;
    case listcmd::kPasteOnTop: {
      ClipBoard clipboard(*documentManager->getGUIDOMgrObject(),
                          clipboardMessages());
      for (PWindow* made : clipboard.paste(nullptr, -1)) partsList->announceNewPart(nullptr, made);
      return;
    }
    default:
      break;
  }
  if (kapedesign::isMainWindowPartCommand(id & ~listcmd::kFromAccelerator)) {
    const int outer = commandFromMenu;
    commandFromMenu = (id & listcmd::kFromAccelerator) ? 0 : 1;
    runPartMenuCommand(id & ~listcmd::kFromAccelerator, requester);
    commandFromMenu = outer;
    return;
  }
  PWindow* part = requestingPart(requester);
  if (!part) return;
  const IString event = MenuManager::eventNameFromCommandId(id).c_str();
  if (!event.empty()) {
    linkPartEvent(part, event);
    return;
  }
  PWindow* window = documentManager->getGUIDOMgrObject()->getFrameWindowOfChildPWindow_E(part);
  if (!window) window = part;
  if (id == editcmd::kTabOrder) {
    showTabOrder(part);
    return;
  }
  if (id == listcmd::kOpenDesignWindow) {
    openDesignWindow(window);
    activateDesignWindow(window);
    return;
  }
  const unsigned long command = id & ~listcmd::kFromAccelerator;
  PartListItem* item = partsList->itemOf(part);
  if (IGlass* glass = item ? item->glass() : nullptr) {
    // The design window that shows the part carries the command out on it.
    IDesedit* editor = glass->editor();
    editor->selectGlass(glass, 1);
    editor->setcursoredGlass(glass, 0);
    setcommandWasFromBuilder(1);
    const bool done = editor->command(command);
    setcommandWasFromBuilder(0);
    if (done) return;
  }
  // The settings of a part no design window shows, or that its window
  // leaves to the main window.
  if (command == listcmd::kOpenWindow || command == listcmd::kOpenPart) partsList->showSettings(part, ownWidget());
}
