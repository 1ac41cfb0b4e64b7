// Which keywords may together define what a field shows: the system-value
// constants DATE, TIME, USER and SYSNAME, MSGCON, DFT, the editing keywords
// EDTCDE and EDTWRD, BLKFOLD, DFTVAL, MAPVAL, CHRID and DUP.
#include <initializer_list>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"
#include "forms/formworkspace/formworkspace.h"

using namespace ruleforms;

namespace {

ND_Keyword* onField(tokens id) { return QueryKwd(fieldKeywords(), id); }

// The steps that every system-value constant takes first: MSGCON, DFT and
// (for TIME and USER) DATE on the field each hard-flag the constant's keyword,
// stop its row and end its rule. True when one of them did.
bool refusedConstant(ND_Keyword* cur, const char* name, bool dateRefuses) {
  unsigned long number = 0;
  if (onField(TK_MSGCON))
    number = ddsmsg::kMsgWithMsgcon;
  else if (onField(TK_DFT))
    number = ddsmsg::kMsgWithDft;
  else if (dateRefuses && onField(TK_DATE))
    number = ddsmsg::kMsgWithDate;
  if (!number) return false;
  reportOnKeyword(number, cur, name);
  hardFlagAndStop(cur);
  return true;
}

// Every other error-free keyword of the field among `ids` gets `number` and
// is hard-flagged.
void refuseOthers(ND_Keyword* cur, std::initializer_list<unsigned> ids, unsigned long number) {
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (k == cur || !isUsable(k)) continue;
    for (unsigned id : ids) {
      if (k->token != id) continue;
      reportOnKeyword(number, k, keywordName(k->token));
      hardFlag(k);
    }
  }
}

// DATE's own parameters: *JOB/*SYS and *Y/*YY each at most once. From the
// first repeated group on, every parameter is refused.
void checkDateParameters(ND_Keyword* cur) {
  bool sourceSeen = false;
  bool yearSeen = false;
  bool failing = false;
  for (ND_Parm* p = cur->firstParm; p; p = p->next) {
    if (!failing && p->parmType == PAR_SPECIAL_VALUE) {
      const uint16_t v = p->parmValue.token;
      bool* seen = (v == kStarJOB || v == kStarSYS) ? &sourceSeen : (v == kStarY || v == kStarYY) ? &yearSeen : nullptr;
      if (seen) {
        if (*seen) failing = true;
        *seen = true;
      }
    }
    if (failing) {
      reportOnParm(ddsmsg::kMsgValueNotAllowed, p);
      hardFlag(p);
    }
  }
}

// The editing keywords against MSGCON and DFTVAL; true when one was found.
bool editingRefused(ND_Keyword* cur, const char* name, bool quietMsgcon) {
  if (onField(TK_MSGCON)) {
    if (!quietMsgcon || !isOutOfChain(cur)) reportOnKeyword(ddsmsg::kMsgWithMsgcon, cur, name);
    softFlag(cur);
    return true;
  }
  if (onField(TK_DFTVAL)) {
    if (!isOutOfChain(cur)) reportOnKeyword(ddsmsg::kMsgWithDftval, cur, name);
    softFlag(cur);
    return true;
  }
  return false;
}

// A field that fits on its line on a defined display size (the window's
// width in a window record).
bool fitsOnItsLine(const ND_Field* field) {
  const ND_File* file = scanRun.Gsem_FilePtr;
  const ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!file) return false;
  for (int i = 0; i < 2; ++i) {
    if (file->dspSizes[i].defined == 0) continue;
    const int limit = record && (record->recFlagsC & RFC_WINDOW) ? record->recWindow[i].wdwPositions
                                                                 : file->dspSizes[i].columns;
    if (static_cast<long>(field->col[i]) + field->length - 1 <= limit) return true;
  }
  return false;
}

}  // namespace

extern "C" {

void Rule232(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || refusedConstant(cur, "DATE", false)) return;
  refuseOthers(cur, {TK_TIME, TK_SYSNAME, TK_USER}, ddsmsg::kMsgWithDate);
  checkDateParameters(cur);
}

