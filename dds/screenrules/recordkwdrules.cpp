// Record rules of command keys (against the double-byte conversion key and
// the same key used elsewhere), of help titles (help specifications and a
// help panel group needed, conditioning, at most 15), and of record keywords
// that another keyword of the same record excludes.
#include <initializer_list>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// The most help titles one level may hold.
constexpr int kMaxTitles = 15;

bool isCaKey(unsigned id) { return id >= TK_CA01 && id <= TK_CA24; }
bool isCfKey(unsigned id) { return id >= TK_CF01 && id <= TK_CF24; }

// Reports `number` on each usable record keyword among `ids`, with its name.
void reportRecordKeywords(std::initializer_list<unsigned> ids, unsigned long number) {
  for (ND_Keyword* k = recordKeywords(); k; k = k->next) {
    if (!isUsable(k)) continue;
    for (unsigned id : ids) {
      if (k->token != id) continue;
      reportOnKeyword(number, k, IString(keywordName(k->token)));
      softFlag(k);
    }
  }
}

// Reports `number` on the record's first usable keyword `id`, if any.
void reportRecordKeyword(tokens id, unsigned long number, const IString& insert = IString()) {
  ND_Keyword* other = QueryKwd(recordKeywords(), id);
  if (!other) return;
  reportOnKeyword(number, other, insert);
  softFlag(other);
}

bool chainHolds(ND_Keyword* chain, const ND_Keyword* k) {
  for (; chain; chain = chain->next)
    if (chain == k) return true;
  return false;
}

// The record's help specifications that are neither in error nor dropped.
template <typename Test>
bool anyUsableHelp(ND_Record* record, Test test) {
  for (ND_Help* h = record->recHelps; h; h = h->next)
    if (isUsable(h) && test(h)) return true;
  return false;
}

}  // namespace

// CA01-CA24, CF01-CF24 at record level: not the file's IGCCNV key, and not a
// key another keyword already assigns.
extern "C" void Rule144(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_File* file = scanRun.Gsem_FilePtr;
  if (!k || !file) return;
  const auto own = static_cast<tokens>(k->token);
  const tokens key = isCaKey(own) ? XlateToken(own) : own;
  ND_Keyword* igccnv = QueryKwd(file->fileKeywords, TK_IGCCNV);
  if (igccnv && igccnv->firstParm && !isInError(igccnv->firstParm) && igccnv->firstParm->parmValue.token == key) {
    if (file->fileFlagsA & FFA_IGCCNV_REPORTED) {
      reportOnKeyword(ddsmsg::kMsgCommandKeyUsed, k);
    } else {
      reportOnKeyword(ddsmsg::kMsgKeyIsConversionKey, k, IString(keywordName(own)));
      file->fileFlagsA |= FFA_IGCCNV_REPORTED;
    }
    softFlag(k);
    return;
  }
  int first = 1;
  int twin = 0;
  ND_Keyword* earlier = FlagDupCmdKwd(file, k, own, &first, &twin);
  if (!earlier || first != 1) return;
  // The alternative help and paging keywords may name a key of the other family.
  if (isCfKey(own) && earlier->token == TK_ALTHELP) return;
  if (isCaKey(own) && (earlier->token == TK_ALTPAGEDWN || earlier->token == TK_ALTPAGEUP)) return;
  reportOnKeyword(twin == 1 ? ddsmsg::kMsgCommandKeyUsed : ddsmsg::kMsgKeyUsedSame, k);
  softFlagAndStop(k);
  conditioningNote(k);
}

// ASSUME: ALWROL, CLRL and SLNO lose.
extern "C" void Rule148(void) { reportRecordKeywords({TK_ALWROL, TK_CLRL, TK_SLNO}, ddsmsg::kMsgNotWithAssume); }

// KEEP: ALWROL, CLRL and SLNO lose.
extern "C" void Rule149(void) {
  if (levelGuardHolds(scanRun.Gsem_FilePtr, 20)) return;
  reportRecordKeywords({TK_ALWROL, TK_CLRL, TK_SLNO}, ddsmsg::kMsgNotWithKeep);
}

// HELP with a response indicator: HLPRTN loses.
extern "C" void Rule150(void) {
  if (scanRun.Gsem_KwdPtr && scanRun.Gsem_KwdPtr->firstParm)
    reportRecordKeyword(TK_HLPRTN, ddsmsg::kMsgHelpHasResponse, IString("HLPRTN"));
}

// PUTOVR: PUTRETAIN loses.
extern "C" void Rule151(void) { reportRecordKeyword(TK_PUTRETAIN, ddsmsg::kMsgNotWithPutovr); }

// RTNDTA: UNLOCK loses.
extern "C" void Rule152(void) { reportRecordKeyword(TK_UNLOCK, ddsmsg::kMsgUnlockWithRtndta); }

// CHECK(RL) or CHECK(RLTB) at record level: USRDFN loses.
extern "C" void Rule153(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k) return;
  if (!QuerySysParm(k->firstParm, static_cast<tokens>(kValRL)) &&
      !QuerySysParm(k->firstParm, static_cast<tokens>(kValRLTB)))
    return;
  reportRecordKeyword(TK_USRDFN, ddsmsg::kMsgNotWithRightToLeft, IString("USRDFN"));
}

// LOCK without FRCDTA: a warning on the record's name.
extern "C" void Rule164(void) {
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!record || isInError(record) || record->recType == REC_SFLMSG) return;
  if (QueryKwd(record->recKeywords, TK_FRCDTA)) return;
  recrules::reportAtName(ddsmsg::kMsgLockWithoutFrcdta, record);
  ddscheck::markKept(record);
}

// HLPTITLE: the record needs a usable help specification.
extern "C" void Rule160(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !record || anyUsableHelp(record, [](ND_Help*) { return true; })) return;
  reportOnKeyword(ddsmsg::kMsgHlpclrWithoutHelp, k, IString("HLPTITLE"));
  softFlagAndStop(k);
}

// HLPTITLE: a help panel group at file level or in a help specification.
extern "C" void Rule161(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !record || QueryKwd(fileKeywords(), TK_HLPPNLGRP)) return;
  if (anyUsableHelp(record, [](ND_Help* h) { return QueryKwd(h->helpKeywords, TK_HLPPNLGRP) != nullptr; })) return;
  reportOnKeyword(ddsmsg::kMsgTitleNeedsPanelGroup, k, IString("HLPTITLE"));
  softFlagAndStop(k);
}

// HLPTITLE at file or record level: one unconditioned title alone, or
// conditioned titles, at most 15 of them.
extern "C" void Rule159(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k) return;
  ND_Keyword* chain = nullptr;
  if (!scanRun.Gsem_RecdPtr) chain = fileKeywords();
  else if (chainHolds(recordKeywords(), k)) chain = recordKeywords();
  else if (chainHolds(fileKeywords(), k)) chain = fileKeywords();
  if (!chain) return;
  int count = 0;
  bool active = false, activeUnconditioned = false;
  for (ND_Keyword* e = chain; e && e != k; e = e->next) {
    if (e->token != k->token) continue;
    ++count;
    if (!isUsable(e)) continue;
    active = true;
    if (e->condKind == COND_NONE) activeUnconditioned = true;
  }
  if (activeUnconditioned || (active && k->condKind == COND_NONE)) {
    reportOnKeyword(ddsmsg::kMsgOnceUnconditioned, k, IString("HLPTITLE"));
  } else if (count >= kMaxTitles) {
    reportOnKeyword(ddsmsg::kMsgTooManyTitles, k);
  } else {
    return;
  }
  softFlagAndStop(k);
  conditioningNote(k);
}
