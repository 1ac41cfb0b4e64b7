#include "runtime/partrun/persistent/odbctypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

struct ODBCInterfaceTraits {
  static constexpr const char* kTypeName = "KAPESODBCInterface";
  // The count that opens the named-value list is signed: a negative one
  // adds nothing.
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = ODBCInterfaceAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_VISIBLE_ROWS PARTRUN_STYLES_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      PARTRUN_PLACE_ROWS};

  static void read(RecordReader& r, A& a) {
    readPlacement(r, a);
    CONTROLKIT_ODBCINTERFACE_LINE(PARTRUN_LINE_READ, _)
  }
};

template class TypedPControl<ODBCInterfaceAttributes, ODBCInterfaceTraits>;

}  // namespace partrun

namespace partrun {

struct OCXTraits {
  static constexpr const char* kTypeName = "KAPESOCX";
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = OCXAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_STYLES_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      PARTRUN_PLACE_ROWS};

  static void read(RecordReader& r, A& a) {
    readPlacement(r, a);
  }
};

template class TypedPControl<OCXAttributes, OCXTraits>;

}  // namespace partrun
