// The validity-check keywords of a field besides CHECK (CMP, COMP, RANGE,
// VALUES, CHKMSGID) against each other and against CHECK(VN), and the
// double-byte alternative type IGCALTTYP against the keywords and CHECK
// codes it refuses.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// The first error-free CHECK-family keyword of the field with the value.
ND_Keyword* checkWithValue(uint16_t value) {
  // Keywords in error are passed over, so a faulty CHECK causes no follow-up finding.
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next)
    if (isUsable(k) && isCheckFamily(k->token) && hasValue(k, value)) return k;
  return nullptr;
}

// A keyword that IGCALTTYP refuses on the same field (display ids only).
bool refusedWithIgcAltTyp(unsigned id) {
  // CHECK is absent because Rule247 refuses only some of its codes, not the whole keyword.
  return id == TK_BLKFOLD || id == TK_COMP || id == TK_CMP || id == TK_DUP || id == TK_RANGE || id == TK_VALUES;
}

}  // namespace

extern "C" {

void Rule217(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  // Operator 0 is the equality form, which ChkValuesCheckModulus reports as COMP(EQ). The
  // parameter must exist before the operator is read.
  if ((cur->token == TK_CMP || isCompFamily(cur->token)) && cur->firstParm && isUsable(cur) &&
      compOperator(cur) == 0)
    ChkValuesCheckModulus();
  // Usability is tested again because the modulus check above may have just flagged this same
  // keyword.
  if (!isUsable(cur) || !checkWithValue(TK_VAL_VN)) return;
  // A keyword taken over from a referenced field gets no message here, but is still flagged below.
  if (!isOutOfChain(cur)) reportOnKeyword(ddsmsg::kMsgWithCheckVN, cur, keywordName(MapKwdToken(static_cast<tokens>(cur->token))));
  softFlag(cur);
}

void Rule244(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || levelGuardHolds(scanRun.Gsem_FilePtr, 20) || !isUsable(cur)) return;
  // RANGE and VALUES are looked up independently, so a field with both gets two findings. The 3
  // counts the ids that follow and must change with them.
  if (ND_Keyword* r = QueryMultiKwds(fieldKeywords(), 3, TK_RANGE, TK_PF_RANGE, TK_LF_RANGE)) {
    if (!isOutOfChain(r)) reportOnKeyword(ddsmsg::kMsgValueCheckWithComp, r, "RANGE");
    softFlag(r);
  }
  if (ND_Keyword* v = QueryMultiKwds(fieldKeywords(), 3, TK_VALUES, TK_PF_VALUES, TK_LF_VALUES)) {
    if (!isOutOfChain(v)) reportOnKeyword(ddsmsg::kMsgValueCheckWithComp, v, "VALUES");
    softFlag(v);
  }
}

void Rule242(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  // M10F wins over M11F: a field with both codes gets only the M10F message, and 0 means neither
  // was found.
  const unsigned long fillMessage = checkWithValue(TK_VAL_M10F)   ? ddsmsg::kMsgWithCheckM10F
                                    : checkWithValue(TK_VAL_M11F) ? ddsmsg::kMsgWithCheckM11F
                                                                  : 0;
  if (fillMessage) {
    if (!isOutOfChain(cur)) reportOnKeyword(fillMessage, cur, "CHKMSGID");
    softFlag(cur);
  }
  // With an unresolved reference, the missing validity check may stand in the referenced field, so
  // nothing is reported.
  if (isUsable(cur) && !QueryValChkKwd(fieldKeywords()) && !ddscheck::referenceUnresolved(scanRun.Gsem_FldPtr)) {
    if (!isOutOfChain(cur)) reportOnKeyword(ddsmsg::kMsgNeedsValidityCheck, cur, "CHKMSGID");
    softFlag(cur);
  }
}

void Rule247(void) {
  if (!scanRun.Gsem_KwdPtr || !scanRun.Gsem_FldPtr || levelGuardHolds(scanRun.Gsem_FilePtr, 20)) return;
  // The walk goes on after a conflict, so each refused keyword gets its own finding.
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (!isUsable(k)) continue;
    if (refusedWithIgcAltTyp(k->token)) {
      reportOnKeyword(ddsmsg::kMsgIgcAltTypConflict, k, keywordName(k->token));
      softFlag(k);
    } else if (k->token == TK_CHECK) {
      reportIgcRefusedCodes(k);
    }
  }
}

void Rule248(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  // The reverse of Rule247: it starts from the conflicting keyword and looks for IGCALTTYP.
  ND_Keyword* igc = QueryKwd(fieldKeywords(), TK_IGCALTTYP);
  if (!igc) return;
  reportOnKeyword(ddsmsg::kMsgIgcAltTypConflict, cur, keywordName(cur->token));
  softFlag(igc);
}

}  // extern "C"
