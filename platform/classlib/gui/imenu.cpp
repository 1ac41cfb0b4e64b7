/*
 * Builds menus and keyboard shortcuts from Qt widgets and reports what the user does with them as
 * IEvents to a window. A named item's id leads to its QAction through one map, and a submenu's id
 * also leads to its QMenu through a second; the adding methods fill these maps and deleteItem
 * clears them together. Qt signals end in Impl::sendToFrame, which dispatches to the frame. Menus
 * from resources are decoded first and then built with the public adding calls, so a submenu has
 * to exist before its entries. IAccelerator does the same for a table of keys.
 */
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/imenu.h"
#include "platform/classlib/gui/windowimpl.h"
#include "platform/win/paths.h"
#include "platform/win/resourcetemplates.h"

struct IMenu::Impl {
  IFrameWindow* frame = nullptr;
  // Turns null by itself when the window destroys its menu bar, which the IMenuBar destructor
  // relies on.
  QPointer<QMenuBar> bar;
  std::map<unsigned long, QAction*> items;    // every item, submenus too
  std::map<unsigned long, QMenu*> submenus;

  void sendToFrame(unsigned long id, const IEventData& p1) {
    if (!frame) return;
    IEvent ev(frame, id, p1, 0);
    guarded("a menu event", [&] { return frame->dispatch(ev); });
  }
  QAction* item(unsigned long id) const {
    auto it = items.find(id);
    if (it == items.end()) ITHROW(IInvalidParameter(std::string("menu item " + std::to_string(id) + " does not exist").c_str()));
    return it->second;
  }
  unsigned short flagsOf(QAction* a) const {
    unsigned short f = 0;
    // The flags add up: a disabled submenu reports grayed, disabled and popup together.
    if (!a->isEnabled()) f |= IMenuEvent::grayed | IMenuEvent::disabled;
    if (a->menu()) f |= IMenuEvent::popup;
    return f;
  }
  void wire(QMenu* menu) {
    QObject::connect(menu, &QMenu::hovered, [this](QAction* a) {
      // Qt hands over only the action, so its id is found by walking the map. A separator has no
      // entry there and sends nothing.
      for (auto& [id, act] : items)
        if (act == a) {
          sendToFrame(IMessageId::menuSelect, IEventData(static_cast<unsigned short>(id), flagsOf(a)));
          return;
        }
    });
    QObject::connect(menu, &QMenu::aboutToHide, [this] {
      // 0xFFFF stands where the item id would be, since closing concerns no single item.
      sendToFrame(IMessageId::menuSelect, IEventData(0xFFFF, IMenuEvent::closed));
    });
  }
  void addAction(QAction* a, unsigned long into) {
    // 0 means the bar itself, so a submenu that is to receive entries needs another id.
    if (into == 0) {
      bar->addAction(a);
      return;
    }
    auto it = submenus.find(into);
    if (it == submenus.end())
      ITHROW(IInvalidParameter(std::string("submenu " + std::to_string(into) + " does not exist").c_str()));
    it->second->addAction(a);
  }
};

IMenu::IMenu() : impl_(std::make_unique<Impl>()) {}
IMenu::~IMenu() = default;

IMenu& IMenu::addText(unsigned long id, const IString& text, unsigned long intoSubmenu) {
  auto* a = new QAction(toQ(text), impl_->bar);
  QObject::connect(a, &QAction::triggered, [this, id] {
    impl_->sendToFrame(IMessageId::command, IEventData(static_cast<unsigned short>(id), 0));
  });
  // Placing comes before registering: an unknown submenu throws here, and the id stays out of the
  // map.
  impl_->addAction(a, intoSubmenu);
  impl_->items[id] = a;
  return *this;
}

IMenu& IMenu::addSubmenu(unsigned long id, const IString& text, unsigned long intoSubmenu) {
  auto* menu = new QMenu(toQ(text), impl_->bar);
  impl_->wire(menu);
  QObject::connect(menu, &QMenu::aboutToShow, [this, id] {
    impl_->sendToFrame(IMessageId::initMenuPopup, id);
  });
  // The entry shown in the parent is the menu's own action, which the menu owns. The id goes into
  // both maps: items serves text and state, submenus serves adding entries below it.
  impl_->addAction(menu->menuAction(), intoSubmenu);
  impl_->items[id] = menu->menuAction();
  impl_->submenus[id] = menu;
  return *this;
}

