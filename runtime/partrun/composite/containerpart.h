// The container control part of a generated application: items the
// program adds by definition texts ("ID TEXT ICON PARENT VALUES..."), shown
// as a tree or as the rows of a details view whose columns show the item's
// text, icon, text values or icon values. The program makes one item and
// one column current and reads and changes them; it selects, edits,
// removes, deletes, sorts, expands and collapses items, and hears SELECT,
// ENTER, EXPANDED, COLLAPSED and POPUP besides the mouse, key and focus
// events. The part owns its items.
#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/gui/icontainer.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

// One item: its text and icon file, its parent's id, and the values of the
// text and icon columns (at most 15 and 5).
class PLAT_TEST_EXPORT ContainerItem : public IContainerObject {
public:
  static constexpr std::size_t kTextSlots = 15, kIconSlots = 5;
  // The data of the item's icon column, and of the icon columns' slot k.
  static constexpr unsigned long kIconData = 0x10000, kIconSlotData = 0x20000;
  ContainerItem(const IString& text, std::uint32_t id, std::uint32_t parentId);
  IString columnText(unsigned long dataIndex) const override;
  QImage columnIcon(unsigned long dataIndex) const override;
  QImage iconPicture() const override { return iconPicture_; }
  // The item's icon, or slot k's, from the file; false, and the icon as it
  // was, when the file gives none.
  bool setIconFile(const IString& file);
  bool setColumnIconFile(std::size_t slot, const IString& file);

  std::uint32_t id;
  std::uint32_t parentId;
  IString iconFile;
  std::array<IString, kIconSlots> columnIcons;
  std::array<IString, kTextSlots> columnTexts;

private:
  QImage iconPicture_;
  std::array<QImage, kIconSlots> columnPictures_;
};

class PLAT_TEST_EXPORT ContainerControlDControl : public DControlBase {
public:
  ContainerControlDControl(const PartSetting& setting, const IRectangle& rect);
  ~ContainerControlDControl() override;
  IWindow* window() override { return control_.get(); }
  IContainerControl& control() { return *control_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  // ENTER and MOUSEEXIT come once the program has actions for the part.
  void attachOptionalHandlers() override;
  // A running container takes any arrangement request (2 and 3 switch its
  // arrangement option); only the check by name holds ARRANGE to 1.
  bool takesAnyValue(const char* name) const override;

  void setLabel(const IString& text);
  // Views 1 to 4: 2 the tree, 3 the details view; 1 and 4 (the icon views)
  // show as the tree.
  void setView(std::uint32_t view);
  // Kind 1 the item's text, 2 its icon, 3 a text column, 4 an icon column;
  // any other kind adds nothing.
  void addColumn(std::uint32_t kind, const IString& heading, std::uint32_t width, std::uint32_t headingStyle,
                 std::uint32_t dataStyle);
  // 1 made, 0 refused (id 0) or an icon column's file that gave no icon
  // (the item is kept).
  int addItem(const IString& definition);
  ContainerItem* findItem(std::uint32_t id) const;
  std::uint32_t nextItemId() { return ++nextId_; }
  const std::string& columnTypes() const { return columnTypes_; }

  // Told by the control.
  void fireTreeEvent(ContainerItem* item, bool expanded);
  void fireSelect();
  std::int32_t fireEnter();
  std::int32_t firePopUp(ContainerItem* item);
  // A double click's enter waits for the button's release.
  void setEnterPending() { enterPending_ = 1; }
  // After MOUSEDOWN: true when the press lies on a selected item (the
  // control then keeps its selection); after MOUSEUP the pending ENTER.
  bool pressedOnSelected(const IPoint& at);
  void released();
  std::int32_t fireColumnSelect(unsigned long column);

private:
  class ContainerEventHandler;
  class PressHandler;
  int enterPending_ = 0;
  // The item and everything below it leave the control and the map; they
  // are freed.
  void deleteTree(ContainerItem* item);
  void deleteAll();
  // Selects the item as the user would: SELECT when it was not selected.
  void select(ContainerItem* item);
  // The cell of the current item in the current column: 0, 6 or 39.
  std::int32_t readCell(IString& value);
  std::int32_t writeCell(const IString& value);
  void sortBy(std::uint32_t column, bool descending);
  // The letter's slot of column `column` (from 1): the columns of that
  // letter before it.
  std::size_t slotOf(std::size_t column) const;
  std::string idList(const std::vector<IContainerObject*>& objects) const;

  std::unique_ptr<IContainerControl> control_;
  std::unique_ptr<ContainerEventHandler> handler_;
  std::unique_ptr<PressHandler> events_;
  std::vector<std::unique_ptr<IContainerColumn>> columns_;
  std::map<std::uint32_t, ContainerItem*> itemMap_;
  std::vector<std::unique_ptr<ContainerItem>> items_;
  std::uint32_t nextId_ = 0, currentId_ = 0, currentColumn_ = 1;
  std::size_t stringColumns_ = 0, iconColumns_ = 0;
  std::string columnTypes_;
  char delimiter_ = '_';
  std::uint32_t view_ = 2;
  IString title_;
  bool titleShown_ = true, enterOn_ = false, quietTree_ = false;
};

TControl* containerControlDescriptor();

}  // namespace partrun
