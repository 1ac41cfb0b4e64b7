// Window records: the smallest window that holds a record's fields and help
// areas, and the checks of a window move or resize.
#include <algorithm>

#include "forms/formclient/fieldlayout/layoutcommon.h"
#include "forms/formmodel/changeids.h"
#include "forms/formmodel/fieldnode.h"
#include "forms/formmodel/helpnode.h"
#include "forms/formshell/notifier.h"

using namespace fieldlayout;

namespace {

struct Extent {
  int minRow = 65535, minCol = 65535, maxRow = 0, maxCol = 0;
  void take(int firstRow, int firstCol, int lastRow, int lastCol) {
    minRow = std::min(minRow, firstRow);
    minCol = std::min(minCol, firstCol);
    maxRow = std::max(maxRow, lastRow);
    maxCol = std::max(maxCol, lastCol);
  }
};

// Moves a field to (row, col) of the size and tells its observers.
void moveField(ND_Field* f, unsigned short dsz, int row, int col) {
  const int dRow = row - f->row[dsz], dCol = col - f->col[dsz];
  if (!dRow && !dCol) return;
  f->row[dsz] = static_cast<int16_t>(row);
  f->col[dsz] = static_cast<int16_t>(col);
  FieldNode node(f, nullptr, nullptr, 0);
  FieldMovedInfo moved(static_cast<short>(dRow), static_cast<short>(dCol), dsz, 0);
  node.notifyWithData(changeid::kFieldMoved, &moved, 1);
}

ND_Record* subfileOf(ND_Record* control) {
  if (!control) return nullptr;
  for (ND_Record* r = control->prev; r; r = r->prev)
    if (!dropped(r)) return r->recType == REC_SFL ? r : nullptr;
  return nullptr;
}

// The room one move of a group of fields has: each field's first row and
// column and its last row and column stay inside the window's limits, so
// the fields keep their places to each other and none lands on another.
struct MoveRoom {
  int lowRow = -65535, highRow = 65535, lowCol = -65535, highCol = 65535;
  void keep(int row, int lastRow, int col, int lastCol, int minRow, int maxLastRow, int minCol, int maxLastCol) {
    lowRow = std::max(lowRow, minRow - row);
    highRow = std::min(highRow, maxLastRow - lastRow);
    lowCol = std::max(lowCol, minCol - col);
    highCol = std::min(highCol, maxLastCol - lastCol);
  }
  bool fits() const { return lowRow <= highRow && lowCol <= highCol; }
  // The smallest move inside the room.
  int dRow() const { return std::clamp(0, lowRow, highRow); }
  int dCol() const { return std::clamp(0, lowCol, highCol); }
};

// How a record's fields move into its window on a size: the record's own
// fields below its start line and off the border columns, a subfile's
// fields a whole page inside the window.
struct WindowFit {
  int s = 1, bottom = 0, below = 0, page = 0;
  ND_Record* subfile = nullptr;
  MoveRoom own, sfl;
  bool fits() const { return own.fits() && sfl.fits(); }
};

// The last row and column of a displayable field from (row, col).
void lastCell(ND_File* file, ND_Field* f, int row, int col, int& lastRow, int& lastCol) {
  unsigned short len = static_cast<unsigned short>(QryDspLen(file, f)), rows = 1;
  if (!QryFldDspVal(f, &len, &rows)) rows = 1;
  lastRow = row + rows - 1;
  lastCol = col + len - 1;
}

WindowFit windowFit(ND_File* file, ND_Record* rec, const _wdw_info_* wdw, unsigned short dsz) {
  WindowFit fit;
  fit.s = std::max<int>(rec->slno, 1);
  fit.bottom = RCSize[dsz].row - 2 + ((wdw->wdwFlags & WDW_NO_MSG_LINE) ? 1 : 0);
  // The record's rows count from its first line; its start line moves
  // them down the window.
  fit.below = QrySLNOOffset(rec);
  const int lastCol = RCSize[dsz].col - 2;  // the right border's column stays free
  for (ND_Field* f = static_cast<ND_Field*>(QryFirst(rec, NT_FIELD)); f; f = static_cast<ND_Field*>(QryNxt(f))) {
    if (!QryIsFldDspAbl(f)) continue;
    const int row = f->row[dsz] + fit.below, col = f->col[dsz];
    int endRow = 0, endCol = 0;
    lastCell(file, f, row, col, endRow, endCol);
    fit.own.keep(row, endRow, col, endCol, fit.s + 1, fit.bottom, 3, lastCol);
  }
  // A subfile page stands in its control record's window.
  ND_Record* control = rec->recType == REC_SFL ? static_cast<ND_Record*>(QryNxt(rec))
                       : rec->recType == REC_SFLCTL ? rec
                                                    : nullptr;
  ND_Record* subfile = rec->recType == REC_SFL ? rec : rec->recType == REC_SFLCTL ? subfileOf(rec) : nullptr;
  if (control && subfile) {
    fit.subfile = subfile;
    fit.page = std::max<int>(control->dszInfo[dsz], 1);
    // The subfile's own fields are the record's: one move serves both.
    MoveRoom& room = subfile == rec ? fit.own : fit.sfl;
    for (ND_Field* f = static_cast<ND_Field*>(QryFirst(subfile, NT_FIELD)); f; f = static_cast<ND_Field*>(QryNxt(f))) {
      if (!QryIsFldDspAbl(f)) continue;
      const int row = f->row[dsz], col = f->col[dsz];
      room.keep(row, row + fit.page - 1, col, col + QryDspLen(file, f) - 1, 2, fit.bottom, 3, lastCol);
    }
  }
  return fit;
}

}  // namespace

