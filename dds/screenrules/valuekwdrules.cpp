// Field rules for keywords that give a field its value (DFT, DFTVAL, MSGCON,
// MSGID, DATE, TIME, SYSNAME, USER) or its editing and validity checking
// (EDTCDE, EDTWRD, FLTFIXDEC, FLTPCN, CHECK, VALUES, RANGE, CHGINPDFT, DUP)
// where one excludes another: the keyword that loses is reported and flagged.
#include <initializer_list>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// Source modes in which message texts are fetched from the host.
constexpr uint8_t kLastFetchingSourceMode = 2;

bool isOneOf(unsigned id, std::initializer_list<unsigned> ids) {
  for (unsigned i : ids)
    if (i == id) return true;
  return false;
}

bool fieldHas(tokens id) { return QueryKwd(fieldKeywords(), id) != nullptr; }

// Reports `number` on every usable keyword of the field whose id is among
// `ids`, with that keyword's name, and flags it softly or hard.
void reportEachOf(std::initializer_list<unsigned> ids, unsigned long number, bool hard) {
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (!isUsable(k) || !isOneOf(k->token, ids)) continue;
    reportOnKeyword(number, k, IString(keywordName(k->token)));
    if (hard) hardFlag(k);
    else softFlag(k);
  }
}

// The message of the first modulus code among a CHECK keyword's usable
// values (M10 before M11, M10F, M11F), or 0.
unsigned long modulusMessage(ND_Keyword* check) {
  struct Code { uint16_t token; unsigned long message; };
  static const Code codes[] = {{TK_VAL_M10, ddsmsg::kMsgWithCheckM10}, {TK_VAL_M11, ddsmsg::kMsgWithCheckM11},
                               {TK_VAL_M10F, ddsmsg::kMsgWithCheckM10F}, {TK_VAL_M11F, ddsmsg::kMsgWithCheckM11F}};
  for (const Code& c : codes)
    if (sysParmOf(check, c.token)) return c.message;
  return 0;
}

bool sourceFetchesTexts() {
  const int mode = ddsRunMode();
  return mode >= 0 && mode <= kLastFetchingSourceMode;
}

}  // namespace

extern "C" void ChkValuesCheckModulus(void) {
  ND_Keyword* current = scanRun.Gsem_KwdPtr;
  if (!current) return;
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (!isCheckFamily(k->token) || !isUsable(k)) continue;
    const unsigned long message = modulusMessage(k);
    if (!message) continue;
    if (!isOutOfChain(current))
      reportOnKeyword(message, current, IString(isValuesFamily(current->token) ? "VALUES" : "COMP(EQ)"));
    softFlag(current);
    return;
  }
}

// MSGID: a value keyword of the field other than MSGID loses.
extern "C" void Rule201(void) {
  if (!scanRun.Gsem_FldPtr || levelGuardHolds(scanRun.Gsem_FilePtr, 20)) return;
  reportEachOf({TK_DFT, TK_DFTVAL, TK_FLTFIXDEC, TK_FLTPCN}, ddsmsg::kMsgNotWithMsgid, false);
}

// MSGCON: not with DFT; the message text is fetched during a full verify;
// DATE, TIME, EDTCDE, SYSNAME, USER and EDTWRD lose against it.
extern "C" void Rule202(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!k || !field) return;
  if (fieldHas(TK_DFT)) {
    reportOnKeyword(ddsmsg::kMsgWithDft, k, IString("MSGCON"));
    hardFlagAndStop(k);
    return;
  }
  if (scanRun.InterSemChk == 0 && sourceFetchesTexts() && !GetMsgConstant(scanRun.Gsem_FilePtr, k, field)) {
    softFlag(k);
    softFlag(field);
    if (scanRun.Gsem_RecdPtr) softFlag(scanRun.Gsem_RecdPtr);
  }
  reportEachOf({TK_DATE, TK_TIME, TK_EDTCDE, TK_SYSNAME, TK_USER, TK_EDTWRD}, ddsmsg::kMsgWithMsgcon, true);
}

// MSGID: every MSGID but the last must be conditioned, the last one not.
extern "C" void Rule203(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k || !scanRun.Gsem_FldPtr) return;
  const bool later = QueryKwd(k->next, TK_MSGID) != nullptr;
  const bool conditioned = k->condKind == COND_INDICATORS;
  if (later && !conditioned) {
    reportOnKeyword(ddsmsg::kMsgMsgidNeedsCondition, k);
    softFlagAndStop(k);
  } else if (!later && conditioned) {
    reportAt(ddsmsg::kMsgLastMsgidConditioned, kCondColumn, kCondWidth, k->linenum);
    softFlag(k);
    softFlag(scanRun.Gsem_FldPtr);
  }
}

