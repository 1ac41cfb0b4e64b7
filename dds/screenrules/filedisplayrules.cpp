// What a file with user display management (USRDSPMGT) may not contain, the
// message line (MSGLOC) per display size and its relation to ERRSFL, the
// duplicate CHECK(RL), OPENPRT and PASSRCD, and CHECK(RL) beside
// user-defined records.
#include <cstring>
#include <initializer_list>
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

bool oneOf(unsigned token, std::initializer_list<unsigned> ids) {
  for (unsigned id : ids)
    if (token == id) return true;
  return false;
}

bool hasUsrDspMgt(const ND_File* file) { return QueryKwd(file->fileKeywords, TK_USRDSPMGT) != nullptr; }


// A response indicator of a keyword under user display management: the
// program handles the display, so the indicator is never set.
void reportResponseIndicator(ND_Keyword* k) {
  if (k->token == TK_ERRMSG)
    reportOnParm(ddsmsg::kMsgResponseUnderUsrDspMgt, nthParm(k, 2), "ERRMSG");
  else
    reportOnParm(ddsmsg::kMsgResponseUnderUsrDspMgt, k->firstParm, keywordName(k->token));
  flagConflict(k);
}

bool hasResponse(ND_Keyword* k) { return QueryKwdResp(k->firstParm) != 0; }

// Message line of a display size beyond or before the screen.
unsigned long messageLineFinding(int slot) {
  return slot == 0 ? ddsmsg::kMsgMessageLineOffScreen : ddsmsg::kMsgMessageLineOffWideScreen;
}

}  // namespace

extern "C" {

void Rule012(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k || !scanRun.Gsem_FilePtr || !hasUsrDspMgt(scanRun.Gsem_FilePtr)) return;
  reportOnKeyword(ddsmsg::kMsgUsrDspMgt, k, keywordName(k->token));
  softFlagAndStop(k);
}

void Rule013(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file) return;
  for (ND_Keyword* m = QueryKwd(file->fileKeywords, TK_MSGLOC); m; m = QueryKwd(m->next, TK_MSGLOC)) {
    if (isConflictReported(m)) continue;
    const uint16_t slot = keywordSizeIndex(file, m);
    if (slot > 1 || file->msgloc[slot] <= file->dspSizes[slot].rows) continue;
    reportOnKeyword(ddsmsg::kMsgMessageLineWithErrsfl, m);
    flagConflict(m);
    file->msgloc[slot] = file->dspSizes[slot].rows;
  }
}

void Rule016(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  for (ND_Keyword* pr = QueryKwd(file->fileKeywords, TK_PRINT); pr; pr = QueryKwd(pr->next, TK_PRINT)) {
    const ND_Parm* p = pr->firstParm;
    if (p && p->parmType == PAR_QUALIFIED_NAME && !isInError(p)) return;
  }
  reportOnKeyword(ddsmsg::kMsgOpenprtNeedsPrint, k, "OPENPRT");
  softFlagAndStop(k);
}

void Rule018(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  if (!QuerySysParm(k->firstParm, static_cast<tokens>(ruleforms::kValRL)) &&
      !QuerySysParm(k->firstParm, static_cast<tokens>(ruleforms::kValRLTB)))
    return;
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    if (isDropped(r)) continue;
    if (ND_Keyword* u = QueryKwd(r->recKeywords, TK_USRDFN)) {
      reportOnKeyword(ddsmsg::kMsgNotWithRightToLeft, u, "USRDFN");
      softFlag(u);
    }
  }
}

void Rule005(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file || isConflictReported(k) || !hasUsrDspMgt(file) || !hasResponse(k)) return;
  if (k->token == TK_HELP) {
    reportOnKeyword(ddsmsg::kMsgHelpResponseUnderUsrDspMgt, k);
    softFlagAndStop(k);
    return;
  }
  reportResponseIndicator(k);
}

