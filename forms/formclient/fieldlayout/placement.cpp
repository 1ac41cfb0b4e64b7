// Rows and columns of fields: storing a position per display size, relative
// columns ("+n" after the previous field), the cells a field covers and the
// position proposed for a new field.
#include <algorithm>
#include <vector>

#include "forms/formclient/fieldlayout/layoutcommon.h"

using namespace fieldlayout;

namespace {

// Positions are unsigned but fields store signed numbers. The cast back lets a row mark of -2,
// held as 65534 in the position, compare equal.
bool samePosition(const ND_Field* f, unsigned short size, const _ROWCOL& pos) {
  return f->row[size] == static_cast<int16_t>(pos.row) && f->col[size] == static_cast<int16_t>(pos.col);
}

// Only 0 means no position; a negative row mark counts as placed.
bool placed(const ND_Field* f, unsigned short size) { return f->row[size] != 0 && f->col[size] != 0; }

// A field logically deleted stands for the live field before it.
ND_Field* reference(ND_Field* ref) {
  // Nothing may stand before the deleted field, so callers test the result for null again.
  if (ref && dropped(ref)) return static_cast<ND_Field*>(QryPrv(ref, ref->fieldRecord, NT_FIELD));
  return ref;
}

// The relative-column rule: the column may stay "+n" behind `prev`.
bool mayStayRelative(ND_File* file, ND_Field* fld, ND_Field* prev, unsigned short size) {
  if (!prev) return false;
  // This is the first column behind `prev`: column 10 with length 5 gives 15. A field at 18 has
  // gap 3 and may stay relative, one at 15 has gap 0 and may too, but one at 14 overlaps and may
  // not.
  const int prevEnd = prev->col[size] + QryDspLen(file, prev);
  const int gap = fld->col[size] - prevEnd;
  if (gap < 0 || gap > 99) return false;
  // With relative spacing the rows are marks, not lines, so they are not compared.
  return usesRelativeSpacing(fld->fieldRecord) || fld->row[size] == prev->row[size];
}

}  // namespace

