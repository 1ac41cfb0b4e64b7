/*
 * Puts menu bars, submenus, pop-up menus and their items on class-library menus and ties them to
 * the part system. Each menu part registers its window in a process-wide map, so that the part can
 * be found from the window. An item takes a position in its holder's list and an entry in the
 * holder's menu; a submenu has its own list but shares its parent's menu. Attribute calls change
 * the entry, while the item's fields keep its state when the entry is off the menu. A holder must
 * outlive its placed items, whose destructors still use its menu.
 */
#include "runtime/partrun/controls/menuparts.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include <QCursor>
#include <QWidget>

#include "platform/classlib/gui/ihandler.h"
#include "platform/classlib/gui/windowimpl.h"
#include "runtime/partrun/live/liveparts.h"
#include "runtime/partrun/live/parthelpers.h"

namespace partrun {

namespace {

// The map is built on first use, so a part may register at any time without depending on the order
// of static initialisation. It holds plain pointers and owns neither windows nor holders.
std::map<IWindow*, MenuHolder*>& holders() {
  static std::map<IWindow*, MenuHolder*> all;
  return all;
}

std::map<IWindow*, MenuItemDControl*>& menuItems() {
  static std::map<IWindow*, MenuItemDControl*> all;
  return all;
}

}  // namespace

// The window is already destroyed here, because the parts name MenuPartWindow after MenuHolder
// among their bases and bases go in reverse order. The stored pointer therefore serves only as a
// map key and must not be followed.
MenuHolder::~MenuHolder() {
  if (registered_) holders().erase(registered_);
}

// Call this once per holder: the destructor erases only the window registered last, so an earlier
// key would stay behind with a dangling holder.
void MenuHolder::registerWindow(IWindow* window) {
  registered_ = window;
  holders()[window] = this;
}

MenuHolder* MenuHolder::of(IWindow* window) {
  auto it = holders().find(window);
  return it == holders().end() ? nullptr : it->second;
}

MenuItemDControl* MenuItemDControl::of(IWindow* window) {
  auto it = menuItems().find(window);
  return it == menuItems().end() ? nullptr : it->second;
}

std::int32_t MenuItemList::indexOfItem(std::uint32_t id) const {
  for (std::uint32_t i = 0; i < count_; ++i)
    if (ids_[i] == id) return static_cast<std::int32_t>(i);
  return -1;
}

// Positions are handed out in rising order and stay fixed, since nothing takes an id out of the
// list again. Items 1 to 60 get positions 0 to 59; a 61st gets false and `position` keeps its old
// value.
bool MenuItemList::appendItem(std::uint32_t id, std::uint32_t& position) {
  if (count_ >= kCapacity) return false;
  position = count_;
  ids_[count_++] = id;
  return true;
}

// The window has no size and is hidden at once: it exists to be a target for events and links, not
// to be seen.
MenuPartWindow::MenuPartWindow(std::uint32_t id, IWindow* parent)
    : window_(std::make_unique<IWindow>(id, parent, parent, IRectangle(IPoint(0, 0), ISize(0, 0)))) {
  window_->hide();
}

// ---- menu bar --------------------------------------------------------------------------

MenuBarDControl::MenuBarDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                                 const IString& partName, std::uint32_t id, IFrameWindow* frame,
                                 ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, frame, frame, component),
      MenuPartWindow(id, frame), frame_(frame), bar_(std::make_unique<IMenuBar>(frame)) {
  // The base is constructed before window_ exists, so it learns of the window only here, in the
  // constructor's body.
  setOwnWindow(window_.get());
  registerWindow(window_.get());
}

MenuBarDControl::~MenuBarDControl() = default;

// ---- submenu ---------------------------------------------------------------------------

VSubmenu::VSubmenu(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
                   std::uint32_t id, MenuHolder& parent, std::uint32_t parentItemId, IWindow* ownerWindow,
                   ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, ownerWindow, ownerWindow, component),
      MenuPartWindow(id, ownerWindow), parent_(parent), parentItemId_(parentItemId) {
  // The parent item has to become a submenu before items are added, as they name it as the place
  // to go. Since menu() passes through to the parent, nested submenus all end at one class-library
  // menu, where entries are addressed by item id alone.
  parent_.menu().setSubmenu(parentItemId_);
  setOwnWindow(window_.get());
  registerWindow(window_.get());
}

