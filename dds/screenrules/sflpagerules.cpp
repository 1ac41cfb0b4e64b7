// Record rules of subfile-control records: the control keywords stand only
// in a subfile-control record, one page of subfile records fits on the
// screen or in the window below the first subfile line, the control record
// does not overlap the subfile area, and SFLSIZ is not less than SFLPAG.
#include <algorithm>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// A pull-down window takes three lines of its height for the border and the
// menu bar.
constexpr int kPulldownFrameLines = 3;

uint16_t& sflpag(ND_Record* r, int i) { return r->dszInfo[i]; }
uint16_t& sflsiz(ND_Record* r, int i) { return r->dszInfo[2 + i]; }
const ND_LayoutFigures& figures(const ND_Record* r, int i) { return r->layoutFigures[i]; }

int divideRoundingUp(int value, int divisor) { return (value + divisor - 1) / divisor; }

bool isSubfileKind(const ND_Record* r) { return r->recType == REC_SFL || r->recType == REC_SFLMSG; }

}  // namespace

// Control keywords (SFLCLR, SFLDSP, SFLPAG ...): only in a subfile-control
// record.
extern "C" void Rule143(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !record || QueryKwd(record->recKeywords, TK_SFLCTL)) return;
  reportOnKeyword(ddsmsg::kMsgOnlyInSflctl, k, IString(keywordName(k->token)));
  if (k->condKind == COND_DSPSIZ)
    reportAt(ddsmsg::kMsgNoDspsizCondition, kCondColumn, kCondWidth, k->linenum);
  else
    conditioningNote(k);
  softFlagAndStop(k);
}

// SFLRNA: needs SFLINZ; has no effect for a message subfile.
extern "C" void Rule146(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !record) return;
  if (!QueryKwd(record->recKeywords, TK_SFLINZ)) {
    reportOnKeyword(ddsmsg::kMsgNeedsSflinz, k, IString("SFLRNA"));
    softFlagAndStop(k);
  }
  if (record->prev && QueryKwd(record->prev->recKeywords, TK_SFLMSGRCD))
    reportOnKeyword(ddsmsg::kMsgNotInMessageSubfile, k, IString(keywordName(k->token)));
}

// SFLSIZ(&field): a five-digit zoned program-to-system field.
extern "C" void Rule171(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Parm* p = k ? k->firstParm : nullptr;
  if (!p || !isUsable(p) || p->parmType != kParmFieldRef) return;
  const std::string name = refName(p);
  if (VfyFldAttrs(name.c_str(), 'P', 'S', 5, 0, p)) return;
  reportOnParm(ddsmsg::kMsgSizeFieldWrong, p, IString(name));
  softFlag(k);
}

// SFLCTL: the control record's lines stay clear of the subfile area.
extern "C" void Rule147(void) {
  ND_Record* control = scanRun.Gsem_RecdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!control || !file || !isUsableOrKept(control) || control->recType != REC_SFLCTL) return;
  if (sflpag(control, 0) == 0 || sflsiz(control, 0) == 0) return;
  ND_Record* subfile = control->prev;
  const int p = primaryIndex(file);
  for (int i = 0; i < 2; ++i) {
    int page = sflpag(control, i) ? sflpag(control, i) : sflpag(control, p);
    const int size = sflsiz(control, i) ? sflsiz(control, i) : sflsiz(control, p);
    if (!sizeDefined(file, i) || figures(control, i).firstLine == 0 || !subfile ||
        !isUsable(subfile) || figures(subfile, i).firstLine == 0)
      continue;
    if (figures(subfile, i).recordsPerLine > 0) page = divideRoundingUp(page, figures(subfile, i).recordsPerLine);
    const int16_t first = figures(subfile, i).firstLine;
    const int16_t last = subfile->hasCondFields && size == page
                             ? static_cast<int16_t>(first + page - 1)
                             : static_cast<int16_t>(first + figures(subfile, i).lineCount * page - 1);
    const int16_t controlFirst = figures(control, i).firstLine;
    const int16_t controlLast = figures(control, i).lastLine;
    if ((first <= controlFirst && controlFirst <= last) || (controlFirst <= first && first <= controlLast)) {
      recrules::reportAtName(ddsmsg::kMsgControlOverlapsSubfile, control);
      softFlag(control);
      return;
    }
  }
}

