// The modulus and name codes of a field's CHECK keyword (M10, M10F, M11,
// M11F, VN, VNE) against each other, against COMP(EQ), VALUES, RANGE and
// CHKMSGID, against USRDSPMGT on the file and right-to-left entry. The
// message number tells which code a finding is about.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

constexpr int32_t kVNEMaxLength = 255;

const char* checkCodeInsert(uint16_t token) {
  switch (token) {
    case TK_VAL_M10: return "CHECK(M10)";
    case TK_VAL_M11: return "CHECK(M11)";
    case TK_VAL_M10F: return "CHECK(M10F)";
    case TK_VAL_M11F: return "CHECK(M11F)";
    case TK_VAL_VN: return "CHECK(VN)";
    default: return "";
  }
}

bool isModulusOrNameCode(const ND_Parm* q, std::initializer_list<uint16_t> codes) {
  if (q->parmType != PAR_SPECIAL_VALUE) return false;
  for (uint16_t c : codes)
    if (q->parmValue.token == c) return true;
  return false;
}

// A finding that is quiet when `quietOn` is out of chain.
void quietOnKeyword(unsigned long number, ND_Keyword* quietOn, const ND_Keyword* at, const char* insert) {
  if (!isOutOfChain(quietOn)) reportOnKeyword(number, at, insert);
}
void quietOnParm(unsigned long number, ND_Keyword* quietOn, const ND_Parm* at, const char* insert = nullptr) {
  if (!isOutOfChain(quietOn)) reportOnParm(number, at, insert ? IString(insert) : IString());
}

// The field walk: dropped keywords are skipped, and keywords in error unless
// they are of the CHECK family.
bool visitedByFieldWalk(const ND_Keyword* k) {
  if (isDropped(k)) return false;
  return !isInError(k) || isCheckFamily(k->token);
}

bool isCompEq(const ND_Keyword* k, bool cmpDisplayIdOnly) {
  const bool cmp = cmpDisplayIdOnly ? k->token == TK_CMP : isCmpFamily(k->token);
  return (cmp || isCompFamily(k->token)) && compOperator(k) == 0;
}

// COMP(EQ) or a value list in the field walk of a modulus handler: reported
// with the handler's message on the keyword (quiet on it) and flagged. True
// when k was one of them.
bool refusedValueKeyword(ND_Keyword* k, unsigned long number, bool cmpDisplayIdOnly) {
  const char* insert = isCompEq(k, cmpDisplayIdOnly) ? "COMP(EQ)" : isValuesFamily(k->token) ? "VALUES" : nullptr;
  if (!insert) return false;
  quietOnKeyword(number, k, k, insert);
  softFlag(k);
  return true;
}

// A code of a right-to-left field: the code has no effect.
void rightToLeftWarning(ND_Keyword* cur, ND_Parm* p, const char* insert) {
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (rightToLeftCapable(field) && !isOutOfChain(cur) && checkValueAtAnyLevel(kValRL))
    reportOnParm(ddsmsg::kMsgRightToLeftNoEffect, p, insert, field->fieldName);
}

// USRDSPMGT on the file refuses the fill codes. Returns false when the
// handler ends (the current keyword is in error or dropped).
bool usrDspMgtStep(ND_Keyword* cur, ND_Parm* p, const char* insert, bool quietCur) {
  if (QueryKwd(fileKeywords(), TK_USRDSPMGT)) {
    if (!quietCur || !isOutOfChain(cur)) reportOnParm(ddsmsg::kMsgUsrDspMgt, p, insert);
    softFlag(p);
    softFlag(cur);
  }
  return isUsable(cur);
}

// Step 3 of the fill-code handlers: COMP(EQ), VALUES and CHKMSGID get the
// handler's own message; a CHECK keyword with M10 gets 7572 on p.
void fillCodeFieldWalk(ND_Keyword* cur, ND_Parm* p, unsigned long ownMessage, const char* insert) {
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (!visitedByFieldWalk(k)) continue;
    if (refusedValueKeyword(k, ownMessage, true)) continue;
    if (k->token == TK_CHKMSGID) {
      quietOnKeyword(ownMessage, k, k, "CHKMSGID");
      softFlag(k);
    } else if (isCheckFamily(k->token) && isUsable(p) && hasValue(k, TK_VAL_M10)) {
      quietOnParm(ddsmsg::kMsgWithCheckM10, cur, p, insert);
      softFlag(p);
      softFlag(cur);
    }
  }
}

