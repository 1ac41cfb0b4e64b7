// The placement check of a keyword before its rules run: whether the keyword
// table allows it at this level, in this kind of record, on this kind of
// field, more than once, with or without option indicators, and for CHECK,
// CHGINPDFT and DSPATR whether each of its values may stand there.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruledriver.h"

using namespace screenrules;

namespace {

// Bits of a keyword-table entry's `levels`.
constexpr uint16_t kLvlOrdinaryRecord = 0x0002;
constexpr uint16_t kLvlSubfileRecord = 0x0010;
constexpr uint16_t kLvlControlRecord = 0x0020;
constexpr uint16_t kLvlMessageRecord = 0x0040;
constexpr uint16_t kLvlUserDefined = 0x0080;
constexpr uint16_t kLvlMenuBarRecord = 0x0100;
constexpr uint16_t kLvlSubfileField = 0x0200;
constexpr uint16_t kLvlControlField = 0x0400;
constexpr uint16_t kLvlMessageField = 0x0800;
constexpr uint16_t kLvlMenuBarField = 0x1000;
constexpr uint16_t kLvlNotInPulldown = 0x2000;
constexpr uint16_t kLvlSelectionField = 0x4000;
// Bits of its `options` (attributes).
constexpr uint16_t kOptMustBeConditioned = 0x0002;
constexpr uint16_t kOptOncePerOwner = 0x0010;
constexpr uint16_t kOptNotWithFileLevel = 0x0020;
// Of a value entry's `options`: the value may stand under option indicators.
constexpr uint16_t kValAllowsIndicators = 0x0001;
// Of `fieldKinds`.
constexpr uint8_t kKindNamed = 0x01;
constexpr uint8_t kKindConstant = 0x02;

bool isConstant(const ND_Field* f) { return f && (f->constMarks & FMK_CONSTANT); }

// A hard flag keeps every later rule off the keyword.
void hardFlagKeyword(ND_Keyword* k) {
  hardFlag(k);
  stopRow(k);
}

ND_Keyword* ownerChain(semchk_level level) {
  switch (level) {
    case SEMCHK_FILE: return scanRun.Gsem_FilePtr ? scanRun.Gsem_FilePtr->fileKeywords : nullptr;
    case SEMCHK_RECORD: return scanRun.Gsem_RecdPtr ? scanRun.Gsem_RecdPtr->recKeywords : nullptr;
    case SEMCHK_FIELD: return scanRun.Gsem_FldPtr ? scanRun.Gsem_FldPtr->fieldKeywords : nullptr;
    case SEMCHK_HELP: return scanRun.Gsem_HlpPtr ? scanRun.Gsem_HlpPtr->helpKeywords : nullptr;
    default: return nullptr;
  }
}

bool hasSelectionFieldKeyword(ND_Field* f) {
  return f && QueryMultiKwdsIE(f->fieldKeywords, 3, TK_MLTCHCFLD, TK_SNGCHCFLD, TK_PSHBTNFLD);
}

// The record kind's placement. Returns false when the keyword was
// hard-flagged and the check ends.
bool checkRecordKind(semchk_level level, ND_Keyword* k, const keyword_table& e, bool* misplaced) {
  const ND_Record* r = scanRun.Gsem_RecdPtr;
  if (!r || level == SEMCHK_FILE) return true;
  const bool atRecord = level == SEMCHK_RECORD;
  const bool atField = level == SEMCHK_FIELD;
  auto lacks = [&](uint16_t recordBit, uint16_t fieldBit) {
    return (atRecord && !(e.levels & recordBit)) || (atField && !(e.levels & fieldBit));
  };
  switch (r->recType) {
    case REC_RECORD:
      if (atRecord && !(e.levels & kLvlOrdinaryRecord)) {
        reportOnKeyword(ddsmsg::kMsgWrongLevel, k);
        hardFlagKeyword(k);
        return false;
      }
      break;
    case REC_USRDFN:
      if (!(e.levels & kLvlUserDefined)) {
        reportOnKeyword(ddsmsg::kMsgNotInUserDefined, k, e.name);
        hardFlagKeyword(k);
        return false;
      }
      break;
    case REC_SFL:
      if (lacks(kLvlSubfileRecord, kLvlSubfileField)) {
        const bool value = k->token == TK_DFTVAL || k->token == TK_MSGID;
        reportOnKeyword(value ? ddsmsg::kMsgNotInSubfileValue : ddsmsg::kMsgNotInSubfile, k, e.name);
        *misplaced = true;
      }
      break;
    case REC_SFLCTL:
      if (lacks(kLvlControlRecord, kLvlControlField)) {
        reportOnKeyword(ddsmsg::kMsgNotInControl, k, e.name);
        *misplaced = true;
      }
      break;
    case REC_SFLMSG:
      if (lacks(kLvlMessageRecord, kLvlMessageField)) {
        reportOnKeyword(ddsmsg::kMsgNotInMessageSubfile, k, e.name);
        *misplaced = true;
      }
      break;
    case REC_MNUBAR:
      if (atRecord && !(e.levels & kLvlMenuBarRecord)) {
        reportOnKeyword(ddsmsg::kMsgNotInMenuBarRecord, k, e.name);
        *misplaced = true;
      } else if (atField && !(e.levels & kLvlMenuBarField)) {
        reportOnKeyword(ddsmsg::kMsgNotOnMenuBarField, k, e.name);
        *misplaced = true;
      }
      break;
    default:
      break;
  }
  return true;
}

const par_table* valueEntry(const keyword_table& e, uint16_t code) {
  for (const par_table* v = e.parms; v && v->name; ++v)
    if (v->token == code) return v;
  return nullptr;
}

// Each value of CHECK, CHGINPDFT and DSPATR against its own table entry; a
// keyword none of whose values may stand here is flagged too.
void checkValues(semchk_level level, ND_Keyword* k, const keyword_table& e) {
  ND_Field* f = level == SEMCHK_FIELD ? scanRun.Gsem_FldPtr : nullptr;
  const ND_Record* r = scanRun.Gsem_RecdPtr;
  bool allBad = true;
  int guard = 10000;
  for (ND_Parm* p = k->firstParm; p && guard-- > 0; p = p->next) {
    if (p->parmType != PAR_SPECIAL_VALUE) {
      allBad = false;
      continue;
    }
    const par_table* v = valueEntry(e, p->parmValue.token);
    if (!v) {
      // The scanner refuses values outside the table; such a value is left
      // to the keyword's own rules.
      allBad = false;
      continue;
    }
    unsigned m = 0;
    if (k->condKind == COND_INDICATORS && !(v->options & kValAllowsIndicators)) {
      reportOnParm(ddsmsg::kMsgValueNeedsNoIndicators, p, e.name);
      softFlag(p);
    } else if (f && (m = ChkUsageAndShift(k, static_cast<tokens>(v->token), f)) != 0) {
      reportOnParm(m == ddsmsg::kMsgTypeNotAllowed ? ddsmsg::kMsgDbcsMismatch : m, p);
      softFlag(p);
    } else if (f && isConstant(f) && !(v->fieldKinds & kKindConstant)) {
      reportOnParm(ddsmsg::kMsgUsageNotAllowed, p);
      softFlag(p);
    } else if (f && !(v->levels & kLvlSelectionField) && r && r->recType != REC_MNUBAR &&
               r->recType != REC_USRDFN && hasSelectionFieldKeyword(f)) {
      reportOnParm(ddsmsg::kMsgNotWithMltchcfld, p, e.name);
      softFlag(p);
    } else {
      allBad = false;
    }
  }
  if (k->firstParm && allBad) softFlag(k);
}

// An earlier keyword of the same id in the owner's chain; RTNCSRLOC counts
// only an earlier one of its own form.
bool isDuplicate(semchk_level level, ND_Keyword* k) {
  ND_Keyword* chain = ownerChain(level);
  if (k->token != TK_RTNCSRLOC) return QueryDupKwd(chain, k, static_cast<tokens>(k->token));
  const bool positionForm = isCursorPositionForm(k);
  for (ND_Keyword* other = chain; other && other != k; other = other->next)
    if (other->token == TK_RTNCSRLOC && isUsable(other) && !isOutOfChain(other) &&
        isCursorPositionForm(other) == positionForm)
      return true;
  return false;
}

}  // namespace

