// Record-layout checks that the rule driver runs at fixed points of a
// check: the subfile page and size values of a control record and the
// layout figures of a record (where its fields begin and end on each display
// size).
#include <algorithm>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace screenrules;

namespace {

// First number parameter of a keyword, or 0.
uint16_t numberOf(const ND_Keyword* k) {
  const ND_Parm* p = k ? k->firstParm : nullptr;
  if (!p || !isUsableOrKept(p) || !ParmKindHoldsNumber(p->parmType) || p->parmValue.num16 < 0) return 0;
  return static_cast<uint16_t>(p->parmValue.num16);
}

// The per-display-size values of one keyword id of a record: a keyword
// conditioned by a display-size name gives the value of its size, any other
// usable one the value of every size that no conditioned keyword gave.
void valuesPerSize(ND_Record* record, tokens id, uint16_t out[2]) {
  bool own[2] = {false, false};
  out[0] = out[1] = 0;
  for (ND_Keyword* k = QueryKwd(record->recKeywords, id); k; k = QueryKwd(k->next, id)) {
    if (k->condKind == COND_DSPSIZ && k->condition.dsz < 2) {
      out[k->condition.dsz] = numberOf(k);
      own[k->condition.dsz] = true;
    }
  }
  for (ND_Keyword* k = QueryKwd(record->recKeywords, id); k; k = QueryKwd(k->next, id)) {
    if (k->condKind == COND_DSPSIZ) continue;
    for (int d = 0; d < 2; ++d)
      if (!own[d] && out[d] == 0) out[d] = numberOf(k);
  }
}

// Whether the field counts for the layout of display size `d`: present, shown
// (a constant or of a visible usage), not a message key or program queue,
// and on the secondary size only when it is shown there.
bool locatedOn(const ND_File* file, const ND_Field* f, int d) {
  if (!isUsableOrKept(f) || !isDisplayable(f)) return false;
  if (f->fieldMarksC & (FMC_SFLMSGKEY | FMC_SFLPGMQ)) return false;
  if (d != file->primaryDspsiz && omittedOnSecondary(f)) return false;
  return f->row[d] > 0 && f->col[d] > 0;
}

// Height and width of a field on the screen: its rectangle for a selection
// or continued-entry field, else one line of its display length (only its
// first position when that length is unknown).
void measureOf(const ND_Field* f, long* height, long* width) {
  if (ddscheck::lengthUnknown(f)) {
    *height = *width = 1;
  } else if (QueryAnyKwd(f->fieldKeywords, TK_SNGCHCFLD, TK_MLTCHCFLD, TK_CNTFLD)) {
    *height = f->lineCount;
    *width = f->cntfldWidth;
  } else {
    *height = 1;
    *width = f->dspLength;
  }
}

// The screen area of a record for its figures: a pull-down's whole window,
// a window less its message line (unless *NOMSGLIN), else the display.
RecordArea figuresArea(const ND_File* file, const ND_Record* r, int d) {
  const _wdw_info_& w = r->recWindow[d];
  if (r->recFlagsC & RFC_PULLDOWN) return {w.wdwLines, w.wdwPositions};
  if (r->recFlagsC & RFC_WINDOW) return {(w.wdwFlags & WDW_NO_MSG_LINE) ? w.wdwLines : w.wdwLines - 1, w.wdwPositions};
  return {file->dspSizes[d].rows, file->dspSizes[d].columns};
}

// The first usable SFLLIN value of the subfile-control record that follows
// a subfile record, for display size `d`; 0 when it has none.
uint16_t spacingOfControl(const ND_Record* sfl, int d) {
  const ND_Record* ctl = sfl->next;
  if (!ctl || ctl->recType != REC_SFLCTL || ctl->prev != sfl) return 0;
  uint16_t values[2];
  valuesPerSize(const_cast<ND_Record*>(ctl), TK_SFLLIN, values);
  return values[d];
}

}  // namespace