VSubmenu::~VSubmenu() = default;

// ---- pop-up menu -----------------------------------------------------------------------

VPopUpMenu::VPopUpMenu(TControl* descriptor, PartObject* partObject, const IString& parentName,
                       const IString& partName, std::uint32_t id, IWindow* ownerWindow, ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, id, ownerWindow, ownerWindow, component),
      MenuPartWindow(id, ownerWindow), ownerWindow_(ownerWindow), menu_(std::make_unique<IPopUpMenu>(ownerWindow)) {
  setOwnWindow(window_.get());
  registerWindow(window_.get());
}

VPopUpMenu::~VPopUpMenu() {
  menu_->hide();
}

// A null `value` asks only whether the attribute may be read, so the access code is the whole
// answer. HANDLE gives the handle of the part's hidden window, not that of the menu.
std::int32_t VPopUpMenu::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkQueryAccess(name, type);
  if (code != 0 || !value) return code;
  if (isNamed(name, "VISIBLE")) numberAt(value) = isOpen() ? 1 : 0;
  else if (isNamed(name, "HANDLE")) numberAt(value) = static_cast<std::int32_t>(window_->handle().asUnsigned());
  else return DControlBase::queryAttribute(name, type, value);
  return 0;
}

// Only a change of state does anything: 1 on an open menu, 0 on a closed one and other numbers are
// accepted without effect. The menu opens over the window given to setOwner, which may differ from
// the constructor's window that receives the commands.
std::int32_t VPopUpMenu::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = checkSetAccess(name, type, value);
  if (code != 0) return code;
  if (!isNamed(name, "VISIBLE")) return DControlBase::setAttribute(name, type, value);
  const bool open = isOpen();
  const std::int32_t wanted = numberAt(value);
  if (!open && wanted == 1) {
    if (!owner_) return 99;
    // The count covers items ever placed, hidden ones included, so 46 means that no item was ever
    // put on this menu.
    if (items().itemCount() == 0) return 46;
    // At the pointer when it stands over the owner, else at the owner's
    // centre; a hidden owner takes the pointer's place as it is.
    IPoint pointer = IWindow::desktopRect().centerXY();
    if (QWidget* widget = owner_->impl().widget) {
      QPoint global = QCursor::pos();
      pointer = IPoint(global.x(), global.y());
      if (owner_->isVisible()) {
        // Screen coordinates are used for the comparison and then turned into the owner's own.
        // With the owner at (100, 200), sized 300 by 100, and the pointer at (50, 50), the centre
        // is (250, 250) and openedAt_ becomes (150, 50).
        QPoint origin = widget->mapToGlobal(QPoint(0, 0));
        IRectangle area(IPoint(origin.x(), origin.y()), owner_->size());
        bool inside = pointer.x() >= area.minX() && pointer.x() < area.maxX() && pointer.y() >= area.minY() &&
                      pointer.y() < area.maxY();
        IPoint at = inside ? pointer : IPoint((area.minX() + area.maxX()) / 2, (area.minY() + area.maxY()) / 2);
        openedAt_ = IPoint(at.x() - origin.x(), at.y() - origin.y());
      } else {
        QPoint local = widget->mapFromGlobal(global);
        openedAt_ = IPoint(local.x(), local.y());
      }
    }
    try {
      menu_->show(openedAt_, owner_);
    } catch (...) {
      // A menu that cannot open leaves the part as it was.
    }
  } else if (open && wanted == 0) {
    menu_->hide();
  }
  return 0;
}

// ---- menu item -------------------------------------------------------------------------

// Fires "MENUSELECT" for the item's own command coming from the menu or its
// accelerator.
class MenuItemDControl::SelectHandler : public ICommandHandler {
public:
  explicit SelectHandler(MenuItemDControl& item) : item_(item) {}

protected:
  bool command(ICommandEvent& event) override {
    // The handler sits on the window shared by the menu's items, so it sees the choices of the
    // others too and must let them pass.
    if (event.commandId() != item_.itemId_) return false;
    if (event.source() != ICommandEvent::menuSource && event.source() != ICommandEvent::acceleratorSource)
      return false;
    // A choice leaves the check mark as the program set it (Qt turns a
    // checkable item's mark over when it is chosen).
    if (item_.placed_ && item_.visible_) {
      IMenu& menu = item_.holder_->menu();
      if (menu.containsItem(item_.itemId_) && (item_.checked_ || menu.isItemChecked(item_.itemId_)))
        menu.checkItem(item_.itemId_, item_.checked_ != 0);
    }
    controlkit::VIdEvent select("MENUSELECT", event);
    return item_.routeEvent(select) == 1;
  }

private:
  MenuItemDControl& item_;
};