// VALUES and RANGE exclude each other, and a value list excludes the
// modulus and name checks of CHECK.
extern "C" void Rule204(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k || !scanRun.Gsem_FldPtr || !isUsable(k)) return;
  if (isRangeFamily(k->token)) {
    ND_Keyword* values = QueryMultiKwds(fieldKeywords(), 3, TK_VALUES, TK_PF_VALUES, TK_LF_VALUES);
    if (values) {
      if (!isOutOfChain(values)) reportOnKeyword(ddsmsg::kMsgValuesWithRange, values);
      softFlag(values);
    }
    return;
  }
  if (!isValuesFamily(k->token)) return;
  if (QueryMultiKwds(fieldKeywords(), 3, TK_RANGE, TK_PF_RANGE, TK_LF_RANGE)) {
    if (!isOutOfChain(k)) reportOnKeyword(ddsmsg::kMsgValuesWithRange, k);
    softFlag(k);
  } else {
    ChkValuesCheckModulus();
  }
  if (!isUsable(k)) return;
  for (ND_Keyword* c = fieldKeywords(); c; c = c->next) {
    if (!isCheckFamily(c->token) || !isUsable(c) || !sysParmOf(c, TK_VAL_VN)) continue;
    if (!isOutOfChain(k)) reportOnKeyword(ddsmsg::kMsgWithCheckVN, k, IString("VALUES"));
    softFlag(k);
    return;
  }
}

// DFTVAL: not with MSGID; DFT, EDTCDE and EDTWRD lose against it.
extern "C" void Rule205(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k || !scanRun.Gsem_FldPtr || levelGuardHolds(scanRun.Gsem_FilePtr, 20)) return;
  if (fieldHas(TK_MSGID)) {
    reportOnKeyword(ddsmsg::kMsgNotWithMsgid, k, IString("DFTVAL"));
    softFlagAndStop(k);
    return;
  }
  reportEachOf({TK_DFT, TK_EDTCDE, TK_EDTWRD}, ddsmsg::kMsgWithDftval, false);
}

// DUP: not with CHRID.
extern "C" void Rule207(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k || !scanRun.Gsem_FldPtr || !fieldHas(TK_CHRID)) return;
  reportOnKeyword(ddsmsg::kMsgWithChrid, k, IString("DUP"));
  softFlagAndStop(k);
}

// CHGINPDFT(MF): blank or zero fill of CHECK or AUTO loses.
extern "C" void Rule208(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k || !scanRun.Gsem_FldPtr || levelGuardHolds(scanRun.Gsem_FilePtr, 20) || !sysParmOf(k, TK_VAL_MF)) return;
  for (ND_Keyword* c = fieldKeywords(); c; c = c->next) {
    if (!isUsable(c) || (c->token != TK_CHECK && c->token != TK_AUTO)) continue;
    ND_Parm* fill = nullptr;
    for (uint16_t t : {uint16_t(TK_VAL_RB), uint16_t(TK_VAL_RZ), uint16_t(kValRAB), uint16_t(kValRAZ)})
      if (!fill) fill = sysParmOf(c, t);
    if (!fill) continue;
    reportOnKeyword(ddsmsg::kMsgChgInpDftMandatoryFill, c);
    softFlag(fill);
    softFlag(c);
  }
}

// DFT: not with MSGID or DFTVAL; DATE, MSGCON, TIME, SYSNAME, USER, EDTCDE
// and EDTWRD lose against it.
extern "C" void Rule210(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!k || !field || levelGuardHolds(scanRun.Gsem_FilePtr, 30)) return;
  // MSGID goes before DFTVAL wherever each stands: both looked for in one walk.
  bool msgid = false, dftval = false;
  for (ND_Keyword* c = fieldKeywords(); c && !msgid; c = c->next) {
    if (c->token != TK_MSGID && c->token != TK_DFTVAL) continue;
    if (!isUsable(c)) continue;
    (c->token == TK_MSGID ? msgid : dftval) = true;
  }
  if (msgid) {
    reportOnKeyword(ddsmsg::kMsgNotWithMsgid, k, IString("DFT"));
    softFlagAndStop(k);
    return;
  }
  if (dftval) {
    reportOnKeyword(ddsmsg::kMsgWithDftval, k, IString("DFT"));
    softFlagAndStop(k);
    return;
  }
  for (ND_Keyword* c = fieldKeywords(); c; c = c->next) {
    switch (c->token) {
      case TK_DATE: case TK_MSGCON: case TK_TIME: case TK_SYSNAME: case TK_USER: case TK_EDTCDE: case TK_EDTWRD:
        break;
      default:
        continue;
    }
    if (!isUsable(c)) continue;
    if (!isOutOfChain(c)) {
      reportOnKeyword(ddsmsg::kMsgWithDft, c, IString(keywordName(c->token)));
      hardFlag(c);
    } else {
      // Taken over from a referenced field: marked at the reference.
      reportAt(ddsmsg::kMsgWithDft, kReferenceColumn, 1, field->linenum, IString(keywordName(c->token)));
      softFlag(c);
    }
  }
}

// FLTFIXDEC, FLTPCN: not with MSGID.
extern "C" void Rule211(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k || !scanRun.Gsem_FldPtr || !fieldHas(TK_MSGID)) return;
  if (!isOutOfChain(k)) reportOnKeyword(ddsmsg::kMsgNotWithMsgid, k, IString(keywordName(k->token)));
  softFlag(k);
}
