// The tailoring of the part menus: which items of the pop-up menu of a part,
// its Edit submenu and its events submenu apply to the part or parts.
#include "gui/partcanvas/menumanager.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

#include "gui/controlkit/parttypes.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/commandids.h"
#include "gui/partcanvas/creationchecks.h"
#include "gui/partcanvas/editormessages.h"
#include "gui/partcanvas/editorservices.h"
#include "gui/partmodel/designglobals.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/glass/glasspane.h"
#include "gui/partcanvas/glass/sizingframe.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/pluginhost.h"
#include "gui/partcanvas/resourceids.h"
#include "gui/partmodel/documentmanager.h"
#include "gui/partmodel/eventlistmanager.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/parts/room.h"

namespace {

// What the menus of the process remember between requests (user-interface
// thread only): who asked for the last menu, the identifiers and names of
// the last events submenu ("id name id name "), and the part menu shown.
struct MenuMemory {
  // Until a first request comes in, the menu bar counts as the requester.
  MenuManager::RequesterType lastRequester = MenuManager::kMenuBar;
  // Rebuilt whenever an events submenu is filled, so ids above the fixed ones have a meaning only
  // for the latest submenu.
  std::string eventIdMap;
  // A QPointer turns null by itself when the menu is deleted, so a closed menu is never reached
  // through it.
  QPointer<QMenu> shownMenu;
};

// The one instance is made on first use and lives for the rest of the process.
MenuMemory& memory() {
  static MenuMemory remembered;
  return remembered;
}

// The events whose command ids are fixed: 2499 + the position of the name.
constexpr const char* kEventNames =
    "ACTIVATE CHANGE CLICK CLOSE COMPLETE CREATE DATA DBLCLICK DEACTIVATE DESTROY DROP ENTER EXECUTEACK "
    "GOTFOCUS KEYPRESS LINK LOSTFOCUS MENUSELECT MOUSEDOWN MOUSEMOVE MOUSEUP NOTIFY PAGESELECT POKEACK POPUP "
    "PRESS RESIZE SELECT SPINDOWN SPINEND SPINUP TERMINATE TICK TIMEOUT VKEYPRESS DROPDOWN PAGEUP PAGEDOWN "
    "PAGETOP PAGEEND FIRSTREC PREVREC NEXTREC LASTREC COLSELECT YEARCHANGE MTHCHANGE MOVED SHUTDOWN SCROLL "
    "COLLAPSED EXPANDED MOUSEENTER MOUSEEXIT OCXEVENT LCLICKTRAY RCLICKTRAY BEANEVENT SELPENDING";

// Splits at any run of white space, so double or trailing blanks give no empty words; a blank text
// gives an empty list.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// The menu templates: an id and text per item, 0 for a separator; a
// submenu's items follow it up to its end mark.
struct TemplateItem {
  // An end mark also carries 0 here, so the submenu field has to be looked at before the id can
  // mean a separator.
  unsigned long id;
  // Null for separators and end marks, whose text is never read.
  const char* text;
  int submenu;  // 1 opens a submenu, -1 ends it
};

constexpr unsigned long kSeparator = 0;

// Submenus are opened and closed empty here; Edit, Events, Main windows and Plug-ins are filled
// later for the part concerned. Each opening entry needs its own -1 entry, or the items after it
// land inside the submenu.
const TemplateItem kPartMenuItems[] = {
    {editcmd::kSettings, "Settings", 0},
    {15401, "Window settings", 0},
    {16050, "Tab order", 0},
    {16502, "Project view", 0},
    {kSeparator, nullptr, 0},
    {menuid::kEditItem, "Edit", 1},
    {0, nullptr, -1},
    {menuid::kEventsItem, "Events", 1},
    {0, nullptr, -1},
    {kSeparator, nullptr, 0},
    {editcmd::kDesignWindow, "Design window", 0},
    {editcmd::kTabOrder, "Tab order...", 0},
    {menuid::kMainWindowsItem, "Main windows", 1},
    {0, nullptr, -1},
    {menuid::kMoveUpInList, "Move up in the list", 0},
    {menuid::kMoveDownInList, "Move down in the list", 0},
    {kSeparator, nullptr, 0},
    {16509, "Arrange", 0},
    {editcmd::kAlignBottom, "Align bottom", 0},
    {editcmd::kAlignMiddle, "Align middle", 0},
    {editcmd::kAlignTop, "Align top", 0},
    {editcmd::kAlignLeft, "Align left", 0},
    {editcmd::kAlignCenter, "Align center", 0},
    {editcmd::kAlignRight, "Align right", 0},
    {kSeparator, nullptr, 0},
    {editcmd::kDistributeH, "Distribute horizontally", 0},
    {editcmd::kSpaceLikeAnchorH, "Space horizontally like the cursor", 0},
    {editcmd::kAbutH, "Abut horizontally", 0},
    {editcmd::kDistributeV, "Distribute vertically", 0},
    {editcmd::kSpaceLikeAnchorV, "Space vertically like the cursor", 0},
    {editcmd::kAbutV, "Abut vertically", 0},
    {editcmd::kDistributeInParentH, "Distribute in parent horizontally", 0},
    {editcmd::kDistributeInParentV, "Distribute in parent vertically", 0},
    {kSeparator, nullptr, 0},
    {16516, "Size in project", 0},
    {editcmd::kSameWidth, "Same width", 0},
    {editcmd::kSameHeight, "Same height", 0},
    {editcmd::kSameSize, "Same size", 0},
    {16535, "Bring to front", 0},
    {kSeparator, nullptr, 0},
    {editcmd::kMove, "Move", 0},
    {editcmd::kSize, "Size", 0},
    {editcmd::kMarking, "Mark inside", 0},
    {editcmd::kSnapToGrid, "Snap to grid", 0},
    {editcmd::kSaveAsPartFile, "Save as part file", 0},
    {editcmd::kHelpText, "Help text", 0},
    {kSeparator, nullptr, 0},
    {editcmd::kRestore, "Restore", 0},
    {editcmd::kMaximize, "Maximize", 0},
    {editcmd::kClose, "Close", 0},
    {kSeparator, nullptr, 0},
    {menuid::kPluginItem, "Plug-ins", 1},
    {0, nullptr, -1},
};

// The % in the last item is a placeholder that provideEditMenu replaces with the type name of the
// default child, or else the whole item is removed.
const TemplateItem kEditMenuItems[] = {
    {editcmd::kUndo, "Undo", 0},
    {editcmd::kRedo, "Redo", 0},
    {kSeparator, nullptr, 0},
    {editcmd::kCut, "Cut", 0},
    {editcmd::kCopy, "Copy", 0},
    {editcmd::kPaste, "Paste", 0},
    {editcmd::kClear, "Delete", 0},
    {kSeparator, nullptr, 0},
    {editcmd::kCreateAnother, "Create another", 0},
    {editcmd::kDuplicate, "Duplicate", 0},
    {kSeparator, nullptr, 0},
    {editcmd::kSelectAll, "Select all", 0},
    {editcmd::kSelectDesignGlass, "Select window", 0},
    {kSeparator, nullptr, 0},
    {editcmd::kAddDefaultChild, "Add %", 0},
};

// The command id travels in the action's data, where itemId reads it back; the menu owns the new
// action.
QAction* addItem(QMenu& menu, unsigned long id, const char* text) {
  QAction* action = menu.addAction(QString::fromUtf8(text));
  action->setData(QVariant::fromValue<qulonglong>(id));
  return action;
}

// Taking the array by reference lets the compiler supply its length, so a table can grow without a
// count to keep in step.
template <std::size_t N>
void fillMenu(QMenu& top, const TemplateItem (&items)[N]) {
  // A stack of the menus being filled: the last one receives the items, and the bottom one is the
  // top menu.
  std::vector<QMenu*> open{&top};
  for (const TemplateItem& item : items) {
    // The end mark is tested first because its id is 0 too; tested second, it would add a
    // separator and leave the submenu open.
    if (item.submenu < 0) {
      open.pop_back();
    } else if (item.id == kSeparator) {
      open.back()->addSeparator();
    } else if (item.submenu > 0) {
      QMenu* sub = open.back()->addMenu(QString::fromUtf8(item.text));
      // A submenu's id is stored on the action that opens it, so findItem and removeItem treat it
      // like an ordinary item.
      sub->menuAction()->setData(QVariant::fromValue<qulonglong>(item.id));
      open.push_back(sub);
    } else {
      addItem(*open.back(), item.id, item.text);
    }
  }
}

// An id that is not in the menu is ignored, which lets callers list ids that an earlier step may
// already have taken out.
void removeItem(QMenu& menu, unsigned long id) {
  if (QAction* item = MenuManager::findItem(menu, id)) {
    // The item goes from whichever menu holds it.
    std::vector<QMenu*> menus{&menu};
    // Walks the menus level by level while the list grows. The index stays valid when push_back
    // moves the vector's storage, which an iterator would not.
    for (std::size_t i = 0; i < menus.size(); ++i) {
      for (QAction* a : menus[i]->actions()) {
        if (a == item) {
          menus[i]->removeAction(a);
          // A submenu's own item belongs to the submenu: the submenu goes,
          // and its item with it (the submenu keeps a pointer to its item,
          // so the item alone must not go).
          if (QMenu* sub = a->menu(); sub && a->parent() == sub)
            sub->deleteLater();
          else if (a->parent() == menus[i] || a->menu())
            a->deleteLater();
          // One call removes one item, the same first match that findItem returned.
          return;
        }
        if (a->menu()) menus.push_back(a->menu());
      }
    }
  }
}

void removeItems(QMenu& menu, std::initializer_list<unsigned long> ids) {
  for (unsigned long id : ids) removeItem(menu, id);
}

// Both ends are included: 16603 to 16610 tries eight ids, and those not in the menu are passed
// over.
void removeRange(QMenu& menu, unsigned long first, unsigned long last) {
  for (unsigned long id = first; id <= last; ++id) removeItem(menu, id);
}

ormel::Environment* env() { return ormel::ormelGetGlobalEnvironment(); }

bool isOcxOrBean(PWindow* part) {
  const ClassEnum type = part->queryControlType(env());
  return type == ClassEnum::OCX || type == ClassEnum::JavaBean;
}

// Whether a child or grandchild of the part is an OCX or Java bean part.
bool holdsOcxOrBean(PWindow* part) {
  // Looks exactly two levels down; neither the part itself nor anything deeper is examined.
  ormel::Environment* ev = env();
  // False starts the walk at the first child and true goes on from the last one. The position is
  // kept in the walked part, so a second walk of the same part inside this loop would upset it.
  for (PWindow* child = part->getNextShallowPWindow(ev, false, 0); child;
       child = part->getNextShallowPWindow(ev, true, 0)) {
    // Leaving in the middle of the walk does no harm here, since the next one starts over with
    // false.
    if (isOcxOrBean(child)) return true;
    // The grandchildren are gathered before any is examined, so the walk over the child is
    // finished by the time their types are asked for.
    std::vector<PWindow*> grandchildren;
    for (PWindow* g = child->getNextShallowPWindow(ev, false, 0); g; g = child->getNextShallowPWindow(ev, true, 0))
      grandchildren.push_back(g);
    for (PWindow* g : grandchildren)
      if (isOcxOrBean(g)) return true;
    // The walk of the grandchildren moved the child's own cursor only.
  }
  return false;
}

GUIDOManager* projectManager() { return designProject(); }

// False also when there is no active editor or no part under the cursor, so callers need no checks
// of their own.
bool cursoredIsSelected(IDesedit* active) {
  if (!active) return false;
  PWindow* cursored = active->pcursoredPWindow();
  std::vector<PWindow*> selected;
  active->selectedParts(selected);
  return cursored && std::find(selected.begin(), selected.end(), cursored) != selected.end();
}

// A client area, or a part placed directly on a notebook page, cannot be moved. A part without a
// parent passes the second test, so only the client area test can rule it out.
bool isMovable(PWindow* part) {
  ormel::Environment* ev = env();
  PWindow* parent = part->get_pPWParentNoExceptions(ev);
  return !part->get_b_IAmClientArea(ev) && !(parent && parent->queryControlType(ev) == ClassEnum::NotebookPage);
}

bool clientOrOnPage(PWindow* part) { return !isMovable(part); }

// The part's kind, as the menus tell kinds apart (first match wins).
enum class Kind { kOcx, kFrame, kCanvas, kExtension, kMenuBar, kSubfileEntry, kPopUp, kMenuItem, kPage, kNotebook, kOther };

// The order of the tests decides when a part fits several kinds. With ocxFirst false the result is
// never kOcx: an OCX or bean part then gets whatever kind the later tests find, usually to have
// its own items removed separately by the caller.
Kind kindOf(GUIDOManager& project, PWindow* part, bool ocxFirst) {
  if (ocxFirst && isOcxOrBean(part)) return Kind::kOcx;
  if (project.isControlFrameWindowType_E(part, nullptr)) return Kind::kFrame;
  if (project.isControlCanvasType_E(part, nullptr)) return Kind::kCanvas;
  if (project.isFrameExtensionType_E(part, nullptr)) return Kind::kExtension;
  if (project.isControlMenuBarType_E(part, nullptr) || project.isControlSubmenuType_E(part, nullptr))
    return Kind::kMenuBar;
  if (project.isControlSubfileEntryFieldType_E(part, nullptr)) return Kind::kSubfileEntry;
  if (project.isControlPopUpMenuType_E(part, nullptr)) return Kind::kPopUp;
  if (project.isControlMenuItemType_E(part, nullptr)) return Kind::kMenuItem;
  if (project.isControlNotebookPageType_E(part, nullptr)) return Kind::kPage;
  if (project.isControlNotebookType_E(part, nullptr) || project.isControlSubfileType_E(part, nullptr))
    return Kind::kNotebook;
  return Kind::kOther;
}

// Whether the part clipboard holds parts that may go under the part.
int canPaste(PWindow* part) {
  // The cheap refusals come first: a part that takes no children, then an active editor whose
  // frame is disabled. Only then is the clipboard content checked against the part.
  if (!part->mayHaveChildren(env())) return 0;
  IDesedit* active = IDesedit::ActiveDesignEditor();
  if (active && active->isFrameDisabled()) return 0;
  return CanPasteBePerformed(part, env(), 0) == creationcheck::kMayBeCreated ? 1 : 0;
}

// The menu bar keeps unusable items and greys them, while other requesters lose them altogether.
// Ids that are not in the menu are ignored either way.
void disableOrRemove(QMenu& menu, MenuManager::RequesterType rt, const std::vector<unsigned long>& ids) {
  for (unsigned long id : ids) {
    if (rt == MenuManager::kMenuBar) {
      if (QAction* item = MenuManager::findItem(menu, id)) item->setEnabled(false);
    } else {
      removeItem(menu, id);
    }
  }
  // Removal can leave separators side by side or at an edge; greying cannot, so the menu bar's
  // menu is left alone.
  if (rt != MenuManager::kMenuBar) MenuManager::removeRedundantSeparators(menu);
}

// The undo history belongs to the active editor, so without one, or for a part that is not open,
// both commands are unusable.
void undoRedo(std::vector<unsigned long>& unusable, IDesedit* active, bool open) {
  if (active && open) {
    if (!active->canUndo()) unusable.push_back(editcmd::kUndo);
    if (!active->canRedo()) unusable.push_back(editcmd::kRedo);
  } else {
    unusable.push_back(editcmd::kUndo);
    unusable.push_back(editcmd::kRedo);
  }
}

// The Edit submenu of item 15500: the template tailored and attached.
template <typename Parts>
void attachEditMenu(QMenu& menu, const Parts& parts, MenuManager::RequesterType rt) {
  // For the menu bar the Edit item is dropped from the part menu and no submenu is built.
  if (rt == MenuManager::kMenuBar) {
    removeItem(menu, menuid::kEditItem);
    return;
  }
  QAction* item = MenuManager::findItem(menu, menuid::kEditItem);
  if (!item) return;
  QMenu* edit = item->menu();
  if (!edit) {
    edit = new QMenu(item->text(), &menu);
    item->setMenu(edit);
  }
  // Emptied first so that tailoring the same menu twice does not double the items.
  edit->clear();
  // The template is only a source: its actions belong to it and die with it at the end of this
  // function, so new ones with the same id and text are made in the submenu.
  std::unique_ptr<QMenu> loaded(MenuManager::loadMenu(menuid::kEditMenu, nullptr));
  for (QAction* a : loaded->actions()) {
    if (a->isSeparator())
      edit->addSeparator();
    else
      addItem(*edit, MenuManager::itemId(a), a->text().toUtf8().constData());
  }
  // Parts is either one part or a vector of them, and the matching overload of provideEditMenu is
  // picked by its type.
  MenuManager::provideEditMenu(parts, rt, *edit);
}

// Runs as the last step of both provideSelectedMenu overloads, because it also tidies the
// separators left by all removals before it.
void fillPlugins(QMenu& menu, int requester) {
  if (QAction* item = MenuManager::findItem(menu, menuid::kPluginItem); item && item->menu()) {
    item->menu()->clear();
    PluginManager::PMainPluginManager()->buildMenu(item->menu(), requester);
  }
  // Whether the submenu is empty shows only after it was filled, so this comes second. The
  // separators come last: in the template one stands right before Plug-ins and would end the menu
  // once that item goes.
  MenuManager::RemoveRedundantPluginMenu(menu);
  MenuManager::removeRedundantSeparators(menu);
}

// A picture for an arrangement item: a bar per part, lined up as the
// command leaves them.
QIcon arrangementIcon(int kind, int index) {
  QPixmap picture(16, 16);
  picture.fill(Qt::white);
  QPainter paint(&picture);
  paint.setPen(Qt::black);
  paint.setBrush(Qt::darkGray);
  if (kind == 0) {  // align: the line the parts meet at
    // Indexes 0 to 2 draw a horizontal line and 3 to 5 a vertical one, in the order of the align
    // items.
    const bool vertical = index >= 3;
    // The remainder places the line at 2, 7 or 12. Index 4 gives 4 % 3 = 1, so a vertical line at
    // 2 + 1 * 5 = 7, the middle of the picture.
    const int at = 2 + (index % 3) * 5;
    if (vertical)
      paint.drawLine(at, 0, at, 15);
    else
      paint.drawLine(0, at, 15, at);
    paint.drawRect(vertical ? QRect(2, 2, 8, 4) : QRect(2, 2, 4, 8));
  } else if (kind == 1) {  // space: three bars
    // The bars start at 1, 6 and 11. Indexes below 3 put them side by side, the others one above
    // the other.
    for (int i = 0; i < 3; ++i)
      paint.drawRect(index < 3 ? QRect(1 + i * 5, 4, 3, 8) : QRect(4, 1 + i * 5, 8, 3));
  } else {  // size: the sizes matched
    // Index 0 gives a wide flat box of 11 by 4, index 1 a tall one of 4 by 11, and any other a
    // square of 11 by 11.
    paint.drawRect(QRect(2, 2, index == 1 ? 4 : 11, index == 0 ? 4 : 11));
  }
  return QIcon(picture);
}

// Relies on the command ids running on without a gap from firstItem. The picture follows the id
// and not the place in the menu, so a removed item does not shift the pictures of the rest.
void setBitmaps(QMenu& menu, unsigned long firstItem, int count, int kind) {
  for (int i = 0; i < count; ++i)
    if (QAction* item = MenuManager::findItem(menu, firstItem + static_cast<unsigned long>(i)))
      item->setIcon(arrangementIcon(kind, i));
}

}  // namespace

