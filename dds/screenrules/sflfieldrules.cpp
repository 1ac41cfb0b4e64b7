// The fields that carry a subfile value: SFLRCDNBR (relative record number
// of the page to show), SFLROLVAL (records to roll), SFLMSGKEY and SFLPGMQ
// (message key and program message queue of a message subfile). The rules
// check the record and field such a keyword stands on and settle the field's
// data type.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

constexpr int32_t kSflNumberMaxDigits = 4;
constexpr int16_t kNoLocation = -2;

bool inSubfileControl() { return scanRun.Gsem_RecdPtr && scanRun.Gsem_RecdPtr->recType == REC_SFLCTL; }

// The field holds a number: a blank data type becomes "S".
void defaultToZoned(ND_Keyword* cur, ND_Field* field) {
  if (isUsable(cur) && blankType(field->fieldShiftChar)) field->fieldShiftChar = 'S';
}

}  // namespace

extern "C" {

void Rule250(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field || fullVerify(scanRun.Gsem_FilePtr)) return;
  const bool decimalsRejected = field->decMark[1] == 'I';
  if (field->length > kSflNumberMaxDigits || (field->decimals != 0 && !decimalsRejected)) {
    reportOnKeyword(ddsmsg::kMsgSubfileNumberField, cur);
    hardFlag(cur);
  }
}

void Rule216(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field) return;
  if (!inSubfileControl()) {
    reportOnKeyword(ddsmsg::kMsgOnlyInSflctl, cur, "SFLRCDNBR");
    softFlagAndStop(cur);
  }
  if (ND_Keyword* rolval = QueryKwd(fieldKeywords(), TK_SFLROLVAL)) {
    reportOnKeyword(ddsmsg::kMsgRcdNbrWithRolVal, rolval);
    softFlag(rolval);
  }
  defaultToZoned(cur, field);
}

void Rule223(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!cur || !field || !record) return;
  if (QueryKwd(fieldKeywords(), TK_SFLRCDNBR)) {
    reportOnKeyword(ddsmsg::kMsgRcdNbrWithRolVal, cur);
    softFlagAndStop(cur);
    return;
  }
  defaultToZoned(cur, field);
  if (isUsable(record) && record->recType != REC_SFLCTL) {
    reportOnKeyword(ddsmsg::kMsgOnlyInSflctl, cur, "SFLROLVAL");
    softFlagAndStop(cur);
    return;
  }
  if (pageIsSize(record, 0) || pageIsSize(record, 1)) {
    reportOnKeyword(ddsmsg::kMsgRolValPageIsSize, cur, "SFLROLVAL");
    softFlagAndStop(cur);
  }
}

void Rule218(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!cur || !field || !record || QueryKwd(recordKeywords(), TK_SFLMSGRCD)) return;
  const int primary = primaryIndex(scanRun.Gsem_FilePtr);
  // A hidden or program-to-system field has no location (its columns are
  // refused apart); the scanner leaves its row and column at 0.
  const bool hidden = field->fieldUse == 'H' || field->fieldUse == 'P';
  if (!hidden && (field->row[primary] != kNoLocation || field->col[primary] != kNoLocation)) {
    reportOnLocation(ddsmsg::kMsgNoLocationWithoutSflmsgrcd, field->linenum);
    softFlag(field);
  }
  reportOnKeyword(ddsmsg::kMsgNeedsSflmsgrcd, cur, "SFLMSGKEY");
  softFlagAndStop(cur);
  softFlag(record);
}

void Rule227(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field) return;
  const unsigned partner = cur->token == TK_SFLPGMQ ? TK_SFLMSGKEY : TK_SFLPGMQ;
  for (ND_Keyword* k = fieldKeywords(); k; k = k->next) {
    if (k->token == TK_DATE) continue;
    const bool isPartner = k->token == partner;
    const bool other = isUsable(k) && k->token != TK_SFLPGMQ && k->token != TK_SFLMSGKEY;
    if (!isPartner && !other) continue;
    reportOnKeyword(ddsmsg::kMsgNotWithMsgKeyOrQueue, k, keywordName(k->token));
    softFlag(k);
  }
  if (isUsable(cur)) {
    field->fieldShiftChar = ' ';
    field->fieldUse = ' ';
  }
}

}  // extern "C"
