// The live text spin button: it spins through a list of texts the
// application adds and removes, fires its events as the user spins, tells
// linked parts when spinning ends and shows the text at the position a
// linked part offers.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/controls/valueparts.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"

namespace partrun {

class PLAT_TEST_EXPORT TextSpinButtonDControl : public DControlBase {
public:
  TextSpinButtonDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                         const IString& partName, std::uint32_t id, IWindow* parentWindow, IWindow* ownerWindow,
                         const IRectangle& rect, ComponentObject* component);
  ~TextSpinButtonDControl() override;
  IWindow* window() override { return spin_.get(); }
  ITextSpinButton& spinButton() { return *spin_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;
  // CHANGE, and the focus and pop-up events of the field.
  void attachOptionalHandlers() override;

private:
  std::unique_ptr<ITextSpinButton> spin_;
  std::unique_ptr<SpinEventHandler> handler_;
  // Kept for the application and offered to linked parts; they bound
  // nothing in a list of texts.
  std::int32_t maximum_ = 0, minimum_ = 0;
};

}  // namespace partrun
