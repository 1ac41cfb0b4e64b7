#include "runtime/partrun/persistent/odbctypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

struct ODBCInterfaceTraits {
  static constexpr const char* kTypeName = "KAPESODBCInterface";
  // The count that opens the named-value list is signed: a negative one
  // adds nothing.
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = ODBCInterfaceAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {{"VISIBLE", &A::visible}, {"STYLES", &A::styles}};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      {"BOTTOM", &A::bottom}, {"HEIGHT", &A::height}, {"LEFT", &A::left}, {"WIDTH", &A::width}};

  static void read(RecordReader& r, A& a) {
    a.left = r.extent();
    a.bottom = r.extent();
    a.width = r.extent();
    a.height = r.extent();
    // Records before major version 4 keep no visibility: the part shows.
    a.visible = a.versionMajor >= 4 ? static_cast<std::uint32_t>(r.signedNumber()) : 1;
  }
};

template class TypedPControl<ODBCInterfaceAttributes, ODBCInterfaceTraits>;

}  // namespace partrun

namespace partrun {

struct OCXTraits {
  static constexpr const char* kTypeName = "KAPESOCX";
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = OCXAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {{"STYLES", &A::styles}};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      {"BOTTOM", &A::bottom}, {"HEIGHT", &A::height}, {"LEFT", &A::left}, {"WIDTH", &A::width}};

  static void read(RecordReader& r, A& a) {
    a.left = r.extent();
    a.bottom = r.extent();
    a.width = r.extent();
    a.height = r.extent();
  }
};

template class TypedPControl<OCXAttributes, OCXTraits>;

}  // namespace partrun