// The entry starts with an empty text; its label comes later through setLabel. An item that gets
// no place keeps placed_ false, which is what keeps the other methods from touching holder_,
// possibly null.
MenuItemDControl::MenuItemDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                                   const IString& partName, std::uint32_t itemId, IWindow* menuWindow,
                                   MenuHolder* holder, ComponentObject* component)
    : DControlBase(descriptor, partObject, parentName, partName, itemId, menuWindow, menuWindow, component),
      itemId_(itemId), holder_(holder),
      window_(std::make_unique<controlkit::AMenuItem>(itemId, menuWindow, IMenuItem::text, IMenuItem::noAttribute)) {
  setOwnWindow(window_.get());
  menuItems()[window_.get()] = this;
  // A full menu takes no further item: the part lives, its entry is not shown.
  if (!holder_ || !holder_->items().appendItem(itemId_, position_)) return;
  holder_->menu().addText(itemId_, IString(), holder_->submenuId());
  placed_ = true;
}

MenuItemDControl::~MenuItemDControl() {
  menuItems().erase(window_.get());
  // The handler must come off while window_ still lives, because menuWindow() is read from it.
  if (select_ && menuWindow()) select_->stopHandlingEventsFor(menuWindow());
  // A hidden entry is kept off its menu until now: it goes with the part.
  if (onMenu()) holder_->menu().deleteItem(itemId_);
}

// A second call does nothing, so a choice cannot fire MENUSELECT twice.
void MenuItemDControl::attachOptionalHandlers() {
  if (!menuWindow() || select_) return;
  select_ = std::make_unique<SelectHandler>(*this);
  select_->handleEventsFor(menuWindow());
}

IString MenuItemDControl::resolved(const IString& text) const {
  if (!component() || !isMessageReference(text)) return text;
  return component()->resolveText(text);
}

// An unchanged label returns early and notifies nobody. This also ends a round of items linked to
// each other: once the text comes back the same, it goes no further.
void MenuItemDControl::setLabel(const IString& text) {
  IString label = resolved(text);
  if (label == label_) return;
  label_ = label;
  // A line shows no text; a hidden entry keeps the text for its return.
  if (onMenu() && !separator_) holder_->menu().setItemText(itemId_, label);
  notifyLinks(asSource(this));
}

void MenuItemDControl::makeSeparator() {
  separator_ = true;
  if (onMenu()) holder_->menu().setItemSeparator(itemId_);
}

bool MenuItemDControl::onMenu() const { return placed_ && holder_->menu().containsItem(itemId_); }

// The entry leaves its menu as it is, with its submenu and that one's
// entries, to come back unchanged.
void MenuItemDControl::hide() {
  // The flag guards against taking the entry off twice. It is also kept for an item that was never
  // placed, so that VISIBLE still answers what was set.
  if (!visible_) return;
  visible_ = 0;
  if (onMenu()) holder_->menu().removeItem(itemId_);
}

void MenuItemDControl::show() {
  if (visible_) return;
  visible_ = 1;
  if (!onMenu()) return;
  // Back before the first present entry that was placed after this one; an
  // entry of no item part counts as placed after.
  IMenu& menu = holder_->menu();
  const unsigned long sub = holder_->submenuId();
  unsigned long at = menu.numberOfItems(sub);
  for (unsigned long i = 0; i < menu.numberOfItems(sub); ++i) {
    // indexOfItem gives -1 for an unknown entry, and the cast makes that 4294967295, which is
    // above any position. For example, with positions 0, 2 and 3 present and item 1 returning, the
    // loop stops at i = 1 and the entry goes in between 0 and 2.
    const auto entry = static_cast<std::uint32_t>(menu.itemIdAt(i, sub));
    auto index = static_cast<std::uint32_t>(holder_->items().indexOfItem(entry));
    if (index > position_) {
      at = i;
      break;
    }
  }
  menu.restoreItemAt(itemId_, at, sub);
  // The state is applied again from the fields, which are the record while the entry is away.
  menu.enableItem(itemId_, enabled_ != 0);
  if (checked_) menu.checkItem(itemId_);
}

