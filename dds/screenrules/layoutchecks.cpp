// Record-layout checks that the rule driver runs at fixed points of a
// check: the subfile page and size values of a control record and the
// layout figures of a record (where its fields begin and end on each display
// size).
#include <algorithm>

#include "dds/ddsverify/scannerapi.h"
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

// Whether the field counts for the layout of display size `d`.
bool locatedOn(const ND_File* file, const ND_Field* f, int d) {
  if (!isUsableOrKept(f)) return false;
  if (d != file->primaryDspsiz && omittedOnSecondary(f)) return false;
  return f->row[d] > 0 && f->col[d] > 0;
}

// The first and last linear positions a field occupies on a screen `width`
// columns wide: a rectangle for a continued-entry field, else its display
// length from its location on.
void extentOf(const ND_Field* f, int d, long width, long* first, long* last) {
  const long start = (f->row[d] - 1L) * width + f->col[d];
  long length = f->dspLength > 0 ? f->dspLength : f->length;
  if (length < 1) length = 1;
  *first = start;
  if (f->cntfldWidth > 0 && f->lineCount > 1)
    *last = start + (f->lineCount - 1L) * width + f->cntfldWidth - 1;
  else
    *last = start + length - 1;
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
  ND_Record* r = Gsem_RecdPtr;
  ND_File* file = Gsem_FilePtr;
  if (!r || !file || r->recType != REC_SFLCTL) return;
  // A second SFLPAG or SFLSIZ for the same display size.
  for (ND_Keyword* k = r->recKeywords; k; k = k->next) {
    if ((k->token != TK_SFLPAG && k->token != TK_SFLSIZ) || !isUsable(k)) continue;
    if (!ChkDupCondKeywd(r->recKeywords, k, static_cast<short>(primaryIndex(file)))) continue;
    const bool unconditioned = k->condKind == COND_NONE && DftCondSpecified(r->recKeywords, k);
    reportOnKeyword(unconditioned ? ddsmsg::kMsgDuplicateUnconditioned : ddsmsg::kMsgDuplicateForSize, k,
                    keywordName(k->token));
    softFlag(k);
  }
  uint16_t values[2];
  valuesPerSize(r, TK_SFLPAG, values);
  r->dszInfo[0] = values[0];
  r->dszInfo[1] = values[1];
  valuesPerSize(r, TK_SFLSIZ, values);
  r->dszInfo[2] = values[0];
  r->dszInfo[3] = values[1];
  const int p = primaryIndex(file);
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
  ND_Record* r = Gsem_RecdPtr;
  ND_File* file = Gsem_FilePtr;
  if (!r || !file) return;
  for (int d = 0; d < 2; ++d) {
    if (!sizeDefined(file, d)) continue;
    const long width = file->dspSizes[d].columns;
    if (width <= 0) continue;
    long first = 0, last = 0;
    for (const ND_Field* f = r->recFields; f; f = f->next) {
      if (!locatedOn(file, f, d)) continue;
      long a, b;
      extentOf(f, d, width, &a, &b);
      if (first == 0 || a < first) first = a;
      if (b > last) last = b;
    }
    ND_LayoutFigures& fig = r->layoutFigures[d];
    if (first == 0) continue;
    fig.firstPos = static_cast<int16_t>(first);
    fig.lastPos = static_cast<int16_t>(last);
    fig.firstLine = static_cast<int16_t>((first - 1) / width + 1);
    fig.lastLine = static_cast<int16_t>((last - 1) / width + 1);
    fig.lineCount = static_cast<int16_t>(fig.lastLine - fig.firstLine + 1);
    fig.recordsPerLine = 0;
    if (r->recType == REC_SFL && fig.lineCount == 1) {
      const long spacing = spacingOfControl(r, d);
      if (spacing > 0) {
        const long length = last - first + 1;
        const long startColumn = (first - 1) % width + 1;
        const long fit = (width - (startColumn - 1) + spacing) / (length + spacing);
        fig.recordsPerLine = static_cast<int16_t>(std::max(1L, fit));
      }
    }
    if (!(r->recFlagsC & (RFC_WINDOW | RFC_PULLDOWN))) fig.endsAtLineEnd = last % width == 0 ? 1 : 0;
  }
}

}  // extern "C"
