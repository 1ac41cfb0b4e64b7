// Record rules of records and keywords that hand values between the display
// and the program through hidden fields: the message subfile record, the
// cursor-return, relative-record-number and subfile-mode keywords, the
// selection count of a multiple-choice subfile, and the menu-bar display.
#include <string>

#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/recordrulekit.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

// What a hidden or program-to-system field parameter must be.
struct FieldNeed {
  char usage;
  char type;
  int32_t length;
  unsigned long message;
};

constexpr FieldNeed kRowOrColumn{'H', 'S', 3, ddsmsg::kMsgRowColumnFieldWrong};
constexpr FieldNeed kRecordName{'H', 'A', 10, ddsmsg::kMsgRecordNameFieldWrong};
constexpr FieldNeed kFieldName{'H', 'A', 10, ddsmsg::kMsgFieldNameFieldWrong};
constexpr FieldNeed kCursorPosition{'H', 'S', 4, ddsmsg::kMsgPositionFieldWrong};
constexpr FieldNeed kRelativeRecord{'H', 'S', 5, ddsmsg::kMsgRrnFieldWrong};
constexpr FieldNeed kSubfileMode{'H', 'A', 1, ddsmsg::kMsgModeFieldWrong};

// Checks a usable field parameter of the current keyword; a field that
// differs is reported with its name and the keyword is flagged (the row
// goes on).
void checkField(ND_Parm* p, const FieldNeed& need) {
  if (!p || !isUsable(p) || p->parmType == PAR_SPECIAL_VALUE) return;
  const std::string name = refName(p);
  if (VfyFldAttrs(name.c_str(), need.usage, need.type, need.length, 0, p)) return;
  reportOnParm(need.message, p, IString(name));
  if (scanRun.Gsem_KwdPtr) softFlag(scanRun.Gsem_KwdPtr);
}

void reportMissingParameter(ND_Keyword* k) {
  reportOnKeyword(ddsmsg::kMsgParameterMissing, k);
  softFlag(k);
}

void markRuleError(ND_Record* r) {
  softFlag(r);
  r->recCheckFlags |= RCK_RULE_ERR_PENDING;
}

bool firstKeywordIs(const ND_Field* f, unsigned id) { return f->fieldKeywords && f->fieldKeywords->token == id; }

// A field named on MNUBARDSP must be a hidden field of two digits of the
// given type; `message` reports one that is not.
void checkMenuBarField(ND_Parm* p, char type, unsigned long message) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  const std::string text = parmText(p);
  ND_Field* f = referencedField(p);
  if (!f || isInError(f)) {
    reportOnParm(ddsmsg::kMsgFieldNotInRecord, p, IString(text), IString(k ? keywordName(k->token) : ""));
  } else if (f->fieldUse != 'H' ||
             (!ddscheck::referenceUnresolved(f) && (f->fieldShiftChar != type || f->length != 2 || f->decimals != 0))) {
    reportOnParm(message, p, IString(text));
  } else {
    return;
  }
  softFlag(p);
  if (k) softFlag(k);
}

}  // namespace

// SFLMSGRCD of a message subfile record: the record is a subfile record
// followed by its control record, and holds exactly the message-key field
// and the program-queue field.
extern "C" void Rule142(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !record || record->recType != REC_SFLMSG) return;
  if (!QueryKwd(record->recKeywords, TK_SFL)) {
    reportOnKeyword(ddsmsg::kMsgNeedsSubfileRecord, k, IString("SFLMSGRCD"));
    softFlagAndStop(k);
    markRuleError(record);
  } else if (ND_Record* next = record->next) {
    if (next->recType != REC_SFLCTL) {
      recrules::reportAtName(ddsmsg::kMsgNeedsControlRecordNext, record);
      markRuleError(record);
      markRuleError(next);
    }
  } else {
    recrules::reportAtName(ddsmsg::kMsgNeedsControlRecordNext, record);
    markRuleError(record);
  }

  bool keyField = false, queueField = false, extraField = false;
  int number = 0;
  for (ND_Field* f = record->recFields; f; f = f->next) {
    ++number;
    if (isDropped(f)) continue;
    if (number == 1) {
      keyField = firstKeywordIs(f, TK_SFLMSGKEY);
    } else if (number == 2) {
      queueField = firstKeywordIs(f, TK_SFLPGMQ);
    } else {
      f->nodeFlags |= ND_IN_ERROR;
      extraField = true;
    }
  }
  if (!keyField) {
    recrules::reportAtName(ddsmsg::kMsgNoMessageKeyField, record);
    softFlag(record);
  }
  if (!queueField) {
    recrules::reportAtName(ddsmsg::kMsgNoQueueField, record);
    softFlag(record);
  }
  if (extraField) {
    recrules::reportAtName(ddsmsg::kMsgExtraMessageField, record);
    hardFlag(record);
  }
}

