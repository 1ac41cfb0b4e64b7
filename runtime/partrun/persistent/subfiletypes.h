// The persistent parts of the subfile, its columns (the subfile entry
// field) and the message subfile.
#pragma once

#include <array>
#include <vector>

#include "runtime/partrun/persistent/parttypes.h"

namespace partrun {

struct SubfileAttributes : VersionPiece, FontPiece, StylePiece, Placement, ColorPiece, LinkPiece, StatePiece {
  std::int32_t headingColor0 = 0, headingColor1 = 0;
  // Four bytes of the column count, then 28 bytes a column (see
  // SubfilePControl); empty without a part tree.
  IString columnTable;
  std::uint32_t defaultHeadingColor0 = 1, defaultHeadingColor1 = 1, namedValueCount = 0;
  CONTROLKIT_SUBFILE_LINE(PARTRUN_RECORD_MEMBER, _)
  // The separators word's two, as the record's major version gives them.
  std::uint32_t itemSeparator = 0, verticalSeparator = 1;
  FontPiece secondFont;
  std::array<IString, 6> buttonTexts() const {
    return {firstRecTip, pageUpTip, prevRecTip, nextRecTip, pageDownTip, lastRecTip};
  }
};

struct SubfileEntryFieldAttributes : VersionPiece {
  CONTROLKIT_FORMATTEXTWINDOW_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_FORMATENTRYWINDOW_LINE(PARTRUN_LINE_MEMBER, _)
  CONTROLKIT_SUBFILECOLUMN_HEAD_LINE(PARTRUN_RECORD_MEMBER, _)
  CONTROLKIT_SUBFILEENTRYFIELD_LINE(PARTRUN_LINE_MEMBER, _)
  std::vector<IString> values;
};

struct MessageSubfileAttributes : VersionPiece, FontPiece, ColorPiece, DragDropPiece, EnabledPiece {
  std::int32_t height = 0;
  std::uint32_t namedValueCount = 0;
};

struct SubfileTraits;
struct SubfileEntryFieldTraits;
struct MessageSubfileTraits;

using SubfileEntryFieldPControl = TypedPControl<SubfileEntryFieldAttributes, SubfileEntryFieldTraits>;
using MessageSubfilePControl = TypedPControl<MessageSubfileAttributes, MessageSubfileTraits>;

extern template class TypedPControl<SubfileAttributes, SubfileTraits>;
extern template class TypedPControl<SubfileEntryFieldAttributes, SubfileEntryFieldTraits>;
extern template class TypedPControl<MessageSubfileAttributes, MessageSubfileTraits>;

// The subfile keeps the part tree it is given and builds its column table
// from the tree's column parts at every restore: per column the field name
// in 12 bytes with its zero, then DATALENGTH, DATATYPE, DECIMALS and 1 for a
// read-only column, four bytes each, little-endian.
class PLAT_TEST_EXPORT SubfilePControl : public TypedPControl<SubfileAttributes, SubfileTraits> {
public:
  static constexpr std::size_t kColumnEntrySize = 28;
  static constexpr std::size_t kFieldNameSlot = 12;

  SubfilePControl() = default;
  // An empty part filled by `restore` from `record` (with no part tree).
  explicit SubfilePControl(const char* record) { SubfilePControl::restore(record); }

  void setPartTree(PControlTree* tree) override { columnSource_ = tree; }
  void restore(const char* record) override;

private:
  IString buildColumnTable();

  PControlTree* columnSource_ = nullptr;
};

}  // namespace partrun
