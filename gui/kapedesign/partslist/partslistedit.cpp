// What the user does on the parts list: renaming parts and changing their
// labels in place, the pop-up menus of an item and of the empty area, the
// list's keys, and creating the sticky part with a click.
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cctype>

#include "gui/kapedesign/mainids.h"
#include "gui/kapedesign/mainwindow.h"
#include "gui/kapedesign/partslist/partslist.h"
#include "gui/partcanvas/clipboard/clipboard.h"
#include "gui/partcanvas/creationchecks.h"
#include "gui/partcanvas/designutil.h"
#include "gui/partcanvas/glass/glass.h"
#include "gui/partcanvas/idesedit.h"
#include "gui/partcanvas/menumanager.h"
#include "gui/partcanvas/resourceids.h"
#include "gui/partcanvas/saveablewindow.h"
#include "gui/partmodel/guidomanager.h"
#include "gui/partmodel/partrename.h"
#include "gui/partmodel/parts/pwindow.h"
#include "platform/classlib/gui/iframe.h"

namespace {

// Texts and messages of the resource module.
constexpr unsigned long kListTitle = kapetext::kGUIDesigner;
constexpr unsigned long kEditingTitle = 15010;
constexpr unsigned long kSettingsOpen = resid::kSettingsOpen;
constexpr unsigned long kRenameMovesLinks = resid::kPartPartsHaveEventsLinkedAction;
// The list's help panel; the label before a part's name in the information line.
constexpr unsigned long kListHelpPanel = kapeid::mainMenu::kPage;
constexpr unsigned long kPartLabel = 4070;

std::string resourceText(unsigned long id) { return NylMessageBox::messageText(id); }

}  // namespace

// The list's own handler: container notifications, keys and the pointer.
class PartsListHandlers : public IContainerHandler {
public:
  explicit PartsListHandlers(ProjectPartsList& list) : list_(list) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    switch (event.eventId()) {
      case IMessageId::keyDown:
      case IMessageId::keyUp:
      case IMessageId::character:
      {
        IKeyboardEvent key(event);
        return list_.keyPressed(key);
      }
      case IMessageId::button1Down: {
        const IMouseEvent mouse(event);
        constexpr unsigned long kModifiers = IKeyboardEvent::shiftBit | IKeyboardEvent::ctrlBit | IKeyboardEvent::altBit;
        if ((event.parameter1().asUnsignedLong() & kModifiers) == IKeyboardEvent::altBit)
          list_.editAt(mouse.mousePosition());
        return list_.stickyClick(mouse.mousePosition());
      }
      case IMessageId::mouseMove: {
        const IMouseEvent mouse(event);
        list_.pointerMoved(mouse.mousePosition());
        return false;
      }
      default:
        return IContainerHandler::dispatchHandlerEvent(event);
    }
  }

protected:
  bool popUpMenuRequest(IContainerEvent& event) override {
    if (event.container() != &list_) return false;
    if (NylGlobal::readyForSticky()) return false;
    list_.showPopupMenu(static_cast<PartListItem*>(event.object()));
    return true;
  }
  bool enter(IContainerEvent& event) override {
    if (event.container() != &list_ || !event.object()) return false;
    auto* item = static_cast<PartListItem*>(event.object());
    list_.selectItem(item);
    // A window's item opens its design window (or brings it to the
    // front); a part's shows the part's settings.
    if (!list_.parentItem(item))
      list_.sendCommand(listcmd::kOpenDesignWindow);
    else
      list_.openItem(item);
    return true;
  }
  bool selectedChanged(IContainerEvent& event) override {
    if (event.container() != &list_ || list_.suppressSelectionEcho_) return false;
    auto* item = static_cast<PartListItem*>(list_.cursoredObject());
    if (!item || !list_.isSelected(item)) return false;
    for (const auto& other : list_.owned_) other->setSelectedMark(list_.isSelected(other.get()));
    list_.selectInDesignWindow(item);
    return false;
  }

private:
  ProjectPartsList& list_;
};

// The keys of the in-place edit's field: Enter applies, Escape puts back.
class PartsListEditKeys : public IHandler {
public:
  explicit PartsListEditKeys(ProjectPartsList& list) : list_(list) {}
  bool dispatchHandlerEvent(IEvent& event) override {
    if (event.eventId() != IMessageId::keyDown) return false;
    const IKeyboardEvent key(event);
    // The edit ends after the key's event: the field goes with it.
    if (key.virtualKey() == IKeyboardEvent::enter) {
      list_.endEditLater(true);
      return true;
    }
    if (key.virtualKey() == IKeyboardEvent::esc) {
      list_.endEditLater(false);
      return true;
    }
    return false;
  }

private:
  ProjectPartsList& list_;
};