extern "C" {

short VfyMinWdwSiz(ND_File* file, ND_Record* rec, _wdw_info_* wdw, unsigned short dsz) {
  if (!rec || !wdw || dsz > 1) return 0;
  if (!file) file = fileOf(rec);
  if (windowFit(file, rec, wdw, dsz).fits()) return 0;
  message(FLMSG_WDW_FIELDS_OUTSIDE, FL_STYLE_ERROR, {decimal(RCSize[dsz].row), decimal(RCSize[dsz].col)});
  return 1;
}

short CalcNewWdw(ND_File* file, ND_Record* rec, _wdw_info_* wdw, unsigned short dsz) {
  if (!rec || !wdw || dsz > 1) return 1;
  if (!file) file = fileOf(rec);
  if (VfyMinWdwSiz(file, rec, wdw, dsz)) return 1;
  CalcMinWdwSiz(file, rec, wdw, dsz);
  const int rows = RCSize[dsz].row, cols = RCSize[dsz].col;
  // The fields stood where the window now shows them: their places become
  // places inside the window.
  short firstRow = 0, firstCol = 0;
  QryWdwFstCell(wdw, &firstRow, &firstCol);
  const int dRow = -firstRow, dCol = -firstCol;
  // A window in the display's first line and position is refused by the
  // compiler: it moves one position right, or else one line down, its
  // fields with it.
  if (wdw->startLine == 1 && wdw->startPos == 1) {
    if (wdw->startPos + 1 + wdw->wdwPositions <= cols - 3)
      wdw->startPos = 2;
    else if (wdw->startLine + 1 + wdw->wdwLines <= rows - 1)
      wdw->startLine = 2;
  }
  MovWdwFlds(rec, dsz, static_cast<short>(dRow), static_cast<short>(dCol));
  return 0;
}

void QryWdwFstCell(const _wdw_info_* wdw, short* row, short* col) {
  *row = wdw->startLine;
  *col = static_cast<short>(wdw->startPos + 1);
}

void MovWdwFlds(ND_Record* rec, unsigned short dsz, short dRow, short dCol) {
  if (!rec || dsz > 1 || (!dRow && !dCol)) return;
  const unsigned short other = static_cast<unsigned short>(1 - dsz);
  auto move = [&](ND_Record* r) {
    for (ND_Field* f = static_cast<ND_Field*>(QryFirst(r, NT_FIELD)); f; f = static_cast<ND_Field*>(QryNxt(f))) {
      if (!QryIsFldDspAbl(f)) continue;
      // A place of the other size that follows this size's goes with it.
      const bool follows = f->row[other] == f->row[dsz] && f->col[other] == f->col[dsz];
      moveField(f, dsz, f->row[dsz] + dRow, f->col[dsz] + dCol);
      if (follows) moveField(f, other, f->row[dsz], f->col[dsz]);
    }
  };
  move(rec);
  if (ND_Record* subfile = rec->recType == REC_SFLCTL ? subfileOf(rec) : nullptr) move(subfile);
}

void CalcMinWdwSiz(ND_File* file, ND_Record* rec, _wdw_info_* wdw, unsigned short dsz) {
  if (!rec || !wdw || dsz > 1) return;
  if (!file) file = fileOf(rec);
  const WindowFit fit = windowFit(file, rec, wdw, dsz);
  const int s = fit.s, bottom = fit.bottom, below = fit.below;
  // Fields that cannot all move inside the window stay where they are:
  // moving some of them alone would put them on others.
  const bool moves = fit.fits();
  Extent e;

  const int dRow = moves ? fit.own.dRow() : 0, dCol = moves ? fit.own.dCol() : 0;
  for (ND_Field* f = static_cast<ND_Field*>(QryFirst(rec, NT_FIELD)); f; f = static_cast<ND_Field*>(QryNxt(f))) {
    if (!QryIsFldDspAbl(f)) continue;
    const int row = f->row[dsz] + below + dRow, col = f->col[dsz] + dCol;
    moveField(f, dsz, row - below, col);
    int endRow = 0, endCol = 0;
    lastCell(file, f, row, col, endRow, endCol);
    e.take(row - s, col, endRow, endCol);
  }

  if (fit.subfile) {
    const int page = fit.page;
    const MoveRoom& room = fit.subfile == rec ? fit.own : fit.sfl;
    const int sRow = moves ? room.dRow() : 0, sCol = moves ? room.dCol() : 0;
    for (ND_Field* f = static_cast<ND_Field*>(QryFirst(fit.subfile, NT_FIELD)); f;
         f = static_cast<ND_Field*>(QryNxt(f))) {
      if (!QryIsFldDspAbl(f)) continue;
      // A subfile record's fields moved with the record above.
      const int row = f->row[dsz] + (fit.subfile == rec ? 0 : sRow), col = f->col[dsz] + (fit.subfile == rec ? 0 : sCol);
      moveField(f, dsz, row, col);
      e.take(row, col, row + page - 1, col + QryDspLen(file, f) - 1);
    }
  }

  // Help areas.
  for (ND_Help* h = static_cast<ND_Help*>(QryFirst(rec, NT_HELP)); h; h = static_cast<ND_Help*>(QryNxt(h))) {
    ND_Keyword* area = h->helpAreaKwd[dsz];
    if (!area || !area->firstParm || area->firstParm->parmType == PAR_SPECIAL_VALUE) continue;
    const ND_Parm* p = area->firstParm;
    int v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && p; ++i, p = p->next) v[i] = parmNumber(p);
    int top = v[0] + below, left = v[1], last = v[2] + below, right = v[3];
    if (top <= s)
      top = s + 1;
    else
      last = std::min(last, bottom);
    left = std::max(left, 3);
    e.take(top - s, left, last, right);
  }

  if (e.maxRow == 0) {
    wdw->startLine = 7;
    wdw->startPos = 15;
    wdw->wdwLines = 10;
    wdw->wdwPositions = 50;
    return;
  }
  int left = e.minCol - 2, lastRow = e.maxRow + 2, lastCol = e.maxCol + 2, top = e.minRow - 1;
  if (top <= 0) top = 1;
  if (left <= 0) left = 1;
  lastRow = std::min<int>(lastRow, RCSize[dsz].row);
  lastCol = std::min<int>(lastCol, RCSize[dsz].col);
  const int lines = lastRow - (top + 1), width = lastCol - (left + 3);
  wdw->startLine = static_cast<int16_t>(top);
  wdw->startPos = static_cast<int16_t>(left);
  wdw->wdwLines = static_cast<int16_t>(lines > 0 ? lines : 1);
  wdw->wdwPositions = static_cast<int16_t>(width > 0 ? width : 1);
}

