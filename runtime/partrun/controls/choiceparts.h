// The live check box, radio button and group box: each owns its window
// control; the check box and radio button answer their check state as a
// number and as the text "1" or "0", pass it to their linked parts and
// route the user's choice as "SELECT".
#pragma once

#include <cstring>
#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

// True when `name` is the attribute name `wanted`.
inline bool isAttribute(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }

template <class Control>
class PLAT_TEST_EXPORT CheckDControl : public DControlBase {
public:
  // `ioField` names the attribute that carries the part's value as text,
  // empty when the part is no input/output field.
  CheckDControl(const PartSetting& setting, const IRectangle& rect, const IString& ioField);
  std::int32_t selectionIndex() const;
  ~CheckDControl() override;
  IWindow* window() override { return control_.get(); }
  Control& control() { return *control_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;
  void attachOptionalHandlers() override;
  void setLabel(const IString& text) { control_->setText(labelText(component(), text)); }
  void setChecked(bool on);

private:
  class ClickHandler;
  static bool isHelpSwitch(const char* name);
  std::unique_ptr<Control> control_;
  std::unique_ptr<ClickHandler> handler_;
  IString ioField_;
  // While the program or a link sets the check state: the control's
  // notification of the change fires no SELECT and reaches no linked part.
  bool settingState_ = false;
};

using CheckBoxDControl = CheckDControl<ICheckBox>;
using RadioButtonDControl = CheckDControl<IRadioButton>;

extern template class CheckDControl<ICheckBox>;
extern template class CheckDControl<IRadioButton>;

class PLAT_TEST_EXPORT GroupBoxDControl : public DControlBase {
public:
  GroupBoxDControl(const PartSetting& setting, const IRectangle& rect);
  ~GroupBoxDControl() override;
  IWindow* window() override { return box_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  // Every new label, from any path, tells the linked parts.
  void setLabel(const IString& text);
  // As a link source the box offers its label ("STRING", and "VALUE" for a
  // label of digits); a new target hears of the label at once; as a target
  // it takes the source's text.
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;

private:
  std::unique_ptr<IGroupBox> box_;
};

}  // namespace partrun
