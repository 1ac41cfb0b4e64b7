#include "runtime/partrun/persistent/containertypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

// The canvas record: placement, visibility and back colour, the font group
// (from major 1, and in 0.1), the picture file (from 2), tiling (from 3)
// and the scrolling flag (from 5).
struct CanvasTraits {
  static constexpr const char* kTypeName = "KAPESCanvas";
  using A = CanvasAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      {"STYLES", &A::styles}, PARTRUN_VISIBLE_ROWS PARTRUN_BACKCOLOR_ULONG_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_BACKCOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_FONT_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    readPlacement(r, a);
    CONTROLKIT_VISIBLE_LINE(PARTRUN_LINE_READ, _)
    readColorPair(r, a.defaultBackColor, a.backColor);
    if (a.versionMajor >= 1 || a.versionMinor == 1) readFontGroup(r, a.versionMajor, a);
    else a.defaultFont = 1;
    CONTROLKIT_CANVAS_LINE(PARTRUN_LINE_READ, _)
  }
};

template class TypedPControl<CanvasAttributes, CanvasTraits>;

// The container record: placement, styles (the three further words from
// major 1), container attributes, state flags, label, colours, the font
// group (its three further flags from major 2), spacings, selection, the
// column definitions.
struct ContainerControlTraits {
  static constexpr const char* kTypeName = "KAPESContainerControl";
  using A = ContainerControlAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_BACKCOLOR_ULONG_ROWS PARTRUN_FONT_ULONG_ROWS PARTRUN_FORECOLOR_ULONG_ROWS PARTRUN_ENABLED_ROWS PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      PARTRUN_PLACE_ROWS PARTRUN_FORECOLOR_LONG_ROWS PARTRUN_BACKCOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_FONT_STRING_ROWS CONTROLKIT_LABEL_LINE(PARTRUN_LINE_STRING_ROW, _)};

  static void read(RecordReader& r, A& a) {
    readPlacementAndStyles(r, a);
    CONTROLKIT_CONTAINERCONTROL_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_CONTAINERCONTROL_VIEW_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_LABEL_LINE(PARTRUN_LINE_READ, _)
    readColors(r, a);
    readFontGroup(r, a.versionMajor, a);
    CONTROLKIT_CONTAINERCONTROL_SPACING_LINE(PARTRUN_LINE_READ, _)
    const std::uint32_t major = a.versionMajor;
    CONTROLKIT_CONTAINERVIEW_LINE(PARTRUN_RECORD_READ, a)
    a.columns.clear();
    // Each definition takes at least five characters: a count beyond what
    // the record holds is bad data, never a long loop.
    for (std::uint32_t i = 0; i < a.columnCount; ++i) {
      if (r.atEnd()) throw PControl::ExBadPersistentData();
      IString column = r.text();
      if (a.columns.size() < kContainerColumnLimit) a.columns.push_back(column);
    }
  }
};

template class TypedPControl<ContainerControlAttributes, ContainerControlTraits>;

}  // namespace partrun
