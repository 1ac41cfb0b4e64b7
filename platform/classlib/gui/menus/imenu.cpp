/*
 * Implements menu bars, pop-up menus and accelerators on Qt widgets and turns user actions into
 * IEvents for the owning window. The shared Impl maps item ids to QActions and submenu ids to
 * QMenus, and holds the widget standing for the whole menu, a bar or a pop-up. Methods resolve an
 * id to its action, or a target to the widget holding it, then change Qt's lists and the maps
 * together. An item can be taken off its menu and stay registered, so being known and being shown
 * are separate states. Resource menus are decoded first and built through the same adding methods.
 */
#include <QAction>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/classlib/gui/ground/fontdata.h"
#include "platform/classlib/gui/frames/iframe.h"
#include "platform/classlib/gui/menus/imenu.h"
#include "platform/classlib/gui/windows/windowimpl.h"
#include "platform/win/paths.h"
#include "platform/win/resourcetemplates.h"

namespace {

// Used for items and submenus alike, so callers pass the program's form of the text and not Qt's.
QString menuText(const IString& text) { return toQ(menuItemShownText(text)); }

}  // namespace

struct IMenu::Impl {
  IWindow* frame = nullptr;  // the window that gets the menu's events
  // Declared as QWidget so that bars and pop-ups share the code for actions, colours and fonts;
  // code needing one kind casts and checks. It turns null when Qt destroys the widget.
  QPointer<QWidget> bar;     // the menu bar or the pop-up menu
  unsigned long defaultItem = 0;
  // Redirects target 0: with 20 here, adding an item with no submenu given puts it into submenu 20
  // and not on the bar.
  unsigned long topLevel = 0;  // the submenu that stands for the top level, 0 none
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
    if (!a->isEnabled()) f |= IMenuEvent::grayed | IMenuEvent::disabled;
    if (a->menu()) f |= IMenuEvent::popup;
    return f;
  }
  // F1 on an open menu asks the frame for the help of the highlighted item.
  class HelpKey : public QObject {
  public:
    HelpKey(Impl& impl, QObject* parent) : QObject(parent), impl_(impl) {}
    // Returning true keeps the F1 press from the menu itself. With no highlighted item, or one
    // without an id, the key goes on to the menu as usual.
    bool eventFilter(QObject* watched, QEvent* e) override {
      if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1) return false;
      auto* menu = qobject_cast<QMenu*>(watched);
      QAction* active = menu ? menu->activeAction() : nullptr;
      for (auto& [id, act] : impl_.items)
        if (act == active) {
          impl_.sendToFrame(IMessageId::help, IEventData(id), 1);
          return true;
        }
      return false;
    }

  private:
    Impl& impl_;
  };
  void sendToFrame(unsigned long id, const IEventData& p1, const IEventData& p2) {
    if (!frame) return;
    IEvent ev(frame, id, p1, p2);
    guarded("a menu event", [&] { return frame->dispatch(ev); });
  }
  void wire(QMenu* menu) {
    // The filter is a child of the menu and is deleted with it.
    menu->installEventFilter(new HelpKey(*this, menu));
    QObject::connect(menu, &QMenu::hovered, [this](QAction* a) {
      // The maps are keyed by id, so the action is looked up by value; one without an id, such as
      // a separator, sends nothing.
      for (auto& [id, act] : items)
        if (act == a) {
          sendToFrame(IMessageId::menuSelect, IEventData(static_cast<unsigned short>(id), flagsOf(a)));
          return;
        }
    });
    QObject::connect(menu, &QMenu::aboutToHide, [this] {
      // 0xFFFF fills the place of the item id, because closing concerns no single item.
      sendToFrame(IMessageId::menuSelect, IEventData(0xFFFF, IMenuEvent::closed));
    });
  }
  // Turns a target id into the widget whose entries are meant: 0 gives the top-level submenu if
  // one is set, otherwise the bar or pop-up. An unknown submenu throws, while the result is null
  // once the bar's widget is gone.
  QWidget* container(unsigned long into) const {
    if (into == 0) into = topLevel;
    if (into == 0) return bar;
    auto it = submenus.find(into);
    if (it == submenus.end())
      ITHROW(IInvalidParameter(std::string("submenu " + std::to_string(into) + " does not exist").c_str()));
    return it->second;
  }
  void addAction(QAction* a, unsigned long into) { container(into)->addAction(a); }
  // The top level or the submenu whose entries show the action, null when
  // none does (an item taken off).
  QWidget* holderOf(QAction* a) const {
    if (bar && bar->actions().contains(a)) return bar;
    for (const auto& [sub, menu] : submenus)
      if (menu && menu->actions().contains(a)) return menu;
    return nullptr;
  }
  // Whether the user can reach the action: it shows on the top level, or in
  // a submenu whose own item can be reached.
  bool reachable(QAction* a) const {
    // Bounded by the number of submenus: a submenu never holds itself.
    for (std::size_t depth = 0; a && depth <= submenus.size(); ++depth) {
      QWidget* holder = holderOf(a);
      if (!holder) return false;
      if (holder == bar) return true;
      // Stays null if no submenu matches the holder, which ends the loop with false.
      a = nullptr;
      for (const auto& [sub, menu] : submenus)
        if (menu == holder) {
          auto up = items.find(sub);
          a = up == items.end() ? nullptr : up->second;
        }
    }
    return false;
  }
  // A new item that sends its command to the frame; the caller places and
  // registers it.
  QAction* newItem(unsigned long id, const IString& text) {
    // The bar or pop-up is the parent wherever the item is placed, so taking the action off a menu
    // does not delete it.
    auto* a = new QAction(menuText(text), bar);
    // A check mark is the program's to set: the mark Qt turned over on the
    // way is turned back before the command arrives.
    QObject::connect(a, &QAction::triggered, [this, id, a](bool checked) {
      // Qt flips a checkable action before it emits triggered, so checked is the new state and its
      // opposite the one the program set. setChecked does not emit triggered, so this slot is not
      // entered again.
      if (a->isCheckable()) a->setChecked(!checked);
      sendToFrame(IMessageId::command, IEventData(static_cast<unsigned short>(id), 0));
    });
    return a;
  }
  // Takes text already in Qt's form, because setSubmenu passes on the text of an existing action,
  // which must not be converted twice.
  QMenu* newSubmenu(unsigned long id, const QString& text) {
    auto* menu = new QMenu(text, bar);
    wire(menu);
    // aboutToShow comes just before the menu appears, so the window can still adjust the entries
    // when it gets this event.
    QObject::connect(menu, &QMenu::aboutToShow, [this, id] { sendToFrame(IMessageId::initMenuPopup, id); });
    return menu;
  }
};

