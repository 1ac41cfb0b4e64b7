// Combinations of keywords and values that a field or file refuses: the
// cursor and word-wrap keywords against right-to-left, mandatory-fill and
// similar options, an edit mask against other editing keywords and its own
// form, a continued-entry field against incompatible keywords,
// ENTFLDATR(*NOCURSOR) against the data type, and SFLCSRPRG in a subfile
// with conditioned fields.
#include <algorithm>
#include <initializer_list>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

constexpr unsigned kDataTypeColumn = 34;  // column 35: the data type

bool hasAnyValue(ND_Keyword* k, std::initializer_list<uint16_t> values) {
  for (uint16_t v : values)
    if (QuerySysParm(k->firstParm, static_cast<tokens>(v))) return true;
  return false;
}

void reportRightToLeftOrWrap(ND_Keyword* k) { reportOnKeywordAndFlag(ddsmsg::kMsgRightToLeftOrWrap, k, keywordName(keywordId(k))); }

// Every error-free keyword `id` of the chain that has one of the values.
void reportKeywordsWithValue(ND_Keyword* chain, unsigned id, std::initializer_list<uint16_t> values) {
  for (ND_Keyword* k = chain; k; k = k->next)
    if (isUsable(k) && keywordId(k) == id && hasAnyValue(k, values)) reportRightToLeftOrWrap(k);
}

// The keywords of one field that refuse right-to-left and word wrap.
void rightToLeftOrWrapOnField(ND_Field* field) {
  ND_Keyword* from = field->fieldKeywords;
  while (from) {
    ND_Keyword* k = QueryMultiKwdsIE(from, 6, TK_AUTO, TK_CHECK, TK_CHGINPDFT, TK_DSPATR, TK_DUP, TK_FLTFIXDEC);
    if (!k) k = QueryKwd(from, TK_IGCALTTYP);
    if (!k) break;
    bool refused = false;
    switch (keywordId(k)) {
      case TK_AUTO: refused = hasAnyValue(k, {kValRAB, kValRAZ}); break;
      case TK_CHECK:
        refused = hasAnyValue(k, {TK_VAL_M10F, TK_VAL_M11F, TK_VAL_MF, TK_VAL_RB, TK_VAL_RZ, kValRL, kValRLTB});
        break;
      case TK_CHGINPDFT: refused = hasAnyValue(k, {TK_VAL_MF}); break;
      case TK_DSPATR: refused = hasAnyValue(k, {TK_VAL_OID, TK_VAL_SP}); break;
      default: refused = true; break;  // DUP, FLTFIXDEC, IGCALTTYP
    }
    if (refused) reportRightToLeftOrWrap(k);
    from = k->next;
  }
}

// The keywords an edit mask or a continued-entry field refuses: fill and
// mandatory values (on their first parameter) and whole keywords (on the
// keyword). `ids` lists the keywords looked for.
void refuseAlongside(ND_Field* field, std::initializer_list<unsigned> ids) {
  auto listed = [&](unsigned id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  for (ND_Keyword* k = field->fieldKeywords; k; k = k->next) {
    const unsigned id = keywordId(k);
    if (!isUsableOrKept(k) || !listed(id)) continue;
    bool onParm = false;
    switch (id) {
      case TK_AUTO: onParm = hasAnyValue(k, {kValRAB, kValRAZ}); break;
      case TK_CHECK: onParm = hasAnyValue(k, {TK_VAL_AB, TK_VAL_MF, TK_VAL_RB, TK_VAL_RZ, kValRLTB}); break;
      case TK_DSPATR: onParm = hasAnyValue(k, {TK_VAL_OID, TK_VAL_SP}); break;
      default:
        reportOnKeywordAndFlag(ddsmsg::kMsgNotWithKeyword, k, keywordName(id), field->fieldName);
        continue;
    }
    if (onParm && k->firstParm) {
      reportOnParm(ddsmsg::kMsgNotWithKeyword, k->firstParm, keywordName(id), field->fieldName);
      softFlag(k);
    }
  }
}

// An edit mask may not start in column 1 of a screen (a window or pull-down
// record has its border there).
bool maskInColumnOne(ND_Keyword* cur, ND_Field* field) {
  const ND_File* file = scanRun.Gsem_FilePtr;
  const ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!file || !record || (record->recFlagsC & (RFC_WINDOW | RFC_PULLDOWN))) return false;
  const int primary = primaryIndex(file);
  const int other = 1 - primary;
  if (field->col[primary] == 1) {
    reportOnLocation(ddsmsg::kMsgMaskInColumnOne, field->linenum, field->fieldName);
  } else if (file->dspSizes[other].defined && field->col[other] == 1) {
    const char* line = fullVerify(scanRun.Gsem_FilePtr) && field->altLocation ? field->altLocation->linenum : "";
    reportOnLocation(ddsmsg::kMsgMaskInColumnOne, line, field->fieldName);
  } else {
    return false;
  }
  softFlag(cur);
  return true;
}

}  // namespace