void ChkKwdPlacement(semchk_level level) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k) return;
  if (isInError(k) && !(k->kwdStatus & KS_CHECKABLE) && k->token != TK_WINDOW) return;
  if (k->token < 1 || k->token > KEYWORD_COUNT) return;
  const keyword_table& e = keyword[k->token - 1];
  bool misplaced = false;

  if (!checkRecordKind(level, k, e, &misplaced)) return;

  if ((e.options & kOptMustBeConditioned) && k->condKind != COND_INDICATORS) {
    reportOnKeyword(ddsmsg::kMsgNeedsIndicators, k);
    softFlag(k);
  }

  if ((e.options & kOptOncePerOwner) && isDuplicate(level, k)) {
    // A keyword copied from a referenced field gives way to the field's own
    // one without a message.
    if (isOutOfChain(k)) {
      softFlagAndStop(k);
      return;
    }
    reportOnKeyword(ddsmsg::kMsgKeywordTwice, k);
    softFlagAndStop(k);
    if ((level == SEMCHK_FILE && k->token == TK_REF) || (level == SEMCHK_RECORD && k->token == TK_SLNO)) {
      hardFlagKeyword(k);
      return;
    }
  }

  if (level == SEMCHK_RECORD) {
    if ((e.options & kOptNotWithFileLevel) && scanRun.Gsem_FilePtr &&
        QueryDupKwd(scanRun.Gsem_FilePtr->fileKeywords, k, static_cast<tokens>(k->token))) {
      reportOnKeyword(ddsmsg::kMsgAlsoAtFileLevel, k, e.name);
      softFlagAndStop(k);
    }
    const ND_Record* r = scanRun.Gsem_RecdPtr;
    if (r && (r->recType == REC_RECORD || r->recType == REC_SFLCTL) && isPulldown(r) &&
        (e.levels & kLvlNotInPulldown)) {
      reportOnKeyword(ddsmsg::kMsgNotInPulldown, k, e.name);
      if (k->token == TK_WINDOW)
        hardFlagKeyword(k);
      else
        softFlag(k);
    }
  }

  if (level == SEMCHK_FIELD && scanRun.Gsem_FldPtr) {
    ND_Field* f = scanRun.Gsem_FldPtr;
    const unsigned m = ChkUsageAndShift(k, static_cast<tokens>(0), f);
    if (m != 0) {
      reportOnKeyword(m, k);
      softFlagAndStop(k);
      misplaced = true;
    } else if (!(k->kwdStatus2 & KS2_SPLIT)) {
      const bool constant = isConstant(f);
      if (constant ? !(e.fieldKinds & kKindConstant) : !(e.fieldKinds & kKindNamed)) {
        reportOnKeyword(constant ? ddsmsg::kMsgUsageNotAllowed : ddsmsg::kMsgTypeNotAllowed, k);
        softFlagAndStop(k);
        misplaced = true;
      }
    }
    const ND_Record* r = scanRun.Gsem_RecdPtr;
    if (!(e.levels & kLvlSelectionField) && r && r->recType != REC_MNUBAR && r->recType != REC_USRDFN &&
        hasSelectionFieldKeyword(f)) {
      reportOnKeyword(ddsmsg::kMsgNotWithMltchcfld, k, e.name);
      misplaced = true;
    }
  }

  if ((k->token == TK_CHECK || k->token == TK_CHGINPDFT || k->token == TK_DSPATR) && !isInError(k) &&
      !isDropped(k) && !isOutOfChain(k))
    checkValues(level, k, e);

  if (misplaced) {
    switch (k->token) {
      case TK_DATE: case TK_TIME: case TK_MSGCON: case TK_DFT: case TK_SYSNAME: case TK_USER:
      case TK_CNTFLD:
        hardFlagKeyword(k);
        break;
      default:
        softFlag(k);
        break;
    }
  }
}
