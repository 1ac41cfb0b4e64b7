// The live multi-line edit and outline box parts: a text area the program
// fills, reads line by line and selects in, and a frame drawn around other
// parts.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/controlkit/parttypes.h"
#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/dragdrop.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class PLAT_TEST_EXPORT MultiLineEditDControl : public DControlBase {
public:
  MultiLineEditDControl(const PartSetting& setting, const IRectangle& rect);
  ~MultiLineEditDControl() override;
  IWindow* window() override { return edit_.get(); }
  IMultiLineEdit& edit() { return *edit_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  // CHANGE on the user's edits, and the focus, key, click and pop-up events.
  void attachOptionalHandlers() override;
  // Dragging and dropping only go on: a drag carries the selected text (the
  // whole text without a selection), a drop fires "DROP".
  void enableDrag();
  void enableDrop();

private:
  class ChangeHandler;
  // The text as a program sets it: cut to the limit, no CHANGE of its own.
  void putText(const std::string& text);
  void selectRequested();

  std::unique_ptr<IMultiLineEdit> edit_;
  std::unique_ptr<ChangeHandler> handler_;
  std::unique_ptr<PartDragDrop> dragDrop_;
  std::uint32_t insertPosition_ = 1, lineNumber_ = 1, selectionStart_ = 1, selectionEnd_ = 100000;
  bool settingText_ = false;
};

class PLAT_TEST_EXPORT OutlineBoxDControl : public DControlBase {
public:
  // `style`: the first word of the window's style pair (IOutlineBox's styles).
  OutlineBoxDControl(const PartSetting& setting, const IRectangle& rect, std::uint32_t style);
  ~OutlineBoxDControl() override;
  IWindow* window() override { return box_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;

private:
  std::unique_ptr<IOutlineBox> box_;
};

// The descriptors of the two types; null for any other type.
TControl* textPartDescriptorOf(controlkit::ClassEnum type);

}  // namespace partrun
