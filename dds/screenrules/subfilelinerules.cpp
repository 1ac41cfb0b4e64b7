// SFLLIN (spacing of one-line subfile records shown side by side) and
// SFLMSGRCD (first line of a message subfile): once per display size, kept
// on the record per display size and measured against the screen or window.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

bool isWindow(const ND_Record* r) { return r->recFlagsC & RFC_WINDOW; }
bool isPullDown(const ND_Record* r) { return r->recFlagsC & RFC_PULLDOWN; }

// Lines a record can use on display size i: a pull-down record its window's
// lines, a window record its window's lines less the message line (unless
// *NOMSGLIN), any other record the display size's rows.
int usableLines(const ND_File* file, const ND_Record* r, int i) {
  const _wdw_info_& w = r->recWindow[i];
  if (isPullDown(r)) return w.wdwLines;
  if (isWindow(r)) return (w.wdwFlags & WDW_NO_MSG_LINE) ? w.wdwLines : w.wdwLines - 1;
  return file->dspSizes[i].rows;
}

// Positions a control record can use on display size i.
int usableWidth(const ND_File* file, const ND_Record* r, int i) {
  return isWindow(r) ? r->recWindow[i].wdwPositions : file->dspSizes[i].columns;
}

// A second keyword of the record's id for the same display size.
bool isDuplicate(const ND_File* file, ND_Record* r, ND_Keyword* k, const uint16_t* values, int d) {
  if (fullVerify(file)) return values[d] != 0;
  return ChkDupCondKeywd(r->recKeywords, k, static_cast<short>(primaryIndex(file))) != 0;
}

}  // namespace

extern "C" {

// SFLLIN on a subfile-control record.
void Rule137(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k) return;

  const int d = keywordSizeIndex(file, k);
  if (isDuplicate(file, r, k, r->sfllin, d)) {
    reportOnKeyword(k->condKind == COND_NONE ? ddsmsg::kMsgDuplicateUnconditioned : ddsmsg::kMsgDuplicateForSize, k,
                    "SFLLIN");
    softFlagAndStop(k);
    return;
  }
  if (!k->firstParm) return;
  const uint16_t spacing = static_cast<uint16_t>(k->firstParm->parmValue.num16);
  r->sfllin[d] = spacing;

  const ND_Record* s = r->prev;
  if (!s) return;
  if (s->recType == REC_SFL) {
    const ND_LayoutFigures& lf = s->layoutFigures[d];
    if (lf.lastLine != lf.firstLine) {
      reportOnKeyword(ddsmsg::kMsgSubfileSpansLines, k);
      softFlag(k);
      return;
    }
    // Two subfile records with the spacing between them must fit on the line.
    // Without a width (an undefined display size) there is nothing to measure.
    const int width = usableWidth(file, r, d);
    if (width <= 0) return;
    const int length = static_cast<uint16_t>(lf.lastPos - lf.firstPos + 1);
    const int startColumn = lf.firstPos % width;
    if (spacing + 2 * length + startColumn - 1 > width) {
      reportOnKeyword(ddsmsg::kMsgColumnsDoNotFit, k);
      softFlagAndStop(k);
    }
    return;
  }
  if (s->recType == REC_SFLMSG) {
    reportOnKeyword(ddsmsg::kMsgSfllinOnMessageSubfile, k);
    softFlagAndStop(k);
  }
}

// SFLMSGRCD on a message-subfile record. While the record is being
// remeasured (InSflMsgRecheck) only the stored values change.
void Rule136(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k) return;
  const bool quiet = InSflMsgRecheck == 1;
  const int p = primaryIndex(file);
  const int o = otherIndex(file);
  int usable[2] = {0, 0};
  for (int i = 0; i < 2; ++i)
    if (sizeDefined(file, i)) usable[i] = usableLines(file, r, i);

  const int d = keywordSizeIndex(file, k);
  if (isDuplicate(file, r, k, r->sflmsgrcd, d)) {
    if (!quiet) {
      const bool twiceUnconditioned =
          k->condKind == COND_NONE && DftCondSpecified(r->recKeywords, k);
      reportOnKeyword(twiceUnconditioned ? ddsmsg::kMsgDuplicateUnconditioned : ddsmsg::kMsgDuplicateForSize, k,
                      "SFLMSGRCD");
      softFlagAndStop(k);
    }
  } else if (k->firstParm) {
    const int16_t line = k->firstParm->parmValue.num16;
    r->layoutFigures[d].firstLine = line;
    r->sflmsgrcd[d] = static_cast<uint16_t>(line);
    r->layoutFigures[d].lineCount = 1;
    if (sizeDefined(file, d) && line > usable[d] && !quiet) {
      reportOnKeyword(ddsmsg::kMsgSflmsgrcdDigits, k);
      softFlag(r);
    }
  }

  // Closing test, made by the record's last SFLMSGRCD.
  if (QueryKwd(k->next, TK_SFLMSGRCD)) return;
  if (r->sflmsgrcd[p] == 0) {
    if (!quiet) {
      reportAtName(ddsmsg::kMsgNoPrimarySflmsgrcd, r);
      softFlag(r);
    }
    return;
  }
  if (d != p || r->sflmsgrcd[o] != 0 || !sizeDefined(file, o)) return;
  if (static_cast<uint16_t>(usable[o]) >= r->sflmsgrcd[p]) {
    // The secondary size takes the primary line.
    r->layoutFigures[o].firstLine = r->layoutFigures[p].firstLine;
    r->sflmsgrcd[o] = static_cast<uint16_t>(r->layoutFigures[p].firstLine);
    r->layoutFigures[o].lineCount = 1;
  } else if (!quiet) {
    reportAtName(ddsmsg::kMsgSflmsgrcdDigits, r);
    softFlag(r);
  }
}

}  // extern "C"
