// The persistent part of the database interface type.
#pragma once

#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

struct ODBCInterfaceAttributes : VersionPiece, StylePiece, Placement, VisiblePiece {
  std::uint32_t namedValueCount = 0;
};

struct ODBCInterfaceTraits;
using ODBCInterfacePControl = TypedPControl<ODBCInterfaceAttributes, ODBCInterfaceTraits>;
extern template class TypedPControl<ODBCInterfaceAttributes, ODBCInterfaceTraits>;

}  // namespace partrun

namespace partrun {

// The persistent part of the OCX type: the database interface's record
// without the visibility, alike in every version.
struct OCXAttributes : VersionPiece, StylePiece, Placement {
  std::uint32_t namedValueCount = 0;
};

struct OCXTraits;
using OCXPControl = TypedPControl<OCXAttributes, OCXTraits>;
extern template class TypedPControl<OCXAttributes, OCXTraits>;

}  // namespace partrun
