// Record-level rules of command keys, help and printing: one key named by
// two keywords, keys that cannot be retained, help keys and help areas,
// help sequences shared between records, PRINT against OPENPRT and RETKEY.
#include <cstring>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"

using namespace recrules;

namespace {

bool isDropFoldPair(unsigned a, unsigned b) {
  return (a == TK_SFLDROP && b == TK_SFLFOLD) || (a == TK_SFLFOLD && b == TK_SFLDROP);
}

// File-level keywords that RETKEY (retkey) or RETCMDKEY cannot keep.
bool fileKeyConflicts(unsigned token, bool retkey) {
  switch (token) {
    case TK_ALTHELP: case TK_ALTPAGEDWN: case TK_ALTPAGEUP: case TK_MNUBARSW: case TK_MNUCNL:
      return true;
    case TK_CLEAR: case TK_HELP: case TK_HOME: case TK_PAGEDOWN: case TK_PAGEUP: case TK_ROLLDOWN:
    case TK_ROLLUP:
      return retkey;
    default:
      return !retkey && isCommandKey(token);
  }
}

// Record-level keywords that RETKEY (retkey) or RETCMDKEY cannot stand with.
bool recordKeyConflicts(unsigned token, bool retkey) {
  if (retkey) {
    switch (token) {
      case TK_CLEAR: case TK_HELP: case TK_HOME: case TK_PAGEDOWN: case TK_PAGEUP: case TK_PRINT:
      case TK_ROLLDOWN: case TK_ROLLUP:
        return true;
      default:
        return false;
    }
  }
  switch (token) {
    case TK_SFLDROP: case TK_SFLENTER: case TK_SFLFOLD: case TK_MNUBARSW: case TK_MNUCNL:
      return true;
    default:
      return isCommandKey(token);
  }
}

// The first usable keyword of the chain that conflicts, or null.
ND_Keyword* firstConflict(ND_Keyword* chain, bool retkey, bool (*conflicts)(unsigned, bool)) {
  for (ND_Keyword* w = chain; w; w = w->next)
    if (isUsable(w) && conflicts(w->token, retkey)) return w;
  return nullptr;
}

}  // namespace

extern "C" {

// One command key named twice in the record (SFLDROP, SFLFOLD, SFLENTER,
// MNUBARSW, MNUCNL).
void Rule122(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!r || !k) return;
  // A keyword that names no key cannot name one twice.
  const tokens key = QueryKwdCmd(k);
  if (key == TK_INVALID) return;
  int otherFamily = 0;
  ND_Keyword* earlier = FlagDupCmdInRec(r, k, key, &otherFamily);
  if (!earlier) return;

  if (k->firstParm) {
    if (otherFamily) {
      reportOnParm(ddsmsg::kMsgCommandKeyUsed, k->firstParm);
    } else {
      // SFLDROP and SFLFOLD may share their key.
      if (isDropFoldPair(k->token, earlier->token)) return;
      reportOnParm(ddsmsg::kMsgKeyNamedTwice, k->firstParm);
      k->kwdStatus |= KS_CHECKABLE;
    }
    reportOnKeyword(ddsmsg::kMsgKeywordIgnored, k, keywordName(k->token));
    softFlag(k);
  } else {
    reportOnKeyword(otherFamily ? ddsmsg::kMsgCommandKeyUsed : ddsmsg::kMsgKeyNamedTwice, k);
    softFlagAndStop(k);
  }
  ruleforms::conditioningNote(k);
}

// RETCMDKEY and RETKEY: keys that cannot be retained, and INDARA.
void Rule110(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k || levelGuardHolds(file, 30)) return;
  const bool retkey = k->token == TK_RETKEY;
  const unsigned long conflict = retkey ? ddsmsg::kMsgRetkeyConflict : ddsmsg::kMsgRetcmdkeyConflict;

  ND_Keyword* w = firstConflict(file->fileKeywords, retkey, fileKeyConflicts);
  if (!w) w = firstConflict(r->recKeywords, retkey, recordKeyConflicts);
  if (w) {
    reportOnKeyword(conflict, k, keywordName(w->token));
    softFlagAndStop(k);
    return;
  }
  if (!hasIndara(file) && isUsable(k)) {
    reportOnKeyword(ddsmsg::kMsgRetainNeedsIndara, k, keywordName(k->token));
    softFlagAndStop(k);
  }
}

