// Record-level rules of writing over the screen: keywords that need OVERLAY
// or PUTOVR, the retain and unlock keywords, keywords allowed only once
// without indicators, and the records that ERASE and PASSRCD name.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

// Whether the current record has an error-free keyword of the id.
bool recordHas(tokens token) { return scanRun.Gsem_RecdPtr && QueryKwd(scanRun.Gsem_RecdPtr->recKeywords, token); }

// Reports the current keyword when the record lacks (needed) or has (not
// needed) the keyword `token`; soft-flags and stops it.
void requireKeyword(tokens token, bool needed, unsigned long number, bool withName) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!scanRun.Gsem_RecdPtr || !k || recordHas(token) == needed) return;
  if (withName)
    reportOnKeyword(number, k, keywordName(k->token));
  else
    reportOnKeyword(number, k);
  softFlagAndStop(k);
}

}  // namespace

extern "C" {

// ERASE, ERASEINP, MDTOFF, PROTECT, PUTRETAIN need OVERLAY.
void Rule111(void) { requireKeyword(TK_OVERLAY, true, ddsmsg::kMsgNeedsOverlay, true); }

// OVRATR and OVRDTA need PUTOVR.
void Rule119(void) { requireKeyword(TK_PUTOVR, true, ddsmsg::kMsgNeedsPutovr, true); }

// PUTRETAIN does not go with PUTOVR.
void Rule130(void) { requireKeyword(TK_PUTOVR, false, ddsmsg::kMsgNotWithPutovr, false); }

// Unconditioned PUTOVR and PUTRETAIN of the record.
void Rule139(void) {
  if (!scanRun.Gsem_RecdPtr) return;
  for (ND_Keyword* w = scanRun.Gsem_RecdPtr->recKeywords; w; w = w->next) {
    if (!isUsable(w) || (w->token != TK_PUTOVR && w->token != TK_PUTRETAIN)) continue;
    if (w->condKind != COND_NONE) continue;
    reportOnKeyword(ddsmsg::kMsgUnconditionedOverride, w, keywordName(w->token));
    softFlag(w);
  }
}

// INZINP needs PUTOVR, OVERLAY and ERASEINP(*ALL).
void Rule127(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!scanRun.Gsem_RecdPtr || !k) return;
  const tokens all = valueToken(eraseinp_par, "*ALL");
  bool putovr = false;
  bool overlay = false;
  bool eraseAll = false;
  for (ND_Keyword* w = scanRun.Gsem_RecdPtr->recKeywords; w; w = w->next) {
    if (!isUsable(w)) continue;
    if (w->token == TK_PUTOVR) putovr = true;
    if (w->token == TK_OVERLAY) overlay = true;
    if (w->token == TK_ERASEINP && w->firstParm && w->firstParm->parmValue.token == all)
      eraseAll = true;
  }
  if (putovr && overlay && eraseAll) return;
  reportOnKeyword(ddsmsg::kMsgInzinpNeeds, k, "INZINP");
  softFlagAndStop(k);
}

// ERASEINP, MDTOFF, MNUBARDSP, SFLMSG, SFLMSGID: a second occurrence is
// allowed only when both are conditioned.
void Rule128(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!scanRun.Gsem_RecdPtr || !k) return;
  bool earlier = false;
  bool earlierUnconditioned = false;
  for (ND_Keyword* w = scanRun.Gsem_RecdPtr->recKeywords; w && w != k; w = w->next) {
    if (!isUsable(w) || w->token != k->token) continue;
    earlier = true;
    if (w->condKind == COND_NONE) {
      earlierUnconditioned = true;
      break;
    }
  }
  if (!earlierUnconditioned && !(earlier && k->condKind == COND_NONE)) return;
  reportOnKeyword(ddsmsg::kMsgOnceUnconditioned, k, keywordName(k->token));
  softFlag(k);
  ruleforms::conditioningNote(k);
}

// GETRETAIN needs UNLOCK without values.
void Rule126(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!scanRun.Gsem_RecdPtr || !k) return;
  if (ND_Keyword* unlock = QueryKwd(scanRun.Gsem_RecdPtr->recKeywords, TK_UNLOCK)) {
    if (!unlock->firstParm || isDropped(unlock->firstParm)) return;
    reportOnKeyword(ddsmsg::kMsgUnlockHasValues, k);
  } else {
    reportOnKeyword(ddsmsg::kMsgGetretainNeedsUnlock, k);
  }
  softFlagAndStop(k);
}

// UNLOCK: not with RTNDTA; with values it does not go with GETRETAIN.
void Rule138(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!scanRun.Gsem_RecdPtr || !k) return;
  if (recordHas(TK_RTNDTA)) {
    reportOnKeyword(ddsmsg::kMsgUnlockWithRtndta, k);
    softFlagAndStop(k);
    return;
  }
  ND_Keyword* getretain = QueryKwd(scanRun.Gsem_RecdPtr->recKeywords, TK_GETRETAIN);
  if (getretain && k->firstParm) {
    reportOnKeyword(ddsmsg::kMsgUnlockHasValues, getretain);
    softFlag(getretain);
  }
}

// ERASE and the file-level PASSRCD name records of the file.
void Rule124(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !k || levelGuardHolds(file, 20)) return;
  for (ND_Parm* p = k->firstParm; p; p = p->next) {
    if (isDropped(p) || QueryRecName(file->firstRecord, nullptr, parmText(p))) continue;
    reportOnParm(ddsmsg::kMsgRecordNotFound, p, parmText(p));
    softFlag(p);
    softFlag(k);
  }
}

}  // extern "C"
