// Fields named by "&name" parameters (program-to-system and hidden fields
// through which the program hands a value at run time) and the field-level
// DSPATR rule: attribute fields, OID against right-to-left checking, and SP
// against OID on one field.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// CHECK(RL) at file level, record level, or on the field's first usable CHECK.
bool rightToLeftApplies(ND_Field* field) {
  const auto rl = static_cast<tokens>(kValRL);
  if (QuerySysDefParm(fileKeywords(), TK_CHECK, rl) || QuerySysDefParm(recordKeywords(), TK_CHECK, rl)) return true;
  ND_Keyword* check = QueryKwd(field->fieldKeywords, TK_CHECK);
  return check && QuerySysParm(check->firstParm, rl);
}

// OID moves the cursor out of the field; with right-to-left checking the
// pair is reported as a warning, once per keyword outside a full verify.
void checkOidAgainstRightToLeft(ND_Keyword* dspatr, ND_Parm* oid, ND_Field* field) {
  const char type = field->fieldShiftChar;
  if (field->fieldDataCode != 0) return;
  if (!blankType(type) && type != 'A' && type != 'W') return;
  if (!rightToLeftApplies(field)) return;
  if (!fullVerify(scanRun.Gsem_FilePtr)) {
    if (dspatr->nodeFlags & ND_REPORTED) return;
    dspatr->nodeFlags |= ND_REPORTED;
  }
  reportOnParm(ddsmsg::kMsgRightToLeftNoEffect, oid, IString("DSPATR"), IString(field->fieldName));
}

}  // namespace

extern "C" int VfyFldAttrs(const char* name, char usage, char dataType, int32_t length, int16_t decimals,
                           ND_Parm* parm) {
  ND_Field* field = QueryFldName(recordFields(), nullptr, name ? name : "");
  if (field && name && *name) {
    if (field->fieldUse != usage) return 0;
    if (ddscheck::referenceUnresolved(field)) return 1;
    if (field->fieldShiftChar != dataType || field->length != length) return 0;
    if ((dataType == 'S' || dataType == 'Y') && field->decimals != decimals) return 0;
    return 1;
  }
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (parm) {
    reportOnParm(ddsmsg::kMsgFieldNotInRecord, parm, IString(name ? name : ""), IString(k ? keywordName(k->token) : ""));
    softFlag(parm);
  }
  if (k) softFlag(k);
  return 1;
}

extern "C" void ChkSpOidConflict(void) {
  ND_Parm* p = scanRun.Gsem_ParmPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  ND_Keyword* current = scanRun.Gsem_KwdPtr;
  if (!p || !field || !current) return;
  if (isToken(p, TK_VAL_OID)) {
    // Every usable DSPATR of the field with a usable SP loses.
    for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
      if (k->token != TK_DSPATR || !isUsable(k)) continue;
      ND_Parm* sp = sysParmOf(k, TK_VAL_SP);
      if (!sp) continue;
      reportOnParm(ddsmsg::kMsgNotWithOid, sp, IString("DSPATR(SP)"));
      softFlag(sp);
      softFlag(k);
    }
  } else if (isToken(p, TK_VAL_SP)) {
    for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
      if (k->token != TK_DSPATR || !isUsable(k) || !sysParmOf(k, TK_VAL_OID)) continue;
      reportOnParm(ddsmsg::kMsgNotWithOid, p, IString("DSPATR(SP)"));
      softFlag(p);
      softFlag(current);
      return;
    }
  }
}

extern "C" void Rule214(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!k || !field) return;
  for (ND_Parm* p = k->firstParm; p; p = p->next) {
    if (!isUsable(p)) continue;
    if (isToken(p, TK_VAL_OID) || isToken(p, TK_VAL_SP)) {
      scanRun.Gsem_ParmPtr = p;
      if (isToken(p, TK_VAL_OID)) checkOidAgainstRightToLeft(k, p, field);
      ChkSpOidConflict();
    } else if (p->parmType == kParmFieldRef) {
      const std::string name = refName(p);
      if (!VfyFldAttrs(name.c_str(), 'P', 'A', 1, 0, p)) {
        reportOnParm(ddsmsg::kMsgAttributeFieldWrong, p, IString(name.c_str()));
        softFlag(k);
      }
    }
  }
}