// RTNCSRLOC, SFLCSRRRN, SFLMODE: the hidden fields that receive the cursor
// location, the relative record number and the subfile mode.
extern "C" void Rule169(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k) return;
  ND_Parm* first = k->firstParm;
  switch (k->token) {
    case TK_RTNCSRLOC: {
      if (isCursorPositionForm(k)) {
        ND_Parm* row = first->next;
        checkField(row, kRowOrColumn);
        ND_Parm* column = row ? row->next : nullptr;
        if (!column) {
          reportMissingParameter(k);
          return;
        }
        checkField(column, kRowOrColumn);
        if (ND_Parm* secondRow = column->next) {
          checkField(secondRow, kRowOrColumn);
          checkField(secondRow->next, kRowOrColumn);
        }
        return;
      }
      ND_Parm* recordField = first;
      if (first && isUsable(first) && isToken(first, TK_STAR_RECNAME)) recordField = first->next;
      checkField(recordField, kRecordName);
      ND_Parm* fieldField = recordField ? recordField->next : nullptr;
      if (!fieldField) {
        reportMissingParameter(k);
        return;
      }
      checkField(fieldField, kFieldName);
      checkField(fieldField->next, kCursorPosition);
      return;
    }
    case TK_SFLCSRRRN: checkField(first, kRelativeRecord); return;
    case TK_SFLMODE: checkField(first, kSubfileMode); return;
    default: return;
  }
}

// SFLMLTCHC: the field that receives the number of selected choices.
extern "C" void Rule172(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  if (!k) return;
  ND_Parm* p = k->firstParm;
  while (p && p->parmType != kParmFieldRef) p = p->next;
  if (!p || !isUsable(p)) return;
  const std::string name = refName(p);
  if (VfyFldAttrs(name.c_str(), 'H', 'Y', 4, 0, p)) return;
  reportOnParm(ddsmsg::kMsgSelectionCountFieldWrong, p, IString(name));
  softFlag(p);
  softFlag(k);
}

extern "C" void ChkMnuBarDspField(ND_Parm* parm) {
  if (parm) checkMenuBarField(parm, 'S', ddsmsg::kMsgPulldownFieldWrong);
}

// MNUBARDSP: not in a window record; in a menu-bar record only the field
// form, elsewhere a menu-bar record, its choice field and the pull-down
// input field.
extern "C" void Rule168(void) {
  ND_Keyword* k = scanRun.Gsem_KwdPtr;
  ND_Record* record = scanRun.Gsem_RecdPtr;
  if (!k || !record) return;
  const bool menuBar = record->recType == REC_MNUBAR;
  if (!menuBar && QueryKwd(record->recKeywords, TK_WINDOW)) {
    reportOnKeyword(ddsmsg::kMsgNotInWindowRecord, k, IString(keywordName(k->token)));
    softFlag(k);
    return;
  }
  ND_Parm* first = k->firstParm;
  const bool fieldForm = first && first->parmType == kParmFieldRef;
  if (fieldForm && menuBar) {
    ChkMnuBarDspField(first);
    return;
  }
  // Without parameters only a menu-bar record; the field form only there;
  // the record-name form never there.
  if ((!first && !menuBar) || fieldForm || (first && menuBar)) {
    reportOnKeyword(ddsmsg::kMsgMnubardspFormWrong, k);
    softFlag(k);
    return;
  }
  if (!first) return;
  const std::string recordName = parmText(first);
  ND_Record* bar =
      QueryRecName(scanRun.Gsem_FilePtr ? scanRun.Gsem_FilePtr->firstRecord : nullptr, nullptr, recordName.c_str());
  if (!bar || bar->recType != REC_MNUBAR) {
    reportOnParm(ddsmsg::kMsgNotMenuBarRecord, first, IString(recordName));
    softFlag(first);
    softFlag(k);
  }
  ND_Parm* choice = first->next;
  if (!choice) return;
  checkMenuBarField(choice, 'Y', ddsmsg::kMsgChoiceFieldWrong);
  if (choice->next) ChkMnuBarDspField(choice->next);
}