// While p is usable: every CHECK-family keyword (not dropped) with `code`
// gives `number` on p.
void codeOnP(ND_Keyword* cur, ND_Parm* p, uint16_t code, unsigned long number, const char* insert) {
  for (ND_Keyword* k = fieldKeywords(); k && isUsable(p); k = k->next) {
    if (isDropped(k) || !isCheckFamily(k->token) || !hasValue(k, code)) continue;
    quietOnParm(number, cur, p, insert);
    softFlag(p);
    softFlag(cur);
  }
}

// While p is usable: every usable parameter q among `codes` of a CHECK-family
// keyword (not dropped) gives `number` on q.
void codesOnQ(ND_Parm* p, std::initializer_list<uint16_t> codes, unsigned long number, const char* fixedInsert) {
  if (!isUsable(p)) return;
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (isDropped(k) || !isCheckFamily(k->token)) continue;
    for (ND_Parm* q = k->firstParm; q; q = q->next) {
      if (!isUsable(q) || !isModulusOrNameCode(q, codes)) continue;
      quietOnParm(number, k, q, fixedInsert ? fixedInsert : checkCodeInsert(q->parmValue.token));
      softFlag(q);
      softFlag(k);
    }
  }
}

}  // namespace

extern "C" {

void ChkModulus10(ND_Parm* p) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !p || !scanRun.Gsem_FldPtr) return;
  rightToLeftWarning(cur, p, "CHECK(M10)");
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (!visitedByFieldWalk(k)) continue;
    if (refusedValueKeyword(k, ddsmsg::kMsgWithCheckM10, false)) continue;
    if (isCheckFamily(k->token)) {
      for (ND_Parm* q = k->firstParm; q; q = q->next) {
        if (!isUsable(q) || !isModulusOrNameCode(q, {TK_VAL_M11, TK_VAL_M10F, TK_VAL_M11F, TK_VAL_VN})) continue;
        quietOnParm(ddsmsg::kMsgWithCheckM10, k, q, checkCodeInsert(q->parmValue.token));
        softFlag(q);
        softFlag(k);
      }
    }
  }
}

void ChkModulus11(ND_Parm* p) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !p || !scanRun.Gsem_FldPtr) return;
  rightToLeftWarning(cur, p, "CHECK(M11)");
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (!visitedByFieldWalk(k)) continue;
    if (refusedValueKeyword(k, ddsmsg::kMsgWithCheckM11, false)) continue;
    if (isCheckFamily(k->token) && isUsable(p) && hasValue(k, TK_VAL_M10)) {
      quietOnParm(ddsmsg::kMsgWithCheckM10, cur, p, "CHECK(M11)");
      softFlag(p);
      softFlag(cur);
    }
  }
  codesOnQ(p, {TK_VAL_M10F, TK_VAL_VN, TK_VAL_M11F}, ddsmsg::kMsgWithCheckM11, nullptr);
}

void ChkModulus10Fill(ND_Parm* p) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !p || !scanRun.Gsem_FldPtr) return;
  if (!usrDspMgtStep(cur, p, "CHECK(M10F)", false)) return;
  rightToLeftWarning(cur, p, "CHECK(M10F)");
  fillCodeFieldWalk(cur, p, ddsmsg::kMsgWithCheckM10F, "CHECK(M10F)");
  codeOnP(cur, p, TK_VAL_M11, ddsmsg::kMsgWithCheckM11, "CHECK(M10F)");
  codesOnQ(p, {TK_VAL_M11F, TK_VAL_VN}, ddsmsg::kMsgWithCheckM10F, "CHECK(M11F), CHECK(VN)");
}

