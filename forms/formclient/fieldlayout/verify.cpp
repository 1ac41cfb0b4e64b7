// Whether a proposed field position is acceptable: the record's starting
// line, window borders, the screen or page, overlap with the record's other
// fields and, with two display sizes, the same reading order in both.
//
// Fields of window and pull-down records keep positions relative to their
// window; the tests below work on screen positions, so those are moved by
// the window's origin first.
#include <algorithm>
#include <cstdio>

#include "forms/formclient/fieldlayout/layoutcommon.h"

using namespace fieldlayout;

namespace {

// Rows and columns are held as signed ints here, so adding an origin or testing for values below 1
// cannot wrap as it would in the unsigned _ROWCOL.
struct Cell {
  int row;
  int col;
};

// The cast through int16_t turns a stored 0xFFFF back into -1, which is what lets the tests for
// rows and columns below 1 catch it. rowColOf reverses this for the functions that take a _ROWCOL.
Cell cellOf(const _ROWCOL& p) { return {static_cast<int16_t>(p.row), static_cast<int16_t>(p.col)}; }
_ROWCOL rowColOf(const Cell& c) { return {static_cast<uint16_t>(c.row), static_cast<uint16_t>(c.col)}; }

// Where a record's positions of one size stand on the screen.
struct Origin {
  int rows = 0;
  int cols = 0;
  bool window = false;
  _wdw_info_ info{};
};

// The result is an amount to add to a stored position, not a position itself. An ordinary record
// gets 0, 0 plus its start line offset; info is meaningful only when window is true.
Origin originOf(ND_Record* rec, unsigned short size) {
  Origin o;
  if (QryPullDownRecord(rec)) {
    o.rows = 1;
    o.cols = 2;
  } else if (QryWdwRecord(rec) && QryWdwInfo(rec, &o.info, size)) {
    // Position 1 lies after the left border and its attribute, as the
    // window is drawn and made.
    o.window = true;
    short row = 0, col = 0;
    QryWdwFstCell(&o.info, &row, &col);
    o.rows = row;
    o.cols = col;
  }
  // The start line moves the record's rows down the display.
  o.rows += QrySLNOOffset(rec);
  return o;
}

// Columns of the linear index of a size: a size with fewer rows than the
// default one counts with the default size's columns.
int indexColumns(unsigned short size, const _ROWCOL& dft) {
  return RCSize[size].row < dft.row ? dft.col : RCSize[size].col;
}

// Cells are numbered from 1, row by row. With 80 columns, row 2 column 5 is 80 + 5 = 85.
long startIndex(Cell c, int cols) { return static_cast<long>(c.row - 1) * cols + c.col; }
// Index of the last cell on the last row, inclusive. Row 2, column 5, length 10, 3 rows and 80
// columns give 3 * 80 + 5 + 10 - 1 = 254, which is row 4 column 14. A rows value of 0 counts as 1.
long endIndex(Cell c, int rows, int len, int cols) {
  return static_cast<long>(c.row + std::max(rows, 1) - 2) * cols + c.col + len - 1;
}

// Both ranges include their ends, so 10-14 and 14-20 meet. The last clause covers a second range
// that encloses the first, where neither of its ends lies inside.
bool rangesMeet(long s1, long e1, long s2, long e2) {
  return (s2 >= s1 && s2 <= e1) || (e2 >= s1 && e2 <= e1) || (s2 < s1 && e2 > e1);
}

// A null node counts as not skipped. Text pieces and fields carry the mark in different flag
// bytes, so the node type must be tested before the cast.
bool skipped(const void* node) {
  if (!node) return false;
  if (isText(node)) return (static_cast<const ND_Text*>(node)->textState & TXS_VFY_SKIP) != 0;
  return (static_cast<const ND_Field*>(node)->layoutFlags & FLF_VFY_SKIP) != 0;
}

// The new field as the overlap test sees it.
struct Placed {
  SizeOrder order;
  long start[2] = {0, 0};
  long end[2] = {0, 0};
  int cols[2] = {0, 0};
  bool continued = false;
};

struct Conflict {
  ND_Field* other = nullptr;
  unsigned short size = 0;
};

// One other field against the new one: 0 stops the walk (conflict, or no
// later field can overlap), 1 goes on.
int VfyFldOvlp(ND_File* file, ND_Record* rec, const Placed& n, ND_Field* o, Conflict* out) {
  // Fields without a place on the screen take no room.
  if (hidden(o->fieldUse)) return 1;
  // QryFldDspVal may replace both values, so the plain display length and one row are only the
  // starting point.
  unsigned short len = static_cast<unsigned short>(QryDspLen(file, o)), rows = 1;
  const bool oContinued = QryFldDspVal(o, &len, &rows) != 0;
  long oStart[2], oEnd[2];
  bool before = false;
  for (int k = 0; k < n.order.count; ++k) {
    const unsigned short i = n.order.sizes[k];
    // A field that lacks a position in one visited size is passed over for all of them, before
    // anything is compared.
    if (o->row[i] <= 0 || o->col[i] <= 0) return 1;
    const Origin origin = originOf(rec, i);
    const Cell c{o->row[i] + origin.rows, o->col[i] + origin.cols};
    oStart[i] = startIndex(c, n.cols[i]);
    oEnd[i] = endIndex(c, rows, len, n.cols[i]);
    if (oStart[i] <= n.end[i]) before = true;
  }
  // The other field starts after the new one's end in every visited size. Stopping here relies on
  // the caller walking fields in display order. The caller tells this 0 from a conflict by looking
  // at out->other.
  if (!before) return 0;
  for (int k = 0; k < n.order.count; ++k) {
    const unsigned short i = n.order.sizes[k];
    if (!rangesMeet(n.start[i], n.end[i], oStart[i], oEnd[i])) continue;
    bool conflict = true;
    // The linear range of a continued field also takes in the cells between its rows. At row 2,
    // column 10, length 5 and 3 rows of 80, it runs from 90 to 254, so a field at row 3, column 40
    // falls inside without touching it. Comparing columns 10-14 with 40-43 clears it.
    if (n.continued || oContinued) {
      const int cols = n.cols[i];
      // Subtracting 1 before the remainder keeps the last column as 80 rather than 0: index 160
      // gives 79 + 1.
      auto column = [cols](long x) { return (x - 1) % cols + 1; };
      conflict = rangesMeet(column(n.start[i]), column(n.end[i]), column(oStart[i]), column(oEnd[i]));
    }
    if (conflict) {
      out->other = o;
      out->size = i;
      return 0;
    }
  }
  return 1;
}

// The row fills the high half, so comparing keys compares rows first, then columns. Row 2 column 5
// gives 131077. The uint16_t casts keep a negative column from spreading into the row bits.
uint32_t keyOf(int row, int col) { return static_cast<uint32_t>(static_cast<uint16_t>(row)) << 16 | static_cast<uint16_t>(col); }

std::string sizeText(unsigned short size) {
  char text[32];
  std::snprintf(text, sizeof text, "%ux%u", static_cast<unsigned>(RCSize[size].row),
                static_cast<unsigned>(RCSize[size].col));
  return text;
}

}  // namespace

