// Field positions.
#include "forms/formmodel/fieldposition.h"

#include <string>

#include "forms/formmodel/anynode.h"
#include "forms/formworkspace/formworkspace.h"

namespace {

constexpr unsigned kRelativeReach = 100;

// The last column the field covers on the first display size.
unsigned endColumn(const ND_Field* f) {
  const int length = f->dspLength > 0 ? f->dspLength : (f->length > 0 ? f->length : 1);
  return static_cast<unsigned>(f->col[0] + length - 1);
}

bool relativeRecord(const ND_Record* r) {
  for (const ND_Field* f = r ? r->recFields : nullptr; f; f = f->next)
    if (f->row[0] < 1) return true;
  return false;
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
    s.setRelativeCol(field->posMarks[i].colMark == '+' ? 1 : 0);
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

int FieldPosition::isRelativeColumnPossible(ND_Record* record) const {
  if (!previous_ || !record || FileRecordKind(AnyNode::designFile()) == DDS_DSPF) return 0;
  const unsigned end = endColumn(previous_);
  const unsigned column = sizes_[0].col();
  const bool close = column > end && column - end < kRelativeReach + 1;
  return close && (relativeRecord(record) || previous_->row[0] == static_cast<int16_t>(sizes_[0].row())) ? 1 : 0;
}

FieldPosition FieldPosition::screenPosition(ND_Record* record) const {
  FieldPosition out(*this);
  for (unsigned short size = 0; size < 2; ++size) {
    _wdw_info_ info{};
    if (!QryWdwInfo(record, &info, size)) continue;
    FieldPositionInDisplaySize& s = out.inDisplaySize(size);
    s.set(static_cast<unsigned short>(MapRowWdwToScr(static_cast<short>(s.row()), static_cast<unsigned short>(info.startLine))),
          static_cast<unsigned short>(MapColWdwToScr(static_cast<short>(s.col()), static_cast<unsigned short>(info.startPos))));
  }
  return out;
}

FieldPosition FieldPosition::DDSPosition(ND_Record* record) const {
  FieldPosition out(*this);
  for (unsigned short size = 0; size < 2; ++size) {
    _wdw_info_ info{};
    if (!QryWdwInfo(record, &info, size)) continue;
    FieldPositionInDisplaySize& s = out.inDisplaySize(size);
    s.set(static_cast<unsigned short>(MapRowScrToWdw(static_cast<short>(s.row()), static_cast<unsigned short>(info.startLine))),
          static_cast<unsigned short>(MapColScrToWdw(static_cast<short>(s.col()), static_cast<unsigned short>(info.startPos))));
  }
  return out;
}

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
