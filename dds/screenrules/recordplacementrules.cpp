// Record-level rules of where a record is shown: SLNO shifts the record's
// fields down, ALWROL and CLRL roll or clear lines, ASSUME records must show
// something and not share lines, DSPMOD names the other display size, and
// CSRLOC names the hidden fields that place the cursor.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

// Bit of ND_Field::fldFlags: the field has a location of its own on the
// secondary display size.
constexpr uint8_t kHasSecondaryLocation = 0x01;

// The SLNO finding of field f shifted by n lines on display size i, or 0.
unsigned long slnoFinding(const ND_Field* f, int n, int i, const RecordArea& area, bool multi) {
  int line = f->row[i] + n - 1;
  if (line < 0) line = 0;
  if (static_cast<uint16_t>(line) > static_cast<uint16_t>(area.rows)) return ddsmsg::kMsgLineBeyondScreen;
  const long first = static_cast<long>(line > 0 ? line - 1 : 0) * area.columns + f->col[i];
  const long extent = multi ? static_cast<long>(f->lineCount - 1) * area.columns + f->cntfldWidth - 1
                            : f->dspLength - 1;
  if (first + extent > static_cast<long>(area.rows) * area.columns) return ddsmsg::kMsgFieldBeyondScreen;
  return 0;
}

unsigned slnoMarkWidth(unsigned long finding) {
  return finding == ddsmsg::kMsgLineBeyondScreen ? kLineWidth : kLocationWidth;
}

// One CSRLOC field: a hidden 3-digit zoned field without decimals.
void checkCursorField(ND_Record* r, ND_Keyword* k, ND_Parm* p) {
  const ND_Field* f = QueryFldName(r->recFields, nullptr, parmText(p));
  if (f) {
    if (f->fieldUse == 'H' &&
        (ddscheck::referenceUnresolved(f) || (f->fieldDataCode == 1 && f->length == 3 && f->decimals == 0)))
      return;
    reportOnParm(ddsmsg::kMsgCursorFieldKind, p, parmText(p));
  } else {
    reportOnParm(ddsmsg::kMsgFieldNotInRecord, p, parmText(p), keywordName(k->token));
  }
  softFlag(p);
  softFlag(k);
}

}  // namespace

extern "C" {

// ALWROL, CLRL, SLNO: not with ASSUME or KEEP, ALWROL not in a window, not in
// the record that PASSRCD names.
void Rule102(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k) return;
  unsigned long finding = 0;
  if (QueryKwd(r->recKeywords, TK_ASSUME)) {
    finding = ddsmsg::kMsgNotWithAssume;
  } else if (QueryKwd(r->recKeywords, TK_KEEP)) {
    finding = ddsmsg::kMsgNotWithKeep;
  } else if (k->token == TK_ALWROL && QueryKwd(r->recKeywords, TK_WINDOW)) {
    finding = ddsmsg::kMsgNotInWindowRecord;
  } else {
    const ND_Keyword* passrcd = fullVerify(file) ? QueryKwd(file->fileKeywords, TK_PASSRCD)
                                                 : QueryKeywd(file->fileKeywords, TK_PASSRCD);
    if (passrcd && passrcd->firstParm && std::strcmp(parmText(passrcd->firstParm), r->recName) == 0)
      finding = ddsmsg::kMsgNotInPassrcdRecord;
  }
  if (!finding) return;
  reportOnKeyword(finding, k, keywordName(k->token));
  softFlagAndStop(k);
}