extern "C" {

// Two boxes are involved. Outside the larger one, the position is refused; inside it but beyond
// the size's own box, it only earns a warning. With a limit of 27x132 and a size of 24x80, row 25
// is a warning and row 28 is outside.
short VfyFldBdyPos(_ROWCOL pos, _ROWCOL limit, unsigned short dsz, unsigned short len, unsigned short rows,
                   int continued) {
  if (dsz > 1) return 0;
  const Cell c = cellOf(pos);
  const _ROWCOL s = RCSize[dsz];
  const bool larger = limit.row > s.row;
  const _ROWCOL box = larger ? limit : s;
  if (c.row > box.row || c.col > box.col || c.row < 1 || c.col < 1) return VFP_OUTSIDE;
  // A field may wrap to the next row but not past the last cell. On 24x80, row 24, column 78,
  // length 5 ends at 1922, beyond 1920.
  if (endIndex(c, rows, len, box.col) > static_cast<long>(box.row) * box.col) return VFP_OUTSIDE;
  if (continued && c.col == 1) return VFP_OUTSIDE;
  if (larger && (c.row > s.row || c.col > s.col || endIndex(c, rows, len, s.col) > static_cast<long>(s.row) * s.col))
    return VFP_SIZE_WARNING;
  // A row of a continued-entry field must not wrap.
  const int cols = larger ? s.col : box.col;
  // The last column used is col + len - 1. With 80 columns, length 5 fits from column 76 (81 is
  // not above 81) but not from column 77.
  if (continued && c.col + len > cols + 1) return VFP_SIZE_WARNING;
  return VFP_OK;
}

short VfyWdwErrPos(_ROWCOL pos, _wdw_info_* wdw) {
  if (!wdw) return 0;
  const Cell c = cellOf(pos);
  // The border and the attribute column after it are not usable.
  short firstRow = 0, firstCol = 0;
  // Expects a screen position. Since the origin adds these same two values, window position 1
  // lands just past them, and 0 or less lands on the border. The lower and right edges are left to
  // VfyWdwWrnPos.
  QryWdwFstCell(wdw, &firstRow, &firstCol);
  return c.row <= firstRow || c.col <= firstCol ? VFP_WINDOW_BORDER : 0;
}

short VfyWdwWrnPos(_ROWCOL pos, _wdw_info_* wdw, unsigned short len, unsigned short rows) {
  if (!wdw) return 0;
  const Cell c = cellOf(pos);
  // Without a message line the window's last line is usable too.
  const int bottom = wdw->startLine + wdw->wdwLines + ((wdw->wdwFlags & WDW_NO_MSG_LINE) ? 1 : 0);
  // Both limits are exclusive. A start position of 10 and 30 positions give 42, so column 41 is
  // the last usable one; column 40 with length 3 reaches 42 and warns.
  const int right = wdw->startPos + wdw->wdwPositions + 2;
  if (c.row + std::max<int>(rows, 1) - 1 >= bottom || c.col >= right || c.col + len - 1 >= right)
    return VFP_WINDOW_WARNING;
  return 0;
}

// A start line of 0 turns the test off, and a row equal to the start line passes. The 1 is a plain
// yes, which callers turn into their own result code.
short VfyFldSLNOPos(unsigned short slno, unsigned short row) {
  return slno > 0 && static_cast<int16_t>(row) < static_cast<int>(slno) ? 1 : 0;
}

// Negative n walks backwards and 0 returns the line itself. Running off either end gives null, so
// callers must check.
ND_Line* SkpNLins(ND_Line* line, short n) {
  for (; line && n > 0; --n) line = line->next;
  for (; line && n < 0; ++n) line = line->prev;
  return line;
}

short VfyFldLin(ND_Line* line, ND_Field* fld, short row) {
  // The distance is counted from the given line's own place on the page: row 10 from a line at 7
  // moves three lines on. A target must belong to the same page run, neither starting a page nor
  // printing over another line, and be current or spaced over.
  ND_Line* target = line ? SkpNLins(line, static_cast<short>(row - line->lineInPage)) : nullptr;
  if (target && !(target->lineFlags & (LNF_NEW_PAGE | LNF_PRINT_OVER)) &&
      (target->lineFlags & (LNF_CURRENT | LNF_SPACED_OVER)))
    return 0;
  char name[ND_NAME_LEN + 64] = {};
  if (fld) QryName(fld, name);
  message(FLMSG_PRTF_NO_LINE, FL_STYLE_ERROR, {name});
  return VFP_OUTSIDE;
}

// Only the lowest bit of skip counts. For text, the whole chain of parts is marked from its first
// piece, whichever piece was passed, so that no part is tested against its own field.
void SkipFld(void* node, unsigned short skip) {
  if (!node) return;
  const bool on = (skip & 1) != 0;
  const auto type = static_cast<anynode*>(node)->nodeType;
  if (type == NT_FIELD) {
    auto* f = static_cast<ND_Field*>(node);
    f->layoutFlags = static_cast<uint8_t>(on ? f->layoutFlags | FLF_VFY_SKIP : f->layoutFlags & ~FLF_VFY_SKIP);
  } else if (type == NT_TEXT) {
    auto* piece = static_cast<ND_Text*>(node);
    while (piece->prevPart) piece = piece->prevPart;
    for (; piece; piece = piece->nextPart)
      piece->textState = static_cast<uint8_t>(on ? piece->textState | TXS_VFY_SKIP : piece->textState & ~TXS_VFY_SKIP);
  }
}

// pos must point to two entries, indexed by display size, because both are read even when one size
// is tested. An error takes precedence over a warning in the return value, and 0 means accepted or
// not applicable.
short VfyFldPos(ND_Line* line, ND_Record* rec, void* node, _ROWCOL* pos, unsigned short len, unsigned short rows,
                int continued, unsigned short dsz, int allSizes, unsigned short scope) {
  if (!rec || !pos) return 0;
  ND_File* file = fileOf(rec);
  const DDS_TYPES kind = QryDDSType(file);
  if (kind != DDS_DSPF && kind != DDS_PRTF) return 0;

  _ROWCOL dft{};
  const unsigned short d = QryFilDftDSZ(file, &dft);
  dft = RCSize[d];
  const SizeOrder order = sizesToVisit(file, dsz, allSizes != 0);

  ND_Field* field = isText(node) ? fieldOfText(static_cast<ND_Text*>(node)) : static_cast<ND_Field*>(node);
  const bool wasSkipped = skipped(node);
  std::string name;
  if (field) {
    // A rows value of 0 asks for the extent to be taken from the field; the len and continued
    // passed in are then replaced too.
    if (rows == 0) continued = QryFldDspVal(field, &len, &rows);
    name = displayName(field);
  }
  if (rows == 0) rows = 1;

  // The caller's positions stay as they are; the tests work on screen cells.
  Cell cell[2] = {cellOf(pos[0]), cellOf(pos[1])};
  Origin origin[2] = {originOf(rec, 0), originOf(rec, 1)};
  for (int i = 0; i < 2; ++i) {
    cell[i].row += origin[i].rows;
    cell[i].col += origin[i].cols;
  }

  short result = 0;
  unsigned short errorSize = order.count ? order.sizes[0] : d;

  // Printer files are finished inside this block, with messages issued on the spot; none of the
  // display tests below apply to them.
  if (kind == DDS_PRTF) {
    const Cell c = cellOf(pos[0]);
    if (c.col > 255) {
      message(FLMSG_PRTF_COLUMN_255, FL_STYLE_ERROR, {});
      return VFP_OUTSIDE;
    }
    if (scope == 1 && line) {
      // A file without a page size of its own prints on the default page.
      const PageSize page = printerPageSize(file);
      // With relative spacing the row is not held against the page length; a positive row must
      // instead match an existing line.
      const bool relative = usesRelativeSpacing(rec);
      if (c.col < 0 || c.col > page.width || (!relative && (c.row < 0 || c.row > page.length))) {
        message(FLMSG_POS_OUTSIDE, FL_STYLE_ERROR, {name, decimal(page.length), decimal(page.width)});
        return VFP_OUTSIDE;
      }
      if (relative && c.row > 0)
        if (const short r = VfyFldLin(line, field, static_cast<short>(c.row))) return r;
    }
    return 0;
  }

  // First pass: starting line, window border, row 1 column 1.
  for (int k = 0; k < order.count && !result; ++k) {
    // The first failing size ends the pass, and errorSize keeps it for the message. Window rows
    // are already screen rows, so the start line is raised by the window's own line before
    // comparing.
    const unsigned short i = order.sizes[k];
    if (origin[i].window) {
      if (VfyWdwErrPos(rowColOf(cell[i]), &origin[i].info))
        result = VFP_WINDOW_BORDER;
      else if (VfyFldSLNOPos(static_cast<unsigned short>(origin[i].info.startLine + rec->slno),
                             static_cast<unsigned short>(cell[i].row)))
        result = VFP_ABOVE_SLNO;
    } else if (VfyFldSLNOPos(rec->slno, static_cast<unsigned short>(cell[i].row))) {
      result = VFP_ABOVE_SLNO;
    }
    if (!result && cell[i].row == 1 && cell[i].col == 1) result = VFP_ROW1_COL1;
    if (result) errorSize = i;
  }

  // Second pass: the screen, remembering the warnings of each size.
  bool windowWarning[2] = {false, false}, sizeWarning[2] = {false, false};
  for (int k = 0; k < order.count && !result; ++k) {
    const unsigned short i = order.sizes[k];
    // Warnings do not stop the loop, so each size can report its own; only a hard failure sets
    // result.
    if (origin[i].window) windowWarning[i] = VfyWdwWrnPos(rowColOf(cell[i]), &origin[i].info, len, rows) != 0;
    const short r = VfyFldBdyPos(rowColOf(cell[i]), dft, i, len, rows, continued);
    if (r == VFP_SIZE_WARNING) {
      sizeWarning[i] = true;
    } else if (r) {
      result = r;
      errorSize = i;
    }
  }

  // Overlap with the record's other fields.
  Conflict conflict;
  const bool placeOnly = scope == VFP_PLACE_ONLY;
  if (!result && !placeOnly) {
    Placed placed;
    placed.order = order;
    placed.continued = continued != 0;
    for (int k = 0; k < order.count; ++k) {
      const unsigned short i = order.sizes[k];
      placed.cols[i] = indexColumns(i, dft);
      placed.start[i] = startIndex(cell[i], placed.cols[i]);
      placed.end[i] = endIndex(cell[i], rows, len, placed.cols[i]);
    }
    // Without this mark a field already in the record would collide with its own old position. The
    // earlier state is put back after the walk, so no return may be added in between.
    SkipFld(node, 1);
    if (scope == 1 && (!node || isText(node))) {
      int going = 1;
      for (ND_Line* l = line; l && going; l = l->next) {
        for (ND_Text* piece = l->firstText; piece; piece = piece->next) {
          ND_Field* o = fieldOfText(piece);
          if (!o || o->fieldRecord != rec || (piece->textState & TXS_VFY_SKIP) || dropped(o)) continue;
          // A 0 without a conflict ends the walk only after the current line, since the remaining
          // pieces on it are still tested.
          going = VfyFldOvlp(file, rec, placed, o, &conflict);
          if (conflict.other) break;
        }
        if (conflict.other) break;
      }
    } else {
      displayChainOf(file, rec);
      for (ND_Field* o = rec->recDisplayFirst; o; o = o->fieldDisplayNext) {
        if (dropped(o) || skipped(o)) continue;
        if (!VfyFldOvlp(file, rec, placed, o, &conflict)) break;
      }
    }
    SkipFld(node, wasSkipped ? 1 : 0);
    if (conflict.other) {
      result = VFP_OVERLAP;
      errorSize = conflict.size;
    }
  }

  // The reading order must be the same in every size.
  int used[2] = {0, 0};
  if (!result && !placeOnly && QryFilDSZs(file, used) > 1 && QryFirst(rec, NT_FIELD)) {
    const bool fieldWasSkipped = field && (field->layoutFlags & FLF_VFY_SKIP);
    if (field) SkipFld(field, 1);
    displayChainOf(file, rec);
    // Raw positions are used here, without origins, because the neighbours' stored positions are
    // relative to the same record.
    const uint32_t key = keyOf(pos[d].row, pos[d].col);
    ND_Field* before = nullptr;
    ND_Field* after = nullptr;
    for (ND_Field* o = rec->recDisplayFirst; o; o = o->fieldDisplayNext) {
      if (dropped(o) || skipped(o) || hidden(o->fieldUse)) continue;
      // This finds the neighbours in the default size: the last field at or before the new one,
      // and the first one after that. Finding a later predecessor discards the successor noted so
      // far.
      if (keyOf(o->row[d], o->col[d]) <= key) {
        before = o;
        after = nullptr;
      } else if (!after) {
        after = o;
      }
    }
    for (unsigned short i = 0; i < 2 && !result; ++i) {
      if (i == d || !used[i]) continue;
      const uint32_t there = keyOf(pos[i].row, pos[i].col);
      // Equal keys pass. If the predecessor stands at row 7 in the other size and the new field at
      // row 6, their order would flip and the position is refused.
      if ((before && keyOf(before->row[i], before->col[i]) > there) || (after && keyOf(after->row[i], after->col[i]) < there))
        result = VFP_ORDER;
    }
    if (field) SkipFld(field, fieldWasSkipped ? 1 : 0);
  }

  short warning = 0;
  // Warnings are also shown ahead of an overlap or order error, but not after the other errors.
  // Where a size has both kinds, the size warning wins; across sizes, the last one reported is
  // returned.
  if ((result == 0 || result == VFP_OVERLAP || result == VFP_ORDER) && dsz < 2) {
    const SizeOrder every = sizesToVisit(file, dsz, true);
    for (int k = 0; k < every.count; ++k) {
      const unsigned short i = every.sizes[k];
      if (!windowWarning[i] && !sizeWarning[i]) continue;
      message(FLMSG_SIZE_WARNING, FL_STYLE_QUESTION,
              {name, decimal(RCSize[i].row), decimal(RCSize[i].col)});
      warning = sizeWarning[i] ? VFP_SIZE_WARNING : VFP_WINDOW_WARNING;
    }
  }

  const std::string rowsText = decimal(RCSize[errorSize].row), colsText = decimal(RCSize[errorSize].col);
  switch (result) {
    case VFP_ABOVE_SLNO:
      message(FLMSG_ABOVE_SLNO, FL_STYLE_ERROR, {decimal(rec->slno), rowsText, colsText});
      break;
    case VFP_WINDOW_BORDER:
      message(FLMSG_ON_WINDOW_BORDER, FL_STYLE_ERROR, {name, rowsText, colsText});
      break;
    case VFP_OUTSIDE:
      message(FLMSG_POS_OUTSIDE, FL_STYLE_ERROR, {name, rowsText, colsText});
      break;
    case VFP_ROW1_COL1:
      // This is the one result the user can overrule: a yes clears it, and the position is
      // accepted.
      if (message(FLMSG_ROW1_COL1, FL_STYLE_ERROR, {}) == FL_ANSWER_YES) result = 0;
      break;
    case VFP_OVERLAP: {
      const ND_Field* o = conflict.other;
      // The other field's position is shown as stored, relative to its window, not as the screen
      // cell that was compared.
      message(FLMSG_OVERLAP, FL_STYLE_ERROR,
              {decimal(o->row[errorSize]), decimal(o->col[errorSize]), displayName(const_cast<ND_Field*>(o)),
               sizeText(errorSize)});
      break;
    }
    case VFP_ORDER:
      message(FLMSG_ORDER_CHANGES, FL_STYLE_ERROR,
              {decimal(static_cast<int16_t>(pos[dsz < 2 ? dsz : d].row)),
               decimal(static_cast<int16_t>(pos[dsz < 2 ? dsz : d].col))});
      break;
    default:
      break;
  }
  return result ? result : warning;
}

}  // extern "C"
