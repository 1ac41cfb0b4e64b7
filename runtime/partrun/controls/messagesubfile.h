// The live message subfile part: lines of messages in a list box, added by
// message number or as text with their substitution variables ("%n", word n
// of the substitution text) filled, removed, selected and read.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/dragdrop.h"

namespace partrun {

// `text` word by word, each "%n" word replaced by word n of `words` (the
// characters after the number dropped, a word that is not there empty),
// joined by single blanks and stripped.
PLAT_TEST_EXPORT IString fillSubstitutions(const IString& text, const IString& words);

class PLAT_TEST_EXPORT MessageSubfileDControl : public DControlBase {
public:
  MessageSubfileDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                         const IString& partName, std::uint32_t id, IWindow* parentWindow, ComponentObject* component);
  ~MessageSubfileDControl() override;
  IWindow* window() override { return list_.get(); }
  IListBox& list() { return *list_; }
  // REMOVEMSG, GETITEM and SELECTED for a line that is not there answer 39
  // (GETITEM 6 past the last line), never asking the list for it.
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void attachOptionalHandlers() override;
  // Once each: a drag carries the first selected message; a drop fires "DROP".
  void enableDrag();
  void enableDrop();

private:
  class SelectEnterHandler;

  std::unique_ptr<IListBox> list_;
  std::unique_ptr<SelectEnterHandler> handler_;
  std::unique_ptr<PartDragDrop> dragDrop_;
  std::uint32_t position_ = 1;
  IString substitution_;
};

}  // namespace partrun