extern "C" {

void Rule271(void) {
  if (!scanRun.Gsem_KwdPtr || !scanRun.Gsem_FilePtr || levelGuardHolds(scanRun.Gsem_FilePtr, 20)) return;
  reportKeywordsWithValue(fileKeywords(), TK_CHGINPDFT, {TK_VAL_MF});
  reportKeywordsWithValue(fileKeywords(), TK_CHECK, {kValRLTB, kValRL});
  for (ND_Record* r = scanRun.Gsem_FilePtr->firstRecord; r; r = r->next) {
    if (isDropped(r)) continue;
    reportKeywordsWithValue(r->recKeywords, TK_CHGINPDFT, {TK_VAL_MF});
    reportKeywordsWithValue(r->recKeywords, TK_CHECK, {kValRL});
  }
  if (!scanRun.Gsem_RecdPtr || !scanRun.Gsem_RecdPtr->recFields) return;
  if (scanRun.Gsem_FldPtr) {
    rightToLeftOrWrapOnField(scanRun.Gsem_FldPtr);
    return;
  }
  for (ND_Field* f = scanRun.Gsem_RecdPtr->recFields; f; f = f->next) rightToLeftOrWrapOnField(f);
}

void Rule265(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field || field->fieldShiftChar == 'I') return;
  for (ND_Parm* p = cur->firstParm; p; p = p->next) {
    if (!isToken(p, kStarNOCURSOR)) continue;
    reportAt(ddsmsg::kMsgNoCursorDataType, kDataTypeColumn, 1, field->linenum, std::string(1, field->fieldShiftChar),
             field->fieldName);
    softFlag(cur);
    return;
  }
}

void Rule264(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field) return;
  refuseAlongside(field, {TK_AUTO, TK_CHECK, TK_CHOICE, TK_CNTFLD, TK_DSPATR});
  if (!QueryMultiKwds(fieldKeywords(), 2, TK_EDTCDE, TK_EDTWRD)) {
    // The edit code or word of a reference field no host resolved may come
    // from the referenced field.
    if (!ddscheck::referenceUnresolved(field))
      reportOnKeywordAndFlag(ddsmsg::kMsgMaskNeedsEditing, cur, field->fieldName);
    return;
  }
  if (maskInColumnOne(cur, field) || !cur->firstParm) return;
  // Without the referenced length there is nothing to hold the mask against.
  if (ddscheck::referenceUnresolved(field)) return;
  const std::string mask = parmText(cur->firstParm);
  const long shown = fullVerify(scanRun.Gsem_FilePtr) ? field->dspLength : QryDispLen(field);
  const long positions = static_cast<long>(std::count_if(mask.begin(), mask.end(), [](char c) { return c != '\''; }));
  const long ampersands = static_cast<long>(std::count(mask.begin(), mask.end(), '&'));
  if (positions != shown || ampersands != shown - field->length) {
    reportOnParm(ddsmsg::kMsgMaskLength, cur->firstParm, field->fieldName);
    softFlag(cur);
  }
}

void Rule259(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field) return;
  if (cur->firstParm && !ddscheck::referenceUnresolved(field) &&
      field->length < cur->firstParm->parmValue.num16) {
    reportOnParm(ddsmsg::kMsgCntfldTooNarrow, cur->firstParm, field->fieldName);
    softFlag(cur);
  }
  refuseAlongside(field, {TK_AUTO, TK_CHECK, TK_CHOICE, TK_DSPATR, TK_EDTMSK, TK_FLDCSRPRG});
}

void Rule256(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!cur || !record || !isUsable(cur)) return;
  const ND_Record* subfile = record->prev;
  if (!subfile || subfile->recType != REC_SFL || subfile->hasCondFields != 1) return;
  reportOnKeyword(ddsmsg::kMsgSflCsrPrgConditioned, cur, keywordName(cur->token));
  softFlagAndStop(cur);
}

}  // extern "C"
