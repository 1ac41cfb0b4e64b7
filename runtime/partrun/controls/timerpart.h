// The timer part of a generated application: a part without a control that
// fires TICK every interval x multiplier milliseconds while it runs. The
// program starts, stops and pauses it (TIMERMODE 1, 2, 3) and reads or sets
// its tick count; linked parts see its state and count and can start, stop
// or count it. Ticks that fall while the run time shows its selection box
// are dropped.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/controlkit/components/nonvisual.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class PLAT_TEST_EXPORT TimerDControl : public DControlBase {
public:
  TimerDControl(const PartSetting& setting, const IRectangle& rect);
  ~TimerDControl() override;
  IWindow* window() override { return timer_.get(); }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  VUV_ATTR_TYPE queryLinkAttributeType(const char* name) override;
  std::int32_t queryLinkAttributeValue(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void addLinkTarget(DControl* target) override;
  void linkReceived(controlkit::DEvent* event) override;

  void start();
  void stop();
  void pause() { paused_ = 1; }
  void setMultiplier(std::uint32_t value) { multiplier_ = value ? value : 1; }
  void setTickCount(std::uint32_t value);
  void setInterval(unsigned long milliseconds) { timer_->timer().setInterval(milliseconds); }
  void show(bool visible) { timer_->show(visible ? 1 : 0); }
  std::uint32_t tickCount() const { return tickCount_; }
  std::int32_t isRunning() const { return runningState_; }
  // One timer message of the part's window; true when TICK was handled.
  bool tick(IEvent& event);

private:
  class Ticks;

  std::unique_ptr<controlkit::ATimer> timer_;
  std::unique_ptr<Ticks> ticks_;
  std::int32_t runningState_ = 0;
  std::uint32_t tickCount_ = 0;
  std::uint32_t intervalCounter_ = 0;
  std::uint32_t multiplier_ = 1;
  std::int32_t paused_ = 0;
};

TControl* timerDescriptor();

}  // namespace partrun