void Rule010(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!file || fullVerify(file)) return;
  auto keyFamily = [](unsigned t) { return isCommandKey(t); };
  for (ND_Keyword* f = file->fileKeywords; f; f = f->next) {
    if (!isUsable(f)) continue;
    if (!isConflictReported(f) && hasResponse(f) &&
        (keyFamily(f->token) || oneOf(f->token, {TK_CLEAR, TK_HLPRTN, TK_HOME, TK_PAGEDOWN, TK_PAGEUP, TK_PRINT,
                                                 TK_ROLLDOWN, TK_ROLLUP, TK_VLDCMDKEY}))) {
      reportResponseIndicator(f);
    } else if (f->token == TK_ERRSFL) {
      reportOnKeyword(ddsmsg::kMsgUsrDspMgt, f, "ERRSFL");
      softFlag(f);
    } else if (f->token == TK_HELP && hasResponse(f)) {
      reportOnKeyword(ddsmsg::kMsgHelpResponseUnderUsrDspMgt, f);
      softFlag(f);
    }
  }
  for (ND_Record* r = file->firstRecord; r; r = r->next) {
    if (isDropped(r)) continue;
    for (ND_Keyword* f = r->recKeywords; f; f = f->next) {
      if (!isUsable(f)) continue;
      if (hasResponse(f) && !isConflictReported(f) &&
          (keyFamily(f->token) ||
           oneOf(f->token, {TK_CLEAR, TK_CHANGE, TK_HLPRTN, TK_HOME, TK_PAGEDOWN, TK_PAGEUP, TK_PRINT, TK_ROLLDOWN,
                            TK_ROLLUP, TK_SETOF, TK_SETOFF, TK_VLDCMDKEY}))) {
        reportResponseIndicator(f);
      } else if (oneOf(f->token, {TK_ASSUME, TK_ERASE, TK_HLPCMDKEY, TK_KEEP, TK_PUTRETAIN, TK_SFL, TK_SFLCTL})) {
        reportOnKeyword(ddsmsg::kMsgUsrDspMgt, f, keywordName(f->token));
        softFlag(f);
      } else if (f->token == TK_HELP && hasResponse(f)) {
        reportOnKeyword(ddsmsg::kMsgHelpResponseUnderUsrDspMgt, f);
        softFlag(f);
      }
    }
    for (ND_Field* fld = r->recFields; fld; fld = fld->next) {
      if (isDropped(fld)) continue;
      for (ND_Keyword* f = fld->fieldKeywords; f; f = f->next) {
        if (!isUsable(f)) continue;
        if (hasResponse(f) && !isConflictReported(f) && oneOf(f->token, {TK_BLANKS, TK_DUP, TK_CHANGE, TK_ERRMSG})) {
          reportResponseIndicator(f);
        } else if (f->token == TK_CHECK) {
          ND_Parm* p = QuerySysParm(f->firstParm, TK_VAL_M10F);
          const char* what = "CHECK(M10F)";
          if (!p) {
            p = QuerySysParm(f->firstParm, TK_VAL_M11F);
            what = "CHECK(M11F)";
          }
          if (!p) continue;
          reportOnParm(ddsmsg::kMsgUsrDspMgt, p, what);
          softFlag(p);
          softFlag(f);
        }
      }
    }
  }
}

void Rule007(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file || !QuerySysParm(k->firstParm, static_cast<tokens>(ruleforms::kValRL))) return;
  auto holds = [k](ND_Keyword* chain) {
    for (ND_Keyword* e = chain; e; e = e->next)
      if (e == k) return true;
    return false;
  };
  ND_Keyword* chain = nullptr;
  if (!scanRun.Gsem_RecdPtr)
    chain = file->fileKeywords;
  else if (holds(scanRun.Gsem_RecdPtr->recKeywords))
    chain = scanRun.Gsem_RecdPtr->recKeywords;
  else if (holds(file->fileKeywords))
    chain = file->fileKeywords;
  if (!chain) return;
  ND_Parm* p = FlagDupSysParm(chain, k);
  if (!p) {
    if (chain == file->fileKeywords) file->fileCheckFlags |= 0x80;
    return;
  }
  reportOnParm(ddsmsg::kMsgValueTwice, p);
  if (!isCheckable(k)) softFlag(p);
  softFlag(k);
  ruleforms::conditioningNote(k);
}

void Rule033(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file || fullVerify(file) || !k->firstParm) return;
  const char* name = parmText(k->firstParm);
  ND_Record* target = nullptr;
  for (ND_Record* r = file->firstRecord; r && !target; r = r->next)
    if (isUsableOrKept(r) && std::strcmp(r->recName, name) == 0) target = r;
  if (!target) return;
  for (ND_Keyword* f = target->recKeywords; f; f = f->next) {
    if (!isUsable(f) || !oneOf(f->token, {TK_ALWROL, TK_CLRL, TK_WINDOW, TK_SLNO})) continue;
    reportOnKeyword(ddsmsg::kMsgNotInPassrcdRecord, f, keywordName(f->token));
    // The window stays in use for the later rules.
    if (f->token == TK_WINDOW)
      warnFlag(f);
    else
      softFlag(f);
  }
}