// Only the two known templates can be loaded; any other id gives null. The caller owns the menu
// when it passes no parent.
QMenu* MenuManager::loadMenu(unsigned long menuId, QWidget* parent) {
  if (menuId != menuid::kPartMenu && menuId != menuid::kEditMenu) return nullptr;
  auto* menu = new QMenu(parent);
  if (menuId == menuid::kPartMenu)
    fillMenu(*menu, kPartMenuItems);
  else
    fillMenu(*menu, kEditMenuItems);
  return menu;
}

// Searches level by level, so an item in the menu itself is found before one with the same id in a
// submenu. Null when there is none.
QAction* MenuManager::findItem(const QMenu& menu, unsigned long id) {
  std::vector<const QMenu*> menus{&menu};
  for (std::size_t i = 0; i < menus.size(); ++i) {
    for (QAction* a : menus[i]->actions()) {
      // Separators are skipped because they carry no data, which itemId reports as 0.
      if (!a->isSeparator() && itemId(a) == id) return a;
      if (a->menu()) menus.push_back(a->menu());
    }
  }
  return nullptr;
}

// 0 stands for a null action as well as for one without an id, such as a separator or an entry of
// the main-window list.
unsigned long MenuManager::itemId(const QAction* item) {
  return item && item->data().isValid() ? static_cast<unsigned long>(item->data().toULongLong()) : 0;
}

