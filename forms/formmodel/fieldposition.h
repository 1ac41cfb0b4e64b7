// Where a field stands: one position per display size (the printer page
// uses the first), with its relative marks, and the field before it.
#pragma once

#include "forms/formworkspace/nodes.h"
#include "platform/classlib/istring.h"
#include "platform/win/exports.h"

class PLAT_TEST_EXPORT RowCol {
 public:
  RowCol() = default;
  RowCol(unsigned short row, unsigned short col) : row_(row), col_(col) {}
  explicit RowCol(_ROWCOL rc) : row_(rc.row), col_(rc.col) {}
  virtual ~RowCol() = default;
  unsigned short row() const { return static_cast<unsigned short>(row_); }
  unsigned short col() const { return static_cast<unsigned short>(col_); }
  void setRow(unsigned short row) { row_ = row; }
  void setCol(unsigned short col) { col_ = col; }
  void set(unsigned short row, unsigned short col) {
    setRow(row);
    setCol(col);
  }

 private:
  uint32_t row_ = 0, col_ = 0;
};

class PLAT_EXPORT FieldPositionInDisplaySize : public RowCol {
 public:
  using RowCol::RowCol;
  int relativeRow() const { return relativeRow_; }
  int relativeCol() const { return relativeCol_; }
  void setRelativeRow(int on) { relativeRow_ = on; }
  void setRelativeCol(int on) { relativeCol_ = on; }
  // "row, column".
  IString asString() const;
  bool operator==(const FieldPositionInDisplaySize& other) const {
    return row() == other.row() && col() == other.col() && relativeRow_ == other.relativeRow_ &&
           relativeCol_ == other.relativeCol_;
  }

 private:
  int relativeRow_ = 0, relativeCol_ = 0;
};

class PLAT_EXPORT FieldPosition {
 public:
  FieldPosition() = default;
  explicit FieldPosition(ND_Field* field) { positionOf(field); }
  // The default place of a new field of the record behind `after` (null:
  // the record's first), in the file's default display size: the layout's
  // proposal (QryDftFldPos), stored with setPosition.
  FieldPosition(ND_Record* record, ND_Field* after);
  virtual ~FieldPosition() = default;

  void positionOf(ND_Field* field);
  // The place of a field made behind `field`: its row, one blank past its
  // end in each display size, `field` the previous field.
  void follow(ND_Field* field);
  // The position (a screen position of the display size) in both display
  // sizes, with no relative marks; a window record's inside the window
  // when it lies there.
  void setPosition(RowCol at, ND_Record* record, unsigned short displaySize);
  FieldPositionInDisplaySize& inDisplaySize(unsigned short i) { return sizes_[i ? 1 : 0]; }
  const FieldPositionInDisplaySize& inDisplaySize(unsigned short i) const { return sizes_[i ? 1 : 0]; }
  unsigned row(unsigned i) const { return inDisplaySize(static_cast<unsigned short>(i)).row(); }
  unsigned column(unsigned i) const { return inDisplaySize(static_cast<unsigned short>(i)).col(); }
  int relativeRow() const { return sizes_[0].relativeRow(); }
  int relativeColumn() const { return sizes_[0].relativeCol(); }
  void setRelativeColumn(int on) {
    sizes_[0].setRelativeCol(on);
    sizes_[1].setRelativeCol(on);
  }
  ND_Field* previousField() const { return previous_; }
  void setPreviousField(ND_Field* field) { previous_ = field; }
  int canCreateField() const { return 1; }
  // A printer field may follow the previous field's end by less than 101
  // positions, in its row or in a relative record.
  int isRelativeColumnPossible(ND_Record* record) const;
  // Window positions to screen positions and back, per display size in which
  // the record is a window.
  FieldPosition screenPosition(ND_Record* record) const;
  FieldPosition DDSPosition(ND_Record* record) const;
  IString asString(ND_File* file) const;
  bool operator==(const FieldPosition& other) const {
    return sizes_[0] == other.sizes_[0] && sizes_[1] == other.sizes_[1];
  }

 private:
  FieldPositionInDisplaySize sizes_[2];
  ND_Field* previous_ = nullptr;
};