void Rule002(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  const int p = primaryIndex(file);
  const bool hasSecondary = file->dspSizes[0].defined >= 2 || file->dspSizes[1].defined >= 2;
  const int s = otherIndex(file);
  const long line = k->firstParm ? k->firstParm->parmValue.num16 : 0;
  KwdDspsizCond* cond = k->condKind == COND_DSPSIZ ? k->condSizeName : nullptr;
  // A negated size condition names the other size. Once renamed it names
  // that size plainly: a later check of the same keyword must not turn it
  // back.
  if (cond && cond->notFlag == 'N') {
    bool renamed = true;
    if (file->dspSizes[0].defined && std::strcmp(cond->condName, file->dspSizes[0].name) == 0)
      std::strcpy(cond->condName, file->dspSizes[1].name);
    else if (file->dspSizes[1].defined && std::strcmp(cond->condName, file->dspSizes[1].name) == 0)
      std::strcpy(cond->condName, file->dspSizes[0].name);
    else
      renamed = false;
    if (renamed) cond->notFlag = ' ';
  }
  if (cond && std::strcmp(cond->condName, file->dspSizes[p].name) != 0) {
    unsigned long id = 0;
    if (!hasSecondary)
      id = ddsmsg::kMsgUnknownDspsiz;
    else if (file->dspSizes[s].defined && std::strcmp(file->dspSizes[s].name, cond->condName) != 0)
      id = ddsmsg::kMsgDspsizNotValid;
    if (id) {
      reportAt(id, 8, 8, cond->linenum);
      softFlag(k);
    }
  }
  int d = -1;
  if (isUsable(k)) {
    for (int slot = 0; slot < 2 && d < 0; ++slot) {
      if (cond ? file->dspSizes[slot].defined && std::strcmp(cond->condName, file->dspSizes[slot].name) == 0
               : file->dspSizes[slot].defined == 1)
        d = slot;
    }
    if (d >= 0 && k->condKind != COND_INDICATORS) k->condition.dsz = static_cast<uint16_t>(d);
  }
  if (d < 0 && k->condKind != COND_INDICATORS && k->condition.dsz < 2) d = k->condition.dsz;
  if (d < 0) return;
  const long rows = file->dspSizes[d].rows;
  uint16_t value = static_cast<uint16_t>(line);
  if (isUsable(k) && (line > rows + 1 || line == 0)) {
    // The line below the last row still holds messages.
    reportOnKeyword(messageLineFinding(d), k);
    if (fullVerify(file)) value = static_cast<uint16_t>(line == 0 ? 1 : rows + 1);
    warnFlag(k);
  }
  const bool duplicate = fullVerify(file) ? file->msgloc[d] != 0
                                          : ChkDupCondKeywd(file->fileKeywords, k, static_cast<short>(p)) != 0;
  if (duplicate) {
    const bool unconditioned = k->condKind == COND_NONE;
    reportOnKeyword(unconditioned && DftCondSpecified(file->fileKeywords, k) ? ddsmsg::kMsgDuplicateUnconditioned
                                                                            : ddsmsg::kMsgDuplicateForSize,
                    k, "MSGLOC");
    softFlagAndStop(k);
    return;
  }
  if (isUsable(k) && !isConflictReported(k)) file->msgloc[d] = value;
  if (isUsable(k) && QueryKwd(file->fileKeywords, TK_ERRSFL) && rows < file->msgloc[d] && !isConflictReported(k)) {
    reportOnKeyword(ddsmsg::kMsgMessageLineWithErrsfl, k);
    flagConflict(k);
    file->msgloc[d] = static_cast<uint16_t>(rows);
    value = static_cast<uint16_t>(rows);
  }
  if (fullVerify(file) && k->firstParm && ParmKindHoldsNumber(static_cast<par_type>(k->firstParm->parmType)))
    k->firstParm->parmValue.num16 = static_cast<int16_t>(value);
}

}  // extern "C"