// An action's own help id wins over its command id. The main-window entries need this, as they
// have a help id but no command.
unsigned long MenuManager::helpId(const QAction* item) {
  if (!item) return 0;
  const QVariant own = item->property(kHelpIdProperty);
  return own.isValid() ? static_cast<unsigned long>(own.toULongLong()) : itemId(item);
}

MenuManager::RequesterType MenuManager::lastRequesterType() { return memory().lastRequester; }

// Looks through all editors and not just the active one, so a part counts as open wherever its
// glass is. A null part has none.
int MenuManager::hasGlass(PWindow* part) {
  if (!part) return 0;
  for (IDesedit* editor : IDesedit::xAllDesignEditors())
    if (editor->glassOf(part)) return 1;
  return 0;
}

// Works on this menu only and does not go down into submenus. Call it after the last removal,
// since a later one can bring separators together again.
void MenuManager::removeRedundantSeparators(QMenu& menu) {
  std::vector<QAction*> doomed;
  bool afterSeparator = false;
  for (QAction* a : menu.actions()) {
    // The first separator of a run stays and the rest go: item, separator, separator, item keeps
    // one separator between the two items.
    if (a->isSeparator() && afterSeparator) doomed.push_back(a);
    afterSeparator = a->isSeparator();
  }
  // The actions are removed after the walk, from the list gathered during it.
  for (QAction* a : doomed) {
    menu.removeAction(a);
    a->deleteLater();
  }
  // With runs reduced to one, at most one separator can lead and one can trail. The list is a
  // copy, so its front still names the action after removeAction took it out of the menu.
  const QList<QAction*> left = menu.actions();
  if (!left.isEmpty() && left.front()->isSeparator()) {
    menu.removeAction(left.front());
    left.front()->deleteLater();
  }
  // Read afresh, because a menu made of a single separator is already empty here and must not have
  // it removed twice.
  const QList<QAction*> rest = menu.actions();
  if (!rest.isEmpty() && rest.back()->isSeparator()) {
    menu.removeAction(rest.back());
    rest.back()->deleteLater();
  }
}

