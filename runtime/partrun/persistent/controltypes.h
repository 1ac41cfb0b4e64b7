// The persistent parts of the check box, radio button, combination box,
// list box, multi-line edit, slider, spin button, group box, image and
// outline box types.
#pragma once

#include <vector>

#include "runtime/partrun/persistent/lineitems.h"
#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

// The check box and the radio button keep the same record.
struct CheckAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, LinkPiece, StatePiece {
  CONTROLKIT_LABEL_LINE(PARTRUN_LINE_MEMBER, _)
  std::uint32_t namedValueCount = 0;
  CONTROLKIT_CHECK_LINE(PARTRUN_LINE_MEMBER, _)
};

struct ComboBoxAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, LinkPiece, DragDropPiece, StatePiece {
  std::uint32_t namedValueCount = 0;
  CONTROLKIT_COMBOBOX_LINE(PARTRUN_LINE_MEMBER, _)
  std::vector<IString> values;
};

struct ListBoxAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, LinkPiece, DragDropPiece, StatePiece {
  std::uint32_t extSelect = 0,
                multSelect = 0, namedValueCount = 0;
  CONTROLKIT_LISTBOX_LINE(PARTRUN_LINE_MEMBER, _)
};

struct MultiLineEditAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, DragDropPiece, StatePiece {
  std::uint32_t readOnly = 0, wordWrap = 0, namedValueCount = 0;
  CONTROLKIT_MULTILINEEDIT_LIMIT_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_MULTILINEEDIT_LINE(PARTRUN_LINE_MEMBER, _)
};

struct SliderAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, LinkPiece, StatePiece {
  CONTROLKIT_SLIDER_LINE(PARTRUN_LINE_MEMBER, _)
  std::uint32_t tickCount = 0,
                namedValueCount = 0;
  // The tick numbers and their labels, position by position.
  std::vector<std::uint32_t> indices;
  std::vector<IString> tickLabels;
};

struct SpinButtonAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, LinkPiece, StatePiece {
  std::uint32_t readOnly = 0, namedValueCount = 0;
  CONTROLKIT_SPINBUTTON_LINE(PARTRUN_LINE_MEMBER, _)
};

struct GroupBoxAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, LinkPiece, StatePiece {
  CONTROLKIT_LABEL_LINE(PARTRUN_LINE_MEMBER, _)
  std::uint32_t namedValueCount = 0;
};

struct ImageAttributes : VersionPiece, StylePiece, Placement, ColorPiece, LinkPiece, StatePiece {
  std::uint32_t namedValueCount = 0;
  CONTROLKIT_IMAGE_LINE(PARTRUN_LINE_MEMBER, _)
};

struct OutlineBoxAttributes : VersionPiece, StylePiece, Placement, ColorPiece, VisiblePiece {
  std::uint32_t namedValueCount = 0;
};

struct CheckBoxTraits;
struct RadioButtonTraits;
struct ComboBoxTraits;
struct ListBoxTraits;
struct MultiLineEditTraits;
struct SliderTraits;
struct SpinButtonTraits;
struct GroupBoxTraits;
struct ImageTraits;
struct OutlineBoxTraits;

using CheckBoxPControl = TypedPControl<CheckAttributes, CheckBoxTraits>;
using RadioButtonPControl = TypedPControl<CheckAttributes, RadioButtonTraits>;
using ComboBoxPControl = TypedPControl<ComboBoxAttributes, ComboBoxTraits>;
using ListBoxPControl = TypedPControl<ListBoxAttributes, ListBoxTraits>;
using MultiLineEditPControl = TypedPControl<MultiLineEditAttributes, MultiLineEditTraits>;
using SliderPControl = TypedPControl<SliderAttributes, SliderTraits>;
using SpinButtonPControl = TypedPControl<SpinButtonAttributes, SpinButtonTraits>;
using GroupBoxPControl = TypedPControl<GroupBoxAttributes, GroupBoxTraits>;
using ImagePControl = TypedPControl<ImageAttributes, ImageTraits>;
using OutlineBoxPControl = TypedPControl<OutlineBoxAttributes, OutlineBoxTraits>;

extern template class TypedPControl<CheckAttributes, CheckBoxTraits>;
extern template class TypedPControl<CheckAttributes, RadioButtonTraits>;
extern template class TypedPControl<ComboBoxAttributes, ComboBoxTraits>;
extern template class TypedPControl<ListBoxAttributes, ListBoxTraits>;
extern template class TypedPControl<MultiLineEditAttributes, MultiLineEditTraits>;
extern template class TypedPControl<SliderAttributes, SliderTraits>;
extern template class TypedPControl<SpinButtonAttributes, SpinButtonTraits>;
extern template class TypedPControl<GroupBoxAttributes, GroupBoxTraits>;
extern template class TypedPControl<ImageAttributes, ImageTraits>;
extern template class TypedPControl<OutlineBoxAttributes, OutlineBoxTraits>;

}  // namespace partrun
