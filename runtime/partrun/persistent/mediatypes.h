// The persistent parts of the audio part and the media panel.
#pragma once

#include "runtime/partrun/persistent/lineitems.h"
#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

// Records before major version 3 hold no size: width and height read 0.
struct AudioAttributes : VersionPiece, LinkPiece {
  std::int32_t left = 0, bottom = 0, width = 0, height = 0;
  std::uint32_t visible = 1;
  std::uint32_t namedValueCount = 0;
  CONTROLKIT_AUDIO_LINE(PARTRUN_LINE_MEMBER, _)
};

struct MediaPanelAttributes : VersionPiece, StylePiece, Placement, LinkPiece {
  std::int32_t backColor = 0;
  std::uint32_t defaultBackColor = 1, visible = 1, enabled = 1;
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