// An item without a submenu and one whose submenu is empty are both removed, as neither offers
// anything to choose.
void MenuManager::RemoveRedundantPluginMenu(QMenu& menu) {
  QAction* item = findItem(menu, menuid::kPluginItem);
  if (item && (!item->menu() || item->menu()->actions().isEmpty())) removeItem(menu, menuid::kPluginItem);
}

void MenuManager::setAlignItemBitmaps(QMenu& menu) { setBitmaps(menu, editcmd::kAlignBottom, 6, 0); }
void MenuManager::setSpaceItemBitmaps(QMenu& menu) { setBitmaps(menu, editcmd::kDistributeH, 6, 1); }
void MenuManager::setSizeItemBitmaps(QMenu& menu) { setBitmaps(menu, editcmd::kSameWidth, 3, 2); }

// Tailors the full template by taking items away, so the menu passed in should be freshly loaded:
// what an earlier call removed is not put back. Without a project or a part only the requester is
// recorded and the menu stays as it was.
void MenuManager::provideSelectedMenu(PWindow* part, RequesterType rt, QMenu& menu) {
  memory().lastRequester = rt;
  GUIDOManager* project = projectManager();
  IDesedit* active = IDesedit::ActiveDesignEditor();
  if (!project || !part) return;
  ormel::Environment* ev = env();
  try {
    const bool open = hasGlass(part) != 0;
    // Project view, Arrange and Size in project are kept for several parts only.
    removeItems(menu, {16502, 16509, 16516});
    attachEditMenu(menu, part, rt);
    memory().lastRequester = rt;

    if (rt == kPartPopup) {
      removeItems(menu, {menuid::kMoveUpInList, menuid::kMoveDownInList});
    } else {
      PWindow* parent = part->get_pPWParentNoExceptions(ev);
      // A part without a parent is a main window, so its place is counted among the project's main
      // windows instead of among siblings.
      const long index = parent ? parent->getIndexOfPWindow(ev, part) : project->getIndexOfPWindow_E(part);
      // The index of the last sibling: with three children it is 2. An only child has index 0 and
      // last 0, so it loses both move items below.
      const long last = parent ? static_cast<long>(parent->getPWindowCount(ev, 0)) - 1
                               : project->getNumberOfMainWindows_E() - 1;
      if (index == 0) removeItem(menu, menuid::kMoveUpInList);
      if (index == last) removeItem(menu, menuid::kMoveDownInList);
    }

    // Commands that act through the editor need one that is active as well as a part that is open.
    const bool activeOpen = active && open;
    const bool cursorOnSelection = activeOpen && cursoredIsSelected(active);
    // Each case lists what the kind cannot use; what is not listed stays. OCX and bean parts are
    // not told apart here, so the item they lose is removed after the switch.
    switch (kindOf(*project, part, false)) {
      case Kind::kFrame: {
        removeItems(menu, {16605, 16606, 16609, 16535});
        // Not for a part added to the document, nor in a temporary project.
        unsigned long temporary = 0;
        // The answer comes back through the pointer; the variable starts at 0 so that a project
        // counts as temporary only when the main window says so.
        sendMainWindowEvent(kMsgIsTemporaryProject, 0, 0, &temporary);
        if (temporary != 0 || part->isAdded(ev)) removeItem(menu, 16501);
        if (activeOpen) {
          // Maximized as the window's rectangle is the desktop's: the sizing
          // frame only takes that rectangle, its own window state stays.
          if (active->maximized())
            removeItems(menu, {16615, 16603, 16604});
          else
            removeItem(menu, 16614);
        } else {
          // With no open window there is nothing to move, size or restore, so both halves of the
          // choice above go together with the remaining window items.
          removeItems(menu, {16603, 16604, 16614, 16615, 16616});
        }
        // The list of main windows is offered in the pop-up only.
        if (rt != kPartPopup) {
          removeItem(menu, menuid::kMainWindowsItem);
        } else {
          removeItem(menu, 15401);
          if (QAction* list = findItem(menu, menuid::kMainWindowsItem); list && list->menu()) {
            // Emptied first, so the list shows the main windows as they are now.
            list->menu()->clear();
            // The entries carry the designer's own help ids, one more for
            // each, but no command.
            unsigned long helpId = kDesignerHelpFirst;
            // 0 starts the walk over the main windows and 1 continues it, until null ends it.
            for (PWindow* w = project->getNextMainWindow_E(0); w; w = project->getNextMainWindow_E(1)) {
              const char* name = w->_get_s_Name(ev);
              const char* text = w->queryWindowText(ev);
              QAction* entry = list->menu()->addAction(QString::fromUtf8(name ? name : "") + " - " +
                                                       QString::fromUtf8(text ? text : ""));
              entry->setCheckable(true);
              // A tick marks the windows that are open in some editor.
              entry->setChecked(hasGlass(w) != 0);
              // Windows beyond the last help id are still listed but get no id, so showPartMenu
              // finds nothing to run when one of them is chosen.
              if (helpId <= kDesignerHelpLast) entry->setProperty(kHelpIdProperty, QVariant::fromValue<qulonglong>(helpId++));
            }
          }
        }
        if (holdsOcxOrBean(part)) {
          removeItem(menu, 16607);
          if (rt == kPartPopup) removeItems(menu, {editcmd::kDuplicate, editcmd::kCreateAnother});
        }
        break;
      }
      case Kind::kCanvas:
        removeItems(menu, {15401, 16501, 16603, 16604, 16606, 16608, 16610, 16614, 16615, 16616, 16535});
        if (!activeOpen) removeItem(menu, 16605);
        if (holdsOcxOrBean(part)) removeItem(menu, 16607);
        break;
      case Kind::kExtension:
        removeItems(menu, {15401, 16501, 16603, 16605, 16606, 16608, 16609, 16610, 16614, 16615, 16616, 16535});
        if (!activeOpen) removeItem(menu, 16604);
        break;
      case Kind::kMenuBar:
        removeItems(menu,
                    {15401, 16501, 16603, 16604, 16605, 16606, 16608, 16609, 16610, 16614, 16615, 16616, 16535});
        break;
      case Kind::kSubfileEntry:
        removeItems(menu, {15401, 16050, 16501, 16614, 16615, 16616, 16535});
        removeRange(menu, 16603, 16610);
        break;
      case Kind::kPopUp:
        removeItems(menu,
                    {15401, 16050, 16501, 16604, 16605, 16606, 16608, 16609, 16610, 16614, 16615, 16616, 16535});
        // The part must be under the cursor and selected in the active editor for this item to
        // stay.
        if (!cursorOnSelection) removeItem(menu, 16603);
        break;
      case Kind::kMenuItem:
      case Kind::kPage:
        removeItems(menu,
                    {15401, 16501, 16603, 16604, 16605, 16606, 16609, 16610, 16614, 16615, 16616, 16535});
        break;
      case Kind::kNotebook:
      case Kind::kOther:
      case Kind::kOcx: {
        // Notebooks and subfiles share this branch, so the kind is asked again for the two rules
        // that hold for other parts alone.
        const bool other = kindOf(*project, part, false) == Kind::kOther;
        removeItems(menu, {15401, 16501, 16605, 16609, 16610, 16614, 16615, 16616});
        if (other && !project->hasControlHelpText_E(part, nullptr)) removeItem(menu, 16608);
        const bool movable = isMovable(part);
        // A part that cannot be moved loses the item in any case; one of the remaining kinds loses
        // it also while it is not open.
        if (!movable || (other && !open)) removeItem(menu, 16535);
        if (activeOpen && movable) {
          if (!cursorOnSelection) removeItems(menu, {16603, 16604});
          if (!active->isGridOn()) removeItem(menu, 16606);
        } else {
          removeItems(menu, {16603, 16604, 16606});
        }
        break;
      }
    }
    if (isOcxOrBean(part)) removeItem(menu, 16607);
    fillPlugins(menu, 2);
  } catch (const MgrException&) {
    // What was removed before the exception stays removed; only the separators are tidied, since
    // fillPlugins was not reached or did not finish.
    removeRedundantSeparators(menu);
  }
}