short VfyWdwPos(ND_Record* rec, int allSizes, unsigned short dsz, _wdw_info_* wdw, short* dTop, short* dLeft,
                short* dLines, short* dWidth) {
  if (!rec || !wdw || !dTop || !dLeft || !dLines || !dWidth) return 1;
  const SizeOrder order = sizesToVisit(fileOf(rec), dsz, allSizes != 0);
  for (int k = 0; k < order.count; ++k) {
    const unsigned short i = order.sizes[k];
    const int top = wdw[i].startLine + dTop[i];
    const int left = wdw[i].startPos + dLeft[i];
    const int bottom = top + wdw[i].wdwLines + dLines[i] + 1;
    const int right = left + wdw[i].wdwPositions + dWidth[i] + 3;
    const std::string rows = decimal(RCSize[i].row), cols = decimal(RCSize[i].col);
    if (bottom <= top || right <= left || top < 1 || left < 1 || bottom > RCSize[i].row || right > RCSize[i].col ||
        (left == 1 && right == RCSize[i].col)) {
      message(FLMSG_WDW_OUTSIDE, FL_STYLE_ERROR, {rows, cols});
      return 1;
    }
    if (top == 1 && left == 1 && message(FLMSG_WDW_AT_ORIGIN, FL_STYLE_QUESTION, {rows, cols}) != FL_ANSWER_YES)
      return 2;
  }
  return 0;
}