IMenu& IMenu::addSeparator(unsigned long intoSubmenu) {
  // A separator gets no id, so the item methods cannot address it; it is deleted along with the
  // submenu that holds it.
  auto* a = new QAction(impl_->bar);
  a->setSeparator(true);
  impl_->addAction(a, intoSubmenu);
  return *this;
}

// Removes an item, or a submenu with everything below it. Say submenu 10 holds item 11 and submenu
// 12, which holds item 13: menus becomes 10, 12 and actions becomes 11, 13, so all four ids leave
// the maps before the objects are deleted.
IMenu& IMenu::deleteItem(unsigned long id) {
  QAction* a = impl_->item(id);
  impl_->items.erase(id);
  auto sub = impl_->submenus.find(id);
  if (sub == impl_->submenus.end()) {
    delete a;
    return *this;
  }
  // A submenu's action belongs to its menu: deleting the action alone leaves
  // the menu holding a dangling one. The menu goes, with its items and the
  // submenus inside it (all of them children of the bar, not of the menu).
  std::vector<QMenu*> menus{sub->second};
  std::vector<QAction*> actions;
  // The loop goes by index because menus grows while it is walked, which would invalidate
  // iterators.
  for (std::size_t i = 0; i < menus.size(); ++i)
    for (QAction* inner : menus[i]->actions()) {
      if (inner->menu()) menus.push_back(inner->menu());
      else actions.push_back(inner);
    }
  auto listed = [](const auto& all, const auto* x) { return std::find(all.begin(), all.end(), x) != all.end(); };
  // The maps are cleaned before anything is deleted, since the test below still calls menu() on
  // the actions.
  std::erase_if(impl_->items, [&](const auto& item) {
    return listed(actions, item.second) || (item.second->menu() && listed(menus, item.second->menu()));
  });
  std::erase_if(impl_->submenus, [&](const auto& item) { return listed(menus, item.second); });
  for (QAction* inner : actions) delete inner;
  // Inner menus stand after the ones holding them, so going backwards deletes the innermost first.
  for (auto it = menus.rbegin(); it != menus.rend(); ++it) delete *it;
  return *this;
}

bool IMenu::containsItem(unsigned long id) const { return impl_->items.count(id) != 0; }

IMenu& IMenu::enableItem(unsigned long id, bool enabled) {
  impl_->item(id)->setEnabled(enabled);
  return *this;
}
bool IMenu::isItemEnabled(unsigned long id) const { return impl_->item(id)->isEnabled(); }

IMenu& IMenu::checkItem(unsigned long id, bool checked) {
  QAction* a = impl_->item(id);
  a->setCheckable(true);
  a->setChecked(checked);
  return *this;
}
bool IMenu::isItemChecked(unsigned long id) const { return impl_->item(id)->isChecked(); }

IMenu& IMenu::setItemText(unsigned long id, const IString& text) {
  impl_->item(id)->setText(toQ(text));
  return *this;
}
IString IMenu::itemText(unsigned long id) const { return fromQ(impl_->item(id)->text()); }

IMenu& IMenu::selectItem(unsigned long id) {
  QAction* a = impl_->item(id);
  // A disabled item is passed over without an error, while an unknown id throws in item().
  if (a->isEnabled()) a->trigger();
  return *this;
}

IMenu& IMenu::highlightItem(unsigned long id) {
  QAction* a = impl_->item(id);
  impl_->sendToFrame(IMessageId::menuSelect,
                     IEventData(static_cast<unsigned short>(id), impl_->flagsOf(a)));
  return *this;
}

IMenu& IMenu::endMenu() {
  impl_->sendToFrame(IMessageId::menuSelect, IEventData(0xFFFF, IMenuEvent::closed));
  return *this;
}

IMenuBar::IMenuBar(IFrameWindow* frame) {
  if (!frame) ITHROW(IInvalidParameter("IMenuBar: frame != 0"));
  impl_->frame = frame;
  // The cast needs a frame whose widget really is a QMainWindow; menuBar() then creates the bar if
  // the window has none yet.
  auto* window = static_cast<QMainWindow*>(frame->impl().widget.data());
  impl_->bar = window->menuBar();
  // Keeps the bar inside the window on platforms that would otherwise show it in a global menu
  // bar.
  impl_->bar->setNativeMenuBar(false);
}

IMenuBar::~IMenuBar() {
  // The bar belongs to the window, so it is emptied and not deleted.
  if (impl_->bar) impl_->bar->clear();
}

// ---- menus and accelerators from resources ------------------------------------------

