#include "runtime/partrun/persistent/mediatypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

struct AudioTraits {
  static constexpr const char* kTypeName = "KAPESAudio";
  using A = AudioAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_LINK_ULONG_ROWS PARTRUN_VISIBLE_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_POINT_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {CONTROLKIT_AUDIO_LINE(PARTRUN_LINE_STRING_ROW, _) PARTRUN_LINK_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    readPoint(r, a);
    const std::uint32_t major = a.versionMajor;
    CONTROLKIT_AUDIO_SIZE_LINE(PARTRUN_RECORD_READ, a)
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_AUDIO_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_VISIBLE_LINE(PARTRUN_LINE_READ, _)
  }
};

// The two control flags stand before the button selection, which is a
// number of its own.
struct MediaPanelTraits {
  static constexpr const char* kTypeName = "KAPESMediaPanel";
  using A = MediaPanelAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {
      PARTRUN_LINK_ULONG_ROWS PARTRUN_STYLES_ROWS PARTRUN_VISIBLE_ROWS
      PARTRUN_ENABLED_ROWS PARTRUN_BACKCOLOR_ULONG_ROWS
      CONTROLKIT_MEDIAPANEL_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS PARTRUN_BACKCOLOR_LONG_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {PARTRUN_LINK_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    readPlacementAndStyles(r, a);
    CONTROLKIT_STATE_LINE(PARTRUN_LINE_READ, _)
    readColorPair(r, a.defaultBackColor, a.backColor);
    CONTROLKIT_LINK_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_MEDIAPANEL_LINE(PARTRUN_LINE_READ, _)
  }
};

template class TypedPControl<AudioAttributes, AudioTraits>;
template class TypedPControl<MediaPanelAttributes, MediaPanelTraits>;

}  // namespace partrun