short VfyWdwFldPos(ND_Record* rec, int allSizes, unsigned short dsz, _wdw_info_* oldWdw, _wdw_info_* newWdw,
                   short* dTop, short* dLeft, short* dLines, short* dWidth) {
  if (!rec || !oldWdw || !newWdw || !dTop || !dLeft || !dLines || !dWidth) return 0;
  ND_File* file = fileOf(rec);
  _ROWCOL dft{};
  QryFilDftDSZ(file, &dft);
  dft = RCSize[QryFilDftDSZ(file, nullptr)];
  const SizeOrder order = sizesToVisit(file, dsz, allSizes != 0);
  _wdw_info_ moved[2];
  for (int i = 0; i < 2; ++i) {
    moved[i] = oldWdw[i];
    moved[i].startLine = static_cast<int16_t>(oldWdw[i].startLine + dTop[i]);
    moved[i].startPos = static_cast<int16_t>(oldWdw[i].startPos + dLeft[i]);
    moved[i].wdwLines = static_cast<int16_t>(oldWdw[i].wdwLines + dLines[i]);
    moved[i].wdwPositions = static_cast<int16_t>(oldWdw[i].wdwPositions + dWidth[i]);
    const uint8_t kept = WDW_NO_MSG_LINE | WDW_DEFAULT_POS;
    moved[i].wdwFlags = static_cast<uint8_t>((moved[i].wdwFlags & ~kept) | (newWdw[i].wdwFlags & kept));
  }

  short error = 0;
  unsigned short errorSize = order.count ? order.sizes[0] : 0;
  unsigned long slnoMessage = FLMSG_ABOVE_SLNO;
  bool windowWarning[2] = {false, false}, sizeWarning[2] = {false, false};
  for (ND_Field* f = static_cast<ND_Field*>(QryFirst(rec, NT_FIELD)); f && !error;
       f = static_cast<ND_Field*>(QryNxt(f))) {
    if (hidden(f->fieldUse)) continue;
    unsigned short len = static_cast<unsigned short>(QryDspLen(file, f)), rows = 1;
    const int continued = QryFldDspVal(f, &len, &rows);
    for (int k = 0; k < order.count && !error; ++k) {
      const unsigned short i = order.sizes[k];
      // Field positions count from the window's first cell, and the
      // record's start line moves them down.
      short firstRow = 0, firstCol = 0;
      QryWdwFstCell(&moved[i], &firstRow, &firstCol);
      const _ROWCOL at{static_cast<uint16_t>(f->row[i] + QrySLNOOffset(rec) + firstRow),
                       static_cast<uint16_t>(f->col[i] + firstCol)};
      if (VfyWdwErrPos(at, &moved[i])) {
        error = VFP_WINDOW_BORDER;
      } else if (VfyFldSLNOPos(static_cast<unsigned short>(moved[i].startLine + rec->slno), at.row)) {
        error = VFP_ABOVE_SLNO;
      } else {
        if (VfyWdwWrnPos(at, &moved[i], len, rows)) windowWarning[i] = true;
        const short r = VfyFldBdyPos(at, dft, i, len, rows, continued);
        if (r == VFP_OUTSIDE) error = VFP_OUTSIDE;
        if (r == VFP_SIZE_WARNING) sizeWarning[i] = true;
      }
      if (error) errorSize = i;
    }
  }

  // Help areas, by their own rules: the unmoved rectangle (relative to the
  // window, its rows moved down by the record's start line as the fields'
  // are) against the moved window, for each size the area does not leave out.
  const unsigned short defaultSize = QryFilDftDSZ(file, nullptr);
  const auto below = static_cast<int16_t>(QrySLNOOffset(rec));
  for (ND_Help* h = static_cast<ND_Help*>(QryFirst(rec, NT_HELP)); h && !error; h = static_cast<ND_Help*>(QryNxt(h))) {
    HelpArea area;
    QryHlpAraKwds(h, &area);
    const int oneArea = (area.areaFlags & HelpArea::kOneArea) ? 1 : 0;
    for (int k = 0; k < order.count && !error; ++k) {
      const unsigned short i = order.sizes[k];
      if (area.areaKind[i] != HLPARA_RECT) continue;
      RECTRC rect = area.areaRect[i];
      rect.top = static_cast<int16_t>(rect.top + below);
      rect.bottom = static_cast<int16_t>(rect.bottom + below);
      if (VfyHlpWdwErrPos(&rect, &moved[i])) {
        error = VFP_WINDOW_BORDER;
      } else if (VfyHlpSLNOPos(&rect, rec->slno)) {
        error = VFP_ABOVE_SLNO;
        slnoMessage = FLMSG_HELP_ABOVE_SLNO;
      } else {
        if (VfyHlpWdwWrnPos(&rect, &moved[i])) windowWarning[i] = true;
        const int r = VfyHlpBdyPos(&rect, oneArea, i, defaultSize, &moved[i]);
        if (r == VFP_OUTSIDE) error = VFP_OUTSIDE;
        if (r == VFP_SIZE_WARNING) sizeWarning[i] = true;
      }
      if (error) errorSize = i;
    }
  }

  const std::string rows = decimal(RCSize[errorSize].row), cols = decimal(RCSize[errorSize].col);
  if (error == VFP_WINDOW_BORDER || error == VFP_OUTSIDE) {
    message(FLMSG_WDW_FIELDS_OUTSIDE, FL_STYLE_ERROR, {rows, cols});
    return error;
  }
  if (error == VFP_ABOVE_SLNO) {
    message(slnoMessage, FL_STYLE_ERROR, {decimal(rec->slno), rows, cols});
    return error;
  }
  short result = 0;
  for (int k = 0; k < order.count; ++k) {
    const unsigned short i = order.sizes[k];
    if (!windowWarning[i] && !sizeWarning[i]) continue;
    message(FLMSG_WDW_FIELDS_WARNING, 0, {decimal(RCSize[i].row), decimal(RCSize[i].col)});
    result = sizeWarning[i] ? VFP_SIZE_WARNING : VFP_WINDOW_WARNING;
  }
  // A control record's window also holds its subfile's page.
  if (rec->recType == REC_SFLCTL)
    if (ND_Record* subfile = subfileOf(rec))
      return VfyWdwFldPos(subfile, allSizes, dsz, oldWdw, newWdw, dTop, dLeft, dLines, dWidth);
  return result;
}