IMenu::IMenu() : impl_(std::make_unique<Impl>()) {}
IMenu::~IMenu() = default;

IMenu& IMenu::setTopLevel(unsigned long submenu) {
  // Called only for its check: an unknown submenu throws before topLevel changes. 0 skips it and
  // returns the top level to the bar.
  if (submenu) impl_->container(submenu);
  impl_->topLevel = submenu;
  return *this;
}

unsigned long IMenu::topLevel() const { return impl_->topLevel; }

IMenu& IMenu::addText(unsigned long id, const IString& text, unsigned long intoSubmenu) {
  QAction* a = impl_->newItem(id, text);
  // Throws for an unknown submenu before the id is registered, so containsItem stays false after a
  // failed call.
  impl_->addAction(a, intoSubmenu);
  impl_->items[id] = a;
  return *this;
}

// Inserts directly behind another item, in whichever menu shows that item; the anchor must be
// registered but need not be on show. If the bar's widget is gone, nothing is added.
IMenu& IMenu::addTextAfter(unsigned long id, const IString& text, unsigned long after) {
  QAction* anchor = impl_->item(after);
  // An anchor taken off its menu: the item goes to the end of the top level.
  QWidget* holder = impl_->holderOf(anchor);
  if (!holder) holder = impl_->container(0);
  if (!holder) return *this;
  const QList<QAction*> actions = holder->actions();
  const qsizetype at = actions.indexOf(anchor);
  QAction* a = impl_->newItem(id, text);
  // Qt inserts before a given action and appends when given null. Among A, B, C, an item after B
  // goes before C; after C there is no next action, so it is appended, as it is when the anchor is
  // not in this menu.
  holder->insertAction(at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr, a);
  impl_->items[id] = a;
  return *this;
}