// The base goes first and its refusal is final; names not listed here keep the value it filled in.
// CHECKED and ENABLED come from the menu while the entry is shown, and from the fields when it is
// hidden or was never placed.
std::int32_t MenuItemDControl::queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = DControlBase::queryAttribute(name, type, value);
  if (code != 0 || !value) return code;
  const bool present = placed_ && visible_;
  if (isNamed(name, "CHECKED")) numberAt(value) = present ? (holder_->menu().isItemChecked(itemId_) ? 1 : 0) : checked_;
  else if (isNamed(name, "ENABLED"))
    numberAt(value) = present ? (holder_->menu().isItemEnabled(itemId_) ? 1 : 0) : enabled_;
  else if (isNamed(name, "VISIBLE")) numberAt(value) = visible_ ? 1 : 0;
  else if (isNamed(name, "LABEL")) stringAt(value) = label_;
  return 0;
}

std::int32_t MenuItemDControl::setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) {
  std::int32_t code = DControlBase::setAttribute(name, type, value);
  if (code != 0) return code;
  const bool present = placed_ && visible_;
  if (isNamed(name, "CHECKED")) {
    // A hidden item ignores the new mark but still answers 0, so show() brings back the state from
    // before hiding. ENABLED follows the same rule.
    if (!visible_) return 0;
    checked_ = numberAt(value);
    if (present) holder_->menu().checkItem(itemId_, checked_ != 0);
  } else if (isNamed(name, "ENABLED")) {
    if (!visible_) return 0;
    enabled_ = numberAt(value);
    if (present) holder_->menu().enableItem(itemId_, enabled_ != 0);
  } else if (isNamed(name, "VISIBLE")) {
    if (numberAt(value) == 0) hide();
    else show();
  } else if (isNamed(name, "LABEL")) {
    // A line takes no label and no picture.
    if (!separator_) setLabel(stringAt(value) + accelerator_);
  } else if (isNamed(name, "FILENAME")) {
    if (!present || separator_) return 0;
    IString file(strippedText(stringAt(value)));
    // A name without a folder is looked for along the search path; a file
    // that shows no picture leaves the entry as it was.
    if (const std::string found = foundOnSearchPath(file.str()); !found.empty()) file = IString(found);
    if (holder_->menu().setItemImage(itemId_, file)) imageFile_ = file;
  }
  return 0;
}

VUV_ATTR_TYPE MenuItemDControl::queryLinkAttributeType(const char* name) {
  if (isNamed(name, "STRING")) return controlkit::VUV_STRING;
  if (isNamed(name, "INDEX") || isNamed(name, "VALUE")) return controlkit::VUV_LONG;
  return controlkit::VUV_NONE;
}

// Returns 1 when `value` was filled and 0 otherwise; `type` must already hold the type that
// queryLinkAttributeType names. The mark is given as IMenuItem::checked or 0, not as the number
// the program set.
std::int32_t MenuItemDControl::queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) {
  if (!type || !value) return 0;
  if (isNamed(name, "STRING") && *type == controlkit::VUV_STRING) {
    stringAt(value) = label_;
    return 1;
  }
  if ((isNamed(name, "INDEX") || isNamed(name, "VALUE")) && *type == controlkit::VUV_LONG) {
    numberAt(value) = checked_ ? static_cast<std::int32_t>(IMenuItem::checked) : 0;
    return 1;
  }
  return 0;
}

void MenuItemDControl::addLinkTarget(DControl* target) {
  DControlBase::addLinkTarget(target);
  notifyNewTarget(this, target);
}

void MenuItemDControl::linkReceived(controlkit::DEvent* event) {
  controlkit::DControl* source = linkSource(event);
  IString text;
  VUV_ATTR_TYPE type = controlkit::VUV_STRING;
  // A source that offers no STRING leaves the label untouched.
  if (source && source->queryLinkAttributeValue("STRING", &type, &text) == 1) setLabel(text);
}

}  // namespace partrun
