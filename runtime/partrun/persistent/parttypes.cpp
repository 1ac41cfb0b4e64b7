#include "runtime/partrun/persistent/parttypes.h"
#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

// The rows every record type answers alike.
#define PARTRUN_ULONG_ROWS PARTRUN_FONT_ULONG_ROWS PARTRUN_STYLES_ROWS PARTRUN_COLORS_ULONG_ROWS
#define PARTRUN_LONG_ROWS PARTRUN_PLACE_ROWS PARTRUN_COLORS_LONG_ROWS

struct EntryFieldTraits {
  static constexpr const char* kTypeName = "KAPESEntryField";
  static constexpr const char* kIoField = "TEXT";
  using A = EntryFieldAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_ULONG_ROWS
      PARTRUN_LINK_ULONG_ROWS CONTROLKIT_ENTRYFIELD_SCROLL_STYLE_LINE(PARTRUN_STYLE_ULONG_ROW, _) PARTRUN_DRAGDROP_ROWS
      PARTRUN_ENABLED_ROWS CONTROLKIT_ENTRYFIELD_READONLY_STYLE_LINE(PARTRUN_STYLE_ULONG_ROW, _)
      CONTROLKIT_ENTRYFIELD_LINE(PARTRUN_LINE_ULONG_ROW, _)
      CONTROLKIT_ENTRYFIELD_LIMIT_LINE(PARTRUN_LINE_ULONG_ROW, _) PARTRUN_VISIBLE_ROWS
      CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_ULONG_ROW, _) CONTROLKIT_FORMATENTRYWINDOW_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_FONT_STRING_ROWS
      PARTRUN_LINK_STRING_ROWS CONTROLKIT_ENTRYFIELD_TEXT_LINE(PARTRUN_LINE_STRING_ROW, _)
      CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_STRING_ROW, _) CONTROLKIT_FORMATENTRYWINDOW_LINE(PARTRUN_LINE_STRING_ROW, _)};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    readColors(r, a);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_ENTRYFIELD_TEXT_LINE(PARTRUN_LINE_READ, _)
    readFontGroup(r, major, a);
    CONTROLKIT_DRAGDROP_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_FORMATENTRYWINDOW_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_ENTRYFIELD_MESSAGE_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_ENTRYFIELD_SCROLL_STYLE_LINE(PARTRUN_STYLE_READ, _)
    CONTROLKIT_ENTRYFIELD_LIMIT_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_ENTRYFIELD_READONLY_STYLE_LINE(PARTRUN_STYLE_READ, _)
    CONTROLKIT_ENTRYFIELD_LINE(PARTRUN_LINE_READ, _)
  }
};

struct FrameWindowTraits {
  static constexpr const char* kTypeName = "KAPESFrameWindow";
  static constexpr const char* kIoField = nullptr;
  using A = FrameWindowAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_ULONG_ROWS 
      PARTRUN_ENABLED_ROWS CONTROLKIT_FRAMEWINDOW_LINE(PARTRUN_LINE_ULONG_ROW, _)
      CONTROLKIT_FRAMEWINDOW_CLOSE_LINE(PARTRUN_LINE_ULONG_ROW, _)
      PARTRUN_VISIBLE_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_FONT_STRING_ROWS CONTROLKIT_LABEL_LINE(PARTRUN_LINE_STRING_ROW, _)};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    const std::uint32_t minor = a.versionMinor;
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    if (major >= 1 || minor == 1) {
      if (major <= 2) readColors(r, a);
      readFontGroup(r, major, a);
    }
    CONTROLKIT_LABEL_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_FRAMEWINDOW_LINE(PARTRUN_LINE_READ, _)
    if (major >= 1 && minor >= 1) {
      CONTROLKIT_FRAMEWINDOW_CLOSE_LINE(PARTRUN_LINE_READ, _)
    }
    CONTROLKIT_FRAMEWINDOW_HELP_LINE(PARTRUN_LINE_READ, _)
  }
};

struct PushButtonTraits {
  static constexpr const char* kTypeName = "KAPESPushButton";
  static constexpr const char* kIoField = nullptr;
  using A = PushButtonAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_ULONG_ROWS 
      PARTRUN_LINK_ULONG_ROWS PARTRUN_VISIBLE_ROWS PARTRUN_ENABLED_ROWS
      CONTROLKIT_PUSHBUTTON_STYLE_LINE(PARTRUN_STYLE_ULONG_ROW, _)
      CONTROLKIT_PUSHBUTTON_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_FONT_STRING_ROWS CONTROLKIT_LABEL_LINE(PARTRUN_LINE_STRING_ROW, _) PARTRUN_LINK_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    readColors(r, a);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_LABEL_LINE(PARTRUN_LINE_READ, _)
    readFontGroup(r, major, a);
    CONTROLKIT_PUSHBUTTON_STYLE_LINE(PARTRUN_STYLE_READ, _)
    CONTROLKIT_PUSHBUTTON_LINE(PARTRUN_LINE_READ, _)
  }
};

struct StaticTextTraits {
  static constexpr const char* kTypeName = "KAPESStaticText";
  static constexpr const char* kIoField = "LABEL";
  using A = StaticTextAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_ULONG_ROWS
      PARTRUN_LINK_ULONG_ROWS PARTRUN_DRAGDROP_ROWS PARTRUN_VISIBLE_ROWS
      CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_FONT_STRING_ROWS
      PARTRUN_LINK_STRING_ROWS CONTROLKIT_LABEL_LINE(PARTRUN_LINE_STRING_ROW, _) CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_STRING_ROW, _)};

  static void read(RecordReader& r, A& a) {
    const std::uint32_t major = a.versionMajor;
    readTipText(r, a);
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATICTEXT_ENABLED_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_VISIBLE_LINE(PARTRUN_LINE_READ, _)
    readColors(r, a);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_LABEL_LINE(PARTRUN_LINE_READ, _)
    readFontGroup(r, major, a);
    CONTROLKIT_DRAGDROP_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_READ, _)
  }
};

#undef PARTRUN_ULONG_ROWS
#undef PARTRUN_LONG_ROWS

template class TypedPControl<EntryFieldAttributes, EntryFieldTraits>;
template class TypedPControl<FrameWindowAttributes, FrameWindowTraits>;
template class TypedPControl<PushButtonAttributes, PushButtonTraits>;
template class TypedPControl<StaticTextAttributes, StaticTextTraits>;

}  // namespace partrun