IMenu& IMenu::addTextAt(unsigned long id, const IString& text, unsigned long index, unsigned long intoSubmenu) {
  QWidget* holder = impl_->container(intoSubmenu);
  const QList<QAction*> actions = holder->actions();
  QAction* a = impl_->newItem(id, text);
  // Positions count separators too, and an index past the end appends.
  holder->insertAction(index < static_cast<unsigned long>(actions.size()) ? actions[static_cast<qsizetype>(index)]
                                                                         : nullptr,
                       a);
  impl_->items[id] = a;
  return *this;
}

// Takes the item off its menu but keeps the action and its id, so text and state can still be
// changed and restoreItemAt can bring it back. An item already off stays as it is.
IMenu& IMenu::removeItem(unsigned long id) {
  QAction* a = impl_->item(id);
  if (QWidget* holder = impl_->holderOf(a)) holder->removeAction(a);
  return *this;
}

IMenu& IMenu::restoreItemAt(unsigned long id, unsigned long index, unsigned long intoSubmenu) {
  QAction* a = impl_->item(id);
  // Resolved before the item is taken off, so an unknown submenu throws while the item is still in
  // its place.
  QWidget* into = impl_->container(intoSubmenu);
  if (QWidget* holder = impl_->holderOf(a)) holder->removeAction(a);
  // Read after the removal, so the index counts the other entries only. Moving A in A, B, C to
  // index 1 leaves B, C, then inserts before C and gives B, A, C.
  const QList<QAction*> actions = into->actions();
  into->insertAction(index < static_cast<unsigned long>(actions.size()) ? actions[static_cast<qsizetype>(index)]
                                                                       : nullptr,
                     a);
  return *this;
}

// An empty file name removes the picture and counts as success; a file that cannot be loaded gives
// false and leaves the current picture alone.
bool IMenu::setItemImage(unsigned long id, const IString& file) {
  QAction* a = impl_->item(id);
  if (file.empty()) {
    a->setIcon(QIcon());
    return true;
  }
  QPixmap picture(toQ(file));
  if (picture.isNull()) return false;
  a->setIcon(QIcon(picture));
  return true;
}

IMenu& IMenu::addSubmenu(unsigned long id, const IString& text, unsigned long intoSubmenu) {
  QMenu* menu = impl_->newSubmenu(id, menuText(text));
  // A submenu's entry is the action its QMenu owns, unlike an item turned into a submenu later;
  // deleteItem tells the two apart by the action's parent.
  impl_->addAction(menu->menuAction(), intoSubmenu);
  impl_->items[id] = menu->menuAction();
  impl_->submenus[id] = menu;
  return *this;
}

IMenu& IMenu::addSeparator(unsigned long intoSubmenu) {
  auto* a = new QAction(impl_->bar);
  a->setSeparator(true);
  impl_->addAction(a, intoSubmenu);
  return *this;
}

IMenu& IMenu::deleteAllItems(unsigned long submenu) {
  QWidget* holder = impl_->container(submenu);
  // actions() returns a list of its own, so deleting entries does not disturb the loop. Named
  // entries go through deleteItem to keep the maps right; separators without an id are deleted
  // directly.
  for (QAction* a : holder->actions()) {
    auto named = std::find_if(impl_->items.begin(), impl_->items.end(), [a](const auto& item) { return item.second == a; });
    if (named != impl_->items.end()) {
      deleteItem(named->first);
    } else {
      holder->removeAction(a);
      delete a;
    }
  }
  return *this;
}

