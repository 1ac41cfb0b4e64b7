#include "runtime/partrun/persistent/ddeclienttypes.h"

#include "runtime/partrun/persistent/typedpcontrol.h"

namespace partrun {

struct DDEClientTraits {
  static constexpr const char* kTypeName = "KAPESDDEClient";
  using A = DDEClientAttributes;
  static constexpr QueryRow<A, std::uint32_t> kULong[] = {PARTRUN_VISIBLE_ROWS};
  static constexpr QueryRow<A, std::int32_t> kLong[] = {PARTRUN_POINT_ROWS};
  static constexpr QueryRow<A, IString> kString[] = {
      CONTROLKIT_DDECLIENT_LINE(PARTRUN_LINE_STRING_ROW, _) CONTROLKIT_DDECLIENT_ITEMS_LINE(PARTRUN_RECORD_STRING_ROW, _)};

  // No field depends on the version.
  static void read(RecordReader& r, A& a) {
    readPoint(r, a);
    CONTROLKIT_VISIBLE_LINE(PARTRUN_LINE_READ, _)
    const std::uint32_t major = a.versionMajor;
    CONTROLKIT_DDECLIENT_LINE(PARTRUN_LINE_READ, _)
    CONTROLKIT_DDECLIENT_ITEMS_LINE(PARTRUN_RECORD_READ, a)
  }
};

template class TypedPControl<DDEClientAttributes, DDEClientTraits>;

}  // namespace partrun
