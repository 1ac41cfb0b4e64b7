// The main window's part menus and part commands: the Selected and Edit
// submenus of the menu bar filled for the parts a command would act on, the
// commands of those menus and of the parts list's pop-up menus (clipboard,
// delete, reset, help text, moves in the list, event links), and the parts
// list's outline and in-place edit commands.
#include <QAction>
#include <QMenu>

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/kapeca/srceditor.h"
#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/palette/addtocatalog.h"
#include "gui/kapedesign/palette/catalog.h"
#include "gui/kapedesign/partslist/merge.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/menumanager.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/builder/omnuic.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/pwindow.h"

namespace {

constexpr unsigned long kSelectedMenu = kapeid::mainMenu::kSelectedMenu;
constexpr unsigned long kEditMenu = kapeid::mainMenu::kEditMenu;
constexpr unsigned long kConfirmDelete = 16235;
constexpr unsigned long kFirstEventItem = 2500, kLastEventItem = 2599;
constexpr unsigned long kExpandAll = 16006, kCollapseAll = 16007, kBeginEdit = 16010, kEndEdit = 16011;
constexpr unsigned long kSaveAsPartFile = kapetext::kSaveSelectedPartsPartFileCatalog;
constexpr unsigned long kMsgDesignWindowClosed = 1225;

// The commands a part's design window carries out on its selection.
bool isEditorOnlyCommand(unsigned long id) {
  switch (id) {
    case editcmd::kUndo:
    case editcmd::kRedo:
    case editcmd::kSelectAll:
    case editcmd::kSelectDesignGlass:
    case editcmd::kDistributeInParentH:
    case editcmd::kDistributeInParentV:
      return true;
    default:
      return (id >= editcmd::kAlignBottom && id <= editcmd::kAlignRight) ||
             (id >= editcmd::kDistributeH && id <= editcmd::kAbutV) ||
             (id >= editcmd::kSameWidth && id <= editcmd::kSameSize) ||
             (id >= editcmd::kMove && id <= editcmd::kSnapToGrid) ||
             (id >= editcmd::kCloseWindow && id <= editcmd::kClose);
  }
}

// The commands the main window carries out on parts itself.
bool isOwnPartCommand(unsigned long id) {
  switch (id) {
    case listcmd::kOpenWindow:
    case editcmd::kSettings:
    case editcmd::kCut:
    case editcmd::kCopy:
    case editcmd::kCreateAnother:
    case editcmd::kDuplicate:
    case editcmd::kPaste:
    case editcmd::kClear:
    case editcmd::kAddDefaultChild:
    case editcmd::kDesignWindow:
    case kSaveAsPartFile:
    case editcmd::kHelpText:
    case menuid::kMoveUpInList:
    case menuid::kMoveDownInList:
      return true;
    default:
      return false;
  }
}

// Copies the items of a filled menu into a submenu of the menu bar: ids,
// texts, states and their submenus; an id the bar has already is left out.
void copyMenuItems(IMenu& bar, unsigned long into, const QMenu& from, bool enabled) {
  for (QAction* a : from.actions()) {
    if (!a->isVisible()) continue;
    if (a->isSeparator()) {
      bar.addSeparator(into);
      continue;
    }
    const unsigned long id = MenuManager::itemId(a);
    if (id == 0 || bar.containsItem(id)) continue;
    const IString text = a->text().toStdString();
    if (a->menu()) {
      bar.addSubmenu(id, text, into);
      copyMenuItems(bar, id, *a->menu(), enabled);
    } else {
      bar.addText(id, text, into);
    }
    bar.enableItem(id, enabled && a->isEnabled());
    if (a->isCheckable()) bar.checkItem(id, a->isChecked());
  }
}

// The main window the design editors hand their commands to.
MainWindow* editorsMainWindow = nullptr;

// A command of a design editor, run once the editor's own event is done
// (a reset deletes the editor's window).
void postEditorCommand(IDesedit&, unsigned long command) {
  if (editorsMainWindow) editorsMainWindow->postEvent(IMessageId::command, command);
}

// The editors' private events that want the main window's answer (its
// temporary project, a message shown) are handled at once.
unsigned long editorEvent(unsigned long event, unsigned long param1, unsigned long param2) {
  return editorsMainWindow ? editorsMainWindow->sendEvent(event, param1, param2).asUnsignedLong() : 0;
}

// The part model's events of the single-notebook mode: 1229 asks whether
// a notebook may open, 1230 hands over the new notebook (null: it closed),
// which the main window keeps as the handle of its frame.
long partModelEvent(unsigned long event, void* notebook) {
  if (!editorsMainWindow) return 1;
  const unsigned long frame = notebook ? static_cast<SettingsNotebook*>(notebook)->windowHandle() : 0;
  return static_cast<long>(editorsMainWindow->sendEvent(event, frame, 0).asUnsignedLong());
}

void editorRequest(IDesedit&, unsigned long message, PWindow* part) {
  if (editorsMainWindow && message == kMsgOpenDesignWindow) editorsMainWindow->showDesignWindow(part, true);
}

// A project browser's item dropped on a part of a design window: the merge
// waits for message 1327 to the main window, as from the parts list.
bool editorMergeRequest(IDesedit&, PWindow* target, const std::string& design, const std::string& windows) {
  if (!editorsMainWindow || !kapedesign::holdMergeRequest(target, design, windows)) return false;
  editorsMainWindow->postEvent(kapedesign::kMergeRequestMessage, 0, 0);
  return true;
}

// A design window closed from its own frame (close box, system menu,
// Close): the main window deletes its editor when message 1225 arrives,
// so that no closed editor stays the active one.
void editorClosed(IDesedit* editor) {
  if (editorsMainWindow && editor)
    editorsMainWindow->postEvent(kMsgDesignWindowClosed,
                                 reinterpret_cast<std::uintptr_t>(static_cast<SaveableWindow*>(editor)), 0);
}

}  // namespace

