// The persistent part of the DDE client type: where its picture stands, the
// server application and topic of its conversation and its item links.
#pragma once

#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

struct DDEClientAttributes : VersionPiece {
  std::int32_t left = 0, bottom = 0;
  IString appName, topic;
  // The item links, words separated by blanks.
  IString ddeAddLink;
  std::uint32_t visible = 1, namedValueCount = 0;
};

struct DDEClientTraits;
using DDEClientPControl = TypedPControl<DDEClientAttributes, DDEClientTraits>;
extern template class TypedPControl<DDEClientAttributes, DDEClientTraits>;

}  // namespace partrun