// Keys with Ctrl or Alt whose character the window system gives no
// character event of its own: the list gets the key-down of their virtual
// key, as the platform's keyboard reports it.
class PartsListKeyFilter : public QObject {
public:
  PartsListKeyFilter(ProjectPartsList& list, QWidget* widget) : list_(list), widget_(widget) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != widget_ || e->type() != QEvent::KeyPress) return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    const unsigned long key = virtualKeyOf(k->key());
    if (key == 0) return false;
    unsigned long bits = 1;
    if (k->modifiers() & Qt::ShiftModifier) bits |= IKeyboardEvent::shiftBit;
    if (k->modifiers() & Qt::ControlModifier) bits |= IKeyboardEvent::ctrlBit;
    if (k->modifiers() & Qt::AltModifier) bits |= IKeyboardEvent::altBit;
    IEvent down(&list_, IMessageId::keyDown, key, bits);
    if (!list_.dispatch(down)) return false;
    e->accept();
    return true;
  }

private:
  // Letters and digits are their own virtual keys; "*", "-" and "/" those
  // of the keypad and the main keyboard.
  static unsigned long virtualKeyOf(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
      return static_cast<unsigned long>(key);
    switch (key) {
      case Qt::Key_Asterisk: return 0x6A;
      case Qt::Key_Minus: return 0xBD;
      case Qt::Key_Slash: return 0xBF;
      default: return 0;
    }
  }
  ProjectPartsList& list_;
  QWidget* widget_;
};

void ProjectPartsList::installHandlers() {
  handlers_ = std::make_unique<PartsListHandlers>(*this);
  handlers_->handleEventsFor(this);
  keyFilter_ = std::make_unique<PartsListKeyFilter>(*this, ownWidget());
  ownWidget()->installEventFilter(keyFilter_.get());
}

void ProjectPartsList::removeHandlers() {
  // A filter that goes is taken off the widget it filters.
  keyFilter_.reset();
  if (handlers_) handlers_->stopHandlingEventsFor(this);
  handlers_.reset();
  editKeys_.reset();
}

void ProjectPartsList::updateTitle(unsigned long textId) {
  if (mainWindow_) ITitle(mainWindow_).setViewText(resourceText(textId));
}

// ---- names and labels ---------------------------------------------------------------

IString ProjectPartsList::partLabel(const PartListItem* item) const {
  if (!item || !item->part()) return IString();
  return item->part()->getExternalText(environment(), 0).c_str();
}

int ProjectPartsList::checkRename(PWindow* part, const IString& name) {
  if (!parts_) return kPartModelFailed;
  return parts_->isPartNameValid_E(part, name.c_str());
}

void ProjectPartsList::applyRename(PWindow* part, const IString& name) {
  ormel::Environment* ev = environment();
  const char* old = part->_get_s_Name(ev);
  const std::string oldName = old ? old : "";
  part->_set_s_Name(ev, name.c_str());
  documentcalls::makeObjectDirty(parts_->getGUIDOObject(), ev);
  part->refreshSettingsNotebook(ev, "name");
  NylGlobal::partRenamed(part, oldName);
}

bool ProjectPartsList::agreesToRename(PWindow* part) {
  // The subroutines and links follow the new name (applyRename); No keeps
  // the old one.
  if (!parts_ || partsWithEventLinks(*parts_, part).empty()) return true;
  NylMessageBox box(resourceText(kListTitle), NylGlobal::p_MainWin);
  return box.show(kRenameMovesLinks, NylMessageBox::kQuestionNoIsSeven, 4) != NylMessageBox::kNoOfNoIsSeven;
}

int ProjectPartsList::renamePart(PartListItem* item, IString& name) {
  name.upperCase();
  if (!item || !item->part() || !parts_) return 0;
  PWindow* part = item->part();
  try {
    const char* old = part->_get_s_Name(environment());
    if (name == IString(old ? old : "")) return 1;
    const int error = checkRename(part, name);
    if (error != 0) {
      refused(static_cast<unsigned long>(error));
      return 0;
    }
    if (!agreesToRename(part)) return 0;
    applyRename(part, name);
    refreshItem(item);
    return 1;
  } catch (const MgrException&) {
    renameFailed();
    return 0;
  }
}

