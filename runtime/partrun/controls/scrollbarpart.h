// The scroll bar parts of a generated application (vertical and horizontal,
// one class): the program reads and sets the scroll box's position, the
// range and the visible item count, steps by a line or a page, and each move
// fires SCROLL with the new POSITION.
#pragma once

#include <memory>

#include "platform/classlib/gui/icontrols.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class PLAT_TEST_EXPORT ScrollBarDControl : public DControlBase {
public:
  // `style`: the bar's control styles (kControlTabStop, kControlGroup).
  ScrollBarDControl(const PartSetting& setting, const IRectangle& rect, bool vertical, unsigned long range,
                    unsigned long visibleCount, std::uint32_t style = 0);
  ~ScrollBarDControl() override;
  IWindow* window() override { return bar_.get(); }
  IScrollBar& bar() { return *bar_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  bool takesAnyValue(const char* name) const override;
  void fireScroll();

private:
  std::unique_ptr<IScrollBar> bar_;
};

// One descriptor a direction: the same table, each with its own type name.
TControl* scrollBarDescriptor(bool vertical);

}  // namespace partrun
