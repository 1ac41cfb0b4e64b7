// The persistent part of the DDE client type: where its picture stands, the
// server application and topic of its conversation and its item links.
#pragma once

#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

struct DDEClientAttributes : VersionPiece, VisiblePiece, PointPiece {
  CONTROLKIT_DDECLIENT_LINE(PARTRUN_LINE_MEMBER, _)
  // The item links, words separated by blanks.
  CONTROLKIT_DDECLIENT_ITEMS_LINE(PARTRUN_RECORD_MEMBER, _)
  std::uint32_t namedValueCount = 0;
};

struct DDEClientTraits;
using DDEClientPControl = TypedPControl<DDEClientAttributes, DDEClientTraits>;
extern template class TypedPControl<DDEClientAttributes, DDEClientTraits>;

}  // namespace partrun