// For several parts the items that make sense for one part only go first. Unlike the single-part
// version, this one goes on without a project and then just drops the help text item.
void MenuManager::provideSelectedMenu(const std::vector<PWindow*>& parts, RequesterType rt, QMenu& menu) {
  memory().lastRequester = rt;
  IDesedit* active = IDesedit::ActiveDesignEditor();
  GUIDOManager* project = projectManager();
  try {
    removeItems(menu, {15401, 16501, 16604, 16605, 16609, 16610, 16614, 16615, 16616, menuid::kMoveUpInList,
                       menuid::kMoveDownInList});
    PWindow* cursored = PCursoredPart();
    // Arranging and sizing take the cursored part as their model, so their items stay only while
    // that part is one of those selected.
    if (active && cursored && std::find(parts.begin(), parts.end(), cursored) != parts.end()) {
      if (!active->isGridOn()) removeItem(menu, 16606);
      if (!project || !project->hasControlHelpText_E(cursored, nullptr)) removeItem(menu, 16608);
      // The pop-up gets its pictures in tailoredPartMenu, after the tailoring is done.
      if (rt != kPartPopup) {
        setAlignItemBitmaps(menu);
        setSpaceItemBitmaps(menu);
        setSizeItemBitmaps(menu);
      }
    } else {
      removeItems(menu, {15402, 16050, 16502, 16509, 16516, 16603, 16606, 16608});
    }
    // One OCX or bean part among the selection is enough to take the item away for all.
    if (std::any_of(parts.begin(), parts.end(), isOcxOrBean)) removeItem(menu, 16607);
    attachEditMenu(menu, parts, rt);
    memory().lastRequester = rt;
    fillPlugins(menu, 4);
  } catch (const MgrException&) {
    removeRedundantSeparators(menu);
  }
}