// HLPCMDKEY needs an unconditioned command key; record command keys must not
// have response indicators.
void Rule134(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k) return;
  bool unconditionedKey = false;
  for (ND_Keyword* w = file->fileKeywords; w && !unconditionedKey; w = w->next)
    if (isUsable(w) && isCommandKey(w->token) && w->condKind == COND_NONE) unconditionedKey = true;
  for (ND_Keyword* w = r->recKeywords; w; w = w->next) {
    if (!isUsable(w) || !isCommandKey(w->token)) continue;
    if (w->condKind == COND_NONE) unconditionedKey = true;
    if (w->firstParm) reportOnParm(ddsmsg::kMsgHelpKeyHasResponse, w->firstParm, keywordName(w->token));
  }
  if (!unconditionedKey) reportOnKeyword(ddsmsg::kMsgNoUnconditionedKey, k, "HLPCMDKEY");
}

// HLPRTN needs HELP without a response indicator; the record's help areas
// are then of no use.
void Rule109(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k) return;

  if (ND_Keyword* help = QueryKwd(file->fileKeywords, TK_HELP)) {
    if (help->firstParm) {
      reportOnKeyword(ddsmsg::kMsgHelpHasResponse, k, "HLPRTN");
      softFlagAndStop(k);
    }
  } else if (ND_Keyword* recordHelp = QueryKwd(r->recKeywords, TK_HELP)) {
    if (recordHelp->firstParm && !isDropped(recordHelp->firstParm)) {
      reportOnKeyword(ddsmsg::kMsgHelpHasResponse, k, "HLPRTN");
      softFlagAndStop(k);
    }
  } else if (QueryKwd(r->recKeywords, TK_RETKEY)) {
    reportOnKeyword(ddsmsg::kMsgHlprtnWithRetkey, k);
  } else {
    reportOnKeyword(ddsmsg::kMsgHlprtnNeedsHelp, k, "HLPRTN");
    softFlagAndStop(k);
  }

  if (!isUsable(k) || k->condKind == COND_INDICATORS) return;
  for (ND_Help* h = r->recHelps; h; h = h->next) {
    if (isDropped(h)) continue;
    reportAt(ddsmsg::kMsgHelpAreaUnused, kNameTypeColumn, 1, h->linenum, " ");
    warnFlag(h);
  }
}

// HLPCLR in a record without help specifications.
void Rule115(void) {
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!r || !k || isDropped(r)) return;
  for (const ND_Help* h = r->recHelps; h; h = h->next)
    if (!isDropped(h)) return;
  reportOnKeyword(ddsmsg::kMsgHlpclrWithoutHelp, k, "HLPCLR");
  softFlagAndStop(k);
}

// HLPSEQ: a group name and sequence number that an earlier record uses.
void Rule117(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k || levelGuardHolds(file, 20)) return;
  ND_Parm* group = k->firstParm;
  ND_Parm* sequence = group ? group->next : nullptr;
  if (!sequence) return;

  for (ND_Record* earlier = file->firstRecord; earlier && earlier != r; earlier = earlier->next) {
    if (isDropped(earlier)) continue;
    const ND_Keyword* other = QueryKwd(earlier->recKeywords, TK_HLPSEQ);
    if (!other || !other->firstParm || !other->firstParm->next) continue;
    if (std::strcmp(parmText(other->firstParm), parmText(group)) != 0) continue;
    if (other->firstParm->next->parmValue.num16 != sequence->parmValue.num16) continue;
    reportOnParm(ddsmsg::kMsgHelpSequenceUsed, sequence);
    softFlag(sequence);
    softFlag(k);
    return;
  }
}

// PRINT: not with a file-level OPENPRT; a RETKEY of the record conflicts.
void Rule133(void) {
  ND_File* file = scanRun.Gsem_FilePtr;
  ND_Record* r = scanRun.Gsem_RecdPtr;
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!file || !r || !k) return;
  if (QueryKeywd(file->fileKeywords, TK_OPENPRT)) {
    reportOnKeyword(ddsmsg::kMsgPrintWithOpenprt, k);
    softFlagAndStop(k);
    return;
  }
  if (ND_Keyword* retkey = QueryKwd(r->recKeywords, TK_RETKEY)) {
    reportOnKeyword(ddsmsg::kMsgRetkeyConflict, retkey, "PRINT");
    softFlag(retkey);
  }
}

}  // extern "C"