IMenu& IMenu::deleteItem(unsigned long id) {
  QAction* a = impl_->item(id);
  impl_->items.erase(id);
  if (impl_->defaultItem == id) impl_->defaultItem = 0;
  // A top level naming a deleted submenu would make container(0) throw, so it falls back to the
  // bar.
  if (impl_->topLevel == id) impl_->topLevel = 0;
  auto sub = impl_->submenus.find(id);
  if (sub == impl_->submenus.end()) {
    delete a;
    return *this;
  }
  // An item made a submenu later keeps its own action (which the menu then
  // reports as its menu action): it goes after the menu. A submenu added as
  // one has the menu's own action, which goes with the menu.
  QAction* itemAction = a->parent() == sub->second ? nullptr : a;
  // A submenu's action belongs to its menu: deleting the action alone leaves
  // the menu holding a dangling one. The menu goes, with its items and the
  // submenus inside it (all of them children of the bar, not of the menu).
  std::vector<QMenu*> menus{sub->second};
  std::vector<QAction*> actions;
  // Goes by index because menus grows as nested submenus are found. For submenu 10 holding item 11
  // and submenu 12, which holds item 13, menus ends as 10, 12 and actions as 11, 13.
  for (std::size_t i = 0; i < menus.size(); ++i)
    for (QAction* inner : menus[i]->actions()) {
      if (inner->menu()) menus.push_back(inner->menu());
      else actions.push_back(inner);
    }
  auto listed = [](const auto& all, const auto* x) { return std::find(all.begin(), all.end(), x) != all.end(); };
  // Has to run before the deletes, since the test calls menu() on actions that are about to go.
  std::erase_if(impl_->items, [&](const auto& item) {
    return listed(actions, item.second) || (item.second->menu() && listed(menus, item.second->menu()));
  });
  std::erase_if(impl_->submenus, [&](const auto& item) { return listed(menus, item.second); });
  for (QAction* inner : actions) delete inner;
  // A nested menu stands after the one holding it, so the reverse order deletes the inner ones
  // first.
  for (auto it = menus.rbegin(); it != menus.rend(); ++it) delete *it;
  delete itemAction;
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
  // Needed even when clearing the mark, because Qt ignores setChecked on an action that is not
  // checkable. The item stays checkable from then on.
  a->setCheckable(true);
  a->setChecked(checked);
  return *this;
}
bool IMenu::isItemChecked(unsigned long id) const { return impl_->item(id)->isChecked(); }

IMenu& IMenu::setItemText(unsigned long id, const IString& text) {
  impl_->item(id)->setText(menuText(text));
  return *this;
}
// Gives the text as the action holds it, in Qt's form; menuText is not undone.
IString IMenu::itemText(unsigned long id) const { return fromQ(impl_->item(id)->text()); }
IMenu& IMenu::setItemSeparator(unsigned long id, bool separator) {
  impl_->item(id)->setSeparator(separator);
  return *this;
}
bool IMenu::isItemSeparator(unsigned long id) const { return impl_->item(id)->isSeparator(); }

namespace {
QColor menuColorToQ(const IColor& c) { return QColor(c.redMix(), c.greenMix(), c.blueMix()); }
IColor menuColorFromQ(const QColor& c) {
  return IColor(static_cast<unsigned char>(c.red()), static_cast<unsigned char>(c.green()),
                static_cast<unsigned char>(c.blue()));
}
}  // namespace

// The widget showing the menu, or submenu `submenu` of it; null when none.
static QWidget* menuWidget(const IMenu::Impl& impl, unsigned long submenu) {
  // Unlike container, this ignores the top-level setting and answers null for an unknown submenu,
  // so the colour methods do not throw.
  if (submenu == 0) return impl.bar.data();
  auto it = impl.submenus.find(submenu);
  return it == impl.submenus.end() ? nullptr : it->second;
}

// A null colour leaves that half of the palette alone. Several roles get the same colour because
// styles draw bars and menus from different ones.
IMenu& IMenu::setMenuColors(const IColor* background, const IColor* foreground, unsigned long submenu) {
  QWidget* w = menuWidget(*impl_, submenu);
  if (!w) return *this;
  QPalette p = w->palette();
  if (background)
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) p.setColor(role, menuColorToQ(*background));
  if (foreground)
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      p.setColor(role, menuColorToQ(*foreground));
  w->setPalette(p);
  // Without this a plain widget may leave its background unpainted and the new colour would not
  // show.
  if (background) w->setAutoFillBackground(true);
  return *this;
}
IColor IMenu::menuBackgroundColor(unsigned long submenu) const {
  QWidget* w = menuWidget(*impl_, submenu);
  // Reads back one of the roles setMenuColors writes. If no colour was ever set, this is the
  // palette's own; pale gray is only for a missing widget.
  return w ? menuColorFromQ(w->palette().color(QPalette::Window)) : IColor(IColor::paleGray);
}
IColor IMenu::menuForegroundColor(unsigned long submenu) const {
  QWidget* w = menuWidget(*impl_, submenu);
  return w ? menuColorFromQ(w->palette().color(QPalette::WindowText)) : IColor(IColor::black);
}
IMenu& IMenu::setMenuFont(const IFont& font) {
  if (impl_->bar) impl_->bar->setFont(font.data().font);
  return *this;
}
IFont IMenu::menuFont() const {
  IFont f;
  if (impl_->bar) fontDataOf(f) = impl_->bar->font();
  return f;
}
IMenu& IMenu::enableMenu(bool enabled) {
  if (impl_->bar) impl_->bar->setEnabled(enabled);
  return *this;
}
bool IMenu::isMenuEnabled() const { return impl_->bar && impl_->bar->isEnabled(); }
IMenu& IMenu::showMenu(bool visible) {
  if (impl_->bar) impl_->bar->setVisible(visible);
  return *this;
}
// Asks whether the bar was hidden and not whether it is on screen, so a bar in a window not yet
// shown counts as shown.
bool IMenu::isMenuShown() const { return impl_->bar && !impl_->bar->isHidden(); }