void MenuManager::provideEditMenu(PWindow* part, RequesterType rt, QMenu& menu) {
  memory().lastRequester = rt;
  GUIDOManager* project = projectManager();
  if (!project || !part) return;
  ormel::Environment* ev = env();
  IDesedit* active = IDesedit::ActiveDesignEditor();
  // The ids are gathered here and applied in one go at the end. If a query throws on the way, the
  // function returns before that step.
  std::vector<unsigned long> unusable;
  try {
    const bool open = hasGlass(part) != 0;
    undoRedo(unusable, active, open);

    // The default child's item names the child's part type. The part itself
    // answers whether it takes one more (a frame holds one canvas), open in
    // an editor or not; an open part asks its editor too.
    bool childOffered = false;
    if (part->hasDefaultChild(ev)) {
      const char* child = part->defaultChildClass(ev);
      // Null when the part is not open in the active editor; the part's own answer is then enough.
      IGlass* glass = active ? active->glassOf(part) : nullptr;
      if (child && *child && part->mayPWindowBeAdded(ev, nullptr, child, false, true) &&
          (!glass || active->mayBeCreatedAsDirectChild(child, glass))) {
        if (QAction* item = findItem(menu, editcmd::kAddDefaultChild)) {
          IString typeName;
          if (ODFManager* odf = getODFMgrObject(0)) odf->getControlNameFromClassName_E(child, typeName);
          // A class without a known type name is shown under its class name, so the item never
          // reads as a bare "Add".
          if (typeName.length() == 0) typeName = IString(child);
          QString text = item->text();
          text.replace("%", QString::fromUtf8(static_cast<const char*>(typeName)));
          item->setText(text);
          childOffered = true;
        }
      }
    }
    // Covers every way the offer can fail: no default child, no class name, or a refusal by the
    // part or the editor. The % never shows, as the item goes with it.
    if (!childOffered) removeItem(menu, editcmd::kAddDefaultChild);

    const auto pasteUnlessPossible = [&] {
      if (!canPaste(part)) unusable.push_back(editcmd::kPaste);
    };
    const auto createAndDuplicate = [&] {
      unusable.push_back(editcmd::kCreateAnother);
      unusable.push_back(editcmd::kDuplicate);
    };
    // Here OCX and bean parts are recognised first, because they lose cut, copy and paste whatever
    // else their type would match.
    switch (kindOf(*project, part, true)) {
      case Kind::kOcx:
        unusable.insert(unusable.end(), {editcmd::kCut, editcmd::kCopy, editcmd::kPaste, editcmd::kCreateAnother,
                                         editcmd::kDuplicate, editcmd::kSelectAll, editcmd::kSelectDesignGlass});
        break;
      case Kind::kFrame:
      case Kind::kMenuItem:
      case Kind::kPopUp:
      case Kind::kPage:
        pasteUnlessPossible();
        unusable.insert(unusable.end(), {editcmd::kSelectAll, editcmd::kSelectDesignGlass});
        break;
      case Kind::kCanvas:
        createAndDuplicate();
        pasteUnlessPossible();
        // Only an open canvas can select its contents, so it is the one kind that can keep Select
        // all and Select window.
        if (!(active && open)) unusable.insert(unusable.end(), {editcmd::kSelectAll, editcmd::kSelectDesignGlass});
        break;
      case Kind::kExtension:
        createAndDuplicate();
        unusable.insert(unusable.end(), {editcmd::kPaste, editcmd::kSelectAll, editcmd::kSelectDesignGlass});
        break;
      case Kind::kMenuBar:
        createAndDuplicate();
        pasteUnlessPossible();
        unusable.insert(unusable.end(), {editcmd::kSelectAll, editcmd::kSelectDesignGlass});
        break;
      case Kind::kSubfileEntry:
        unusable.insert(unusable.end(), {editcmd::kPaste, editcmd::kSelectAll, editcmd::kSelectDesignGlass});
        break;
      case Kind::kNotebook:
        // A client area or a part directly on a notebook page fills a place that takes no second
        // one, so copying it in place is not offered.
        if (clientOrOnPage(part)) createAndDuplicate();
        pasteUnlessPossible();
        unusable.insert(unusable.end(), {editcmd::kSelectAll, editcmd::kSelectDesignGlass});
        break;
      case Kind::kOther:
        if (clientOrOnPage(part)) createAndDuplicate();
        unusable.insert(unusable.end(), {editcmd::kPaste, editcmd::kSelectAll, editcmd::kSelectDesignGlass});
        break;
    }
  } catch (const MgrException&) {
    return;
  }
  disableOrRemove(menu, rt, unusable);
}

