// The field-level row of CHECK: repeated values (also for CHGINPDFT and
// DSPATR), the walk over the validity-check codes with the blank-fill,
// zero-fill, mandatory-fill, allow-blank and right-to-left codes, and the
// codes that a field with IGCALTTYP refuses. The modulus and name codes go
// to their handlers.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// RZ against a blank fill (CHECK(RB) or AUTO(RAB)) of the field.
void zeroFillConflict(ND_Keyword* cur, ND_Parm* p) {
  if (fieldKeywordWithValue(TK_CHECK, TK_VAL_RB) || fieldKeywordWithValue(TK_AUTO, kValRAB)) {
    reportOnParm(ddsmsg::kMsgZeroFillConflict, p, "CHECK(RZ)");
    softFlag(p);
    softFlag(cur);
  }
}

// RB against a zero fill of the field (the first CHECK(RZ) or AUTO(RAZ) of
// its chain): the zero-fill side is reported.
void blankFillConflict() {
  ND_Parm* q = nullptr;
  ND_Keyword* k = fieldKeywords();
  for (; k; k = k->next) {
    if (!isUsable(k)) continue;
    const unsigned id = keywordId(k);
    if (id == TK_CHECK) q = sysParmOf(k, TK_VAL_RZ);
    else if (id == TK_AUTO) q = sysParmOf(k, kValRAZ);
    if (q) break;
  }
  if (!k) return;
  reportOnParm(ddsmsg::kMsgZeroFillConflict, q, "CHECK(RZ)");
  softFlag(q);
  softFlag(k);
}

// RB or RZ against right-to-left entry and mandatory fill.
void fillOptionCheck(ND_Keyword* cur, ND_Parm* p, const char* code) {
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (rightToLeftCapable(field) && checkValueAtAnyLevel(kValRL))
    reportOnParm(ddsmsg::kMsgRightToLeftNoEffect, p, code, field->fieldName);

  ND_Keyword* chg = QueryKwd(fieldKeywords(), TK_CHGINPDFT);
  if (!chg) chg = QueryKwd(recordKeywords(), TK_CHGINPDFT);
  if (!chg) chg = QueryKwd(fileKeywords(), TK_CHGINPDFT);
  if (chg && hasValue(chg, TK_VAL_MF)) {
    reportOnKeyword(ddsmsg::kMsgChgInpDftMandatoryFill, cur);
    softFlagAndStop(cur);
    softFlag(p);
    return;
  }
  if (fieldKeywordWithValue(TK_CHECK, TK_VAL_MF)) {
    reportOnParm(ddsmsg::kMsgMandatoryFillConflict, p, code);
    softFlag(p);
    softFlag(cur);
  }
}

// MF against every blank or zero fill of the field; each is reported.
void mandatoryFillCheck() {
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (!isUsable(k)) continue;
    const unsigned id = keywordId(k);
    for (ND_Parm* q = k->firstParm; q; q = q->next) {
      if (id == TK_CHECK && (isToken(q, TK_VAL_RB) || isToken(q, TK_VAL_RZ))) {
        reportOnParm(ddsmsg::kMsgMandatoryFillConflict, q, isToken(q, TK_VAL_RB) ? "CHECK(RB)" : "CHECK(RZ)");
        softFlag(k);
      } else if (id == TK_AUTO && (isToken(q, kValRAZ) || isToken(q, kValRAB))) {
        reportOnParm(ddsmsg::kMsgMandatoryFillConflict, q);
        softFlag(k);
      }
    }
  }
}

// RL with DSPATR(OID): warned once per DSPATR, outside a full verify.
void rightToLeftCheck() {
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (fullVerify(scanRun.Gsem_FilePtr) || field->fieldDataCode != 0 || !rightToLeftCapable(field)) return;
  ND_Keyword* d = QueryKwd(fieldKeywords(), TK_DSPATR);
  if (!d || !hasValue(d, TK_VAL_OID) || (d->nodeFlags & ND_REPORTED) || !d->firstParm) return;
  reportOnParm(ddsmsg::kMsgRightToLeftNoEffect, d->firstParm, "DSPATR", field->fieldName);
  d->nodeFlags |= ND_REPORTED;
}

}  // namespace

extern "C" {

void Rule229(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  ND_Parm* q = FlagDupSysParm(fieldKeywords(), cur);
  if (!q) return;
  reportOnParm(ddsmsg::kMsgValueTwice, q);
  if (!isCheckable(cur)) softFlag(q);
  softFlag(cur);
  conditioningNote(cur);
}

void Rule220(void) {}

void Rule215(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  for (ND_Parm* p = cur->firstParm; p; p = p->next) {
    if (!isUsable(p) || p->parmType != PAR_SPECIAL_VALUE) continue;
    switch (p->parmValue.token) {
      case TK_VAL_AB:
        // A reference field no host resolved may take its validity check from
        // the referenced field.
        if (!QueryValChkKwd(fieldKeywords()) && !ddscheck::referenceUnresolved(scanRun.Gsem_FldPtr)) {
          if (!isOutOfChain(cur)) reportOnParm(ddsmsg::kMsgNeedsValidityCheck, p, "CHECK(AB)");
          softFlag(p);
          softFlag(cur);
        }
        break;
      case TK_VAL_RB:
        blankFillConflict();
        fillOptionCheck(cur, p, "CHECK(RB)");
        break;
      case TK_VAL_RZ:
        zeroFillConflict(cur, p);
        fillOptionCheck(cur, p, "CHECK(RZ)");
        break;
      case TK_VAL_MF:
        if (scanRun.Gsem_FilePtr && (scanRun.Gsem_FilePtr->fileKind[1] & FK1_DISPLAY)) mandatoryFillCheck();
        break;
      case TK_VAL_M10: scanRun.Gsem_ParmPtr = p; ChkModulus10(p); break;
      case TK_VAL_M10F: scanRun.Gsem_ParmPtr = p; ChkModulus10Fill(p); break;
      case TK_VAL_M11: scanRun.Gsem_ParmPtr = p; ChkModulus11(p); break;
      case TK_VAL_M11F: scanRun.Gsem_ParmPtr = p; ChkModulus11Fill(p); break;
      case TK_VAL_VN: scanRun.Gsem_ParmPtr = p; ChkNameCheck(); break;
      case TK_VAL_VNE:
        if (isUsable(cur)) ChkNameCheckExtended(p);
        break;
      case kValRL:
        rightToLeftCheck();
        break;
      default:
        break;
    }
  }
}

void Rule249(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || !QueryKwd(fieldKeywords(), TK_IGCALTTYP)) return;
  reportIgcRefusedCodes(cur);
}

}  // extern "C"