namespace kapedesign {

bool isPartMenuCommand(unsigned long id) {
  return isOwnPartCommand(id) || isEditorOnlyCommand(id) || (id >= kFirstEventItem && id <= kLastEventItem);
}

bool isMainWindowPartCommand(unsigned long id) {
  return isOwnPartCommand(id) && id != listcmd::kOpenWindow && id != editcmd::kSettings;
}

}  // namespace kapedesign

void MainWindow::connectDesignEditors(bool on) {
  if (!on && editorsMainWindow != this) return;
  editorsMainWindow = on ? this : nullptr;
  setMainWindowCommandReceiver(on ? postEditorCommand : nullptr);
  setMainWindowReceiver(on ? editorRequest : nullptr);
  setMainWindowEventSender(on ? editorEvent : nullptr);
  OmnuiControls::instance()->mainWindowEvent = on ? partModelEvent : nullptr;
  setMergeRequestReceiver(on ? editorMergeRequest : nullptr);
  IDesedit::setCloseReceiver(on ? editorClosed : nullptr);
}

void MainWindow::fillPartSubmenu(unsigned long submenu) {
  IMenuBar& m = *menuBar;
  if (!m.containsItem(submenu)) return;
  m.deleteAllItems(submenu);
  std::vector<PWindow*> parts;
  if (documentManager && documentManager->getODFObject()) selectedParts(parts, 0);
  const bool edit = submenu == kEditMenu;
  std::unique_ptr<QMenu> filled(MenuManager::loadMenu(edit ? menuid::kEditMenu : menuid::kPartMenu, nullptr));
  if (!filled) return;
  if (parts.empty()) {
    // Nothing to act on: no Selected items, every Edit item disabled.
    if (edit) copyMenuItems(m, submenu, *filled, false);
    return;
  }
  if (edit) {
    if (parts.size() == 1)
      MenuManager::provideEditMenu(parts.front(), MenuManager::kMenuBar, *filled);
    else
      MenuManager::provideEditMenu(parts, MenuManager::kMenuBar, *filled);
  } else {
    if (parts.size() == 1)
      MenuManager::provideSelectedMenu(parts.front(), MenuManager::kMenuBar, *filled);
    else
      MenuManager::provideSelectedMenu(parts, MenuManager::kMenuBar, *filled);
    QAction* events = MenuManager::findItem(*filled, menuid::kEventsItem);
    if (PWindow* part = requestingPart(0); part && events && events->menu())
      MenuManager::populateEventsSubmenu(part, *events->menu());
  }
  copyMenuItems(m, submenu, *filled, true);
}

