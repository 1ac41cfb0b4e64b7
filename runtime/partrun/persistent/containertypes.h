// The persistent parts of the canvas, a drawing surface that holds other
// parts, with its background colour, font and picture, and of the container
// control with its title, view and column definitions.
#pragma once

#include <vector>

#include "runtime/partrun/persistent/lineitems.h"
#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

struct CanvasAttributes : VersionPiece, FontPiece, Placement, BackColorPiece, VisiblePiece {
  std::uint32_t styles = 0, namedValueCount = 0;
  // The background picture, the picture repeated over the canvas, and the
  // canvas made scrollable over parts beyond its edges.
  CONTROLKIT_CANVAS_LINE(PARTRUN_LINE_MEMBER, _)
};

struct CanvasTraits;
using CanvasPControl = TypedPControl<CanvasAttributes, CanvasTraits>;
extern template class TypedPControl<CanvasAttributes, CanvasTraits>;

// The record keeps the first 20 column definitions; later ones are read
// and dropped.
inline constexpr std::size_t kContainerColumnLimit = 20;

struct ContainerControlAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, StatePiece {
  CONTROLKIT_CONTAINERCONTROL_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_CONTAINERCONTROL_SPACING_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_CONTAINERCONTROL_VIEW_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_CONTAINERVIEW_LINE(PARTRUN_RECORD_MEMBER, _)
  std::uint32_t namedValueCount = 0;
  CONTROLKIT_LABEL_LINE(PARTRUN_LINE_MEMBER, _)
  // Five blank-separated words each: kind, heading, width, heading style,
  // data style.
  std::vector<IString> columns;
};

struct ContainerControlTraits;
using ContainerControlPControl = TypedPControl<ContainerControlAttributes, ContainerControlTraits>;
extern template class TypedPControl<ContainerControlAttributes, ContainerControlTraits>;

}  // namespace partrun