short VfyWdwMove(ND_Record* rec, unsigned short dsz, short dTop, short dLeft, short dLines, short dWidth) {
  if (!rec) return 1;
  const int allSizes = dsz > 1 ? 1 : 0;
  const unsigned short first = allSizes ? QryFilDftDSZ(fileOf(rec), nullptr) : dsz;
  short top[2] = {0, 0}, left[2] = {0, 0}, lines[2] = {0, 0}, width[2] = {0, 0};
  const SizeOrder order = sizesToVisit(fileOf(rec), first, allSizes != 0);
  for (int k = 0; k < order.count; ++k) {
    const unsigned short i = order.sizes[k];
    // A window the program places (line or position from a field, or the
    // default place) has no place on the screen to check here.
    const uint8_t f = rec->recWindow[i].wdwFlags;
    if ((f & WDW_DEFAULT_POS) || !(f & WDW_LINE_IS_NUMBER) || !(f & WDW_POS_IS_NUMBER)) return 0;
    top[i] = dTop;
    left[i] = dLeft;
    lines[i] = dLines;
    width[i] = dWidth;
  }
  const short box = VfyWdwPos(rec, allSizes, first, rec->recWindow, top, left, lines, width);
  if (box) return box;
  return VfyWdwFldPos(rec, allSizes, first, rec->recWindow, rec->recWindow, top, left, lines, width);
}

int WdwMoveRefused(short result) { return result == 1 || result == 2 || result == VFP_OUTSIDE ? 1 : 0; }

}  // extern "C"