// Turns an existing item into a submenu, keeping its action, id, position and text; one that
// already has a menu is left unchanged. Entries can then be added under the same id.
IMenu& IMenu::setSubmenu(unsigned long id) {
  QAction* a = impl_->item(id);
  if (a->menu()) return *this;
  QMenu* menu = impl_->newSubmenu(id, a->text());
  a->setMenu(menu);
  impl_->submenus[id] = menu;
  return *this;
}

IMenu& IMenu::setDefaultItem(unsigned long id) {
  QAction* a = impl_->item(id);
  // The former default may have gone as part of a deleted submenu, where deleteItem resets only
  // the id it was called with; the count check keeps operator[] from creating a null entry.
  if (impl_->defaultItem && impl_->items.count(impl_->defaultItem)) {
    QFont plain = impl_->items[impl_->defaultItem]->font();
    plain.setBold(false);
    impl_->items[impl_->defaultItem]->setFont(plain);
  }
  QFont bold = a->font();
  bold.setBold(true);
  a->setFont(bold);
  impl_->defaultItem = id;
  // The parent test admits items made by newItem and leaves out addSubmenu entries, whose action
  // belongs to their own menu.
  if (auto* popUp = qobject_cast<QMenu*>(impl_->bar.data()); popUp && a->parent() == popUp)
    popUp->setDefaultAction(a);
  return *this;
}

unsigned long IMenu::defaultItem() const { return impl_->defaultItem; }

unsigned long IMenu::numberOfItems(unsigned long submenu) const {
  return static_cast<unsigned long>(impl_->container(submenu)->actions().size());
}

unsigned long IMenu::itemIdAt(unsigned long index, unsigned long submenu) const {
  const QList<QAction*> actions = impl_->container(submenu)->actions();
  if (index >= static_cast<unsigned long>(actions.size()))
    ITHROW(IInvalidParameter(std::string("menu position " + std::to_string(index) + " does not exist").c_str()));
  // With item 21, a separator and item 22 in a menu, index 1 gives 0, index 2 gives 22 and index 3
  // throws above.
  for (const auto& [id, a] : impl_->items)
    if (a == actions[static_cast<qsizetype>(index)]) return id;
  return 0;
}

IMenu& IMenu::selectItem(unsigned long id) {
  QAction* a = impl_->item(id);
  // An item taken off its menu, or lying in a submenu that was taken off, sends no command, just
  // as a disabled one.
  if (a->isEnabled() && impl_->reachable(a)) a->trigger();
  return *this;
}

IMenu& IMenu::highlightItem(unsigned long id) {
  QAction* a = impl_->item(id);
  // Sends the event that hovering would send, without moving the highlight on the screen.
  impl_->sendToFrame(IMessageId::menuSelect,
                     IEventData(static_cast<unsigned short>(id), impl_->flagsOf(a)));
  return *this;
}

IMenu& IMenu::endMenu() {
  impl_->sendToFrame(IMessageId::menuSelect, IEventData(0xFFFF, IMenuEvent::closed));
  return *this;
}

namespace {
// The live menu bars of each frame window, the one made last at the back.
std::map<const IFrameWindow*, std::vector<IMenuBar*>>& frameMenuBars() {
  static std::map<const IFrameWindow*, std::vector<IMenuBar*>> bars;
  return bars;
}
}  // namespace