namespace {

// "~" marks the mnemonic; a literal "&" stays one.
IString menuText(const std::string& text) {
  // For example, "~Cut & Paste" becomes "&Cut && Paste": C is the mnemonic and the ampersand shows
  // as a character.
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&&";
    else if (c == '~') out += '&';
    else out += c;
  }
  return IString(out);
}

void addTemplateItems(IMenu& menu, const std::vector<plat::MenuItemTemplate>& items,
                      unsigned long into) {
  for (const plat::MenuItemTemplate& item : items) {
    if (item.flags & plat::MenuItemTemplate::separator) {
      menu.addSeparator(into);
      continue;
    }
    if (item.flags & plat::MenuItemTemplate::submenu) {
      menu.addSubmenu(item.id, menuText(item.text), into);
      // The submenu was registered by the call before, so its id is valid as the target for the
      // entries below it.
      addTemplateItems(menu, item.items, item.id);
    } else {
      menu.addText(item.id, menuText(item.text), into);
    }
    // State is set last because these calls look the item up by id. Separators have already left
    // the loop, having no id.
    if (item.flags & plat::MenuItemTemplate::disabled) menu.disableItem(item.id);
    if (item.flags & plat::MenuItemTemplate::checked) menu.checkItem(item.id);
  }
}

template <class T, class Decode>
T decodeResource(const IResourceId& id, plat::ResourceType type, const char* what, Decode decode) {
  const IResourceLibrary& library = id.resourceLibrary();
  try {
    // Both a resource that cannot be fetched and one that cannot be decoded end here, and leave as
    // an IAccessError naming the kind, the id and the library file.
    return decode(library.resource(type, id.id()));
  } catch (const plat::Error& e) {
    ITHROW(IAccessError((std::string(e.what()) + " (" + what + " " + std::to_string(id.id()) +
                         " of " + std::string(library.fileName()) + ")").c_str()));
  }
}

}  // namespace

// Once the delegated constructor has finished, the object counts as built, so an exception from
// the resource runs the destructor and clears the bar.
IMenuBar::IMenuBar(const IResourceId& menuId, IFrameWindow* frame) : IMenuBar(frame) {
  const auto menu = decodeResource<plat::MenuTemplate>(
      menuId, plat::ResourceType::Menu, "menu",
      [](const std::string& p) { return plat::decodeMenu(p); });
  addTemplateItems(*this, menu.items, 0);
}

struct IAccelerator::Impl {
  IWindow* window = nullptr;
  std::vector<plat::AcceleratorEntry> table;
  std::vector<QPointer<QShortcut>> shortcuts;
  void fire(unsigned long command) {
    if (!window) return;
    IEvent ev(window, IMessageId::command,
              IEventData(static_cast<unsigned short>(command), static_cast<unsigned short>(1)), 0);
    guarded("an accelerator", [&] { return window->dispatch(ev); });
  }
};

IAccelerator::IAccelerator(const IResourceId& tableId, IWindow* window)
    : impl_(std::make_unique<Impl>()) {
  if (!window || !window->impl().widget) ITHROW(IInvalidParameter("IAccelerator: window != 0"));
  impl_->window = window;
  impl_->table = decodeResource<std::vector<plat::AcceleratorEntry>>(
      tableId, plat::ResourceType::Accelerators, "accelerator table",
      [](const std::string& p) { return plat::decodeAccelerators(p); });
  for (const plat::AcceleratorEntry& e : impl_->table) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromUtf8(e.key.c_str())),
                                   window->impl().widget);
    // Copied so that the lambda holds the number itself and no reference to the table entry.
    const unsigned long command = e.command;
    QObject::connect(shortcut, &QShortcut::activated, [this, command] { impl_->fire(command); });
    impl_->shortcuts.push_back(shortcut);
  }
}

IAccelerator::~IAccelerator() {
  // The shortcuts are children of the window's widget and may have gone with it; the QPointer is
  // then null and the delete does nothing.
  for (auto& s : impl_->shortcuts) delete s.data();
}

unsigned long IAccelerator::commandFor(const IString& key) const {
  for (const plat::AcceleratorEntry& e : impl_->table)
    if (plat::equalsNoCase(e.key, std::string(key))) return e.command;
  return 0;
}

unsigned long IAccelerator::count() const { return impl_->table.size(); }

bool IAccelerator::press(const IString& key) {
  const unsigned long command = commandFor(key);
  // 0 doubles as "no such key", so a table entry with command 0 is not fired from here.
  if (command == 0) return false;
  impl_->fire(command);
  return true;
}
