// Menus of a frame window. Choosing an item sends the frame a command event
// with the item's id (menu source); moving through the menu sends menu-select
// events (item id and flags; both all ones when the menu closes), and opening
// a submenu sends IMessageId::initMenuPopup with the submenu's id.
#pragma once

#include <functional>
#include <memory>

#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/istring.h"
#include "platform/classlib/gui/ground/iresourceid.h"
#include "platform/classlib/gui/ground/igraphics.h"
#include "platform/classlib/gui/ground/mnemonics.h"
#include "platform/win/exports.h"

class IFrameWindow;
class IWindow;

// One item of a menu as an object of its own: its id, style and attribute.
// The menus themselves hold their items by id; this is what a caller that
// handles items one by one keeps.
class IMenuItem {
public:
  enum Style : unsigned long { noStyle = 0, text = 1, separator = 2, submenu = 4 };
  enum Attribute : unsigned long { noAttribute = 0, checked = 1, disabled = 2 };
  explicit IMenuItem(unsigned long id, Style style = text, Attribute attribute = noAttribute)
      : id_(id), style_(style), attribute_(attribute) {}
  virtual ~IMenuItem() = default;
  unsigned long id() const { return id_; }
  Style style() const { return style_; }
  Attribute attribute() const { return attribute_; }

private:
  unsigned long id_;
  Style style_;
  Attribute attribute_;
};

// menuItemShownText (ground/mnemonics.h) gives a menu item's text of a
// resource in the window system's form.

class PLAT_EXPORT IMenu {
public:
  virtual ~IMenu();
  IMenu(const IMenu&) = delete;
  IMenu& operator=(const IMenu&) = delete;

  // Items go into the submenu with id intoSubmenu, or the top level for 0.
  // The top level may be set to one of the submenus: what names no submenu
  // (0) then goes there, and 0 sets the menu's own top level again
  // (IInvalidParameter when there is no such submenu).
  IMenu& setTopLevel(unsigned long submenu);
  unsigned long topLevel() const;
  IMenu& addText(unsigned long id, const IString& text, unsigned long intoSubmenu = 0);
  IMenu& addSubmenu(unsigned long id, const IString& text, unsigned long intoSubmenu = 0);
  IMenu& addSeparator(unsigned long intoSubmenu = 0);
  // Adds an item directly after the item `after`, in the menu that holds it
  // (at the end of the top level while `after` is taken off; IInvalidParameter
  // when there is no such item).
  IMenu& addTextAfter(unsigned long id, const IString& text, unsigned long after);
  IMenu& deleteItem(unsigned long id);
  // Takes an item off the menu that shows it and keeps it, with its text,
  // states, picture and submenu, until restoreItemAt puts it back; an item
  // taken off cannot be chosen (IInvalidParameter when there is no such item).
  IMenu& removeItem(unsigned long id);
  // Puts an item back before the entry at `index` of the top level or of a
  // submenu (at the end when there is none); an item still shown moves there.
  IMenu& restoreItemAt(unsigned long id, unsigned long index, unsigned long intoSubmenu = 0);
  // Inserts an item before the entry at `index` of the top level or of a
  // submenu (at the end when there is none).
  IMenu& addTextAt(unsigned long id, const IString& text, unsigned long index, unsigned long intoSubmenu = 0);
  // Shows the picture of `file` beside the item's text (an empty name
  // removes it); false, and nothing changed, when the file is no picture.
  bool setItemImage(unsigned long id, const IString& file);
  // Deletes every item of the top level or of a submenu, separators too.
  IMenu& deleteAllItems(unsigned long submenu = 0);
  bool containsItem(unsigned long id) const;

  IMenu& enableItem(unsigned long id, bool enabled = true);
  IMenu& disableItem(unsigned long id) { return enableItem(id, false); }
  bool isItemEnabled(unsigned long id) const;
  IMenu& checkItem(unsigned long id, bool checked = true);
  IMenu& uncheckItem(unsigned long id) { return checkItem(id, false); }
  bool isItemChecked(unsigned long id) const;
  IMenu& setItemText(unsigned long id, const IString& text);
  // The item shows as a separator line (it keeps its id).
  IMenu& setItemSeparator(unsigned long id, bool separator = true);
  bool isItemSeparator(unsigned long id) const;
  IString itemText(unsigned long id) const;

