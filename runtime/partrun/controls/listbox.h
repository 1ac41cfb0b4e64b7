// The live list box part: text items added, inserted in order, replaced,
// selected, searched and removed by the program, with an optional data text
// beside every item, the selection offered to linked parts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/dragdrop.h"

namespace partrun {

class PLAT_TEST_EXPORT ListBoxDControl : public DControlBase {
public:
  // `hasItemData`: an added text is "data" `dataDelimiter` "item text";
  // `splitItems`: an added text holds several items cut at `itemDelimiter`.
  // `selection`: the list's selection styles, kMultipleSelection and
  // kExtendedSelection (0: one item at a time).
  static constexpr std::uint32_t kMultipleSelection = 0x8, kExtendedSelection = 0x800;
  ListBoxDControl(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
                  std::uint32_t id, IWindow* parentWindow, IWindow* ownerWindow, const IRectangle& rect,
                  std::uint32_t selection, ComponentObject* component, std::int32_t hasItemData, char dataDelimiter,
                  std::int32_t splitItems, char itemDelimiter);
  ~ListBoxDControl() override;
  IWindow* window() override { return list_.get(); }
  IListBox& list() { return *list_; }
  // Item numbers past the last item answer 6 and change nothing.
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void attachOptionalHandlers() override;
  // The window style word's list styles: without kNoIntegralHeight the
  // list's height keeps to whole items (SIZETOFIT 1).
  static constexpr std::uint32_t kNoIntegralHeight = 0x100;
  void applyStyle(std::uint32_t style);
  // Once each: a drag carries the first selected item's text; a drop fires
  // "DROP".
  void enableDrag();
  void enableDrop();

private:
  // With SIZETOFIT: the height changed so that whole items fill the list.
  void fitHeight();
  class SelectEnterHandler;
  class PopUpHandler;
  std::vector<IString> pieces(const IString& value) const;
  // The item text of a piece; its data goes to `data`.
  IString prepared(const IString& piece, IString& data) const;
  void addItems(const IString& value);
  void insertItems(const IString& value);
  void search(const IString& value);
  bool present() const { return position_ >= 1 && position_ <= list_->count(); }

  std::unique_ptr<IListBox> list_;
  std::unique_ptr<SelectEnterHandler> handler_;
  std::unique_ptr<PartDragDrop> dragDrop_;
  std::unique_ptr<PopUpHandler> popUpHandler_;
  // The list's selection mode as set from the selection styles.
  void applySelectionMode();
  bool multiple_, extended_;
  std::uint32_t sequence_ = 4, position_ = 1;
  std::int32_t updateEnabled_ = 1;
  std::vector<IString> itemData_;
  std::int32_t hasItemData_;
  char dataDelimiter_;
  std::int32_t caseSensitive_ = 1;
  std::uint32_t searchType_ = 3;
  std::int32_t sizeToFit_ = 0;
  std::int32_t splitItems_;
  char itemDelimiter_;
};

}  // namespace partrun
