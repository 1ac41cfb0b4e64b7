// Record rules of window records: the WINDOW keyword against the display
// sizes of the file, the keywords that only a window record may have, and
// the window title against the window's width. Also the lookup of the record
// that WINDOW(recordname) refers to.
#include <cstring>
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// A window takes two lines and four positions of the display for its
// border; it may end at most one line and three positions before the edge.
constexpr int kBorderLines = 2;
constexpr int kBorderPositions = 4;
constexpr int kLastLineMargin = 1;
constexpr int kLastPositionMargin = 3;
// The widest program-to-system start field.
constexpr int32_t kStartFieldDigits = 3;

bool hasFlags(const _wdw_info_& w, uint8_t bits) { return (w.wdwFlags & bits) == bits; }
bool defined(const _wdw_info_& w) { return hasFlags(w, WDW_DEFINED); }
bool ownWindow(const _wdw_info_& w) { return hasFlags(w, WDW_DEFINED | WDW_POSITIONED); }
bool windowRecord(const ND_Record* r) { return r->recFlagsC & RFC_WINDOW; }

// What Rule165 reads from the parameters of a WINDOW keyword.
struct WindowParms {
  int startLine = 0, startPos = 0, lines = 0, positions = 0;
  ND_Parm* startLineParm = nullptr;
  ND_Parm* startPosParm = nullptr;
  ND_Parm* linesParm = nullptr;
  ND_Parm* positionsParm = nullptr;
  bool lineFromField = false, posFromField = false;
};

// A start field must be a program-to-system field of up to three digits.
void checkStartField(ND_Keyword* k, ND_Parm* p) {
  const std::string text = parmText(p);
  ND_Field* f = referencedField(p);
  if (!f) {
    reportOnParm(ddsmsg::kMsgFieldNotInRecord, p, IString(text), IString(keywordName(k->token)));
    softFlag(k);
  } else if (f->length > kStartFieldDigits || f->fieldUse != 'P' || f->fieldShiftChar != 'S' || f->decimals != 0) {
    reportOnParm(ddsmsg::kMsgStartFieldWrong, p, IString(text));
    softFlag(k);
  }
}

WindowParms readWindowParms(ND_Keyword* k) {
  WindowParms w;
  int number = 0;
  for (ND_Parm* p = k->firstParm; p; p = p->next) {
    ++number;
    if (isToken(p, TK_STAR_DFT)) {
      w.startLine = w.startPos = 1;
      continue;
    }
    switch (p->parmType) {
      case PAR_WINDOW_LINE: w.startLine = p->parmValue.num16; w.startLineParm = p; break;
      case PAR_WINDOW_POS: w.startPos = p->parmValue.num16; w.startPosParm = p; break;
      case PAR_WINDOW_LINES: w.lines = p->parmValue.num16; w.linesParm = p; break;
      case PAR_WINDOW_POSITIONS: w.positions = p->parmValue.num16; w.positionsParm = p; break;
      case kParmFieldRef:
        if (number == 1) w.lineFromField = true;
        else w.posFromField = true;
        checkStartField(k, p);
        break;
      default: break;
    }
  }
  return w;
}

// A finding at a parameter whose message takes four inserts; the last two
// of these window findings are "0" and empty, or "0" and "0".
void reportOnParmWith4(unsigned long number, const ND_Parm* p, const IString& i1, const IString& i2,
                       const IString& i3 = IString("0"), const IString& i4 = IString()) {
  reportAt(number, p->column, 1, p->linenum, i1, i2, i3, i4);
}

// One extent of a window: its lines against the display's rows, or its
// positions against the columns.
struct Axis {
  int count;
  ND_Parm* countParm;
  int start;
  ND_Parm* startParm;
  bool startFromField;
  int limit;   // rows or columns of the display size
  int border;  // taken by the border
  int margin;  // the window ends at least this far before the edge
  unsigned long tooMany;
};

void checkAxis(ND_Keyword* k, const Axis& a, bool placedByDefault, const char* sizeText) {
  if (!a.countParm) return;
  if (a.count > a.limit - a.border) {
    reportOnParmWith4(a.tooMany, a.countParm, IString(std::to_string(a.count)), IString(sizeText));
    softFlag(k);
  } else if (!a.startFromField && !placedByDefault && a.startParm && a.start + a.count > a.limit - a.margin) {
    reportOnParmWith4(ddsmsg::kMsgWindowBeyondDisplay, a.startParm, IString(sizeText), IString("0"), IString("0"));
    softFlag(k);
  }
}

}  // namespace

extern "C" ND_Record* FindWdwRecord(ND_File* file, const char* name, uint16_t index, uint16_t* foundIndex) {
  if (!file || !name || index > 1) return nullptr;
  ND_Record* r = file->firstRecord;
  while (r && !(isUsableOrKept(r) && std::strcmp(r->recName, name) == 0)) r = r->next;
  if (!r) return nullptr;
  const uint16_t other = index == 0 ? 1 : 0;
  uint16_t found;
  if (ownWindow(r->recWindow[index])) found = index;
  else if (ownWindow(r->recWindow[other]) && !defined(r->recWindow[index])) found = other;
  else return nullptr;
  if (foundIndex) *foundIndex = found;
  return r;
}

