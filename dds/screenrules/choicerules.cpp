// The keywords that build selection fields, push buttons and menu bars:
// SNGCHCFLD, MLTCHCFLD, CHOICE, CHCACCEL, CHCAVAIL, CHCUNAVAIL, CHCSLT,
// CHCCTL, SFLCHCCTL, PSHBTNCHC, MNUBARCHC and MNUBARSEP; the choice texts and
// their mnemonics. MNUBARCHC keeps the width of its choice text for the
// menu-bar layout.
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// Both bounds are allowed, so 1 and 99 pass while 0 and 100 are refused.
constexpr int kMinChoice = 1;
constexpr int kMaxChoice = 99;

// The display size the choice-text width limit stands for, and the limit.
int limitSize() { return scanRun.Gsem_FilePtr && scanRun.Gsem_FilePtr->dspSizes[0].defined ? 0 : 1; }
// 76 columns when the first display size is defined, otherwise 128; a missing file also gives 128.
int widthLimit() { return limitSize() == 0 ? 76 : 128; }


int choiceNumber(const ND_Keyword* k) { return k->firstParm ? k->firstParm->parmValue.num16 : 0; }

// A program-to-system field of the given length (character, data type A, usage P).
bool isProgramTextField(const ND_Field* f, int32_t length) {
  return f->length == length && f->fieldDataCode == 0 && f->fieldShiftChar == 'A' && f->fieldUse == 'P';
}

// Checks the field a parameter names as a program-to-system text field of
// `length`: 8002 when it is missing or unusable, 5310 when it differs.
void checkProgramTextField(ND_Keyword* k, ND_Parm* p, const std::string& name, int32_t length) {
  ND_Field* f = fieldNamed(name);
  if (!usableField(f))
    reportOnParmAndFlag(ddsmsg::kMsgFieldNotInRecord, p, k, name, keywordName(k->token));
  else if (!isProgramTextField(f, length))
    reportOnParmAndFlag(ddsmsg::kMsgProgramField, p, k, name);
}

// The values are row numbers of kMnemonicNext. kBad has no row, so the scan has to stop as soon as
// it is reached.
enum MnemonicState { kNoMark = 0, kAfterMark = 1, kMnemonicFound = 2, kMarkAfterMnemonic = 3, kBad = 4 };
enum MnemonicInput { kMark = 0, kDoubleByteRun = 1, kBlank = 2, kOther = 3 };
// For F>ile the states go from kNoMark through kAfterMark to kMnemonicFound at the i. A doubled
// mark is plain text: >> returns to the state before it. In A>B>C the second single mark leads to
// kBad at the C.
constexpr MnemonicState kMnemonicNext[4][4] = {
    /* no mark yet      */ {kAfterMark, kNoMark, kNoMark, kNoMark},
    /* after ">"        */ {kNoMark, kBad, kBad, kMnemonicFound},
    /* mnemonic found   */ {kMarkAfterMnemonic, kMnemonicFound, kMnemonicFound, kMnemonicFound},
    /* ">" after it     */ {kMnemonicFound, kBad, kBad, kBad},
};

}  // namespace