extern "C" {

void Rule401(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!r || !file || r->recType != REC_SFLCTL) return;
  // A second SFLPAG, SFLSIZ or SFLLIN for the same display size.
  for (ND_Keyword* k = r->recKeywords; k; k = k->next) {
    if ((k->token != TK_SFLPAG && k->token != TK_SFLSIZ && k->token != TK_SFLLIN) || !isUsable(k)) continue;
    if (!ChkDupCondKeywd(r->recKeywords, k, static_cast<short>(primaryIndex(file)))) continue;
    const bool unconditioned = k->condKind == COND_NONE && DftCondSpecified(r->recKeywords, k);
    reportOnKeyword(unconditioned ? ddsmsg::kMsgDuplicateUnconditioned : ddsmsg::kMsgDuplicateForSize, k,
                    keywordName(k->token));
    softFlag(k);
  }
  const int p = primaryIndex(file);
  // A page is kept for the display size its keyword stands for: the
  // secondary size takes the primary page only once the SFLPAG rule found
  // that the page fits there too.
  r->dszInfo[0] = r->dszInfo[1] = 0;
  for (ND_Keyword* k = QueryKwd(r->recKeywords, TK_SFLPAG); k; k = QueryKwd(k->next, TK_SFLPAG)) {
    const int d = keywordSizeIndex(file, k);
    if (r->dszInfo[d] == 0) r->dszInfo[d] = numberOf(k);
  }
  uint16_t values[2];
  valuesPerSize(r, TK_SFLSIZ, values);
  r->dszInfo[2] = values[0];
  r->dszInfo[3] = values[1];
  // SFLSIZ(&field): the program sets the size at run time; the subfile
  // counts as sized, with one page as the least it holds.
  if (sizeInProgramField(r)) {
    if (r->dszInfo[2 + p] == 0) r->dszInfo[2 + p] = r->dszInfo[p];
    const int o = 1 - p;
    if (r->dszInfo[2 + o] == 0) r->dszInfo[2 + o] = r->dszInfo[o] ? r->dszInfo[o] : r->dszInfo[2 + p];
  }
  if (r->dszInfo[p] == 0) {
    reportAt(ddsmsg::kMsgNoSflpag, kNameColumn, kNameWidth, r->linenum);
    softFlag(r);
  }
  if (fullVerify(file) && r->dszInfo[2 + p] == 0) {
    reportAt(ddsmsg::kMsgNoSflsiz, kNameColumn, kNameWidth, r->linenum);
    softFlag(r);
  }
}

void Rule402(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!r || !file || r->recType == REC_SFLMSG) return;
  // A subfile record shows in its control record's window.
  const ND_Record* owner = r->recType == REC_SFL && r->next && r->next->recType == REC_SFLCTL ? r->next : r;
  const bool windowed = (r->recFlagsC | owner->recFlagsC) & (RFC_WINDOW | RFC_PULLDOWN);
  for (int d = 0; d < 2; ++d) {
    if (!sizeDefined(file, d)) continue;
    const RecordArea area = figuresArea(file, r, d);
    const long columns = area.columns;
    if (columns <= 0) continue;
    long firstRow = area.rows, lastRow = 1, leftmost = columns;
    // The rightmost field on the last row: where it ends, starts, and its width.
    long lastEnd = 1, lastStart = 1, lastLength = 1;
    bool counted = false;
    for (const ND_Field* f = r->recFields; f; f = f->next) {
      if (!locatedOn(file, f, d)) continue;
      counted = true;
      long height, width;
      measureOf(f, &height, &width);
      const long row = f->row[d], col = f->col[d];
      const long bottom = row + height - 1;
      if (row < firstRow) {
        // A new first row: its own leftmost column counts.
        firstRow = row;
        leftmost = columns;
      }
      if (bottom > lastRow && col <= columns) {
        lastRow = bottom;
        lastEnd = lastStart = lastLength = 1;
      }
      if (row == firstRow && col < leftmost) leftmost = col;
      if (bottom == lastRow && col <= columns && col + width - 1 > lastEnd) {
        lastEnd = col + width - 1;
        lastStart = col;
        lastLength = width;
      }
    }
    if (!counted) continue;
    ND_LayoutFigures& fig = r->layoutFigures[d];
    const long lastPos = (lastRow - 1) * columns + lastEnd;
    const long lastLine = (lastPos + columns - 1) / columns;
    // A field in column 1 of the first row has its attribute byte at the end
    // of the line above, which the record then also takes.
    const bool attributeAbove = leftmost == 1 && !windowed;
    fig.firstLine = static_cast<int16_t>(attributeAbove ? firstRow - 1 : firstRow);
    fig.firstPos = static_cast<int16_t>((firstRow - 1) * columns + leftmost - (attributeAbove ? 1 : 0));
    fig.lineCount = static_cast<int16_t>(lastLine - firstRow + (attributeAbove ? 2 : 1));
    fig.lastPos = static_cast<int16_t>(lastPos);
    fig.lastLine = static_cast<int16_t>(lastLine);
    if (!windowed && lastPos % columns == 0) fig.endsAtLineEnd = 1;
    fig.recordsPerLine = 0;
    // One-line subfile records stand side by side under the SFLLIN spacing
    // of their control record.
    const ND_Record* control = r->next;
    if (r->recType != REC_SFL || !control || firstRow != lastRow || fig.firstLine != fig.lastLine ||
        lastEnd > columns)
      continue;
    const long spacing = spacingOfControl(r, d);
    if (spacing <= 0) continue;
    const long available = columns - leftmost + 1;
    const long recordWidth = lastLength + spacing + lastStart - leftmost;
    if (recordWidth <= 0) continue;
    long perLine = available / recordWidth;
    if (available % recordWidth >= recordWidth - spacing) ++perLine;
    fig.recordsPerLine = static_cast<int16_t>(perLine);
    if (!windowed && (perLine - 1) * recordWidth + recordWidth - spacing == available) fig.endsAtLineEnd = 1;
  }
}

}  // extern "C"
