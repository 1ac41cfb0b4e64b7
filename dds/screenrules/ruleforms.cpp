/*
 * Shared building blocks for the field and keyword rules, working on the scanner's current nodes
 * in scanRun. Name lookups run from a parameter's text through refName and fieldNamed to the
 * current record's field chain. Keyword lookups walk the current field's chain and compare by
 * keywordId rather than by the raw token. The checks report first and then soft-flag the keyword,
 * so later checks can still use it.
 */
#include "dds/screenrules/ruleforms.h"

#include "dds/ddsverify/scannerapi.h"

namespace ruleforms {

std::string numText(int value) { return std::to_string(value); }

void reportOnLocation(unsigned long number, const char* linenum, const IString& i1) {
  reportAt(number, kLocationColumn, kLocationWidth, linenum, i1);
}

void conditioningNote(const ND_Keyword* k) {
  if (k->condKind != COND_INDICATORS || !k->condition.ind) return;
  // The line numbers are compared as text, so indicators that stand on a different statement from
  // the keyword give no note.
  if (std::string(k->linenum) != std::string(k->condition.ind->linenum)) return;
  reportAt(hasIndara(scanRun.Gsem_FilePtr) ? ddsmsg::kMsgOrphanConditioningIndara : ddsmsg::kMsgOrphanConditioning,
           kCondColumn, kCondWidth, k->linenum);
}

std::string refName(const ND_Parm* p) {
  const std::string text = parmText(p);
  return !text.empty() && text[0] == '&' ? text.substr(1) : text;
}

ND_Field* fieldNamed(const std::string& name) {
  // A parameter without text gives an empty name, which ends here as "no field" without a search.
  if (name.empty()) return nullptr;
  return QueryFldName(recordFields(), nullptr, name.c_str());
}

ND_Field* referencedField(const ND_Parm* p) { return fieldNamed(refName(p)); }

std::string unquoted(const std::string& text) {
  // The length test keeps a lone quote from counting as both opening and closing quote. 'AB' with
  // its quotes gives AB, and two quotes alone give an empty text.
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') return text.substr(1, text.size() - 2);
  return text;
}

int compOperator(const ND_Keyword* k) {
  if (!k->firstParm) return -1;
  return k->firstParm->parmValue.code;
}

bool isCheckFamily(unsigned id) { return id == TK_CHECK || id == TK_PF_CHECK || id == TK_LF_CHECK; }
bool isCmpFamily(unsigned id) { return id == TK_CMP || id == TK_PF_CMP || id == TK_LF_CMP; }
bool isCompFamily(unsigned id) { return id == TK_COMP || id == TK_PF_COMP || id == TK_LF_COMP; }
bool isRangeFamily(unsigned id) { return id == TK_RANGE || id == TK_PF_RANGE || id == TK_LF_RANGE; }
bool isValuesFamily(unsigned id) { return id == TK_VALUES || id == TK_PF_VALUES || id == TK_LF_VALUES; }

unsigned keywordId(const ND_Keyword* k) {
  if (k->token != TK_CHECK) return k->token;
  // One matching value is enough, and parameters in error count too, since isToken looks only at
  // kind and token. The database-file CHECK ids have already returned unchanged above.
  for (const ND_Parm* p = k->firstParm; p; p = p->next)
    if (isToken(p, kValRA) || isToken(p, kValRAB) || isToken(p, kValRAZ)) return TK_AUTO;
  return TK_CHECK;
}

ND_Keyword* fieldKeywordWithValue(unsigned id, uint16_t value, ND_Parm** found) {
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    // Comparing by keywordId means a search for TK_CHECK passes over a keyword that holds RA, RAB
    // or RAZ.
    if (!isUsable(k) || keywordId(k) != id) continue;
    if (ND_Parm* q = QuerySysParm(k->firstParm, static_cast<tokens>(value))) {
      if (found) *found = q;
      return k;
    }
  }
  // On this path `found` is left as the caller set it.
  return nullptr;
}

bool checkValueAtAnyLevel(uint16_t value) {
  const auto token = static_cast<tokens>(value);
  return QuerySysDefParm(fileKeywords(), TK_CHECK, token) || QuerySysDefParm(recordKeywords(), TK_CHECK, token) ||
         QuerySysDefParm(fieldKeywords(), TK_CHECK, token);
}

const char* igcRefusedCode(const ND_Parm* p) {
  if (p->parmType != PAR_SPECIAL_VALUE) return nullptr;
  switch (p->parmValue.token) {
    case TK_VAL_RZ: return "RZ";
    case TK_VAL_M10: return "M10";
    case TK_VAL_M10F: return "M10F";
    case TK_VAL_M11: return "M11";
    case TK_VAL_M11F: return "M11F";
    case TK_VAL_VN: return "VN";
    case TK_VAL_VNE: return "VNE";
    case kValRL: return "RL";
    default: return nullptr;
  }
}

void reportIgcRefusedCodes(ND_Keyword* k) {
  bool reported = false;
  for (ND_Parm* q = k->firstParm; q; q = q->next) {
    if (!isUsable(q)) continue;
    if (const char* code = igcRefusedCode(q)) {
      reportOnParm(ddsmsg::kMsgIgcAltTypConflict, q, code);
      reported = true;
    }
  }
  // Flagged once after the walk, so every refused code gets its own finding; the parameters
  // themselves stay unflagged.
  if (reported) softFlag(k);
}

void checkProgramCharFieldParm(ND_Keyword* k, ND_Parm* p, unsigned long wrongKind) {
  ND_Field* f = referencedField(p);
  // This test must come first: it catches a null field, which isProgramCharField would
  // dereference.
  if (!usableField(f))
    reportOnParm(ddsmsg::kMsgFieldNotInRecord, p, parmText(p), keywordName(k->token));
  else if (!isProgramCharField(f))
    reportOnParm(wrongKind, p, parmText(p));
  else
    return;
  softFlag(k);
}

ND_Parm* sysParmOf(ND_Keyword* k, uint16_t value) { return QuerySysParm(k->firstParm, static_cast<tokens>(value)); }

bool hasValue(ND_Keyword* k, uint16_t value) { return sysParmOf(k, value) != nullptr; }

}  // namespace ruleforms