// The selection implies open parts, so undo and redo depend on the active editor alone. Paste and
// Create another need a single target and are always unusable here.
void MenuManager::provideEditMenu(const std::vector<PWindow*>& parts, RequesterType rt, QMenu& menu) {
  memory().lastRequester = rt;
  std::vector<unsigned long> unusable;
  IDesedit* active = IDesedit::ActiveDesignEditor();
  undoRedo(unusable, active, true);
  // Select window is not in this list, so it stays usable for several parts.
  unusable.insert(unusable.end(), {editcmd::kCreateAnother, editcmd::kPaste, editcmd::kSelectAll});
  removeItem(menu, editcmd::kAddDefaultChild);
  if (std::any_of(parts.begin(), parts.end(), isOcxOrBean))
    unusable.insert(unusable.end(), {editcmd::kCut, editcmd::kCopy, editcmd::kDuplicate});
  disableOrRemove(menu, rt, unusable);
}

// Returns 0 for a name outside the table, which callers take as the sign to assign an id of their
// own. The ids follow from the order of the table, so a new name may only be added at its end.
unsigned long MenuManager::knownEventCommandId(const std::string& name) {
  const std::vector<std::string> table = words(kEventNames);
  // The names are matched as they are spelt: the lists give them in upper case.
  const auto found = std::find(table.begin(), table.end(), name);
  // The offset counts from 0: ACTIVATE gives 2500, CHANGE 2501 and CLICK 2502.
  return found == table.end() ? 0 : 2500 + static_cast<unsigned long>(found - table.begin());
}

namespace {
// The main window says that the part's events cannot be listed; without a
// main window (the editor alone) the active editor says it.
void eventsCannotBeListed() {
  constexpr unsigned long kSeverityInformation = 1;
  // A result other than 0 means that the main window took the message, so it is not shown twice.
  if (sendMainWindowEvent(kMsgShowMainWindowMessage, resid::kEventsPartCannotListed, kSeverityInformation)) return;
  if (IDesedit* active = IDesedit::ActiveDesignEditor()) active->showMessage(resid::kEventsPartCannotListed, "");
}
}  // namespace

// Lists the events of the part's class and ticks those the part already has. An event the part has
// but its class list lacks does not appear.
void MenuManager::populateEventsSubmenu(PWindow* part, QMenu& submenu) {
  submenu.clear();
  // Cleared along with the submenu, before the part is checked, so that no id of the previous part
  // can still be turned into a name.
  memory().eventIdMap.clear();
  if (!part) return;
  ormel::Environment* ev = env();
  try {
    const char* className = part->get_s_ClassName(ev);
    EventListManager lists;
    const char* list = lists.getList(className ? className : "");
    const char* had = part->_get_s_EventName(ev);
    // A set of whole words, so that CLICK is not taken as present because the part has DBLCLICK.
    std::set<std::string> present;
    for (const std::string& name : words(had ? had : "")) present.insert(name);
    unsigned long unknown = 0;
    for (const std::string& name : words(list ? list : "")) {
      unsigned long id = knownEventCommandId(name);
      // Events outside the table are numbered in the order they occur: the first gets
      // kFirstUnknownEvent, the next one more. The same name can therefore get another id for
      // another class.
      if (id == 0) id = menuid::kFirstUnknownEvent + unknown++;
      // The blank at the end keeps the pairs apart; for CLICK the text added is "2502 CLICK ".
      memory().eventIdMap += std::to_string(id) + " " + name + " ";
      QAction* item = addItem(submenu, id, name.c_str());
      item->setCheckable(true);
      item->setChecked(present.count(name) != 0);  // a whole word of the part's events
    }
  } catch (const MgrException&) {
    eventsCannotBeListed();
  } catch (const EVLMException&) {
    eventsCannotBeListed();
  }
}

// Reverses the ids given by the latest populateEventsSubmenu, so it must be asked before another
// submenu is filled. An id that was not listed gives an empty name.
std::string MenuManager::eventNameFromCommandId(unsigned long id) {
  const std::vector<std::string> pairs = words(memory().eventIdMap);
  // Goes two words at a time, id then name; the bound keeps the name's index inside the list.
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (std::strtoul(pairs[i].c_str(), nullptr, 10) == id) return pairs[i + 1];
  return {};
}

