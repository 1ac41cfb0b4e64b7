// The progress bar part of a generated application: the program sets its
// range, step and position and steps it.
#pragma once

#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class PLAT_TEST_EXPORT ProgressBarDControl : public DControlBase {
public:
  // A range or step of 0 or above 65535 keeps the bar's own (100, 10).
  ProgressBarDControl(const PartSetting& setting, const IRectangle& rect, std::int32_t range, std::int32_t step);
  ~ProgressBarDControl() override;
  IWindow* window() override { return bar_.get(); }
  IProgressIndicator& bar() { return *bar_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  unsigned long step() const { return step_; }

private:
  std::unique_ptr<IProgressIndicator> bar_;
  unsigned long step_ = 10;
};

TControl* progressBarDescriptor();

}  // namespace partrun