extern "C" {

// Run this after either field has moved: it decides again, for sizes `from` to `to` inclusive,
// whether a relative column can remain so. Columns that were already absolute keep their marks. A
// null `fld` is accepted, so the callers pass a missing next field straight in.
void SetRelColType(ND_Field* fld, ND_Field* prev, unsigned short from, unsigned short to) {
  if (!fld) return;
  ND_File* file = fileOf(fld->fieldRecord);
  const bool relative = usesRelativeSpacing(fld->fieldRecord);
  for (unsigned short i = from; i <= to && i < 2; ++i) {
    ND_PosMarks& marks = fld->posMarks[i];
    // A column read as "+n" carries its gap; the source writes a relative
    // column as the gap behind the previous field.
    const bool wasRelative = marks.colMark == '+' || fld->relColumn[i] > 0;
    // The old gap is cleared only after `wasRelative` has read it; a column that stays relative
    // gets a fresh one below.
    fld->relColumn[i] = 0;
    if (!wasRelative) continue;
    if (mayStayRelative(file, fld, prev, i)) {
      fld->relColumn[i] = QryRelColFromAbs(fld->col[i], prev, i);
      continue;
    }
    // A column made absolute needs its line; one given before keeps its own.
    marks.colMark = '=';
    if (!relative) marks.rowMark = '=';
  }
}

// Stores a position for both sizes, so `pos` must hold two entries. In a relatively spaced printer
// record only the columns change, and the rows and their marks are kept. The previous field is
// looked up here, unlike in SetFldRC, where the caller names it.
void SetFldPos(ND_File* file, ND_Record* rec, ND_Field* fld, _ROWCOL* pos, char kind) {
  if (!rec || !fld || !pos) return;
  if (!file) file = fileOf(rec);
  const unsigned short d = QryFilDftDSZ(file, nullptr);
  const DDS_TYPES t = QryDDSType(file);
  // This compares the old position with the new one, so it has to come before the loop that
  // overwrites the old one. The field leaves the chain with its old position and rejoins it with
  // the new one.
  if (t == DDS_DSPF && !samePosition(fld, d, pos[d]) && placed(fld, d)) DeChnFld(rec, fld);
  const bool keepRows = t == DDS_PRTF && usesRelativeSpacing(rec);
  for (int i = 0; i < 2; ++i) {
    fld->col[i] = static_cast<int16_t>(pos[i].col);
    fld->posMarks[i].colMark = kind;
    if (kind != '+') fld->relColumn[i] = 0;
    if (!keepRows) {
      fld->row[i] = static_cast<int16_t>(pos[i].row);
      fld->posMarks[i].rowMark = kind == '+' ? ' ' : '=';
    }
  }
  ChnFld(file, rec, fld);
  SetRelColType(fld, static_cast<ND_Field*>(QryPrv(fld, rec, NT_FIELD)), 0, 1);
  // The next field's gap is measured from the end of this one, so moving this field can change it
  // or make it absolute.
  SetRelColType(static_cast<ND_Field*>(QryNxt(fld)), fld, 0, 1);
}

// Stores the position for one size, or for both when `dsz` is ND_ALL_DSZ; `pos` is indexed by size
// even when only one is set. Rows are written in relatively spaced records too, but with a blank
// row mark.
void SetFldRC(ND_File* file, ND_Record* rec, ND_Field* fld, ND_Field* prev, _ROWCOL* pos, unsigned short dsz,
              char kind) {
  if (!rec || !fld || !pos) return;
  if (!file) file = fileOf(rec);
  const bool all = dsz == ND_ALL_DSZ;
  const unsigned short d = all ? QryFilDftDSZ(file, nullptr) : dsz;
  // Leaves before anything is changed, as the field has only two sizes.
  if (d > 1) return;
  if (!samePosition(fld, d, pos[d]) && placed(fld, d)) DeChnFld(rec, fld);
  const bool relative = usesRelativeSpacing(rec);
  const unsigned short from = all ? 0 : d, to = all ? 1 : d;
  for (unsigned short i = from; i <= to; ++i) {
    fld->row[i] = static_cast<int16_t>(pos[i].row);
    fld->col[i] = static_cast<int16_t>(pos[i].col);
    fld->posMarks[i].colMark = kind;
    if (kind != '+') fld->relColumn[i] = 0;
    fld->posMarks[i].rowMark = kind == '+' || relative ? ' ' : '=';
  }
  ChnFld(file, rec, fld);
  SetRelColType(fld, prev, from, to);
  SetRelColType(static_cast<ND_Field*>(QryNxt(fld)), fld, from, to);
}

// Inverse of QryAbsColFromRel: behind a field at column 10 with length 5, column 18 gives gap 3.
// An overlap gives 0, the same answer as a field directly behind or a missing reference.
short QryRelColFromAbs(short col, ND_Field* ref, unsigned short dsz) {
  ref = reference(ref);
  if (!ref || dsz > 1) return 0;
  const int gap = col - ref->col[dsz] - QryDspLen(fileOf(ref->fieldRecord), ref);
  return static_cast<short>(std::max(gap, 0));
}

// Gap 3 behind a field at column 10 with length 5 gives column 18, and gap 0 gives 15, the first
// column behind it. Without a reference the gap comes back unchanged.
short QryAbsColFromRel(short rel, ND_Field* ref, unsigned short dsz) {
  ref = reference(ref);
  if (!ref || dsz > 1) return rel;
  return static_cast<short>(rel + ref->col[dsz] + QryDspLen(fileOf(ref->fieldRecord), ref));
}

// Say A stands at column 10 with length 5, B follows with gap 2 and length 4, and C with gap 1.
// For C the walk collects C and B, starts at 15 behind A, puts B at 17 and its end at 21, and
// answers 22.
short QryPrtAbsCol(ND_Field* fld) {
  if (!QryPrtRelGap(fld)) return fld ? fld->col[0] : 0;
  // The chain of gaps back to the first field with a column of its own;
  // every field from there on starts its gap behind the one before it.
  std::vector<ND_Field*> chain;
  ND_Field* at = fld;
  for (; at && QryPrtRelGap(at); at = QryPrtRelPrev(at)) {
    chain.push_back(at);
    if (chain.size() > 10000) break;
  }
  int column = 0;
  // If the list runs out or the walk reaches its limit, there is no field to start from and the
  // gaps count from 0.
  if (at && !QryPrtRelGap(at)) column = QryAbsColFromRel(0, at, 0);
  for (auto f = chain.rbegin(); f != chain.rend(); ++f) {
    column += (*f)->col[0];
    // The asked field's own length is left out, since the answer is where it starts.
    if (*f != fld) column += QryDspLen(fileOf((*f)->fieldRecord), *f);
  }
  return static_cast<short>(std::min(column, 32767));
}

// Turns a printed column back into the gap that QryPrtAbsCol would add up. The result is negative
// when the column lies inside the previous field, and is the column itself when there is no
// previous field.
short QryPrtGapBefore(ND_Field* fld, short column) {
  ND_Field* prev = QryPrtRelPrev(fld);
  const int end = prev ? QryPrtAbsCol(prev) + QryDspLen(fileOf(prev->fieldRecord), prev) : 0;
  return static_cast<short>(column - end);
}

// Tells whether col[0] holds a gap instead of a column. A nonzero relColumn means the gap is kept
// there and col[0] is a real column. The row must be below -1, as with the -2 that ClrFldRows
// sets.
int QryPrtRelGap(ND_Field* fld) {
  if (!fld || kindOf(fld->fieldRecord) != DDS_PRTF) return 0;
  return fld->posMarks[0].colMark == '+' && fld->relColumn[0] == 0 && fld->row[0] < -1 ? 1 : 0;
}

// Passes over deleted and hidden fields and those without a column. A field whose gap is 0 still
// counts, which is why the column test alone is not enough.
ND_Field* QryPrtRelPrev(ND_Field* fld) {
  for (ND_Field* p = fld ? fld->prev : nullptr; p; p = p->prev)
    if (!dropped(p) && !hidden(p->fieldUse) && (p->col[0] > 0 || QryPrtRelGap(p))) return p;
  return nullptr;
}

// Gives the first and last cell covered, both inclusive; either output may be null. A text piece
// takes its place from its printed line and ignores `dsz`. Printed fields are not wrapped, so
// their end can lie past the page width.
void QryFldRC(ND_File* file, void* node, unsigned short dsz, _ROWCOL* start, _ROWCOL* end) {
  if (!node || dsz > 1) return;
  int row, col, length;
  if (isText(node)) {
    auto* piece = static_cast<ND_Text*>(node);
    row = piece->line ? piece->line->lineInPage : 0;
    col = piece->column;
    length = piece->length;
  } else {
    auto* f = static_cast<ND_Field*>(node);
    if (!file) file = fileOf(f->fieldRecord);
    row = f->row[dsz];
    col = f->col[dsz];
    length = QryDspLen(file, f);
  }
  const bool printer = QryDDSType(file) == DDS_PRTF;
  const int width = printer ? QryPageWidth(file) : RCSize[dsz].col;
  int endRow = row, endCol = col + length - 1;
  if (endCol > width && !printer && width > 0) {
    // With width 80, a field of length 10 at column 75 has 6 cells on its first row; the remaining
    // 4 end at column 4 of the next row.
    const int rest = length - (width - col + 1);
    endCol = rest % width;
    endRow = row + rest / width + 1;
    // A rest that fills whole rows ends in the last column, not in column 0 of the row below:
    // length 86 at column 75 leaves 80 and ends at column 80 of the next row.
    if (endCol == 0) {
      endCol = width;
      --endRow;
    }
  }
  if (start) *start = {static_cast<uint16_t>(row), static_cast<uint16_t>(col)};
  if (end) *end = {static_cast<uint16_t>(endRow), static_cast<uint16_t>(endCol)};
}

// Returns 1 when a display field stands elsewhere in the other size in use, else 0. Display files
// need room for two entries in `pos`; for other files only the first is written. A text piece is
// answered through its owning field, and without one `pos` is left untouched.
short QryFldAllRC(ND_File* file, void* node, _ROWCOL* pos) {
  if (!node || !pos) return 0;
  ND_Text* piece = isText(node) ? static_cast<ND_Text*>(node) : nullptr;
  ND_Field* f = piece ? fieldOfText(piece) : static_cast<ND_Field*>(node);
  if (!f) return 0;
  if (!file) file = fileOf(f->fieldRecord);
  if (QryDDSType(file) == DDS_DSPF) {
    int used[2] = {0, 0};
    QryFilDSZs(file, used);
    const unsigned short d = QryFilDftDSZ(file, nullptr);
    // The default size goes first because the loop compares the other size with it or copies it.
    pos[d] = {static_cast<uint16_t>(f->row[d]), static_cast<uint16_t>(f->col[d])};
    short differ = 0;
    for (unsigned short i = 0; i < 2; ++i) {
      if (i == d) continue;
      if (used[i]) {
        pos[i] = {static_cast<uint16_t>(f->row[i]), static_cast<uint16_t>(f->col[i])};
        if (pos[i].row != pos[d].row || pos[i].col != pos[d].col) differ = 1;
      } else {
        pos[i] = pos[d];
      }
    }
    return differ;
  }
  // The column is the field's own even for a text piece; only the row comes from the piece's line.
  pos[0].col = static_cast<uint16_t>(f->col[0]);
  if (piece && piece->line)
    pos[0].row = static_cast<uint16_t>(usesRelativeSpacing(f->fieldRecord) ? piece->line->lineInPage
                                                                          : piece->line->lineNumber);
  else
    pos[0].row = static_cast<uint16_t>(f->row[0]);
  return 0;
}

// Walks back from `fld` to the nearest field with a column and proposes a place after it. With
// `sameRow` set, the proposal keeps that field's column and goes down a step; otherwise it goes to
// the right, or to a new row when the line is full. `block` makes the step four rows.
void QryDftFldPos(ND_File* file, ND_Record* rec, ND_Field* fld, unsigned short dsz, short dftRow, _ROWCOL* pos,
                  short sameRow, short block) {
  if (!pos || dsz > 1) return;
  if (!file) file = fileOf(rec);
  const DDS_TYPES t = QryDDSType(file);
  const int step = block ? 4 : 1;
  int maxRow, maxCol;
  if (t == DDS_PRTF) {
    const PageSize page = printerPageSize(file);
    maxRow = page.length;
    maxCol = std::min<int>(page.width, 255);
  } else {
    maxRow = RCSize[dsz].row;
    maxCol = RCSize[dsz].col;
  }
  const bool relative = usesRelativeSpacing(rec);
  // A window record's fields stand in the window; the proposal is a screen
  // position, counted from the window's first cell as the fields are drawn.
  _wdw_info_ wdw{};
  const bool window = t == DDS_DSPF && QryWdwInfo(rec, &wdw, dsz);
  short firstRow = 0, firstCol = 0;
  if (window) QryWdwFstCell(&wdw, &firstRow, &firstCol);

  ND_Field* found = nullptr;
  _ROWCOL start{}, end{};
  for (ND_Field* f = fld; f; f = static_cast<ND_Field*>(QryPrv(f, rec, NT_FIELD))) {
    if (f->col[dsz] <= 0) continue;
    QryFldRC(file, f, dsz, &start, &end);
    if (window) {
      for (_ROWCOL* at : {&start, &end})
        *at = {static_cast<uint16_t>(MapRowWdwToScr(static_cast<short>(at->row), static_cast<unsigned short>(firstRow))),
               static_cast<uint16_t>(MapColWdwToScr(static_cast<short>(at->col), static_cast<unsigned short>(firstCol)))};
    }
    // A printed "+n" holds its gap: the field starts n behind the one before it.
    if (t == DDS_PRTF && dsz == 0 && QryPrtRelGap(f)) {
      // QryFldRC took the gap for a column. If the gap is 3 and the field really starts at 18,
      // both ends move by 15.
      const int shift = QryPrtAbsCol(f) - f->col[0];
      start.col = static_cast<uint16_t>(start.col + shift);
      end.col = static_cast<uint16_t>(end.col + shift);
    }
    // A printed field without a line of its own prints on the line of the
    // field before it.
    if (t == DDS_PRTF) {
      ND_Field* lined = f;
      while (lined && lined->row[dsz] <= 0) lined = static_cast<ND_Field*>(QryPrv(lined, rec, NT_FIELD));
      start.row = end.row = static_cast<uint16_t>(lined ? lined->row[dsz] : 0);
    }
    found = f;
    break;
  }

  int row, col;
  if (found) {
    bool wrapped = false;
    if (relative) {
      // Rows in such a record are marks, so the caller's row is used instead of the field's.
      row = dftRow;
    } else {
      row = end.row;
      // A block does not go beside a field that runs over several rows; it starts below it.
      wrapped = block && end.row > start.row;
    }
    if (sameRow) {
      if (maxRow > row) row += step;
      pos->row = static_cast<uint16_t>(row);
      pos->col = start.col;
      col = start.col;
    } else {
      int endCol = end.col;
      unsigned short width = 0, rows = 0;
      width = static_cast<unsigned short>(QryDspLen(file, found));
      if (QryFldDspVal(found, &width, &rows)) endCol = start.col + width;
      // Leaves one blank cell between the fields: an end at column 14 proposes column 16.
      col = endCol + 2;
      if (col > maxCol || wrapped) {
        if (row >= maxRow) {
          col = endCol;
        } else {
          // -2 is the relative mark, not a line number, and adding a step would turn it into
          // another value.
          if (!(relative && dftRow == -2)) row += step;
          // On an 80-column display, a field ending at column 80 gives 82, so the next row starts
          // at column 2 and keeps a blank cell between them. An end at 79 gives 81 and starts at
          // column 1, as column 80 is already blank.
          col = col == maxCol + 2 && t == DDS_DSPF ? 2 : 1;
        }
      }
    }
  } else {
    col = 1;
    // With no field to follow, relative records get the mark -2, pull-down records row 1 and
    // others row 2.
    row = relative ? -2 : QryPullDownRecord(rec) ? 1 : 2;
  }

  // Not before the window's line 1, position 1.
  if (window) {
    row = std::max<int>(row, firstRow + 1);
    col = std::max<int>(col, firstCol + 1);
  }
  // A mark of -2 is stored as 65534 and becomes -2 again when a field's signed row takes it.
  pos->row = static_cast<uint16_t>(row);
  pos->col = static_cast<uint16_t>(col);
}

}  // extern "C"
