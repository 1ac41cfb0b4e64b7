// The live parts that hold a number between limits: the slider, whose arm
// stands on one of its ticks, and the numeric spin button. Both fire their
// events as the user moves them, tell linked parts of the new value and take
// a value from a part linked to them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classlib/gui/icontrols.h"
#include "platform/classlib/gui/ihandler.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"

namespace partrun {

class PLAT_TEST_EXPORT SliderDControl : public DControlBase {
public:
  SliderDControl(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
                 std::uint32_t id, IWindow* parentWindow, IWindow* ownerWindow, const IRectangle& rect,
                 std::uint32_t increments, ComponentObject* component);
  ~SliderDControl() override;
  IWindow* window() override { return slider_.get(); }
  ISlider& slider() { return *slider_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;
  void attachOptionalHandlers() override;

  // 1, or 0 (nothing changed) when `minimum` is not below `maximum`; the
  // arm stays and the value follows it.
  std::int32_t setLimits(std::int32_t minimum, std::int32_t maximum);
  // The value within the limits; the arm moves to its tick.
  void setValue(std::int32_t value);
  std::int32_t value() const { return value_; }

private:
  class ArmMoveHandler;
  std::int32_t valueFromArm() const;
  // Moves the arm (within the ticks); linked parts hear of a move.
  void moveArmToTick(unsigned long tick);
  void changed(IEvent& event);

  std::unique_ptr<ISlider> slider_;
  std::unique_ptr<ArmMoveHandler> handler_;
  std::int32_t requestedMaximum_ = 100, requestedMinimum_ = 0, minimum_ = 0, maximum_ = 100, value_ = 50;
  std::uint32_t tickNumber_ = 1, tickCount_;
  std::vector<IString> tickLabels_;
  bool movingArm_ = false;
};

// The events of a spin button's window as part events: SPINUP and SPINDOWN
// for each press of an arrow, SPINEND when it ends (linked parts are then
// told), and CHANGE for a changed field once `changes` is on.
class PLAT_TEST_EXPORT SpinEventHandler : public IHandler {
public:
  explicit SpinEventHandler(DControlBase& part) : part_(part) {}
  bool dispatchHandlerEvent(IEvent& event) override;
  bool changes = false;

private:
  DControlBase& part_;
};

class PLAT_TEST_EXPORT SpinButtonDControl : public DControlBase {
public:
  SpinButtonDControl(TControl* descriptor, PartObject* partObject, const IString& parentName,
                     const IString& partName, std::uint32_t id, IWindow* parentWindow, IWindow* ownerWindow,
                     const IRectangle& rect, ComponentObject* component);
  ~SpinButtonDControl() override;
  IWindow* window() override { return spin_.get(); }
  ISpinButton& spinButton() { return *spin_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;
  // CHANGE, and the focus and pop-up events of the field.
  void attachOptionalHandlers() override;

private:
  std::unique_ptr<ISpinButton> spin_;
  std::unique_ptr<SpinEventHandler> handler_;
  std::int32_t maximum_ = 1, minimum_ = 0;
};

}  // namespace partrun
