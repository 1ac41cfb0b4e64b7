// Keywords that a field may repeat only when every occurrence is conditioned
// by option indicators (ERRMSG, ERRMSGID, COLOR); the override keywords
// OVRATR and OVRDTA, which need PUTOVR on the record; CHANGE under
// user-defined display management; and the warning for keywords that DSPMOD
// makes meaningless.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// A conditioned attribute of the field that OVRATR can change.
bool hasChangeableAttribute() {
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    // An unconditioned attribute does not count, so a field whose only COLOR has no option
    // indicators still yields false.
    if (!isUsable(k) || k->condKind != COND_INDICATORS) continue;
    switch (keywordId(k)) {
      case TK_COLOR:
      case TK_DUP:
        return true;
      case TK_AUTO:
        if (QuerySysParm(k->firstParm, static_cast<tokens>(kValRA))) return true;
        break;
      case TK_CHECK:
        if (QuerySysParm(k->firstParm, TK_VAL_ER) || QuerySysParm(k->firstParm, TK_VAL_ME)) return true;
        break;
      // One usable parameter other than OID or SP is enough. With only those two, the search goes
      // on to the next keyword.
      case TK_DSPATR:
        for (ND_Parm* p = k->firstParm; p; p = p->next)
          if (isUsable(p) && !isToken(p, TK_VAL_OID) && !isToken(p, TK_VAL_SP)) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

extern "C" {

// Looks only at the keywords ahead of the current one, so of a clashing pair the later is
// reported. With ERRMSG conditioned first and unconditioned second, found is true and the second
// is reported; with both conditioned, neither is.
void Rule237(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  bool found = false;
  bool unconditionedFound = false;
  for (ND_Keyword* k = fieldKeywords(); k && k != cur; k = k->next) {
    if (!isUsable(k) || k->token != cur->token) continue;
    found = true;
    // One unconditioned occurrence settles the result, however the current keyword is conditioned.
    if (k->condKind == COND_NONE) {
      unconditionedFound = true;
      break;
    }
  }
  if (!unconditionedFound && !(found && cur->condKind == COND_NONE)) return;
  reportOnKeywordAndFlag(ddsmsg::kMsgOnceUnconditioned, cur, keywordName(cur->token));
  conditioningNote(cur);
}

// Applies two tests against the earlier occurrences: the same colour must not come twice, even
// when both are conditioned, and a repeat needs COND_INDICATORS on every occurrence.
void Rule228(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || !isUsable(cur)) return;
  bool found = false;
  bool otherUnconditioned = false;
  for (ND_Keyword* k = fieldKeywords(); k && k != cur; k = k->next) {
    if (!isUsable(k) || k->token != cur->token) continue;
    found = true;
    if (k->firstParm && cur->firstParm && k->firstParm->parmValue.token == cur->firstParm->parmValue.token) {
      reportOnParm(ddsmsg::kMsgColorRepeated, cur->firstParm, "COLOR");
      softFlag(cur);
      conditioningNote(cur);
      break;
    }
    if (k->condKind != COND_INDICATORS) otherUnconditioned = true;
  }
  // The loop may have flagged cur for a repeated colour, so its state is tested again before a
  // second finding.
  if (isUsable(cur) && found && (otherUnconditioned || cur->condKind != COND_INDICATORS)) {
    reportOnKeyword(ddsmsg::kMsgOnceUnconditioned, cur, "COLOR");
    softFlagAndStop(cur);
  }
}

void Rule221(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || levelGuardHolds(scanRun.Gsem_FilePtr, 20)) return;
  if (!QueryKwd(recordKeywords(), TK_PUTOVR)) {
    reportOnKeyword(ddsmsg::kMsgNeedsPutovr, cur, keywordName(cur->token));
    softFlagAndStop(cur);
    return;
  }
  // Here the keyword is reported without a soft flag, unlike the missing PUTOVR above.
  if (cur->token == TK_OVRATR && !hasChangeableAttribute()) reportOnKeyword(ddsmsg::kMsgOvratrNoEffect, cur);
}

// CHANGE with a response indicator as its first parameter is accepted; without one, USRDSPMGT at
// file level rules it out.
void Rule224(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur) return;
  const bool responseIndicator = cur->firstParm && cur->firstParm->parmType == PAR_RESPONSE_IND;
  if (responseIndicator || !QueryKwd(fileKeywords(), TK_USRDSPMGT)) return;
  reportOnKeyword(ddsmsg::kMsgChangeUnderUsrDspMgt, cur);
  softFlagAndStop(cur);
}

// ND_REPORTED keeps a repeated check from giving the warning twice. A keyword that already carries
// the mark for another conflict is passed over too.
void Rule233(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || (cur->nodeFlags & ND_REPORTED) || !QueryKwd(recordKeywords(), TK_DSPMOD)) return;
  reportOnKeyword(ddsmsg::kMsgNoEffectWithDspmod, cur, keywordName(cur->token));
  cur->nodeFlags |= ND_REPORTED;
}

}  // extern "C"
