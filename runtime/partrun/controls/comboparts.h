// The live combination box: an entry line with a list, filled one item or
// several separated items at a time, each item with an optional hidden
// value; it searches, selects and removes items, routes "SELECT",
// "ENTER", "CHANGE" and "DROPDOWN" and offers its selection to linked
// parts.
#pragma once

#include <memory>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/dragdrop.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class PLAT_TEST_EXPORT ComboBoxDControl : public DControlBase {
public:
  struct Setting {
    IString ioField;  // the attribute that carries the value, or empty
    bool hiddenValues = false;
    char valueSeparator = ';';
    bool severalItems = false;
    char itemSeparator = ',';
    IComboBox::Kind kind = IComboBox::dropDown;
  };
  ComboBoxDControl(const PartSetting& setting, const IRectangle& rect, const Setting& combo);
  ~ComboBoxDControl() override;
  IWindow* window() override { return box_.get(); }
  IComboBox& box() { return *box_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void attachOptionalHandlers() override;
  // REMOVELINK beside the table's ADDLINK and ALLOWLINK.
  bool servesLinkRows() const override { return true; }
  // The hover tip, the focus as it stands and the repaint, which the type's
  // table has no room for.
  const AttributeEntry* rowBehindTable(const char* name) const override;
  void setDataLength(std::uint32_t length) { dataLength_ = length; }
  // Enter and Tab move on to the next field; this box takes a field exit.
  void setFieldExit(std::int32_t on);
  // Non-zero: the open list shows whole items only.
  void setIntegralHeight(std::int32_t on);
  // Once each: a drag carries the entry line's text; a drop on the entry
  // line (a box without one takes none) fires "DROP".
  void enableDrag();
  void enableDrop();
  // Adds the items of `text` at the end of the list.
  void addItemsAtEnd(const IString& text);

private:
  class SelectEnterHandler;
  class FieldExitHandler;
  // The items of one added text: the whole text, or its non-empty pieces.
  std::vector<IString> itemsOf(const IString& text) const;
  // The shown part and the hidden value of one item.
  void split(const IString& item, IString& shown, IString& hidden) const;
  void addByMode(const IString& text);
  void search(const IString& text);
  // A selection shows the item's text in the entry line; Enter shows it
  // too, unless the user typed since the item was selected.
  void selected();
  void entered();

  std::unique_ptr<IComboBox> box_;
  std::unique_ptr<SelectEnterHandler> handler_;
  std::unique_ptr<FieldExitHandler> fieldExitHandler_;
  std::unique_ptr<PartDragDrop> dragDrop_;
  Setting setting_;
  std::vector<IString> values_;
  std::uint32_t addMode_ = 3;
  std::uint32_t position_ = 1;
  std::uint32_t searchKind_ = 3;
  std::int32_t fieldExit_ = 0;
  std::int32_t integralHeight_ = 0;
  bool typedSinceSelection_ = false;
  std::int32_t caseOption_ = 1;
  std::uint32_t dataLength_ = 0;
};

}  // namespace partrun