int ProjectPartsList::setPartLabel(PartListItem* item, const IString& label) {
  if (!item || !item->part()) return 0;
  PWindow* part = item->part();
  ormel::Environment* ev = environment();
  try {
    if (label == IString(part->getExternalText(ev, 0).c_str())) return 1;
    if (const unsigned long error = part->isTextValid(ev, label.c_str(), true, false); error != 0) {
      refused(error);
      return 0;
    }
    part->setExternalText(ev, label.c_str(), true);
    part->refreshSettingsNotebook(ev, "label");
    refreshItem(item);
    return 1;
  } catch (const MgrException&) {
    renameFailed();
    return 0;
  }
}

void ProjectPartsList::beginEdit(PartListItem* item) {
  if (!item || !item->part()) return;
  // A part whose settings are open in a design window keeps its name
  // while they are open.
  if (item->part()->get_pSettings(environment()) && item->glass()) {
    IContainerControl::endEdit();
    NylMessageBox(resourceText(15000), NylGlobal::p_MainWin)
        .show(kSettingsOpen, NylMessageBox::kErrorWithHelp, 2);
    return;
  }
  updateTitle(kEditingTitle);
  editObject(item);
  if (IEntryField* field = editField()) {
    editKeys_ = std::make_unique<PartsListEditKeys>(*this);
    editKeys_->handleEventsFor(field);
    field->setFocus();
  }
}

void ProjectPartsList::editAt(const IPoint& point) {
  // Alt and a click on an item edits its text, unless a sticky part is
  // being made there.
  auto* under = static_cast<PartListItem*>(objectAt(point));
  if (!under || editedObject() || NylGlobal::readyForSticky()) return;
  selectItem(under);
  QTimer::singleShot(0, ownWidget(), [this, under] {
    for (const auto& item : owned_)
      if (item.get() == under && !editedObject()) {
        beginEdit(under);
        return;
      }
  });
}

namespace kapedesign {

void splitEditedText(const IString& text, IString& name, IString& label) {
  std::string t = text.str();
  std::size_t start = 0;
  while (start < t.size() && std::isspace(static_cast<unsigned char>(t[start]))) ++start;
  t.erase(0, start);
  const std::size_t end = t.find(' ');
  name = IString::upperCase(IString(t.substr(0, end).c_str()));
  // The label starts at the second character after the name.
  label = end == std::string::npos || end + 1 >= t.size() ? IString() : IString(t.substr(end + 1).c_str());
}

}  // namespace kapedesign

void ProjectPartsList::endEditLater(bool commit) {
  IContainerObject* edited = editedObject();
  QTimer::singleShot(0, ownWidget(), [this, edited, commit] {
    if (editedObject() == edited) endEdit(commit);
  });
}

void ProjectPartsList::endEdit(bool commit) {
  auto* item = static_cast<PartListItem*>(editedObject());
  IEntryField* field = editField();
  if (!item || !field || !item->part()) {
    updateTitle(kListTitle);
    IContainerControl::endEdit();
    return;
  }
  const IString typed = field->text();
  PWindow* part = item->part();
  ormel::Environment* ev = environment();
  try {
    IString name, label;
    kapedesign::splitEditedText(typed, name, label);
    const char* oldNameText = part->_get_s_Name(ev);
    const IString oldName = oldNameText ? oldNameText : "";
    const bool labelled = part->isDirectEditType(ev);
    const IString oldLabel = labelled ? IString(part->getExternalText(ev, 0).c_str()) : IString();
    const bool labelChanged = labelled && label != oldLabel;
    bool changed = commit && (labelChanged || name != oldName);
    long error = 0;
    if (changed && labelChanged) error = static_cast<long>(part->isTextValid(ev, label.c_str(), true, false));
    if (changed && error == 0 && name != oldName) {
      error = checkRename(part, name);
      // No to the question leaves the whole edit undone, the label too.
      if (error == 0 && !agreesToRename(part)) changed = false;
    }
    if (error != 0) refused(static_cast<unsigned long>(error));
    if (error == 0 && changed) {
      if (labelChanged) {
        part->setExternalText(ev, label.c_str(), true);
        part->refreshSettingsNotebook(ev, "label");
      }
      if (name != oldName) applyRename(part, name);
      documentcalls::makeObjectDirty(parts_->getGUIDOObject(), ev);
    }
  } catch (const MgrException&) {
    renameFailed();
  }
  updateTitle(kListTitle);
  IContainerControl::endEdit();
  editKeys_.reset();
  // The item shows the part as it is now: renamed, or as it was.
  refreshItem(item);
}