  // Turns an item into a submenu: an empty one, or the items of a menu
  // resource (IAccessError when the resource is missing or damaged).
  IMenu& setSubmenu(unsigned long id);
  IMenu& setSubmenu(unsigned long id, const IResourceId& menuId);
  // The menu's default item (shown in bold; chosen by a double click on the
  // owner), 0 when none.
  IMenu& setDefaultItem(unsigned long id);
  unsigned long defaultItem() const;
  // The items of the top level or of a submenu, in order: an item's id, 0
  // for a separator.
  unsigned long numberOfItems(unsigned long submenu = 0) const;
  unsigned long itemIdAt(unsigned long index, unsigned long submenu = 0) const;

  // The colours of the menu (of the submenu with id `submenu`, 0 the menu
  // itself; a null colour is left as it is) and its font, and whether the
  // menu takes the user's choices and shows.
  IMenu& setMenuColors(const IColor* background, const IColor* foreground, unsigned long submenu = 0);
  IColor menuBackgroundColor(unsigned long submenu = 0) const;
  IColor menuForegroundColor(unsigned long submenu = 0) const;
  IMenu& setMenuFont(const IFont& font);
  IFont menuFont() const;
  IMenu& enableMenu(bool enabled = true);
  bool isMenuEnabled() const;
  IMenu& showMenu(bool visible = true);
  bool isMenuShown() const;

  // Acts as if the user chose the item (when it is enabled).
  IMenu& selectItem(unsigned long id);
  // Acts as if the pointer moved onto the item, or the menu closed.
  IMenu& highlightItem(unsigned long id);
  IMenu& endMenu();

  struct Impl;
  Impl& impl() const { return *impl_; }

protected:
  IMenu();
  std::unique_ptr<Impl> impl_;
};

class PLAT_EXPORT IMenuBar : public IMenu {
public:
  explicit IMenuBar(IFrameWindow* frame);
  // The menu of a resource library; IAccessError when missing or damaged.
  IMenuBar(const IResourceId& menuId, IFrameWindow* frame);
  ~IMenuBar() override;
  // The menu bar made last for the frame window and still alive, or null.
  static IMenuBar* of(const IFrameWindow* frame);
};

// A pop-up menu: its items send their commands to the owner window.
class PLAT_EXPORT IPopUpMenu : public IMenu {
public:
  explicit IPopUpMenu(IWindow* owner);
  IPopUpMenu(const IResourceId& menuId, IWindow* owner);
  ~IPopUpMenu() override;
  // Shows the menu at a point of `of` (the owner when null; top left
  // origin) and returns at once; it closes when an item is chosen or the
  // user clicks elsewhere.
  IPopUpMenu& show(const IPoint& where = IPoint(), const IWindow* of = nullptr);
  bool isShowing() const;
  // Closes the menu without choosing an item.
  IPopUpMenu& hide();
  // Runs `closed` each time the menu closes, an item chosen or not.
  IPopUpMenu& whenClosed(std::function<void()> closed);
};

// The accelerator table of a resource library on a window: each key gives
// the window a command event (accelerator source) with its command id.
class PLAT_EXPORT IAccelerator {
public:
  IAccelerator(const IResourceId& tableId, IWindow* window);
  // A table made by the program: each key ("Ctrl+Shift+W") with its command.
  IAccelerator(const std::vector<std::pair<std::string, unsigned long>>& table, IWindow* window);
  ~IAccelerator();
  IAccelerator(const IAccelerator&) = delete;
  IAccelerator& operator=(const IAccelerator&) = delete;
  // The command of a key as written in the table ("Ctrl+O"), 0 when none.
  unsigned long commandFor(const IString& key) const;
  unsigned long count() const;
  // Acts as if the key was pressed; false when the table has no such key.
  bool press(const IString& key);
private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
