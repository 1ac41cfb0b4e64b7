// The live menu parts: the menu bar of a frame window, its menu items, the
// submenus that hang from items and the pop-up menus a program opens over a
// window. The menus are class-library menus; every menu part also has a
// hidden window of its own, so that it can take part links and window
// events like any other part.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "gui/controlkit/components/nonvisual.h"
#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/imenu.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"

namespace partrun {

// The ids of the items placed on one menu, in the order of placement.
class PLAT_TEST_EXPORT MenuItemList {
public:
  static constexpr std::uint32_t kCapacity = 60;
  // The position of the first entry equal to `id`, -1 when none.
  std::int32_t indexOfItem(std::uint32_t id) const;
  // False, and nothing stored, when the list is full.
  bool appendItem(std::uint32_t id, std::uint32_t& position);
  std::uint32_t itemCount() const { return count_; }

private:
  std::array<std::uint32_t, kCapacity> ids_{};
  std::uint32_t count_ = 0;
};

// What a menu item needs of the part that holds it: the class-library menu,
// the submenu of it that holds the items (0: the top level) and the list.
class PLAT_TEST_EXPORT MenuHolder {
public:
  virtual ~MenuHolder();
  virtual IMenu& menu() = 0;
  virtual unsigned long submenuId() const { return 0; }
  // The window whose command events carry the choices of the items.
  virtual IWindow* commandWindow() = 0;
  MenuItemList& items() { return items_; }
  // The holder whose part window is `window`, or null.
  static MenuHolder* of(IWindow* window);

protected:
  void registerWindow(IWindow* window);

private:
  MenuItemList items_;
  IWindow* registered_ = nullptr;
};

// The hidden window every menu part carries.
class PLAT_TEST_EXPORT MenuPartWindow {
protected:
  MenuPartWindow(std::uint32_t id, IWindow* parent);
  std::unique_ptr<IWindow> window_;
};

class PLAT_TEST_EXPORT MenuBarDControl : public DControlBase, public MenuHolder, private MenuPartWindow {
public:
  MenuBarDControl(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
                  std::uint32_t id, IFrameWindow* frame, ComponentObject* component);
  ~MenuBarDControl() override;
  IWindow* window() override { return window_.get(); }
  IMenu& menu() override { return *bar_; }
  IWindow* commandWindow() override { return frame_; }
  void setOwnerWindow(IWindow* window) { owner_ = window; }
  IWindow* queryOwnerWindow() const { return owner_; }
  std::int32_t indexOfItem(std::uint32_t id) const { return const_cast<MenuBarDControl*>(this)->items().indexOfItem(id); }

private:
  IFrameWindow* frame_;
  std::unique_ptr<IMenuBar> bar_;
  IWindow* owner_ = nullptr;
};

// A cascaded menu hanging from a menu item of another holder.
class PLAT_TEST_EXPORT VSubmenu : public DControlBase, public MenuHolder, private MenuPartWindow {
public:
  // Turns item `parentItemId` of `parent` into a submenu.
  VSubmenu(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
           std::uint32_t id, MenuHolder& parent, std::uint32_t parentItemId, IWindow* ownerWindow,
           ComponentObject* component);
  ~VSubmenu() override;
  IWindow* window() override { return window_.get(); }
  IMenu& menu() override { return parent_.menu(); }
  unsigned long submenuId() const override { return parentItemId_; }
  IWindow* commandWindow() override { return parent_.commandWindow(); }
  std::uint32_t parentItemId() const { return parentItemId_; }
  std::int32_t indexOfItem(std::uint32_t id) const { return const_cast<VSubmenu*>(this)->items().indexOfItem(id); }

private:
  MenuHolder& parent_;
  std::uint32_t parentItemId_;
};

class PLAT_TEST_EXPORT VPopUpMenu : public DControlBase, public MenuHolder, private MenuPartWindow {
public:
  VPopUpMenu(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
             std::uint32_t id, IWindow* ownerWindow, ComponentObject* component);
  ~VPopUpMenu() override;
  IWindow* window() override { return window_.get(); }
  IMenu& menu() override { return *menu_; }
  IWindow* commandWindow() override { return ownerWindow_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  // VISIBLE 1 opens the menu (99 without an owner, 46 without items), 0
  // closes it.
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void setOwner(IWindow* window) { owner_ = window; }
  IWindow* owner() const { return owner_; }
  std::int32_t indexOfItem(std::uint32_t id) const { return const_cast<VPopUpMenu*>(this)->items().indexOfItem(id); }
  bool isOpen() const { return menu_->isShowing(); }
  // Where the menu last opened, in the owner's coordinates.
  IPoint lastOpenedAt() const { return openedAt_; }

private:
  IWindow* ownerWindow_;
  std::unique_ptr<IPopUpMenu> menu_;
  IWindow* owner_ = nullptr;
  IPoint openedAt_;
};

class PLAT_TEST_EXPORT MenuItemDControl : public DControlBase {
public:
  // Places item `itemId` with `label` at the end of `holder`'s menu and
  // list; its choices arrive as command events on `menuWindow`. Without a
  // holder the item is bound to no menu and never placed.
  MenuItemDControl(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
                   std::uint32_t itemId, IWindow* menuWindow, MenuHolder* holder, ComponentObject* component);
  ~MenuItemDControl() override;
  IWindow* window() override { return window_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;
  // Lets choices of the item fire "MENUSELECT".
  void attachOptionalHandlers() override;
  // The label, resolved through the component and with "~" as the mnemonic;
  // linked parts hear of a change.
  void setLabel(const IString& text);
  void setAcceleratorText(const IString& text) { accelerator_ = text; }
  // The entry becomes a line without a text: it takes no label or picture,
  // and stays a line when hidden and shown again.
  void makeSeparator();
  bool isSeparator() const { return separator_; }
  std::uint32_t itemId() const { return itemId_; }
  // The holder of a placed item.
  MenuHolder& holder() { return *holder_; }
  // The item whose part window is `window`, or null.
  static MenuItemDControl* of(IWindow* window);
  std::uint32_t position() const { return position_; }
  bool placed() const { return placed_; }
  // The image file the item shows beside its text, empty for none.
  const IString& imageFile() const { return imageFile_; }

private:
  class SelectHandler;
  IString resolved(const IString& text) const;
  void hide();
  void show();
  // The item is placed and its menu still holds its entry (shown or not).
  bool onMenu() const;

  // The window of the menu that holds the item: the entry's parent.
  IWindow* menuWindow() const { return window_->parent(); }

  std::uint32_t itemId_;
  MenuHolder* holder_;
  // The item's entry as a window object (a hidden face), its parent the
  // menu's window.
  std::unique_ptr<controlkit::AMenuItem> window_;
  std::unique_ptr<SelectHandler> select_;
  IString label_, accelerator_, imageFile_;
  std::uint32_t position_ = 0;
  bool placed_ = false;
  bool separator_ = false;
  std::int32_t visible_ = 1, enabled_ = 1, checked_ = 0;
};

}  // namespace partrun