bool MainWindow::runPartMenuCommand(unsigned long id, int requester) {
  switch (id) {
    case kExpandAll:
      partsList->expandAll();
      return true;
    case kCollapseAll:
      partsList->collapseAll();
      return true;
    case kBeginEdit:
      partsList->beginEdit(static_cast<PartListItem*>(partsList->cursoredObject()));
      return true;
    case kEndEdit:
      partsList->endEdit(true);
      return true;
    default:
      break;
  }
  if (!kapedesign::isPartMenuCommand(id)) return false;
  if (!documentManager || !documentManager->getODFObject()) return true;
  if (id >= kFirstEventItem && id <= kLastEventItem) {
    const IString event = MenuManager::eventNameFromCommandId(id).c_str();
    if (PWindow* part = requestingPart(requester); part && !event.empty()) linkPartEvent(part, event);
    return true;
  }
  if (!checkPartCommand(id, commandFromMenu)) return true;
  if (isEditorOnlyCommand(id)) {
    forwardToDesignWindow(id);
    return true;
  }
  GUIDOManager& project = *documentManager->getGUIDOMgrObject();
  ormel::Environment* ev = documentManager->environment();
  ClipBoard clipboard(project, clipboardMessages());
  std::vector<PWindow*> parts;
  selectedParts(parts, requester);
  PWindow* part = requestingPart(requester);
  const auto parentOf = [ev](PWindow* p) { return p ? p->get_pPWParentNoExceptions(ev) : nullptr; };
  // The clipboard commands on parts an open design window shows go to
  // that window: it takes their glasses with them.
  const auto takenByDesignWindow = [&] {
    PartListItem* item = partsList->selectedItem();
    return item && item->glass() && forwardToDesignWindow(id);
  };
  switch (id) {
    case listcmd::kOpenWindow:
      if (!part) break;
      if (findDesignWindow(part))
        activateDesignWindow(part);
      else
        openDesignWindow(part);
      break;
    case editcmd::kSettings:
      if (forwardToDesignWindow(id) || !part) break;
      partsList->openItem(partsList->itemOf(part));
      break;
    case editcmd::kCut:
    case editcmd::kClear:
      if (takenByDesignWindow() || parts.empty()) break;
      if (id == editcmd::kClear &&
          messageBox->show(kConfirmDelete, NylMessageBox::kQuestionWithCancel, 3) != NylMessageBox::kYes)
        break;
      removeParts(parts, id == editcmd::kCut);
      break;
    case editcmd::kCopy:
      if (!parts.empty()) clipboard.copy(parts);
      break;
    case editcmd::kCreateAnother:
      if (takenByDesignWindow() || !part) break;
      if (PWindow* made = clipboard.createAnother(part)) partsList->announceNewPart(parentOf(part), made);
      break;
    case editcmd::kDuplicate:
      if (takenByDesignWindow()) break;
      for (PWindow* made : clipboard.duplicate(parts)) partsList->announceNewPart(parentOf(made), made);
      break;
    case editcmd::kPaste:
      if (takenByDesignWindow() || !part) break;
      for (PWindow* made : clipboard.paste(part, -1)) partsList->announceNewPart(part, made);
      break;
    case editcmd::kAddDefaultChild: {
      if (takenByDesignWindow() || !part || !part->hasDefaultChild(ev)) break;
      // A part of the class's default child, not of the part's own class.
      const char* className = part->defaultChildClass(ev);
      if (!className || !*className) break;
      if (PWindow* made = clipboard.createInstance(className, part)) {
        partsList->announceNewPart(part, made);
        if (PartListItem* item = partsList->itemOf(made)) partsList->selectItem(item);
      }
      break;
    }
    case editcmd::kDesignWindow:
      resetPart(part);
      break;
    case kSaveAsPartFile:
      if (catalog) {
        ModalBracket bracket(*this);
        kapedesign::addSelectedPartsToCatalog(this, *catalog);
      }
      break;
    case editcmd::kHelpText:
      if (part && srcEditor) {
        const char* name = part->_get_s_Name(ev);
        srcEditor->createOrLocateHelpPanel(IString(part->_get_ul_ID(ev)), name ? name : "");
      }
      break;
    case menuid::kMoveUpInList:
    case menuid::kMoveDownInList:
      movePartInList(part, id == menuid::kMoveUpInList ? -1 : 1);
      break;
    default:
      break;
  }
  return true;
}

void MainWindow::removeParts(const std::vector<PWindow*>& parts, bool cut) {
  GUIDOManager& project = *documentManager->getGUIDOMgrObject();
  ClipBoard clipboard(project, clipboardMessages());
  partsList->setRefreshOn(false);
  for (PWindow* part : parts) {
    // A window that goes takes its design window with it.
    if (SaveableWindow* open = findDesignWindow(part)) SaveableWindow::DeleteDesignEditWindow(open);
    HierarchyChangeMessage removed;
    removed.kind = ProjectPartsList::kPartRemoved;
    partsList->hierarchyChanged(&removed, part);
  }
  if (cut)
    clipboard.cut(parts);
  else
    clipboard.clear(parts);
  partsList->setRefreshOn(true);
  if (srcEditor) srcEditor->nylRefresh();
}

void MainWindow::movePartInList(PWindow* part, int step) {
  if (!part) return;
  GUIDOManager& project = *documentManager->getGUIDOMgrObject();
  ormel::Environment* ev = documentManager->environment();
  try {
    PWindow* parent = part->get_pPWParentNoExceptions(ev);
    const long index = parent ? parent->getIndexOfPWindow(ev, part) : project.getIndexOfPWindow_E(part);
    const long count =
        parent ? static_cast<long>(parent->getPWindowCount(ev, 0)) : project.getNumberOfMainWindows_E();
    if (index + step < 0 || index + step >= count) return;
    // The part goes in before the entry at the new index (-1: at the end).
    const long before = step < 0 ? index + step : (index + step + 1 >= count ? -1 : index + step + 1);
    project.movePWindow_E(part, index, false, parent, parent, before, false);
    HierarchyChangeMessage moved;
    moved.kind = ProjectPartsList::kChildrenReordered;
    partsList->hierarchyChanged(&moved, parent);
  } catch (const MgrException&) {
    // The part stays where it was.
  }
}
