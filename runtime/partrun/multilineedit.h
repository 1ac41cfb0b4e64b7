// The live multi-line edit: a text area of several lines whose text the
// application reads and changes whole, by line and by character, with the
// edit operations of the window on its selection.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/dynamic/handlers.h"

namespace partrun {

// The text as the application sees it, lines parted by carriage return and
// line feed, and as the window holds it, lines parted by a line feed.
PLAT_TEST_EXPORT IString applicationText(const IString& windowText);
PLAT_TEST_EXPORT IString windowText(const IString& applicationText);

class PLAT_TEST_EXPORT MultiLineEditDControl : public DControlBase {
public:
  MultiLineEditDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                        const IString& partName, std::uint32_t id, IWindow* parentWindow, IWindow* ownerWindow,
                        const IRectangle& rect, ComponentObject* component);
  ~MultiLineEditDControl() override;
  IWindow* window() override { return edit_.get(); }
  IMultiLineEdit& edit() { return *edit_; }
  std::int32_t queryAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  // CHANGE, and the focus, key, click and pop-up events of the window.
  void attachOptionalHandlers() override;

  // Dragging from and dropping onto the window, once switched on, stay on.
  void enableDrag() { dragEnabled_ = 1; }
  void enableDrop() { dropEnabled_ = 1; }

private:
  class Handler;
  // Cuts `text` (application form) to the window's limit and sets it whole.
  void setWholeText(IString text);
  std::int32_t setText(const char* name, const IString& value);
  std::int32_t setNumber(const char* name, std::int32_t value);

  std::unique_ptr<IMultiLineEdit> edit_;
  std::unique_ptr<Handler> handler_;
  std::unique_ptr<VDropHandler> drop_;  // text dropped on the window: "DROP"
  std::int32_t dragEnabled_ = 0, dropEnabled_ = 0;
  std::uint32_t insertPosition_ = 1, lineNumber_ = 1, selectionStart_ = 1, selectionEnd_ = 100000;
};

}  // namespace partrun