// WINDOW: once per display size, a reference to a record with a window, and
// a size and place that fit the display.
extern "C" void Rule165(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !record || !file) return;
  const int d = keywordSizeIndex(file, k);
  int rows = file->dspSizes[d].rows;
  int columns = file->dspSizes[d].columns;
  const char* sizeText = ruleforms::sizeText(d);
  if (sizeDefined(file, 0) && sizeDefined(file, 1) &&
      defined(record->recWindow[0]) != defined(record->recWindow[1])) {
    rows = 24;
    columns = 80;
    sizeText = ruleforms::sizeText(0);
  }

  const bool duplicate = ChkDupCondKeywd(record->recKeywords, k, static_cast<short>(file->primaryDspsiz)) != 0;
  if (duplicate) {
    const bool unconditioned = k->condKind == COND_NONE && DftCondSpecified(record->recKeywords, k);
    reportOnKeyword(unconditioned ? ddsmsg::kMsgDuplicateUnconditioned : ddsmsg::kMsgDuplicateForSize, k, IString("WINDOW"));
    softFlagAndStop(k);
  }
  ND_Keyword* passrcd = QueryKwd(file->fileKeywords, TK_PASSRCD);
  if (passrcd && passrcd->firstParm && std::strcmp(parmText(passrcd->firstParm), record->recName) == 0) {
    reportOnKeyword(ddsmsg::kMsgNotInPassrcdRecord, k, IString("WINDOW"));
    ddscheck::markKept(k);
  }
  if (duplicate) return;

  const _wdw_info_& own = record->recWindow[d];
  if (defined(own) && !(own.wdwFlags & WDW_POSITIONED)) {
    uint16_t found = 0;
    char refName[sizeof own.refName + 1] = {};
    std::memcpy(refName, own.refName, sizeof own.refName);
    if (FindWdwRecord(file, refName, static_cast<uint16_t>(d), &found)) return;
    if (k->firstParm) reportOnParm(ddsmsg::kMsgNoWindowToReferTo, k->firstParm, IString(refName), IString(ruleforms::sizeText(d)));
    else reportOnKeyword(ddsmsg::kMsgNoWindowToReferTo, k, IString(refName), IString(ruleforms::sizeText(d)));
    softFlagAndStop(k);
    return;
  }

  const WindowParms w = readWindowParms(k);
  const bool placedByDefault = own.wdwFlags & WDW_DEFAULT_POS;
  checkAxis(k, {w.lines, w.linesParm, w.startLine, w.startLineParm, w.lineFromField, rows, kBorderLines,
                kLastLineMargin, ddsmsg::kMsgWindowLines},
            placedByDefault, sizeText);
  checkAxis(k, {w.positions, w.positionsParm, w.startPos, w.startPosParm, w.posFromField, columns, kBorderPositions,
                kLastPositionMargin, ddsmsg::kMsgWindowPositions},
            placedByDefault, sizeText);
  if (!w.lineFromField && !w.posFromField && !placedByDefault && w.startLineParm && w.startPosParm &&
      w.startLine == 1 && w.startPos == 1) {
    reportOnParmWith4(ddsmsg::kMsgWindowAtCorner, w.startLineParm, IString(record->recName), IString(sizeText));
    softFlag(k);
  }
}

// RMVWDW, USRRSTDSP: only in a window record.
extern "C" void Rule166(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k || !scanRun.Gsem_RecdPtr || windowRecord(scanRun.Gsem_RecdPtr)) return;
  reportOnKeyword(ddsmsg::kMsgNeedsWindowRecord, k, IString(keywordName(k->token)));
  softFlagAndStop(k);
}

// WDWBORDER, WDWTITLE: a window taken from another record keeps that
// record's border and title (a warning).
extern "C" void Rule167(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !record || !windowRecord(record)) return;
  for (int i = 0; i < 2; ++i) {
    const _wdw_info_& w = record->recWindow[i];
    if (!sizeDefined(scanRun.Gsem_FilePtr, i) || !defined(w) || (w.wdwFlags & WDW_POSITIONED)) continue;
    reportOnKeyword(ddsmsg::kMsgWindowFromOtherRecord, k);
    ddscheck::markKept(k);
    return;
  }
}

// WDWTITLE: needs the record's own window; the title text or title field
// must fit its width.
extern "C" void Rule170(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !record) return;
  const _wdw_info_& w = record->recWindow[primaryIndex(scanRun.Gsem_FilePtr)];
  if (!ownWindow(w)) {
    reportOnKeyword(ddsmsg::kMsgTitleNeedsOwnWindow, k);
    softFlag(k);
    return;
  }
  ND_Parm* textGroup = QuerySysParm(k->firstParm, TK_STAR_TEXT);
  ND_Parm* v = textGroup ? textGroup->subParms : nullptr;
  if (!v) return;
  const int width = w.wdwPositions;
  const std::string text = parmText(v);
  if (v->parmType == kParmFieldRef) {
    ND_Field* f = referencedField(v);
    if (!f || isInError(f)) {
      reportOnParm(ddsmsg::kMsgFieldNotInRecord, v, IString(text), IString(keywordName(k->token)));
      softFlag(v);
      softFlag(k);
    } else if (f->fieldUse != 'P' || f->fieldShiftChar != 'A') {
      reportOnParm(ddsmsg::kMsgMessageDataFieldKind, v, IString(text), IString(keywordName(k->token)));
      softFlag(k);
    } else if (f->length > width) {
      reportOnParm(ddsmsg::kMsgTitleTooWide, v);
      softFlag(k);
    }
    return;
  }
  if (!text.empty() && text[0] == '\'' && static_cast<int>(text.size()) - 2 > width) {
    reportOnParm(ddsmsg::kMsgTitleTooWide, v);
    softFlag(k);
  }
}