extern "C" {

int ChkMnemonic(const char* text, int length) {
  // Null passes only with a length of 0 or less; the loop then does not run and the result is 1.
  if (!text && length > 0) return 0;
  constexpr char kRunOpen = 0x1E;
  constexpr char kRunClose = 0x1F;
  MnemonicState state = kNoMark;
  for (int i = 0; i < length && state != kBad; ++i) {
    MnemonicInput input = kOther;
    if (text[i] == '>') {
      input = kMark;
    } else if (text[i] == kRunOpen) {
      // The whole run counts as one input, so a byte in it that equals the mark is not taken for
      // one. A run without a closer takes the rest of the text.
      input = kDoubleByteRun;
      while (i + 1 < length && text[i + 1] != kRunClose) ++i;
      if (i + 1 < length) ++i;  // the closer belongs to the run
    } else if (text[i] == ' ') {
      input = kBlank;
    }
    state = kMnemonicNext[state][input];
  }
  // Ending right after a mark is refused: A> has no character to serve as mnemonic.
  return state == kNoMark || state == kMnemonicFound ? 1 : 0;
}

// choiceTextLength is set only on the two accepted paths; after a finding it keeps its earlier
// value. The first fault ends the check, so a text gets at most one finding here. n serves the
// messages alone.
void ChkChoiceText(ND_Parm* choiceText, int n) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k || !choiceText) return;
  const std::string nt = numText(n);
  if (choiceText->parmType == PAR_CHAR_LITERAL) {
    const std::string quoted = parmText(choiceText);
    const std::string inner = unquoted(quoted);
    // The mnemonic is looked for in the text without its quotes, while the width below is taken
    // from the quoted form.
    if (!ChkMnemonic(inner.data(), static_cast<int>(inner.size()))) {
      reportOnParmAndFlag(ddsmsg::kMsgBadMnemonic, choiceText, k, nt);
      return;
    }
    const int width = ChoiceTextWidth(quoted.c_str());
    // The limit itself is allowed: with the first size defined, 76 passes and 77 is refused.
    if (width > widthLimit()) {
      reportOnParmAndFlag(ddsmsg::kMsgChoiceTooWide, choiceText, k, nt, sizeText(limitSize()));
      return;
    }
    k->choiceTextLength = static_cast<uint16_t>(width);
    return;
  }
  ND_Field* f = referencedField(choiceText);
  if (!usableField(f)) {
    reportOnParmAndFlag(ddsmsg::kMsgFieldNotInRecord, choiceText, k, parmText(choiceText), keywordName(k->token));
  } else if (f->fieldShiftChar != 'A' || f->fieldUse != 'P') {
    reportOnParmAndFlag(ddsmsg::kMsgChoiceTextFieldTypeA, choiceText, k, parmText(choiceText));
  } else if (f->length > widthLimit()) {
    reportOnParmAndFlag(ddsmsg::kMsgChoiceTooWide, choiceText, k, nt, sizeText(limitSize()));
  } else {
    k->choiceTextLength = static_cast<uint16_t>(f->length);
  }
}

// Goes on only when the keyword carries one of three special values, then looks for a clashing
// CHECK(ER) or AUTO(RA) on the field. The clashing keyword is flagged, not the current one.
void Rule272(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || levelGuardHolds(scanRun.Gsem_FilePtr, 20)) return;
  if (!QuerySysParm(cur->firstParm, static_cast<tokens>(kStarNOAUTOENT)) &&
      !QuerySysParm(cur->firstParm, static_cast<tokens>(kStarAUTOENT)) &&
      !QuerySysParm(cur->firstParm, static_cast<tokens>(kStarAUTOENTNN)))
    return;
  // AUTO is searched only when no CHECK(ER) was found, so a field with both gets one finding.
  ND_Keyword* k = fieldKeywordWithValue(TK_CHECK, TK_VAL_ER);
  if (!k) k = fieldKeywordWithValue(TK_AUTO, kValRA);
  if (!k) return;
  reportAt(ddsmsg::kMsgAutoEnterConflict, 0, 0, k->linenum);
  softFlag(k);
}

void Rule270(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  ND_Parm* p2 = nthParm(cur, 2);
  // A second parameter that is not a field reference is not checked here.
  if (!p2 || p2->parmType != kParmFieldRef) return;
  ND_Field* f = referencedField(p2);
  if (!f || isInError(f))
    reportOnParmAndFlag(ddsmsg::kMsgFieldNotInRecord, p2, cur, parmText(p2), keywordName(cur->token));
  else if (f->fieldUse != 'P' || f->fieldShiftChar != 'A')
    reportOnParmAndFlag(ddsmsg::kMsgPushButtonField, p2, cur, parmText(p2));
}

void Rule268(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  bool missing = !QueryKeywd(fieldKeywords(), TK_CHOICE);
  if (cur->token == TK_CHCUNAVAIL) missing = missing && !QueryKeywd(fieldKeywords(), TK_PSHBTNCHC);
  if (missing)
    reportOnKeywordAndFlag(ddsmsg::kMsgNeedsChoice, cur, keywordName(cur->token), scanRun.Gsem_FldPtr->fieldName);
}