// SFLPAG: one page of subfile records fits below the first subfile line;
// the primary page is taken over for a secondary size that has none.
extern "C" void Rule145(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* control = scanRun.Gsem_RecdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !control || !file) return;
  ND_Record* subfile = control->prev;
  if (!subfile || isInError(subfile) || !isSubfileKind(subfile)) return;
  const int p = primaryIndex(file);
  const int o = otherIndex(file);
  const bool pulldown = control->recFlagsC & RFC_PULLDOWN;
  const bool window = control->recFlagsC & RFC_WINDOW;

  int available[2] = {0, 0};  // rows the page may use
  int needed[2] = {0, 0};     // last line the page needs
  for (int i = 0; i < 2; ++i) {
    if (!sizeDefined(file, i)) continue;
    const int rows = file->dspSizes[i].rows;
    const _wdw_info_& w = control->recWindow[i];
    if (pulldown)
      available[i] = std::max<int>(w.wdwLines, subfile->recWindow[i].wdwLines) - kPulldownFrameLines;
    else if (window)
      available[i] = w.wdwLines - ((w.wdwFlags & WDW_NO_MSG_LINE) ? 0 : 1);
    else
      available[i] = rows;
    const int page = (i == o && sflpag(control, i) == 0) ? sflpag(control, p) : sflpag(control, i);
    const ND_LayoutFigures& s = figures(subfile, i);
    if (s.recordsPerLine > 0) {
      needed[i] = s.firstLine - 1 + divideRoundingUp(page, s.recordsPerLine);
    } else {
      needed[i] = s.firstLine - 1 + s.lineCount * page;
    }
    if (pulldown && available[i] < needed[i]) available[i] = std::min(needed[i], rows - kPulldownFrameLines);
    if (s.recordsPerLine <= 0 &&
        ((s.firstLine == subfile->sflmsgrcd[i] && s.firstLine > available[i]) || needed[i] < 0))
      needed[i] = 0;
  }

  const int d = keywordSizeIndex(file, k);
  if (!sizeDefined(file, d)) return;
  const ND_LayoutFigures& s = figures(subfile, d);
  const bool takeOverForOther = d == p && sizeDefined(file, o) && sflpag(control, o) == 0;
  if (!subfile->hasCondFields) {
    if (s.recordsPerLine <= sflpag(control, d) && needed[d] > available[d]) {
      reportOnKeyword(ddsmsg::kMsgPageDoesNotFit, k);
      softFlagAndStop(k);
      softFlag(control);
    } else if (needed[d] == available[d] && sflpag(control, d) >= s.recordsPerLine && s.endsAtLineEnd) {
      reportOnKeyword(ddsmsg::kMsgPageEndsAtLastPosition, k);
      softFlagAndStop(k);
      softFlag(control);
    }
    if (takeOverForOther) {
      if (needed[o] > available[o]) {
        recrules::reportAtName(ddsmsg::kMsgPageDoesNotFit, control);
        softFlag(control);
      } else {
        sflpag(control, o) = sflpag(control, p);
      }
    }
    return;
  }
  if (sflpag(control, d) + s.firstLine - 1 >= available[d] && s.recordsPerLine <= sflpag(control, d) &&
      s.endsAtLineEnd) {
    reportOnKeyword(ddsmsg::kMsgPageEndsAtLastPosition, k);
    softFlagAndStop(k);
    softFlag(control);
  } else if (sflsiz(control, d) != 0 && sflsiz(control, d) == sflpag(control, d) && s.lineCount > sflpag(control, d)) {
    reportOnKeyword(ddsmsg::kMsgRecordTallerThanPage, k);
    softFlagAndStop(k);
    softFlag(control);
  }
  if (takeOverForOther && sflsiz(control, p) != 0 && sflsiz(control, p) == sflpag(control, p) &&
      sflsiz(control, o) == sflsiz(control, p)) {
    if (figures(subfile, o).lineCount > sflpag(control, p)) {
      recrules::reportAtName(ddsmsg::kMsgRecordTallerThanPage, control);
      softFlag(control);
    } else {
      sflpag(control, o) = sflpag(control, p);
    }
  }
}

// SFLPAG against SFLSIZ of the same display size: the size is not less than
// the page, and equals it when the subfile record has conditioned fields.
extern "C" void Rule155(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* control = scanRun.Gsem_RecdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !control || !file) return;
  if (k->firstParm && isInError(k->firstParm)) return;
  const int d = keywordSizeIndex(file, k);
  ND_Keyword* size = QueryKwd(control->recKeywords, TK_SFLSIZ);
  if (size && keywordSizeIndex(file, size) != d) size = QueryKwd(size->next, TK_SFLSIZ);
  bool raised = false;
  if (sflpag(control, d) > sflsiz(control, d) && sflsiz(control, d) != 0 && size && isUsable(size)) {
    reportOnKeyword(ddsmsg::kMsgSizeBelowPage, size);
    softFlag(size);
    raised = true;
  }
  ND_Record* subfile = control->prev;
  if (subfile && subfile->recType == REC_SFL && subfile->hasCondFields && sflpag(control, d) != sflsiz(control, d) &&
      size && isUsable(size)) {
    reportOnKeyword(ddsmsg::kMsgSizeMustEqualPage, size);
    softFlag(size);
    softFlag(control);
  }
  if (raised && fullVerify(scanRun.Gsem_FilePtr)) {
    // The size becomes the page; only a number is rewritten, never the text
    // of a field-name parameter.
    if (size->firstParm && ParmKindHoldsNumber(size->firstParm->parmType))
      size->firstParm->parmValue.num16 = static_cast<int16_t>(sflpag(control, d));
    sflsiz(control, d) = sflpag(control, d);
  }
}