IMenuBar::IMenuBar(IFrameWindow* frame) {
  if (!frame) ITHROW(IInvalidParameter("IMenuBar: frame != 0"));
  impl_->frame = frame;
  auto* window = static_cast<QMainWindow*>(frame->impl().widget.data());
  // QMainWindow creates its bar on the first call and returns the same one later, so several
  // IMenuBar objects on one frame work on one widget.
  QMenuBar* bar = window->menuBar();
  bar->setNativeMenuBar(false);
  impl_->bar = bar;
  frameMenuBars()[frame].push_back(this);
}

IMenuBar::~IMenuBar() {
  auto& bars = frameMenuBars();
  if (auto it = bars.find(static_cast<const IFrameWindow*>(impl_->frame)); it != bars.end()) {
    std::erase(it->second, this);
    // An empty list must not stay, because IMenuBar::of calls back() on whatever it finds. With
    // bars A and B made in that order, it gives B, and A once B is destroyed.
    if (it->second.empty()) bars.erase(it);
  }
  // The window owns the bar, so it is emptied and not deleted; the cast gives null if the window
  // has gone first.
  if (auto* bar = qobject_cast<QMenuBar*>(impl_->bar.data())) bar->clear();
}

IMenuBar* IMenuBar::of(const IFrameWindow* frame) {
  const auto& bars = frameMenuBars();
  const auto it = bars.find(frame);
  return it == bars.end() ? nullptr : it->second.back();
}

IPopUpMenu::IPopUpMenu(IWindow* owner) {
  if (!owner || !owner->impl().widget) ITHROW(IInvalidParameter("IPopUpMenu: owner != 0"));
  impl_->frame = owner;
  auto* menu = new QMenu(owner->impl().widget);
  // The pop-up is itself a QMenu, so it gets highlight, close and F1 handling here; for a bar only
  // the submenus get it.
  impl_->wire(menu);
  impl_->bar = menu;
}

// The menu is a child of the owner's widget and may already be gone, in which case the pointer is
// null.
IPopUpMenu::~IPopUpMenu() { delete impl_->bar.data(); }

// The point is in the coordinates of the window given, or of the owner if none is, and is mapped
// to the screen.
IPopUpMenu& IPopUpMenu::show(const IPoint& where, const IWindow* of) {
  auto* menu = qobject_cast<QMenu*>(impl_->bar.data());
  if (!of) of = impl_->frame;
  QWidget* owner = of ? of->impl().widget.data() : nullptr;
  if (!menu || !owner) ITHROW(IInvalidRequest("IPopUpMenu::show: the window is gone"));
  // Not modal: the items' commands reach the owner through its events.
  menu->popup(owner->mapToGlobal(QPoint(static_cast<int>(where.x()), static_cast<int>(where.y()))));
  return *this;
}

bool IPopUpMenu::isShowing() const {
  auto* menu = qobject_cast<QMenu*>(impl_->bar.data());
  return menu && menu->isVisible();
}

IPopUpMenu& IPopUpMenu::hide() {
  if (auto* menu = qobject_cast<QMenu*>(impl_->bar.data())) menu->hide();
  return *this;
}

IPopUpMenu& IPopUpMenu::whenClosed(std::function<void()> closed) {
  if (auto* menu = qobject_cast<QMenu*>(impl_->bar.data()))
    QObject::connect(menu, &QMenu::aboutToHide, menu, [closed = std::move(closed)] { closed(); });
  return *this;
}

// ---- menus and accelerators from resources ------------------------------------------

namespace {

void addTemplateItems(IMenu& menu, const std::vector<plat::MenuItemTemplate>& items,
                      unsigned long into) {
  for (const plat::MenuItemTemplate& item : items) {
    if (item.flags & plat::MenuItemTemplate::separator) {
      menu.addSeparator(into);
      continue;
    }
    if (item.flags & plat::MenuItemTemplate::submenu) {
      // The text goes in unconverted because the adding methods apply menuText themselves. The
      // submenu is registered by this call, which the recursion below needs.
      menu.addSubmenu(item.id, IString(item.text), into);
      addTemplateItems(menu, item.items, item.id);
    } else {
      menu.addText(item.id, IString(item.text), into);
    }
    // State comes last because these calls find the item by id; separators have already left the
    // loop.
    if (item.flags & plat::MenuItemTemplate::disabled) menu.disableItem(item.id);
    if (item.flags & plat::MenuItemTemplate::checked) menu.checkItem(item.id);
  }
}

template <class T, class Decode>
T decodeResource(const IResourceId& id, plat::ResourceType type, const char* what, Decode decode) {
  const IResourceLibrary& library = id.resourceLibrary();
  try {
    return decode(library.resource(type, id.id()));
  } catch (const plat::Error& e) {
    ITHROW(IAccessError((std::string(e.what()) + " (" + what + " " + std::to_string(id.id()) +
                         " of " + std::string(library.fileName()) + ")").c_str()));
  }
}

}  // namespace