void Rule267(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  if (QueryKwd(fieldKeywords(), TK_MLTCHCFLD)) reportOnKeywordAndFlag(ddsmsg::kMsgNotWithMltchcfld, cur, "SNGCHCFLD");
}

// Outside a menu bar the record needs a usable PULLDOWN whose first parameter is kStarNOSLTIND. A
// record without PULLDOWN is reported too.
void Rule266(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || !record || record->recType == REC_MNUBAR) return;
  for (ND_Keyword* k = recordKeywords(); k; k = k->next)
    if (isUsable(k) && k->token == TK_PULLDOWN && k->firstParm && isToken(k->firstParm, kStarNOSLTIND)) return;
  reportOnKeywordAndFlag(ddsmsg::kMsgChcsltNeedsNoSltInd, cur, scanRun.Gsem_FldPtr->fieldName);
}

void Rule263(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  // The number ahead of the tokens counts them and has to change with the list. Only CHCAVAIL
  // accepts PSHBTNCHC as well.
  const bool hasChoice = cur->token == TK_CHCAVAIL
                             ? QueryMultiKwdsIE(fieldKeywords(), 3, TK_CHOICE, TK_MNUBARCHC, TK_PSHBTNCHC)
                             : QueryMultiKwdsIE(fieldKeywords(), 2, TK_CHOICE, TK_MNUBARCHC);
  if (!hasChoice)
    reportOnKeywordAndFlag(ddsmsg::kMsgNeedsChoiceKeyword, cur, keywordName(cur->token),
                           scanRun.Gsem_FldPtr->fieldName);
}

void Rule262(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || !scanRun.Gsem_RecdPtr) return;
  if (cur->token == TK_CHCACCEL && !(scanRun.Gsem_RecdPtr->recFlagsC & RFC_PULLDOWN)) {
    reportOnKeywordAndFlag(ddsmsg::kMsgAccelOnlyInPulldown, cur);
    return;
  }
  const int n = choiceNumber(cur);
  // The number must be the first parameter of a CHOICE or PSHBTNCHC on the same field, so a
  // keyword for choice 3 needs one of them numbered 3.
  if (!QueryKwdTokPrmVal(fieldKeywords(), nullptr, TK_CHOICE, 1, n) &&
      !QueryKwdTokPrmVal(fieldKeywords(), nullptr, TK_PSHBTNCHC, 1, n))
    reportOnKeywordAndFlag(ddsmsg::kMsgChoiceNotFound, cur, keywordName(cur->token));
}

void Rule261(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !cur->firstParm) return;
  ND_Parm* p1 = cur->firstParm;
  const int n = p1->parmValue.num16;
  if (n < kMinChoice || n > kMaxChoice) reportOnParmAndFlag(ddsmsg::kMsgChoiceNumberRange, p1, cur, numText(n));
  // Only the neighbour in the sorted chain is compared, which relies on equal numbers standing
  // side by side: with 1, 2, 2 the second 2 is reported. An out-of-range number is compared as
  // well and can get both findings.
  const ND_Keyword* before = cur->prevSorted;
  if (before && before->firstParm && before->firstParm->parmValue.num16 == n)
    reportOnParmAndFlag(ddsmsg::kMsgChoiceNumberTwice, p1, cur, numText(n), keywordName(cur->token));
}

void Rule260(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field || QueryKeywd(fieldKeywords(), TK_CHOICE)) return;
  reportAt(ddsmsg::kMsgNoChoice, kNameColumn, kNameWidth, field->linenum, field->fieldName);
  softFlag(field);
  reportOnKeywordAndFlag(ddsmsg::kMsgNeedsChoice, cur, keywordName(cur->token), field->fieldName);
}

void Rule258(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || QueryKeywd(fieldKeywords(), TK_MNUBARCHC)) return;
  reportOnKeywordAndFlag(ddsmsg::kMsgNeedsMnubarchc, cur, keywordName(cur->token), scanRun.Gsem_FldPtr->fieldName);
}

