// The live radio button and group box parts: labels resolved through the
// component with "~" as the mnemonic, a radio button's check state within
// its group, and both as link sources and targets.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"

namespace partrun {

// The label as a part shows it: a message reference resolved through the
// component, "~" made the mnemonic marker.
PLAT_TEST_EXPORT IString shownLabel(const IString& text, ComponentObject* component);

class PLAT_TEST_EXPORT RadioButtonDControl : public DControlBase {
public:
  // `ioField` names the program field the button stands for.
  RadioButtonDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                      const IString& partName, std::uint32_t id, IWindow* parentWindow, IWindow* ownerWindow,
                      const IString& ioField, const IRectangle& rect, ComponentObject* component);
  ~RadioButtonDControl() override;
  IWindow* window() override { return button_.get(); }
  IRadioButton& button() { return *button_; }
  std::int32_t queryAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void linkReceived(controlkit::DEvent* event) override;
  void attachOptionalHandlers() override;
  void setLabel(const IString& text) { button_->setText(shownLabel(text, component())); }
  // 1 checks the button (the others of its group lose their check), any
  // other value unchecks it alone; no SELECT either way.
  void setChecked(std::int32_t value);

private:
  class Handler;
  std::unique_ptr<IRadioButton> button_;
  std::unique_ptr<Handler> handler_;
  IString ioField_;
  bool setting_ = false;
};

class PLAT_TEST_EXPORT GroupBoxDControl : public DControlBase {
public:
  GroupBoxDControl(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
                   std::uint32_t id, IWindow* parentWindow, IWindow* ownerWindow, const IRectangle& rect,
                   ComponentObject* component);
  ~GroupBoxDControl() override;
  IWindow* window() override { return box_.get(); }
  std::int32_t queryAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;
  // Every new label is told to the linked parts.
  void setLabel(const IString& text);

private:
  std::unique_ptr<IGroupBox> box_;
};

}  // namespace partrun