void ChkModulus11Fill(ND_Parm* p) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !p || !scanRun.Gsem_FldPtr) return;
  if (!usrDspMgtStep(cur, p, "CHECK(M11F)", true)) return;
  rightToLeftWarning(cur, p, "CHECK(M11F)");
  fillCodeFieldWalk(cur, p, ddsmsg::kMsgWithCheckM11F, "CHECK(M11F)");
  codeOnP(cur, p, TK_VAL_M11, ddsmsg::kMsgWithCheckM11, "CHECK(M11F)");
  codeOnP(cur, p, TK_VAL_M10F, ddsmsg::kMsgWithCheckM10F, "CHECK(M11F)");
  if (!isUsable(p)) return;
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (isDropped(k) || !isCheckFamily(k->token)) continue;
    if (ND_Parm* q = QuerySysParm(k->firstParm, TK_VAL_VN)) {
      quietOnParm(ddsmsg::kMsgWithCheckM11F, k, q, "CHECK(VN)");
      softFlag(q);
      softFlag(k);
    }
  }
}

void ChkNameCheck(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Parm* p = scanRun.Gsem_ParmPtr;
  if (!cur || !p || !scanRun.Gsem_FldPtr) return;
  static const struct {
    uint16_t code;
    unsigned long number;
  } kFirstOf[] = {{TK_VAL_M10, ddsmsg::kMsgWithCheckM10}, {TK_VAL_M11, ddsmsg::kMsgWithCheckM11}, {TK_VAL_M10F, ddsmsg::kMsgWithCheckM10F}, {TK_VAL_M11F, ddsmsg::kMsgWithCheckM11F}};
  for (ND_Keyword* k = fieldKeywords(); k && isUsable(cur); k = k->next) {
    if (!isUsable(k) || !isCheckFamily(k->token)) continue;
    for (const auto& c : kFirstOf) {
      if (!hasValue(k, c.code)) continue;
      quietOnParm(c.number, cur, p, "CHECK(VN)");
      softFlag(p);
      softFlag(cur);
      break;
    }
  }
  if (isUsable(cur)) {
    if (ND_Keyword* c = QueryMultiKwds(fieldKeywords(), 3, TK_COMP, TK_PF_COMP, TK_LF_COMP)) {
      quietOnKeyword(ddsmsg::kMsgWithCheckVN, c, c, "COMP");
      softFlag(c);
    }
  }
  if (ND_Keyword* v = QueryMultiKwds(fieldKeywords(), 3, TK_VALUES, TK_PF_VALUES, TK_LF_VALUES)) {
    quietOnKeyword(ddsmsg::kMsgWithCheckVN, v, v, "VALUES");
    softFlag(v);
  }
  if (ND_Keyword* r = QueryMultiKwds(fieldKeywords(), 3, TK_RANGE, TK_PF_RANGE, TK_LF_RANGE)) {
    quietOnKeyword(ddsmsg::kMsgWithCheckVN, r, r, "RANGE");
    softFlag(r);
  }
}

void ChkNameCheckExtended(ND_Parm* p) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !p || !field) return;
  if (field->length > kVNEMaxLength) {
    reportOnParm(ddsmsg::kMsgVneTooLong, p);
    softFlag(cur);
  }
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (!isUsable(k)) continue;
    if (isCheckFamily(k->token)) {
      for (ND_Parm* q = k->firstParm; q; q = q->next) {
        if (!isUsable(q) ||
            !isModulusOrNameCode(q, {TK_VAL_M10, TK_VAL_M11, TK_VAL_M10F, TK_VAL_M11F, TK_VAL_VN}))
          continue;
        quietOnParm(ddsmsg::kMsgWithCheckVNE, k, q);
        softFlag(q);
        softFlag(k);
        break;
      }
    } else if (isCmpFamily(k->token) || isCompFamily(k->token) || isRangeFamily(k->token) ||
               isValuesFamily(k->token)) {
      if (!isOutOfChain(k)) reportOnKeyword(ddsmsg::kMsgWithCheckVNE, k);
      softFlag(k);
    }
  }
}

}  // extern "C"
