// The persistent parts of the audio part and the media panel.
#pragma once

#include "runtime/partrun/persistent/lineitems.h"
#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

// Records before major version 3 hold no size: width and height read 0.
struct AudioAttributes : VersionPiece, LinkPiece, VisiblePiece, PointPiece {
  CONTROLKIT_AUDIO_SIZE_LINE(PARTRUN_RECORD_MEMBER, _)
  std::uint32_t namedValueCount = 0;
  CONTROLKIT_AUDIO_LINE(PARTRUN_LINE_MEMBER, _)
};

struct MediaPanelAttributes : VersionPiece, StylePiece, Placement, LinkPiece, StatePiece, BackColorPiece {
  std::uint32_t namedValueCount = 0;
  CONTROLKIT_MEDIAPANEL_LINE(PARTRUN_LINE_MEMBER, _)
};

struct AudioTraits;
struct MediaPanelTraits;
using AudioPControl = TypedPControl<AudioAttributes, AudioTraits>;
using MediaPanelPControl = TypedPControl<MediaPanelAttributes, MediaPanelTraits>;
extern template class TypedPControl<AudioAttributes, AudioTraits>;
extern template class TypedPControl<MediaPanelAttributes, MediaPanelTraits>;

}  // namespace partrun