void ProjectPartsList::openItem(PartListItem* item) {
  if (!item || !item->part()) return;
  // The design window that shows the part opens its settings, as its own
  // menu would; else the part model does.
  if (IGlass* glass = item->glass()) {
    IDesedit* editor = glass->editor();
    editor->selectGlass(glass, 1);
    editor->setcursoredGlass(glass, 0);
    if (editor->command(parentItem(item) ? listcmd::kOpenPart : listcmd::kOpenWindow)) return;
  }
  showSettings(item->part(), NylGlobal::p_MainWin);
}

// ---- pop-up menus -------------------------------------------------------------------

namespace {

QAction* addMenuItem(QMenu& menu, unsigned long id, const char* text) {
  QAction* item = menu.addAction(QString::fromUtf8(text));
  item->setData(QVariant::fromValue<qulonglong>(id));
  return item;
}

QPointer<QMenu>& shownListMenu() {
  static QPointer<QMenu> menu;
  return menu;
}

}  // namespace

void ProjectPartsList::selectInDesignWindow(PartListItem* item) {
  // The part becomes the selection of its design window and the part its
  // commands act on.
  // A part whose window is not open: no design window is active, so the
  // commands of the menu bar act on the list's part.
  if (IGlass* glass = item ? item->glass() : nullptr) {
    IDesedit* editor = glass->editor();
    editor->selectGlass(glass, 1);
    editor->setcursoredGlass(glass, 0);
  } else if (item) {
    SaveableWindow::DeactivateAllWindows();
  }
}

void ProjectPartsList::reselect(PartListItem* item) {
  for (const auto& other : owned_) other->setSelectedMark(false);
  item->setSelectedMark(true);
  selectInDesignWindow(item);
}

QMenu* ProjectPartsList::openMenu() const { return shownListMenu().data(); }

