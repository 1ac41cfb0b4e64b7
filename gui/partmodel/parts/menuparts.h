// The menu parts: the menu bar, submenu and pop-up menu over their base
// PMenuWindow (which holds only menu items and stands where its kind may),
// and the menu item, which holds at most one submenu and keeps the class
// library's attribute word of its live item.
#pragma once

#include "gui/partmodel/parts/partclasses.h"

inline constexpr unsigned long kMenuGroup = 34000;
inline constexpr unsigned long kMenuItemGroup = 25000;
inline constexpr unsigned long kSubmenuGroup = 26000;

// The base of the menu bar, submenu and pop-up menu: a submenu stands below
// a menu item, any other menu on a frame window of a real part type
// (reason 1); only menu items are taken as children (reason 2).
class PLAT_EXPORT PMenuWindow : public KAPESContainerPart {
public:
  QWidget* getMenuBarIWindow(Environment* ev) { return get_pIWindow(ev); }
  unsigned long sizingDirections(Environment*) override { return 0; }
  unsigned long numberOfIDsRequired(Environment*) override { return 2; }
  // A new menu gets its first item at once.
  const char* implicitChildClass(Environment*) override { return "KAPESMenuItem"; }
  bool checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) override;
  bool mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check, bool quiet) override;
  // The menu form of the builder's style change; nothing else.
  void setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) override;

protected:
  // The line of a top menu: common items, version, styles with enabled and
  // visible, event links.
  IString topMenuLine(Environment* ev);
};

// The menu bar: its line holds only the common, version and event items.
class PLAT_EXPORT KAPESMenuBar : public PMenuWindow {
public:
  bool isMoveable(Environment*) override { return false; }
  IString getAttributesAsString(Environment* ev) override { return topMenuLine(ev); }
};

class PLAT_EXPORT KAPESSubmenu : public PMenuWindow {
public:
  bool isMoveable(Environment*) override { return false; }
  // The submenu is made and destroyed under its menu item's identifier.
  unsigned long getConstructorID(Environment* ev) override { return getParentID(ev); }
  unsigned long getDestructorID(Environment* ev) override { return getParentID(ev); }
  // The submenu's line names the menu item it hangs below (0 without one).
  IString getAttributesAsString(Environment* ev) override;
};

// The pop-up menu: placed off the window when new; the live frame window,
// live menu and item identifier the factory gives it are never stored.
class PLAT_EXPORT KAPESPopUpMenu : public PMenuWindow {
public:
  QWidget* get_pIFrameWindow(Environment*) const { return frameWindow_; }
  void set_pIFrameWindow(Environment*, QWidget* window) { frameWindow_ = window; }
  QWidget* get_pIMenuBar(Environment*) const { return menuBar_; }
  void set_pIMenuBar(Environment*, QWidget* menu) { menuBar_ = menu; }
  unsigned long get_ulIMenuItemID(Environment*) const { return menuItemId_; }
  void set_ulIMenuItemID(Environment*, unsigned long id) { menuItemId_ = id; }
  bool isMoveable(Environment*) override { return true; }
  unsigned long numberOfIDsRequired(Environment*) override { return 4; }
  // The pop-up's window stands apart, owned by its parent's live window.
  QWidget* getConstructorControlOwner(Environment* ev, QWidget*) override;
  // The item of the pop-up's window shows the pop-up's new name.
  void afterSettingName(Environment* ev) override;
  void initDefaultAttributes(Environment* ev) override;
  IString getAttributesAsString(Environment* ev) override { return topMenuLine(ev); }

  static constexpr long kOffWindow = 123456;

private:
  QWidget* frameWindow_ = nullptr;
  QWidget* menuBar_ = nullptr;
  unsigned long menuItemId_ = 0;
};

// The menu item: stands in a top menu or a submenu (reason 1), takes one
// submenu (reason 2 for any other child, 3 for a second).
class PLAT_EXPORT KAPESMenuItem : public KAPESContainerPart {
public:
  CONTROLKIT_MENUITEM_ATTRIBUTES(PARTMODEL_SCHEMA_ACCESSOR, _)
  unsigned long getAttributes(Environment* ev) override { return _get_ul_Attributes(ev); }
  // The live item takes the word first, then the part keeps it.
  void setAttributes(Environment* ev, unsigned long value) override;
  void setStyles(Environment* ev, unsigned long styles, unsigned long extStyles) override;
  // Whether the item's top menu has its live window (the item lives in it);
  // false without a top menu, a failure to find one freed.
  bool isIWindowInstantiated(Environment* ev) const override;
  bool isMoveable(Environment*) override { return false; }
  unsigned long sizingDirections(Environment*) override { return 0; }
  unsigned long getMinorVersion(Environment*) override { return kMenuItemMinorVersion; }
  // The item's live item goes from its menu (it has no window of its own).
  void deleteIWindow(Environment* ev) override;
  bool checkMakeIWindowPreconditions(Environment* ev, PWindow* parentPart) override;
  bool mayPWindowBeAdded(Environment* ev, PWindow* child, const char* className, bool check, bool quiet) override;
  void initDefaultAttributes(Environment* ev) override;
  void copyAttributes(Environment* ev, PWindow* target, bool flag) override;
  IString getAttributesAsString(Environment* ev) override;
  void initializeAttributesFromFile(Environment* ev, PartDefinitionReader& reader) override;
  void externalize_to_stream(CosPersistenceStream::Stream& stream) override;
  void internalize_from_stream(CosPersistenceStream::Stream& stream) override;
  void describeAttributes(Environment* ev, std::vector<std::pair<std::string, std::string>>& out) override;

  // Items recorded at this version carry their attribute word. Items at
  // the text window's layout (up to this version) were written by this
  // designer before the item kept its word and hold none (the controls
  // fixture has one), so they take the default word. Below the text
  // window's layout: the word and an older boolean (designer flag 0x2000).
  static constexpr unsigned long kMenuItemMinorVersion = 0x60000;

private:
  CONTROLKIT_MENUITEM_ATTRIBUTES(PARTMODEL_SCHEMA_MEMBER, _)
  PARTMODEL_SCHEMA_STORED
};
