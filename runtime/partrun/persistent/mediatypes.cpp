#include "runtime/partrun/persistent/mediatypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

// The size follows the place only from major version 3 on; the size is
// never answered by name.
struct AudioTraits {
  static constexpr const char* kTypeName = "KAPESAudio";
  using A = AudioAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_LINK_ULONG_ROWS PARTRUN_VISIBLE_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {{"LEFT", &A::left}, {"BOTTOM", &A::bottom}};
  static constexpr QueryRow<A, IString> kString[] = {CONTROLKIT_AUDIO_LINE(PARTRUN_LINE_STRING_ROW, _) PARTRUN_LINK_STRING_ROWS};

  static void read(RecordReader& r, A& a) {
    a.left = r.extent();
    a.bottom = r.extent();
    a.width = 0;
    a.height = 0;
    if (a.versionMajor >= 3) {
      a.width = r.extent();
      a.height = r.extent();
    }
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
      PARTRUN_ENABLED_ROWS {"DEFAULTBACKCOLOR", &A::defaultBackColor},
      CONTROLKIT_MEDIAPANEL_LINE(PARTRUN_LINE_ULONG_ROW, _)};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_PLACE_ROWS {"BACKCOLOR", &A::backColor}};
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
