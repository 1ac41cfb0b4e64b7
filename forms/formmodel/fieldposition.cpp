// Field positions.
#include "forms/formmodel/fieldposition.h"

#include <string>

#include "forms/formclient/fieldlayout/fieldlayout.h"
#include "forms/formmodel/anynode.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

constexpr unsigned kRelativeReach = 100;

// The last column the field covers on the first display size.
unsigned endColumn(const ND_Field* f) {
  const int length = f->dspLength > 0 ? f->dspLength : (f->length > 0 ? f->length : 1);
  return static_cast<unsigned>(f->col[0] + length - 1);
}

}  // namespace

IString FieldPositionInDisplaySize::asString() const {
  return IString(std::to_string(row()) + ", " + std::to_string(col()));
}

void FieldPosition::positionOf(ND_Field* field) {
  if (!field) return;
  for (int i = 0; i < 2; ++i) {
    FieldPositionInDisplaySize& s = sizes_[i];
    s.set(static_cast<unsigned short>(field->row[i] > 0 ? field->row[i] : 0),
          static_cast<unsigned short>(field->col[i] > 0 ? field->col[i] : 0));
    s.setRelativeRow(field->posMarks[i].rowMark == ' ' ? 1 : 0);
    // A display column read as "+n" carries only its gap.
    s.setRelativeCol(field->posMarks[i].colMark == '+' || field->relColumn[i] > 0 ? 1 : 0);
  }
  previous_ = field->fieldPrevious;
}

void FieldPosition::follow(ND_Field* field) {
  if (!field) return;
  positionOf(field);
  const unsigned past = endColumn(field) - static_cast<unsigned>(field->col[0]) + 2;
  for (int i = 0; i < 2; ++i) sizes_[i].set(sizes_[i].row(), static_cast<unsigned short>(sizes_[i].col() + past));
  previous_ = field;
}

FieldPosition::FieldPosition(ND_Record* record, ND_Field* after) : previous_(after) {
  ND_File* file = AnyNode::designFile();
  const unsigned short size = QryFilDftDSZ(file, nullptr);
  // A relative record's new field has no line of its own.
  _ROWCOL pos{};
  QryDftFldPos(file, record, after, size, static_cast<short>(record && QryRecRel(record) ? -2 : 0), &pos, 0, 0);
  setPosition(RowCol(pos), record, size);
}

void FieldPosition::setPosition(RowCol at, ND_Record* record, unsigned short displaySize) {
  RowCol inside = at;
  _wdw_info_ window{};
  if (record && QryWdwInfo(record, &window, displaySize)) {
    short firstRow = 0, firstCol = 0;
    QryWdwFstCell(&window, &firstRow, &firstCol);
    const short row = MapRowScrToWdw(static_cast<short>(at.row()), static_cast<unsigned short>(firstRow));
    const short col = MapColScrToWdw(static_cast<short>(at.col()), static_cast<unsigned short>(firstCol));
    if (row > 0 && col > 0) inside.set(static_cast<unsigned short>(row), static_cast<unsigned short>(col));
  }
  // An absolute column: the field nodes write the column as given, and a
  // relative one would have to be the gap behind the field before it.
  for (FieldPositionInDisplaySize& s : sizes_) {
    s.set(inside.row(), inside.col());
    s.setRelativeRow(0);
    s.setRelativeCol(0);
  }
}

int FieldPosition::isRelativeColumnPossible(ND_Record* record) const {
  ND_File* file = AnyNode::designFile();
  if (!previous_ || !record || FileRecordKind(file) == DDS_DSPF) return 0;
  // The previous field's end as the layout gives it (a constant by its text).
  _ROWCOL start{}, end{};
  QryFldRC(file, previous_, 0, &start, &end);
  const unsigned column = sizes_[0].col();
  const bool close = column > end.col && column - end.col < kRelativeReach + 1;
  return close && (QryRecRel(record) || previous_->row[0] == static_cast<int16_t>(sizes_[0].row())) ? 1 : 0;
}

namespace {

// The position moved between a window's own lines and positions and the
// display's (towards the display when toScreen), in each display size in
// which the record is a window; counted from the window's first cell.
FieldPosition throughWindow(const FieldPosition& from, ND_Record* record, bool toScreen) {
  FieldPosition out(from);
  for (unsigned short size = 0; size < 2; ++size) {
    _wdw_info_ info{};
    if (!QryWdwInfo(record, &info, size)) continue;
    short firstRow = 0, firstCol = 0;
    QryWdwFstCell(&info, &firstRow, &firstCol);
    FieldPositionInDisplaySize& s = out.inDisplaySize(size);
    const auto row = static_cast<short>(s.row()), col = static_cast<short>(s.col());
    const auto r = static_cast<unsigned short>(firstRow), c = static_cast<unsigned short>(firstCol);
    s.set(static_cast<unsigned short>(toScreen ? MapRowWdwToScr(row, r) : MapRowScrToWdw(row, r)),
          static_cast<unsigned short>(toScreen ? MapColWdwToScr(col, c) : MapColScrToWdw(col, c)));
  }
  return out;
}

}  // namespace

FieldPosition FieldPosition::screenPosition(ND_Record* record) const { return throughWindow(*this, record, true); }

FieldPosition FieldPosition::DDSPosition(ND_Record* record) const { return throughWindow(*this, record, false); }

IString FieldPosition::asString(ND_File* file) const {
  if (NodeFileKind(file) == DDS_DSPF) {
    const unsigned short primary = QryFilDftDSZ(file, nullptr) ? 1 : 0;
    const unsigned short other = primary ? 0 : 1;
    std::string text = inDisplaySize(primary).asString().str();
    int sizes[2] = {0, 0};
    if (QryFilDSZs(file, sizes) > 1 && !(inDisplaySize(other) == inDisplaySize(primary)))
      text += std::string(" (") + (other == 1 ? "*DS4" : "*DS3") + "  " + inDisplaySize(other).asString().str() + ")";
    return IString(text);
  }
  if (sizes_[0].relativeRow() || sizes_[0].relativeCol()) return IString("+" + std::to_string(sizes_[0].col()));
  return sizes_[0].asString();
}
