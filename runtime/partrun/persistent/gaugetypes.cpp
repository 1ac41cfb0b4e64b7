#include "runtime/partrun/persistent/gaugetypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

struct ScrollBarTraits {
  static constexpr const char* kTypeName = "";
  static constexpr Trailer kTrailer = Trailer::Signed;
  using A = ScrollBarAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {{"VISIBLE", &A::visible}};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {
      {"BOTTOM", &A::bottom}, {"HEIGHT", &A::height}, {"LEFT", &A::left}, {"WIDTH", &A::width}};

  // RANGE and PAGESIZE are signed in the record and answered unsigned.
  static bool moreULong(const A& a, std::string_view name, std::uint32_t, std::uint32_t& value) {
    if (name == "RANGE") value = static_cast<std::uint32_t>(a.range);
    else if (name == "PAGESIZE") value = static_cast<std::uint32_t>(a.pageSize);
    else return false;
    return true;
  }

  static void read(RecordReader& r, A& a) {
    a.left = r.signedNumber();
    a.bottom = r.signedNumber();
    a.width = r.signedNumber();
    a.height = r.signedNumber();
    a.enabled = r.flag();
    a.visible = r.flag();
    a.extraStyle1 = r.flag();
    a.extraStyle2 = r.flag();
    a.range = r.signedNumber();
    a.pageSize = r.signedNumber();
    a.vertical = r.signedNumber();
  }
};

template class TypedPControl<ScrollBarAttributes, ScrollBarTraits>;

void ScrollBarPControl::restore(const char* record) {
  restoreInto(*this, record);
  setPartType(attributes().vertical ? "KAPESVScrollBar" : "KAPESHScrollBar");
}

}  // namespace partrun
