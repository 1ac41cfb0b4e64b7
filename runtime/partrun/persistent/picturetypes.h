// The persistent parts of the calendar, graph and graphic push button
// types: the calendar and the graph with their area colour and font tables,
// the graphic push button with its picture file.
#pragma once

#include "runtime/partrun/persistent/areastyles.h"
#include "runtime/partrun/persistent/lineitems.h"
#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

// Areas a record does not fill keep the control's own colour and font.
inline void markAllDefault(AreaColors& colors, AreaFonts& fonts) {
  for (std::uint32_t i = 0; i < colors.count(); ++i) colors.setEntry(i, AreaColors::kDefaultMark);
  for (std::uint32_t i = 0; i < fonts.count(); ++i) fonts.setEntry(i, AreaFonts::defaultFont, 0, std::string());
}

struct CalendarAttributes : VersionPiece, StylePiece, Placement {
  CalendarAttributes() { markAllDefault(areaColors, areaFonts); }
  std::uint32_t namedValueCount = 0;
  AreaColors areaColors{kCalendarColorAreas};
  AreaFonts areaFonts{kCalendarFontAreas};
  CONTROLKIT_CALENDAR_LINE(PARTRUN_LINE_MEMBER, _)
};

struct GraphAttributes : VersionPiece, StylePiece, Placement {
  GraphAttributes() { markAllDefault(areaColors, areaFonts); }
  std::uint32_t namedValueCount = 0;
  AreaColors areaColors{kGraphColorAreas};
  AreaFonts areaFonts{kGraphFontAreas};
  CONTROLKIT_GRAPH_LINE(PARTRUN_LINE_MEMBER, _)
};

struct GraphicPushButtonAttributes : VersionPiece, StylePiece, Placement, LinkPiece, StatePiece {
  std::uint32_t border = 0, helpEnable = 0, namedValueCount = 0;
  CONTROLKIT_GRAPHICPUSHBUTTON_LINE(PARTRUN_LINE_MEMBER, _)
};

struct CalendarTraits;
struct GraphTraits;
struct GraphicPushButtonTraits;

using CalendarPControl = TypedPControl<CalendarAttributes, CalendarTraits>;
using GraphPControl = TypedPControl<GraphAttributes, GraphTraits>;
using GraphicPushButtonPControl = TypedPControl<GraphicPushButtonAttributes, GraphicPushButtonTraits>;

extern template class TypedPControl<CalendarAttributes, CalendarTraits>;
extern template class TypedPControl<GraphAttributes, GraphTraits>;
extern template class TypedPControl<GraphicPushButtonAttributes, GraphicPushButtonTraits>;

}  // namespace partrun
