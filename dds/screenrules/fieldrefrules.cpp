// Field keywords that name another field of the same record or carry values
// that must fit other fields: CHOICE (its text may come from a "&name"
// field), FLDCSRPRG (the field the cursor moves to), MSGID (identifier,
// library and message file from fields) and HLPID (unique within the
// record's constants).
#include "dds/ddsverify/scannerapi.h"
#include "dds/screenrules/ruleforms.h"
#include "dds/screenrules/rules.h"

using namespace ruleforms;

namespace {

constexpr int32_t kMsgIdLength = 7;
constexpr int32_t kMsgIdNumberLength = 4;  // with a prefix given
constexpr int32_t kObjectNameLength = 10;
constexpr int32_t kShortNameLength = 2;

// The CHCCTL keyword with choice number n: from the first one the field has,
// along the sorted order toward n.
bool hasChoiceControl(int n) {
  ND_Keyword* k = QueryKeywd(fieldKeywords(), TK_CHCCTL);
  if (!k || !k->firstParm) return false;
  auto value = [](const ND_Keyword* kw) { return kw->firstParm ? static_cast<int>(kw->firstParm->parmValue.num16) : 0; };
  // Bounded, so that a broken sorted chain cannot hold the check.
  constexpr int kMaxSteps = 1000;
  if (value(k) < n) {
    for (int i = 0; i < kMaxSteps && k->nextSorted && value(k) < n; ++i) k = k->nextSorted;
  } else if (value(k) > n) {
    for (int i = 0; i < kMaxSteps && k->prevSorted && value(k) > n; ++i) k = k->prevSorted;
  }
  return value(k) == n;
}

// The data a MSGID field may carry: character, data type A, usage H, P, B,
// blank or O, and one of the lengths.
bool isMsgidField(const ND_Field* f, int32_t length, int32_t otherLength) {
  const char use = f->fieldUse;
  const bool usageOk = use == 'H' || use == 'P' || use == 'B' || use == 'O' || blankType(use);
  return f->fieldDataCode == 0 && f->fieldShiftChar == 'A' && usageOk &&
         (f->length == length || f->length == otherLength);
}

// One field a MSGID parameter names, reported at the given place.
void checkMsgidField(ND_Keyword* cur, const std::string& name, const std::string& insert, unsigned column,
                     const char* linenum, int32_t length, int32_t otherLength) {
  ND_Field* f = fieldNamed(name);
  if (!f)
    reportAt(ddsmsg::kMsgFieldNotInRecord, column, 1, linenum, insert, "MSGID");
  else if (!isMsgidField(f, length, otherLength))
    reportAt(ddsmsg::kMsgMsgidField, column, 1, linenum, insert);
  else
    return;
  softFlag(cur);
}

}  // namespace

extern "C" {

void Rule253(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field) return;
  ND_Keyword* selection = QueryMultiKwds(fieldKeywords(), 2, TK_SNGCHCFLD, TK_MLTCHCFLD);
  if (!selection) {
    reportOnKeywordAndFlag(ddsmsg::kMsgNeedsSelectionField, cur, keywordName(cur->token), field->fieldName);
    return;
  }
  ND_Parm* numberParm = nullptr;
  int n = 0;
  for (ND_Parm* p = cur->firstParm; p; p = p->next) {
    if (p->parmType == kParmChoiceNumber) {
      numberParm = p;
      n = p->parmValue.num16;
    } else if (p->parmType == PAR_CHAR_LITERAL) {
      const std::string inner = unquoted(parmText(p));
      if (!ChkMnemonic(inner.data(), static_cast<int>(inner.size())))
        reportOnParmAndFlag(ddsmsg::kMsgBadMnemonic, p, cur, numText(n));
    } else if (p->parmType == kParmFieldRef) {
      checkProgramCharFieldParm(cur, p, ddsmsg::kMsgChoiceTextFieldCharacter);
    }
  }
  if (selection->token == TK_MLTCHCFLD && numberParm && !hasChoiceControl(n))
    reportOnParmAndFlag(ddsmsg::kMsgNoChoiceControl, numberParm, cur, numText(n));
}

void Rule252(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr || !cur->firstParm) return;
  ND_Parm* p = cur->firstParm;
  ND_Field* f = referencedField(p);
  if (!usableField(f)) {
    reportOnParm(ddsmsg::kMsgFieldNotInRecord, p, parmText(p), "FLDCSRPRG");
    softFlag(cur);
  } else if (f->fieldUse != 'I' && f->fieldUse != 'B') {
    reportOnParm(ddsmsg::kMsgCursorField, p, parmText(p));
    softFlag(cur);
  }
}

void Rule231(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  if (!cur || !scanRun.Gsem_FldPtr) return;
  bool prefixGiven = false;
  ND_Parm* idParm = nullptr;
  ND_Parm* fileParm = nullptr;
  for (ND_Parm* p = cur->firstParm; p; p = p->next) {
    if (p->parmType == kParmMsgPrefix) prefixGiven = true;
    if (p->parmType == kParmFieldRef) idParm = p;
    if (p->parmType == kParmQualifiedFile) fileParm = p;
  }
  if (idParm) {
    const std::string text = parmText(idParm);
    const int32_t length = prefixGiven ? kMsgIdNumberLength : kMsgIdLength;
    checkMsgidField(cur, text.size() > 1 ? text.substr(1) : std::string(), text, idParm->column, idParm->linenum,
                    length, length);
  }
  if (!fileParm) return;
  const std::string text = parmText(fileParm);
  const size_t slash = text.find('/');
  std::string first;
  std::string second;
  if (slash != std::string::npos) {
    if (slash > 0 && text[0] == '&') first = text.substr(1, slash - 1);
    if (slash + 1 < text.size() && text[slash + 1] == '&') second = text.substr(slash + 2);
  } else if (!text.empty() && text[0] == '&') {
    first = text.substr(1);
  }
  if (!first.empty())
    checkMsgidField(cur, first, text, fileParm->column, fileParm->linenum, kObjectNameLength, kShortNameLength);
  if (!second.empty()) {
    const ND_NamePos* at = fileParm->namePosition;
    checkMsgidField(cur, second, text, at ? at->column : fileParm->column, at ? at->linenum : fileParm->linenum,
                    kObjectNameLength, kShortNameLength);
  }
}

void Rule251(void) {
  ND_Keyword* cur = scanRun.Gsem_KwdPtr;
  ND_Field* field = scanRun.Gsem_FldPtr;
  if (!cur || !field || !cur->firstParm || levelGuardHolds(scanRun.Gsem_FilePtr, 20)) return;
  const int v = cur->firstParm->parmValue.num16;
  if (ChkCnstHlpId(recordFields(), field, v)) reportOnParmAndFlag(ddsmsg::kMsgHelpIdRepeated, cur->firstParm, cur);
}

}  // extern "C"