static plat::MenuTemplate menuResource(const IResourceId& menuId) {
  return decodeResource<plat::MenuTemplate>(menuId, plat::ResourceType::Menu, "menu",
                                            [](const std::string& p) { return plat::decodeMenu(p); });
}

// After the delegated constructor returns, the object counts as built, so a resource that fails
// here still runs the destructor, which takes the bar out of the frame's list.
IMenuBar::IMenuBar(const IResourceId& menuId, IFrameWindow* frame) : IMenuBar(frame) {
  addTemplateItems(*this, menuResource(menuId).items, 0);
}

IPopUpMenu::IPopUpMenu(const IResourceId& menuId, IWindow* owner) : IPopUpMenu(owner) {
  addTemplateItems(*this, menuResource(menuId).items, 0);
}

IMenu& IMenu::setSubmenu(unsigned long id, const IResourceId& menuId) {
  // Decoded first, so a bad resource throws before the item is changed. If the item already is a
  // submenu, the new entries follow its present ones.
  const plat::MenuTemplate menu = menuResource(menuId);
  setSubmenu(id);
  addTemplateItems(*this, menu.items, id);
  return *this;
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
  // A shortcut of the window for every key of the table.
  void bind(IWindow* on);
};

IAccelerator::IAccelerator(const IResourceId& tableId, IWindow* window)
    : impl_(std::make_unique<Impl>()) {
  if (!window || !window->impl().widget) ITHROW(IInvalidParameter("IAccelerator: window != 0"));
  impl_->table = decodeResource<std::vector<plat::AcceleratorEntry>>(
      tableId, plat::ResourceType::Accelerators, "accelerator table",
      [](const std::string& p) { return plat::decodeAccelerators(p); });
  // The table has to be complete by now, since bind makes one shortcut per entry and does not
  // follow later changes.
  impl_->bind(window);
}

IAccelerator::IAccelerator(const std::vector<std::pair<std::string, unsigned long>>& table, IWindow* window)
    : impl_(std::make_unique<Impl>()) {
  if (!window || !window->impl().widget) ITHROW(IInvalidParameter("IAccelerator: window != 0"));
  for (const auto& [key, command] : table)
    impl_->table.push_back(plat::AcceleratorEntry{key, static_cast<std::uint32_t>(command)});
  impl_->bind(window);
}

void IAccelerator::Impl::bind(IWindow* on) {
  window = on;
  for (const plat::AcceleratorEntry& e : table) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromUtf8(e.key.c_str())),
                                   window->impl().widget);
    // The lambda keeps the number itself and so does not depend on the table entry.
    const unsigned long command = e.command;
    QObject::connect(shortcut, &QShortcut::activated, [this, command] { fire(command); });
    shortcuts.push_back(shortcut);
  }
}

IAccelerator::~IAccelerator() {
  // Shortcuts are children of the window's widget; those destroyed with it read as null here, and
  // deleting null does nothing.
  for (auto& s : impl_->shortcuts) delete s.data();
}

unsigned long IAccelerator::commandFor(const IString& key) const {
  // Compares the key's text, ignoring case, so "ctrl+s" finds "Ctrl+S"; if a key is listed twice,
  // the first entry wins.
  for (const plat::AcceleratorEntry& e : impl_->table)
    if (plat::equalsNoCase(e.key, std::string(key))) return e.command;
  return 0;
}

unsigned long IAccelerator::count() const { return impl_->table.size(); }

// Fires the command directly and not through a QShortcut, so the window need not be active. 0 from
// commandFor means no such key, so an entry with command 0 gives false too.
bool IAccelerator::press(const IString& key) {
  const unsigned long command = commandFor(key);
  if (command == 0) return false;
  impl_->fire(command);
  return true;
}