void Rule243(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || refusedConstant(cur, "TIME", true)) return;
  refuseOthers(cur, {TK_SYSNAME, TK_USER}, ddsmsg::kMsgWithTime);
}

void Rule241(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || refusedConstant(cur, "USER", true)) return;
  ND_Keyword* k = onField(TK_SYSNAME);
  if (!k) k = onField(TK_EDTCDE);
  if (!k) return;
  reportOnKeyword(ddsmsg::kMsgWithUser, k, keywordName(k->token));
  hardFlag(k);
}

void Rule245(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  if (onField(TK_MSGCON)) {
    reportOnKeyword(ddsmsg::kMsgWithMsgcon, cur, "SYSNAME");
    hardFlagAndStop(cur);
  }
  if (ND_Keyword* edit = onField(TK_EDTCDE)) {
    reportOnKeyword(ddsmsg::kMsgEditWithSysValue, edit, keywordName(edit->token));
    softFlag(edit);
  }
}

void Rule240(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || levelGuardHolds(scanRun.Gsem_FilePtr, 20)) return;
  editingRefused(cur, "EDTCDE", false);
}

void Rule234(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field || !(field->constMarks & FMK_CONSTANT)) return;
  if (QueryMultiKwds(fieldKeywords(), 5, TK_DATE, TK_TIME, TK_SYSNAME, TK_USER, TK_DFT)) return;
  if (!isOutOfChain(cur)) {
    if (cur->firstParm)
      reportOnParm(ddsmsg::kMsgEditCodeOnConstant, cur->firstParm);
    else
      reportOnKeyword(ddsmsg::kMsgEditCodeOnConstant, cur);
  }
  softFlag(cur);
}

void Rule226(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || levelGuardHolds(scanRun.Gsem_FilePtr, 20)) return;
  if (editingRefused(cur, "EDTWRD", true)) return;
  if (ND_Keyword* k = QueryMultiKwds(fieldKeywords(), 4, TK_EDTCDE, TK_BLKFOLD, TK_USER, TK_SYSNAME)) {
    if (!isOutOfChain(k)) reportOnKeyword(ddsmsg::kMsgEditKeywordConflict, k, keywordName(k->token));
    softFlag(k);
  }
}

void Rule235(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field) return;
  if (onField(TK_EDTWRD)) {
    reportOnKeyword(ddsmsg::kMsgEditKeywordConflict, cur, "BLKFOLD");
    softFlagAndStop(cur);
  } else if (fitsOnItsLine(field)) {
    reportOnKeyword(ddsmsg::kMsgBlkfoldFits, cur);
    softFlagAndStop(cur);
  }
}

void Rule222(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field || (field->constMarks & FMK_CONSTANT)) return;
  const char use = field->fieldUse;
  if (use != 'O' && use != 'B' && !blankType(use)) return;
  if (onField(TK_OVRDTA) || QueryKwd(recordKeywords(), TK_OVRDTA)) return;
  reportOnKeyword(ddsmsg::kMsgDftNeedsOvrdta, cur);
  softFlagAndStop(cur);
}

void Rule238(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field) return;
  ND_Fldtext* built = nullptr;
  if (!field->fieldText) {
    built = CrtFldText(scanRun.Gsem_FilePtr, field);
    field->fieldText = built;
    if (built) EditField(scanRun.Gsem_FilePtr, field);
  }
  for (ND_Parm* p = cur->firstParm; p; p = p->next) {
    if (p->subParms) {
      ChkMapValParm(p->subParms);
      ChkMapValParm(p);
    } else {
      reportOnParm(ddsmsg::kMsgValueNotAllowed, p);
      softFlag(p);
    }
  }
  if (built) {
    field->fieldText = nullptr;
    CH_Dlt(scanRun.Gsem_FilePtr, built, nullptr, 1);
  }
}

void Rule239(void) {
  if (!scanRun.Gsem_KwdPtr || !scanRun.Gsem_FldPtr) return;
  if (ND_Keyword* dup = onField(TK_DUP)) {
    reportOnKeyword(ddsmsg::kMsgWithChrid, dup, "DUP");
    softFlag(dup);
  }
}

}  // extern "C"
