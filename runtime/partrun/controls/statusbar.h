// The live status bar part: up to five panes along an edge of a frame
// window, their widths percentages of the frame's width; the program writes
// texts into the current pane and shows or hides the bar.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/classlib/gui/iframe.h"
#include "platform/classlib/gui/istatusbar.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"

namespace partrun {

class FrameServices;

class PLAT_TEST_EXPORT VStatusBar : public DControlBase {
public:
  static constexpr std::uint32_t kMaxPanes = 5;
  // Each pane value is width percent x 100 + border x 10 + alignment; the
  // first value with a width of 0 ends the panes.
  VStatusBar(TControl* descriptor, PartObject* partObject, const IString& parentName, const IString& partName,
             std::uint32_t id, IFrameWindow* frame, const std::array<std::uint32_t, kMaxPanes>& paneValues,
             bool atTop, ComponentObject* component);
  ~VStatusBar() override;
  IWindow* window() override { return bar_.get(); }
  IStatusBar& bar() { return *bar_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  // The pane edges from the frame's width; the frame calls it when resized.
  void layoutPanes();
  void setPaneText(std::uint32_t pane, const IString& text);
  std::uint32_t paneCount() const { return paneCount_; }

private:
  class Resizer;
  void show(bool shown);
  FrameServices* lendingTo() const;

  IFrameWindow* frame_;
  std::unique_ptr<IStatusBar> bar_;
  std::unique_ptr<Resizer> resizer_;
  std::array<std::uint16_t, kMaxPanes> width_{}, border_{}, alignment_{};
  std::uint16_t paneCount_ = 0, currentPane_ = 0;
  bool atTop_;
  bool shown_ = false;
};

}  // namespace partrun
