#include "runtime/partrun/persistent/picturetypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

namespace {

// Placement, the area colours and the area fonts, which both drawn
// controls' records open with.
template <class Attrs>
void readAreas(RecordReader& r, Attrs& a) {
  readPlacement(r, a);
  a.areaColors.read(r);
  a.areaFonts.read(r);
  const std::uint32_t major = a.versionMajor;
  CONTROLKIT_DRAWN_STYLES_LINE(PARTRUN_RECORD_READ, a)
}

}  // namespace

// Both charts read the three numbers of their header signed, as their own
// numbers; the graphic push button reads its header unsigned.
struct CalendarTraits {
  static constexpr const char* kTypeName = "KAPESCalendar";
  static constexpr bool kSignedHeader = true;
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = CalendarAttributes;
  // CALATTRS answers the signed word as it stands.
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_STYLES_ROWS CONTROLKIT_CALENDAR_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      PARTRUN_PLACE_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {CONTROLKIT_CALENDAR_LINE(PARTRUN_LINE_STRING_ROW, _)};

  static void read(RecordReader& r, A& a) {
    readAreas(r, a);
    CONTROLKIT_CALENDAR_LINE(PARTRUN_LINE_READ, _)
  }
};

struct GraphTraits {
  static constexpr const char* kTypeName = "KAPESGraph";
  static constexpr bool kSignedHeader = true;
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = GraphAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_STYLES_ROWS CONTROLKIT_GRAPH_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      PARTRUN_PLACE_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {CONTROLKIT_GRAPH_LINE(PARTRUN_LINE_STRING_ROW, _)};

  static void read(RecordReader& r, A& a) {
    readAreas(r, a);
    CONTROLKIT_GRAPH_LINE(PARTRUN_LINE_READ, _)
  }
};

struct GraphicPushButtonTraits {
  static constexpr const char* kTypeName = "KAPESGraphicPushButton";
  using A = GraphicPushButtonAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_LINK_ULONG_ROWS PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS
      PARTRUN_ENABLED_ROWS CONTROLKIT_PUSHBUTTON_STYLE_LINE(PARTRUN_STYLE_ULONG_ROW, _)
      CONTROLKIT_GRAPHICPUSHBUTTON_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {
      PARTRUN_LINK_STRING_ROWS CONTROLKIT_GRAPHICPUSHBUTTON_LINE(PARTRUN_LINE_STRING_ROW, _)};

  static void read(RecordReader& r, A& a) {
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_PUSHBUTTON_STYLE_LINE(PARTRUN_STYLE_READ, _)
    CONTROLKIT_GRAPHICPUSHBUTTON_LINE(PARTRUN_LINE_READ, _)
  }
};

template class TypedPControl<CalendarAttributes, CalendarTraits>;
template class TypedPControl<GraphAttributes, GraphTraits>;
template class TypedPControl<GraphicPushButtonAttributes, GraphicPushButtonTraits>;

}  // namespace partrun