QMenu* ProjectPartsList::showPopupMenu(PartListItem* item) {
  popupItem_ = item;
  if (QMenu* old = shownListMenu().data()) old->deleteLater();
  QMenu* menu = nullptr;
  if (item) {
    if (isSelected(item)) {
      reselect(item);
    } else {
      selectItem(item);
    }
    menu = MenuManager::loadMenu(menuid::kPartMenu, ownWidget());
    MenuManager::provideSelectedMenu(item->part(), MenuManager::kDesignerPopup, *menu);
    if (QAction* events = MenuManager::findItem(*menu, menuid::kEventsItem); events && events->menu())
      MenuManager::populateEventsSubmenu(item->part(), *events->menu());
    if (QAction* open = MenuManager::findItem(*menu, parentItem(item) ? listcmd::kOpenPart : listcmd::kOpenWindow))
      menu->setDefaultAction(open);
  } else {
    menu = new QMenu(ownWidget());
    const struct {
      unsigned long id;
      const char* text;
      View view;
    } views[] = {{listcmd::kShowViewA, "Windows only", kViewA},
                 {listcmd::kShowViewB, "Tree with icons", kViewB},
                 {listcmd::kShowViewC, "Tree by name", kViewC}};
    for (const auto& v : views) {
      QAction* a = addMenuItem(*menu, v.id, v.text);
      a->setCheckable(true);
      a->setChecked(view_ == v.view);
    }
    menu->addSeparator();
    QAction* paste = addMenuItem(*menu, listcmd::kPasteOnTop, "Paste");
    bool canPaste = false;
    if (parts_) {
      ClipBoard clipboard(*parts_, [](unsigned long, const std::string&) {});
      canPaste = clipboard.containsNylParts() != 0;
    }
    paste->setEnabled(canPaste);
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(menu, &QMenu::triggered, menu, [this](QAction* chosen) {
    const unsigned long id = MenuManager::itemId(chosen);
    if (id != 0) sendCommand(id, 1);
  });
  // A highlighted item's help text goes to the main window's information area.
  const auto highlighted = [this](QAction* item) {
    if (const unsigned long id = MenuManager::itemId(item); id != 0 && mainWindow_)
      mainWindow_->postEvent(winmsg::kInfoText, id, 0);
  };
  QObject::connect(menu, &QMenu::hovered, menu, highlighted);
  shownListMenu() = menu;
  // An item's menu stands at the middle of its text in view C, of its icon
  // in the others; the empty area's where it was asked for.
  IPoint at = popUpPosition();
  if (item) {
    const IRectangle where = view_ == kViewC ? textRectangle(item) : iconRectangle(item);
    if (where.width() > 0 && where.height() > 0) at = where.centerXY();
  }
  menu->popup(ownWidget()->mapToGlobal(QPoint(static_cast<int>(at.x()), static_cast<int>(at.y()))));
  return menu;
}

// ---- keys ---------------------------------------------------------------------------

namespace {

// The character a key-down with Ctrl or Alt stands for, as the platform's
// key translation gives it: letters, digits, and the keypad's and the main
// keyboard's "*", "-" and "/".
unsigned long characterOfVirtualKey(unsigned long key) {
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
  switch (key) {
    case 0x6A: return '*';
    case 0x6D:
    case 0xBD: return '-';
    case 0x6F:
    case 0xBF: return '/';
    default: return 0;
  }
}

}  // namespace

bool ProjectPartsList::keyPressed(IKeyboardEvent& event) {
  if (event.isUpTransition()) return false;
  if (event.isVirtual() && event.virtualKey() == IKeyboardEvent::F1) {
    NylGlobal::showHelpPanel(kListHelpPanel);
    return true;
  }
  if (event.isVirtual() && event.virtualKey() == IKeyboardEvent::esc) {
    if (!NylGlobal::b_IsPaletteStickyOn && !NylGlobal::b_IsDBRefStickyOn) return false;
    sendCommand(listcmd::kStickyOff);
    ownWidget()->unsetCursor();
    return true;
  }
  if (editedObject()) return false;
  // F2 edits the cursored item's text in place.
  if (event.isVirtual() && event.virtualKey() == IKeyboardEvent::F2) {
    auto* item = static_cast<PartListItem*>(cursoredObject());
    if (!item) return false;
    beginEdit(item);
    return true;
  }
  unsigned long c = 0;
  if (event.isCharacter()) {
    c = event.character();
  } else if (event.isCtrlDown() || event.isAltDown()) {
    c = characterOfVirtualKey(event.virtualKey());
  }
  if ((c == 'z' || c == 'Z') && event.isAltDown() && !event.isCtrlDown()) {
    sendCommand(listcmd::kOpenDesignWindow);
    return true;
  }
  if (!event.isCtrlDown() || c == 0) return false;
  switch (c) {
    case '*':
      expandAll();
      return true;
    case '-':
      collapseAll();
      return true;
    case 'D':
    case 'd':
      sendCommand(listcmd::kSelectWindow | listcmd::kFromAccelerator);
      return true;
    case 'L':
    case 'l':
      sendCommand(listcmd::kSelectAll | listcmd::kFromAccelerator);
      return true;
    default:
      break;
  }
  // Any other key-down: the design editor's select-all key selects all here too.
  if (event.isCharacter()) return false;
  Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
  if (event.isShiftDown()) modifiers |= Qt::ShiftModifier;
  if (event.isAltDown()) modifiers |= Qt::AltModifier;
  if (!selectAllWasHit(QKeyEvent(QEvent::KeyPress, static_cast<int>(c), modifiers))) return false;
  sendCommand(listcmd::kSelectAll | listcmd::kFromAccelerator);
  return true;
}

// ---- sticky creation ----------------------------------------------------------------

bool ProjectPartsList::isSameOrBelow(PWindow* a, PWindow* b) const {
  ormel::Environment* ev = environment();
  for (PWindow* p = b; p && p != unattached<PWindow>(); p = p->get_pPWParentNoExceptions(ev))
    if (p == a) return true;
  return false;
}

SaveableWindow* ProjectPartsList::designWindowOf(PWindow* part) {
  for (SaveableWindow* window : SaveableWindow::allWindows()) {
    IDesedit* editor = window->editor();
    if (!editor || !editor->getPWindow()) continue;
    for (PWindow* p = part; p && p != unattached<PWindow>(); p = p->get_pPWParentNoExceptions(editor->environment()))
      if (p == editor->getPWindow()) return window;
  }
  return nullptr;
}

void ProjectPartsList::announceNewPart(PWindow* parent, PWindow* part) {
  HierarchyChangeMessage notice;
  notice.kind = kPartAdded;
  hierarchyChanged(&notice, part);
  (void)parent;
  // The part's live window and glass in the design window that shows it.
  if (SaveableWindow* window = designWindowOf(part))
    if (IDesedit* editor = window->editor()) editor->rebuildGlasses();
}

namespace {

// Over a valid target the palette entry's own pointer, else the refusal.
QCursor stickyPointer(bool valid) {
  if (!valid) return QCursor(Qt::ForbiddenCursor);
  return NylGlobal::_stickyIcon ? *NylGlobal::_stickyIcon : QCursor(Qt::CrossCursor);
}

}  // namespace

bool ProjectPartsList::stickyTargetAt(const IPoint& point, PartListItem*& target) const {
  target = nullptr;
  if (!NylGlobal::b_IsPaletteStickyOn || NylGlobal::str_StickyPartName.empty()) return false;
  auto* item = static_cast<PartListItem*>(objectAt(point));
  if (item) {
    if (!NylGlobal::b_IsStickyUserDefined &&
        !mayPartOfClassBeAdded(environment(), item->part(), NylGlobal::str_StickyPartName))
      return false;
  } else if (!NylGlobal::b_IsStickyTopLevel) {
    return false;
  }
  target = item;
  return true;
}

void ProjectPartsList::pointerMoved(const IPoint& point) {
  // The pointer says whether the sticky part may be made here.
  if (NylGlobal::readyForSticky() && !NylGlobal::str_StickyPartName.empty()) {
    PartListItem* target = nullptr;
    ownWidget()->setCursor(stickyPointer(stickyTargetAt(point, target)));
  } else {
    ownWidget()->unsetCursor();
  }
  // While no pop-up menu is open: the information line names the part the
  // active design window's commands act on.
  if (openMenu() && openMenu()->isVisible()) return;
  std::string text;
  if (IDesedit* active = IDesedit::ActiveDesignEditor())
    if (PWindow* cursored = active->pcursoredPWindow()) {
      text = resourceText(kPartLabel);
      try {
        const char* name = cursored->_get_s_Name(active->environment());
        text += name ? name : "";
      } catch (const MgrException&) {
      }
    }
  if (info_) info_(text);
}

bool ProjectPartsList::stickyClick(const IPoint& point) {
  auto* under = static_cast<PartListItem*>(objectAt(point));
  // A press on a selected item selects its part in its design window again:
  // the window's own selection may have moved on since the list's did.
  if (under && isSelected(under) && under != editedObject()) reselect(under);
  PartListItem* target = nullptr;
  const bool valid = stickyTargetAt(point, target);
  if (NylGlobal::readyForSticky() && !NylGlobal::str_StickyPartName.empty())
    ownWidget()->setCursor(stickyPointer(valid));
  if (!valid) return false;
  bool handled = false;
  if (NylGlobal::b_IsStickyTopLevel && !target) {
    if (topLevelCreator_) topLevelCreator_(NylGlobal::str_StickyPartName, NylGlobal::b_IsStickyUserDefined == 0);
  } else if (parts_ && target) {
    PWindow* holder = target->part();
    ClipBoard clipboard(*parts_, [this](unsigned long id, const std::string&) { tell(id); });
    std::vector<PWindow*> made;
    if (NylGlobal::b_IsStickyUserDefined) {
      made = clipboard.pasteFromFile(NylGlobal::str_StickyPartName, holder, -1, 1);
    } else if (PWindow* part = clipboard.createInstance(NylGlobal::str_StickyPartName, holder)) {
      made.push_back(part);
    }
    for (PWindow* part : made) announceNewPart(holder, part);
    bool firstShown = false;
    for (std::size_t i = 0; i < made.size(); ++i) {
      PartListItem* item = itemOf(made[i]);
      if (!item) continue;
      selectItem(item, i == 0);
      if (IGlass* glass = item->glass()) {
        glass->editor()->selectGlass(glass, i == 0 ? 1 : 0);
        if (i == 0) glass->editor()->setcursoredGlass(glass, 1);
        firstShown = firstShown || i == 0;
      }
    }
    // The list keeps the focus from the design window that got the cursor.
    if (firstShown) setFocus();
    handled = !made.empty();
  }
  if (NylGlobal::b_IsPointAndClickOn && NylGlobal::b_IsAutoOff) sendCommand(listcmd::kStickyOff);
  return handled;
}
