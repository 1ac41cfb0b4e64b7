// The graph part of a generated application: a chart whose title, axis
// labels, type, legend, fonts and colours by area the program reads and
// sets, and whose data points it builds one current datum at a time.
// Clicks, moves and the pop-up request on the chart become part events.
#pragma once

#include <cstdint>
#include <memory>

#include "gui/controlkit/chart/chartwindow.h"
#include "runtime/partrun/dynamic/dcontrolbase.h"
#include "runtime/partrun/dynamic/handlers.h"
#include "runtime/partrun/live/areaattributes.h"
#include "runtime/partrun/live/liveparts.h"

namespace partrun {

class PLAT_TEST_EXPORT GraphDControl : public DControlBase {
public:
  // `style` and `extendedStyle`: the window's style pair (made hidden
  // without the visible style); `graphAttributes`: the chart's own style word.
  GraphDControl(const PartSetting& setting, const IRectangle& rect, std::uint32_t style, std::uint32_t extendedStyle,
                std::uint32_t graphAttributes, const IString& title, const IString& xAxisLabel,
                const IString& yAxisLabel);
  ~GraphDControl() override;
  IWindow* window() override { return chart_.get(); }
  controlkit::Graph& graph() { return chart_->graph(); }
  const WindowStylePair& stylePair() const { return stylePair_; }
  std::int32_t queryAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  std::int32_t setAttribute(const char* name, VUV_ATTR_TYPE* type, void* value) override;
  void attachOptionalHandlers() override;

  // The area a font-area code (1 to 4) stands for, and back.
  static std::uint32_t fontAreaOfCode(std::uint32_t code);
  static std::uint32_t codeOfFontArea(std::uint32_t area);

private:
  bool queryChart(const char* name, void* value);
  bool setChart(const char* name, void* value);

  std::unique_ptr<controlkit::ChartWindow> chart_;
  std::unique_ptr<PartEventHandler> moves_;
  WindowStylePair stylePair_;
  std::uint32_t fontArea_ = 1, colorArea_ = 1;
  // What the chart keeps no reader for.
  std::uint32_t chartNumber_ = 0;
  AreaFontFlags fontFlags_;
};

TControl* graphDescriptor();

}  // namespace partrun