// A wrong record type ends the rule at once. After that the parameters are checked independently:
// a bad pulldown record or choice text does not stop the check of the ones after it.
void Rule257(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || !record) return;
  if (record->recType != REC_MNUBAR) {
    reportOnKeywordAndFlag(ddsmsg::kMsgOnlyInMenuBar, cur);
    return;
  }
  ND_Parm* p2 = nthParm(cur, 2);
  if (p2) {
    // The search starts at the first record of the file, so the pulldown may stand before or after
    // the menu bar. Without a file the result is null and is reported like an unknown name.
    ND_Record* pulldown =
        scanRun.Gsem_FilePtr ? QueryRecName(scanRun.Gsem_FilePtr->firstRecord, nullptr, parmText(p2)) : nullptr;
    if (!pulldown || !isUsableOrKept(pulldown) || !(pulldown->recFlagsC & RFC_PULLDOWN))
      reportOnParmAndFlag(ddsmsg::kMsgNotPulldownRecord, p2, cur, parmText(p2));
  }
  // ChkChoiceText works on Gsem_KwdPtr, which is cur here, so the width ends up on this keyword.
  if (ND_Parm* p3 = nthParm(cur, 3)) ChkChoiceText(p3, choiceNumber(cur));
  ND_Parm* p4 = nthParm(cur, 4);
  if (!p4) return;
  ND_Field* f = referencedField(p4);
  if (!usableField(f)) {
    reportOnParmAndFlag(ddsmsg::kMsgFieldNotInRecord, p4, cur, parmText(p4), keywordName(cur->token));
    return;
  }
  if (f->fieldShiftChar != 'Y' || f->fieldUse != 'H' || f->length != 2 || f->decimals != 0)
    reportOnParmAndFlag(ddsmsg::kMsgReturnField, p4, cur, parmText(p4));
}

void Rule255(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  // For CHCCTL the first field reference is the control field. For other keywords the flag starts
  // true, so their first reference is already held to the text field rule with length 7.
  bool controlFieldSeen = cur->token != TK_CHCCTL;
  for (ND_Parm* p = cur->firstParm; p; p = p->next) {
    if (p->parmType == kParmFieldRef) {
      const std::string name = refName(p);
      if (!controlFieldSeen) {
        // Set before the field is checked, so after a bad control field the next reference is
        // still treated as a text field.
        controlFieldSeen = true;
        ND_Field* f = fieldNamed(name);
        if (!usableField(f))
          reportOnParmAndFlag(ddsmsg::kMsgFieldNotInRecord, p, cur, name, "CHCCTL");
        else if (f->length != 1 || f->fieldDataCode != 1 || f->decimals != 0 || f->fieldShiftChar != 'Y' ||
                 f->fieldUse != 'H')
          reportOnParmAndFlag(ddsmsg::kMsgControlField, p, cur, name);
      } else {
        checkProgramTextField(cur, p, name, 7);
      }
    } else if (p->parmType == kParmQualifiedFile) {
      const std::string text = parmText(p);
      const size_t slash = text.find('/');
      // &LIB/&FILE gives the parts &LIB and &FILE, each naming a field of length 10. Without a
      // slash the second part is empty and is passed over.
      const std::string parts[2] = {slash == std::string::npos ? text : text.substr(0, slash),
                                    slash == std::string::npos ? std::string() : text.substr(slash + 1)};
      for (const std::string& part : parts)
        if (!part.empty() && part[0] == '&') checkProgramTextField(cur, p, part.substr(1), 10);
    }
  }
}

void Rule254(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field) return;
  // The conflict flags keyword and field but does not end the rule; the field references are still
  // checked.
  if (QueryKwd(fieldKeywords(), TK_MLTCHCFLD)) {
    reportOnKeywordAndFlag(ddsmsg::kMsgNotWithMltchcfld, cur, keywordName(cur->token));
    softFlag(field);
  }
  for (ND_Parm* p = cur->firstParm; p; p = p->next)
    if (p->parmType == kParmFieldRef) checkProgramCharFieldParm(cur, p, ddsmsg::kMsgAccelField);
}

}  // extern "C"
