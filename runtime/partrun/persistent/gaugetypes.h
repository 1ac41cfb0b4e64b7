// The persistent parts of the scroll bars, the progress bar and the
// animation control.
#pragma once

#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

struct ScrollBarAttributes : VersionPiece, StylePiece, Placement, StatePiece {
  std::uint32_t extraStyle1 = 0, extraStyle2 = 0;
  CONTROLKIT_SCROLLBAR_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_SCROLLBAR_KIND_LINE(PARTRUN_RECORD_MEMBER, _)
  std::uint32_t namedValueCount = 0;
};

struct ScrollBarTraits;
using ScrollBarPControlBase = TypedPControl<ScrollBarAttributes, ScrollBarTraits>;
extern template class TypedPControl<ScrollBarAttributes, ScrollBarTraits>;

// Both scroll bar types: the record's direction names the type, whichever
// name the part was made under.
class PLAT_TEST_EXPORT ScrollBarPControl : public ScrollBarPControlBase {
public:
  ScrollBarPControl() = default;
  // An empty part filled by `restore` from `record`.
  explicit ScrollBarPControl(const char* record) { ScrollBarPControl::restore(record); }
  void restore(const char* record) override;
};

struct ProgressBarAttributes : VersionPiece, StylePiece, Placement, VisiblePiece {
  CONTROLKIT_PROGRESSBAR_LINE(PARTRUN_LINE_MEMBER, _)
  std::uint32_t namedValueCount = 0;
};

// The options are read into the first style word (STYLES answers them).
struct AnimationControlAttributes : VersionPiece, StylePiece, VisiblePiece, PointPiece {
  IString fileName;
  std::uint32_t namedValueCount = 0;
};

struct ProgressBarTraits;
struct AnimationControlTraits;
using ProgressBarPControl = TypedPControl<ProgressBarAttributes, ProgressBarTraits>;
using AnimationControlPControl = TypedPControl<AnimationControlAttributes, AnimationControlTraits>;
extern template class TypedPControl<ProgressBarAttributes, ProgressBarTraits>;
extern template class TypedPControl<AnimationControlAttributes, AnimationControlTraits>;

}  // namespace partrun