namespace {

// The part pop-up menu of a glass, tailored as the glass's pop-up asks for it.
QMenu* tailoredPartMenu(const IDesedit& editor, IGlass* glass, QWidget* parent) {
  QMenu* menu = MenuManager::loadMenu(menuid::kPartMenu, parent);
  PWindow* part = glass->part();
  std::vector<PWindow*> selected;
  editor.selectedParts(selected);
  // The whole selection is meant only if the part asked about belongs to it. A click on a part
  // outside the selection gives the menu of that part alone.
  if (selected.size() > 1 && std::find(selected.begin(), selected.end(), part) != selected.end())
    MenuManager::provideSelectedMenu(selected, MenuManager::kPartPopup, *menu);
  else
    MenuManager::provideSelectedMenu(part, MenuManager::kPartPopup, *menu);
  // Even for a selection, the events are those of the part under the glass.
  if (QAction* events = MenuManager::findItem(*menu, menuid::kEventsItem); events && events->menu())
    MenuManager::populateEventsSubmenu(part, *events->menu());
  // Done after the tailoring, so only the items that are left receive a picture.
  MenuManager::setAlignItemBitmaps(*menu);
  MenuManager::setSpaceItemBitmaps(*menu);
  MenuManager::setSizeItemBitmaps(*menu);
  return menu;
}

}  // namespace

// Builds the complete menu just to see whether the item survives the tailoring, so the answer
// matches what the pop-up would show. As a side effect the remembered requester becomes the part
// pop-up, and the remembered events become those of the cursored part.
int MenuManager::isOnPartMenu(const IDesedit& editor, unsigned long id) {
  IGlass* glass = editor.cursoredGlass();
  if (!glass || !glass->part()) return 0;
  // Without a parent the menu is owned here, and its submenus are deleted with it on return.
  std::unique_ptr<QMenu> menu(tailoredPartMenu(editor, glass, nullptr));
  QAction* item = findItem(*menu, id);
  return item && item->isEnabled() ? 1 : 0;
}

namespace {

// F1 on an open part menu: the help of its highlighted item goes to the
// sizing frame's help route.
class PartMenuHelpKey : public QObject {
public:
  // Made a child of the owner, so the filter goes away together with the menu it serves.
  PartMenuHelpKey(QWidget* frame, QObject* owner) : QObject(owner), frame_(frame) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // False lets the menu handle every other event itself.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    const unsigned long id = menu ? MenuManager::helpId(menu->activeAction()) : 0;
    // With no highlighted item, or one without an id, the key is passed on as usual.
    if (id == 0) return false;
    requestFrameHelp(frame_, id);
    // True stops the key here, so that the menu does not handle it as well.
    return true;
  }

private:
  // The frame may be deleted while the menu is open; the pointer is then null instead of dangling.
  QPointer<QWidget> frame_;
};

}  // namespace

// Returns at once while the menu is still open, since popup does not wait. The caller must not
// keep the pointer for long, as the menu deletes itself on closing.
QMenu* MenuManager::showPartMenu(IDesedit& editor, IGlass* glass, QPoint point) {
  if (!glass || !glass->part()) return nullptr;
  // At most one part menu is remembered, so an earlier one is discarded before the next is built.
  if (memory().shownMenu) memory().shownMenu->deleteLater();
  QWidget* design = editor.getDesWin();
  QMenu* menu = tailoredPartMenu(editor, glass, design);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  IDesedit* target = &editor;
  // Connecting the top menu is enough, since Qt also reports the items of its submenus there.
  QObject::connect(menu, &QMenu::triggered, menu, [target](QAction* item) {
    unsigned long id = itemId(item);
    // An entry of the main-window list has no command of its own: its
    // place in the list (its help id) names the window.
    if (const unsigned long own = helpId(item); id == 0 && own >= editcmd::kMainWindowListFirst &&
                                                own <= editcmd::kMainWindowListLast)
      id = own;
    // Reached by entries with neither a command nor a help id in the list's range.
    if (id == 0) return;
    // Run once the menu's own event is done: the menu belongs to the design
    // window, which a command (Close, a reset) may delete.
    QTimer::singleShot(0, qApp, [target, id] {
      // The editor may be gone by the time the timer fires. Its address is only compared with the
      // editors that exist, and is used once it was found among them.
      const auto& all = IDesedit::xAllDesignEditors();
      if (std::find(all.begin(), all.end(), target) != all.end()) target->command(id);
    });
  });
  // Settings is the menu's default item.
  if (QAction* settings = findItem(*menu, editcmd::kSettings)) menu->setDefaultAction(settings);
  // F1 on an item asks the sizing frame for its help, as for the designed
  // window; a highlighted item's text shows in the main window's
  // information area until the menu ends.
  auto* help = new PartMenuHelpKey(editor.sizingFrame(), menu);
  const auto highlighted = [](QAction* item) {
    // Items without an id are passed over, so the text shown before them stays.
    if (const unsigned long id = itemId(item)) sendMainWindowEvent(kMsgInfoText, id, 0);
  };
  // Gathers the menu and its submenus level by level, as each is a widget of its own and needs the
  // font, the filter and the connection separately.
  std::vector<QMenu*> menus{menu};
  const QFont popupFont = fontFromPopupFontName(editor.getPopupFontName());
  for (std::size_t i = 0; i < menus.size(); ++i) {
    menus[i]->setFont(popupFont);
    menus[i]->installEventFilter(help);
    QObject::connect(menus[i], &QMenu::hovered, menu, highlighted);
    for (QAction* a : menus[i]->actions())
      if (a->menu()) menus.push_back(a->menu());
  }
  // Empties the information area again, whether an item was chosen or the menu was dismissed.
  QObject::connect(menu, &QMenu::aboutToHide, menu, [] { NylGlobal::setInfoText(""); });
  memory().shownMenu = menu;
  // The point is in the coordinates of the design window; without one it is taken as a screen
  // position.
  menu->popup(design ? design->mapToGlobal(point) : point);
  return menu;
}

// Null once the menu was closed and deleted, or if none was shown yet.
QMenu* MenuManager::openPartMenu() { return memory().shownMenu.data(); }

namespace {

// The initializer runs when the program loads, so the editor's pop-up requests reach showPartMenu
// without a call from elsewhere. The variable exists only to make that happen and is not read.
[[maybe_unused]] const bool partMenuRegistered = [] {
  IDesedit::setPopupHandler([](IDesedit& editor, IGlass* glass, QPoint point) {
    MenuManager::showPartMenu(editor, glass, point);
  });
  return true;
}();

}  // namespace