// SLNO must not move the record's fields off the screen.
void Rule131(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k || !k->firstParm) return;
  const ND_Parm* value = k->firstParm;
  const bool isNumber = ParmKindHoldsNumber(value->parmType);
  const int n = isNumber ? value->parmValue.num16 : 0;
  const int p = primaryIndex(file);
  const bool full = fullVerify(file);
  const bool windowPullDown = (r->recFlagsC & RFC_WINDOW) && (r->recFlagsC & RFC_PULLDOWN);
  RecordArea area[2];
  for (int i = 0; i < 2; ++i)
    if (sizeDefined(file, i)) area[i] = recordArea(file, r, i);

  for (ND_Field* f = r->recFields; f; f = f->next) {
    if (isDropped(f)) continue;
    if (!windowPullDown && f->row[p] == 1 && f->col[p] == 1) {
      if (value->parmType == PAR_SPECIAL_VALUE) {
        reportAt(ddsmsg::kMsgSlnoVarAtFirstPosition, kLocationColumn, kLocationWidth, f->linenum);
        softFlag(f);
      } else if (isNumber && n == 1) {
        reportAt(ddsmsg::kMsgSlnoOneAtFirstPosition, kLocationColumn, kLocationWidth, f->linenum);
        softFlag(f);
        softFlag(r);
      }
      continue;
    }
    if (isInError(f) || !isNumber) continue;
    const bool multi = QueryAnyKwd(f->fieldKeywords, TK_CNTFLD, TK_SNGCHCFLD, TK_MLTCHCFLD) != nullptr;
    for (int i = 0; i < 2; ++i) {
      if (!sizeDefined(file, i)) continue;
      const unsigned long finding = slnoFinding(f, n, i, area[i], multi);
      if (!finding) continue;
      if (i != p) {
        // On the other display size only a field with a location of its own
        // there is reported; any other field is just not shown there.
        const bool ownLocation = full ? f->altLocation != nullptr : (f->fldFlags & kHasSecondaryLocation) != 0;
        if (!ownLocation) {
          markOmittedOnSecondary(f);
          continue;
        }
        reportAt(finding, kLocationColumn, slnoMarkWidth(finding), full ? f->altLocation->linenum : "");
      } else {
        reportAt(finding, kLocationColumn, slnoMarkWidth(finding), f->linenum);
      }
      softFlag(f);
      softFlag(r);
    }
  }
}

// ASSUME: not in a window, and the record must show something.
void Rule123(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k || levelGuardHolds(file, 30)) return;
  if (QueryKwd(r->recKeywords, TK_WINDOW)) {
    reportOnKeyword(ddsmsg::kMsgNotInWindowRecord, k, keywordName(k->token));
    softFlagAndStop(k);
    return;
  }
  if (QueryKwd(r->recKeywords, TK_USRDFN)) return;
  for (const ND_Field* f = r->recFields; f; f = f->next)
    if (!isDropped(f) && isDisplayable(f)) return;
  reportAtName(ddsmsg::kMsgAssumeNothingShown, r);
  softFlag(r);
}

// Two ASSUME records must not share screen lines; the first overlap found
// is a warning on the record.
void Rule106(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!file || !r || levelGuardHolds(file, 20)) return;
  for (ND_Record* other = file->firstRecord; other; other = other->next) {
    if (other == r || !isUsable(other) || !QueryKwd(other->recKeywords, TK_ASSUME)) continue;
    for (int i = 0; i < 2; ++i) {
      if (!sizeDefined(file, i)) continue;
      const int c1 = r->layoutFigures[i].firstLine;
      const int c2 = r->layoutFigures[i].lastLine;
      const int r1 = other->layoutFigures[i].firstLine;
      const int r2 = other->layoutFigures[i].lastLine;
      if (c1 <= 0 || c2 <= 0 || r1 <= 0 || r2 <= 0) continue;
      if ((c1 >= r1 && c1 <= r2) || (r1 >= c1 && r1 <= c2)) {
        reportAtName(ddsmsg::kMsgAssumeOverlap, r, r->recName, other->recName);
        warnFlag(r);
        return;
      }
    }
  }
}

// DSPMOD names the other display size of a file that has two.
void Rule140(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !k || !k->firstParm) return;
  ND_Parm* value = k->firstParm;
  const int p = primaryIndex(file);
  const int o = otherIndex(file);
  unsigned long finding = 0;
  if (!sizeDefined(file, o))
    finding = ddsmsg::kMsgNoSecondarySize;
  else if (std::strcmp(parmText(value), file->dspSizes[p].name) == 0)
    finding = k->condKind == COND_INDICATORS ? ddsmsg::kMsgDspmodPrimaryConditioned : 0;
  else if (std::strcmp(parmText(value), file->dspSizes[o].name) != 0)
    finding = ddsmsg::kMsgNameWithoutAsterisk;
  if (!finding) return;
  reportOnParm(finding, value);
  softFlag(k);
}

// CSRLOC names two different hidden 3-digit fields of the record.
void Rule108(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!r || !k || !k->firstParm) return;
  ND_Parm* first = k->firstParm;
  ND_Parm* second = first->next;
  const bool same = second && std::strcmp(parmText(first), parmText(second)) == 0;
  if (same) {
    reportOnParm(ddsmsg::kMsgSameCursorField, second);
    softFlag(second);
    softFlag(k);
  }
  checkCursorField(r, k, first);
  if (second && !same) checkCursorField(r, k, second);
}

}  // extern "C"
